/*
 * Drives the object windows in-process as widgets: the object manager tree and its detail panel,
 * the object editor, the flags grid for objects of negative impact, the import review, the object
 * picker, the transfer dialog, the record chooser, and the ObjectWindows entry points. Modal
 * dialogs are handled through whenModal, which queues its action before the call that opens the
 * dialog. Grid cells are clicked with QTest at their visual centres. Each test builds its own
 * YearFixture database and uses ScriptedMessenger to record messages and answer questions.
 */
#include "NvFlags.h"
#include "ObjectNvOps.h"
#include "ObjectOps.h"
#include "ObjectWindows.h"
#include "PickerField.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TFormChooseRecord.h"
#include "TFormEditObject.h"
#include "TFormEditObjectsNV.h"
#include "TFormOKATOPick.h"
#include "TFormObjects.h"
#include "TFormPickObject.h"
#include "TFormTransferGarbage.h"
#include "WindowObjectsReview.h"
#include "YearFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs `act` on the modal dialog of type T once it is shown.
template<typename T>
void whenModal(std::function<void(T *)> act)
{
    // A zero-delay timer fires inside the event loop the modal dialog enters, so whenModal must be
    // called before the call that opens it. The action must close the dialog, or that loop keeps
    // running.
    QTimer::singleShot(0, [act]() {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        // If the active modal widget is not a T, the cast yields null and the check fails; QVERIFY
        // here returns only from this lambda.
        QVERIFY(dialog);
        act(dialog);
    });
}

QPushButton *button(QWidget *dialog, const QString &text)
{
    // First button whose text matches exactly; null when none matches, and callers click the
    // result without checking.
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The rectangle of a cell, for clicks.
QPoint cellCenter(QTableWidget *grid, int row, int column)
{
    // visualRect is in viewport coordinates, which is why the clicks target grid->viewport().
    return grid->visualRect(grid->model()->index(row, column)).center();
}

} // namespace

class TestObjectDialogs : public QObject
{
    Q_OBJECT

private slots:
    void managerAddEditDelete();
    void editorCopyAndBlankName();
    void flagsDialogStoresOnLeavingAndProceed();
    void importReviewChangesTheObjectsInHand();
    void pickerSelectsAndChooses();
    void transferNeedsAnObjectAndARow();
    void chooserGreysEarlierChoices();
    void guardsWithoutYear();
};

// The manager shows the organization as the root node with one child per object; edit and delete
// stay disabled until an object is current.
void TestObjectDialogs::managerAddEditDelete()
{
    YearFixture f;
    const int first = f.object(f.yearId, QStringLiteral("Первый"));
    f.annualRow(f.yearId, first, QStringLiteral("1"), 4, {});
    ScriptedMessenger m;
    TFormObjects form(*f.dm, m, f.yearId);
    QTreeWidgetItem *root = form.tree()->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("ООО «Ромашка»"));
    QCOMPARE(root->childCount(), 1);
    QVERIFY(!form.editButton()->isEnabled());
    QVERIFY(!form.deleteButton()->isEnabled());

    // Replaces the name prompt, so addObject creates the object without a dialog and makes the new
    // node current.
    form.setNameAsker([](QWidget *) { return std::optional<QString>(QStringLiteral("Склад 'Южный'")); });
    form.addObject();
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(form.tree()->currentItem()->text(0), QStringLiteral("Склад 'Южный'"));
    QCOMPARE(form.nameView()->text(), QStringLiteral("Склад 'Южный'"));
    QVERIFY(form.editButton()->isEnabled());

    QList<int> edited;
    connect(&form, &TFormObjects::objectEdited, this, [&](int id) { edited << id; });
    // Queued before editObject, which opens the editor modally.
    whenModal<TFormEditObject>([](TFormEditObject *editor) {
        editor->nameEdit()->setText(QStringLiteral("Склад"));
        editor->addressEdit()->setText(QStringLiteral("ул. Мира"));
        editor->acceptButton()->click();
    });
    form.editObject();
    // The codes are changed in the database behind the form; reselecting the node shows 70401, so
    // the panel reads the object when the selection changes.
    Sql::exec(f.db(), QStringLiteral("update OBJECTS set OKATO = '70401', OKTMO = '70701' where \"_ID_OBJECT\" = ?"), {first});
    form.tree()->setCurrentItem(root->child(0));
    QCOMPARE(form.okatoView()->text(), QStringLiteral("70401"));
    // The root shows no object: its panel is empty, the codes included.
    form.tree()->setCurrentItem(root);
    for (QLineEdit *field : {form.nameView(), form.addressView(), form.okatoView(), form.oktmoView()})
        QVERIFY(field->text().isEmpty());
    form.tree()->setCurrentItem(root->child(1));
    QCOMPARE(form.tree()->currentItem()->text(0), QStringLiteral("Склад"));
    QCOMPARE(form.addressView()->text(), QStringLiteral("ул. Мира"));
    QCOMPARE(edited.size(), 1);
    QCOMPARE(ObjectOps::load(*f.dm, edited.first())->address, QStringLiteral("ул. Мира"));

    form.tree()->setCurrentItem(root->child(0));
    // The scripted true answers the removal question that deleteObject asks.
    m.script({true});
    QCOMPARE(form.okatoView()->text(), QStringLiteral("70401"));
    form.deleteObject();
    QCOMPARE(root->childCount(), 1);
    // The panel follows the node current after the deletion, never the deleted object.
    QCOMPARE(form.okatoView()->text(), QString());
    QCOMPARE(form.oktmoView()->text(), QString());
    QVERIFY(form.nameView()->text() != QStringLiteral("Первый"));
    QCOMPARE(m.texts(), QStringList{ObjectOps::removeQuestion()});
    // Deleting the object also removed its annual row, so the fixture's table is empty.
    QCOMPARE(f.count(QStringLiteral("select count(*) from \"2TP\"")), 0);
    // With the root selected, nothing can be deleted.
    form.tree()->setCurrentItem(root);
    QVERIFY(!form.deleteButton()->isEnabled());
    QVERIFY(form.nameView()->text().isEmpty());
}

