/*
 * Builds a test main window over a small fixed data set. GateData inserts into the working
 * database an organization with years 2015 and 2016. Each year gets an object and one annual 2TP
 * row with the same name and code. Year 2016 also gets a quarter-1 ObjectsNV entry with one
 * 2TP_QUARTERS row. The generated keys are kept for later reads through stored. typeIntoGrid opens
 * a grid cell's editor and leaves typed text uncommitted. GateWindow needs this order: the
 * databases open at the organization manager's first showing, then fill runs, then the new
 * organization is reloaded and chosen, and only then are the object's rows shown.
 */
#pragma once

#include "AnnualGridModel.h"
#include "AnnualWastePage.h"
#include "GridTableView.h"
#include "GroupedGrid.h"
#include "QuarterlyGridModel.h"
#include "QuarterlyWastePage.h"
#include "Sql.h"
#include "TDM.h"
#include "TFormChooseOrg.h"
#include "TMF.h"
#include "TestFolder.h"
#include "WidgetMessenger.h"
#include "Wiring.h"
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// An organization whose year 2016 has an object with one annual row and a quarter 1 with one quarterly row, and
// whose year 2015 has the row's match.
struct GateData
{
    // The 2016 row's graph 1 is expected to equal this after a carry-over, since both annual rows
    // share name and code.
    static constexpr double kPreviousEnd = 7.0; // graph 15 of the 2015 row
    static inline const QString kCode = QStringLiteral("73310001724");

    // Each key is the table's largest generated ID, read right after its insert.
    int orgId = 0, yearId = 0, previousYearId = 0, objectId = 0, rowId = 0, quarterRowId = 0;

    void fill(TDM &dm)
    {
        const QSqlDatabase db = dm.working();
        Sql::exec(db, QStringLiteral("insert into ORGANIZATIONS (NAME, SNAME, INN, KPP, OKATO, ADDJ_INDEX, ADDRESS, ADDJ_STREET, "
                                     "FINDIVID, SEP_DIV, ORG_SCALE) values ('ООО \"Ромашка\"', 'Ромашка', '7707083893', "
                                     "'773601001', '28401000000', 170100, 'г. Тверь', 'ул. Ленина, 1', 0, 0, 1)"));
        orgId = Sql::scalar(db, QStringLiteral("select max(\"_ID_ORG\") from ORGANIZATIONS")).toInt();
        // 2015 runs first, so previousYearId is set before the year the tests edit; both rows use
        // the same name and kCode, which makes the 2015 row the match of the 2016 one.
        for (int year : {2015, 2016}) {
            Sql::exec(db, QStringLiteral("insert into YEARS (ID_ORG, \"YEAR\", OKATO, OKTMO, OKPO, OKVED, ADDJ_INDEX, ADDRESS, "
                                         "ADDJ_STREET, ROSPRIR, COMPILEDFORMPOST, COMPILEDFORMNAME, COMPILERPHONE, DOCUMENTDATE, "
                                         "NUMBEROFBURIALOBJECTS) values (?, ?, '28401000000', '28701000', '00032537', "
                                         "'01.11', 170100, 'г. Тверь', 'ул. Ленина, 1', 'УРПН по Тверской области', "
                                         "'Эколог', 'Петрова А. С.', '32-10-05', ?, 1)"),
                      {orgId, year, QDate(year + 1, 3, 5)});
            const int id = Sql::scalar(db, QStringLiteral("select max(\"_ID_YEAR\") from YEARS")).toInt();
            (year == 2015 ? previousYearId : yearId) = id;
            Sql::exec(db, QStringLiteral("insert into OBJECTS (ID_YEAR, IDP, NAME, ADDRESS, OKATO, OKTMO) values (?, 1, "
                                         "'Площадка № 1', '170100, г. Тверь', '28401000000', '28701000001')"),
                      {id});
            const int object = Sql::scalar(db, QStringLiteral("select max(\"_ID_OBJECT\") from OBJECTS")).toInt();
            // The 2015 row gets 7.0 for the period and at its end, and the 2016 row gets 1.0 for
            // both; both start at 0.
            const double end = year == 2015 ? kPreviousEnd : 1.0;
            Sql::exec(db, QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, "
                                         "GARBAGEONSTARTPERIOD, GARBAGEFORPERIOD, GARBAGEONENDPERIOD) values (?, ?, ?, "
                                         "'Мусор от офисных помещений', ?, 4, 0, ?, ?)"),
                      {orgId, id, object, kCode, end, end});
            // Only the 2016 object and row are kept, since the tests type into and read back
            // those.
            if (year == 2016) {
                objectId = object;
                rowId = Sql::scalar(db, QStringLiteral("select max(\"_ID_2TP\") from \"2TP\"")).toInt();
            }
        }
        // The quarterly row below points at this entry through ID_OBJECTNV.
        Sql::exec(db, QStringLiteral("insert into ObjectsNV (ID_YEAR, QUARTER, NAMENV, NAME, ADDRESS, ID_NV, IMPORT) "
                                     "values (?, 1, 'Цех 1', 'Цех 1', '', 1, 'T')"),
                  {yearId});
        const int nv = Sql::scalar(db, QStringLiteral("select max(\"_ID_OBJECTNV\") from ObjectsNV")).toInt();
        // The quarterly row starts at 0 with 2 for the period and 2 at the end, so an unposted
        // edit leaves GARBAGEFORPERIOD at 2.0.
        Sql::exec(db, QStringLiteral("insert into \"2TP_QUARTERS\" (ID_ORG, ID_YEAR, QUARTER, ID_ROW, ID_OBJECTNV, NAME, FKKO, "
                                     "DANGERCLASS, GARBAGEONSTARTPERIOD, GARBAGEFORPERIOD, GARBAGEONENDPERIOD) values "
                                     "(?, ?, 1, 1, ?, 'Мусор от офисных помещений', ?, 4, 0, 2, 2)"),
                  {orgId, yearId, nv, kCode});
        quarterRowId = Sql::scalar(db, QStringLiteral("select max(\"_ID_2TPQ\") from \"2TP_QUARTERS\"")).toInt();
    }

    // The column name is spliced into the SQL text with arg, so it must be a real column of both
    // tables; the row is chosen by rowId or by quarterRowId.
    QVariant stored(TDM &dm, bool annual, const QString &column) const
    {
        return annual ? Sql::scalar(dm.working(), QStringLiteral("select %1 from \"2TP\" where \"_ID_2TP\"=?").arg(column), {rowId})
                      : Sql::scalar(dm.working(), QStringLiteral("select %1 from \"2TP_QUARTERS\" where \"_ID_2TPQ\"=?").arg(column),
                                    {quarterRowId});
    }
};

