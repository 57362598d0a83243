/*
 * Builds small ZLB archives in a temporary folder, reopens them and checks the trailer, the
 * 532-byte file records and the extracted bytes. The helpers at the top edit a written image
 * directly. The last 36 bytes are the trailer, starting with a CRC over everything before it, and
 * a raw registry sits at ArchiveSize. This lets a test damage one field while the CRC stays valid,
 * and then show that the reader refuses it with the expected message. ZLBError exceptions are
 * turned into text by errorOf, and progress goes to a recording ZLBEvents object. Writer rules,
 * name lookup, keeping extraction inside its target and the command-line tool are covered too.
 */
#include "TZLBArchive.h"
#include "TestFolder.h"
#include "ZLBError.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>

using ZLBFormat::TZLBFileRec;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(data);
}

// Puts a valid trailer CRC back after a test changed the bytes before it.
void fixCrc(QByteArray &image)
{
    // The trailer is the last 36 bytes and its first four hold the CRC of all bytes before it, so
    // the checksum covers the members and the registry but not the trailer itself.
    const quint32 crc = ZLBFormat::crc32(image.left(image.size() - 36));
    qToLittleEndian<quint32>(crc, image.data() + image.size() - 36);
}

void setTrailerInt(QByteArray &image, int offset, qint32 value)
{
    // The offset is relative to the trailer start, for example 4 for FileCount and 16 for
    // ArchiveSize as used below. The CRC is refreshed so that only the changed field can cause a
    // refusal.
    qToLittleEndian<qint32>(value, image.data() + image.size() - 36 + offset);
    fixCrc(image);
}

// Changes record `index` of an archive written with a raw registry, CRC kept valid.
void patchRecord(const QString &path, int index, const std::function<void(TZLBFileRec &)> &change)
{
    QByteArray image = readAll(path);
    // Records are read in place at ArchiveSize (trailer offset 16), 532 bytes each, so record 1
    // begins at ArchiveSize + 532. This needs a raw registry, since a zlib registry would hold
    // compressed bytes there.
    const qint32 archiveSize = qFromLittleEndian<qint32>(image.constData() + image.size() - 36 + 16);
    char *at = image.data() + archiveSize + index * 532;
    TZLBFileRec r = TZLBFileRec::fromBytes(at);
    change(r);
    const QByteArray bytes = r.toBytes();
    memcpy(at, bytes.constData(), 532);
    fixCrc(image);
    writeAll(path, image);
}

// Returns the ZLBError text, or an empty string when nothing is thrown; other exception types pass
// through to the test.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ZLBError &e) {
        return e.text();
    }
    return QString();
}

// Keeps every progress and error event as one text line, with the stage written as its integer, so
// tests can look for exact lines.
struct Recorder : ZLBEvents
{
    QStringList lines;
    void progress(Stage stage, const QString &text, int percent) override
    {
        lines << QStringLiteral("%1 %2 %3").arg(int(stage)).arg(text).arg(percent);
    }
    void errorLogged(const QString &text) override { lines << QStringLiteral("error ") + text; }
};

const QByteArray kTable = "Version=3.9.3.0\r\nYEAR_=2016\r\n";
// The 3000 spaces make this text compress well, which lets the compressed cases require csize <
// osize.
const QByteArray kXml = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><ROOT>")
                        + QByteArray(3000, ' ') + "<ROW IDP=\"1\"/></ROOT>";

} // namespace

