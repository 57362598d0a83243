#pragma once

#include "ReportData.h"

#include <QString>

// The printed form "2-ТП (отходы)" of one object as an Excel 2007+ workbook, written without any office program.
namespace XlsxReport {

enum class Outcome {
    Written,      // the target holds the complete new workbook
    CannotCreate, // no file could be created or put in place; the target keeps what it held
    Failed,       // writing the workbook failed; the target keeps what it held
};

// Writes the workbook into a temporary file beside `target`, then puts it in place of `target` in one step.
// `data.object` must be present.
Outcome write(const ReportData &data, const QString &target);

// The month of the date line as Russian dates name it after the day, 1 = "января" («5» марта 2017 г.).
QString monthName(int month);

} // namespace XlsxReport