void TestObjectDialogs::editorCopyAndBlankName()
{
    YearFixture f;
    Sql::exec(f.db(), QStringLiteral("update Years set ADDRESS = 'г. Тула', ADDJ_STREET = 'ул. Мира', OKATO = '70401', OKTMO = '70701' "
                                     "where \"_ID_YEAR\" = ?"),
              {f.yearId});
    YearObject o;
    o.id = f.object(f.yearId, QStringLiteral("x"));
    o.yearId = f.yearId;
    // The editor must show a name this long in full, even though typing could not produce it.
    o.name = QString(700, QLatin1Char('n')); // longer than typing allows, made by the build
    TFormEditObject editor(*f.dm, o);
    QCOMPARE(editor.nameEdit()->text().size(), 700);
    // A name of spaces only disables accepting.
    editor.nameEdit()->setText(QStringLiteral("   "));
    QVERIFY(!editor.acceptButton()->isEnabled());
    // Copy fills the fields from the year's organization data; the address joins ADDRESS and
    // ADDJ_STREET with ", ".
    editor.copyButton()->click();
    QVERIFY(editor.acceptButton()->isEnabled());
    const YearObject copied = editor.object();
    QCOMPARE(copied.name, QStringLiteral("Ромашка О'Нил"));
    QCOMPARE(copied.address, QStringLiteral("г. Тула, ул. Мира"));
    QCOMPARE(copied.okato, QStringLiteral("70401"));
    QCOMPARE(copied.oktmo, QStringLiteral("70701"));
    QVERIFY(editor.oktmoEdit()->isReadOnly());

    // The territory picker (over the service database) fills both codes.
    f.dm->openService();
    whenModal<TFormOKATOPick>([](TFormOKATOPick *picker) {
        QVERIFY(picker->list()->rowCount() > 0);
        picker->list()->setCurrentCell(0, 0);
        picker->choose();
    });
    // The field's button opens the picker modally; taking its first row replaces OKATO and fills
    // OKTMO.
    editor.okatoField()->button()->click();
    QVERIFY(!editor.object().okato.isEmpty());
    QVERIFY(editor.object().okato != QStringLiteral("70401"));
    QVERIFY(!editor.object().oktmo.isEmpty());
}

