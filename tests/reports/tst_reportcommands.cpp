/*
 * Runs the report commands against a fresh temporary program folder and database for each test.
 * init creates the folder, opens the working and service databases on it and fills a sample year,
 * organization and object, keeping their ids in m_db; cleanup closes the databases before the
 * folder goes. Each test calls writeXml and writeWorkbook directly, or goes through the click
 * handlers with a ScriptedDesktop. It then checks the returned path, the files on disk and the
 * messages that ScriptedMessenger recorded. Answers to questions are queued with script before the
 * call that asks them, and clear empties the record between phases of one test.
 */
#include "ReportCommands.h"
#include "ReportDb.h"
#include "ReportText.h"
#include "ScriptedDesktop.h"
#include "ScriptedMessenger.h"
#include "SupervisingOffices.h"
#include "TestFolder.h"
#include "XlsxReader.h"
#include "XmlElements.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed run time passed to writeXml, so the timestamp at the end of the XML file name is known in
// advance; it appears as day-month-year_hour-minute-second.
const QDateTime kStamp(QDate(2017, 3, 5), QTime(14, 7, 9));

// Office resolver that knows exactly one short name, which has a non-empty code. Any other text,
// even the same name with a trailing blank, yields nullopt, and writeXml reports that with textX1.
std::optional<ReportOffice> tverOffice(const QString &shortName)
{
    if (shortName == u"УРПН по Тверской области"_s)
        return ReportOffice{u"Управление Федеральной службы по надзору в сфере природопользования по Тверской области"_s, u"69"_s};
    return std::nullopt;
}

// Resolves every name to an office whose code is empty. writeXml still writes the file in this
// case, then warns with textX3, leaves RPN_TO empty and drops RPN_CODE.
std::optional<ReportOffice> closedOffice(const QString &)
{
    return ReportOffice{u"Управление Федеральной службы по надзору в сфере природопользования по Пермской области"_s, QString()};
}

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// that follows instead of failing inside the helper.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestReportCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void xmlGoesIntoTheYearFolder();
    void xmlRunsOfOneSecondShareAFile();
    void xmlUnknownOfficeWritesNothing();
    void xmlClosedOfficeWarnsAfterWriting();
    void xmlMissingObject();
    void xmlOutDir();
    void workbookDefaultFolderAsksBeforeReplacing();
    void workbookSaveAsReplacesWithoutQuestion();
    void excelCommandOpensTheWritten();
    void excelCommandCancelledDialogs();
    void openFolderOnlyWhenItExists();
    void emptyKppFolder();
    void organizationsWithoutInnAndKppKeepTheirOwnWorkbooks();
    void guards_data();
    void guards();
    void xmlCommandAsksToOpenTheFolder_data();
    void xmlCommandAsksToOpenTheFolder();
    void readinessStopWritesNothing();

private:
    // Expected year folder: Отчеты, then INN-KPP of the sample organization, then the reporting
    // year. kpp is passed in only for the case where the KPP is empty and its fallback takes its
    // place.
    QString yearFolder(const QString &kpp = u"773601001"_s) const
    {
        return m_folder->path() + u"/Отчеты/7707083893-"_s + kpp + u"/2016"_s;
    }

    // Owns the temporary program folder; it must outlive m_dm, whose databases are kept inside it.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<TDM> m_dm;
    ScriptedMessenger m_messenger;
    // Ids of the sample year, organization and object filled by init; addRow appends rows to that
    // object.
    ReportDb m_db;
};

void TestReportCommands::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    // The data module is rooted at the temporary folder, so every report path the commands compute
    // lands under it.
    m_dm = std::make_unique<TDM>(m_folder->path());
    m_dm->openWorking();
    m_dm->openService();
    // The messenger is a member and outlives a single test, so it is emptied here.
    m_messenger.clear();
    m_db = ReportDb::fill(*m_dm);
}

void TestReportCommands::cleanup()
{
    // Databases are closed before the folder holding them is removed; the reverse order would
    // delete open files.
    m_dm.reset();
    m_folder.reset();
}

