#include "UpdateSettings.h"

#include "ProgramFiles.h"
#include "UpdateKey.h"

#include <QDir>
#include <QSettings>

UpdateSettings UpdateSettings::read(const QString &programFolder)
{
    const QSettings ini(QDir(programFolder).absoluteFilePath(ProgramFiles::settingsFile()), QSettings::IniFormat);
    UpdateSettings s;
    s.server = ini.value(QStringLiteral("Update/Server")).toString().trimmed();
    s.portal = ini.value(QStringLiteral("Web/Portal")).toString().trimmed();
    s.support = ini.value(QStringLiteral("Web/Support")).toString().trimmed();
    s.reader = ini.value(QStringLiteral("Web/Reader")).toString().trimmed();
    return s;
}

QByteArray UpdateSettings::compiledPublicKey()
{
    return QByteArray(kCompiledUpdatePublicKey).trimmed();
}