// All objects of negative impact start with the same flags. Column 7 must carry the "11." caption.
void TestObjectDialogs::flagsDialogStoresOnLeavingAndProceed()
{
    YearFixture f;
    const int a = f.objectNv(1, 1, QStringLiteral("A"), QStringLiteral("адрес"));
    const int b = f.objectNv(1, 2, QStringLiteral("B"), QStringLiteral("адрес"));
    Sql::exec(f.db(), QStringLiteral("update ObjectsNV set IMPORT = 'T', ISUSED = 'F', ISINACTIVE = 'T', ISSTORAGE = 'F', ISBURIAL = 'T', "
                                     "ISOTHERSTORAGE = 'F', ISOTHERBURIAL = 'T', ISOWNSTORAGE = 'F', ISOWNBURIAL = 'F'"));
    TFormEditObjectsNV form(*f.dm, f.yearId, 1);
    form.show();
    QTableWidget *grid = form.grid();
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(grid->horizontalHeaderItem(7)->text().endsWith(QStringLiteral("11. Для захоранения")));

    grid->setCurrentCell(0, 0);
    // Clicking IsUsed clears IsInactive in the grid at once.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 0, TFormEditObjectsNV::column(NvFlags::IsUsed)));
    QCOMPARE(grid->item(0, TFormEditObjectsNV::column(NvFlags::IsInactive))->checkState(), Qt::Unchecked);
    // Not stored before the row is left.
    QCOMPARE(ObjectNvOps::load(*f.dm, a)->flags[NvFlags::IsUsed], false);
    // Moving to another row stores the row being left.
    grid->setCurrentCell(1, 0);
    QCOMPARE(ObjectNvOps::load(*f.dm, a)->flags[NvFlags::IsUsed], true);
    QCOMPARE(ObjectNvOps::load(*f.dm, a)->flags[NvFlags::IsInactive], false);

    // On row B, clearing IsOtherBurial and then Import gives stored Import and IsOtherBurial false
    // and IsOwnStorage true.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, TFormEditObjectsNV::column(NvFlags::IsOtherBurial)));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, TFormEditObjectsNV::column(NvFlags::Import)));
    // reject leaves the form open; the only way out is "Продолжить", which also stores the current
    // row.
    form.reject(); // no way out but "Продолжить"
    QVERIFY(form.isVisible());
    button(&form, QStringLiteral("Продолжить"))->click();
    QVERIFY(!form.isVisible());
    const NvFlags stored = ObjectNvOps::load(*f.dm, b)->flags;
    QCOMPARE(stored[NvFlags::Import], false);
    QCOMPARE(stored[NvFlags::IsOtherBurial], false);
    QCOMPARE(stored[NvFlags::IsOwnStorage], true);
}

void TestObjectDialogs::importReviewChangesTheObjectsInHand()
{
    // The review works on these structs in memory; no database is involved.
    QList<QuarterObject> objects(2);
    objects[0].id = 1;
    objects[0].nameNv = QStringLiteral("A");
    objects[1].id = 2;
    objects[1].nameNv = QStringLiteral("B");
    whenModal<TFormEditObjectsNV>([](TFormEditObjectsNV *form) {
        QTableWidget *grid = form->grid();
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("B"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, TFormEditObjectsNV::column(NvFlags::Import)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, TFormEditObjectsNV::column(NvFlags::IsOwnBurial)));
        button(form, QStringLiteral("Продолжить"))->click();
    });
    WindowObjectsReview review(nullptr);
    // Row A, left untouched, comes back with import and isOtherBurial set. Row B, after its Import
    // and IsOwnBurial clicks, has import off, isOwnBurial on and isOtherBurial off.
    QCOMPARE(review.review(objects), ObjectsReview::Decision::Continue);
    QVERIFY(objects.at(0).import);
    QVERIFY(objects.at(0).isOtherBurial);
    QVERIFY(!objects.at(1).import);
    QVERIFY(objects.at(1).isOwnBurial);
    QVERIFY(!objects.at(1).isOtherBurial);
}

// The third argument is the current object: 0 makes the root current, and take on the root reports
// kind 0 with the year's id.
void TestObjectDialogs::pickerSelectsAndChooses()
{
    YearFixture f;
    const int a = f.object(f.yearId, QStringLiteral("A"));
    const int b = f.object(f.yearId, QStringLiteral("B"));
    {
        TFormPickObject form(*f.dm, f.yearId, 0);
        QCOMPARE(form.tree()->currentItem(), form.tree()->topLevelItem(0));
        form.take();
        QCOMPARE(form.kind(), 0);
        QCOMPARE(form.id(), f.yearId);
    }
    {
        TFormPickObject form(*f.dm, f.yearId, b);
        QCOMPARE(form.tree()->currentItem()->text(0), QStringLiteral("B"));
        form.tree()->setCurrentItem(form.tree()->topLevelItem(0)->child(0));
        form.take();
        // Taking an object node reports kind 5 with the object's id.
        QCOMPARE(form.kind(), 5);
        QCOMPARE(form.id(), a);
    }
    {
        // The current object is gone: nothing selected, the year is taken.
        TFormPickObject form(*f.dm, f.yearId, 9999);
        QVERIFY(!form.tree()->currentItem());
        form.take();
        QCOMPARE(form.kind(), 0);
    }
}

