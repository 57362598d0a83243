/*
 * Drives ReadinessCheck's three entry points, xml, excelPreconditions and excel, against a fresh
 * working database, and records what each shows through a ScriptedMessenger. The tests compare the
 * shown texts, titles and icons with the exact expected messages. init builds one organization and
 * one year with complete requisites and two objects, so each test breaks only the fields it is
 * about. setOrg and setYear go through the regular load and save path, while setObject, addRow and
 * raw updates write the tables directly. The last test runs the command-line tool as a child
 * process over the same folder and checks its exit codes and printed text.
 */
#include "OrganizationOps.h"
#include "ReadinessCheck.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TestFolder.h"
#include "YearOps.h"

#include <QProcess>
#include <QTest>

using ReadinessCheck::Outcome;
using ReadinessCheck::Selection;

// Declares Outcome as a Qt meta-type so it can be held in a QVariant.
Q_DECLARE_METATYPE(ReadinessCheck::Outcome)

namespace {

// Expected texts are compared whole, so any change of wording or punctuation in the checker must
// be copied here. M1 is shown when no reporting year is selected and M2 when the whole
// organization (object 0) is selected. M3 and M9 are the hazard-class-0 questions of the XML and
// Excel sequences, M4 is the stop for graphs 3(4) and 15, and M5 is the missing-object stop.
const QString M1 = QStringLiteral("Не выбран год отчетности.");
const QString M2 = QStringLiteral("Нельзя выгрузить отчет по всей организации. Выберите конкретный объект.");
const QString M3 = QStringLiteral("В таблице присутствуют вещества с неопределенным классом опасности (0). Укажите класс опасности для "
                                  "этих веществ (в графе «Г» ячейки выделены красным цветом).\n\nПродолжить формирование отчета?");
const QString M4 = QStringLiteral("В таблице присутствуют вещества с недопустимым значением в 3(4) и 15 графах (выделены красным "
                                  "цветом). Формирование отчета невозможно.");
const QString M5 = QStringLiteral("Не найден объект.");
const QString M9 = QStringLiteral("В таблице присутствуют вещества с классом опасности равным 0. Исправить класс опасности удобнее в "
                                  "программе. Продолжить формирование отчета?");

// Fatal list of the XML sequence: a header, one line per finding in check order, then the closing
// sentence after a blank line. With lines {a, b} the text is header + a\nb + \n\n + closing.
QString m6(const QStringList &lines)
{
    return QStringLiteral("Обнаружены следующие ошибки:\n") + lines.join(QLatin1Char('\n'))
           + QStringLiteral("\n\nДля формирования отчета указанные поля должны быть заполнены.");
}

// Same layout as m6 but ending in a question. It is the form for findings that let the user go on:
// the Excel sequence's requisite findings and the XML warnings.
QString m7(const QStringList &lines)
{
    return QStringLiteral("Обнаружены следующие ошибки:\n") + lines.join(QLatin1Char('\n'))
           + QStringLiteral("\n\nСформированный отчет, возможно, не будет принят в Управлении Росприроднадзора.\n\n"
                            "Продолжить формирование отчета?");
}

// Summary shown last when a check passes, with each value on its own line after its label, in
// name, address, OKATO, OKTMO order.
QString m8(const QString &name, const QString &address, const QString &okato, const QString &oktmo)
{
    return QStringLiteral("Будет сформирован отчет по объекту:\nНаименование объекта: ") + name + QStringLiteral("\nАдрес: ") + address
           + QStringLiteral("\nОКАТО: ") + okato + QStringLiteral("\nОКТМО: ") + oktmo;
}

// The expected line mixes scripts, Cyrillic letters around a Latin M, so the Latin letter is
// written out separately where it stays visible; the checker's line must match it character for
// character.
const QString kObjectLatinM = QStringLiteral("Поле {ОКТ") + QLatin1Char('M') + QStringLiteral("О} объекта: не заполнено");

} // namespace

