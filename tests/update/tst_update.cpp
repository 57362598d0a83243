/*
 * Tests the program's updater end to end against an in-process HTTP server. init builds a fresh
 * program folder with its databases, connects a TDM to it and starts a server. publish() then
 * fills the server's routes with an updates.ini description, its Ed25519 signature from this run's
 * key, and the files it names. Each test drives Updater, or a UI entry point, with a
 * ScriptedMessenger that supplies the user's yes/no answers. It then checks the texts shown, the
 * requests the server saw, the files left in the folder and the versions recorded in the working
 * database. Other tests cover manifest parsing, signature checks, settings, the help and about
 * windows, and the command-line tool's refusals.
 */
#include "ConnectToBase.h"
#include "FileVersions.h"
#include "HelpCommands.h"
#include "ProgramFiles.h"
#include "ScriptedMessenger.h"
#include "TDM.h"
#include "TFormAbout.h"
#include "TFormUpdate.h"
#include "TestFolder.h"
#include "TestHttpServer.h"
#include "UpdateCommand.h"
#include "UpdateManifest.h"
#include "UpdateSettings.h"
#include "UpdateVerifier.h"
#include "Updater.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// A signing key made for this run only.
class SigningKey
{
public:
    // Each instance generates a new key, so a temporary SigningKey() signs with a key the
    // verifier, given m_key's public half, does not accept.
    SigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~SigningKey() { EVP_PKEY_free(m_key); }

    QByteArray publicPem() const
    {
        // The PEM bytes belong to the memory BIO, so they are copied into the QByteArray before
        // BIO_free releases them.
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, m_key);
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }
    // What "openssl pkeyutl -sign -rawin ... | base64 -w0" writes.
    QByteArray sign(const QByteArray &data) const
    {
        // Ed25519 signs the whole message in one call, so no digest is given to EVP_DigestSignInit
        // and the one-shot EVP_DigestSign is used. The signature is 64 bytes, returned as base64
        // without a line break.
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        unsigned char sig[64];
        size_t length = sizeof sig;
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key);
        EVP_DigestSign(ctx, sig, &length, reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
        EVP_MD_CTX_free(ctx);
        return QByteArray(reinterpret_cast<const char *>(sig), qsizetype(length)).toBase64();
    }

private:
    EVP_PKEY *m_key;
};

// Lower-case hex, the form publish() writes after "Sha256=" and the form signatureCheck compares
// with the incremental hasher.
QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An absent file reads as "<missing>" rather than as empty bytes, so it cannot pass a
    // comparison with empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &data)
{
    // Parent folders are created first, so tests can place files such as Docs/data.txt in folders
    // that do not exist yet. A failed open marks the test failed, but returns only from this
    // helper.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// These are the updater's messages, compared character for character with
// ScriptedMessenger::texts().
const QString kAsk = QStringLiteral("Проверить на наличие обновлений?");
const QString kOffer = QStringLiteral("Доступно несколько обновлённых файлов программы. Произвести обновление?");
const QString kRestart = QStringLiteral("Обновление произошло успешно. Перезапустить программу?");
const QString kLatest = QStringLiteral("На сегодняшний день у Вас последняя версия Kestrivan. 2-TП(отходы) (ФККО-2016).");
const QString kFailed = QStringLiteral("Возникла ошибка в процессе загруки обновления. Проверьте состояние подключения с сети.");
const QString kCancelled = QStringLiteral("Загрузка отменена.");

// One file on the server, as a section of updates.ini describes it.
struct Published
{
    QString section;
    QString fileName;
    QString filePath;
    QString version;
    QString command;
    QByteArray body;
    // mode and status go to this file's own route, so one file can fail while the signed
    // description stays valid.
    TestHttpServer::Mode mode = TestHttpServer::Mode::Normal;
    int status = 200;
    QString digest = QStringLiteral("auto"); // "auto": the body's; empty: no Sha256 key
    // When false, the section has no WebPath key at all (failedFile's "empty WebPath" row).
    bool withWebPath = true;
};

} // namespace

// Every slot runs between init and cleanup, so each test gets its own folder, database connection,
// server port and messenger.
class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void manifestParsing();
    void signatureCheck();
    void signatureFromOpensslCommand();
    void settingsAddresses();
    void malformedCommandEndsTheUpdate();
    void checkForUpdates_data();
    void checkForUpdates();
    void nothingNewer();
    void commands_data();
    void commands();
    void installedProgram_data();
    void installedProgram();
    void failedFile_data();
    void failedFile();
    void refusedDescription_data();
    void refusedDescription();
    void cancelDuringSecondOfThree();
    void notConfigured_data();
    void notConfigured();
    void serverUnavailable();
    void progressWindowFollowsTransfer();
    void helpAndAbout();
    void cliWithoutConfiguration();

private:
    // Serves the files and their signed description; returns the description's bytes.
    QByteArray publish(const QList<Published> &files);
    // Points the updater at the test folder, the local server and this run's public key, so the
    // signatures publish() makes verify.
    Updater::Config config() const { return Updater::Config{m_folder->path(), m_server->base(), m_key.publicPem(), 5000, {}}; }

    // One key for the whole test object, so publish() and config() always agree on it.
    SigningKey m_key;
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<ScriptedMessenger> m_messenger;
};

void TestUpdate::init()
{
    // The folder must exist before TDM opens its databases, and the server must listen before
    // base() has a port to report.
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_dm = std::make_unique<TDM>(m_folder->path());
    ScriptedMessenger startup;
    QCOMPARE(connectToBase(*m_dm, startup), ConnectState::Connected);
    m_server = std::make_unique<TestHttpServer>();
    QVERIFY(m_server->listen());
    // The root page answers 200, while any path without a route gets 404; serverUnavailable uses
    // "/missing" to get the 404.
    m_server->set("/", {QByteArray("<html>update server</html>")});
    m_messenger = std::make_unique<ScriptedMessenger>();
}

