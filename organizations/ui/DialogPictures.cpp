/*
 * Paints the dialogs' pictures into pixmaps with QPainter, each sized by its caller: a green
 * banner with a ruled sheet, a leaf and two lines of text, and a calendar page crossed in red.
 */
#include "DialogPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace DialogPictures {

QPixmap managerBanner(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(0x1f, 0x5f, 0x3a));
    sky.setColorAt(1, QColor(0x3f, 0x9a, 0x5c));
    p.fillRect(pixmap.rect(), sky);

    // A leaf on a sheet: the program keeps the waste accounts of an enterprise.
    const int s = height - 16;
    const QRectF sheet(12, 8, s * 0.78, s);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(sheet, 3, 3);
    p.setPen(QPen(QColor(0x9a, 0xa8, 0x9f), 1.2));
    for (int i = 1; i <= 4; ++i) {
        // Four rules at 1/6 to 4/6 of the sheet's height keep the lower part clear for the leaf.
        const qreal y = sheet.top() + sheet.height() * i / 6.0;
        p.drawLine(QPointF(sheet.left() + 5, y), QPointF(sheet.right() - 5, y));
    }
    QPainterPath leaf;
    // The leaf starts near the sheet's bottom-right corner and reaches 22 px right and 32 px up,
    // so it sticks out past the sheet.
    const QPointF c(sheet.right() - 4, sheet.bottom() - 6);
    leaf.moveTo(c);
    leaf.cubicTo(c + QPointF(-4, -22), c + QPointF(14, -30), c + QPointF(22, -32));
    leaf.cubicTo(c + QPointF(22, -16), c + QPointF(10, -2), c);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9c, 0xd8, 0x5a));
    p.drawPath(leaf);

    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSizeF(title.pointSizeF() * 1.5);
    title.setBold(true);
    p.setFont(title);
    // The 34 px gap keeps the text clear of the leaf, which reaches about 18 px past the sheet's
    // edge.
    const int textLeft = int(sheet.right()) + 34;
    p.drawText(QRect(textLeft, 6, width - textLeft - 8, height / 2), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Kestrivan 2-ТП (отходы)"));
    QFont sub = p.font();
    sub.setBold(false);
    // Dividing by 1.5 undoes the title's enlargement, so the subtitle returns to the painter's
    // original font size.
    sub.setPointSizeF(title.pointSizeF() / 1.5);
    p.setFont(sub);
    p.drawText(QRect(textLeft, height / 2 + 4, width - textLeft - 8, height / 2 - 8), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Выберите организацию для работы"));
    return pixmap;
}

QPixmap deleteYear(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is laid out on a 32 by 32 grid scaled by u; at a size of 16, u is 0.5.
    const qreal u = size / 32.0;
    const QRectF page(3 * u, 5 * u, 24 * u, 23 * u);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), u));
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, 2 * u, 2 * u);
    p.setBrush(QColor(0x3a, 0x6e, 0xb4));
    p.drawRect(QRectF(page.left(), page.top(), page.width(), 6 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xa0, 0xa0, 0xa0));
    // A 3 by 4 grid of grey cells below the blue header stands for the calendar days.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRect(QRectF(page.left() + (3 + c * 5) * u, page.top() + (9 + r * 4.5) * u, 3 * u, 2.5 * u));
    p.setPen(QPen(QColor(0xd0, 0x20, 0x20), 3.5 * u, Qt::SolidLine, Qt::RoundCap));
    // The cross covers grid cells 17 to 29 in the lower right, over the page's corner.
    p.drawLine(QPointF(17 * u, 17 * u), QPointF(29 * u, 29 * u));
    p.drawLine(QPointF(29 * u, 17 * u), QPointF(17 * u, 29 * u));
    return pixmap;
}

} // namespace DialogPictures