// init and cleanup give each slot its own database folder, so rows and requisite changes never
// carry over from one test into the next.
class TestReadiness : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readyObjectShowsOnlySummary();
    void selectionGuards_data();
    void selectionGuards();
    void unclassifiedRowsAskPerObject();
    void inadmissibleRows_data();
    void inadmissibleRows();
    void nullQuantitiesNeverFire();
    void xmlFatalGroup();
    void xmlFatalGroupTrims();
    void taxIdLines_data();
    void taxIdLines();
    void missingObjectHidesFatalList();
    void xmlWarnings();
    void excelWarningsInOrder();
    void excelOrderOfRowChecks();
    void commandLine();

private:
    void fillRequisites();
    int addObject(const QString &name, const QString &address, const QString &okato, const QString &oktmo);
    void addRow(int objectId, int dangerClass, double g3, double g4, double g15);
    void setOrg(const std::function<void(OrgRequisites &)> &change);
    void setYear(const std::function<void(YearRequisites &)> &change);
    void setObject(const QString &column, const QString &value);

    // Owns the temporary folder; cleanup resets m_dm before this member, so the databases are
    // closed while the folder still exists.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<TDM> m_dm;
    // Ids filled by init. m_objectId is the object every check selects; m_otherObjectId is a
    // second object of the same year, used to show which row checks look past the selection.
    int m_orgId = 0, m_yearId = 0, m_objectId = 0, m_otherObjectId = 0;
};

void TestReadiness::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_dm = std::make_unique<TDM>(m_folder->path());
    m_dm->openWorking();
    m_dm->openService();
    ScriptedMessenger m;
    m_orgId = OrganizationOps::add(*m_dm, m, QStringLiteral("ООО Ромашка"));
    m_yearId = *YearOps::add(*m_dm, m, m_orgId, QStringLiteral("2016"), false);
    // Removes whatever objects the new year already has, so the two objects added below are the
    // only ones and the object and row checks see a known set.
    Sql::exec(m_dm->working(), QStringLiteral("delete from OBJECTS where ID_YEAR = ?"), {m_yearId});
    fillRequisites();
    // These name, address, OKATO and OKTMO values are the ones readyObjectShowsOnlySummary and
    // commandLine expect in the summary.
    m_objectId = addObject(QStringLiteral("Цех №1"), QStringLiteral("г. Тула, ул. Ленина, 1"), QStringLiteral("70401000000"),
                           QStringLiteral("70701000"));
    m_otherObjectId = addObject(QStringLiteral("Склад"), QStringLiteral("г. Тула"), QStringLiteral("70401000000"), QStringLiteral("70701000"));
}

void TestReadiness::cleanup()
{
    // m_dm is reset first so its databases are closed before the folder is deleted.
    m_dm.reset();
    m_folder.reset();
}

// Gives a valid value to every field that a check reads, so a test that clears one field sees only
// that finding. The INN and KPP pair set here passes the tax-id checks that taxIdLines varies.
void TestReadiness::fillRequisites()
{
    setOrg([](OrgRequisites &r) {
        r.sname = QStringLiteral("Ромашка");
        r.inn = QStringLiteral("7707083893");
        r.kpp = QStringLiteral("773601001");
        r.index = QStringLiteral("300041");
        r.address = QStringLiteral("г. Тула");
        r.street = QStringLiteral("ул. Ленина, 1");
    });
    setYear([](YearRequisites &r) {
        r.index = QStringLiteral("300041");
        r.address = QStringLiteral("г. Тула");
        r.street = QStringLiteral("ул. Ленина, 1");
        r.phone = QStringLiteral("123");
        r.director = QStringLiteral("Иванов И. И.");
        r.rosprir = QStringLiteral("УРПН по Тульской области");
        r.okpo = QStringLiteral("12345678");
        r.okved = QStringLiteral("20.14");
        r.okato = QStringLiteral("70401000000");
        r.oktmo = QStringLiteral("70701000");
        r.compiledFormPost = QStringLiteral("Эколог");
        r.compiledFormName = QStringLiteral("Петров П. П.");
        r.compilerPhone = QStringLiteral("456");
        r.documentDate = QStringLiteral("20.01.2017");
    });
}

// Edits the organization through load, the caller's change and save. QCOMPARE inside a helper only
// returns from the helper, so a failed save is recorded while the calling test goes on.
void TestReadiness::setOrg(const std::function<void(OrgRequisites &)> &change)
{
    OrgRequisites r = *OrganizationOps::load(*m_dm, m_orgId);
    change(r);
    ScriptedMessenger yes(true);
    QCOMPARE(OrganizationOps::save(*m_dm, yes, r), OrganizationOps::SaveOutcome::Saved);
}

