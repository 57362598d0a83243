#pragma once

#include <QString>

#include <optional>

// What the report commands ask of the desktop: the save-options dialog, the save-file dialog and opening a
// folder or a document with the system's handler. Windows implement it with dialogs and QDesktopServices;
// tests and the command line with fixed answers, opening nothing.
class ReportDesktop
{
public:
    // The save-options dialog's result.
    struct ExportOptions
    {
        int formType = 0;   // always 0, "Форма № 2-ТП (отходы)"
        int edition = 2014; // the only edition offered
        int mode = 0;       // 0 = default folder, 1 = save as
    };

    virtual ~ReportDesktop() = default;

    // "Параметры сохранения отчета"; nothing when cancelled.
    virtual std::optional<ExportOptions> exportOptions() = 0;
    // The save-file dialog with the filter "MS Excel|*.xlsx", starting at `proposedPath`; empty when cancelled.
    virtual QString saveFileName(const QString &proposedPath) = 0;
    virtual void openFolder(const QString &path) = 0;
    virtual void openFile(const QString &path) = 0;
};