void TestUpdate::cleanup()
{
    // The server goes first, then the database connection. Only after the connection closes its
    // files is the temporary folder that holds them deleted.
    m_server.reset();
    m_dm.reset();
    m_folder.reset();
}

QByteArray TestUpdate::publish(const QList<Published> &files)
{
    // Sections are written in list order with CRLF line ends. Each body is served at
    // /files/<section>, not under its FileName, so tests check downloads with wasRequested on that
    // path.
    QByteArray ini = "; update description\r\n";
    for (const Published &f : files) {
        const QByteArray path = "/files/" + f.section.toUtf8();
        ini += "[" + f.section.toUtf8() + "]\r\n";
        ini += "FileName=" + f.fileName.toUtf8() + "\r\n";
        ini += "FilePath=" + f.filePath.toUtf8() + "\r\n";
        ini += "Version=" + f.version.toUtf8() + "\r\n";
        if (f.withWebPath)
            ini += "WebPath=" + m_server->base().toUtf8() + path + "\r\n";
        ini += "WebName=" + f.fileName.toUtf8() + "\r\n";
        if (!f.command.isNull())
            ini += "Command=" + f.command.toUtf8() + "\r\n";
        // With the default "auto" the real hash is written. Any other text is written as it is,
        // even if it is wrong. A cleared digest leaves the key out.
        if (f.digest == QLatin1String("auto"))
            ini += "Sha256=" + sha256(f.body) + "\r\n";
        else if (!f.digest.isEmpty())
            ini += "Sha256=" + f.digest.toUtf8() + "\r\n";
        m_server->set(path, {f.body, f.status, f.mode});
    }
    m_server->set("/2tp_2016/updates.ini", {ini});
    // The signature covers exactly the bytes served as updates.ini and ends with a newline, which
    // the verifier must tolerate.
    m_server->set("/2tp_2016/updates.ini.sig", {m_key.sign(ini) + "\n"});
    return ini;
}

void TestUpdate::manifestParsing()
{
    // The input has a BOM, '\n' line ends and spaces around keys and values. [DOCS] repeats [Docs]
    // in another letter case, so its keys join the first section: FileName keeps "a.pdf" because
    // the first value stays, while Version, new there, becomes "1.2". sectionNames lists only the
    // first spelling.
    const QByteArray ini = "\xEF\xBB\xBF; comment\n[Docs]\n FileName = a.pdf \nFilePath=Docs\\\n"
                           "[second]\nfilename=b.txt\n[DOCS]\nFileName=ignored\nVersion= 1.2 \n";
    const UpdateManifest m = UpdateManifest::parse(ini);
    QCOMPARE(m.sectionNames(), QStringList({QStringLiteral("Docs"), QStringLiteral("second")}));
    QCOMPARE(m.sections().at(0).value(QStringLiteral("filename")), QStringLiteral("a.pdf"));
    QCOMPARE(m.sections().at(0).value(QStringLiteral("FilePath")), QStringLiteral("Docs\\"));
    QCOMPARE(m.sections().at(0).value(QStringLiteral("Version")), QStringLiteral("1.2"));
    QCOMPARE(m.sections().at(1).value(QStringLiteral("FileName")), QStringLiteral("b.txt"));
    // A missing key reads as a null QString, not as an error.
    QCOMPARE(m.sections().at(1).value(QStringLiteral("Command")), QString());

    // Written on Windows in the ANSI code page.
    QStringEncoder ansi("windows-1251");
    // These bytes carry no BOM and are not valid UTF-8; the test expects the Cyrillic name to come
    // back decoded from them.
    const QByteArray cp1251 = ansi.encode(QStringLiteral("[m]\nFileName=Руководство.pdf\n"));
    QCOMPARE(UpdateManifest::parse(cp1251).sections().at(0).value(QStringLiteral("FileName")), QStringLiteral("Руководство.pdf"));
}

