/*
 * Tests the waste-code picker and what surrounds it: catalogue search in SQL and in memory,
 * turning catalogue or own-list entries into a choice, adding and replacing annual and quarterly
 * rows, the organization's own waste list, and the display settings file. Each database test
 * builds a fresh WasteFixture, loads an AnnualTable or QuarterlyTable, and hands a choice to an
 * FkkoPicker. It then reads rows back through the fixture, so checks compare stored data, not just
 * the grid. Messages go to the fixture's ScriptedMessenger, whose recorded texts and icons are
 * compared and whose scripted answers decide confirmations.
 */
#include "AnnualTable.h"
#include "DisplaySettings.h"
#include "FkkoPicker.h"
#include "QuarterlyTable.h"
#include "WasteFixture.h"
#include "WasteMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFkkoPicker : public QObject
{
    Q_OBJECT

private slots:
    void catalogueSearch();
    void indexMatchesTheStatement_data();
    void indexMatchesTheStatement();
    void classFromTheCodesLastCharacter_data();
    void classFromTheCodesLastCharacter();
    void annualAddAndDuplicateWarning();
    void annualReplaceKeepsStoredQuantities();
    void replaceThenAddWithoutClosing();
    void quarterlyAddTakesTheCursorsObject();
    void quarterlyDuplicateIgnoresObjectNv();
    void ownList();
    void settingsFile_data();
    void settingsFile();
    void settingsSaveKeepsOtherSections();
};

void TestFkkoPicker::catalogueSearch()
{
    WasteFixture f;
    // Both filters must hold at once: the code filter matches any part of the code and the name
    // filter ignores case, as the loop checks.
    const QList<FkkoCatalogue::Entry> both = FkkoCatalogue::search(f.dm->service(), QStringLiteral("111013"), QStringLiteral("РАПСА"));
    QVERIFY(!both.isEmpty());
    for (const FkkoCatalogue::Entry &e : both) {
        QVERIFY(e.fkko.contains(QStringLiteral("111013")));
        QVERIFY(e.name.contains(QStringLiteral("рапса"), Qt::CaseInsensitive));
    }
    // Empty filters select everything, so this counts the whole catalogue.
    const int all = int(FkkoCatalogue::search(f.dm->service(), QString(), QString()).size());
    QVERIFY2(all > 5000, qPrintable(QString::number(all)));
    // Dropping the name filter must strictly widen the result, which shows the two filters are
    // combined, not alternatives.
    QVERIFY(FkkoCatalogue::search(f.dm->service(), QStringLiteral("111013"), QString()).size() > both.size());
    // Quotes in a search text are data, not statement.
    QVERIFY(FkkoCatalogue::search(f.dm->service(), QStringLiteral("' or ''='"), QString()).isEmpty());
    QVERIFY(FkkoCatalogue::find(f.dm->service(), QStringLiteral("11101301494")));
    // One character short finds nothing, so find matches the full code only, not a prefix.
    QVERIFY(!FkkoCatalogue::find(f.dm->service(), QStringLiteral("1110130149")));
}

void TestFkkoPicker::indexMatchesTheStatement_data()
{
    // The rows cover case folding, the letter ё, blanks inside a name, a code with no match and a
    // quote character.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("everything") << QString() << QString();
    QTest::newRow("first letter") << QString() << QStringLiteral("о");
    QTest::newRow("upper case name") << QString() << QStringLiteral("РТУТ");
    QTest::newRow("mixed case and ё") << QString() << QStringLiteral("ОтХоДы ЩЁ");
    QTest::newRow("code part") << QStringLiteral("471") << QString();
    QTest::newRow("both") << QStringLiteral("111013") << QStringLiteral("рапса");
    QTest::newRow("blanks inside") << QString() << QStringLiteral("масел моторных");
    QTest::newRow("nothing") << QStringLiteral("zz") << QString();
    QTest::newRow("quotes") << QString() << QStringLiteral("\"");
}

// The in-memory search the pickers use must find exactly what the catalogue statement finds.
void TestFkkoPicker::indexMatchesTheStatement()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    WasteFixture f;
    const FkkoCatalogue::Index index(f.dm->service());
    const QList<FkkoCatalogue::Entry> expected = FkkoCatalogue::search(f.dm->service(), code, name);
    const QList<FkkoCatalogue::Entry> found = index.search(code, name);
    QCOMPARE(found.size(), expected.size());
    // Order must agree as well as count, since entries are compared position by position.
    for (qsizetype i = 0; i < found.size(); ++i)
        QCOMPARE(found.at(i).fkko, expected.at(i).fkko);
}

