#include "Cli.h"

#include "TZLBArchive.h"
#include "ZLBError.h"

#include <QTextStream>

namespace Cli {

namespace {

// Problems of a many-file operation go to stderr as they come.
class CliZLBEvents : public ZLBEvents
{
public:
    explicit CliZLBEvents(Messenger &messenger) : m_messenger(messenger) {}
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

} // namespace

void registerImportCommands(CommandTable &table)
{
    table.append({QStringLiteral("zlb"), {}, zlb});
}

} // namespace Cli