void TestUpdate::signatureCheck()
{
    const QByteArray data = "[a]\nFileName=x\n";
    const QByteArray pem = m_key.publicPem();
    QVERIFY(UpdateVerifier::isUsableKey(pem));
    QVERIFY(UpdateVerifier::verifySignature(pem, data, m_key.sign(data)));
    // A trailing CRLF after the base64 text is accepted, as a signature file written by a shell
    // pipeline would have one.
    QVERIFY(UpdateVerifier::verifySignature(pem, data, m_key.sign(data) + "\r\n"));
    QVERIFY(!UpdateVerifier::verifySignature(pem, data + " ", m_key.sign(data)));
    QVERIFY(!UpdateVerifier::verifySignature(SigningKey().publicPem(), data, m_key.sign(data)));
    QVERIFY(!UpdateVerifier::verifySignature(pem, data, "not base64!"));
    // left(40) keeps 40 of the 88 base64 characters, that is 30 of the 64 signature bytes.
    QVERIFY(!UpdateVerifier::verifySignature(pem, data, m_key.sign(data).left(40)));
    QVERIFY(!UpdateVerifier::isUsableKey(QByteArray()));
    // Feeding the data in two pieces must give the same digest as hashing it at once.
    UpdateVerifier::Sha256 pieces;
    pieces.add("[a]\n");
    pieces.add("FileName=x\n");
    const QString digest = pieces.hex();
    QCOMPARE(digest, QString::fromLatin1(sha256(data)));
    // Upper-case hex is accepted; 63 hex digits followed by 'g' are rejected.
    QVERIFY(UpdateVerifier::isSha256Text(digest.toUpper()));
    QVERIFY(!UpdateVerifier::isSha256Text(digest.left(63) + QLatin1Char('g')));
    // A well-formed PEM frame whose content is no key is rejected.
    QVERIFY(!UpdateVerifier::isUsableKey("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));
}

void TestUpdate::signatureFromOpensslCommand()
{
    // The maker signs with the openssl command line; its output must verify as it is written.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        QSKIP("the openssl command is not installed");
    QTemporaryDir dir;
    const auto run = [&](const QStringList &args) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(openssl, args);
        p.waitForFinished(30000);
        // A failing command yields empty bytes, so the size and verify checks below fail visibly
        // instead of passing on stale output.
        return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
    };
    const QByteArray ini = "[A]\r\nFileName=x\r\nVersion=1.0\r\n";
    writeFile(dir.filePath(QStringLiteral("updates.ini")), ini);
    run({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"), QStringLiteral("-out"), QStringLiteral("key.pem")});
    const QByteArray pem = run({QStringLiteral("pkey"), QStringLiteral("-in"), QStringLiteral("key.pem"), QStringLiteral("-pubout")});
    // -rawin signs the file's bytes directly, giving the raw signature; base64 is applied below,
    // as the maker's pipeline does.
    const QByteArray raw = run({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"), QStringLiteral("-inkey"),
                                QStringLiteral("key.pem"), QStringLiteral("-in"), QStringLiteral("updates.ini")});
    // An Ed25519 signature is always 64 bytes.
    QCOMPARE(raw.size(), 64);
    QVERIFY(UpdateVerifier::verifySignature(pem, ini, raw.toBase64()));
    // The signature text may carry a trailing line break, but the signed data may not: one extra
    // CRLF breaks verification.
    QVERIFY(!UpdateVerifier::verifySignature(pem, ini + "\r\n", raw.toBase64()));
}

void TestUpdate::settingsAddresses()
{
    // Without the keys the compiled-in addresses hold: the portal, no support site.
    const UpdateSettings defaults = UpdateSettings::read(m_folder->path());
    // No compiled-in server, so a folder without settings has no update address.
    QCOMPARE(defaults.server, QString());
    QCOMPARE(defaults.portal, QStringLiteral("https://lk.rpn.gov.ru"));
    QCOMPARE(defaults.support, QString());
    // The settings file also holds unrelated sections. Values are trimmed, the comma in the portal
    // address stays part of one value, and "Reader=" reads as empty.
    writeFile(m_folder->file(ProgramFiles::settingsFile()),
              "[2TP_Form]\nShowSum=1\n[Update]\nServer= http://updates.example:8080 \n"
              "[Web]\nPortal=https://portal.example/lk?a=1,b=2\nSupport=https://support.example/\nReader=\n");
    const UpdateSettings s = UpdateSettings::read(m_folder->path());
    QCOMPARE(s.server, QStringLiteral("http://updates.example:8080"));
    QCOMPARE(s.portal, QStringLiteral("https://portal.example/lk?a=1,b=2"));
    QCOMPARE(s.support, QStringLiteral("https://support.example/"));
    QCOMPARE(s.reader, QString());

    // A key present but empty switches its button off; keys are found whatever their letter case.
    writeFile(m_folder->file(ProgramFiles::settingsFile()), "[web]\r\nportal=\r\nSUPPORT=https://s.example/\r\n");
    const UpdateSettings lower = UpdateSettings::read(m_folder->path());
    QCOMPARE(lower.portal, QString());
    QCOMPARE(lower.support, QStringLiteral("https://s.example/"));
}

void TestUpdate::malformedCommandEndsTheUpdate()
{
    // "x3" is not a valid Command. The well-formed Good section after it must still not be
    // fetched.
    publish({{QStringLiteral("Bad"), QStringLiteral("bad.txt"), QString(), QStringLiteral("1.0"), QStringLiteral("x3"), "bad"},
             {QStringLiteral("Good"), QStringLiteral("good.txt"), QString(), QStringLiteral("1.0"), QStringLiteral("3"), "good"}});
    m_messenger->script({true, true});
    Updater updater(*m_dm, *m_messenger, config());
    // The bad Command is found after the user accepts the offer and before any download starts,
    // and it ends the whole update.
    QCOMPARE(updater.sB_UpdateProgramClick(), Updater::Outcome::Failed);
    QCOMPARE(m_messenger->texts(),
             QStringList({kAsk, kOffer, QStringLiteral("Неверное значение Command в разделе [Bad] файла updates.ini: «x3».")}));
    QVERIFY(!m_server->wasRequested("/files/Bad"));
    QVERIFY(!m_server->wasRequested("/files/Good"));
}

void TestUpdate::checkForUpdates_data()
{
    QTest::addColumn<QString>("recorded"); // "-" for no FILES row
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("serverVersion");
    QTest::addColumn<bool>("listed");

    QTest::newRow("no row, any version") << "-" << true << "" << "0.0.0.1" << true;
    QTest::newRow("row, file missing, same version") << "6.5.0.0" << false << "" << "6.5.0.0" << true;
    QTest::newRow("row, file missing, older version") << "7.0" << false << "" << "6.5.0.0" << true;
    QTest::newRow("same version") << "6.5.0.0" << true << "" << "6.5.0.0" << false;
    QTest::newRow("older version") << "6.5.0.1" << true << "" << "6.5.0.0" << false;
    QTest::newRow("newer version") << "6.5.0.0" << true << "" << "6.5.0.1" << true;
    QTest::newRow("10 after 9") << "6.5.0.9" << true << "" << "6.5.0.10" << true;
    QTest::newRow("9 before 10") << "6.5.0.10" << true << "" << "6.5.0.9" << false;
    QTest::newRow("folder, any letter case") << "1.0" << true << "Docs\\" << "1.0" << false;
}

void TestUpdate::checkForUpdates()
{
    QFETCH(QString, recorded);
    QFETCH(bool, present);
    QFETCH(QString, filePath);
    QFETCH(QString, serverVersion);
    QFETCH(bool, listed);

    // The name is recorded in upper case and the path in lower case, against "data.txt" and
    // "Docs\\" on the server. This checks that matching ignores letter case for both.
    if (recorded != QLatin1String("-"))
        FileVersions::record(m_dm->working(), QStringLiteral("DATA.TXT"), filePath.toLower(), recorded);
    if (present)
        writeFile(m_folder->file(filePath.isEmpty() ? QStringLiteral("data.txt") : QStringLiteral("Docs/data.txt")), "old");
    // NoName has no FileName and is never listed, whatever its version.
    publish({{QStringLiteral("Data"), QStringLiteral("data.txt"), filePath, serverVersion, QStringLiteral("3"), "new"},
             {QStringLiteral("NoName"), QString(), QString(), QStringLiteral("1.0"), QStringLiteral("3"), "x"}});

    Updater updater(*m_dm, *m_messenger, config());
    // checkForUpdates runs against the address given here and asks the user nothing; the empty
    // texts below confirm that.
    updater.setUpdateAddress(m_server->base() + Updater::updatesPath());
    QCOMPARE(updater.checkForUpdates(), listed);
    QCOMPARE(updater.sections(), listed ? QStringList{QStringLiteral("Data")} : QStringList{});
    QCOMPARE(m_messenger->texts(), QStringList());
    // The verified description is kept beside the program.
    QVERIFY(QFile::exists(m_folder->file(ProgramFiles::updatesFile())));
}

void TestUpdate::nothingNewer()
{
    // With the same version recorded and present on disk, nothing is newer, so no file is
    // downloaded.
    FileVersions::record(m_dm->working(), QStringLiteral("data.txt"), QString(), QStringLiteral("2.0"));
    writeFile(m_folder->file(QStringLiteral("data.txt")), "current");
    publish({{QStringLiteral("Data"), QStringLiteral("data.txt"), QString(), QStringLiteral("2.0"), QStringLiteral("3"), "new"}});
    m_messenger->script({true});

    // Through the main window's entry, with its progress window.
    QCOMPARE(UpdateUi::sB_UpdateProgramClick(*m_dm, *m_messenger, nullptr, m_key.publicPem(), m_server->base()),
             Updater::Outcome::NothingNewer);
    // One answer is scripted: yes to the check. The second text is the "already the latest
    // version" message.
    QCOMPARE(m_messenger->texts(), QStringList({kAsk, kLatest}));
    QVERIFY(!m_server->wasRequested("/files/Data"));
    QCOMPARE(readFile(m_folder->file(QStringLiteral("data.txt"))), QByteArray("current"));
}

void TestUpdate::installedProgram_data()
{
    // Where the installed executable is (below a scratch folder), and whether the user may replace it.
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("writable prefix") << QStringLiteral("prefix/bin/kestrivan-2tp") << false << true;
    QTest::newRow("read-only prefix") << QStringLiteral("prefix/bin/kestrivan-2tp") << true << false;
    // The bin folder is never created, so there is no executable to replace.
    QTest::newRow("folder gone") << QStringLiteral("gone/bin/kestrivan-2tp") << false << false;
}

// The data folder is not the executable's folder: Command 1 replaces the installed program when the user may, and
// otherwise leaves it to its package, says so, and still puts the data files in place.
void TestUpdate::installedProgram()
{
    QFETCH(QString, programFile);
    QFETCH(bool, readOnly);
    QFETCH(bool, replaced);
    // A portable copy replaces its own executable; an installed one the executable beside the running program.
    QCOMPARE(Updater::programFileFor(QStringLiteral("/p/bin/"), QStringLiteral("/p/bin")), QStringLiteral("/p/bin/kestrivan-2tp"));
    QCOMPARE(Updater::programFileFor(QStringLiteral("/home/u/data"), QStringLiteral("/usr/bin")), QStringLiteral("/usr/bin/kestrivan-2tp"));
    QTemporaryDir scratch;
    const QString program = QDir(scratch.path()).absoluteFilePath(programFile);
    // For the "gone" row nothing is written, so the folder itself does not exist either.
    if (!programFile.startsWith(QLatin1String("gone")))
        writeFile(program, "old");
    const QString bin = QFileInfo(program).absolutePath();
    if (readOnly) {
        // The folder is made read-only. A user who can still write it, such as the superuser,
        // cannot exercise this row, so permissions are restored before skipping.
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(bin).isWritable()) {
            QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user may write a read-only folder");
        }
    }
    FileVersions::record(m_dm->working(), ProgramFiles::programFile(), QString(), QStringLiteral("6.5.0.0"));
    publish({{QStringLiteral("Program"), ProgramFiles::programFile(), QString(), QStringLiteral("6.6.0.0"), QStringLiteral("1"), "new"},
             {QStringLiteral("Data"), QStringLiteral("data.txt"), QString(), QStringLiteral("2.0"), QStringLiteral("3"), "data"}});
    // Three answers: yes to the check, yes to the offer, no to the restart.
    m_messenger->script({true, true, false});

    Updater::Config c = config();
    c.programFile = program;
    Updater updater(*m_dm, *m_messenger, c);
    const Updater::Outcome outcome = updater.sB_UpdateProgramClick();
    // Write permission comes back before any QCOMPARE can return early, so QTemporaryDir can
    // delete the scratch folder.
    if (readOnly)
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(outcome, Updater::Outcome::Updated);
    QCOMPARE(readFile(m_folder->file(QStringLiteral("data.txt"))), QByteArray("data"));
    // The program lives outside the data folder here, so no executable may be written into the
    // data folder.
    QVERIFY(!QFile::exists(m_folder->file(Updater::programExecutable())));
    QCOMPARE(m_server->wasRequested("/files/Program"), replaced);
    QCOMPARE(updater.programLeftToPackage(), !replaced);
    // When the executable is left to its package, its recorded version stays 6.5.0.0.
    QCOMPARE(FileVersions::recorded(m_dm->working(), ProgramFiles::programFile(), QString()).value_or(QString()),
             replaced ? QStringLiteral("6.6.0.0") : QStringLiteral("6.5.0.0"));
    if (replaced) {
        QCOMPARE(m_messenger->texts(), QStringList({kAsk, kOffer, kRestart}));
        QCOMPARE(readFile(program), QByteArray("new"));
        // ".old" keeps the replaced executable beside the new one.
        QCOMPARE(readFile(program + QStringLiteral(".old")), QByteArray("old"));
    } else {
        // The text about the package appears between the question and the offer.
        QCOMPARE(m_messenger->texts(), QStringList({kAsk, Updater::programByPackageText(), kOffer, kRestart}));
        QCOMPARE(QFile::exists(program), !programFile.startsWith(QLatin1String("gone")));
        QVERIFY(!QFile::exists(program + QStringLiteral(".new")));
    }
}

void TestUpdate::commands_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("onDisk");        // local name below the program folder
    QTest::addColumn<QByteArray>("targetAfter"); // content of onDisk afterwards
    QTest::addColumn<bool>("pendingLeft");       // onDisk + ".new" holds the new file
    QTest::addColumn<bool>("oldKept");           // onDisk + ".old" holds the former file
    QTest::addColumn<QString>("recordedAfter");

    const QString program = ProgramFiles::programFile();
    // The meaning of each Command, by row. 1 replaces the program, keeping ".old" and setting
    // execute bits. 2 leaves the file in use as ".new" for the next start. 3 replaces a plain
    // file, creating missing folders. With no Command, the download stays as ".new" and the
    // version is not recorded.
    QTest::newRow("1: the program") << program << "" << "1" << "kestrivan-2tp" << QByteArray("new") << false << true << "6.6.0.0";
    QTest::newRow("2: file in use") << ProgramFiles::serviceFile() << "" << "2" << ProgramFiles::serviceFile()
                                    << QByteArray() << true << false << "6.6.0.0";
    QTest::newRow("3: plain file") << "data.txt" << "" << "3" << "data.txt" << QByteArray("new") << false << false << "6.6.0.0";
    QTest::newRow("3: into a new folder") << "data.txt" << "Docs\\Sub\\" << "3" << "Docs/Sub/data.txt"
                                          << QByteArray("new") << false << false << "6.6.0.0";
    QTest::newRow("no command") << "data.txt" << "" << QString() << "data.txt" << QByteArray("old") << true << false << "6.0.0.0";
}

void TestUpdate::commands()
{
    QFETCH(QString, fileName);
    QFETCH(QString, filePath);
    QFETCH(QString, command);
    QFETCH(QString, onDisk);
    QFETCH(QByteArray, targetAfter);
    QFETCH(bool, pendingLeft);
    QFETCH(bool, oldKept);
    QFETCH(QString, recordedAfter);

    const QString target = m_folder->file(onDisk);
    // The service database is open through m_dm, so it is neither pre-written nor compared
    // afterwards.
    const bool isDatabase = fileName == ProgramFiles::serviceFile();
    // The Sub row starts with no folder at all, to show that Command 3 creates Docs/Sub.
    if (!isDatabase && !filePath.contains(QLatin1String("Sub")))
        writeFile(target, "old");
    FileVersions::record(m_dm->working(), fileName, filePath, QStringLiteral("6.0.0.0"));
    // The running command line is not the file Command 1 replaces.
    writeFile(m_folder->file(QStringLiteral("kestrivan-2tp-cli")), "cli");
    // The message texts are the same for every row, including the one without a Command.
    publish({{QStringLiteral("File"), fileName, filePath, QStringLiteral("6.6.0.0"), command, "new"}});
    m_messenger->script({true, true, false});

    Updater updater(*m_dm, *m_messenger, config());
    QCOMPARE(updater.sB_UpdateProgramClick(), Updater::Outcome::Updated);
    QCOMPARE(m_messenger->texts(), QStringList({kAsk, kOffer, kRestart}));

    // The service database stays as it is until the next start puts the ".new" in place.
    if (!isDatabase)
        QCOMPARE(readFile(target), targetAfter);
    // pendingLeft checks both existence and content, since a ".new" holding the wrong bytes would
    // also exist.
    QCOMPARE(QFile::exists(target + QStringLiteral(".new")), pendingLeft);
    if (pendingLeft)
        QCOMPARE(readFile(target + QStringLiteral(".new")), QByteArray("new"));
    QCOMPARE(QFile::exists(target + QStringLiteral(".old")), oldKept);
    if (oldKept) {
        QCOMPARE(readFile(target + QStringLiteral(".old")), QByteArray("old"));
        // The replaced program must be executable for its owner and for others.
        QVERIFY(QFileInfo(target).permissions().testFlag(QFile::ExeOwner));
        QVERIFY(QFileInfo(target).permissions().testFlag(QFile::ExeOther));
    }
    // The ".download" temporary is gone in every row, whatever the Command.
    QVERIFY(!QFile::exists(target + QStringLiteral(".download")));
    QCOMPARE(readFile(m_folder->file(QStringLiteral("kestrivan-2tp-cli"))), QByteArray("cli"));
    // "-" stands for no recorded row, which never matches a real version.
    QCOMPARE(FileVersions::recorded(m_dm->working(), fileName, filePath).value_or(QStringLiteral("-")), recordedAfter);

    // Every request asked caches to keep nothing.
    QVERIFY(!m_server->requests().isEmpty());
    // TestHttpServer lower-cases header names, so the lookups use lower case; values are compared
    // exactly.
    for (const TestHttpServer::Request &r : m_server->requests()) {
        QCOMPARE(r.headers.value("cache-control"), QByteArray("no-store"));
        QCOMPARE(r.headers.value("pragma"), QByteArray("no-cache"));
    }
}

void TestUpdate::failedFile_data()
{
    // kind selects one fault in the switch of failedFile. An empty lastStatus means no status text
    // is checked.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("lastStatus");
    const QString interrupted = QStringLiteral("Загрузка прервана.");
    QTest::newRow("empty WebPath") << 0 << QString();
    QTest::newRow("404") << 1 << interrupted;
    QTest::newRow("connection dropped mid-file") << 2 << QStringLiteral("Загрузка прервана. Отсутствует подключение к сети Internet.");
    QTest::newRow("wrong digest") << 3 << QStringLiteral("Загрузка прервана. Файл поврежден.");
    QTest::newRow("no digest") << 4 << interrupted;
    QTest::newRow("name leaving the folder") << 5 << interrupted;
    QTest::newRow("folder leaving the program folder") << 6 << interrupted;
}

void TestUpdate::failedFile()
{
    QFETCH(int, kind);
    QFETCH(QString, lastStatus);

    writeFile(m_folder->file(QStringLiteral("data.txt")), "old");
    FileVersions::record(m_dm->working(), QStringLiteral("data.txt"), QString(), QStringLiteral("1.0"));
    // A 200000-byte body makes DropHalfway cut it at 100000 bytes, after data has flowed.
    const QByteArray body(200000, 'n');
    Published good{QStringLiteral("Good"), QStringLiteral("good.txt"), QString(), QStringLiteral("1.0"), QStringLiteral("3"), "good"};
    Published bad{QStringLiteral("Data"), QStringLiteral("data.txt"), QString(), QStringLiteral("2.0"), QStringLiteral("3"), body};
    switch (kind) {
    case 0: bad.withWebPath = false; break;
    case 1: bad.status = 404; break;
    case 2: bad.mode = TestHttpServer::Mode::DropHalfway; break;
    case 3: bad.digest = QString::fromLatin1(sha256("something else")); break;
    case 4: bad.digest.clear(); break;
    // Kinds 5 and 6 try to write outside the program folder, one through the name and one through
    // the folder.
    case 5: bad.fileName = QStringLiteral("../data.txt"); break;
    case 6: bad.filePath = QStringLiteral("..\\..\\"); break;
    }
    // The bad file comes first, so the test also shows the updater goes on to Good after a
    // failure.
    publish({bad, good});
    m_messenger->script({true, true});

    Updater updater(*m_dm, *m_messenger, config());
    QStringList statuses;
    connect(&updater, &Updater::statusChanged, this, [&](const QString &s) { statuses << s; });
    // A single failed file makes the outcome Failed, even though Good is installed.
    QCOMPARE(updater.sB_UpdateProgramClick(), Updater::Outcome::Failed);
    QCOMPARE(m_messenger->texts(), QStringList({kAsk, kOffer, kFailed}));

    // The failed file changed nothing; the next one was still fetched.
    QCOMPARE(readFile(m_folder->file(QStringLiteral("data.txt"))), QByteArray("old"));
    QCOMPARE(FileVersions::recorded(m_dm->working(), QStringLiteral("data.txt"), QString()), std::optional<QString>(QStringLiteral("1.0")));
    // Only the folder's direct entries are listed; no ".new" or ".download" may remain there.
    const QStringList left = QDir(m_folder->path()).entryList(QDir::Files);
    for (const QString &name : left)
        QVERIFY2(!name.endsWith(QLatin1String(".new")) && !name.endsWith(QLatin1String(".download")), qPrintable(name));
    // Nothing may land in the parent of the program folder either.
    QVERIFY(!QFile::exists(QDir(m_folder->path()).absoluteFilePath(QStringLiteral("../data.txt.new"))));
    QCOMPARE(readFile(m_folder->file(QStringLiteral("good.txt"))), QByteArray("good"));
    // statuses collects every status line; the expected reason must be among them, not necessarily
    // last.
    if (!lastStatus.isEmpty())
        QVERIFY2(statuses.contains(lastStatus), qPrintable(statuses.join(QLatin1Char('|'))));
}

void TestUpdate::refusedDescription_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // A wrong key, a signature over other bytes and text that is not base64 all give the same
    // message.
    const QString wrong = QStringLiteral("Подпись файла обновления неверна. Обновление не выполнено.");
    QTest::newRow("signed by another key") << 0 << wrong;
    QTest::newRow("signature of other bytes") << 1 << wrong;
    QTest::newRow("not base64") << 2 << wrong;
    QTest::newRow("no signature") << 3 << QStringLiteral("На сервере нет подписи файла обновления. Обновление не выполнено.");
    QTest::newRow("no updates.ini") << 4 << QStringLiteral("Не удалось обнаружить файл обновления на сервере.");
}

