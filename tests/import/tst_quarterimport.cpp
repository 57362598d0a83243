/*
 * Integration tests of QuarterImport on a database opened through ImportFixture. Reports are built
 * in memory and imported from folders, from archives written with TZLBArchive, and through the
 * command-line program. Each test describes waste_fact.xml and klotx.xml lines as a QuarterReport
 * and imports it. A review either accepts every object or edits their flags. The test then reads
 * 2TP_QUARTERS and OBJECTSNV back to check quantities, codes, hazard classes and the import log.
 * The messenger is scripted with answers for the deletion, year and quarter questions. Refusals
 * and cancellations are judged by comparing database snapshots taken before and after.
 */
#include "ImportFixture.h"
#include "TZLBArchive.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

using Outcome = ImportResult::Outcome;
// This lets QuarterReport serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(QuarterReport)

namespace {

// Values are kept as QVariant so that a null column remains visible, as the isNull checks on
// graphs 13 and 14 require.
struct StoredRow
{
    int idRow;
    QString name, fkko;
    QVariant dangerClass;
    QList<QVariant> graphs; // 1..15 at 0..14
};

// Rows of one quarter of the fixture's year are read in _ID_2TPQ order. The tests rely on that
// order following the file's lines.
QList<StoredRow> storedRows(const ImportFixture &f, int quarter = 1)
{
    QList<StoredRow> rows;
    QSqlQuery q = Sql::exec(f.db(), QStringLiteral("select ID_ROW, NAME, FKKO, DANGERCLASS, GARBAGEONSTARTPERIOD, GARBAGEFORPERIOD, "
                                                   "GARBAGEFROMOTHERORGTOTAL, GARBAGEFROMOTHERORGIMPORT, GARBAGEUSING, GARBAGEINACTIVE, "
                                                   "GARBAGETOOTHERORGTOTAL, GARBAGETOOTHERORGTOUSING, GARBAGETOOTHERORGTOINACTIVE, "
                                                   "GARBAGETOOTHERORGTOSTORAGE, GARBAGETOOTHERORGTOBURIAL, GARBAGEONOWNOBJECTSTOTAL, "
                                                   "GARBAGEONOWNOBJECTSTOSTORAGE, GARBAGEONOWNOBJECTSTOBURIAL, GARBAGEONENDPERIOD "
                                                   "from \"2TP_QUARTERS\" where ID_YEAR=? and QUARTER=? order by \"_ID_2TPQ\""),
                            {f.target.yearId, quarter});
    while (q.next()) {
        // The first four columns fill the named fields, and the fifteen quantity columns follow in
        // graph order.
        StoredRow r{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3), {}};
        for (int g = 0; g < 15; ++g)
            r.graphs << q.value(4 + g);
        rows << r;
    }
    return rows;
}

// Object 1 with one line coded kCodeA and one coded kCodeB is the smallest report that imports.
QuarterReport simpleReport()
{
    QuarterReport r;
    r.wasteFact = {wasteLine(1, 1), wasteLine(1, 2)};
    r.klotx = {klotxLine(1, 1, kCodeA), klotxLine(1, 2, kCodeB)};
    return r;
}

} // namespace

