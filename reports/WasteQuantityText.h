#pragma once

// Stand-in until the waste rules land in k2tp_waste; removed then in favour of theirs.
#include <QString>

#include <cmath>

inline QString quantityReportText(double value)
{
    const double rounded = double(std::nearbyint(static_cast<long double>(value) * 1000.0L) * 0.001L);
    return QString::number(rounded + 0.0, 'f', 3) + QStringLiteral("000");
}
