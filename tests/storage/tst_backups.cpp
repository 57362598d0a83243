/*
 * Exercises backup and restore of the program's databases against a real data folder. Each test
 * gets a fresh TestFolder with both databases open through a TDM, plus a ScriptedMessenger that
 * records every question and message and answers from a default. Backups::create writes a backup
 * folder, and Backups::list reads the backups back oldest first. Backups::restore swaps only the
 * working database, first saving what it replaces as a before-restore backup. Other tests cover
 * organization and year deletion, the daily backup, the backup folder setting, the command-line
 * tool through runCli, and disk-space refusals on a small tmpfs.
 */
#include "Backups.h"
#include "ConnectToBase.h"
#include "DbError.h"
#include "DiskSpace.h"
#include "EngineService.h"
#include "IniFile.h"
#include "OrganizationOps.h"
#include "ProgramFiles.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "CliRun.h"
#include "TestFolder.h"
#include "YearOps.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names of the organizations in the order OrganizationOps::list gives them, so comparisons also
// check order.
QStringList organizationNames(TDM &dm)
{
    QStringList names;
    for (const OrganizationOps::Entry &e : OrganizationOps::list(dm))
        names << e.name;
    return names;
}

// Reduces backup entries to their kinds, keeping list order, so one QCOMPARE can check the whole
// sequence of kinds.
QList<Backups::Kind> kinds(const QList<Backups::Entry> &entries)
{
    QList<Backups::Kind> out;
    for (const Backups::Entry &e : entries)
        out << e.kind;
    return out;
}

// Writes Backup/Folder into the program folder's settings file, which is how tests point backups
// at an unusable or full location; a failed save records a test failure.
void setBackupFolder(const QString &programFolder, const QString &value)
{
    IniFile ini(QDir(programFolder).absoluteFilePath(ProgramFiles::settingsFile()));
    ini.setValue(u"Backup", u"Folder", value);
    QVERIFY(ini.save());
}

// A small tmpfs standing for a full disk; unmounted when it goes.
class SmallDisk
{
public:
    // Mounts a tmpfs of the given size in megabytes over the temporary directory; mounting
    // normally needs root, so on failure the stderr and QProcess error text are kept in m_why for
    // the test to skip with.
    explicit SmallDisk(int megabytes)
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1m").arg(megabytes), QStringLiteral("tmpfs"), m_dir.path()});
        // A timeout after 20 seconds, a crash or a non-zero exit all count as not mounted.
        if (!mount.waitForFinished(20000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            m_why = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(mount.readAllStandardError()).trimmed()
                    + mount.errorString();
        else
            m_mounted = true;
    }
    // Unmounts only what it mounted; the body runs before m_dir is destroyed, so the tmpfs is gone
    // before QTemporaryDir removes the directory it covered.
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }

private:
    // The mount point, removed with the object after the destructor's umount.
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace

class TestBackups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void restoreBringsBackTheWorkingDatabaseOnly();
    void restoreCancelledOrRefusedChangesNothing_data();
    void restoreCancelledOrRefusedChangesNothing();
    void backupWhileTheProgramHoldsTheDatabases();
    void deletionBacksUpFirst_data();
    void deletionBacksUpFirst();
    void keepsTenAutomaticAndEveryOther();
    void dailyBackupOncePerDay();
    void folderFromSettings_data();
    void folderFromSettings();
    void commandLine();
    void fullDiskIsRefusedNamingTheFolder();

private:
    int addOrganization(const QString &name);

    // Owned per test: created in init and released in cleanup.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<TDM> m_dm;
    // Shared across tests, so init clears it and resets its default answer.
    ScriptedMessenger m_messenger;
};

// Every test starts with a new folder holding both databases, both connections open, an empty
// message log, and every question answered Yes unless the test changes it.
void TestBackups::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_dm = std::make_unique<TDM>(m_folder->path());
    m_dm->openWorking();
    m_dm->openService();
    m_messenger.clear();
    m_messenger.setDefaultAnswer(true);
}

