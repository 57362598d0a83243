#pragma once

#include <QToolButton>

// A large ribbon button: the picture above a caption of at most two lines. A caption with "\r\n" breaks there;
// a long one breaks at the blank nearest its middle. text() stays the caption as given.
class RibbonButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonButton(const QString &caption, const QIcon &icon, QWidget *parent = nullptr);

    QStringList lines() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int kIconSize = 32;
};
