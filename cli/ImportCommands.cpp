/*
 * Implements the `zlb` command, which lists, extracts from or creates a ZLB archive, and the
 * `import` command, which loads one quarter into a reporting year from an archive or from a
 * folder. `zlb` chooses one of three helpers by its first positional and turns any ZLBError they
 * raise into a message and exit 1. Archive creation reports each file's problem through
 * CliZLBEvents as it happens and exits 1 if any was logged. `import` checks every argument before
 * opening the databases, reads the year's organization and name, and runs QuarterImport with an
 * ExcludeObjects review that clears the listed objects' import tick.
 */
#include "Cli.h"

#include "QuarterImport.h"
#include "Sql.h"
#include "TDM.h"
#include "TZLBArchive.h"
#include "YearOps.h"
#include "ZLBError.h"

#include <QSet>
#include <QTextStream>

namespace Cli {

namespace {

// Problems of a many-file operation go to stderr as they come.
class CliZLBEvents : public ZLBEvents
{
public:
    explicit CliZLBEvents(Messenger &messenger) : m_messenger(messenger) {}
    // Forwards each problem to stderr at once and remembers that one occurred, so zlbCreate can
    // exit 1 even though the archive was written.
    void errorLogged(const QString &text) override
    {
        m_messenger.error(text);
        m_logged = true;
    }
    bool logged() const { return m_logged; }

private:
    Messenger &m_messenger;
    bool m_logged = false;
};

// Form "list ARCHIVE". The CRC prints as 8 zero-padded lowercase hex digits (0x1a2b gives
// "00001a2b"), and any status other than fsStored prints as "compressed".
int zlbList(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({});
    TZLBArchive archive;
    archive.openArchive(args.at(1));
    QList<QVariantList> rows;
    for (int i = 0; i < archive.fileCount(); ++i) {
        const ZLBFormat::TZLBFileRec r = archive.fileItem(i);
        rows.append({i, r.nameText(), r.pathText(), r.osize, r.csize, r.start,
                     QStringLiteral("%1").arg(r.crc, 8, 16, QLatin1Char('0')),
                     r.status == ZLBFormat::fsStored ? QStringLiteral("stored") : QStringLiteral("compressed"),
                     int(r.compressionLevel)});
    }
    printListing(*c.out,
                 {QStringLiteral("index"), QStringLiteral("name"), QStringLiteral("path"), QStringLiteral("osize"),
                  QStringLiteral("csize"), QStringLiteral("start"), QStringLiteral("crc"), QStringLiteral("status"),
                  QStringLiteral("level")},
                 rows);
    return Done;
}

// Form "extract ARCHIVE NAME DEST". CRC checking is switched on before the archive is opened, and
// DEST is echoed only after extractFileByName has returned.
int zlbExtract(Context &c, const Args &args)
{
    args.expectCount(4, 4);
    args.expectOptions({});
    TZLBArchive archive;
    archive.setCheckCRC(true);
    archive.openArchive(args.at(1));
    archive.extractFileByName(args.at(2), args.at(3));
    *c.out << args.at(3) << '\n';
    return Done;
}

// Form "create ARCHIVE FILE…" with at least one file. The events object must be attached before
// createArchive and addFiles, or their problems would not reach stderr.
int zlbCreate(Context &c, const Args &args)
{
    args.expectCount(3, -1);
    args.expectOptions({QStringLiteral("--stored"), QStringLiteral("--raw-registry")});
    CliZLBEvents events(*c.messenger);
    TZLBArchive archive;
    archive.setEvents(&events);
    if (args.has(QStringLiteral("--stored")))
        archive.setCompressionLevel(TZLBArchive::fcNone);
    archive.setCompressRegistry(!args.has(QStringLiteral("--raw-registry")));
    archive.createArchive(args.at(1));
    archive.addFiles(args.from(2));
    *c.out << args.at(1) << '\n';
    return events.logged() ? Refused : Done;
}

// The action is positional 0, so each helper counts it in its expected count. Only the three
// dispatch calls are inside the try; an unknown action falls through to a usage error (exit 2). A
// UsageError from a helper is not caught here.
int zlb(Context &c, const Args &args)
{
    if (args.count() < 1)
        throw UsageError{QStringLiteral("Не указано действие: list, extract или create.")};
    const QString action = args.at(0);
    try {
        if (action == QLatin1String("list"))
            return zlbList(c, args);
        if (action == QLatin1String("extract"))
            return zlbExtract(c, args);
        if (action == QLatin1String("create"))
            return zlbCreate(c, args);
    } catch (const ZLBError &e) {
        c.messenger->error(e.text());
        return Refused;
    }
    throw UsageError{QStringLiteral("Неизвестное действие: %1").arg(action)};
}

// --exclude: the listed object numbers lose their "Импорт" tick.
class ExcludeObjects : public ObjectsReview
{
public:
    explicit ExcludeObjects(QSet<int> excluded) : m_excluded(std::move(excluded)) {}
    // Only the import flag of objects whose idNv is in the set is cleared; the others keep their
    // flags. The review always returns Continue.
    Decision review(QList<QuarterObject> &objects) override
    {
        for (QuarterObject &o : objects)
            if (m_excluded.contains(o.idNv))
                o.import = false;
        return Decision::Continue;
    }

private:
    QSet<int> m_excluded;
};

// Form "YEARID Q --kvn FILE | --folder DIR [--exclude N,…]". All usage checks run before c.open(),
// so bad usage never opens the databases.
int import(Context &c, const Args &args)
{
    args.expectCount(2, 2);
    args.expectOptions({QStringLiteral("--kvn"), QStringLiteral("--folder"), QStringLiteral("--exclude")});
    const int yearId = args.id(0);
    bool ok = false;
    const int quarter = args.at(1).toInt(&ok);
    if (!ok || quarter < 1 || quarter > 4)
        throw UsageError{QStringLiteral("Квартал должен быть числом от 1 до 4: %1").arg(args.at(1))};
    const bool kvn = args.has(QStringLiteral("--kvn")), folder = args.has(QStringLiteral("--folder"));
    // The test kvn == folder rejects both options given as well as neither.
    if (kvn == folder)
        throw UsageError{QStringLiteral("Укажите одно из: --kvn FILE или --folder DIR.")};
    QSet<int> excluded;
    if (args.has(QStringLiteral("--exclude"))) {
        // "3, 5,,7" yields {3, 5, 7}: empty parts are dropped and each part is trimmed. Any
        // non-number is a usage error.
        for (const QString &part : args.option(QStringLiteral("--exclude")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int idp = part.trimmed().toInt(&ok);
            if (!ok)
                throw UsageError{QStringLiteral("Неверный номер объекта в --exclude: %1").arg(part)};
            excluded.insert(idp);
        }
    }
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    // The year row supplies the organization id and the YEAR text for the ImportTarget. If no row
    // exists, the command exits 1 via notFound.
    QSqlQuery year = Sql::exec(dm->working(), QStringLiteral("select ID_ORG, \"YEAR\" from Years where \"_ID_YEAR\"=?"), {yearId});
    if (!year.next())
        return notFound(c, yearId);
    const ImportTarget target{year.value(0).toInt(), yearId, year.value(1).toString(), quarter};

    ExcludeObjects review(excluded);
    QuarterImport importer(*dm, *c.messenger, review);
    TZLBArchive archive;
    const ImportResult result = kvn ? importer.importFromArchive(target, archive, args.option(QStringLiteral("--kvn")))
                                    : importer.importFromFolder(target, args.option(QStringLiteral("--folder")));
    // Only Imported prints the import log to stdout. Refused leaves the switch and returns exit 1.
    switch (result.outcome) {
    case ImportResult::Outcome::Imported:
        for (const QString &line : result.log)
            *c.out << line << '\n';
        return Done;
    case ImportResult::Outcome::Cancelled:
        return Cancelled;
    case ImportResult::Outcome::Refused:
        break;
    }
    return Refused;
}

} // namespace

// Only the name, the value-taking options and the handler are filled here, so usage and summary
// stay empty. Every `zlb` option is treated as a flag.
void registerImportCommands(CommandTable &table)
{
    table.append({QStringLiteral("zlb"), {}, zlb});
    table.append({QStringLiteral("import"), {QStringLiteral("--kvn"), QStringLiteral("--folder"), QStringLiteral("--exclude")}, import});
}

} // namespace Cli
