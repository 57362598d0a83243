// Hostile and unusual quarterly reports, imported as a script would: the command line as its own process under an
// address-space guard, checked for its message, exit status, the database afterwards and its peak memory.
#include "ChildRun.h"
#include "ImportFixture.h"
#include "RawArchive.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// These are the opening and closing of a hand-built waste_fact.xml. kHead alone serves the inputs
// that are never meant to be well formed.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<DATAPACKET>\n";
const QByteArray kTail = "</DATAPACKET>\n";
constexpr qint64 MiB = 1024 * 1024;
// A guard only: the engine alone needs a few hundred megabytes of address space; memory is judged by peak RSS.
constexpr qint64 kAddressSpace = 1024 * MiB;

// Object 1 with two waste lines and two catalogue lines is the smallest report that imports.
// hostileInputs imports it first, so a refused import is compared against a database that already
// holds rows.
QuarterReport simpleReport()
{
    QuarterReport r;
    r.wasteFact = {wasteLine(1, 1), wasteLine(1, 2)};
    r.klotx = {klotxLine(1, 1, kCodeA), klotxLine(1, 2, kCodeB)};
    return r;
}

// An archive holding the three files of `report`, with waste_fact.xml replaced by `wasteFact` when given.
QList<RawArchive::Member> membersOf(const QuarterReport &report, std::optional<RawArchive::Member> wasteFact = std::nullopt,
                                    const QByteArray &tableList = {})
{
    // Members are always written in the order TableList.inf, waste_fact.xml, klotx.xml. An empty
    // tableList means the report's own TableList text is used.
    return {RawArchive::compressed("TableList.inf", tableList.isEmpty() ? report.tableList() : tableList),
            wasteFact ? *wasteFact : RawArchive::compressed("waste_fact.xml", report.xml(report.wasteFact)),
            RawArchive::compressed("klotx.xml", report.xml(report.klotx))};
}

} // namespace

class TestHostileImport : public QObject
{
    Q_OBJECT

private slots:
    void hostileInputs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows"); // -1: the database as it was