class TestQuarterImport : public QObject
{
    Q_OBJECT

private slots:
    // Objects from waste_fact.xml, quantities by the reviewed flags, names from klotx.xml, balance recalculated.
    void quantitiesFollowTheFlags()
    {
        ImportFixture f;
        QuarterReport report;
        report.wasteFact = {wasteLine(7, 1, {{QStringLiteral("ADRP"), QStringLiteral("ул. Ленина, 1")}}),
                            wasteLine(7, 2, {{QStringLiteral("FORMING"), QString()}, {QStringLiteral("ARRIVAL"), QStringLiteral("1.5")}}),
                            without(wasteLine(8, 3, {{QStringLiteral("NAMENV"), QStringLiteral("Склад")}}), QStringLiteral("RAZM")),
                            wasteLine(9, 4)};
        report.klotx = {klotxLine(7, 1, kCodeA, QStringLiteral("4 класс")), klotxLine(7, 2, kCodeB), klotxLine(8, 3, kCodeC),
                        klotxLine(9, 4, kCodeA)};
        LambdaReview review;
        // The review sees the flags already set to their defaults, so the lambda changes only the
        // flags that must differ.
        review.body = [](QList<QuarterObject> &objects) {
            // 8: to use and to storage, no placement; 9: own burial.
            objects[1].isUsed = true;
            objects[1].isInactive = false;
            objects[1].isStorage = true;
            objects[1].isBurial = false;
            objects[1].isOtherBurial = false;
            objects[2].isOtherBurial = false;
            objects[2].isOwnBurial = true;
            return ObjectsReview::Decision::Continue;
        };
        const ImportResult result = f.importFolder(report, review);
        QCOMPARE(f.messenger.texts(), QStringList());
        QCOMPARE(int(result.outcome), int(Outcome::Imported));
        QCOMPARE(f.messenger.statuses(), QStringList{QStringLiteral("Данные по кварталу успешно импортированы")});
        QVERIFY(result.log.isEmpty());

        // There is one entry per distinct IDP, so four lines give three objects.
        QCOMPARE(review.seen.size(), 3);
        // nameNv joins name and address as "name - (address) ", including a trailing space.
        QCOMPARE(review.seen.at(0).nameNv, QStringLiteral("Цех 7 - (ул. Ленина, 1) "));
        QCOMPARE(review.seen.at(0).name, QStringLiteral("Цех 7"));
        QCOMPARE(review.seen.at(0).address, QStringLiteral("ул. Ленина, 1"));
        QCOMPARE(review.seen.at(1).nameNv, QStringLiteral("Склад"));
        // These are the defaults each object receives before review: import, inactive, burial and
        // burial by others are on; use and own burial are off.
        QVERIFY(review.seen.at(0).import && review.seen.at(0).isInactive && review.seen.at(0).isBurial && review.seen.at(0).isOtherBurial);
        QVERIFY(!review.seen.at(0).isUsed && !review.seen.at(0).isOwnBurial);
        // Flags are stored as T or F, and concatenating them reads three flags with one query.
        QCOMPARE(f.scalar(QStringLiteral("select ISUSED || ISSTORAGE || ISOTHERBURIAL from OBJECTSNV where ID_NV=8")).toString(), QStringLiteral("TTF"));

        const QList<StoredRow> rows = storedRows(f);
        QCOMPARE(rows.size(), 4);
        // g takes a 1-based graph number, matching the numbering used in the comments below.
        auto g = [&](int row, int graph) { return rows.at(row).graphs.at(graph - 1); };
        // Line 1: default flags: DRPREDISP to 9, DRPREDOB to 11, RAZM added to 11, 13 and 14 zero.
        QCOMPARE(rows.at(0).name, kNameA); // the catalogue's name replaces the file's
        QCOMPARE(rows.at(0).fkko, kCodeA);
        QCOMPARE(rows.at(0).dangerClass.toInt(), 4);
        QCOMPARE(g(0, 1).toDouble(), 0.0);
        QCOMPARE(g(0, 2).toDouble(), 10.0);
        QCOMPARE(g(0, 8).toDouble(), 0.0);
        QCOMPARE(g(0, 9).toDouble(), 0.5);
        QCOMPARE(g(0, 10).toDouble(), 0.0);
        QCOMPARE(g(0, 11).toDouble(), 1.375);
        QCOMPARE(g(0, 13).toDouble(), 0.0);
        QCOMPARE(g(0, 14).toDouble(), 0.0);
        QCOMPARE(g(0, 7).toDouble(), 1.875);
        // The balance subtracts graph 7 (0.5 + 0.0 + 1.375 = 1.875 from graphs 9 to 11) and graph
        // 12 (zero here): 10 + 1 - 2 - 3 - 1.875 = 4.125.
        QCOMPARE(g(0, 15).toDouble(), 10 + 1 - 2 - 3 - 1.875);
        // Line 2: empty quantity is 0, dot and comma both decimal separators.
        QCOMPARE(g(1, 2).toDouble(), 0.0);
        QCOMPARE(g(1, 3).toDouble(), 1.5);
        // Line 3: object 8 uses and stores, no placement flag: RAZM not read, 13 and 14 stay empty.
        QCOMPARE(g(2, 8).toDouble(), 0.5);
        QCOMPARE(g(2, 9).toDouble(), 0.0);
        // With the use and storage flags, the same quantities move to graphs 8 and 10 instead of 9
        // and 11.
        QCOMPARE(g(2, 10).toDouble(), 0.25);
        QCOMPARE(g(2, 11).toDouble(), 0.0);
        QVERIFY(g(2, 13).isNull());
        QVERIFY(g(2, 14).isNull());
        QCOMPARE(g(2, 12).toDouble(), 0.0);
        // Line 4: own burial: 14 is RAZM and counts in 15.
        QCOMPARE(g(3, 13).toDouble(), 0.0);
        // Own burial moves RAZM (1.125) from graph 11 to graph 14. That leaves graph 7 at 0.5 +
        // 0.25 = 0.75 and graph 12 at 0 + 1.125.
        QCOMPARE(g(3, 14).toDouble(), 1.125);
        QCOMPARE(g(3, 12).toDouble(), 1.125);
        QCOMPARE(g(3, 15).toDouble(), 10 + 1 - 2 - 3 - 0.75 - 1.125);
        // Lines of one object share its OBJECTSNV id, so four rows carry three distinct ids.
        QCOMPARE(f.scalar(QStringLiteral("select count(distinct ID_OBJECTNV) from \"2TP_QUARTERS\"")).toInt(), 3);
    }