void TestUpdate::refusedDescription()
{
    QFETCH(int, kind);
    QFETCH(QString, message);

    // A previously kept updates.ini must survive any refused description byte for byte.
    writeFile(m_folder->file(ProgramFiles::updatesFile()), "[previous]\n");
    const QByteArray ini =
        publish({{QStringLiteral("Data"), QStringLiteral("data.txt"), QString(), QStringLiteral("2.0"), QStringLiteral("3"), "new"}});
    const QByteArray sig = "/2tp_2016/updates.ini.sig";
    switch (kind) {
    // publish() first sets a correct description and signature; each case then damages only one
    // route.
    case 0: m_server->set(sig, {SigningKey().sign(ini)}); break;
    // A valid signature by the right key, but over other bytes.
    case 1: m_server->set(sig, {m_key.sign("[Data]\nFileName=data.txt\n")}); break;
    case 2: m_server->set(sig, {"%%%%"}); break;
    case 3: m_server->remove(sig); break;
    // Without updates.ini the message differs, and the signature is never consulted.
    case 4: m_server->remove("/2tp_2016/updates.ini"); break;
    }
    m_messenger->script({true, true});

    Updater updater(*m_dm, *m_messenger, config());
    QCOMPARE(updater.sB_UpdateProgramClick(), Updater::Outcome::Failed);
    // The refusal ends the run right after the first question, so the second scripted answer is
    // never used.
    QCOMPARE(m_messenger->texts(), QStringList({kAsk, message}));
    QVERIFY(!m_server->wasRequested("/files/Data"));
    // data.txt did not exist before and must not appear.
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("data.txt"))));
    QCOMPARE(readFile(m_folder->file(ProgramFiles::updatesFile())), QByteArray("[previous]\n"));
}

