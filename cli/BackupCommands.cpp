#include "Cli.h"

#include "Backups.h"
#include "TDM.h"

#include <QDir>
#include <QTextStream>

namespace Cli {

namespace {

int backup(Context &c, const Args &args)
{
    args.expectCount(0, 0);
    args.expectOptions({});
    // Opened as the start-up does: a folder held by another copy or without databases is refused here.
    TDM *dm = c.open();
    if (!dm)
        return Refused;
    *c.out << QDir::toNativeSeparators(Backups::create(dm->programFolder(), Backups::Kind::Manual)) << '\n';
    return Done;
}

int backups(Context &c, const Args &args)
{
    args.expectCount(0, 0);
    args.expectOptions({});
    QList<QVariantList> rows;
    for (const Backups::Entry &e : Backups::list(c.folder))
        rows.append({QDir::toNativeSeparators(e.path), e.created.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                     Backups::kindName(e.kind), e.size});
    printListing(*c.out, {QStringLiteral("file"), QStringLiteral("date"), QStringLiteral("kind"), QStringLiteral("size")},
                 rows);
    return Done;
}

int restore(Context &c, const Args &args)
{
    args.expectCount(1, 1);
    args.expectOptions({});
    // Not opened first: a working database that is missing is what a restore is for. One held by another copy
    // is refused by the backup of the databases in place.
    TDM dm(c.folder);
    switch (Backups::restore(dm, *c.messenger, args.at(0))) {
    case Backups::RestoreOutcome::Restored: return Done;
    case Backups::RestoreOutcome::Cancelled: return Cancelled;
    case Backups::RestoreOutcome::Failed: break;
    }
    return Refused;
}

} // namespace

void registerBackupCommands(CommandTable &table)
{
    table.append({QStringLiteral("backup"), {}, backup, QString(), QStringLiteral("резервная копия обеих баз; печатает ее путь")});
    table.append({QStringLiteral("backups"), {}, backups, QString(),
                  QStringLiteral("резервные копии: file, date, kind, size, от самой старой")});
    table.append({QStringLiteral("restore"), {}, restore, QStringLiteral("BACKUP"),
                  QStringLiteral("восстанавливает рабочую базу из резервной копии (спрашивает)")});
}

} // namespace Cli