    void untickedObjectIsLeftOut()
    {
        ImportFixture f;
        QuarterReport report = simpleReport();
        report.wasteFact << wasteLine(2, 3);
        report.klotx << klotxLine(2, 3, kCodeC);
        LambdaReview review;
        review.body = [](QList<QuarterObject> &objects) {
            // Unticking object 1 drops both of its lines, leaving only object 2 and its kCodeC
            // line.
            objects[0].import = false;
            return ObjectsReview::Decision::Continue;
        };
        QCOMPARE(int(f.importFolder(report, review).outcome), int(Outcome::Imported));
        QCOMPARE(f.quarterObjects(), 1);
        const QList<StoredRow> rows = storedRows(f);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).fkko, kCodeC);
    }

    // Withdrawal and change lists apply up to version 3.9.3; codes outside the catalogue lose their rows.
    void codeConversions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("log");
        // The lines appear in the order the conversions run: the withdrawn code first, then each
        // change. A change to a code that is missing from the catalogue is still logged.
        const QStringList lines{
            QStringLiteral("[Удалено] Вещество с кодом <%1> [Отход из файла] удалено (Исключен приказом)").arg(kCodeB),
            QStringLiteral("[Изменено] Код <11111111111> вещества [Отход из файла] изменен на <%1> (Заменен)").arg(kCodeC),
            QStringLiteral("[Изменено] Код <22222222222> вещества [Отход из файла] изменен на <%1> (В никуда)").arg(kCodeNone)};
        // Only kCodeA and kCodeC survive. kCodeB is withdrawn, 11111111111 becomes kCodeC, and the
        // lines that end on kCodeNone or on the unknown 33333333333 are dropped as absent from the
        // catalogue.
        QTest::newRow("3.9.3 applies the lists") << "3.9.3" << QStringList{kCodeA, kCodeC} << lines;
        QTest::newRow("3.9.3.0 equals 3.9.3") << "3.9.3.0" << QStringList{kCodeA, kCodeC} << lines;
        QTest::newRow("3.8 applies the lists") << "3.8" << QStringList{kCodeA, kCodeC} << lines;
        // Above 3.9.3 the lists are ignored. kCodeB stays, 11111111111 is not converted and drops
        // out with the other codes the catalogue lacks, and nothing is logged.
        QTest::newRow("3.9.4 goes to the catalogue") << "3.9.4" << QStringList{kCodeA, kCodeB} << QStringList();
        QTest::newRow("3.10.0.0 goes to the catalogue") << "3.10.0.0" << QStringList{kCodeA, kCodeB} << QStringList();
    }

    void codeConversions()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, log);
        ImportFixture f;
        f.addService(QStringLiteral("insert into FKKO_DELETED (FKKO, NAME, REASON) values (?, ?, ?)"), {kCodeB, QStringLiteral("x"), QStringLiteral("Исключен приказом")});
        f.addService(QStringLiteral("insert into FKKO_CHANGED (FKKO, NEW_FKKO, NAME, REASON) values (?, ?, ?, ?)"),
                     {QStringLiteral("11111111111"), kCodeC, QStringLiteral("x"), QStringLiteral("Заменен")});
        f.addService(QStringLiteral("insert into FKKO_CHANGED (FKKO, NEW_FKKO, NAME, REASON) values (?, ?, ?, ?)"),
                     {QStringLiteral("22222222222"), kCodeNone, QStringLiteral("x"), QStringLiteral("В никуда")});
        QuarterReport report;
        report.version = version;
        // Six lines of object 1, one for each code case in klotx below.
        for (int id = 1; id <= 6; ++id)
            report.wasteFact << wasteLine(1, id);
        report.klotx = {klotxLine(1, 1, kCodeA), klotxLine(1, 2, kCodeB), klotxLine(1, 3, QStringLiteral("11111111111")),
                        klotxLine(1, 4, QStringLiteral("22222222222")), klotxLine(1, 5, kCodeNone),
                        klotxLine(1, 6, QStringLiteral("33333333333"))};
        const ImportResult result = f.importFolder(report);
        QCOMPARE(f.messenger.texts(), QStringList());
        QCOMPARE(int(result.outcome), int(Outcome::Imported));
        QCOMPARE(result.log, log);
        QStringList stored;
        for (const StoredRow &r : storedRows(f))
            stored << r.fkko;
        QCOMPARE(stored, codes);
    }

    // A hazard class outside 0..5 is stored as 0 (not determined), negative quantities as they are; each such
    // record gets one line in the import log, after the code conversions.
    void outOfRangeValuesAreStoredAndListed()
    {
        ImportFixture f;
        f.addService(QStringLiteral("insert into FKKO_DELETED (FKKO, NAME, REASON) values (?, ?, ?)"), {kCodeB, QStringLiteral("x"), QStringLiteral("Исключен")});
        QuarterReport report;
        report.wasteFact = {wasteLine(1, 1, {{QStringLiteral("FORMING"), QStringLiteral("-1,5")}, {QStringLiteral("SOTX"), QStringLiteral("-2")}}),
                            wasteLine(1, 2), wasteLine(1, 3), wasteLine(1, 4, {{QStringLiteral("ARRIVAL"), QStringLiteral("-1")}})};
        // The classes are 4, 9, "5 (пятый)" and 8. 9 is stored as 0, the text with trailing words
        // is stored by its leading 5, and the 8 on the withdrawn line is never checked.
        report.klotx = {klotxLine(1, 1, kCodeA, QStringLiteral("4")), klotxLine(1, 2, kCodeA, QStringLiteral("9")),
                        klotxLine(1, 3, kCodeA, QStringLiteral("5 (пятый)")), klotxLine(1, 4, kCodeB, QStringLiteral("8"))};
        const ImportResult result = f.importFolder(report);
        QCOMPARE(int(result.outcome), int(Outcome::Imported));
        const QList<StoredRow> rows = storedRows(f);
        QCOMPARE(rows.size(), 3);
        // graphs.at(1) is graph 2, FORMING, and at(5) is graph 6, SOTX. Both keep their negative
        // values.
        QCOMPARE(rows.at(0).graphs.at(1).toDouble(), -1.5);
        QCOMPARE(rows.at(0).graphs.at(5).toDouble(), -2.0);
        QCOMPARE(rows.at(0).dangerClass.toInt(), 4);
        QCOMPARE(rows.at(1).dangerClass.toInt(), 0);
        QCOMPARE(rows.at(2).dangerClass.toInt(), 5);
        // The withdrawn line 4 is gone: neither its class nor its quantity is listed.
        QCOMPARE(result.log,
                 QStringList({QStringLiteral("[Удалено] Вещество с кодом <%1> [Отход из файла] удалено (Исключен)").arg(kCodeB),
                              QStringLiteral("[Вне диапазона] Файл waste_fact.xml, запись ROW № 1 (ID 1): отрицательные количества "
                                             "FORMING=-1,5, SOTX=-2 сохранены как есть."),
                              QStringLiteral("[Вне диапазона] Файл klotx.xml, запись ROW № 2 (ID 2, код %1): класс опасности \"9\" вне "
                                             "диапазона 0–5, сохранен класс 0 (не определен).")
                                  .arg(kCodeA)}));
    }

    void versionGates_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("error");
        const QString old = QStringLiteral("Квартальный отчет в старом формате. Обновите программу Kestrivan до версии не ниже 3.7.0.0, снова "
                                           "выгрузите квартальный отчет, после чего станет возможным его загрузка в программу Kestrivan. 2-ТП (отходы).");
        const QString tooNew = QStringLiteral("Невозможно выполинить загрузку квартального отчета из программы Kestrivan версии 4.0 и выше.");
        QTest::newRow("3.7.0.0") << "3.7.0.0" << QString();
        QTest::newRow("3.10.0.0 is newer than 3.7") << "3.10.0.0" << QString();
        QTest::newRow("3.9.9.9") << "3.9.9.9" << QString();
        QTest::newRow("3.6.99") << "3.6.99" << old;
        QTest::newRow("empty") << "" << old;
        QTest::newRow("not numbers") << "3.7.x" << old;
        // A lone 4 is compared as 4.0, so it falls on the too-new side.
        QTest::newRow("4 equals 4.0") << "4" << tooNew;
        QTest::newRow("4.0.0.1") << "4.0.0.1" << tooNew;
        QTest::newRow("10.0") << "10.0" << tooNew;
    }

    void versionGates()
    {
        QFETCH(QString, version);
        QFETCH(QString, error);
        ImportFixture f;
        QuarterReport report = simpleReport();
        report.version = version;
        const ImportResult result = f.importFolder(report);
        if (error.isEmpty()) {
            QCOMPARE(int(result.outcome), int(Outcome::Imported));
            QCOMPARE(f.quarterRows(), 2);
        } else {
            QCOMPARE(int(result.outcome), int(Outcome::Refused));
            QCOMPARE(f.messenger.texts(), QStringList{error});
            QCOMPARE(f.messenger.entries().first().title, QStringLiteral("Ошибка"));
            // A refused report adds no objects, and because quarter 1 was empty no deletion
            // happened.
            QCOMPARE(f.quarterObjects(), 0);
        }
    }

    // A quarter with rows: its deletion needs OK; the year question and the quarter question keep only that.
    void questions_data()
    {
        QTest::addColumn<QuarterReport>("report");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("rows");    // rows of quarter 1 after
        QTest::addColumn<int>("objects"); // objects of quarter 1 after
        QTest::addColumn<QString>("lastText");
        // otherYear changes only the year in TableList.inf. otherQuarter sets PQ=2 on one line,
        // which is enough for the report's quarter to read as 2.
        QuarterReport sameYear = simpleReport();
        QuarterReport otherYear = simpleReport();
        otherYear.year = QStringLiteral("2015");
        QuarterReport otherQuarter = simpleReport();
        otherQuarter.wasteFact = {wasteLine(1, 1), wasteLine(1, 2, {{QStringLiteral("PQ"), QStringLiteral("2")}})};
        const QString deletion = QStringLiteral("В текущем квартале текущего года уже есть данные. Удалить уже имеющиеся данные для продолжения загрузки?");
        const QString year = QStringLiteral("Текущий год [2016] не совпадает с годом файлов отчета [2015]. Продолжить?");
        const QString quarter = QStringLiteral("Выбранный квартал [1] не совпадает с кварталом файлов отчета [2]. "
                                               "В случае продолжения записи будут добавлены в указанный квартал. Продолжить?");
        // Every case starts with quarter 1 holding three rows of object 5. Declining the deletion
        // keeps them, while accepting it replaces them with the report's two rows.
        QTest::newRow("deletion declined") << sameYear << QList<bool>{false} << int(Outcome::Cancelled) << 3 << 1 << QStringLiteral("Загрузка данных отменена.");
        QTest::newRow("deletion accepted") << sameYear << QList<bool>{true} << int(Outcome::Imported) << 2 << 1 << deletion;
        // Answers are consumed in question order: deletion first, then the year or quarter
        // question. A No that comes after the deletion leaves the quarter with 0 rows, because the
        // deletion is not undone.
        QTest::newRow("year declined keeps the deletion") << otherYear << QList<bool>{true, false} << int(Outcome::Cancelled) << 0 << 1 << year;
        QTest::newRow("year accepted") << otherYear << QList<bool>{true, true} << int(Outcome::Imported) << 2 << 1 << year;
        QTest::newRow("quarter declined keeps the deletion") << otherQuarter << QList<bool>{true, false} << int(Outcome::Cancelled) << 0 << 1 << quarter;
        QTest::newRow("quarter accepted") << otherQuarter << QList<bool>{true, true} << int(Outcome::Imported) << 2 << 1 << quarter;
    }

    void questions()
    {
        QFETCH(QuarterReport, report);
        QFETCH(QList<bool>, answers);
        QFETCH(int, outcome);
        QFETCH(int, rows);
        QFETCH(int, objects);
        QFETCH(QString, lastText);
        ImportFixture f;
        QuarterReport earlier;
        earlier.wasteFact = {wasteLine(5, 1), wasteLine(5, 2), wasteLine(5, 3)};
        earlier.klotx = {klotxLine(5, 1, kCodeA), klotxLine(5, 2, kCodeA), klotxLine(5, 3, kCodeA)};
        QCOMPARE(int(f.importFolder(earlier).outcome), int(Outcome::Imported));
        f.messenger.clear();
        for (bool a : answers)
            f.messenger.script({a});
        QCOMPARE(int(f.importFolder(report).outcome), outcome);
        QCOMPARE(f.messenger.lastText(), lastText);
        QCOMPARE(f.quarterRows(), rows);
        QCOMPARE(f.quarterObjects(), objects);
        // Quarter 2 stays empty even when the file's quarter is 2, because rows go to the chosen
        // quarter.
        QCOMPARE(f.quarterRows(2), 0);
    }

    // Every failure shows one message naming the file and leaves the database as it was, even after the
    // user agreed to delete the quarter.
    void failuresChangeNothing_data()
    {
        QTest::addColumn<QuarterReport>("report");
        // drop names a file to delete from the folder. "broken" rewrites waste_fact.xml, and an
        // empty drop leaves the files as they were written.
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("message");
        QuarterReport base = simpleReport();
        QuarterReport r;
        QTest::newRow("no TableList.inf") << base << "TableList.inf" << "Файл TableList.inf в папке не найден.";
        QTest::newRow("no waste_fact.xml") << base << "waste_fact.xml" << "Файл waste_fact.xml в папке не найден.";
        QTest::newRow("no klotx.xml") << base << "klotx.xml" << "Файл klotx.xml в папке не найден.";
        r = base;
        r.year = QStringLiteral("двадцать");
        QTest::newRow("year not a number") << r << "" << "Файл TableList.inf.";
        r = base;
        r.wasteFact << without(wasteLine(1, 3), QStringLiteral("SOTX"));
        QTest::newRow("attribute missing") << r << "" << "В записи нет атрибута SOTX.\nФайл waste_fact.xml, запись ROW № 3 (строка 5,";
        r = base;
        r.wasteFact << wasteLine(1, 3, {{QStringLiteral("FORMING"), QStringLiteral("1,5.2")}});
        QTest::newRow("quantity not a number") << r << "" << "\"1,5.2\" не является числом.\nФайл waste_fact.xml, запись ROW № 3";
        r = base;
        r.wasteFact << wasteLine(1, 3, {{QStringLiteral("FORMING"), QStringLiteral("1e13")}});
        // The limit is 1 000 000 000 000 t in absolute value, and 1e13 exceeds it on its own.
        QTest::newRow("quantity beyond the limit")
            << r << ""
            << "Значение атрибута FORMING \"1e13\" превышает допустимое количество отходов (по модулю не более 1 000 000 000 000 т)."
               "\nФайл waste_fact.xml, запись ROW № 3";
        r = base;
        r.wasteFact << wasteLine(1, 3, {{QStringLiteral("FORMING"), QStringLiteral("6e11")}, {QStringLiteral("ARRIVAL"), QStringLiteral("6e11")}});
        // Each 6e11 is within the limit, but graph 15 sums them to 1.2e12. The limit therefore
        // also covers derived values.
        QTest::newRow("balance beyond the limit")
            << r << "" << "Отход с ID 3, графа 15: количество превышает допустимое значение (по модулю не более 1 000 000 000 000 т)."
                          "\nФайл waste_fact.xml, запись ROW № 3";
        r = base;
        r.klotx[1] = klotxLine(1, 2, kCodeB, QString());
        QTest::newRow("empty KL_OP") << r << "" << "атрибут KL_OP пуст).\nФайл klotx.xml, запись ROW № 2";
        r = base;
        r.wasteFact[1] = wasteLine(1, 2, {{QStringLiteral("IDP"), QStringLiteral("x")}});
        QTest::newRow("IDP not a number") << r << "" << "Файл waste_fact.xml, запись ROW № 2";
        r = base;
        // 1001 characters is one more than the 1000 the NAMENV column holds.
        r.wasteFact = {wasteLine(1, 1, {{QStringLiteral("NAMENV"), QString(1001, QLatin1Char('a'))}})};
        QTest::newRow("name longer than its column")
            << r << "" << "1001 символов, в поле NAMENV таблицы OBJECTSNV помещается не более 1000.\nФайл waste_fact.xml, запись ROW № 1 (";
        r = base;
        // Each part fits alone, but joined as name, " - (", address and ") " they make 600 + 4 +
        // 600 + 2 = 1206 characters.
        r.wasteFact = {wasteLine(1, 1), wasteLine(2, 3, {{QStringLiteral("NAMENV"), QString(600, QChar(0x0416))},
                                                         {QStringLiteral("ADRP"), QString(600, QChar(0x0416))}})};
        QTest::newRow("name and address together too long")
            << r << "" << "Текст из атрибутов NAMENV и ADRP длиннее допустимого: 1206 символов, в поле NAMENV таблицы OBJECTSNV "
                          "помещается не более 1000.\nФайл waste_fact.xml, запись ROW № 2 (";
        r = base;
        // An empty list is written, then replaced by the broken file below, so the error comes
        // from the XML reader.
        r.wasteFact = {};
        QTest::newRow("unparsable xml") << r << "broken" << "Файл waste_fact.xml, строка";
    }

    void failuresChangeNothing()
    {
        QFETCH(QuarterReport, report);
        QFETCH(QString, drop);
        QFETCH(QString, message);
        ImportFixture f;
        QuarterReport earlier = simpleReport();
        QCOMPARE(int(f.importFolder(earlier).outcome), int(Outcome::Imported));
        const QString before = f.snapshot();
        f.messenger.clear();
        // Every question is answered Yes, so the import gets past the deletion question and
        // reaches the failing step.
        f.messenger.setDefaultAnswer(true);

        const QString dir = f.folderOf(report, QStringLiteral("bad"));
        if (drop == QLatin1String("broken")) {
            QFile x(QDir(dir).filePath(QStringLiteral("waste_fact.xml")));
            x.open(QIODevice::WriteOnly | QIODevice::Truncate);
            // The ROW start tag is never closed with >, so the reader fails with a line number in
            // waste_fact.xml.
            x.write("<DATAPACKET>\n<ROW IDP=\"1\"\n</DATAPACKET>");
        } else if (!drop.isEmpty()) {
            QFile::remove(QDir(dir).filePath(drop));
        }
        AcceptAllObjects all;
        QuarterImport importer(*f.dm, f.messenger, all);
        // The folder prepared above is imported as it stands, with the review accepting every
        // object.
        QCOMPARE(int(importer.importFromFolder(f.target, dir).outcome), int(Outcome::Refused));
        QVERIFY2(f.messenger.lastText().contains(message), qPrintable(f.messenger.lastText()));
        QCOMPARE(f.messenger.entries().last().title, QStringLiteral("Ошибка"));
        QCOMPARE(f.snapshot(), before);
    }

    // Rows are written a block at a time, names of any length; a statement that fails still names the record it
    // came from.
    void rowsWrittenInBlocks()
    {
        ImportFixture f;
        // longCode enters the catalogue with a 700-character name, and every seventh line uses it.
        const QString longCode = QStringLiteral("99999999991"), longName = QString(700, QChar(0x0416));
        f.addService(QStringLiteral("insert into FKKO_2014 (FKKO, NAME, CLASS_DANGER) values (?, ?, ?)"), {longCode, longName, QStringLiteral("4")});
        QuarterReport report;
        for (int id = 1; id <= 80; ++id) {
            // FORMING equals the line's ID, so graph 2 of row i is i + 1, which the loop below
            // checks.
            report.wasteFact << wasteLine(1, id, {{QStringLiteral("FORMING"), QString::number(id)}});
            report.klotx << klotxLine(1, id, id % 7 == 0 ? longCode : kCodeA);
        }
        QCOMPARE(int(f.importFolder(report).outcome), int(Outcome::Imported));
        const QList<StoredRow> rows = storedRows(f);
        QCOMPARE(rows.size(), 80);
        for (int i = 0; i < 80; ++i) {
            QCOMPARE(rows.at(i).idRow, i + 1);
            QCOMPARE(rows.at(i).graphs.at(1).toDouble(), double(i + 1));
            QCOMPARE(rows.at(i).name, (i + 1) % 7 == 0 ? longName : kNameA);
        }

        // The added check rejects a FORMING of 50 or more. The second import of the same 80 lines
        // therefore fails at record 50, after the quarter's rows were already deleted.
        Sql::exec(f.db(), QStringLiteral("alter table \"2TP_QUARTERS\" add constraint FORMING_BELOW_50 check (GARBAGEFORPERIOD < 50)"));
        const QString before = f.snapshot();
        f.messenger.clear();
        f.messenger.setDefaultAnswer(true);
        QCOMPARE(int(f.importFolder(report).outcome), int(Outcome::Refused));
        const QString text = f.messenger.lastText();
        QVERIFY2(text.startsWith(QStringLiteral("Импорт прерван ошибкой базы данных при записи в таблицу 2TP_QUARTERS, изменения отменены.\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("FORMING_BELOW_50")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nФайл waste_fact.xml, запись ROW № 50 (строка 52, столбец ")), qPrintable(text));
        // Both the deletion of the first import's rows and the rows written before record 50 must
        // be undone.
        QCOMPARE(f.snapshot(), before);
    }

    void cancelledReviewChangesNothing()
    {
        ImportFixture f;
        QCOMPARE(int(f.importFolder(simpleReport()).outcome), int(Outcome::Imported));
        const QString before = f.snapshot();
        f.messenger.setDefaultAnswer(true);
        LambdaReview review;
        // The review cancels after the deletion question was answered Yes, and the database must
        // still match the snapshot.
        review.body = [](QList<QuarterObject> &) { return ObjectsReview::Decision::Cancel; };
        QCOMPARE(int(f.importFolder(simpleReport(), review).outcome), int(Outcome::Cancelled));
        QCOMPARE(f.snapshot(), before);
    }

    void archiveImport()
    {
        ImportFixture f;
        QuarterReport report = simpleReport();
        report.wasteFact[0] = wasteLine(1, 1, {{QStringLiteral("NAMENV"), QStringLiteral("Цех")}});
        const QString kvn = f.sources.filePath(QStringLiteral("q1.kvn"));
        {
            // The writer's scope ends before the import reads the file.
            TZLBArchive a;
            a.createArchive(kvn);
            a.addStream(QStringLiteral("TableList.inf"), report.tableList());
            // Undeclared bytes of a member are Windows-1251.
            QByteArray wasteFact = report.xml(report.wasteFact);
            // Removing the declaration line leaves the member undeclared, so the Ansi fallback has
            // to decode it.
            wasteFact.remove(0, wasteFact.indexOf('\n') + 1);
            QVERIFY(wasteFact.contains("\xd6\xe5\xf5"));
            a.addStream(QStringLiteral("waste_fact.xml"), wasteFact);
            // The third member is stored uncompressed, so both the deflated and the stored path
            // are read. fileItem(2) confirms the stored status.
            a.setCompressionLevel(TZLBArchive::fcNone);
            a.addStream(QStringLiteral("klotx.xml"), report.xml(report.klotx));
            QCOMPARE(a.fileItem(2).status, quint8(ZLBFormat::fsStored));
        }
        AcceptAllObjects all;
        QuarterImport importer(*f.dm, f.messenger, all);
        TZLBArchive archive;
        QCOMPARE(int(importer.importFromArchive(f.target, archive, kvn).outcome), int(Outcome::Imported));
        // The archive object stays open after the import and is reused for the imports below.
        QVERIFY(archive.isOpen());
        QCOMPARE(f.scalar(QStringLiteral("select NAMENV from OBJECTSNV")).toString(), QStringLiteral("Цех"));
        QCOMPARE(f.quarterRows(), 2);

        // Rows cleared, objects kept with their flags: a new import keeps them and adds only new objects.
        Sql::exec(f.db(), QStringLiteral("delete from \"2TP_QUARTERS\""));
        Sql::exec(f.db(), QStringLiteral("update OBJECTSNV set ISUSED='T', ISINACTIVE='F'"));
        {
            TZLBArchive a;
            a.openArchive(kvn);
            QByteArray wasteFact = report.xml(report.wasteFact + QList<Attributes>{wasteLine(2, 3)});
            a.updateStream(QStringLiteral("waste_fact.xml"), wasteFact);
        }
        QCOMPARE(int(importer.importFromArchive(f.target, archive, kvn).outcome), int(Outcome::Imported));
        // The quarter has no rows, so there is no deletion question. Object 1 is kept and only
        // object 2 is new.
        QCOMPARE(f.quarterObjects(), 2);
        QCOMPARE(f.scalar(QStringLiteral("select ISUSED from OBJECTSNV where ID_NV=1")).toString(), QStringLiteral("T"));
        // 0.5 in graph 8 shows that the stored ISUSED flag, not the default, routed the quantity.
        QCOMPARE(f.scalar(QStringLiteral("select GARBAGETOOTHERORGTOUSING from \"2TP_QUARTERS\" where ID_ROW=1")).toDouble(), 0.5);

        // With rows, the confirmed deletion takes the objects; a declined year question (Yes/No) keeps that.
        {
            TZLBArchive a;
            a.openArchive(kvn);
            QuarterReport y = report;
            y.year = QStringLiteral("2017");
            // A different year in TableList.inf triggers the year question after the deletion
            // question.
            a.updateStream(QStringLiteral("TableList.inf"), y.tableList());
        }
        f.messenger.clear();
        // Yes to deleting the quarter, then No to the year question.
        f.messenger.script({true, false});
        QCOMPARE(int(importer.importFromArchive(f.target, archive, kvn).outcome), int(Outcome::Cancelled));
        QCOMPARE(f.messenger.entries().last().text, QStringLiteral("Текущий год [2016] не совпадает с годом файлов отчета [2017]. Продолжить?"));
        QCOMPARE(f.quarterRows(), 0);
        // The objects went with the rows when the deletion was confirmed, and the No does not
        // bring them back.
        QCOMPARE(f.quarterObjects(), 0);
    }

    void refusedArchives_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << "flip" << "Файл архива поврежден: его контрольная сумма не совпадает с содержимым.";
        QTest::newRow("absent") << "absent" << "Файл архива не найден.";
        QTest::newRow("no TableList.inf") << "notable" << "Файл TableList.inf в папке не найден.";
        QTest::newRow("members in a folder") << "paths" << "Файл TableList.inf в папке не найден.";
        QTest::newRow("damaged member") << "member" << "Файл поврежден.\nФайл klotx.xml в архиве";
    }

    void refusedArchives()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        ImportFixture f;
        QCOMPARE(int(f.importFolder(simpleReport()).outcome), int(Outcome::Imported));
        const QString before = f.snapshot();
        f.messenger.clear();
        f.messenger.setDefaultAnswer(true);
        const QuarterReport report = simpleReport();
        const QString kvn = f.sources.filePath(QStringLiteral("bad.kvn"));
        {
            TZLBArchive a;
            a.setSavePaths(damage == QLatin1String("paths"));
            a.setCompressRegistry(false);
            a.createArchive(kvn);
            if (damage != QLatin1String("notable"))
                a.addStream(QStringLiteral("C:\\q\\TableList.inf"), report.tableList());
            a.addStream(QStringLiteral("C:\\q\\waste_fact.xml"), report.xml(report.wasteFact));
            a.addStream(QStringLiteral("C:\\q\\klotx.xml"), report.xml(report.klotx));
        }
        QFile file(kvn);
        file.open(QIODevice::ReadWrite);
        QByteArray image = file.readAll();
        if (damage == QLatin1String("flip"))
            image[5] = char(image[5] ^ 0x10);
        if (damage == QLatin1String("member")) {
            TZLBArchive a;
            a.openArchive(kvn);
            const auto r = a.fileItem(2);
            // The first two bytes of the third member's packed data are kept, and the rest are
            // overwritten with 0xee.
            for (int i = 2; i < r.csize; ++i)
                image[r.start + i] = char(0xee);
            // A CRC-32 of all bytes before the last 36 is written at that position. The whole-file
            // check therefore still passes, and the damage is found only when klotx.xml is read.
            qToLittleEndian<quint32>(ZLBFormat::crc32(image.left(image.size() - 36)), image.data() + image.size() - 36);
        }
        file.seek(0);
        file.write(image);
        file.close();
        // The archive is removed after it is built, so the import is given a path that does not
        // exist.
        if (damage == QLatin1String("absent"))
            QFile::remove(kvn);

        AcceptAllObjects all;
        QuarterImport importer(*f.dm, f.messenger, all);
        TZLBArchive archive;
        QCOMPARE(int(importer.importFromArchive(f.target, archive, kvn).outcome), int(Outcome::Refused));
        QVERIFY2(f.messenger.lastText().startsWith(message), qPrintable(f.messenger.lastText()));
        QCOMPARE(f.snapshot(), before);
    }

    void importLogAndCommandLine()
    {
        ImportFixture f;
        f.addService(QStringLiteral("insert into FKKO_DELETED (FKKO, NAME, REASON) values (?, ?, ?)"), {kCodeB, QStringLiteral("x"), QStringLiteral("Исключен")});
        QuarterReport report = simpleReport();
        // Objects 2 and 3 each add a kCodeA line, and --exclude 2,3 below leaves only object 1.
        // Its kCodeB line is withdrawn, so 1 row and 1 object are imported.
        report.wasteFact << wasteLine(2, 3) << wasteLine(3, 4);
        report.klotx << klotxLine(2, 3, kCodeA) << klotxLine(3, 4, kCodeA);
        const QString dir = f.folderOf(report);
        const QString logFile = f.folder.file(QStringLiteral("ImportLog.txt"));
        const int yearId = f.target.yearId;
        f.dm.reset(); // the command line is another process

        QProcess p;
        p.start(TestFolder::cliPath(), {QStringLiteral("--dir"), f.folder.path(), QStringLiteral("import"), QString::number(yearId),
                                        QStringLiteral("1"), QStringLiteral("--folder"), dir, QStringLiteral("--exclude"), QStringLiteral("2,3")});
        QVERIFY(p.waitForFinished(60000));
        // The status and an empty line go to stderr; the import log lines go to stdout.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QStringLiteral("Данные по кварталу успешно импортированы\n\n"));
        QCOMPARE(p.exitCode(), 0);
        const QString line = QStringLiteral("[Удалено] Вещество с кодом <%1> [Отход из файла] удалено (Исключен)").arg(kCodeB);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), line + QLatin1Char('\n'));
        // ImportLog.txt: a heading with date, source and counts, then the lines.
        auto logLines = [&] {
            QFile log(logFile);
            // The log is split on CRLF, so the final CRLF leaves the empty last element that is
            // checked below.
            return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n")) : QStringList();
        };
        QStringList written = logLines();
        // The five elements are the heading, the source, the counts, one log line and the empty
        // piece after the last CRLF.
        QCOMPARE(written.size(), 5);
        QVERIFY2(QRegularExpression(QStringLiteral("^=== Импорт \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d ===$")).match(written.at(0)).hasMatch(),
                 qPrintable(written.at(0)));
        QCOMPARE(written.at(1), QStringLiteral("Источник: ") + QDir::toNativeSeparators(dir));
        QCOMPARE(written.at(2), QStringLiteral("Год 2016, квартал 1. Импортировано строк: 1, объектов: 1. Удалено строк с исключенными "
                                               "кодами ФККО: 1, изменено кодов ФККО: 0, не найдено в каталоге ФККО: 0."));
        QCOMPARE(written.at(3), line);
        QCOMPARE(written.at(4), QString());

        // Again without --yes: the deletion question is answered Cancel.
        p.start(TestFolder::cliPath(), {QStringLiteral("--dir"), f.folder.path(), QStringLiteral("import"), QString::number(yearId),
                                        QStringLiteral("1"), QStringLiteral("--folder"), dir});
        QVERIFY(p.waitForFinished(60000));
        // Without --yes the deletion question is answered Cancel and the exit status is 3. The
        // refused import below exits with 1.
        QCOMPARE(p.exitCode(), 3);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).endsWith(QStringLiteral("Загрузка данных отменена.\n\n")));

        // none.kvn does not exist, so the import is refused even with --yes.
        p.start(TestFolder::cliPath(), {QStringLiteral("--dir"), f.folder.path(), QStringLiteral("--yes"), QStringLiteral("import"),
                                        QString::number(yearId), QStringLiteral("1"), QStringLiteral("--kvn"), dir + QStringLiteral("/none.kvn")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);

        // Refused and cancelled imports leave the log alone; the next completed one is appended after it.
        QCOMPARE(logLines(), written);
        p.start(TestFolder::cliPath(), {QStringLiteral("--dir"), f.folder.path(), QStringLiteral("--yes"), QStringLiteral("import"),
                                        QString::number(yearId), QStringLiteral("1"), QStringLiteral("--folder"), dir});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList appended = logLines();
        QCOMPARE(appended.mid(0, 4), written.mid(0, 4));
        // The second entry's four lines take the place of the empty tail: 4 + 4 + 1 = 9 elements,
        // with the new counts at index 6.
        QCOMPARE(appended.size(), 9);
        // Without --exclude all three objects come in, and kCodeB's line is withdrawn again,
        // leaving three rows.
        QVERIFY(appended.at(6).contains(QStringLiteral("Импортировано строк: 3, объектов: 3.")));

        // The database is reopened after the child processes exit, so the counts reflect what they
        // committed.
        f.dm = std::make_unique<TDM>(f.folder.path());
        f.dm->openWorking();
        QCOMPARE(f.quarterObjects(), 3);
        QCOMPARE(f.quarterRows(), 3);
    }
};

QTEST_GUILESS_MAIN(TestQuarterImport)
#include "tst_quarterimport.moc"
