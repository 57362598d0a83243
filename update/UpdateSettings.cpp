#include "UpdateSettings.h"

#include "ProgramFiles.h"
#include "UpdateKey.h"

#include <QDir>
#include <QSettings>

namespace {

// QSettings reads an unquoted value with commas as a list; an address may hold commas.
QString text(const QSettings &ini, const QString &key)
{
    const QVariant value = ini.value(key);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).trimmed();
    return value.toString().trimmed();
}

} // namespace

UpdateSettings UpdateSettings::read(const QString &programFolder)
{
    const QSettings ini(QDir(programFolder).absoluteFilePath(ProgramFiles::settingsFile()), QSettings::IniFormat);
    UpdateSettings s;
    s.server = text(ini, QStringLiteral("Update/Server"));
    s.portal = text(ini, QStringLiteral("Web/Portal"));
    s.support = text(ini, QStringLiteral("Web/Support"));
    s.reader = text(ini, QStringLiteral("Web/Reader"));
    return s;
}

QByteArray UpdateSettings::compiledPublicKey()
{
    return QByteArray(kCompiledUpdatePublicKey).trimmed();
}