// Same round trip for the year's requisites. Some values cannot be emptied this way, which is why
// xmlWarnings clears the document date with SQL instead.
void TestReadiness::setYear(const std::function<void(YearRequisites &)> &change)
{
    YearRequisites r = *YearOps::load(*m_dm, m_yearId);
    change(r);
    ScriptedMessenger yes(true);
    QCOMPARE(YearOps::save(*m_dm, yes, r), YearOps::SaveOutcome::Saved);
}

// Inserts straight into OBJECTS and reads the generated "_ID_OBJECT" back through the returning
// clause; a value that does not convert to int becomes 0.
int TestReadiness::addObject(const QString &name, const QString &address, const QString &okato, const QString &oktmo)
{
    return Sql::scalar(m_dm->working(),
                       QStringLiteral("insert into OBJECTS (ID_YEAR, NAME, ADDRESS, OKATO, OKTMO) values (?, ?, ?, ?, ?) returning \"_ID_OBJECT\""),
                       {m_yearId, name, address, okato, oktmo})
        .toInt();
}

// The column name is pasted into the statement with arg, so only column names written in this file
// belong here; the value itself is bound.
void TestReadiness::setObject(const QString &column, const QString &value)
{
    Sql::exec(m_dm->working(), QStringLiteral("update OBJECTS set %1 = ? where \"_ID_OBJECT\" = ?").arg(column), {value, m_objectId});
}

