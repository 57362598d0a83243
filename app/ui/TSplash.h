#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

// The start-up picture: borderless, on top, centred, fading in by 15 of 255 every 15 ms.
class TSplash : public QWidget
{
    Q_OBJECT
public:
    TSplash();

    // Shows the window and starts the fade.
    void start();
    // Keeps the window system served until `minimumMs` have passed since start().
    void waitAtLeast(int minimumMs);
    int alpha() const { return m_alpha; }

    static QPixmap picture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QTimer m_fade;
    QElapsedTimer m_clock;
    int m_alpha = 0;
};