void TestObjectDialogs::transferNeedsAnObjectAndARow()
{
    YearFixture f;
    const int a = f.object(f.yearId, QStringLiteral("A"));
    const int b = f.object(f.yearId, QStringLiteral("B"));
    // The dialog opens with object a current. The root node cannot be accepted; only an object
    // node can.
    TFormTransferGarbage form(*f.dm, f.orgId, f.yearId, a, true);
    QCOMPARE(form.tree()->currentItem()->text(0), QStringLiteral("A"));
    QVERIFY(form.acceptButton()->isEnabled());
    form.tree()->setCurrentItem(form.tree()->topLevelItem(0));
    QVERIFY(!form.acceptButton()->isEnabled());
    form.tree()->setCurrentItem(form.tree()->topLevelItem(0)->child(1));
    form.take();
    QCOMPARE(form.objectId(), b);

    // With the last argument false, take on the shown dialog neither closes it nor sets an object,
    // so objectId stays 0.
    TFormTransferGarbage empty(*f.dm, f.orgId, f.yearId, a, false);
    empty.show();
    empty.take();
    QVERIFY(empty.isVisible());
    QCOMPARE(empty.objectId(), 0);
}

void TestObjectDialogs::chooserGreysEarlierChoices()
{
    WasteRow current;
    current.name = QStringLiteral("Отход");
    current.fkko = QStringLiteral("4110");
    current.dangerClass = 4;
    WasteRow c1 = current, c2 = current;
    c1.id = 10;
    c1.setGraph(15, 1.5);
    c2.id = 11;
    c2.setGraph(15, 2.25);
    // The set passed in holds ids of candidates chosen earlier: c1 (id 10) gets
    // chosenEarlierColor, and c2 gets no brush.
    TFormChooseRecord form(current, {c1, c2}, {10});
    QCOMPARE(form.windowTitle(), QStringLiteral("Выбор записи"));
    QCOMPARE(form.candidateGrid()->item(0, 0)->background().color(), TFormChooseRecord::chosenEarlierColor());
    QVERIFY(form.candidateGrid()->item(1, 0)->background().style() == Qt::NoBrush);
    form.candidateGrid()->setCurrentCell(1, 0);
    form.choose();
    // chosen is the candidate's position in the list (1), not its id (11).
    QCOMPARE(form.chosen(), 1);

    TFormChooseRecord skipped(current, {c1, c2}, {});
    skipped.show();
    QVERIFY(QTest::qWaitForWindowExposed(&skipped));
    // Every caption shows whole: a cut one reads as "…рияти на нача".
    for (QTableWidget *grid : {skipped.currentGrid(), skipped.candidateGrid()}) {
        QHeaderView *header = grid->horizontalHeader();
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString caption = grid->horizontalHeaderItem(c)->text();
            QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(caption), qPrintable(caption));
        }
    }
    QVERIFY(skipped.frameGeometry().width() <= 1366);
    skipped.reject(); // no close box
    QVERIFY(skipped.isVisible());
    // reject leaves the window open; only "Пропустить" closes it, and it reports -1.
    button(&skipped, QStringLiteral("Пропустить"))->click();
    QCOMPARE(skipped.chosen(), -1);
}

void TestObjectDialogs::guardsWithoutYear()
{
    YearFixture f;
    ScriptedMessenger m;
    // Each entry point refuses year -1 with the same message and returns false.
    QVERIFY(!ObjectWindows::manageObjects(*f.dm, m, nullptr, -1));
    QVERIFY(!ObjectWindows::pickObject(*f.dm, m, nullptr, -1, 0));
    QVERIFY(!ObjectWindows::buildAnnual(*f.dm, m, nullptr, -1));
    QCOMPARE(m.texts(), QStringList(3, QStringLiteral("Не выбран год отчетности.")));

    // A failing build is shown as an error, and the year keeps its table.
    f.quarterRow(1, 0, QStringLiteral("1"), QStringLiteral("boom"), 4, {});
    f.failOn(QStringLiteral("INSERT"));
    // The default answer true accepts the replace question, so the build runs into the injected
    // INSERT failure and reports it with an Error icon and text that names the "boom" row.
    m.setDefaultAnswer(true);
    QVERIFY(!ObjectWindows::buildAnnual(*f.dm, m, nullptr, f.yearId));
    QCOMPARE(m.entries().last().icon, Messenger::Icon::Error);
    QVERIFY(m.lastText().contains(QStringLiteral("boom")));
}

QTEST_MAIN(TestObjectDialogs)
#include "tst_object_dialogs.moc"