// Adds one waste row to the year. g3, g4 and g15 go to GARBAGEFROMOTHERORGTOTAL,
// GARBAGEFROMOTHERORGIMPORT and GARBAGEONENDPERIOD, the columns behind the graph 3(4) and 15
// check.
void TestReadiness::addRow(int objectId, int dangerClass, double g3, double g4, double g15)
{
    Sql::exec(m_dm->working(),
              QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, NAME, FKKO, DANGERCLASS, GARBAGEFROMOTHERORGTOTAL, "
                             "GARBAGEFROMOTHERORGIMPORT, GARBAGEONENDPERIOD, ID_OBJECT) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {m_orgId, m_yearId, QStringLiteral("Отход"), QStringLiteral("40000000000"), dangerClass, g3, g4, g15, objectId});
}

// With every requisite filled and no rows, each sequence shows only the summary. The messenger is
// not cleared between excelPreconditions and excel, so the single expected text also shows that
// excelPreconditions displays nothing when it passes.
void TestReadiness::readyObjectShowsOnlySummary()
{
    const QString summary = m8(QStringLiteral("Цех №1"), QStringLiteral("г. Тула, ул. Ленина, 1"), QStringLiteral("70401000000"),
                               QStringLiteral("70701000"));
    ScriptedMessenger m;
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
    QCOMPARE(m.texts(), QStringList{summary});
    QCOMPARE(m.entries().first().title, QStringLiteral("Сообщение"));
    QCOMPARE(m.entries().first().icon, Messenger::Icon::Information);

    m.clear();
    QCOMPARE(ReadinessCheck::excelPreconditions(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
    QCOMPARE(ReadinessCheck::excel(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
    QCOMPARE(m.texts(), QStringList{summary});
}

// The guards are ordered: a missing year (-1) wins even when the whole organization is selected,
// and M2 appears only once a year is set. The icon differs by row, while the title is the error
// title in every row.
void TestReadiness::selectionGuards_data()
{
    QTest::addColumn<bool>("yearSet");
    QTest::addColumn<bool>("wholeOrganization");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::newRow("no year") << false << false << M1 << int(Messenger::Icon::Warning);
    QTest::newRow("no year, whole organization") << false << true << M1 << int(Messenger::Icon::Warning);
    QTest::newRow("whole organization") << true << true << M2 << int(Messenger::Icon::Error);
}

void TestReadiness::selectionGuards()
{
    QFETCH(bool, yearSet);
    QFETCH(bool, wholeOrganization);
    QFETCH(QString, message);
    QFETCH(int, icon);
    // Everything else would fail too: only the guard may show.
    addRow(m_objectId, 0, 1, 2, -1);
    setOrg([](OrgRequisites &r) { r.inn.clear(); });
    // Year -1 stands for no year and object 0 for the whole organization.
    const Selection s{yearSet ? m_yearId : -1, wholeOrganization ? 0 : m_objectId};
    // Both entry points that start a report run the same guards, so each must stop with the same
    // single message.
    for (int sequence = 0; sequence < 2; ++sequence) {
        ScriptedMessenger m(true);
        const Outcome outcome = sequence == 0 ? ReadinessCheck::xml(*m_dm, m, s) : ReadinessCheck::excelPreconditions(*m_dm, m, s);
        QCOMPARE(outcome, Outcome::Stopped);
        QCOMPARE(m.texts(), QStringList{message});
        QCOMPARE(m.entries().first().title, QStringLiteral("Ошибка"));
        QCOMPARE(int(m.entries().first().icon), icon);
    }
}

void TestReadiness::unclassifiedRowsAskPerObject()
{
    // A class-0 row in another object of the year raises no question: the hazard class is judged
    // for the selected object only, unlike graphs 3(4) and 15.
    addRow(m_otherObjectId, 0, 0, 0, 0);
    ScriptedMessenger m;
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
    QCOMPARE(ReadinessCheck::excel(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
    QCOMPARE(m.texts().size(), 1); // the summary only

    addRow(m_objectId, 0, 0, 0, 0);
    m.clear();
    // script queues the answers to the next questions. Declining M3 gives Cancelled, and nothing
    // is shown after it.
    m.script({false});
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::Cancelled);
    QCOMPARE(m.texts(), QStringList{M3});
    QCOMPARE(m.entries().first().title, QStringLiteral("Сообщение"));
    QCOMPARE(m.entries().first().icon, Messenger::Icon::Warning);
    m.clear();
    // Accepting M3 lets the check go on to the summary, hence two texts with M3 first.
    m.script({true});
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
    QCOMPARE(m.texts().size(), 2);
    QCOMPARE(m.texts().first(), M3);

    m.clear();
    m.script({false});
    // The Excel sequence asks the same thing in its own wording, M9.
    QCOMPARE(ReadinessCheck::excel(*m_dm, m, {m_yearId, m_objectId}), Outcome::Cancelled);
    QCOMPARE(m.texts(), QStringList{M9});
    QCOMPARE(m.entries().first().icon, Messenger::Icon::Warning);
}

// Each row expects quantities to be rounded to three decimals, with a tie going to the even digit,
// before comparing. A row fires when rounded graph 3 is below rounded graph 4 or rounded graph 15
// is below zero. For example, 1.0625 becomes 1.062 and 1.063 stays, so 1.062 < 1.063 fires, while
// -0.0005 becomes -0.000, which is not below zero.
void TestReadiness::inadmissibleRows_data()
{
    QTest::addColumn<double>("g3");
    QTest::addColumn<double>("g4");
    QTest::addColumn<double>("g15");
    QTest::addColumn<bool>("fires");
    QTest::newRow("balanced") << 2.0 << 1.0 << 0.0 << false;
    QTest::newRow("graph 3 below graph 4") << 1.0 << 2.0 << 0.0 << true;
    // 1.0004 and 1.0001 both round to 1.000, so graph 3 is not below graph 4.
    QTest::newRow("equal after rounding") << 1.0004 << 1.0001 << 0.0 << false;
    QTest::newRow("below by 0.001") << 1.0 << 1.001 << 0.0 << true;
    QTest::newRow("negative end stock") << 0.0 << 0.0 << -0.001 << true;
    // -0.0004 rounds to zero, which does not count as negative.
    QTest::newRow("negative rounds to zero") << 0.0 << 0.0 << -0.0004 << false;
    QTest::newRow("tie rounds to even") << 1.0625 << 1.063 << 0.0 << true; // 1.062 < 1.063
    // Halves go to the even neighbour by the digits; the binary rule rounded both of these away from zero.
    QTest::newRow("graph 15 of -0.0005 is 0.000") << 0.0 << 0.0 << -0.0005 << false;
    QTest::newRow("graph 4 of 2.0005 is 2.000") << 2.0 << 2.0005 << 0.0 << false;
}

void TestReadiness::inadmissibleRows()
{
    QFETCH(double, g3);
    QFETCH(double, g4);
    QFETCH(double, g15);
    QFETCH(bool, fires);
    // In another object of the year: the check covers the whole year.
    addRow(m_otherObjectId, 4, g3, g4, g15);
    // Class 4 keeps the hazard-class question out of the way, so M4 with the Error icon is the
    // only message that can stop either sequence.
    for (int sequence = 0; sequence < 2; ++sequence) {
        ScriptedMessenger m(true);
        const Outcome outcome = sequence == 0 ? ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId})
                                              : ReadinessCheck::excel(*m_dm, m, {m_yearId, m_objectId});
        QCOMPARE(outcome, fires ? Outcome::Stopped : Outcome::GoOn);
        if (fires) {
            QCOMPARE(m.texts(), QStringList{M4});
            QCOMPARE(m.entries().first().icon, Messenger::Icon::Error);
        }
    }
}

void TestReadiness::nullQuantitiesNeverFire()
{
    // Imported rows may hold NULL: a comparison with NULL is no finding.
    Sql::exec(m_dm->working(),
              QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, NAME, DANGERCLASS, GARBAGEFROMOTHERORGIMPORT, ID_OBJECT) "
                             "values (?, ?, ?, 4, 5, ?)"),
              {m_orgId, m_yearId, QStringLiteral("Отход"), m_objectId});
    // Only graph 4 is set, to 5, while graphs 3 and 15 stay NULL. Reading NULL as zero would give
    // 0 < 5 and a stop, so the expected GoOn pins the NULL handling.
    ScriptedMessenger m;
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
    QCOMPARE(ReadinessCheck::excel(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
}

// Every fatal finding of the XML sequence goes into one m6 list, ordered by organization fields,
// then year fields, then object fields. The sequence stops without asking anything.
void TestReadiness::xmlFatalGroup()
{
    setOrg([](OrgRequisites &r) {
        r.sname.clear();
        r.inn = QStringLiteral("500100732259"); // an individual: valid with the KPP left
    });
    setYear([](YearRequisites &r) {
        r.okato.clear();
        r.street.clear();
        r.okved.clear(); // a warning, never shown after a fatal list
    });
    // Object fields are emptied directly in OBJECTS; their lines carry the word for object after
    // the field name.
    setObject(QStringLiteral("ADDRESS"), QString());
    setObject(QStringLiteral("OKTMO"), QString());
    ScriptedMessenger m(true);
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::Stopped);
    // The 12-digit INN gives no line of its own; the KPP still filled beside it is the field
    // reported as incorrect.
    QCOMPARE(m.texts(), QStringList{m6({
                            QStringLiteral("Поле {Краткое наименование}: не заполнено"),
                            QStringLiteral("Поле {КПП организации}: некорректное значение"),
                            QStringLiteral("Поле {ОКАТО}: не заполнено"),
                            QStringLiteral("Поле {Улица}: не заполнено"),
                            QStringLiteral("Поле {Адрес} объекта: не заполнено"),
                            kObjectLatinM,
                        })});
    QCOMPARE(m.entries().first().title, QStringLiteral("Ошибка"));
    QCOMPARE(m.entries().first().icon, Messenger::Icon::Error);
}

void TestReadiness::xmlFatalGroupTrims()
{
    // Organization and year fields are trimmed; the object's are not.
    setOrg([](OrgRequisites &r) { r.name = QStringLiteral("ООО Ромашка"); r.sname = QStringLiteral("  "); });
    setYear([](YearRequisites &r) {
        r.okato = QStringLiteral("   ");
        r.rosprir = QStringLiteral(" ");
        r.address = QStringLiteral(" ");
    });
    // The object's name and OKATO of one blank count as filled, so no object line appears in the
    // expected list.
    setObject(QStringLiteral("NAME"), QStringLiteral(" "));
    setObject(QStringLiteral("OKATO"), QStringLiteral(" "));
    ScriptedMessenger m(true);
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::Stopped);
    // The year's address and office lines follow OKATO, in the order the year's fields are
    // checked.
    QCOMPARE(m.texts(), QStringList{m6({
                            QStringLiteral("Поле {Краткое наименование}: не заполнено"),
                            QStringLiteral("Поле {ОКАТО}: не заполнено"),
                            QStringLiteral("Поле {Адрес}: не заполнено"),
                            QStringLiteral("Поле {Орган РПН}: не заполнено"),
                        })});
}

// Pairs of INN and KPP with the exact lines they produce. An empty or 11-digit INN also marks the
// KPP, while a bad 10-digit INN leaves a valid KPP alone; a KPP of eight digits fails on its own.
void TestReadiness::taxIdLines_data()
{
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<QStringList>("lines");
    const QString innLine = QStringLiteral("Поле {ИНН организации}: некорректное значение");
    const QString kppLine = QStringLiteral("Поле {КПП организации}: некорректное значение");
    // Differs from the valid INN of fillRequisites only in its last digit.
    QTest::newRow("wrong tenth digit") << "7707083894" << "773601001" << QStringList{innLine};
    QTest::newRow("empty INN") << "" << "773601001" << QStringList{innLine, kppLine};
    QTest::newRow("letter in INN") << "77070A3893" << "773601001" << QStringList{innLine};
    QTest::newRow("KPP of 8") << "7707083893" << "77360100" << QStringList{kppLine};
    QTest::newRow("11 digits") << "77070838931" << "" << QStringList{innLine, kppLine};
}

// The same findings take two forms: a fatal m6 list in the XML sequence and an m7 question in the
// Excel sequence.
void TestReadiness::taxIdLines()
{
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    QFETCH(QStringList, lines);
    setOrg([&](OrgRequisites &r) { r.inn = inn; r.kpp = kpp; });
    ScriptedMessenger m(true);
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::Stopped);
    QCOMPARE(m.texts(), QStringList{m6(lines)});
    // The Excel sequence only warns and goes on when answered OK.
    m.clear();
    QCOMPARE(ReadinessCheck::excel(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
    QCOMPARE(m.texts(), QStringList{m7(lines)});
}

// An object id that is not in OBJECTS stops all three entry points with M5 alone. The fatal list
// that the cleared INN would otherwise produce is never shown.
void TestReadiness::missingObjectHidesFatalList()
{
    setOrg([](OrgRequisites &r) { r.inn.clear(); });
    const int missing = m_otherObjectId + 100;
    ScriptedMessenger m(true);
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, missing}), Outcome::Stopped);
    QCOMPARE(m.texts(), QStringList{M5});
    QCOMPARE(m.entries().first().icon, Messenger::Icon::Error);
    m.clear();
    QCOMPARE(ReadinessCheck::excelPreconditions(*m_dm, m, {m_yearId, missing}), Outcome::Stopped);
    QCOMPARE(m.texts(), QStringList{M5});
    m.clear();
    QCOMPARE(ReadinessCheck::excel(*m_dm, m, {m_yearId, missing}), Outcome::Stopped);
    QCOMPARE(m.texts(), QStringList{M5});
}

