#pragma once

#include "Reconciliation.h"

#include <QString>

// The list of differences as a workbook: one sheet "Сверка", a header row and one row per difference, the
// quantities as numbers. Written beside the target under a temporary name and put in place when complete, so a
// failure never leaves half a file where the user asked for one.
namespace ReconciliationWorkbook {

bool write(const QString &path, const Reconciliation::Result &result);

QString columnCaption(int column);
inline constexpr int ColumnCount = 8;
// The refusal when the file could not be written.
QString failedText(const QString &path);

} // namespace ReconciliationWorkbook
