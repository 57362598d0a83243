/*
 * Shows a start-up card painted once into a 520×300 pixmap with transparent corners, centred on
 * the primary screen. start() resets the clock and the opacity and starts a timer that raises the
 * opacity by 15/255 on each tick, so 17 ticks of 15 ms reach full opacity after about 255 ms.
 * waitAtLeast then holds the caller, serving events, until the requested time since start() has
 * passed.
 */
#include "TSplash.h"

#include "RibbonIcons.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>

TSplash::TSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(picture())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(m_picture.size());
    m_fade.setInterval(15);
    connect(&m_fade, &QTimer::timeout, this, [this] {
        // Capped at 255, and the timer stops there, so the opacity never passes 1.0.
        m_alpha = qMin(255, m_alpha + 15);
        setWindowOpacity(m_alpha / 255.0);
        if (m_alpha >= 255)
            m_fade.stop();
    });
}

void TSplash::start()
{
    m_clock.start();
    m_alpha = 0;
    setWindowOpacity(0.0);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    m_fade.start();
}

void TSplash::waitAtLeast(int minimumMs)
{
    // Events are processed so the fade timer and repaints run during the wait; the 5 ms sleep
    // keeps the loop from spinning a core.
    while (m_clock.elapsed() < minimumMs) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

void TSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode copies the pixmap's alpha as it is, so the transparent corners outside the
    // rounded card stay see-through instead of blending.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawPixmap(0, 0, m_picture);
}

QPixmap TSplash::picture()
{
    const QSize size(520, 300);
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The 4-pixel inset keeps the 2-pixel border pen inside the pixmap.
    card.addRoundedRect(QRectF(4, 4, size.width() - 8, size.height() - 8), 14, 14);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, QColor(0x1c, 0x54, 0x34));
    fill.setColorAt(1, QColor(0x48, 0xa0, 0x66));
    p.fillPath(card, fill);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    p.drawPath(card);

    p.drawPixmap(36, 40, RibbonIcons::pixmap(RibbonIcons::Glyph::BuildTable, 72));
    p.setPen(Qt::white);
    QFont title = QApplication::font();
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(128, 36, size.width() - 150, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kestrivan"));
    title.setPixelSize(24);
    p.setFont(title);
    p.drawText(QRect(128, 80, size.width() - 150, 36), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("2-ТП (отходы)"));
    QFont body = QApplication::font();
    body.setPixelSize(15);
    p.setFont(body);
    p.drawText(QRect(36, 150, size.width() - 72, 70), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Учет образования, использования, обезвреживания, передачи и размещения отходов "
                              "производства и потребления"));
    body.setPixelSize(13);
    p.setFont(body);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(36, size.height() - 50, size.width() - 72, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Загрузка..."));
    return out;
}