void TestUpdate::cancelDuringSecondOfThree()
{
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
        writeFile(m_folder->file(QString::fromLatin1(name)), "old");
        FileVersions::record(m_dm->working(), QString::fromLatin1(name), QString(), QStringLiteral("1.0"));
    }
    Published a{QStringLiteral("A"), QStringLiteral("a.txt"), QString(), QStringLiteral("2.0"), QStringLiteral("3"), "new a"};
    // B's 300000-byte body stalls after half, so its transfer stays open while the test presses
    // Cancel.
    Published b{QStringLiteral("B"), QStringLiteral("b.txt"), QString(), QStringLiteral("2.0"), QStringLiteral("3"), QByteArray(300000, 'b')};
    b.mode = TestHttpServer::Mode::StallHalfway;
    Published c{QStringLiteral("C"), QStringLiteral("c.txt"), QString(), QStringLiteral("2.0"), QStringLiteral("3"), "new c"};
    publish({a, b, c});
    // Answers: yes to the check, yes to the offer, yes to "Отменить загрузку?".
    m_messenger->script({true, true, true});

    Updater updater(*m_dm, *m_messenger, config());
    TFormUpdate form(&updater);
    QString current;
    bool pressed = false;
    connect(&updater, &Updater::fileNameChanged, this, [&](const QString &name) { current = name; });
    connect(&updater, &Updater::transferProgress, this, [&](qint64 received, qint64) {
        // Acts only on the first progress of b.txt with bytes received; pressed keeps later
        // signals from clicking again.
        if (current == QLatin1String("b.txt") && received > 0 && !pressed) {
            pressed = true;
            QVERIFY(form.isVisible());
            // The user presses "Отмена" in the progress window.
            QTimer::singleShot(0, &form, [&form]() {
                // Runs from the event loop after the progress slot returns, and finds the button
                // by its caption.
                for (QPushButton *button : form.findChildren<QPushButton *>())
                    if (button->text() == QStringLiteral("Отмена"))
                        button->click();
            });
        }
    });
    const Updater::Outcome outcome = updater.sB_UpdateProgramClick();
    QVERIFY(pressed);
    // The confirmation and "Загрузка отменена." come after the offer, and no restart question
    // follows.
    QCOMPARE(m_messenger->texts(), QStringList({kAsk, kOffer, QStringLiteral("Отменить загрузку?"), kCancelled}));
    QCOMPARE(outcome, Updater::Outcome::Cancelled);
    QCOMPARE(m_messenger->texts(), QStringList({kAsk, kOffer, QStringLiteral("Отменить загрузку?"), kCancelled}));
    QVERIFY(!form.isVisible());
    // After a cancel the form shows the same status as an interrupted download.
    QCOMPARE(form.statusText(), QStringLiteral("Загрузка прервана."));

    // A finished before the cancel and stays installed with version 2.0. B is untouched with no
    // leftovers. C is never requested.
    QCOMPARE(readFile(m_folder->file(QStringLiteral("a.txt"))), QByteArray("new a"));
    QCOMPARE(FileVersions::recorded(m_dm->working(), QStringLiteral("a.txt"), QString()), std::optional<QString>(QStringLiteral("2.0")));
    QCOMPARE(readFile(m_folder->file(QStringLiteral("b.txt"))), QByteArray("old"));
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("b.txt.new"))));
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("b.txt.download"))));
    QCOMPARE(FileVersions::recorded(m_dm->working(), QStringLiteral("b.txt"), QString()), std::optional<QString>(QStringLiteral("1.0")));
    QVERIFY(!m_server->wasRequested("/files/C"));
    QCOMPARE(readFile(m_folder->file(QStringLiteral("c.txt"))), QByteArray("old"));
}

