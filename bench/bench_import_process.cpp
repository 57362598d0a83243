// The import as a user runs it from a script: the whole `kestrivan-2tp-cli import` process, from the archive
// until exit, against the engine's floor (bench_import_floor storing the same finished rows with one prepared
// INSERT in one transaction) in the same run; peak resident memory (VmHWM) of each process; time against the
// number of lines; and an archive bomb.
//
// bench_import_process [--quick]   (--quick: 10,000 lines only)

#include "BenchUtil.h"
#include "ChildRun.h"
#include "RawArchive.h"

#include "Sql.h"
#include "TDM.h"
#include "TZLBArchive.h"
#include "WasteRow.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

// Both paths come from the K2TP_CLI and K2TP_FLOOR compile definitions, and every child process in
// this benchmark is started from one of them.
const QString kCli = QStringLiteral(K2TP_CLI);
const QString kFloor = QStringLiteral(K2TP_FLOOR);

// One buffered stream over stdout serves the whole run, so main flushes it after each block to get
// the text out before the next slow step.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Takes the list by value and sorts the copy, then returns the element at size / 2; with 5 values
// {30, 10, 20, 50, 40} it sorts them and returns index 2, which is 30; with an even count it
// returns the upper of the two middle values.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Runs a child that must succeed: any nonzero exit stops the whole benchmark and prints the
// child's stderr, so callers only ever see successful results.
ChildRun mustRun(const QString &program, const QStringList &arguments)
{
    const ChildRun r = ChildRun::run(program, arguments);
    if (r.exitCode != 0)
        qFatal("%s %s failed (%d): %s", qPrintable(program), qPrintable(arguments.join(u' ')), r.exitCode, r.err.constData());
    return r;
}

// A program folder made by the program's own init, with one organization and its year 2016; copied for each run.
struct Template
{
    // Holds the template's database files and is removed with the Template; each run copies these
    // files instead of repeating init.
    QTemporaryDir dir;
    // The id printed by year-add; it is passed as the year to every import.
    int yearId = 0;
    // Up to 500 FKKO codes, in code order, that makeArchive cycles through for the waste lines.
    QStringList codes;

    // The steps depend on each other in order: init creates the folder, org-add prints the new
    // organization's id, and year-add is given that id and prints the year's id. Only after that
    // is the service database opened in this process to read the codes.
    Template()
    {
        mustRun(kCli, {QStringLiteral("--dir"), dir.path(), QStringLiteral("init")});
        const QByteArray org = mustRun(kCli, {QStringLiteral("--dir"), dir.path(), QStringLiteral("org-add"), QStringLiteral("Большая")}).out.trimmed();
        yearId = mustRun(kCli, {QStringLiteral("--dir"), dir.path(), QStringLiteral("year-add"), QString::fromLatin1(org),
                                QStringLiteral("2016"), QStringLiteral("--no-copy")})
                     .out.trimmed()
                     .toInt();
        TDM dm(dir.path());
        dm.openService();
        QSqlQuery q = Sql::exec(dm.service(), QStringLiteral("select first 500 FKKO from FKKO_2014 order by FKKO"));
        while (q.next())
            codes << q.value(0).toString();
    }

    // A fresh copy of the folder's databases.
    QString copy(QTemporaryDir &into) const
    {
        // Copies only the plain files at the top of the template folder into `into`, which is
        // always a freshly made temporary folder here, and returns that folder's path to be used
        // as --dir.
        QDirIterator it(dir.path(), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile::copy(it.filePath(), QDir(into.path()).filePath(it.fileName()));
        }
        return into.path();
    }
};

// A .kvn of `lines` waste lines over 50 objects, as the exporting program writes it.
QString makeArchive(const QString &folder, int lines, const QStringList &codes)
{
    // Line id goes to object idp = 1 + id % 50, so ids 49, 50 and 51 land on objects 50, 1 and 2.
    // FORMING takes id % 97 before ",125", so id 100 gives "3,125". Both a comma and a dot are
    // used as the decimal separator across the attributes.
    constexpr int objects = 50;
    QString wasteFact = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<DATAPACKET>\n");
    QString klotx = wasteFact;
    for (int id = 1; id <= lines; ++id) {
        const int idp = 1 + id % objects;
        wasteFact += QStringLiteral("<ROW PQ=\"1\" IDP=\"%1\" NAMENV=\"Площадка № %1\" ADRP=\"г. Тверь, ул. Заводская, %1\" ID=\"%2\" "
                                    "FORMING=\"%3,125\" ARRIVAL=\"1.5\" ISPOTX=\"0,25\" SOTX=\"\" DRPREDISP=\"2,5\" DRPREDOB=\"0.75\" RAZM=\"1,0625\"/>\n")
                         .arg(idp)
                         .arg(id)
                         .arg(id % 97);
        // Each klotx row shares IDP and ID with its waste_fact row. It takes code id %
        // codes.size() from the template's list and a KL_OP from 1 to 5.
        klotx += QStringLiteral("<ROW IDP=\"%1\" ID=\"%2\" KTV786=\"%3\" NAME=\"Отход %2\" KL_OP=\"%4\"/>\n")
                     .arg(idp)
                     .arg(id)
                     .arg(codes.at(id % codes.size()))
                     .arg(1 + id % 5);
    }
    wasteFact += QStringLiteral("</DATAPACKET>\n");
    klotx += QStringLiteral("</DATAPACKET>\n");
    // The file is named after the line count, so each size gets its own archive in the work
    // folder; any earlier file of that name is removed before the archive is created.
    const QString kvn = QDir(folder).filePath(QStringLiteral("q%1.kvn").arg(lines));
    QFile::remove(kvn);
    // The XML is built as QString and encoded to windows-1251 here, to match the encoding its
    // header declares.
    QStringEncoder ansi("windows-1251");
    TZLBArchive a;
    a.createArchive(kvn);
    // YEAR_=2016 matches the year that Template adds.
    a.addStream(QStringLiteral("TableList.inf"), "Version=3.9.3.0\r\nYEAR_=2016\r\n");
    a.addStream(QStringLiteral("waste_fact.xml"), ansi.encode(wasteFact));
    a.addStream(QStringLiteral("klotx.xml"), ansi.encode(klotx));
    return kvn;
}