// Shows the page, clicks the graph's cell of the first row (a click opens the editor) and types `text` without
// Enter or Tab. Returns the editor.
inline QLineEdit *typeIntoGrid(TMF &mf, bool annual, int graph, const QString &text)
{
    mf.show();
    // Menu tab indices are the page's enum value plus one.
    mf.selectMenuTab(annual ? int(TMF::Page::Annual) + 1 : int(TMF::Page::Quarterly) + 1);
    WastePageBase *page = annual ? static_cast<WastePageBase *>(mf.page(TMF::Page::Annual)->findChild<AnnualWastePage *>())
                                 : mf.page(TMF::Page::Quarterly)->findChild<QuarterlyWastePage *>();
    auto *model = static_cast<WasteGridModel *>(page->grid()->model());
    GridTableView *view = page->grid()->view();
    int row = 0;
    // Rows with a negative entry are skipped, so the click goes to the first row that holds an
    // entry.
    while (row < model->rowCount() && model->entryAt(row) < 0)
        ++row;
    // columnOf maps the graph number to the model column that shows it.
    const QModelIndex index = model->index(row, model->columnOf(graph));
    view->scrollTo(index);
    // The short wait lets the scroll take effect before visualRect is read, so the click hits the
    // cell.
    QTest::qWait(20);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // A null result means the click opened no editor, and callers verify it.
    auto *editor = view->viewport()->findChild<QLineEdit *>();
    if (!editor)
        return nullptr;
    // Selecting everything first makes the typed text replace the cell's value rather than append
    // to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}

// The main window as start-up makes it, with the real message boxes, over GateData, the object's rows shown.
struct GateWindow : GateData
{
    // Members initialize in declaration order, so the folder exists before dm is given its path.
    TestFolder folder;
    TDM dm{folder.path()};
    WidgetMessenger messenger;
    std::unique_ptr<TMF> mf;

    GateWindow()
    {
        // The window is built in the body because it needs dm and messenger already constructed.
        mf = std::make_unique<TMF>(dm, messenger);
        messenger.setParent(mf.get());
        wireCommands(*mf);
        mf->createForms();
        mf->organizationManager()->show(); // the first showing opens the databases
        // fill comes after the first showing because the working database is only open from then
        // on.
        fill(dm);
        // reload makes the newly inserted organization visible and selected, so the choose button
        // picks it.
        mf->organizationManager()->reload(orgId);
        mf->organizationManager()->chooseButton()->click();
        // The current object must be set before show2tp, which shows that object's rows.
        mf->setCurrentObject(objectId);
        mf->hooks().show2tp();
    }

    AnnualWastePage *annualPage() const { return mf->page(TMF::Page::Annual)->findChild<AnnualWastePage *>(); }
    QuarterlyWastePage *quarterlyPage() const { return mf->page(TMF::Page::Quarterly)->findChild<QuarterlyWastePage *>(); }
    QLineEdit *typeInto(bool annual, int graph, const QString &text) { return typeIntoGrid(*mf, annual, graph, text); }
    QVariant stored(bool annual, const QString &column) { return GateData::stored(dm, annual, column); }
};

