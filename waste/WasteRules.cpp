#include "WasteRules.h"

namespace WasteRules {

bool isInvalidCell(const WasteRow &row, int column)
{
    switch (column) {
    case WasteColumn::DangerClass:
        return row.classOrZero() == 0;
    case 4:
        return row.value(4) > row.value(3);
    case WasteGraph::ToOtherOrgTotal:
    case WasteGraph::OnOwnObjectsTotal:
    case WasteGraph::OnEndPeriod:
        return row.value(column) < 0;
    default:
        return false;
    }
}

std::optional<unsigned> cellBackground(const WasteRow &row, int column, bool wholeOrganization, bool inCurrentRow,
                                       bool isFocusedCell, bool gridHasFocus)
{
    if (wholeOrganization)
        return wholeOrganizationBackground;
    if (!isInvalidCell(row, column))
        return std::nullopt;
    if (inCurrentRow && !isFocusedCell && gridHasFocus)
        return invalidCurrentRowBackground;
    return invalidBackground;
}

bool updateDangerClassEditing(int column, const WasteRow &row)
{
    if (column != WasteColumn::DangerClass)
        return true;
    if (row.fkko.isNull())
        return false;
    if (row.fkko.isEmpty())
        return true;
    return row.fkko.endsWith(u'0');
}

CodeClass classFromCode(const QString &code)
{
    if (code.isEmpty())
        return {true, std::nullopt};
    const QChar last = code.back();
    if (last < u'0' || last > u'9')
        return {false, std::nullopt};
    return {true, last.unicode() - u'0'};
}

bool ownClassEditable(const QString &baseCode, bool enableChangeNotZero)
{
    if (baseCode.isEmpty())
        return true;
    return enableChangeNotZero || baseCode.endsWith(u'0');
}

bool isBurialNotStandardInvalid(const QVariant &numberOfObjects, const QVariant &notStandard)
{
    const double all = numberOfObjects.isNull() ? 0.0 : numberOfObjects.toDouble();
    const double bad = notStandard.isNull() ? 0.0 : notStandard.toDouble();
    return bad > all;
}

} // namespace WasteRules