// Imports into quarter 1 of the template's year on a fresh copy made in `folder`. The exit code is
// not checked here, because the bomb runs expect a refusal and report whatever status they get.
ChildRun importRun(const Template &t, const QString &kvn, QTemporaryDir &folder)
{
    const QString dir = t.copy(folder);
    return ChildRun::run(kCli, {QStringLiteral("--dir"), dir, QStringLiteral("--yes"), QStringLiteral("import"), QString::number(t.yearId),
                                QStringLiteral("1"), QStringLiteral("--kvn"), kvn});
}

// The rows an import stored, as the floor program reads them.
QByteArray finishedRows(const QString &folder, int yearId)
{
    // The same columns in the same order as the floor program's list, since that program maps
    // tab-separated fields to columns by position. A NULL becomes an empty field, which the floor
    // turns back into NULL. Ordering by _ID_2TPQ keeps the rows in the order the import stored
    // them.
    QStringList columns{QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR"), QStringLiteral("QUARTER"), QStringLiteral("ID_ROW"),
                        QStringLiteral("ID_OBJECTNV"), QStringLiteral("NAME"), QStringLiteral("FKKO"), QStringLiteral("DANGERCLASS")};
    columns += WasteGraph::columns();
    QByteArray rows;
    TDM dm(folder);
    dm.openWorking();
    QSqlQuery q = Sql::exec(dm.working(), QStringLiteral("select %1 from \"2TP_QUARTERS\" where ID_YEAR=? order by \"_ID_2TPQ\"")
                                              .arg(columns.join(QStringLiteral(", "))),
                            {yearId});
    while (q.next()) {
        QByteArrayList fields;
        for (int i = 0; i < columns.size(); ++i)
            fields << (q.value(i).isNull() ? QByteArray() : q.value(i).toString().toUtf8());
        rows += fields.join('\t') + '\n';
    }
    return rows;
}

