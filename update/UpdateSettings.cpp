/*
 * Reads the update server and the web addresses from the settings file in the program folder. Web
 * keys that are absent take the compiled defaults. The compiled key is returned trimmed.
 */
#include "UpdateSettings.h"

#include "IniFile.h"
#include "ProgramFiles.h"
#include "UpdateKey.h"

#include <QDir>

UpdateSettings UpdateSettings::read(const QString &programFolder)
{
    const IniFile ini(QDir(programFolder).absoluteFilePath(ProgramFiles::settingsFile()));
    UpdateSettings s;
    s.server = ini.value(u"Update", u"Server");
    s.portal = ini.value(u"Web", u"Portal", defaultPortal());
    s.support = ini.value(u"Web", u"Support", defaultSupport());
    s.reader = ini.value(u"Web", u"Reader", defaultReader());
    return s;
}
QByteArray UpdateSettings::compiledPublicKey()
{
    return QByteArray(kCompiledUpdatePublicKey).trimmed();
}
