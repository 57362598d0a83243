#pragma once

#include "ReportDesktop.h"

#include <QStringList>

// A desktop that opens nothing: it answers the dialogs with fixed values and records what it was asked to open.
// Used by the command line and the tests.
class ScriptedDesktop : public ReportDesktop
{
public:
    std::optional<ExportOptions> exportOptions() override { return m_options; }
    QString saveFileName(const QString &proposedPath) override
    {
        m_proposed << proposedPath;
        return m_saveFileName;
    }
    void openFolder(const QString &path) override { m_folders << path; }
    void openFile(const QString &path) override { m_files << path; }

    // Nothing = the save-options dialog is cancelled.
    void setOptions(std::optional<ExportOptions> options) { m_options = options; }
    // Empty = the save-file dialog is cancelled.
    void setSaveFileName(const QString &path) { m_saveFileName = path; }

    const QStringList &openedFolders() const { return m_folders; }
    const QStringList &openedFiles() const { return m_files; }
    const QStringList &proposedNames() const { return m_proposed; }

private:
    std::optional<ExportOptions> m_options = ExportOptions{};
    QString m_saveFileName;
    QStringList m_folders, m_files, m_proposed;
};