// Converts kilobytes to megabytes with one decimal, so 153600 KB prints as "150.0 MB".
QString mb(qint64 kb)
{
    return QString::number(double(kb) / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    QTemporaryDir work;
    // Built once, so init, org-add and year-add are outside every timing; each timed run works on
    // its own copy.
    const Template t;

    // 10,000 lines: the import process against the floor process, interleaved, median of 5 each.
    const QString kvn10 = makeArchive(work.path(), 10000, t.codes);
    // --keep DIR: leave a program folder and the archive there, to look at one import closely.
    if (const qsizetype keep = app.arguments().indexOf(QStringLiteral("--keep")); keep > 0 && keep + 1 < app.arguments().size()) {
        // The copy is kept and renamed to the target as a program folder that has not been
        // imported into. The import runs in a second, temporary copy, and only its stored rows are
        // written to rows.tsv beside the archive.
        QTemporaryDir copy;
        copy.setAutoRemove(false);
        const QString target = app.arguments().at(keep + 1);
        QDir().rename(t.copy(copy), target);
        QFile::copy(kvn10, QDir(target).filePath(QStringLiteral("q.kvn")));
        QTemporaryDir imported;
        if (importRun(t, kvn10, imported).exitCode == 0) {
            QFile rows(QDir(target).filePath(QStringLiteral("rows.tsv")));
            rows.open(QIODevice::WriteOnly);
            rows.write(finishedRows(imported.path(), t.yearId));
        }
        out() << "year " << t.yearId << "\n";
        return 0;
    }
    QList<double> importMs, floorMs, importCpu, floorCpu;
    qint64 importPeak = 0, floorPeak = 0;
    QString rowsFile;
    int stored = 0;
    // Each of the 5 runs imports into copy a and then runs the floor on copy b, so the two
    // alternate under similar machine conditions. The floor's rows file is written once, from the
    // first import, and reused by every later floor run.
    for (int run = 0; run < 5; ++run) {
        QTemporaryDir a, b;
        const ChildRun imported = importRun(t, kvn10, a);
        if (imported.exitCode != 0)
            qFatal("import failed (%d): %s", imported.exitCode, imported.err.constData());
        importMs << imported.ms;
        importCpu << imported.cpuMs;
        // The peak is the largest of the runs, not a median.
        importPeak = std::max(importPeak, imported.peakKb);
        if (rowsFile.isEmpty()) {
            const QByteArray rows = finishedRows(a.path(), t.yearId);
            // One line per stored row, so counting newlines gives the number of rows the import
            // stored.
            stored = int(rows.count('\n'));
            rowsFile = QDir(work.path()).filePath(QStringLiteral("rows.tsv"));
            QFile f(rowsFile);
            f.open(QIODevice::WriteOnly);
            f.write(rows);
        }
        const ChildRun floor = mustRun(kFloor, {t.copy(b), rowsFile});
        floorMs << floor.ms;
        floorCpu << floor.cpuMs;
        floorPeak = std::max(floorPeak, floor.peakKb);
    }
    out() << "10,000 lines over 50 objects (" << stored << " rows stored), whole processes, median of 5 each, interleaved:\n";
    out().flush();
    report(QStringLiteral("  kestrivan-2tp-cli import --kvn"), median(importMs));
    report(QStringLiteral("  engine floor (one prepared INSERT, one transaction)"), median(floorMs));
    // The ratio of the two medians: 900 ms against 300 ms prints 3.00.
    out() << "  ratio import / floor: " << QString::number(median(importMs) / median(floorMs), 'f', 2) << "\n";
    out() << "  processor time (user + system), median: import " << QString::number(median(importCpu), 'f', 0) << " ms, floor "
          << QString::number(median(floorCpu), 'f', 0) << " ms, ratio " << QString::number(median(importCpu) / median(floorCpu), 'f', 2)
          << "\n";
    out() << "  peak resident memory: import " << mb(importPeak) << ", floor " << mb(floorPeak) << "\n";
    out().flush();
    // With --quick the line-count and bomb sections are skipped.
    if (quick)
        return 0;

    // Time against lines; memory of the largest.
    out() << "time and peak memory against lines (median of 3):\n";
    // Time per 1000 lines is the median times 1000 / lines, so 2000 ms for 25,000 lines prints
    // 80.0.
    for (const int lines : {10000, 25000, 50000}) {
        const QString kvn = makeArchive(work.path(), lines, t.codes);
        QList<double> ms, cpu;
        qint64 peak = 0;
        for (int run = 0; run < 3; ++run) {
            QTemporaryDir a;
            const ChildRun r = importRun(t, kvn, a);
            if (r.exitCode != 0)
                qFatal("import failed (%d): %s", r.exitCode, r.err.constData());
            ms << r.ms;
            cpu << r.cpuMs;
            peak = std::max(peak, r.peakKb);
        }
        out() << "  " << lines << " lines (" << QFileInfo(kvn).size() / 1024 << " KB archive): " << QString::number(median(ms), 'f', 0)
              << " ms, " << QString::number(median(ms) * 1000.0 / lines, 'f', 1) << " ms per 1000 lines, processor " << QString::number(median(cpu) * 1000.0 / lines, 'f', 1)
              << " ms per 1000 lines, peak " << mb(peak) << "\n";
        out().flush();
    }

    // A bomb: a member of about 1 MB that inflates to 1 GiB; and one that declares 255 MB, under the limit.
    out() << "archive bombs (refused; exit status, time, peak memory):\n";
    // The XML prologue that starts the waste_fact bomb member and the otherwise empty klotx
    // packet.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<DATAPACKET>\n";
    // 1 << 30 bytes is 1 GiB and 255 << 20 is 255 MiB; each size is written over the same bomb.kvn
    // path in turn.
    for (const qint64 size : {qint64(1) << 30, qint64(255) << 20}) {
        const QString bomb = QDir(work.path()).filePath(QStringLiteral("bomb.kvn"));
        RawArchive::write(bomb, {RawArchive::compressed("TableList.inf", "Version=3.9.3.0\r\nYEAR_=2016\r\n"),
                                 RawArchive::Member{"waste_fact.xml", RawArchive::deflateFilled(head, ' ', size), size, false},
                                 RawArchive::compressed("klotx.xml", head + "</DATAPACKET>\n")});
        QTemporaryDir a;
        const ChildRun r = importRun(t, bomb, a);
        // size >> 20 prints 1024 and 255 for the two sizes. The child's stderr is collapsed onto
        // one line by simplified().
        out() << "  " << QFileInfo(bomb).size() / 1024 << " KB archive inflating to " << (size >> 20) << " MB: exit " << r.exitCode << ", "
              << QString::number(r.ms, 'f', 0) << " ms, peak " << mb(r.peakKb) << "\n    "
              << QString::fromUtf8(r.err).simplified() << "\n";
        out().flush();
    }
    return 0;
}