        // Each message is matched as a substring of stderr, so the path that follows "в архиве" or
        // a line number can be left out. Together the rows cover the limits of 256 MB per file,
        // 1024 MB per archive, 65536 declared files, 65536 characters in a row, 256 levels of
        // nesting, a million ROW records, 5000 objects and 1000 characters for NAMENV.
        QTest::newRow("member inflating to 300 MB") << "bomb" << 1
                                                    << "Файл слишком велик: 300.0 МБ, допускается не более 256 МБ.\nФайл waste_fact.xml в архиве " << -1;
        // The member declares 4096 bytes but inflates to 64 MB. The reader must stop at the
        // declared size, so the XML ends early instead of memory growing.
        QTest::newRow("member declaring 4 KB, inflating to 64 MB")
            << "declared-short" << 1 << "Файл не является правильным XML-документом (Premature end of document.).\nФайл waste_fact.xml в архиве " << -1;
        // The member declares 200 MB but holds about 600 KB of text, and the shortfall is reported
        // as a damaged file.
        QTest::newRow("member declaring 200 MB, holding 600 KB") << "declared-long" << 1 << "Файл поврежден.\nФайл waste_fact.xml в архиве " << -1;
        QTest::newRow("registry declaring a million files")
            << "registry" << 1 << "В архиве объявлено слишком много файлов: допускается не более 65536.\nФайл " << -1;
        // QFile::resize pads the archive to 1536 MB without the test writing that much data. The
        // size alone must trigger the 1024 MB refusal.
        QTest::newRow("archive file of 1.5 GB (sparse)") << "big-archive" << 1 << "Файл архива слишком велик: допускается не более 1024 МБ." << -1;
        QTest::newRow("folder file of 1200 MB (sparse)") << "sparse" << 1
                                                         << "Файл слишком велик: 1200.0 МБ, допускается не более 256 МБ.\nФайл waste_fact.xml." << -1;
        QTest::newRow("attribute of 10 MB") << "long-element" << 1
                                            << "Слишком длинный элемент или текст: более 65536 символов подряд.\nФайл waste_fact.xml, строка 3" << -1;
        QTest::newRow("elements nested 100,000 deep") << "deep" << 1 << "Элементы вложены глубже 256 уровней.\nФайл waste_fact.xml, строка" << -1;
        QTest::newRow("more than a million records") << "records" << 1 << "В файле более 1000000 записей ROW.\nФайл waste_fact.xml в архиве " << -1;
        QTest::newRow("more than 5000 objects") << "objects" << 1
                                                << "Объектов негативного воздействия (разных IDP) в квартале больше 5000.\nФайл waste_fact.xml в архиве "
                                                << -1;
        QTest::newRow("name and address too long for their column")
            << "overlong" << 1 << "Текст из атрибутов NAMENV и ADRP длиннее допустимого: 1206 символов, в поле NAMENV таблицы OBJECTSNV "
                                  "помещается не более 1000.\nФайл waste_fact.xml в архиве " << -1;
        // With --yes the deletion question is answered, so the two rows imported earlier are
        // replaced by this report's two rows.
        QTest::newRow("TableList.inf with a UTF-8 byte-order mark") << "bom" << 0 << "Данные по кварталу успешно импортированы" << 2;
        QTest::newRow("members declaring UTF-8") << "utf8" << 0 << "Данные по кварталу успешно импортированы" << 2;
    }

    void hostileInputs()
    {
        QFETCH(QString, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(int, rows);
        ImportFixture f;
        QCOMPARE(int(f.importFolder(simpleReport()).outcome), int(ImportResult::Outcome::Imported));
        const QString before = f.snapshot();

        const QuarterReport report = simpleReport();
        const QString kvn = f.sources.filePath(QStringLiteral("hostile.kvn"));
        QString folder;
        if (input == QLatin1String("bomb")) {
            // 300 MB of spaces deflates to a small member whose declared size is accurate, so only
            // the 256 MB limit stops it.
            RawArchive::write(kvn, membersOf(report, RawArchive::Member{"waste_fact.xml", RawArchive::deflateFilled(kHead, ' ', 300 * MiB), 300 * MiB}));
        } else if (input == QLatin1String("declared-short")) {
            RawArchive::Member m{"waste_fact.xml", RawArchive::deflateFilled(kHead, ' ', 64 * MiB), 4096};
            RawArchive::write(kvn, membersOf(report, m));
        } else if (input == QLatin1String("declared-long")) {
            // Comments of random digits: they do not compress much, so the declared size passes the ratio check.
            QByteArray text = kHead;
            // The loop stops at the first comment that pushes the text past 600 KB, so the final
            // length is slightly above that.
            while (text.size() < 600 * 1024)
                text += "<!-- " + QByteArray::number(QRandomGenerator::global()->generate64()) + " -->\n";
            // The declared 200 MB is false, but the real payload stays well under every size
            // limit.
            RawArchive::write(kvn, membersOf(report, RawArchive::Member{"waste_fact.xml", ZLBFormat::deflateBytes(text, 9), 200 * MiB}));
        } else if (input == QLatin1String("registry")) {
            // Going by the row name, the third argument is the number of files the registry
            // declares, while only the three real members are written.
            RawArchive::write(kvn, membersOf(report), 1'000'000);
        } else if (input == QLatin1String("big-archive")) {
            RawArchive::write(kvn, membersOf(report));
            QFile file(kvn);
            // The real members stay at the front and the file is padded out to 1536 MB.
            QVERIFY(file.resize(1536 * MiB));
        } else if (input == QLatin1String("sparse")) {
            // folderOf writes the report as loose files, and a non-empty folder switches the
            // command line below to --folder.
            folder = f.folderOf(report);
            QFile file(QDir(folder).filePath(QStringLiteral("waste_fact.xml")));
            // 1200 MB exceeds the 256 MB per-file limit, and the message gives the size as 1200.0
            // MB.
            QVERIFY(file.resize(1200 * MiB));
        } else if (input == QLatin1String("long-element")) {
            folder = f.folderOf(report);
            QFile file(QDir(folder).filePath(QStringLiteral("waste_fact.xml")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(kHead + "<ROW PQ=\"1\" NAMENV=\"" + QByteArray(10 * MiB, 'x') + "\"/>\n" + kTail);
        } else if (input == QLatin1String("deep")) {
            folder = f.folderOf(report);
            QFile file(QDir(folder).filePath(QStringLiteral("waste_fact.xml")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file holds 100000 unclosed <a> elements, so the refusal must come from the depth
            // limit of 256 before the missing closing tags matter.
            QByteArray deep;
            for (int i = 0; i < 100000; ++i)
                deep += "<a>";
            file.write(kHead + deep);
        } else if (input == QLatin1String("records")) {
            QByteArray text = kHead;
            // Each ROW line is 41 bytes, so 1'000'001 of them take about 41 MB, and reserving 50
            // MB avoids repeated reallocation.
            text.reserve(50 * MiB);
            // The <= bound runs 1'000'001 times, one record past the limit of a million.
            for (int i = 0; i <= 1'000'000; ++i)
                text += "<ROW PQ=\"1\" IDP=\"1\" NAMENV=\"a\" ADRP=\"\"/>\n";
            text += kTail;
            RawArchive::write(kvn, membersOf(report, RawArchive::compressed("waste_fact.xml", text)));
        } else if (input == QLatin1String("objects")) {
            QuarterReport r = report;
            // IDP values 2 to 5001 add 5000 objects to object 1, giving 5001 in all, one over the
            // limit of 5000.
            for (int idp = 2; idp <= 5001; ++idp)
                r.wasteFact << wasteLine(idp, idp + 1);
            RawArchive::write(kvn, membersOf(r));
        } else if (input == QLatin1String("overlong")) {
            QuarterReport r = report;
            // Each part is 600 characters of one non-Latin letter. The name, " - (", the address
            // and ") " add up to 600 + 4 + 600 + 2 = 1206 characters, over the 1000 that the
            // NAMENV column holds.
            r.wasteFact << wasteLine(2, 3, {{QStringLiteral("NAMENV"), QString(600, QChar(0x0416))}, {QStringLiteral("ADRP"), QString(600, QChar(0x0416))}});
            RawArchive::write(kvn, membersOf(r));
        } else if (input == QLatin1String("bom")) {
            // A UTF-8 byte-order mark comes before the first key, and the import must still read
            // Version and YEAR_ and succeed.
            RawArchive::write(kvn, membersOf(report, std::nullopt, "\xEF\xBB\xBFVersion=3.9.3.0\r\nYEAR_=2016\r\n"));
        } else if (input == QLatin1String("utf8")) {
            QuarterReport r = report;
            // With the members declared as UTF-8, the numero sign in NAMENV must come back
            // unchanged from the database.
            r.encoding = "UTF-8";
            r.wasteFact[0] = wasteLine(1, 1, {{QStringLiteral("NAMENV"), QStringLiteral("Цех №1")}});
            RawArchive::write(kvn, membersOf(r));
        }

        const int yearId = f.target.yearId;
        // The test's database handle is released so that the child process can open the same
        // folder.
        f.dm.reset(); // the command line is another process
        QStringList arguments{QStringLiteral("--dir"), f.folder.path(), QStringLiteral("--yes"), QStringLiteral("import"), QString::number(yearId),
                              QStringLiteral("1")};
        arguments << (folder.isEmpty() ? QStringList{QStringLiteral("--kvn"), kvn} : QStringList{QStringLiteral("--folder"), folder});
        // The command line runs as a child under the 1024 MB address-space guard. run carries
        // stderr, the exit status and the peak resident size.
        const ChildRun run = ChildRun::run(TestFolder::cliPath(), arguments, kAddressSpace);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(run.exitCode, exitCode);
        // Every input, including the 300 MB and 1.2 GB ones, must stay below 100 MB of peak
        // resident memory.
        QVERIFY2(run.peakKb < 100 * 1024, qPrintable(QStringLiteral("peak %1 KB").arg(run.peakKb)));

        // The database is reopened from disk so that the checks below see what the child
        // committed.
        f.dm = std::make_unique<TDM>(f.folder.path());
        f.dm->openWorking();
        // For refused inputs the whole snapshot must equal the one taken before, so no partial
        // rows or objects may remain.
        if (rows < 0) {
            QCOMPARE(f.snapshot(), before);
        } else {
            QCOMPARE(f.quarterRows(), rows);
            // Only the UTF-8 case sets the name itself; the other successful inputs keep
            // simpleReport's name for object 1.
            QCOMPARE(f.scalar(QStringLiteral("select NAMENV from OBJECTSNV where ID_NV=1")).toString(),
                     input == QLatin1String("utf8") ? QStringLiteral("Цех №1") : QStringLiteral("Цех 1"));
        }
    }
};

QTEST_GUILESS_MAIN(TestHostileImport)
#include "tst_hostileimport.moc"
