/*
 * Implements the main window's help commands: the modal about box fed from settings.ini and the
 * versions of `dm`, the manual, and the web buttons. The manual in the program folder is preferred
 * to the installed one, and the reader-missing dialog is the fallback. sB_HelpClick reaches the
 * system only through a ManualOpener. systemOpener pairs the xdg-mime query with QDesktopServices,
 * and tests can pass their own pair.
 */
#include "HelpCommands.h"

#include "Messenger.h"
#include "ProgramFiles.h"
#include "ProgramFolder.h"
#include "TDM.h"
#include "TFormAbout.h"
#include "TFormGetReader.h"
#include "UpdateSettings.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace HelpUi {

namespace {

// The desktop's own answer: "xdg-mime query default application/pdf" names the .desktop file of the
// registered application, or nothing.
std::optional<bool> pdfReaderRegistered()
{
    // With no xdg-mime on the PATH the desktop cannot be asked, so nothing is returned and the
    // caller goes by the open result instead.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    // A query that runs past 5 s or crashes counts as "cannot tell", not as "no reader".
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    // The query ran but refused, which is taken as a definite "no reader".
    if (query.exitCode() != 0)
        return false;
    // Empty output after trimming means no default application is set for PDF.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

void sB_AboutClick(TDM &dm, QWidget *parent, const QString &programVersion)
{
    // The support address comes from settings.ini in the program folder; an empty one gives a box
    // without a link.
    TFormAbout about(UpdateSettings::read(dm.programFolder()).support, parent);
    about.setVersions(programVersion, dm.referenceVersion());
    about.exec();
}

ManualOpener systemOpener()
{
    return ManualOpener{&pdfReaderRegistered,
                        [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }};
}

ManualResult sB_HelpClick(const QString &programFolder, Messenger &messenger, QWidget *parent, const ManualOpener &opener)
{
    // A manual in the program folder (a portable copy, or one an update put there) comes before the installed one.
    QString path = QDir(programFolder).absoluteFilePath(ProgramFiles::manualFile());
    if (!QFile::exists(path))
        path = QDir(ProgramFolder::installedDataFolder(QCoreApplication::applicationDirPath()))
                   .absoluteFilePath(ProgramFiles::manualFile());
    if (!QFile::exists(path)) {
        messenger.error(QStringLiteral("Файл справки не найден."));
        return ManualResult::Missing;
    }
    // When the answer is false, open is never called and the dialog follows. When it is true, open
    // runs, but its result is not checked and Opened is returned. When it is unknown, open runs
    // and only its failure brings the dialog.
    const std::optional<bool> registered = opener.readerRegistered();
    // Without a registry to ask, the system's own refusal to open the file is the sign.
    if ((registered && !*registered) || (!opener.open(path) && !registered)) {
        TFormGetReader dialog(UpdateSettings::read(programFolder).reader, parent);
        dialog.exec();
        return ManualResult::NoReader;
    }
    return ManualResult::Opened;
}

void openWebAddress(const QString &address)
{
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void setUpWebButton(QAbstractButton *button, const QString &address)
{
    button->setEnabled(!address.isEmpty());
    // The address is captured by value, and `button` as context ends the connection when the
    // button is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button, [address]() { openWebAddress(address); });
}

QString portalCaption()
{
    return QStringLiteral("Веб портал РПН\nприема отчетности ");
}

QString portalHint()
{
    return QStringLiteral("Открыть в браузере веб портал РПН приема отчетности");
}

QString supportCaption(const QString &supportAddress)
{
    const QString host = QUrl(supportAddress).host();
    // An address with a scheme and host shows only the host. One without a scheme parses with an
    // empty host and is shown as given.
    return QStringLiteral("Открыть сайт ") + (host.isEmpty() ? supportAddress : host);
}

} // namespace HelpUi