void TestFkkoPicker::classFromTheCodesLastCharacter_data()
{
    // A trailing digit becomes the class, 0 included; a trailing non-digit yields no choice and an
    // error.
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("storedClass");
    QTest::newRow("ends in 4") << QStringLiteral("11101301494") << true << 4;
    QTest::newRow("ends in 0") << QStringLiteral("10000000000") << true << 0;
    QTest::newRow("no row matched: nothing chosen") << QString() << false << 0;
    QTest::newRow("not a digit") << QStringLiteral("1234567890O") << false << 0;
}

void TestFkkoPicker::classFromTheCodesLastCharacter()
{
    QFETCH(QString, code);
    QFETCH(bool, written);
    QFETCH(int, storedClass);
    WasteFixture f;
    // An empty code stands for no matched catalogue row and is passed on as a null entry.
    const FkkoCatalogue::Entry entry{code, code.isEmpty() ? QString() : QStringLiteral("Отход"), QString()};
    const std::optional<FkkoPicker::Choice> choice = FkkoPicker::fromCatalogue(f.messenger, code.isEmpty() ? nullptr : &entry);
    QCOMPARE(choice.has_value(), written);
    if (!written) {
        // A missing row is no error to report; a code without class digit is.
        QCOMPARE(f.messenger.entries().size(), code.isEmpty() ? 0 : 1);
        if (code.isEmpty())
            return;
        QCOMPARE(int(f.messenger.entries().first().icon), int(Messenger::Icon::Error));
        return;
    }
    AnnualTable table;
    table.load(f.db(), f.yearId, f.objectId);
    // Constructed with false, so the choice adds a new row rather than replacing one.
    FkkoPicker picker(WasteTable::Annual, false);
    const FkkoPicker::Outcome out = picker.chooseAnnual(f.db(), f.messenger, *choice, table, f.selection(f.objectId));
    QVERIFY(out.close);
    const WasteRow row = f.stored(WasteTable::Annual, table.row(out.index).id);
    QCOMPARE(row.dangerClass, std::optional<int>(storedClass));
    QCOMPARE(row.fkko, code);
    // A newly added row has every graph stored as zero, not left empty.
    for (int g = 1; g <= WasteGraph::Count; ++g)
        QCOMPARE(row.graph(g), std::optional<double>(0.0));
    QCOMPARE(row.objectId, f.objectId);
    QCOMPARE(row.orgId, f.orgId);
}

void TestFkkoPicker::annualAddAndDuplicateWarning()
{
    WasteFixture f;
    const int other = f.addObject(QStringLiteral("Цех 2"));
    // The same code under another object, which must not trigger the duplicate warning.
    f.storeAnnual(other, QStringLiteral("11101301494"), 4, {});
    const FkkoPicker::Choice choice{QStringLiteral("Семена"), QStringLiteral("11101301494"), 4};
    AnnualTable table;
    table.load(f.db(), f.yearId, f.objectId);
    FkkoPicker picker(WasteTable::Annual, false);
    // Only the object's own rows count.
    picker.chooseAnnual(f.db(), f.messenger, choice, table, f.selection(f.objectId));
    QVERIFY(f.messenger.texts().isEmpty());
    // The second identical choice warns with an information box but still adds the row, so the
    // object ends with two distinct rows.
    picker.chooseAnnual(f.db(), f.messenger, choice, table, f.selection(f.objectId));
    QCOMPARE(f.messenger.texts(), QStringList{WasteMessages::duplicateCode()});
    QCOMPARE(f.messenger.entries().first().title, QStringLiteral("Сообщение"));
    QCOMPARE(int(f.messenger.entries().first().icon), int(Messenger::Icon::Information));
    QCOMPARE(WasteStore::annualRows(f.db(), f.yearId, f.objectId).size(), 2);
    QCOMPARE(table.rowCount(), 2);
    QVERIFY(table.row(0).id != table.row(1).id);

    // The code -1 never warns.
    f.messenger.clear();
    // Code -1 with no class; choosing it twice must stay silent.
    const FkkoPicker::Choice none{QStringLiteral("Прочее"), QStringLiteral("-1"), std::nullopt};
    picker.chooseAnnual(f.db(), f.messenger, none, table, f.selection(f.objectId));
    picker.chooseAnnual(f.db(), f.messenger, none, table, f.selection(f.objectId));
    QVERIFY(f.messenger.texts().isEmpty());
}

