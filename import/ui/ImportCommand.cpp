/*
 * Runs the "import from XML" command: it stops when no reporting year is chosen, asks through
 * TFormImport whether to import a .kvn archive or a folder of XML files, then asks for that file
 * or folder. QuarterImport does the work while ProgressBar shows its stages, and the log is shown
 * afterwards when the import succeeds and wrote any lines. ImportSession carries the last folders
 * and the open archive from one call to the next.
 */
#include "ImportCommand.h"

#include "ImportProgress.h"
#include "Messenger.h"
#include "TDM.h"
#include "TFormImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include "ReportActions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

// Progress bar over the main window; repaints at most every 150 ms so that thousands of rows cost nothing.
class ProgressBar : public ImportProgress
{
public:
    explicit ProgressBar(QWidget *parent)
        : m_dialog(QStringLiteral("Импорт квартального отчета"), QString(), 0, 100, parent)
    {
        m_dialog.setWindowTitle(QStringLiteral("Импорт"));
        // With no cancel button the user cannot stop the import from this dialog.
        m_dialog.setCancelButton(nullptr);
        // The dialog only appears once the import has run for more than 300 ms.
        m_dialog.setMinimumDuration(300);
        m_dialog.setAutoClose(true);
        m_timer.start();
    }
    // An update under 100 is dropped if it comes within 150 ms of the last one shown. 100 always
    // passes, so the final state is painted and autoClose closes the dialog. User input is
    // excluded from processEvents, so only repaints and other events run during the import.
    void progress(int percent, const QString &stage) override
    {
        if (percent < 100 && m_timer.elapsed() < 150)
            return;
        m_timer.restart();
        m_dialog.setLabelText(stage);
        m_dialog.setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_timer;
};

} // namespace

namespace ImportCommand {

// Returns an empty string when the dialog is cancelled. Otherwise the chosen file's folder becomes
// the dialog's start folder next time.
QString chooseArchive(QWidget *parent, ImportSession &session)
{
    QFileDialog dialog(parent, QStringLiteral("Открыть"), session.lastArchiveFolder, QStringLiteral("Файлы Kestrivan (*.kvn)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("kvn"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString file = dialog.selectedFiles().first();
    session.lastArchiveFolder = QFileInfo(file).absolutePath();
    return file;
}

ImportResult sRB_ImportFromXMLClick(QWidget *parent, TDM &dm, Messenger &messenger, const ImportTarget &target,
                                    ImportSession &session, ObjectsReview &review, const ShowLog &showLog)
{
    ImportResult nothing{ImportResult::Outcome::Cancelled, {}};
    if (target.yearId == -1) {
        messenger.guard(QStringLiteral("Не выбран год отчетности."));
        return nothing;
    }
    TFormImport chooser(parent);
    // The result of exec() is not checked: Close or Esc leaves choice() at None, so neither branch
    // runs, source stays empty and Cancelled is returned.
    chooser.exec();

    QString source;
    if (chooser.choice() == TFormImport::Choice::File) {
        source = chooseArchive(parent, session);
    } else if (chooser.choice() == TFormImport::Choice::Folder) {
        source = ReportActions::chooseFolder(parent, messenger, session.lastImportFolder);
        if (source.isEmpty())
            return nothing;
        session.lastImportFolder = source;
    }
    if (source.isEmpty())
        return nothing;

    ProgressBar bar(parent);
    QuarterImport importer(dm, messenger, review);
    importer.setProgress(&bar);
    const ImportResult result = chooser.choice() == TFormImport::Choice::File
                                    ? importer.importFromArchive(target, session.archive, source)
                                    : importer.importFromFolder(target, source);
    // Sends 100 past the throttle, so the bar is closed before the log is shown.
    bar.progress(100, QString());
    if (result.outcome == ImportResult::Outcome::Imported && !result.log.isEmpty() && showLog)
        showLog(result.log);
    return result;
}

} // namespace ImportCommand