void TestBackups::cleanup()
{
    // The databases are closed before the folder holding them is removed.
    m_dm.reset();
    m_folder.reset();
}

// Returns the new organization's id, used later for deletion and year lookups.
int TestBackups::addOrganization(const QString &name)
{
    return OrganizationOps::add(*m_dm, m_messenger, name);
}

// Restore must replace the working database with the backup's copy and leave the service database
// as it is now; one change is made in each after the backup to see which survives.
void TestBackups::restoreBringsBackTheWorkingDatabaseOnly()
{
    addOrganization(QStringLiteral("Сохранённая"));
    const QString backup = Backups::create(m_folder->path(), Backups::Kind::Manual);

    // Changes after the backup: one in each database.
    addOrganization(QStringLiteral("Добавлена после копии"));
    Sql::exec(m_dm->service(), QStringLiteral("update SERVICE_TABLE set SPR_VERSION = 'после копии'"));

    bool viewsClosed = false;
    // The lambda stands for closing the views; it checks the connections are still open when it
    // runs, so views close before restore closes the databases.
    QCOMPARE(Backups::restore(*m_dm, m_messenger, backup, [&] {
                 viewsClosed = true;
                 QVERIFY(m_dm->isOpen()); // the views go first, then the connections
             }),
             Backups::RestoreOutcome::Restored);
    QVERIFY(viewsClosed);
    // The first message is the confirmation question, warning that all organizations return to the
    // backup's state.
    QVERIFY(m_messenger.texts().first().contains(QStringLiteral("Все организации вернутся к состоянию")));
    QVERIFY(m_dm->isOpen());
    QCOMPARE(organizationNames(*m_dm), QStringList{QStringLiteral("Сохранённая")});
    // The service change made after the backup stays, so the service database was not restored.
    QCOMPARE(Sql::scalar(m_dm->service(), QStringLiteral("select SPR_VERSION from SERVICE_TABLE")).toString(),
             QStringLiteral("после копии"));
    // Temporary names used during the swap must not be left behind.
    QVERIFY(!QFile::exists(m_folder->file(ProgramFiles::dataFile() + QStringLiteral(".restoring"))));
    QVERIFY(!QFile::exists(m_folder->file(ProgramFiles::dataFile() + QStringLiteral(".replaced"))));

    m_dm->close();
    // Closes the connections so the engine can check the restored file by itself.
    EngineService::validate(m_folder->file(ProgramFiles::dataFile()));

    // What was replaced is a backup of its own, and restoring it brings the change back.
    const QList<Backups::Entry> all = Backups::list(m_folder->path());
    // Restore added a before-restore backup after the manual one, holding the database as it was
    // just before.
    QCOMPARE(kinds(all), (QList<Backups::Kind>{Backups::Kind::Manual, Backups::Kind::BeforeRestore}));
    // The connection was closed above and must be reopened before restoring again.
    QVERIFY(connectToBase(*m_dm, m_messenger) == ConnectState::Connected);
    QCOMPARE(Backups::restore(*m_dm, m_messenger, all.last().path), Backups::RestoreOutcome::Restored);
    // Restoring the before-restore backup brings back both organizations, undoing the first
    // restore.
    QCOMPARE(organizationNames(*m_dm), (QStringList{QStringLiteral("Сохранённая"), QStringLiteral("Добавлена после копии")}));
}

// Each row either answers No or spoils the backup in one way; every row must leave the database
// open and unchanged. An empty message means no message text is checked.
void TestBackups::restoreCancelledOrRefusedChangesNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("answered no") << QString() << false << QString();
    QTest::newRow("no such backup") << QStringLiteral("gone") << true << QStringLiteral("Резервная копия не найдена");
    QTest::newRow("damaged backup") << QStringLiteral("garbage") << true
                                    << QStringLiteral("Не удалось восстановить данные из резервной копии.");
    // The service backup copied under the data backup's name is a readable database without the
    // working tables.
    QTest::newRow("not a working database") << QStringLiteral("service") << true
                                            << QStringLiteral("отсутствует одна или несколько необходимых таблиц");
}

