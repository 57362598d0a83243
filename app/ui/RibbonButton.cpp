/*
 * A fixed-size tool button with its 32-pixel icon centred at the top and its caption on the lines
 * computed by lines(). sizeHint and paintEvent both call lines(), so the reserved space and the
 * painted text use the same breaks.
 */
#include "RibbonButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {
// Captions up to this width stay on one line.
constexpr int kOneLineWidth = 64;
constexpr int kPadding = 5;
}

RibbonButton::RibbonButton(const QString &caption, const QIcon &icon, QWidget *parent) : QToolButton(parent)
{
    setText(caption);
    setIcon(icon);
    setIconSize(QSize(kIconSize, kIconSize));
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QStringList RibbonButton::lines() const
{
    QString caption = text();
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Explicit breaks take precedence: every "\n" starts a new line.
    if (caption.contains(QLatin1Char('\n')))
        return caption.split(QLatin1Char('\n'));
    const QFontMetrics fm(font());
    // A caption with no blank stays whole even when wider than 64, since there is nowhere to break
    // it.
    if (fm.horizontalAdvance(caption) <= kOneLineWidth || !caption.contains(QLatin1Char(' ')))
        return {caption};
    // The break that makes the wider line narrowest.
    int best = -1;
    int bestWidth = INT_MAX;
    for (int i = caption.indexOf(QLatin1Char(' ')); i >= 0; i = caption.indexOf(QLatin1Char(' '), i + 1)) {
        // Example: if the first blank splits into parts 30 and 50 pixels wide and the second into
        // 55 and 25, the wider parts are 50 and 55, so the first blank wins; on a tie the earlier
        // blank stays.
        const int width = qMax(fm.horizontalAdvance(caption.left(i)), fm.horizontalAdvance(caption.mid(i + 1)));
        if (width < bestWidth) {
            bestWidth = width;
            best = i;
        }
    }
    return {caption.left(best), caption.mid(best + 1)};
}

QSize RibbonButton::sizeHint() const
{
    const QFontMetrics fm(font());
    int width = kIconSize;
    for (const QString &line : lines())
        width = qMax(width, fm.horizontalAdvance(line));
    // Room for two caption lines is always reserved, so one- and two-line buttons are equally
    // tall; with a widest line of 60 and a line spacing of 16 the hint is 60+10+2 = 72 by 32+32+15
    // = 79.
    return QSize(width + 2 * kPadding + 2, kIconSize + 2 * fm.lineSpacing() + 3 * kPadding);
}

void RibbonButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style draws only the button panel; text and icon are cleared here because they are
    // painted by hand below.
    option.text.clear();
    option.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, option);

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap picture = icon().pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF(), mode);
    p.drawPixmap((width() - kIconSize) / 2, kPadding, picture);

    const QFontMetrics fm(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // Captions start one padding below the icon, at 42 pixels, in line with the three paddings
    // counted in sizeHint.
    int y = kPadding * 2 + kIconSize;
    for (const QString &line : lines()) {
        p.drawText(QRect(2, y, width() - 4, fm.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += fm.lineSpacing();
    }
}
