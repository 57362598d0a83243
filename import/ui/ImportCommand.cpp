#include "ImportCommand.h"

#include "ImportProgress.h"
#include "Messenger.h"
#include "TDM.h"
#include "TFormImport.h"

#include "OperationProgress.h"
#include "ReportActions.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace {

// The import's progress window, with "Отмена": it keeps out of the way of the questions and the objects dialog,
// and repaints at most every 100 ms so that thousands of rows cost nothing.
class ProgressBar : public ImportProgress
{
public:
    explicit ProgressBar(QWidget *parent)
        : m_window(parent, QStringLiteral("Импорт"), QStringLiteral("Импорт квартального отчета"), true)
    {
    }
    void progress(int percent, const QString &stage) override { m_going = m_window.step(percent, 100, stage); }
    bool stopRequested() const override { return !m_going || m_window.isCancelled(); }
    void finish() { m_window.finish(); }

private:
    OperationProgress m_window;
    bool m_going = true;
};

} // namespace

namespace ImportCommand {

QString chooseArchive(QWidget *parent, ImportSession &session, const QString &selected)
{
    const QString start = selected.isEmpty() ? session.lastArchiveFolder : QFileInfo(selected).absolutePath();
    QFileDialog dialog(parent, QStringLiteral("Открыть"), start, QStringLiteral("Файлы Kestrivan (*.kvn)"));
    if (!selected.isEmpty())
        dialog.selectFile(QFileInfo(selected).fileName());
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
    ImportResult nothing{ImportResult::Outcome::Cancelled, {}, {}};
    if (target.yearId == -1) {
        messenger.guard(QStringLiteral("Не выбран год отчетности."));
        return nothing;
    }
    TFormImport chooser(parent);
    // An archive the program was opened with is the source already: the file dialog offers it, once.
    const QString opened = std::exchange(session.openedArchive, QString());
    if (opened.isEmpty())
        chooser.exec();

    QString source;
    const bool fromFile = !opened.isEmpty() || chooser.choice() == TFormImport::Choice::File;
    if (fromFile) {
        source = chooseArchive(parent, session, opened);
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
    const ImportResult result = fromFile
                                    ? importer.importFromArchive(target, session.archive, source)
                                    : importer.importFromFolder(target, source);
    bar.finish();
    if (result.outcome == ImportResult::Outcome::Imported && !result.log.isEmpty() && showLog)
        showLog(result.log);
    return result;
}

} // namespace ImportCommand