// After the fatal checks pass, the XML sequence asks its warnings as one m7 question. Declining
// cancels; accepting leads on to the summary as the second text.
void TestReadiness::xmlWarnings()
{
    setYear([](YearRequisites &r) {
        // An OKVED of one blank counts as not filled here.
        r.okved = QStringLiteral(" ");
        r.compiledFormName.clear();
        r.documentDate.clear(); // keeps the stored date: clear it in the table
    });
    Sql::exec(m_dm->working(), QStringLiteral("update Years set DOCUMENTDATE = NULL where \"_ID_YEAR\" = ?"), {m_yearId});
    const QString question = m7({QStringLiteral("Поле {ОКВЭД}: не заполнено"), QStringLiteral("Поле {ФИО}: не заполнено"),
                                 QStringLiteral("Поле {Дата заполнения}: не заполнено")});
    ScriptedMessenger m;
    m.script({false});
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::Cancelled);
    QCOMPARE(m.texts(), QStringList{question});
    QCOMPARE(m.entries().first().title, QStringLiteral("Сообщение"));
    QCOMPARE(m.entries().first().icon, Messenger::Icon::Warning);
    m.clear();
    m.script({true});
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::GoOn);
    QCOMPARE(m.texts().size(), 2);
    QVERIFY(m.texts().at(1).startsWith(QStringLiteral("Будет сформирован отчет по объекту:\n")));
}