void TestFkkoPicker::annualReplaceKeepsStoredQuantities()
{
    WasteFixture f;
    // Graphs 1 and 2 hold 2 and 3, which the replace must keep.
    const int id = f.storeAnnual(f.objectId, QStringLiteral("11101301494"), 4, {{1, 2}, {2, 3}});
    AnnualTable table;
    table.load(f.db(), f.yearId, f.objectId);
    FkkoPicker picker(WasteTable::Annual, true);
    const FkkoPicker::Choice choice{QStringLiteral("Новое"), QStringLiteral("10000000003"), 3};
    // Passing a row index targets that row, so this replaces it instead of adding one.
    const FkkoPicker::Outcome out = picker.chooseAnnual(f.db(), f.messenger, choice, table, f.selection(f.objectId), table.indexOf(id));
    QCOMPARE(out.index, table.indexOf(id));
    // A replace leaves replace mode, so the picker's next choice would add.
    QVERIFY(!picker.isReplaceMode());
    const WasteRow row = f.stored(WasteTable::Annual, id);
    QCOMPARE(row.name, QStringLiteral("Новое"));
    QCOMPARE(row.fkko, QStringLiteral("10000000003"));
    QCOMPARE(row.dangerClass, std::optional<int>(3));
    QCOMPARE(row.value(1), 2.0);
    QCOMPARE(row.value(2), 3.0);
    // 5.0 is 2 + 3 from graphs 1 and 2, so value(15) must follow the quantities the replace kept.
    QCOMPARE(row.value(15), 5.0);
    QCOMPARE(table.rowCount(), 1);
}

void TestFkkoPicker::replaceThenAddWithoutClosing()
{
    WasteFixture f;
    const int id = f.storeAnnual(f.objectId, QStringLiteral("1"), 1, {{2, 1}});
    AnnualTable table;
    table.load(f.db(), f.yearId, f.objectId);
    FkkoPicker picker(WasteTable::Annual, true);
    // Keeps the picker open so a second choice can be made with the same picker.
    picker.closeOnChoice = false;
    const FkkoPicker::Choice choice{QStringLiteral("Отход"), QStringLiteral("10000000004"), 4};
    QVERIFY(!picker.chooseAnnual(f.db(), f.messenger, choice, table, f.selection(f.objectId), 0).close);
    // The first call replaced row 0 and left replace mode, so this identical call adds: two rows
    // are stored, and the original row carries the new code.
    QVERIFY(!picker.chooseAnnual(f.db(), f.messenger, choice, table, f.selection(f.objectId), 0).close);
    QCOMPARE(WasteStore::annualRows(f.db(), f.yearId, f.objectId).size(), 2);
    QCOMPARE(f.stored(WasteTable::Annual, id).fkko, QStringLiteral("10000000004"));

    // A row appended in the grid and never posted is initialised by the replace.
    WasteRow blank;
    // Gives the unposted row a quantity; after the replace graph 2 reads 0 and year and
    // organization are filled in.
    blank.setGraph(2, 9.0);
    const int fresh = table.append(blank);
    FkkoPicker again(WasteTable::Annual, true);
    again.chooseAnnual(f.db(), f.messenger, choice, table, f.selection(f.objectId), fresh, true);
    const WasteRow row = f.stored(WasteTable::Annual, table.row(fresh).id);
    QCOMPARE(row.value(2), 0.0);
    QCOMPARE(row.yearId, f.yearId);
    QCOMPARE(row.orgId, f.orgId);
}

void TestFkkoPicker::quarterlyAddTakesTheCursorsObject()
{
    WasteFixture f;
    const int nv = f.addObjectNv(2, QStringLiteral("Котельная"));
    // The selection carries object 0 and quarter 2; a quarterly row takes its object from the
    // table instead.
    WasteSelection s = f.selection(0);
    s.quarter = 2;
    QuarterlyTable table;
    table.load(f.db(), f.yearId, 2);
    FkkoPicker picker(WasteTable::Quarterly, false);
    const FkkoPicker::Choice choice{QStringLiteral("Отход"), QStringLiteral("10000000004"), 4};
    // Empty table: no object of negative impact.
    FkkoPicker::Outcome out = picker.chooseQuarterly(f.db(), f.messenger, choice, table, s, -1);
    QCOMPARE(f.stored(WasteTable::Quarterly, table.row(out.index).id).objectNvId, 0);

    // Gives the first row an object and posts it, so the next add has a cursor row with that
    // object.
    table.editRow(out.index).objectNvId = nv;
    table.post(f.db(), out.index);
    // Adding at that cursor gives a new row at index 0 under the same object; both rows then carry
    // nv.
    out = picker.chooseQuarterly(f.db(), f.messenger, choice, table, s, out.index);
    QCOMPARE(out.index, 0);
    const WasteRow row = f.stored(WasteTable::Quarterly, table.row(0).id);
    QCOMPARE(row.objectNvId, nv);
    QCOMPARE(row.quarter, 2);
    QCOMPARE(row.value(15), 0.0);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.row(1).objectNvId, nv);

    // A row the grid inserted at the cursor is filled under the remembered object by a replace.
    const int blank = table.insertBlank(1);
    FkkoPicker replace(WasteTable::Quarterly, true);
    replace.chooseQuarterly(f.db(), f.messenger, choice, table, s, blank, true, table.rememberedObjectNv());
    const WasteRow filled = f.stored(WasteTable::Quarterly, table.row(blank).id);
    QCOMPARE(filled.objectNvId, nv);
    QCOMPARE(filled.quarter, 2);
    QCOMPARE(filled.yearId, f.yearId);
    QCOMPARE(filled.fkko, QStringLiteral("10000000004"));
}