void TestUpdate::notConfigured_data()
{
    QTest::addColumn<bool>("withServer");
    QTest::addColumn<bool>("withKey");
    QTest::newRow("no server") << false << true;
    QTest::newRow("no key") << true << false;
}

void TestUpdate::notConfigured()
{
    QFETCH(bool, withServer);
    QFETCH(bool, withKey);
    // An empty publish still serves a signed description, so any request would be answered; the
    // test checks that none is made.
    publish({});
    Updater::Config c = config();
    if (!withServer)
        c.server.clear();
    if (!withKey)
        c.publicKeyPem.clear();
    // With a default answer of yes, any question would be answered. The lone expected text shows
    // that none is asked.
    m_messenger->setDefaultAnswer(true);
    Updater updater(*m_dm, *m_messenger, c);
    QCOMPARE(updater.sB_UpdateProgramClick(), Updater::Outcome::NotConfigured);
    QCOMPARE(m_messenger->texts(), QStringList({QStringLiteral("Обновление программы не настроено.")}));
    QVERIFY(m_server->requests().isEmpty());
}

void TestUpdate::serverUnavailable()
{
    // A port nobody listens on.
    QString closed;
    {
        TestHttpServer gone;
        QVERIFY(gone.listen());
        // The server is destroyed at the end of the block, so its port is closed by the time it is
        // used.
        closed = gone.base();
    }
    // A closed port and an address answering 404 both count as unavailable, and the message names
    // the configured address.
    for (const QString &server : {closed, m_server->base() + QStringLiteral("/missing")}) {
        // A new messenger per pass keeps each pass's texts separate.
        m_messenger = std::make_unique<ScriptedMessenger>();
        m_messenger->script({true});
        Updater::Config c = config();
        c.server = server;
        Updater updater(*m_dm, *m_messenger, c);
        QCOMPARE(updater.sB_UpdateProgramClick(), Updater::Outcome::ServerUnavailable);
        QCOMPARE(m_messenger->texts(),
                 QStringList({kAsk, QStringLiteral("Узел ") + server + QStringLiteral(" недоступен. Проверьте состояние подключения с сети.")}));
    }
    m_messenger = std::make_unique<ScriptedMessenger>();
    m_messenger->script({false});
    // Declining the first question must send no request at all, so the request count is compared
    // before and after.
    const qsizetype before = m_server->requests().size();
    Updater updater(*m_dm, *m_messenger, config());
    QCOMPARE(updater.sB_UpdateProgramClick(), Updater::Outcome::NotAsked);
    QCOMPARE(m_server->requests().size(), before);
}

