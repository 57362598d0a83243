/*
 * Progress window driven entirely by Updater signals. progressShown and progressHidden show and
 * hide it, statusChanged and fileNameChanged fill the two labels, and the transfer signals move
 * the bar. Both the Отмена button and Escape go to requestCancel, which asks before ending the
 * transfer. A long file name is elided to the label's width and shown whole in the tooltip.
 */
#include "TFormUpdate.h"

#include "Updater.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The bar counts in tenths of a percent: byte counts of large files do not fit its int range.
constexpr int kScale = 1000;
}

TFormUpdate::TFormUpdate(Updater *updater, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_updater(updater)
{
    setWindowTitle(QStringLiteral("Обновление"));
    auto *layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_name = new QLabel(this);
    m_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name->setMinimumWidth(360);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kScale);
    m_bar->setValue(0);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_cancel = new QPushButton(QStringLiteral("Отмена"), this);
    layout->addWidget(m_status);
    layout->addWidget(m_name);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    setFileName(QStringLiteral("..."));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cancel, &QPushButton::clicked, this, [this]() { m_updater->requestCancel(); });
    connect(updater, &Updater::progressShown, this, [this]() {
        show();
        raise();
    });
    connect(updater, &Updater::progressHidden, this, &QWidget::hide);
    connect(updater, &Updater::statusChanged, m_status, &QLabel::setText);
    connect(updater, &Updater::fileNameChanged, this, &TFormUpdate::setFileName);
    connect(updater, &Updater::transferStarted, this, [this](qint64 expected) {
        // A size of -1 from a silent server leaves the bar at 0 until a later progress signal
        // brings a positive size.
        m_expected = expected;
        m_bar->setValue(0);
    });
    connect(updater, &Updater::transferProgress, this, [this](qint64 received, qint64 expected) {
        if (expected > 0)
            m_expected = expected;
        if (m_expected > 0)
            m_bar->setValue(int(qMin<qint64>(kScale, received * kScale / m_expected)));
    });
}

QString TFormUpdate::statusText() const
{
    return m_status->text();
}

int TFormUpdate::percent() const
{
    // Integer division truncates: a value of 999 reads as 99, so 100 appears only at the full
    // 1000.
    return m_bar->value() * 100 / kScale;
}

void TFormUpdate::reject()
{
    // Escape means the same as "Отмена": the window itself stays until the update ends.
    m_updater->requestCancel();
}

void TFormUpdate::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showElidedName();
}

void TFormUpdate::setFileName(const QString &name)
{
    m_fileName = name;
    m_name->setToolTip(name);
    showElidedName();
}

void TFormUpdate::showElidedName()
{
    // Before layout the label's width may be zero, and the floor of 40 px keeps some text visible.
    // resizeEvent elides again once the real width is known.
    m_name->setText(m_name->fontMetrics().elidedText(m_fileName, Qt::ElideRight, qMax(40, m_name->width())));
}