void TestFkkoPicker::quarterlyDuplicateIgnoresObjectNv()
{
    WasteFixture f;
    const int a = f.addObjectNv(1, QStringLiteral("А"));
    const int b = f.addObjectNv(1, QStringLiteral("Б"));
    f.storeQuarterly(1, a, QStringLiteral("10000000004"), 4, {});
    // This row is in quarter 3, outside the quarter the table loads.
    f.storeQuarterly(3, b, QStringLiteral("10000000005"), 5, {});
    QuarterlyTable table;
    table.load(f.db(), f.yearId, 1);
    const int id = f.storeQuarterly(1, b, QStringLiteral("1"), 1, {{2, 6}});
    // Reloaded after the insert, so the table holds both quarter-1 rows, under objects a and b.
    table.load(f.db(), f.yearId, 1);
    WasteSelection s = f.selection(0);

    FkkoPicker add(WasteTable::Quarterly, false);
    add.chooseQuarterly(f.db(), f.messenger, {QStringLiteral("x"), QStringLiteral("10000000005"), 5}, table, s, 0);
    // The duplicate check looks only at the loaded quarter.
    QVERIFY(f.messenger.texts().isEmpty()); // only quarter 3 has it

    FkkoPicker replace(WasteTable::Quarterly, true);
    // Replacing row id, under object b, with the code held by object a's row still warns: objectNv
    // is ignored. Here the icon is Warning, unlike the annual picker's Information.
    replace.chooseQuarterly(f.db(), f.messenger, {QStringLiteral("x"), QStringLiteral("10000000004"), 4}, table, s,
                            table.indexOf(id));
    QCOMPARE(f.messenger.texts(), QStringList{WasteMessages::duplicateCode()});
    QCOMPARE(int(f.messenger.entries().first().icon), int(Messenger::Icon::Warning));
    // The replace changes the code but keeps the row's object and quantities.
    const WasteRow row = f.stored(WasteTable::Quarterly, id);
    QCOMPARE(row.objectNvId, b);
    QCOMPARE(row.value(2), 6.0);
}

void TestFkkoPicker::ownList()
{
    WasteFixture f;
    OwnWasteList list;
    list.load(f.db(), f.orgId);
    QCOMPARE(list.count(), 0);
    // An empty list may close.
    QVERIFY(FkkoPicker::canClose(f.messenger, list));

    // Added, then abandoned in the small picker: dropped.
    int i = list.add();
    // cancelPending removes an entry that was added but never filled.
    list.cancelPending(i);
    QCOMPARE(list.count(), 0);

    i = list.add();
    const FkkoCatalogue::Entry picked = *FkkoCatalogue::find(f.dm->service(), QStringLiteral("11101301494"));
    // Copies the catalogue name and takes class 4 from the code's last digit.
    QVERIFY(list.applyPick(f.db(), i, picked, true, true));
    QCOMPARE(list.entry(i).dangerClass, std::optional<int>(4));
    QCOMPARE(list.entry(i).name, picked.name);
    // With a base code, the class is editable only when the second argument is true; an entry
    // without one stays editable either way.
    QVERIFY(!list.classEditable(i, false));
    QVERIFY(list.classEditable(i, true));

    // Renamed and saved; the choice then carries the own name and class.
    list.editEntry(i).name = QStringLiteral("Семена с участка 5");
    list.post(f.db(), i);
    OwnWasteList reread;
    reread.load(f.db(), f.orgId);
    // The reloaded entries equal the edited ones, so post stored the new name and class.
    QCOMPARE(reread.entries(), list.entries());
    const std::optional<FkkoPicker::Choice> choice = FkkoPicker::fromOwnList(f.messenger, reread.entry(0));
    QVERIFY(choice);
    QCOMPARE(choice->name, QStringLiteral("Семена с участка 5"));
    QCOMPARE(choice->dangerClass, std::optional<int>(4));

    // An entry without base code: no choice, and the picker may not close.
    const int bare = list.add();
    // Posted even though it has no base code.
    list.post(f.db(), bare);
    QVERIFY(list.classEditable(bare, false));
    QVERIFY(!FkkoPicker::fromOwnList(f.messenger, list.entry(bare)));
    QVERIFY(!FkkoPicker::canClose(f.messenger, list));
    // Two errors, in this order: one from fromOwnList for the entry, then one from canClose for
    // the list.
    QCOMPARE(f.messenger.texts(), (QStringList{WasteMessages::ownEntryWithoutBase(), WasteMessages::ownListWithoutBase()}));

    // Deleting asks; the annual picker with a warning icon, the quarterly one with information.
    f.messenger.clear();
    // Answers are used in order: no for the first removal, yes for the second.
    f.messenger.script({false, true});
    QVERIFY(!list.remove(f.db(), f.messenger, bare, WasteTable::Annual));
    QVERIFY(list.remove(f.db(), f.messenger, bare, WasteTable::Quarterly));
    QCOMPARE(int(f.messenger.entries().at(0).icon), int(Messenger::Icon::Warning));
    QCOMPARE(int(f.messenger.entries().at(1).icon), int(Messenger::Icon::Information));
    // With the entry lacking a base code removed, the list may close again; the reload confirms
    // the removal was stored.
    QVERIFY(FkkoPicker::canClose(f.messenger, list));
    reread.load(f.db(), f.orgId);
    QCOMPARE(reread.count(), 1);
}