void TestUpdate::progressWindowFollowsTransfer()
{
    const QByteArray body(3 * 1024 * 1024, 'p');
    publish({{QStringLiteral("Big"), QStringLiteral("big.bin"), QString(), QStringLiteral("1.0"), QStringLiteral("3"), body}});
    m_messenger->script({true, true, false});
    Updater updater(*m_dm, *m_messenger, config());
    TFormUpdate form(&updater);
    QList<int> percents;
    bool visible = true;
    // The form's percent is sampled on every progress signal. It must never decrease, must end at
    // 100, and the window must stay visible throughout.
    connect(&updater, &Updater::transferProgress, this, [&](qint64, qint64) {
        percents << form.percent();
        visible = visible && form.isVisible();
    });
    QCOMPARE(updater.sB_UpdateProgramClick(), Updater::Outcome::Updated);
    QVERIFY(visible);
    QVERIFY(!percents.isEmpty());
    QCOMPARE(percents.last(), 100);
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QCOMPARE(form.fileNameText(), QStringLiteral("big.bin"));
    QCOMPARE(form.statusText(), QStringLiteral("Загрузка завершена"));
    // The window hides once the transfer ends, keeping its last file name and status.
    QVERIFY(!form.isVisible());
    QCOMPARE(readFile(m_folder->file(QStringLiteral("big.bin"))), body);
}