void TestReadiness::excelWarningsInOrder()
{
    setOrg([](OrgRequisites &r) { r.inn.clear(); });
    // Not trimmed here: a name of one blank counts as filled (the editor would not save it).
    Sql::exec(m_dm->working(), QStringLiteral("update Organizations set NAME = ' ' where \"_ID_ORG\" = ?"), {m_orgId});
    setYear([](YearRequisites &r) {
        r.index = QStringLiteral(" ");
        r.address.clear();
        r.street = QStringLiteral(" ");
        r.okpo = QStringLiteral(" "); // a blank counts as filled
        r.okved.clear();
        r.okato.clear();
        r.oktmo.clear();
        r.compiledFormPost = QStringLiteral(" ");
        r.compiledFormName.clear();
        r.compilerPhone = QStringLiteral("  ");
    });
    Sql::exec(m_dm->working(), QStringLiteral("update Years set DOCUMENTDATE = NULL where \"_ID_YEAR\" = ?"), {m_yearId});
    setObject(QStringLiteral("NAME"), QString());
    setObject(QStringLiteral("ADDRESS"), QString());
    setObject(QStringLiteral("OKATO"), QString());
    setObject(QStringLiteral("OKTMO"), QString());
    ScriptedMessenger m;
    m.script({false});
    QCOMPARE(ReadinessCheck::excel(*m_dm, m, {m_yearId, m_objectId}), Outcome::Cancelled);
    // The blank index, street, post and phone are listed, while the blank OKPO and organization
    // name are not, so blanks are judged field by field rather than by one rule.
    QCOMPARE(m.texts(), QStringList{m7({
                            QStringLiteral("Поле {ИНН организации}: некорректное значение"),
                            QStringLiteral("Поле {КПП организации}: некорректное значение"),
                            QStringLiteral("Поле {Индекс}: не заполнено"),
                            QStringLiteral("Поле {Адрес}: не заполнено"),
                            QStringLiteral("Поле {Улица}: не заполнено"),
                            QStringLiteral("Поле {ОКВЭД}: не заполнено"),
                            QStringLiteral("Поле {ОКАТО}: не заполнено"),
                            QStringLiteral("Поле {ОКТМО}: не заполнено"),
                            QStringLiteral("Поле {Должность}: не заполнено"),
                            QStringLiteral("Поле {ФИО}: не заполнено"),
                            QStringLiteral("Поле {Номер телефона}: не заполнено"),
                            QStringLiteral("Поле {Дата заполнения}: не заполнено"),
                            QStringLiteral("Поле {Наименование} объекта: не заполнено"),
                            QStringLiteral("Поле {Адрес} объекта: не заполнено"),
                            QStringLiteral("Поле {ОКАТО} объекта: не заполнено"),
                            kObjectLatinM,
                        })});
    // The same blanks in the XML sequence: the year's OKATO of blanks is empty there.
    setYear([](YearRequisites &r) { r.okato = QStringLiteral("  "); });
    m.clear();
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::Stopped);
    // The trailing newline keeps the match to a whole line of the list that has more findings
    // after it.
    QVERIFY(m.lastText().contains(QStringLiteral("Поле {ОКАТО}: не заполнено\n")));
}