void TestFkkoPicker::settingsFile_data()
{
    // Each row pairs file text with the settings load must return; no file yields the defaults.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<DisplaySettings>("expected");
    DisplaySettings defaults;
    QTest::newRow("no file") << QByteArray() << defaults;
    DisplaySettings quarterNoSum = defaults;
    quarterNoSum.quarterShowSum = false;
    QTest::newRow("quarterly sums off only") << QByteArray("[Quarters]\nShowSum=0\n") << quarterNoSum;
    DisplaySettings odd = defaults;
    // Unparseable abc keeps each key's default and 2 reads as on; since the expected value equals
    // the defaults, LockColumn's default is on.
    QTest::newRow("abc takes the default, 2 is on")
        << QByteArray("[Common]\nEnableChangeNotZero=abc\n[2TP_Form]\nShowGroup=abc\nLockColumn=2\n") << odd;
    DisplaySettings on = defaults;
    on.enableChangeNotZero = true;
    on.annualShowGroup = false;
    QTest::newRow("explicit values") << QByteArray("[Common]\nEnableChangeNotZero=1\n[2TP_Form]\nShowGroup=0\n") << on;
}

void TestFkkoPicker::settingsFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(DisplaySettings, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // An empty ini means no file is written, so load sees a missing file.
    if (!ini.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    QCOMPARE(DisplaySettings::load(path), expected);
}

void TestFkkoPicker::settingsSaveKeepsOtherSections()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A section DisplaySettings does not own; save must keep it unchanged.
        file.write("[LastExecution]\nVersion=6.0.0.0\n");
    }
    DisplaySettings s;
    s.quarterLockColumn = false;
    s.enableChangeNotZero = true;
    QVERIFY(s.save(path));
    QCOMPARE(DisplaySettings::load(path), s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("[LastExecution]\nVersion=6.0.0.0"));
    // New keys go in the dialog's order, each section after what the file already held.
    QVERIFY(text.startsWith("[LastExecution]\nVersion=6.0.0.0\n\n"));
    // Unchanged defaults such as ShowSum=1 are written too, so save writes every key, not only
    // changed ones.
    QVERIFY(text.contains("[Quarters]\nShowSum=1\nShowGroup=1\nLockColumn=0"));
    QVERIFY(text.contains("[Common]\nEnableChangeNotZero=1"));

    // With quarterLockColumn off, the quarterly grid freezes no columns.
    const AppliedDisplay applied = AppliedDisplay::from(s);
    QCOMPARE(applied.annualFrozenColumns, 7);
    QCOMPARE(applied.quarterFrozenColumns, 0);
    QCOMPARE(applied.quarterFooterRowCount, 6);
    QVERIFY(applied.enableChangeNotZero);
    // Default settings must map to a default AppliedDisplay.
    QCOMPARE(AppliedDisplay::from(DisplaySettings()), AppliedDisplay());
}

QTEST_GUILESS_MAIN(TestFkkoPicker)
#include "tst_fkkopicker.moc"