void TestUpdate::helpAndAbout()
{
    bool opened = false;
    std::optional<bool> registered = true;
    // The first function tells whether a PDF reader is registered, with nullopt for "cannot tell".
    // The second records whether the manual's path was passed and reports success only when a
    // reader is registered.
    const HelpUi::ManualOpener opener{[&]() { return registered; }, [&](const QString &path) {
                                          opened = path.endsWith(ProgramFiles::manualFile());
                                          return registered.value_or(false);
                                      }};
    // Without the manual file the opener is never called.
    QCOMPARE(HelpUi::sB_HelpClick(m_folder->path(), *m_messenger, nullptr, opener), HelpUi::ManualResult::Missing);
    QCOMPARE(m_messenger->texts(), QStringList({QStringLiteral("Файл справки не найден.")}));
    QVERIFY(!opened);

    writeFile(m_folder->file(ProgramFiles::manualFile()), "%PDF-1.4");
    QCOMPARE(HelpUi::sB_HelpClick(m_folder->path(), *m_messenger, nullptr, opener), HelpUi::ManualResult::Opened);
    QVERIFY(opened);

    // No registered reader, and a system that cannot tell and fails to open: the reader-missing dialog.
    for (const std::optional<bool> answer : {std::optional<bool>(false), std::optional<bool>()}) {
        // false is no registered reader. nullopt means the system cannot tell and the open attempt
        // fails. Both must lead to the reader-missing dialog.
        registered = answer;
        QString title, advice;
        bool link = true;
        // The dialog is modal and would wait for the user. A zero-delay timer reads its title and
        // labels once it is running, then closes it.
        QTimer::singleShot(0, this, [&]() {
            if (QWidget *w = QApplication::activeModalWidget()) {
                title = w->windowTitle();
                if (const auto *label = w->findChild<QLabel *>(QStringLiteral("readerAdvice")))
                    advice = label->text();
                link = w->findChild<QLabel *>(QStringLiteral("readerLink")) != nullptr;
                w->close();
            }
        });
        QCOMPARE(HelpUi::sB_HelpClick(m_folder->path(), *m_messenger, nullptr, opener), HelpUi::ManualResult::NoReader);
        QCOMPARE(title, QStringLiteral("Ошибка"));
#ifndef Q_OS_WIN
        // On Linux the reader comes from Debian's packages, not from a download page.
        QVERIFY2(advice.contains(QStringLiteral("evince")), qPrintable(advice));
        QVERIFY(!link);
#endif
    }
    // Only the "file not found" text went through the messenger; the reader dialogs are separate
    // windows.
    QCOMPARE(m_messenger->texts().size(), 1);

    TFormAbout about(QStringLiteral("https://support.example/"));
    about.setVersions(QStringLiteral("1.0.0.0"), m_dm->referenceVersion());
    QCOMPARE(about.programVersionText(), QStringLiteral("Версия программы: 1.0.0.0"));
    // The reference version comes from the service database, so it must not be empty for the label
    // check to mean anything.
    QVERIFY(!m_dm->referenceVersion().isEmpty());
    QCOMPARE(about.referenceVersionText(), QStringLiteral("Версия базы: ") + m_dm->referenceVersion());

    // Without a support site the box has no support line at all.
    TFormAbout noSupport{QString()};
    for (const QLabel *label : noSupport.findChildren<QLabel *>())
        QVERIFY2(!label->text().contains(QStringLiteral("поддержки")), qPrintable(label->text()));
    QVERIFY(!noSupport.findChild<QLabel *>(QStringLiteral("supportLink")));

    QPushButton empty, portal;
    // An empty address leaves its button disabled; a non-empty one enables it.
    HelpUi::setUpWebButton(&empty, QString());
    HelpUi::setUpWebButton(&portal, QStringLiteral("https://portal.example/"));
    QVERIFY(!empty.isEnabled());
    QVERIFY(portal.isEnabled());
}

void TestUpdate::cliWithoutConfiguration()
{
    // Without a key compiled in or a server in settings.ini the command line refuses before any connection.
    QProcess cli;
    cli.start(TestFolder::cliPath(), {QStringLiteral("--dir"), m_folder->path(), QStringLiteral("--yes"), QStringLiteral("update")});
    QVERIFY(cli.waitForFinished(60000));
    // Exit code 1 for the refusal. The message is printed to standard output, followed by an empty
    // line.
    QCOMPARE(cli.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), QStringLiteral("Обновление программы не настроено.\n\n"));

    cli.start(TestFolder::cliPath(), {QStringLiteral("--dir"), m_folder->path(), QStringLiteral("update"), QStringLiteral("extra")});
    QVERIFY(cli.waitForFinished(60000));
    // An extra argument after "update" is a usage error, exit code 2.
    QCOMPARE(cli.exitCode(), 2);
}

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
