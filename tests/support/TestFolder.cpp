#include "TestFolder.h"

#include "DatabaseCreator.h"
#include "ProgramFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// One lock folder for the test processes of one build tree: processes that touch the same files must share it,
// and a hung test of another tree must not hold this one's engine locks.
void prepareLock()
{
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QByteArray tree = QCryptographicHash::hash(QCoreApplication::applicationDirPath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
        const QString lock = QDir::temp().absoluteFilePath(QStringLiteral("k2tp-test-firebird-lock-") + QString::fromLatin1(tree));
        QDir().mkpath(lock);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    }
}

QString templateFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        prepareLock();
        const DatabaseCreator::Result result = DatabaseCreator::createMissing(dir.path());
        if (!result.ok)
            qFatal("%s", qPrintable(result.error));
        made = true;
    }
    return dir.path();
}

} // namespace

TestFolder::TestFolder()
{
    const QString source = templateFolder();
    m_valid = m_dir.isValid();
    for (const QString &name : {ProgramFiles::dataFile(), ProgramFiles::serviceFile()})
        m_valid = m_valid && QFile::copy(QDir(source).absoluteFilePath(name), file(name));
}

QString TestFolder::file(const QString &name) const
{
    return QDir(m_dir.path()).absoluteFilePath(name);
}

QString TestFolder::cliPath()
{
    return QDir(QStringLiteral(K2TP_BIN_DIR)).absoluteFilePath(QStringLiteral("kestrivan-2tp-cli"));
}
