/*
 * Checks IniFile, which reads and edits settings.ini in place. Lookups by section and key ignore
 * case and surrounding blanks. setValue followed by save changes only the affected line, keeping
 * the file's key spelling, line endings, byte-order mark and final line break. Each test writes
 * raw bytes through write, works on them with an IniFile, and compares the bytes that read
 * returns.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// settings.ini is kept by hand as well as by the program: a change must touch only its own line.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void unchangedFileIsNotWritten();
    void unwritableFolderFails();

private:
    // Replaces settings.ini in the temporary folder with the given bytes and returns its path.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("settings.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // The whole file's bytes, or empty if it cannot be opened.
    QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // One folder for the whole test object, so each test's file replaces the previous one.
    QTemporaryDir m_dir;
};

void TestIniFile::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // "<absent>" when the key is not there

    QTest::newRow("plain") << QByteArray("[2TP_Form]\nShowSum=0\n") << "2TP_Form" << "ShowSum" << "0";
    // Section and key names match without regard to case.
    QTest::newRow("key in other case") << QByteArray("[2TP_Form]\nshowsum=0\n") << "2TP_Form" << "ShowSum" << "0";
    QTest::newRow("section in other case") << QByteArray("[2tp_form]\nShowSum=0\n") << "2TP_Form" << "ShowSum" << "0";
    // Blanks around brackets, key and value are trimmed, and CRLF endings read like LF.
    QTest::newRow("blanks around") << QByteArray(" [ Web ] \r\n  Portal =  https://a.example/ \r\n") << "Web" << "Portal"
                                   << "https://a.example/";
    QTest::newRow("commas kept") << QByteArray("[Web]\nPortal=https://a/?x=1,y=2\n") << "Web" << "Portal"
                                 << "https://a/?x=1,y=2";
    QTest::newRow("quotes stripped") << QByteArray("[Backup]\nFolder=\"/home/u/Архив 2-ТП\"\n") << "Backup" << "Folder"
                                     << "/home/u/Архив 2-ТП";
    // When a key appears twice, in any case, the first one wins.
    QTest::newRow("first of duplicates") << QByteArray("[A]\nK=1\nk=2\n") << "A" << "K" << "1";
    QTest::newRow("other section") << QByteArray("[A]\nK=1\n[B]\nX=2\n") << "B" << "K" << "<absent>";
    // Lines starting with ';' or '#' are comments.
    QTest::newRow("commented out") << QByteArray("[A]\n;K=1\n#K=2\n") << "A" << "K" << "<absent>";
    // A key before any section header belongs to no section.
    QTest::newRow("before any section") << QByteArray("K=1\n[A]\n") << "A" << "K" << "<absent>";
    // An empty value is present and empty, which differs from absent.
    QTest::newRow("empty value") << QByteArray("[A]\nK=\n") << "A" << "K" << "";
    // A UTF-8 byte-order mark at the start is skipped.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[A]\nK=да\n") << "A" << "K" << "да";
    QTest::newRow("no final line break") << QByteArray("[A]\nK=1") << "A" << "K" << "1";
}

void TestIniFile::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const IniFile ini(write(file));
    // "<absent>" is passed as the default, so it comes back only for a missing key, and contains
    // must agree.
    QCOMPARE(ini.value(section, key, QStringLiteral("<absent>")), expected);
    QCOMPARE(ini.contains(section, key), expected != QStringLiteral("<absent>"));
}

void TestIniFile::writing_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // A file with a comment, a lower-case key, a comma value, a blank line between sections and
    // CRLF endings.
    const QByteArray kept = "; display\r\n[2TP_Form]\r\nshowsum=0\r\nList=a,b\r\n\r\n[Quarters]\r\nShowSum=1\r\n";
    QTest::newRow("changed line only, spelling and CRLF kept")
        << kept << "2TP_Form" << "ShowSum" << "1"
        << QByteArray("; display\r\n[2TP_Form]\r\nshowsum=1\r\nList=a,b\r\n\r\n[Quarters]\r\nShowSum=1\r\n");
    // The new key goes after List=a,b and before the blank line that separates the sections.
    QTest::newRow("new key after the section's last entry")
        << kept << "2TP_Form" << "LockColumn" << "0"
        << QByteArray("; display\r\n[2TP_Form]\r\nshowsum=0\r\nList=a,b\r\nLockColumn=0\r\n\r\n[Quarters]\r\nShowSum=1\r\n");
    // A new section is appended after a blank line, using the file's CRLF.
    QTest::newRow("new section at the end")
        << kept << "LastExecution" << "Version" << "6.0.0.0"
        << kept + "\r\n[LastExecution]\r\nVersion=6.0.0.0\r\n";
    // A lower-case lookup edits K and keeps its spelling.
    QTest::newRow("LF file stays LF") << QByteArray("[A]\nK=1\n") << "a" << "k" << "2" << QByteArray("[A]\nK=2\n");
    QTest::newRow("no final line break kept") << QByteArray("[A]\nK=1") << "A" << "K" << "2" << QByteArray("[A]\nK=2");
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF[A]\r\nK=1\r\n") << "A" << "K" << "2" << QByteArray("\xEF\xBB\xBF[A]\r\nK=2\r\n");
    // Without a file, one is created with LF endings.
    QTest::newRow("no file") << QByteArray() << "Web" << "Portal" << "https://x/"
                             << QByteArray("[Web]\nPortal=https://x/\n");
}

void TestIniFile::writing()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QString path = m_dir.filePath(QStringLiteral("settings.ini"));
    // Starts without a file, since earlier rows leave one behind; the "no file" row then keeps it
    // absent.
    QFile::remove(path);
    if (!before.isEmpty())
        path = write(before);
    IniFile ini(path);
    ini.setValue(section, key, value);
    QVERIFY(ini.save());
    QCOMPARE(read(path), after);
    // The static read sees the new value.
    QCOMPARE(IniFile::read(path, section, key), value);
}

void TestIniFile::unchangedFileIsNotWritten()
{
    // The value already reads as 1 once quotes and blanks are removed, so setting 1 changes
    // nothing.
    const QString path = write("[A]\nK = \"1\"\n");
    const QDateTime stamp = QFileInfo(path).lastModified();
    // Waits 20 ms, so a rewrite would leave a later modification time.
    QTest::qWait(20);
    IniFile ini(path);
    ini.setValue(u"a", u"K", QStringLiteral("1"));
    QVERIFY(!ini.isModified());
    // Saving with no changes still reports success and leaves both bytes and timestamp as they
    // were.
    QVERIFY(ini.save());
    QCOMPARE(read(path), QByteArray("[A]\nK = \"1\"\n"));
    QCOMPARE(QFileInfo(path).lastModified(), stamp);
}

void TestIniFile::unwritableFolderFails()
{
    // The folder does not exist, so the file cannot be created and save reports failure.
    IniFile ini(m_dir.filePath(QStringLiteral("no-such-folder/settings.ini")));
    QVERIFY(!ini.exists());
    ini.setValue(u"A", u"K", QStringLiteral("1"));
    QVERIFY(!ini.save());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