class TestZLBArchive : public QObject
{
    Q_OBJECT

private:
    // Every archive of the test object lives here, and the folder is removed when the object is
    // destroyed.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // TableList.inf, a Cyrillic-named member, an empty member and an XML file.
    QString make(const QString &name, TZLBArchive::CompressionLevel level, bool rawRegistry)
    {
        TZLBArchive a;
        a.setCompressionLevel(level);
        // The flag is inverted: rawRegistry true turns registry compression off, which leaves
        // 532-byte records after the members.
        a.setCompressRegistry(!rawRegistry);
        a.createArchive(path(name));
        // After each addStream the archive is complete on disk, so the caller can read the
        // returned file at once.
        a.addStream(QStringLiteral("TableList.inf"), kTable);
        a.addStream(QStringLiteral("Отчёт.xml"), kXml);
        a.addStream(QStringLiteral("empty.txt"), QByteArray());
        return path(name);
    }

private slots:
    // Four combinations of compression level and registry form, each checked by roundTrip.
    void roundTrip_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("rawRegistry");
        QTest::newRow("compressed, zlib registry") << int(TZLBArchive::fcDefault) << false;
        QTest::newRow("compressed, raw registry") << int(TZLBArchive::fcMaximum) << true;
        QTest::newRow("stored, zlib registry") << int(TZLBArchive::fcNone) << false;
        QTest::newRow("fastest, raw registry") << int(TZLBArchive::fcFastest) << true;
    }

    void roundTrip()
    {
        QFETCH(int, level);
        QFETCH(bool, rawRegistry);
        const QString file = make(QStringLiteral("rt%1%2.kvn").arg(level).arg(rawRegistry),
                                  TZLBArchive::CompressionLevel(level), rawRegistry);
        const QByteArray image = readAll(file);

        TZLBArchive a;
        a.setCheckCRC(true);
        QVERIFY(a.openArchive(file));
        QCOMPARE(a.fileCount(), 3);
        QCOMPARE(a.trailer().version, 1);
        QCOMPARE(a.trailer().compressedRegistry, quint8(rawRegistry ? 0 : 1));
        // The file length is exactly the member area plus the registry plus the 36-byte trailer.
        QCOMPARE(qint64(a.trailer().archiveSize) + a.trailer().registrySize + 36, image.size());
        if (rawRegistry)
            QCOMPARE(a.trailer().registrySize, 3 * 532);

        const TZLBFileRec xml = a.fileItem(1);
        QCOMPARE(xml.nameText(), QStringLiteral("Отчёт.xml"));
        // The stored name holds one byte per Cyrillic letter rather than UTF-8, and nameText
        // converts it back.
        QCOMPARE(xml.name, QByteArray("\xce\xf2\xf7\xb8\xf2.xml"));
        QVERIFY(xml.path.isEmpty());
        QCOMPARE(xml.osize, kXml.size());
        QCOMPARE(xml.crc, ZLBFormat::crc32(kXml));
        if (level == TZLBArchive::fcNone) {
            QCOMPARE(xml.status, quint8(ZLBFormat::fsStored));
            QCOMPARE(xml.csize, xml.osize);
            QCOMPARE(xml.compressionLevel, quint8(0));
            // Stored members are copied verbatim, so the raw bytes at start equal the input.
            QCOMPARE(image.mid(xml.start, xml.csize), kXml);
        } else {
            QCOMPARE(xml.status, quint8(ZLBFormat::fsCompressed));
            QVERIFY(xml.csize < xml.osize);
            QCOMPARE(int(xml.compressionLevel), level);
            QCOMPARE(image.at(xml.start), '\x78'); // zlib header
        }
        // The first member starts at offset 0, so the member area has no header in front of it.
        QCOMPARE(a.fileItem(0).start, 0);
        QCOMPARE(a.extractBytes(0), kTable);
        QCOMPARE(a.extractBytes(1), kXml);
        QCOMPARE(a.extractBytes(2), QByteArray());
        QCOMPARE(readAll(file), image); // reading writes nothing
    }

    void incompressibleMemberIsStored()
    {
        QByteArray noise(5000, '\0');
        // A fixed seed keeps the noise repeatable. Random bytes do not shrink under deflate, so
        // the writer falls back to a stored member and records level 0.
        QRandomGenerator rng(7);
        for (char &c : noise)
            c = char(rng.bounded(256));
        TZLBArchive a;
        a.createArchive(path(QStringLiteral("noise.kvn")));
        a.addStream(QStringLiteral("noise.bin"), noise);
        const TZLBFileRec r = a.fileItem(0);
        QCOMPARE(r.status, quint8(ZLBFormat::fsStored));
        QCOMPARE(r.csize, r.osize);
        QCOMPARE(r.compressionLevel, quint8(0));
        QCOMPARE(a.extractBytes(0), noise);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("exact") << QStringLiteral("TableList.inf") << 0;
        // Latin letters match regardless of case.
        QTest::newRow("latin case") << QStringLiteral("TABLELIST.INF") << 0;
        QTest::newRow("cyrillic exact") << QStringLiteral("Отчёт.xml") << 1;
        // Cyrillic letters match only exactly; a changed case gives -1.
        QTest::newRow("cyrillic case") << QStringLiteral("отчёт.xml") << -1;
        // A folder part does not match a record saved without a path.
        QTest::newRow("with folder") << QStringLiteral("dir\\TableList.inf") << -1;
        QTest::newRow("absent") << QStringLiteral("klotx.xml") << -1;
    }

    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        TZLBArchive a;
        // Each row writes its own file named after the data tag, because createArchive refuses a
        // file that already exists.
        a.openArchive(make(QStringLiteral("lookup.kvn.%1").arg(QString::fromLatin1(QTest::currentDataTag())), TZLBArchive::fcDefault, false));
        QCOMPARE(a.fileInArchive(name), index);
    }

    void savedPathsHideBareNames()
    {
        TZLBArchive a;
        a.setSavePaths(true);
        a.createArchive(path(QStringLiteral("paths.kvn")));
        a.addStream(QStringLiteral("C:\\report\\waste_fact.xml"), kXml);
        QCOMPARE(a.fileItem(0).pathText(), QStringLiteral("\\report\\"));
        // Lookup ignores the drive and the letter case of the folder.
        QCOMPARE(a.fileInArchive(QStringLiteral("D:\\REPORT\\waste_fact.xml")), 0);
        TZLBArchive reader;
        reader.openArchive(path(QStringLiteral("paths.kvn")));
        // Once a record has a path, its bare name alone no longer finds it.
        QCOMPARE(reader.fileInArchive(QStringLiteral("waste_fact.xml")), -1);
    }

    // A whole-file checksum or size failure gives the corrupted message. A CRC-valid archive whose
    // trailer or record values cannot fit the file gives the list message.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QString>("error");
        const QString corrupted = QStringLiteral("The archive file appears to be corrupted");
        const QString list = QStringLiteral("Unable to read archive file list");
        QTest::newRow("one byte changed") << QByteArray("flip") << corrupted;
        QTest::newRow("trailer CRC damaged") << QByteArray("trailer") << corrupted;
        QTest::newRow("trailer count damaged") << QByteArray("trailercount") << list;
        QTest::newRow("truncated") << QByteArray("truncate") << corrupted;
        QTest::newRow("shorter than a trailer") << QByteArray("tiny") << corrupted;
        QTest::newRow("missing file") << QByteArray("missing") << QStringLiteral("Archive file not found");
        QTest::newRow("absurd FileCount") << QByteArray("count") << list;
        QTest::newRow("negative FileCount") << QByteArray("negcount") << list;
        QTest::newRow("ArchiveSize past the end") << QByteArray("archivesize") << list;
        QTest::newRow("negative ArchiveSize") << QByteArray("negarchivesize") << list;
        QTest::newRow("registry not a zlib stream") << QByteArray("rawflag") << list;
        QTest::newRow("start past the member area") << QByteArray("start") << list;
        QTest::newRow("csize past the member area") << QByteArray("csize") << list;
        QTest::newRow("absurd osize") << QByteArray("osize") << list;
        QTest::newRow("stored osize past the member area") << QByteArray("storedosize") << list;
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QString, error);
        const QString file = make(QStringLiteral("bad-%1.kvn").arg(QString::fromLatin1(damage)), TZLBArchive::fcDefault, true);
        QByteArray image = readAll(file);
        // Each branch damages the image in one way. Only setTrailerInt and rawflag refresh the
        // CRC; the others leave it stale.
        if (damage == "flip")
            image[10] = char(image[10] ^ 1);
        else if (damage == "trailer")
            image[image.size() - 36] = char(image[image.size() - 36] ^ 0x40);
        else if (damage == "trailercount")
            image[image.size() - 30] = char(image[image.size() - 30] ^ 0x40);
        else if (damage == "truncate")
            image.chop(100);
        else if (damage == "tiny")
            image = image.right(20);
        else if (damage == "missing")
            QFile::remove(file);
        else if (damage == "count")
            setTrailerInt(image, 4, 0x7fffffff);
        else if (damage == "negcount")
            setTrailerInt(image, 4, -1);
        else if (damage == "archivesize")
            setTrailerInt(image, 16, image.size());
        else if (damage == "negarchivesize")
            setTrailerInt(image, 16, -532);
        else if (damage == "rawflag") {
            // The byte at trailer offset 20 now claims a zlib registry while the records are raw.
            image[image.size() - 16] = 1;
            fixCrc(image);
        }
        // The missing case must not be written back, or the file would appear again.
        if (damage != "missing")
            writeAll(file, image);
        // Record patches come after the write because patchRecord reads the file from disk, and it
        // can find records only because make was asked for a raw registry.
        if (damage == "start")
            patchRecord(file, 1, [](TZLBFileRec &r) { r.start = 0x7ffffff0; });
        else if (damage == "csize")
            patchRecord(file, 1, [](TZLBFileRec &r) { r.csize += 10000; });
        else if (damage == "osize")
            patchRecord(file, 1, [](TZLBFileRec &r) { r.osize = 0x7fffffff; });
        else if (damage == "storedosize")
            patchRecord(file, 0, [](TZLBFileRec &r) { r.status = ZLBFormat::fsStored; r.osize = 1 << 30; });

        TZLBArchive a;
        QCOMPARE(errorOf([&] { a.openArchive(file); }), error);
        // A refused open leaves no half-open state: there are no records, and lookups still report
        // that no archive is open.
        QVERIFY(!a.isOpen());
        QCOMPARE(a.fileCount(), 0);
        QCOMPARE(errorOf([&] { a.fileInArchive(QStringLiteral("TableList.inf")); }), QStringLiteral("No archive is currently open"));
    }

    void damagedMembers()
    {
        const QString file = make(QStringLiteral("members.kvn"), TZLBArchive::fcDefault, true);
        TZLBArchive probe;
        probe.openArchive(file);
        const TZLBFileRec xml = probe.fileItem(1);
        // The probe only supplies member 1's start and is closed before the file is rewritten.
        probe.closeArchive();

        // A damaged zlib stream under a valid trailer.
        QByteArray image = readAll(file);
        // Bytes 2 to 11 follow the two-byte zlib header, so the stream cannot be decoded while its
        // header still looks normal.
        for (int i = 2; i < 12; ++i)
            image[xml.start + i] = char(0xff);
        // The trailer CRC is refreshed so that opening succeeds and only decompression fails.
        fixCrc(image);
        writeAll(file, image);
        // Member 0 stays decodable, but its recorded CRC no longer matches its content.
        patchRecord(file, 0, [](TZLBFileRec &r) { r.crc ^= 1; });

        TZLBArchive a;
        a.openArchive(file);
        // Decoding fails even with CRC checking off, and the message names the member index.
        QCOMPARE(errorOf([&] { a.extractBytes(1); }), QStringLiteral("File (1) is corrupt"));
        QCOMPARE(a.extractBytes(0), kTable); // CRC not checked by default
        a.setCheckCRC(true);
        QCOMPARE(errorOf([&] { a.extractBytes(0); }), QStringLiteral("File (0) failed CRC check"));
        // Valid indexes here are 0 to 2, and both sides out of range give the same error.
        QCOMPARE(errorOf([&] { a.fileItem(3); }), QStringLiteral("Index out of bounds"));
        QCOMPARE(errorOf([&] { a.fileItem(-1); }), QStringLiteral("Index out of bounds"));
    }

    // landsAt is the expected location under the target; an empty value means extraction must
    // refuse with the destination error.
    void extractionStaysInsideTarget_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<bool>("withPath");
        QTest::addColumn<QByteArray>("landsAt");
        QTest::newRow("plain") << QByteArray("a.txt") << QByteArray() << false << QByteArray("a.txt");
        QTest::newRow("saved folder") << QByteArray("a.txt") << QByteArray("\\sub\\") << true << QByteArray("sub/a.txt");
        QTest::newRow("saved folder ignored") << QByteArray("a.txt") << QByteArray("\\sub\\") << false << QByteArray("a.txt");
        QTest::newRow("dot-dot name") << QByteArray("..\\..\\evil.txt") << QByteArray() << false << QByteArray("");
        QTest::newRow("slash name") << QByteArray("../evil.txt") << QByteArray() << false << QByteArray("");
        QTest::newRow("absolute name") << QByteArray("/tmp/evil.txt") << QByteArray() << false << QByteArray("");
        QTest::newRow("dot-dot folder") << QByteArray("evil.txt") << QByteArray("\\..\\..\\") << true << QByteArray("");
        QTest::newRow("drive folder") << QByteArray("evil.txt") << QByteArray("C:\\") << true << QByteArray("");
        QTest::newRow("empty name") << QByteArray() << QByteArray() << false << QByteArray("");
    }

    void extractionStaysInsideTarget()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, folder);
        QFETCH(bool, withPath);
        QFETCH(QByteArray, landsAt);
        const QString file = path(QStringLiteral("x-%1.kvn").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
        {
            // The writer lives in its own scope, so it is gone before the file is patched and
            // reopened.
            TZLBArchive a;
            a.setCompressRegistry(false);
            a.createArchive(file);
            a.addStream(QStringLiteral("placeholder"), "data");
        }
        // The record is rewritten with the row's name and folder, so entries can be tested that
        // addStream was never given.
        patchRecord(file, 0, [&](TZLBFileRec &r) { r.name = name; r.path = folder; });
        QTemporaryDir outer;
        // The target sits two levels below the temporary folder, so a two-step .. escape would
        // land in outer or inner, and the last two checks watch both places.
        const QString target = outer.filePath(QStringLiteral("inner/target"));
        TZLBArchive a;
        a.setExtractWithPath(withPath);
        a.openArchive(file);
        const QString error = errorOf([&] { a.extractAll(target); });
        // A refused entry throws from extractAll instead of being skipped.
        if (landsAt.isEmpty()) {
            QCOMPARE(error, QStringLiteral("Unable to create destination path"));
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(readAll(target + QLatin1Char('/') + QString::fromLatin1(landsAt)), QByteArray("data"));
        }
        QVERIFY(!QFile::exists(outer.filePath(QStringLiteral("evil.txt"))));
        QVERIFY(!QFile::exists(outer.filePath(QStringLiteral("inner/evil.txt"))));
    }

    void writerRules()
    {
        const QString file = path(QStringLiteral("writer.kvn"));
        Recorder events;
        TZLBArchive a;
        a.setEvents(&events);
        // Adding before createArchive throws.
        QCOMPARE(errorOf([&] { a.addStream(QStringLiteral("x"), "y"); }), QStringLiteral("No archive is currently open"));
        a.createArchive(file);
        QVERIFY(!QFile::exists(file)); // nothing until the first member
        a.addStream(QStringLiteral("TableList.inf"), kTable);
        // The duplicate check ignores case, and the message quotes the name being added.
        QCOMPARE(errorOf([&] { a.addStream(QStringLiteral("tablelist.INF"), "again"); }),
                 QStringLiteral("File already exists - tablelist.INF"));
        TZLBArchive other;
        // A second object cannot create over the file that the first one has now written.
        QCOMPARE(errorOf([&] { other.createArchive(file); }), QStringLiteral("File already exists"));

        const QString source = path(QStringLiteral("klotx.xml"));
        writeAll(source, kXml);
        // addFiles does not throw for the missing or the repeated file; the test expects each to
        // be reported through errorLogged.
        a.addFiles({source, path(QStringLiteral("absent.xml")), source});
        QCOMPARE(a.fileCount(), 3);
        QVERIFY(events.lines.contains(QStringLiteral("error Unable to open file (%1)").arg(path(QStringLiteral("absent.xml")))));
        QVERIFY(events.lines.contains(QStringLiteral("error %1 already exists in the archive").arg(QStringLiteral("klotx.xml"))));
        // The registry write is reported at 100 percent under the WritingRegistry stage.
        QVERIFY(events.lines.contains(QStringLiteral("%1 Writing archive registry 100").arg(int(ZLBEvents::Stage::WritingRegistry))));

        // updateStream replaces a member's content by name, and the following checks show that the
        // other members keep theirs.
        a.updateStream(QStringLiteral("TableList.inf"), "Version=4\r\n");
        QCOMPARE(a.extractBytes(0), QByteArray("Version=4\r\n"));
        QCOMPARE(a.extractBytes(1), kXml);
        QCOMPARE(errorOf([&] { a.updateStream(QStringLiteral("nope"), "x"); }), QStringLiteral("File not found in archive"));
        // Deletion matches names regardless of case.
        a.deleteFiles({QStringLiteral("KLOTX.XML")});
        QCOMPARE(a.fileCount(), 1);
        a.renameFileByName(QStringLiteral("TableList.inf"), QStringLiteral("old\\Table.inf"));
        QCOMPARE(a.fileItem(0).pathText(), QStringLiteral("old\\"));
        QCOMPARE(a.fileInArchive(QStringLiteral("old\\table.inf")), 0);

        events.lines.clear();
        TZLBArchive reader;
        reader.setEvents(&events);
        reader.openArchive(file);
        // Opening ends with a Clear event that carries the file path and 0 percent.
        QCOMPARE(events.lines.last(), QStringLiteral("%1 %2 0").arg(int(ZLBEvents::Stage::Clear)).arg(file));
        QVERIFY(events.lines.contains(QStringLiteral("%1 Extracting archive registry 100").arg(int(ZLBEvents::Stage::Opening))));
    }

    void commandLine()
    {
        const QString a = path(QStringLiteral("a.txt")), b = path(QStringLiteral("Б.txt"));
        writeAll(a, QByteArray(2000, 'a'));
        writeAll(b, "b");
        const QString kvn = path(QStringLiteral("cli.kvn"));
        QProcess p;
        // The tool is run with the zlb subcommands; exit code 0 means success, while 1 means
        // failure with the message on standard error.
        p.start(TestFolder::cliPath(), {QStringLiteral("zlb"), QStringLiteral("create"), kvn, QStringLiteral("--raw-registry"), a, b});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        p.start(TestFolder::cliPath(), {QStringLiteral("zlb"), QStringLiteral("list"), kvn});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // The listing is a tab-separated header plus one line per member.
        QCOMPARE(lines.at(0), QStringLiteral("index\tname\tpath\tosize\tcsize\tstart\tcrc\tstatus\tlevel"));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("0\ta.txt\t\t2000\t")));
        // 2000 identical bytes compress and are reported at level 2, while the one-byte file below
        // is stored with csize 1 and level 0.
        QVERIFY(lines.at(1).endsWith(QStringLiteral("\tcompressed\t2")));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("1\tБ.txt\t\t1\t1\t")));
        QVERIFY(lines.at(2).endsWith(QStringLiteral("\tstored\t0")));

        const QString out = path(QStringLiteral("out.txt"));
        // Extraction by name also ignores Latin case.
        p.start(TestFolder::cliPath(), {QStringLiteral("zlb"), QStringLiteral("extract"), kvn, QStringLiteral("A.TXT"), out});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(readAll(out), QByteArray(2000, 'a'));

        p.start(TestFolder::cliPath(), {QStringLiteral("zlb"), QStringLiteral("extract"), kvn, QStringLiteral("c.txt"), out});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed(), QStringLiteral("File not found in archive"));

        // Creating over an existing archive fails in the tool as it does in the class.
        p.start(TestFolder::cliPath(), {QStringLiteral("zlb"), QStringLiteral("create"), kvn, a});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed(), QStringLiteral("File already exists"));
    }
};

// Provides main with a QCoreApplication, which is enough for QProcess and file access.
QTEST_GUILESS_MAIN(TestZLBArchive)
#include "tst_zlbarchive.moc"