void TestBackups::restoreCancelledOrRefusedChangesNothing()
{
    QFETCH(QString, damage);
    QFETCH(bool, answer);
    QFETCH(QString, message);

    const QString backup = Backups::create(m_folder->path(), Backups::Kind::Manual);
    // The working database's file inside the backup folder.
    const QString data = QDir(backup).absoluteFilePath(QStringLiteral("2TP_DATA.FBK"));
    if (damage == QLatin1String("gone")) {
        QDir(backup).removeRecursively();
    } else if (damage == QLatin1String("garbage")) {
        QFile file(data);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Overwrites 4096 bytes halfway through, so the file still exists but cannot be restored.
        file.seek(file.size() / 2);
        file.write(QByteArray(4096, '\x5a'));
    } else if (damage == QLatin1String("service")) {
        QVERIFY(QFile::remove(data));
        QVERIFY(QFile::copy(QDir(backup).absoluteFilePath(QStringLiteral("2TP_SERVICE.FBK")), data));
    }
    // Added after the backup, so this organization would be gone if the working database had been
    // replaced.
    addOrganization(QStringLiteral("Остаётся"));

    m_messenger.setDefaultAnswer(answer);
    const Backups::RestoreOutcome outcome = Backups::restore(*m_dm, m_messenger, backup);
    // A No answer gives Cancelled; with Yes, every spoiled backup gives Failed.
    QCOMPARE(outcome, answer ? Backups::RestoreOutcome::Failed : Backups::RestoreOutcome::Cancelled);
    if (!message.isEmpty())
        QVERIFY2(m_messenger.lastText().contains(message), qPrintable(m_messenger.lastText()));
    QVERIFY(m_dm->isOpen());
    QCOMPARE(organizationNames(*m_dm), QStringList{QStringLiteral("Остаётся")});
    // No half-swapped file is left after a refusal.
    QVERIFY(!QFile::exists(m_folder->file(ProgramFiles::dataFile() + QStringLiteral(".restoring"))));
}

void TestBackups::backupWhileTheProgramHoldsTheDatabases()
{
    // A transaction left open by the program does not stop the backup, and its uncommitted row is not in it.
    addOrganization(QStringLiteral("Записана"));
    QSqlDatabase db = m_dm->working();
    // The row is inserted but not committed when the backup is made, and it is rolled back
    // afterwards.
    QVERIFY(db.transaction());
    Sql::exec(db, QStringLiteral("INSERT INTO Organizations(Name) values('Не записана')"));
    const QString backup = Backups::create(m_folder->path(), Backups::Kind::Manual);
    QVERIFY(db.rollback());
    // The service database is backed up too, and its file is not empty.
    QVERIFY(QFileInfo(QDir(backup).absoluteFilePath(QStringLiteral("2TP_SERVICE.FBK"))).size() > 0);

    QVERIFY(Backups::restore(*m_dm, m_messenger, backup) == Backups::RestoreOutcome::Restored);
    // Only the committed organization comes back.
    QCOMPARE(organizationNames(*m_dm), QStringList{QStringLiteral("Записана")});
}

// Four rows: deleting an organization or a year, each with the backup before it succeeding or
// failing.
void TestBackups::deletionBacksUpFirst_data()
{
    QTest::addColumn<bool>("organization");
    QTest::addColumn<bool>("backupFails");
    QTest::newRow("organization") << true << false;
    QTest::newRow("year") << false << false;
    QTest::newRow("organization, backup fails") << true << true;
    QTest::newRow("year, backup fails") << false << true;
}

