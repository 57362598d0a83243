#pragma once

#include "ReportDesktop.h"

class QWidget;

// The report commands' desktop in the windows: the save-options dialog, the save-file dialog and the system's
// handlers for folders and documents.
class WidgetReportDesktop : public ReportDesktop
{
public:
    explicit WidgetReportDesktop(QWidget *parent) : m_parent(parent) {}

    std::optional<ExportOptions> exportOptions() override;
    QString saveFileName(const QString &proposedPath) override;
    void openFolder(const QString &path) override;
    void openFile(const QString &path) override;

private:
    QWidget *m_parent;
};
