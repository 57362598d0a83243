#include "CellWrap.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace CellWrap {

namespace {

// Room the program leaves between a cell's edges and its text, in points.
constexpr double kCellPadding = 4;

// Advance of one character in ems of a regular face: Arial's widths (and those of Liberation Sans, which has the
// same metrics), rounded up by about a tenth for the faces that differ a little.
double advance(QChar c)
{
    static const QString thin = QStringLiteral(".,:;!'|ijlIі");
    static const QString narrow = QStringLiteral("()[]{}-/\"ftrгзк");
    static const QString wideLower = QStringLiteral("мжшщыюфmw");
    static const QString wideUpper = QStringLiteral("ЖШЩЫЮМФWMЦЪ@%");
    if (c == QLatin1Char(' ') || thin.contains(c))
        return 0.31;
    if (narrow.contains(c))
        return 0.45;
    if (c.isDigit())
        return 0.6;
    if (wideLower.contains(c))
        return 0.88;
    if (wideUpper.contains(c))
        return 1.02;
    if (c.isUpper())
        return 0.78;
    if (c.isLower())
        return 0.6;
    return 0.8;
}

} // namespace

double columnPoints(double characters)
{
    // Pixels as the workbook format counts them at 96 dots per inch, then points.
    const double pixels = characters < 1 ? std::floor(characters * 12 + 0.5) : std::floor(characters * 7 + 0.5) + 5;
    return pixels * 0.75;
}

int lineCount(const QString &text, double widthPoints, double fontPoints, bool bold)
{
    const double em = fontPoints * (bold ? 1.08 : 1.0);
    const double room = std::max(widthPoints - kCellPadding, em);
    const auto width = [&](const QString &s) {
        double w = 0;
        for (const QChar c : s)
            w += advance(c) * em;
        return w;
    };

    int lines = 0;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &paragraph : normalized.split(QLatin1Char('\n'))) {
        ++lines;
        double used = 0;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const double blank = used > 0 ? advance(QLatin1Char(' ')) * em : 0;
            const double w = width(word);
            if (used + blank + w <= room) {
                used += blank + w;
                continue;
            }
            if (used > 0) {
                ++lines;
                used = 0;
            }
            if (w <= room) {
                used = w;
                continue;
            }
            // A word wider than the cell is broken wherever the line is full.
            for (const QChar c : word) {
                const double a = advance(c) * em;
                if (used > 0 && used + a > room) {
                    ++lines;
                    used = 0;
                }
                used += a;
            }
        }
    }
    return std::max(lines, 1);
}

double rowHeight(int lines, double fontPoints)
{
    // One line as spreadsheet programs space Arial: 11.25 points at 8 points, 13.5 at 10, on a grid of 0.75 points.
    const double line = std::ceil((fontPoints * 1.15 + 2) / 0.75) * 0.75;
    return std::min(kMaxRowHeight, std::max(1, lines) * line);
}

} // namespace CellWrap