void TestBackups::deletionBacksUpFirst()
{
    QFETCH(bool, organization);
    QFETCH(bool, backupFails);
    const int orgId = addOrganization(QStringLiteral("Удаляемая"));
    // A year under the organization, so deleting either removes something that a restore must
    // bring back.
    const std::optional<int> yearId = YearOps::add(*m_dm, m_messenger, orgId, QStringLiteral("2024"), false);
    QVERIFY(yearId);
    // The path that the failure message must name; it lies under a plain file, so it can never be
    // created.
    const QString unusable = m_folder->file(QStringLiteral("plain.txt/копии"));
    if (backupFails) {
        // Root may write anywhere; a folder under a plain file cannot be made by anyone.
        QFile plain(m_folder->file(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        setBackupFolder(m_folder->path(), QStringLiteral("plain.txt/копии"));
    }
    // Drops messages from adding the organization and year, so the counts below cover only the
    // deletion.
    m_messenger.clear();

    const bool removed = organization ? OrganizationOps::remove(*m_dm, m_messenger, orgId)
                                      : YearOps::remove(*m_dm, m_messenger, *yearId);
    if (backupFails) {
        QVERIFY(!removed);
        QCOMPARE(m_messenger.texts().size(), 2); // the question, then why nothing was deleted
        QVERIFY(m_messenger.lastText().startsWith(QStringLiteral("Резервная копия перед удалением не создана, удаление отменено.")));
        // The folder is named with native separators.
        QVERIFY(m_messenger.lastText().contains(QDir::toNativeSeparators(unusable)));
        // No status was shown, as nothing was backed up or deleted.
        QVERIFY(m_messenger.statuses().isEmpty());
        QVERIFY(OrganizationOps::exists(*m_dm, orgId));
        QCOMPARE(YearOps::list(*m_dm, orgId).size(), 1);
        return;
    }
    QVERIFY(removed);
    const QList<Backups::Entry> all = Backups::list(m_folder->path());
    // Exactly one backup, an automatic one, made by the deletion.
    QCOMPARE(kinds(all), QList<Backups::Kind>{Backups::Kind::Automatic});
    // The backup holds what was deleted.
    QVERIFY(Backups::restore(*m_dm, m_messenger, all.first().path) == Backups::RestoreOutcome::Restored);
    // Restoring it brings the year back, whether the organization or the year was deleted.
    QCOMPARE(YearOps::list(*m_dm, orgId).size(), 1);
}

// Backups::create takes a timestamp here, so twelve automatic backups a minute apart are made at
// once. Pruning keeps the ten newest automatic ones, while the manual and before-restore backups
// stay.
void TestBackups::keepsTenAutomaticAndEveryOther()
{
    const QDateTime start(QDate(2026, 3, 1), QTime(9, 0));
    QStringList automatic;
    Backups::create(m_folder->path(), Backups::Kind::Manual, start.addSecs(-60));
    for (int i = 0; i < 12; ++i) {
        // Each automatic backup's path, oldest first, to compare with what survives.
        automatic << Backups::create(m_folder->path(), Backups::Kind::Automatic, start.addSecs(i * 60));
        if (i == 5)
            Backups::create(m_folder->path(), Backups::Kind::BeforeRestore, start.addSecs(i * 60));
    }
    // Two in the same second keep apart and keep their order.
    const QString sameSecond = Backups::create(m_folder->path(), Backups::Kind::Manual, start.addSecs(11 * 60));
    // Names are the creation date and time down to seconds, followed by the kind.
    QVERIFY(sameSecond.endsWith(QStringLiteral("2026-03-01_09-11-00_manual")));
    const QString again = Backups::create(m_folder->path(), Backups::Kind::Manual, start.addSecs(11 * 60));
    // A second backup of the same kind in the same second gets a "_2" suffix instead of replacing
    // the first.
    QVERIFY(again.endsWith(QStringLiteral("2026-03-01_09-11-00_manual_2")));

    const QList<Backups::Entry> all = Backups::list(m_folder->path());
    QStringList kept;
    for (const Backups::Entry &e : all) {
        if (e.kind == Backups::Kind::Automatic)
            kept << e.path;
        QVERIFY(e.size > 0);
    }
    // Twelve were made and ten kept: the two oldest, at 09:00 and 09:01, were removed.
    QCOMPARE(kept, automatic.mid(2));
    QCOMPARE(all.first().kind, Backups::Kind::Manual);
    QCOMPARE(all.first().created, start.addSecs(-60));
    QCOMPARE(std::count_if(all.begin(), all.end(), [](const Backups::Entry &e) { return e.kind == Backups::Kind::BeforeRestore; }), 1);
    // The two same-second backups sort last, in creation order.
    QCOMPARE(all.at(all.size() - 2).path, sameSecond);
    QCOMPARE(all.last().path, again);
    // The whole list is sorted by creation time, oldest first.
    for (int i = 1; i < all.size(); ++i)
        QVERIFY(all.at(i - 1).created <= all.at(i).created);
}

// Backups::daily takes the current time as an argument, so several days can be played through; it
// makes an automatic backup only when that day has none yet.
void TestBackups::dailyBackupOncePerDay()
{
    const QDateTime morning(QDate(2026, 3, 2), QTime(8, 0));
    // A manual backup of the day does not stand for the automatic one.
    Backups::create(m_folder->path(), Backups::Kind::Manual, morning);
    // 08:01 makes the day's automatic backup, 09:00 finds it and makes none, and the next day
    // makes another.
    Backups::daily(*m_dm, m_messenger, morning.addSecs(60));
    Backups::daily(*m_dm, m_messenger, morning.addSecs(3600));
    Backups::daily(*m_dm, m_messenger, morning.addDays(1));
    QCOMPARE(kinds(Backups::list(m_folder->path())),
             (QList<Backups::Kind>{Backups::Kind::Manual, Backups::Kind::Automatic, Backups::Kind::Automatic}));
    // Successful daily backups show nothing.
    QVERIFY(m_messenger.texts().isEmpty());

    // A folder under the data file, which is a plain file, so the backup cannot be made.
    setBackupFolder(m_folder->path(), m_folder->file(ProgramFiles::dataFile()) + QStringLiteral("/x"));
    Backups::daily(*m_dm, m_messenger, morning.addDays(2));
    // A failed daily backup gives exactly one warning, not a question.
    QCOMPARE(m_messenger.entries().size(), 1);
    QCOMPARE(m_messenger.entries().first().icon, Messenger::Icon::Warning);
    QVERIFY(m_messenger.lastText().startsWith(QStringLiteral("Ежедневная резервная копия не создана.")));
}

// The setting is resolved against the program folder and cleaned; an empty setting means the
// default folder name.
void TestBackups::folderFromSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected"); // relative to the program folder unless absolute
    QTest::newRow("none") << QString() << QStringLiteral("Резервные копии");
    QTest::newRow("relative") << QStringLiteral("../копии") << QStringLiteral("../копии");
    QTest::newRow("absolute") << QStringLiteral("/mnt/другой диск/копии") << QStringLiteral("/mnt/другой диск/копии");
    // A comma is part of the value, not a list separator.
    QTest::newRow("with a comma") << QStringLiteral("копии, 2026") << QStringLiteral("копии, 2026");
    // Surrounding double quotes are removed and the spaces inside them are kept.
    QTest::newRow("quoted") << QStringLiteral("\" копии \"") << QStringLiteral(" копии ");
}

void TestBackups::folderFromSettings()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    // With no setting the file is not written at all, so the default is what gets tested.
    if (!setting.isEmpty()) {
        // Written by hand, as a user edits the file: unquoted.
        QFile ini(m_folder->file(ProgramFiles::settingsFile()));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Backup]\nFolder=" + setting.toUtf8() + "\n");
    }
    // A relative value such as "../копии" resolves beside the program folder, while an absolute
    // path is only cleaned.
    QCOMPARE(Backups::folder(m_folder->path()), QDir::cleanPath(QDir(m_folder->path()).absoluteFilePath(expected)));
}