void TestReportCommands::xmlGoesIntoTheYearFolder()
{
    // Rows are added as name, code and numeric graphs; the first row's last value, 0.0625, is
    // checked below as TP2_FORMING.
    m_db.addRow(*m_dm, u"Первый"_s, u"73310001724"_s, 4, 1.5, 0.0625);
    m_db.addRow(*m_dm, u"Второй ✓"_s, u"73339001714"_s, 4, 2);
    const std::optional<QString> path =
        ReportCommands::writeXml(*m_dm, m_messenger, m_db.yearId, m_db.objectId, QString(), kStamp, tverOffice);
    QVERIFY(path);
    // Name = first two characters of OKATO, the form tag, the object's short name, the year and
    // the stamp.
    QCOMPARE(*path, yearFolder() + u"/28_2тпо_Ромашка складцех_2016_год_05-03-2017_14-07-09.xml"_s);
    QCOMPARE(m_messenger.texts(), QStringList{});
    // Hidden entries are listed too, so a temporary file left behind would also fail this check.
    QCOMPARE(QDir(yearFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(*path).fileName()});

    const QByteArray bytes = readAll(*path);
    // The file starts with a UTF-8 byte order mark ahead of the XML declaration.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF<?xml"));
    QString error;
    const QStringList elements = xmlElements(bytes, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // ID_ORG is md5Id over INN, KPP and the organization id joined without separators.
    const QString idOrg = ReportText::md5Id(u"7707083893773601001"_s + QString::number(m_db.orgId));
    QVERIFY(elements.contains(u"DATA_PACKET_NI/ORG_INFO/ID_ORG = \"%1\""_s.arg(idOrg)));
    QVERIFY(elements.contains(u"DATA_PACKET_NI/ORG_INFO/ORG_SCALE = \"3\""_s));
    QVERIFY(elements.contains(u"DATA_PACKET_NI/ORG_INFO/ADDJ_INDEX = \"170100\""_s));
    QVERIFY(elements.contains(u"DATA_PACKET_NI/ORG_INFO/RPT_2TP_WASTE/ADDR_STR = \"170100, г. Тверь, ул. Ленина, 1\""_s));
    QVERIFY(elements.contains(u"DATA_PACKET_NI/ORG_INFO/RPT_2TP_WASTE/NEXP_DISPFASIL = \"2\""_s));
    QVERIFY(elements.contains(u"DATA_PACKET_NI/ORG_INFO/RPT_2TP_WASTE/NEXP_BADDISPFASIL = \"0\""_s));
    QVERIFY(elements.contains(u"DATA_PACKET_NI/ORG_INFO/RPT_2TP_WASTE/CREATE_DATE = \"2017-03-05\""_s));
    // The check mark in the second name comes back as '?', so characters the writer cannot encode
    // are replaced and the row is not lost.
    QCOMPARE(elements.filter(u"RPT_2TP_WASTE_FACT/NONE_FKKO_NAME"_s),
             (QStringList{u"DATA_PACKET_NI/ORG_INFO/RPT_2TP_WASTE/RPT_2TP_WASTE_FACT/NONE_FKKO_NAME = \"Первый\""_s,
                          u"DATA_PACKET_NI/ORG_INFO/RPT_2TP_WASTE/RPT_2TP_WASTE_FACT/NONE_FKKO_NAME = \"Второй ?\""_s}));
    // 0.0625 is written as 0.062000: reduced to three decimals, then printed with six.
    QCOMPARE(elements.filter(u"/TP2_FORMING"_s).first(),
             u"DATA_PACKET_NI/ORG_INFO/RPT_2TP_WASTE/RPT_2TP_WASTE_FACT/TP2_FORMING = \"0.062000\""_s);
}

void TestReportCommands::xmlRunsOfOneSecondShareAFile()
{
    // Two runs within one second make the same name, and the second replaces the first; the run
    // one second later gets a new name, so two files remain.
    for (const QDateTime &stamp : {kStamp, kStamp, kStamp.addSecs(1)})
        QVERIFY(ReportCommands::writeXml(*m_dm, m_messenger, m_db.yearId, m_db.objectId, QString(), stamp, tverOffice));
    QCOMPARE(QDir(yearFolder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestReportCommands::xmlUnknownOfficeWritesNothing()
{
    // The trailing blank makes the stored office name miss tverOffice's exact match.
    Sql::exec(m_dm->working(), u"update YEARS set ROSPRIR = 'УРПН по Тверской области ' where \"_ID_YEAR\" = ?"_s, {m_db.yearId});
    QVERIFY(!ReportCommands::writeXml(*m_dm, m_messenger, m_db.yearId, m_db.objectId, QString(), kStamp, tverOffice));
    QCOMPARE(m_messenger.texts(), QStringList{ReportCommands::textX1()});
    // The year folder is created even though the unknown office stops the write, so it exists but
    // holds nothing.
    QVERIFY(QDir(yearFolder()).exists());
    QVERIFY(QDir(yearFolder()).isEmpty());
}

void TestReportCommands::xmlClosedOfficeWarnsAfterWriting()
{
    const std::optional<QString> path =
        ReportCommands::writeXml(*m_dm, m_messenger, m_db.yearId, m_db.objectId, QString(), kStamp, closedOffice);
    QVERIFY(path && QFile::exists(*path));
    QCOMPARE(m_messenger.entries().size(), 1);
    QCOMPARE(m_messenger.entries().first().text, ReportCommands::textX3());
    QCOMPARE(m_messenger.entries().first().title, u"Внимание"_s);
    QCOMPARE(m_messenger.entries().first().icon, Messenger::Icon::Warning);
    const QStringList elements = xmlElements(readAll(*path));
    // The first element is the root with its RPN_TO attribute, left empty when the office has no
    // code.
    QVERIFY(elements.first().endsWith(u"@RPN_TO=\"\""_s));
    QVERIFY(elements.filter(u"RPN_CODE"_s).isEmpty());
}

void TestReportCommands::xmlMissingObject()
{
    // An object id past the filled one is missing, so textX2 is shown and no file appears.
    QVERIFY(!ReportCommands::writeXml(*m_dm, m_messenger, m_db.yearId, m_db.objectId + 100, QString(), kStamp, tverOffice));
    QCOMPARE(m_messenger.texts(), QStringList{ReportCommands::textX2()});
    QVERIFY(QDir(yearFolder()).isEmpty());
}

void TestReportCommands::xmlOutDir()
{
    const QString out = m_folder->file(u"out/xml"_s);
    const std::optional<QString> path =
        ReportCommands::writeXml(*m_dm, m_messenger, m_db.yearId, m_db.objectId, out, kStamp, tverOffice);
    QVERIFY(path);
    // With an explicit output folder the file goes there, and the Отчеты tree is never created.
    QCOMPARE(QFileInfo(*path).absolutePath(), out);
    QVERIFY(!QDir(m_folder->file(u"Отчеты"_s)).exists());
}

void TestReportCommands::workbookDefaultFolderAsksBeforeReplacing()
{
    // Empty options mean the default year folder; the later calls in this test reuse that same
    // path.
    const std::optional<QString> path = ReportCommands::writeWorkbook(*m_dm, m_messenger, m_db.yearId, m_db.objectId, {});
    QVERIFY(path);
    // Workbook name = INN, KPP and the object's OKATO.
    QCOMPARE(*path, yearFolder() + u"/7707083893-773601001-28401000000.xlsx"_s);
    QCOMPARE(ReportCommands::defaultWorkbookPath(*m_dm, m_db.yearId), *path);
    QCOMPARE(m_messenger.texts(), QStringList{});
    const QByteArray first = readAll(*path);

    m_db.addRow(*m_dm, u"Первый"_s, u"73310001724"_s, 4, 1.5);
    // The queued false answers the replace question with no; the command returns nullopt and the
    // file stays byte for byte as it was.
    m_messenger.script({false});
    QVERIFY(!ReportCommands::writeWorkbook(*m_dm, m_messenger, m_db.yearId, m_db.objectId, {}));
    QCOMPARE(m_messenger.texts(), QStringList{ReportCommands::textE1()});
    QCOMPARE(readAll(*path), first);

    m_messenger.clear();
    // A yes replaces the file; the row added above now shows in B11 of sheet 1.
    m_messenger.script({true});
    QVERIFY(ReportCommands::writeWorkbook(*m_dm, m_messenger, m_db.yearId, m_db.objectId, {}));
    QCOMPARE(m_messenger.texts(), QStringList{ReportCommands::textE1()});
    QCOMPARE(XlsxReader(*path).cell(1, u"B11"_s).value, u"Первый"_s);
}

void TestReportCommands::workbookSaveAsReplacesWithoutQuestion()
{
    const QString target = m_folder->file(u"мой отчет.xlsx"_s);
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Options naming a target replace the old file there without any question, and the result has
    // four sheets.
    QVERIFY(ReportCommands::writeWorkbook(*m_dm, m_messenger, m_db.yearId, m_db.objectId, {false, target}));
    QCOMPARE(m_messenger.texts(), QStringList{});
    QCOMPARE(XlsxReader(target).sheets().size(), 4);

    // A target that cannot be put in place: E5, and what was there stays.
    const QString folderTarget = m_folder->file(u"folder.xlsx"_s);
    // A directory at the target path cannot be replaced by the workbook, so the write fails with
    // textE5 and the directory is kept.
    QVERIFY(QDir().mkpath(folderTarget));
    QVERIFY(!ReportCommands::writeWorkbook(*m_dm, m_messenger, m_db.yearId, m_db.objectId, {false, folderTarget}));
    QCOMPARE(m_messenger.texts(), QStringList{ReportCommands::textE5()});
    QVERIFY(QFileInfo(folderTarget).isDir());
}

void TestReportCommands::excelCommandOpensTheWritten()
{
    ScriptedDesktop desktop;
    // These options lead through the save dialog. The desktop is offered INN-KPP.xlsx in the
    // program folder, and the chosen name without an extension gets .xlsx appended.
    desktop.setOptions(ReportDesktop::ExportOptions{0, 2014, 1});
    desktop.setSaveFileName(m_folder->file(u"копия"_s));
    ReportCommands::sRB_exportToExcelClick(*m_dm, m_messenger, {m_db.yearId, m_db.objectId}, desktop);
    QCOMPARE(desktop.proposedNames(), QStringList{m_folder->path() + u"/7707083893-773601001.xlsx"_s});
    QCOMPARE(desktop.openedFiles(), QStringList{m_folder->file(u"копия.xlsx"_s)});
    QCOMPARE(m_messenger.lastText(), ReportCommands::textE3());

    ScriptedDesktop defaults;
    // A desktop with no options set makes the command write to the default year folder and open
    // that file.
    ReportCommands::sRB_exportToExcelClick(*m_dm, m_messenger, {m_db.yearId, m_db.objectId}, defaults);
    QCOMPARE(defaults.openedFiles(), QStringList{yearFolder() + u"/7707083893-773601001-28401000000.xlsx"_s});
}

void TestReportCommands::excelCommandCancelledDialogs()
{
    ScriptedDesktop desktop;
    // The options dialog is cancelled first. The second run gets through the options but no save
    // name was set, so that dialog is cancelled too. Both runs end without a file, a folder or E3.
    desktop.setOptions(std::nullopt);
    ReportCommands::sRB_exportToExcelClick(*m_dm, m_messenger, {m_db.yearId, m_db.objectId}, desktop);
    desktop.setOptions(ReportDesktop::ExportOptions{0, 2014, 1});
    ReportCommands::sRB_exportToExcelClick(*m_dm, m_messenger, {m_db.yearId, m_db.objectId}, desktop);
    QVERIFY(desktop.openedFiles().isEmpty());
    QVERIFY(!QDir(m_folder->file(u"Отчеты"_s)).exists());
    QVERIFY(!m_messenger.texts().contains(ReportCommands::textE3()));
}

void TestReportCommands::openFolderOnlyWhenItExists()
{
    ScriptedDesktop desktop;
    // Before any report exists the year folder is missing, so nothing is opened and nothing is
    // said.
    ReportCommands::sB_OpenExcelDirClick(*m_dm, m_messenger, {m_db.yearId, m_db.objectId}, desktop);
    QVERIFY(desktop.openedFolders().isEmpty());
    QVERIFY(m_messenger.texts().isEmpty());

    QVERIFY(ReportCommands::writeXml(*m_dm, m_messenger, m_db.yearId, m_db.objectId, QString(), kStamp, tverOffice));
    // Object 0 is enough here: only the year decides which folder is opened.
    ReportCommands::sB_OpenExcelDirClick(*m_dm, m_messenger, {m_db.yearId, 0}, desktop);
    QCOMPARE(desktop.openedFolders(), QStringList{yearFolder()});

    // Year -1 means none is chosen; the message is shown and the folder count stays at one.
    ReportCommands::sB_OpenExcelDirClick(*m_dm, m_messenger, {-1, 0}, desktop);
    QCOMPARE(m_messenger.texts(), QStringList{u"Не выбран год отчетности."_s});
    QCOMPARE(desktop.openedFolders().size(), 1);
}

void TestReportCommands::emptyKppFolder()
{
    // With an empty KPP both the folder and the file use the fallback, and the file adds the
    // organization id because another organization could produce the same name.
    Sql::exec(m_dm->working(), u"update ORGANIZATIONS set KPP = '' where \"_ID_ORG\" = ?"_s, {m_db.orgId});
    const std::optional<QString> path = ReportCommands::writeWorkbook(*m_dm, m_messenger, m_db.yearId, m_db.objectId, {});
    QVERIFY(path);
    QCOMPARE(*path, yearFolder(u"Без КПП"_s) + u"/7707083893-Без КПП-28401000000 (код %1).xlsx"_s.arg(m_db.orgId));
}

void TestReportCommands::organizationsWithoutInnAndKppKeepTheirOwnWorkbooks()
{
    // Two organizations whose INN and KPP are empty share a year folder, never a file: no question, no replacing.
    const ReportDb other = ReportDb::fill(*m_dm);
    Sql::exec(m_dm->working(), u"update ORGANIZATIONS set INN = '', KPP = ''"_s);
    const std::optional<QString> first = ReportCommands::writeWorkbook(*m_dm, m_messenger, m_db.yearId, m_db.objectId, {});
    const std::optional<QString> second = ReportCommands::writeWorkbook(*m_dm, m_messenger, other.yearId, other.objectId, {});
    QVERIFY(first && second);
    QCOMPARE(QFileInfo(*first).absolutePath(), QFileInfo(*second).absolutePath());
    QVERIFY(*first != *second);
    QCOMPARE(m_messenger.texts(), QStringList{});
    QVERIFY(QFile::exists(*first) && QFile::exists(*second));
    // The default path looked up for the second year is the second organization's own file, not
    // the first one's.
    QCOMPARE(ReportCommands::defaultWorkbookPath(*m_dm, other.yearId), *second);

    // "Сохранить как..." proposes the organization's own name as well.
    ScriptedDesktop desktop;
    desktop.setOptions(ReportDesktop::ExportOptions{0, 2014, 1});
    m_messenger.script({true}); // go on despite the missing INN and KPP
    ReportCommands::sRB_exportToExcelClick(*m_dm, m_messenger, {other.yearId, other.objectId}, desktop);
    // The proposed name also carries the organization id, just like the file in the default
    // folder.
    QCOMPARE(desktop.proposedNames(),
             QStringList{QFileInfo(*second).absolutePath() + u"/Без ИНН-Без КПП (код %1).xlsx"_s.arg(other.orgId)});
}

void TestReportCommands::guards_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("object");
    QTest::addColumn<QString>("text");
    // A negative year stands for none chosen; guards replaces every other year with the sample
    // year id.
    QTest::newRow("no year") << -1 << 1 << u"Не выбран год отчетности."_s;
    // Object 0 selects the whole organization, which both commands refuse.
    QTest::newRow("whole organization") << 0 << 0
                                        << u"Нельзя выгрузить отчет по всей организации. Выберите конкретный объект."_s;
    QTest::newRow("object gone") << 0 << 100000 << u"Не найден объект."_s;
}

void TestReportCommands::guards()
{
    QFETCH(int, year);
    QFETCH(int, object);
    QFETCH(QString, text);
    // Only the sign of the year column matters; the object id is used as given.
    const ReportCommands::Selection selection{year < 0 ? -1 : m_db.yearId, object};
    ScriptedDesktop desktop;
    ReportCommands::sRB_exportToXMLClick(*m_dm, m_messenger, selection, desktop);
    ReportCommands::sRB_exportToExcelClick(*m_dm, m_messenger, selection, desktop);
    // Both commands stop with the same text, once each, before the Отчеты tree is created.
    QCOMPARE(m_messenger.texts(), (QStringList{text, text}));
    QVERIFY(!QDir(m_folder->file(u"Отчеты"_s)).exists());
}

void TestReportCommands::xmlCommandAsksToOpenTheFolder_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("OK opens the folder") << true;
    QTest::newRow("Cancel leaves it") << false;
}

void TestReportCommands::xmlCommandAsksToOpenTheFolder()
{
    QFETCH(bool, open);
    // The answer to the open-folder question that follows the write.
    m_messenger.script({open});
    ScriptedDesktop desktop;
    ReportCommands::sRB_exportToXMLClick(*m_dm, m_messenger, {m_db.yearId, m_db.objectId}, desktop);
    // The object summary, then the question.
    QCOMPARE(m_messenger.texts().size(), 2);
    QVERIFY(m_messenger.texts().first().startsWith(u"Будет сформирован отчет по объекту:"_s));
    QCOMPARE(m_messenger.lastText(), ReportCommands::textX4());
    QCOMPARE(QDir(yearFolder()).entryList(QDir::Files).size(), 1);
    QCOMPARE(desktop.openedFolders(), open ? QStringList{yearFolder()} : QStringList{});
    const QStringList elements = xmlElements(readAll(QDir(yearFolder()).entryInfoList(QDir::Files).first().filePath()));
    // No resolver is passed here, so the office code comes from SupervisingOffices and must be
    // non-empty to be checked in RPN_TO.
    const QString code = SupervisingOffices::find(u"УРПН по Тверской области"_s)->code;
    QVERIFY(!code.isEmpty());
    QVERIFY(elements.first().endsWith(u"@RPN_TO=\"%1\""_s.arg(code)));
}

void TestReportCommands::readinessStopWritesNothing()
{
    // Graph 15 below zero stops both commands before anything is written.
    m_db.addRow(*m_dm, u"Отрицательный"_s, u"73310001724"_s, 4, -1);
    ScriptedDesktop desktop;
    ReportCommands::sRB_exportToXMLClick(*m_dm, m_messenger, {m_db.yearId, m_db.objectId}, desktop);
    ReportCommands::sRB_exportToExcelClick(*m_dm, m_messenger, {m_db.yearId, m_db.objectId}, desktop);
    const QString m4 = u"В таблице присутствуют вещества с недопустимым значением в 3(4) и 15 графах (выделены красным "
                       "цветом). Формирование отчета невозможно."_s;
    // Each command shows the readiness message once, so it appears twice, and neither writes nor
    // opens anything.
    QCOMPARE(m_messenger.texts().count(m4), 2);
    QVERIFY(!QDir(m_folder->file(u"Отчеты"_s)).exists());
    QVERIFY(desktop.openedFiles().isEmpty());
}

QTEST_GUILESS_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
