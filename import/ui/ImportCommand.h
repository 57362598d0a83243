#pragma once

#include "QuarterImport.h"
#include "TZLBArchive.h"

#include <QStringList>

#include <functional>

class QWidget;

// What the main window keeps between imports of one run of the program.
struct ImportSession
{
    // The folder chosen in the last folder import; the folder chooser opens there.
    QString lastImportFolder;
    // The open-file dialog's own memory of its folder.
    QString lastArchiveFolder;
    // The archive of the last archive import stays open until the next one or the end of the program.
    TZLBArchive archive;
    // A .kvn the program was started with: the next import skips the choice of source and offers this file.
    QString openedArchive;
};

// The command "Импортировать из XML" (sRB_ImportFromXMLClick): chooser dialog, file or folder choice with a
// progress bar, the import, then the import log in `showLog` and ImportLog.txt. `target.yearId` -1 means no
// reporting year is chosen. The caller refreshes the quarterly table when the result is Imported.
namespace ImportCommand {

// Shows the lines of the import log; TFormLog in the main window.
using ShowLog = std::function<void(const QStringList &lines)>;

ImportResult sRB_ImportFromXMLClick(QWidget *parent, TDM &dm, Messenger &messenger, const ImportTarget &target,
                                    ImportSession &session, ObjectsReview &review, const ShowLog &showLog);

// The open-file dialog of the archive import: "Файлы Kestrivan|*.kvn", default extension "kvn", existing files only.
// `selected`: the file the dialog opens with already chosen.
QString chooseArchive(QWidget *parent, ImportSession &session, const QString &selected = QString());

} // namespace ImportCommand