void TestReadiness::excelOrderOfRowChecks()
{
    // After the requisite warnings come hazard class 0 (a question) and then graphs 3(4)/15 (a stop).
    setYear([](YearRequisites &r) { r.okved.clear(); });
    addRow(m_objectId, 0, 1, 2, 0);
    ScriptedMessenger m(true);
    // The messenger built with true accepts both the warning and M9, so the run reaches the graph
    // check and stops with M4 as the third text.
    QCOMPARE(ReadinessCheck::excel(*m_dm, m, {m_yearId, m_objectId}), Outcome::Stopped);
    QCOMPARE(m.texts(), (QStringList{m7({QStringLiteral("Поле {ОКВЭД}: не заполнено")}), M9, M4}));
    // The XML sequence asks about class 0 and stops on graphs 3(4)/15 before judging requisites.
    m.clear();
    QCOMPARE(ReadinessCheck::xml(*m_dm, m, {m_yearId, m_objectId}), Outcome::Stopped);
    QCOMPARE(m.texts(), (QStringList{M3, M4}));
}

// Runs the command-line tool on the same folder. Every printed message is followed by a blank
// line.
void TestReadiness::commandLine()
{
    setYear([](YearRequisites &r) { r.okved.clear(); });
    const QString year = QString::number(m_yearId), object = QString::number(m_objectId);
    // The command line opens the databases itself: one process per database file.
    m_dm.reset();
    // Returns the exit code, or -1 if the process has not finished within 60 seconds; out is
    // written only after the process finishes.
    auto run = [&](const QStringList &args, QString *out) {
        QProcess p;
        p.start(TestFolder::cliPath(), QStringList{QStringLiteral("--dir"), m_folder->path()} + args);
        if (!p.waitForFinished(60000))
            return -1;
        *out = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode();
    };
    const QString warning = m7({QStringLiteral("Поле {ОКВЭД}: не заполнено")}) + QStringLiteral("\n\n");
    const QString summary = m8(QStringLiteral("Цех №1"), QStringLiteral("г. Тула, ул. Ленина, 1"), QStringLiteral("70401000000"),
                               QStringLiteral("70701000"))
                            + QStringLiteral("\n\n");
    QString out;
    // Without --yes the warning question is declined, giving exit code 3 and only the warning on
    // the output. With --yes the XML run prints the warning and then the summary, while the Excel
    // run prints the summary first.
    QCOMPARE(run({QStringLiteral("check"), year, object, QStringLiteral("--xml")}, &out), 3);
    QCOMPARE(out, warning);
    QCOMPARE(run({QStringLiteral("--yes"), QStringLiteral("check"), year, object, QStringLiteral("--xml")}, &out), 0);
    QCOMPARE(out, warning + summary);
    QCOMPARE(run({QStringLiteral("--yes"), QStringLiteral("check"), year, object, QStringLiteral("--excel")}, &out), 0);
    QCOMPARE(out, summary + warning);
    // Each guard stop exits with code 1 and prints its message.
    QCOMPARE(run({QStringLiteral("check"), year, QStringLiteral("0"), QStringLiteral("--excel")}, &out), 1);
    QCOMPARE(out, M2 + QStringLiteral("\n\n"));
    QCOMPARE(run({QStringLiteral("check"), QStringLiteral("-1"), object, QStringLiteral("--xml")}, &out), 1);
    QCOMPARE(out, M1 + QStringLiteral("\n\n"));
    QCOMPARE(run({QStringLiteral("check"), year, QStringLiteral("99999"), QStringLiteral("--xml")}, &out), 1);
    QCOMPARE(out, M5 + QStringLiteral("\n\n"));
    // An unknown year also exits 1 but prints nothing, unlike the unknown object, which prints M5.
    QCOMPARE(run({QStringLiteral("check"), QStringLiteral("99999"), object, QStringLiteral("--xml")}, &out), 1);
    QCOMPARE(out, QString());
    // Exit code 2 when neither or both of --xml and --excel are given.
    QCOMPARE(run({QStringLiteral("check"), year, object}, &out), 2);
    QCOMPARE(run({QStringLiteral("check"), year, object, QStringLiteral("--xml"), QStringLiteral("--excel")}, &out), 2);

    // The offices listing is one header line and 92 tab-separated rows, so a row's number equals
    // its index in lines. The code column can be empty, as row 66 shows.
    QCOMPARE(run({QStringLiteral("offices")}, &out), 0);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 93);
    QCOMPARE(lines.first(), QStringLiteral("no\tshort_name\tcode\tfull_name"));
    QCOMPARE(lines.at(78), QStringLiteral("78\tУРПН по Тульской области\t115\t"
                                          "Управление Федеральной службы по надзору в сфере природопользования по Тульской области"));
    QCOMPARE(lines.at(66), QStringLiteral("66\tУРПН по Ростовской области\t\t"
                                          "Управление Федеральной службы по надзору в сфере природопользования по Ростовской области"));
}

QTEST_GUILESS_MAIN(TestReadiness)
#include "tst_readiness.moc"