// Runs the command-line tool as separate processes on the same folder and checks its output and
// exit codes: 0 for success, 1 for refusal or error, 3 for a declined question.
void TestBackups::commandLine()
{
    m_dm->close(); // one process per database
    const QString folder = m_folder->path();
    const CliRun added = runCli(folder, {QStringLiteral("org-add"), QStringLiteral("Первая")});
    QCOMPARE(added.code, 0);
    // org-add prints the new id on stdout.
    const QString firstId = added.out.trimmed();
    const CliRun backup = runCli(folder, {QStringLiteral("backup")});
    QCOMPARE(backup.code, 0);
    // backup prints the new backup's path, which lies in the configured backup folder and uses
    // native separators.
    const QString path = backup.out.trimmed();
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(path.startsWith(QDir::toNativeSeparators(Backups::folder(folder))));

    QCOMPARE(runCli(folder, {QStringLiteral("org-add"), QStringLiteral("Вторая")}).code, 0);
    // --yes answers the deletion question; the deletion makes an automatic backup first.
    const CliRun deleted = runCli(folder, {QStringLiteral("--yes"), QStringLiteral("org-delete"), firstId});
    QCOMPARE(deleted.code, 0);

    const CliRun listing = runCli(folder, {QStringLiteral("backups")});
    QCOMPARE(listing.code, 0);
    const QStringList lines = listing.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A tab-separated listing: the header, the manual backup, and the automatic one made by the
    // deletion.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("file\tdate\tkind\tsize"));
    const QStringList first = lines.at(1).split(QLatin1Char('\t'));
    QCOMPARE(first.size(), 4);
    QCOMPARE(first.at(0), path);
    // Dates print as day.month.year with time down to seconds.
    QVERIFY2(QDateTime::fromString(first.at(1), QStringLiteral("dd.MM.yyyy hh:mm:ss")).isValid(), qPrintable(first.at(1)));
    QCOMPARE(first.at(2), QStringLiteral("manual"));
    // The printed size equals the one Backups::list reports.
    QCOMPARE(first.at(3).toLongLong(), Backups::list(folder).first().size);
    QCOMPARE(lines.at(2).split(QLatin1Char('\t')).at(2), QStringLiteral("auto"));

    // Without --yes the question is answered No.
    const CliRun declined = runCli(folder, {QStringLiteral("restore"), path});
    QCOMPARE(declined.code, 3);
    QVERIFY(declined.err.contains(QStringLiteral("Все организации вернутся к состоянию")));
    // A backup that does not exist is an error, exit 1.
    QCOMPARE(runCli(folder, {QStringLiteral("restore"), QStringLiteral("нет такой")}).code, 1);

    const QString name = QFileInfo(path).fileName(); // a name inside the backup folder will do
    const CliRun restored = runCli(folder, {QStringLiteral("--yes"), QStringLiteral("restore"), name});
    QCOMPARE(restored.code, 0);
    // Only the first organization, as saved in the manual backup.
    QCOMPARE(runCli(folder, {QStringLiteral("orgs")}).out, QStringLiteral("id\tname\n%1\tПервая\n").arg(firstId));
    const QStringList after = runCli(folder, {QStringLiteral("backups")}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The restore added a before-restore backup, listed last.
    QCOMPARE(after.size(), 4);
    QCOMPARE(after.last().split(QLatin1Char('\t')).at(2), QStringLiteral("before-restore"));

    // A lost working database comes back from a backup too; there is nothing in place to keep.
    QVERIFY(QFile::remove(m_folder->file(ProgramFiles::dataFile())));
    // Without the working database the tool cannot list organizations.
    QCOMPARE(runCli(folder, {QStringLiteral("orgs")}).code, 1);
    QCOMPARE(runCli(folder, {QStringLiteral("--yes"), QStringLiteral("restore"), name}).code, 0);
    QCOMPARE(runCli(folder, {QStringLiteral("orgs")}).out, QStringLiteral("id\tname\n%1\tПервая\n").arg(firstId));
    // No before-restore backup was made, since there was no working database to save.
    QCOMPARE(Backups::list(folder).size(), 3);

    // Never swapped under a running copy of the program.
    m_dm->openWorking();
    // With this process holding the working database open, restore is refused with the
    // Sql::lockedText message, and nothing is swapped or backed up.
    const CliRun held = runCli(folder, {QStringLiteral("--yes"), QStringLiteral("restore"), name});
    QCOMPARE(held.code, 1);
    QVERIFY2(held.err.contains(Sql::lockedText()), qPrintable(held.err));
    QCOMPARE(OrganizationOps::list(*m_dm).size(), 1);
    m_dm->close();
    QCOMPARE(Backups::list(folder).size(), 3);

    // A deletion whose backup fails is refused (exit 1), not taken for a "No".
    setBackupFolder(folder, m_folder->file(ProgramFiles::dataFile()) + QStringLiteral("/x"));
    const CliRun refused = runCli(folder, {QStringLiteral("--yes"), QStringLiteral("org-delete"), firstId});
    QCOMPARE(refused.code, 1);
    QVERIFY(refused.err.contains(QStringLiteral("удаление отменено")));
    // The backup command fails the same way.
    QCOMPARE(runCli(folder, {QStringLiteral("backup")}).code, 1);
}

// A 24 MB tmpfs leaves less free space than DiskSpace::reserveBytes, so every check against that
// reserve must refuse; the test is skipped where a tmpfs cannot be mounted.
void TestBackups::fullDiskIsRefusedNamingTheFolder()
{
    SmallDisk disk(24);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    QVERIFY(DiskSpace::availableBytes(disk.path()) < DiskSpace::reserveBytes);

    // The backup folder on the full disk: the backup and the deletion behind it are refused.
    const QString backups = QDir(disk.path()).absoluteFilePath(QStringLiteral("копии"));
    setBackupFolder(m_folder->path(), backups);
    const int orgId = addOrganization(QStringLiteral("Остаётся"));
    m_messenger.clear();
    QVERIFY(!OrganizationOps::remove(*m_dm, m_messenger, orgId));
    QVERIFY2(m_messenger.lastText().contains(QStringLiteral("Недостаточно места на диске для папки «%1»").arg(backups)),
             qPrintable(m_messenger.lastText()));
    QVERIFY(OrganizationOps::exists(*m_dm, orgId));
    // The refused backup did not even create its folder.
    QVERIFY(!QFileInfo::exists(backups));

    // The program folder on the full disk: refused before the engine attaches.
    const QString program = QDir(disk.path()).absoluteFilePath(QStringLiteral("программа"));
    QVERIFY(QDir().mkpath(program));
    // Copies both databases into a program folder on the full disk.
    for (const QString &name : {ProgramFiles::dataFile(), ProgramFiles::serviceFile()})
        QVERIFY(QFile::copy(m_folder->file(name), QDir(program).absoluteFilePath(name)));
    {
        TDM dm(program);
        ScriptedMessenger messenger;
        // Connecting is refused with one message naming the folder, and the working database is
        // not opened.
        QCOMPARE(connectToBase(dm, messenger), ConnectState::ConnectionFailed);
        QCOMPARE(messenger.texts().size(), 1);
        QVERIFY2(messenger.lastText().startsWith(QStringLiteral("Недостаточно места на диске для папки «%1»").arg(program)),
                 qPrintable(messenger.lastText()));
        QVERIFY(!dm.isWorkingOpen());
    }
    const QString fresh = QDir(disk.path()).absoluteFilePath(QStringLiteral("новая"));
    QVERIFY(QDir().mkpath(fresh));
    // init of a new folder there is refused too.
    const CliRun init = runCli(fresh, {QStringLiteral("init")});
    QCOMPARE(init.code, 1);
    QVERIFY(init.err.contains(QStringLiteral("Недостаточно места на диске")));

    // The engine's lock folder on the full disk: the engine would die of SIGBUS there.
    m_dm->close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString lock = QDir(disk.path()).absoluteFilePath(QStringLiteral("lock"));
    // FIREBIRD_LOCK sets where the Firebird engine keeps its lock files; pointing it at the full
    // disk must give a refusal naming that folder instead of a crash.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);
    const CliRun orgs = runCli(m_folder->path(), {QStringLiteral("orgs")}, env);
    // crashed tells whether the child process died instead of exiting.
    QVERIFY(!orgs.crashed);
    QCOMPARE(orgs.code, 1);
    QVERIFY2(orgs.err.contains(QStringLiteral("Недостаточно места на диске для папки «%1»").arg(lock)), qPrintable(orgs.err));
}

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
