#include "DatabaseCreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// Writes 2TP_DATA.FDB and 2TP_SERVICE.FDB into a folder (default: beside this tool) when they are absent.
// Usage: kestrivan-2tp-mkdb [FOLDER]
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? QDir(args.at(1)).absolutePath() : QCoreApplication::applicationDirPath();
    const DatabaseCreator::Result result = DatabaseCreator::createMissing(folder);
    QTextStream err(stderr);
    if (!result.ok) {
        err << result.error << '\n';
        return 1;
    }
    for (const QString &name : result.created)
        err << "Создан " << QDir(folder).absoluteFilePath(name) << '\n';
    return 0;
}
