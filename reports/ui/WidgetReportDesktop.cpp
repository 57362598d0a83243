/*
 * Implements the report commands' desktop with Qt widgets. The export-options and save-file
 * dialogs are modal and parented to the given widget, and the system's URL handlers open folders
 * and files.
 */
#include "WidgetReportDesktop.h"

#include "TFormExport.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QWidget>

std::optional<ReportDesktop::ExportOptions> WidgetReportDesktop::exportOptions()
{
    TFormExport dialog(m_parent);
    // Anything but OK yields std::nullopt; only an accepted dialog's options are returned.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}

QString WidgetReportDesktop::saveFileName(const QString &proposedPath)
{
    QFileDialog dialog(m_parent, QString(), proposedPath, QStringLiteral("MS Excel (*.xlsx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // The report replaces a chosen file without asking: the user picked it on purpose.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(proposedPath);
    // Cancel, or an accept with no file selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void WidgetReportDesktop::openFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void WidgetReportDesktop::openFile(const QString &path)
{
    // Brings the program's top-level window forward before the system opens the file; a null
    // parent skips this step.
    if (m_parent) {
        m_parent->window()->raise();
        m_parent->window()->activateWindow();
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
