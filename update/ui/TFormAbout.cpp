/*
 * Builds the frameless white about box from top to bottom: a drawn product picture, the name and
 * purpose, two version labels, an optional support link and an Ok button. The version labels are
 * created once and rewritten by setVersions. The constructor calls it first, so each label carries
 * its caption before any caller sets the versions, and the text getters read the labels back.
 * showEvent centres the box over its parent's top-level window.
 */
#include "TFormAbout.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The product picture: drawn, so the box needs no image file.
QPixmap productPicture()
{
    // A 96-pixel square: the rounded rectangle is inset 4 px on each side (4 + 88 + 4 = 96), and
    // its corners stay transparent.
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 88, 88), 16, 16);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(26);
    p.setFont(font);
    p.drawText(QRectF(4, 4, 88, 88), Qt::AlignCenter, QStringLiteral("2-ТП"));
    return pixmap;
}

} // namespace

TFormAbout::TFormAbout(const QString &supportAddress, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("О программе"));
    // Without auto-fill, the white Window colour set below would not paint the background of this
    // frameless dialog.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    auto *picture = new QLabel(this);
    picture->setPixmap(productPicture());
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto *name = new QLabel(QStringLiteral("Kestrivan 2-ТП (отходы)"), this);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto *purpose = new QLabel(QStringLiteral("Формирование государственной статистической отчетности по форме № 2-ТП (отходы)."), this);
    purpose->setWordWrap(true);
    purpose->setMinimumWidth(360);
    purpose->setAlignment(Qt::AlignCenter);
    layout->addWidget(purpose);
    m_program = new QLabel(this);
    m_reference = new QLabel(this);
    layout->addWidget(m_program);
    layout->addWidget(m_reference);
    // No line at all without a support site: an empty caption reads as a fault.
    if (!supportAddress.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral("Сайт технической поддержки:"), this));
        // The label shows only the host while the href keeps the full address. Escaping both keeps
        // quotes or ampersands in settings from breaking the markup.
        const QString shown = QUrl(supportAddress).host().isEmpty() ? supportAddress : QUrl(supportAddress).host();
        auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(supportAddress.toHtmlEscaped(), shown.toHtmlEscaped()), this);
        link->setObjectName(QStringLiteral("supportLink"));
        link->setTextFormat(Qt::RichText);
        // The label opens the browser itself, so no linkActivated handler is needed.
        link->setOpenExternalLinks(true);
        layout->addWidget(link);
    }
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The dialog takes its size from the layout's size hint and cannot be resized. The wrapped
    // purpose text is held at 360 px or more.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setVersions(QStringLiteral("1.0.0.0"), QString());
}

void TFormAbout::setVersions(const QString &programVersion, const QString &referenceVersion)
{
    m_program->setText(QStringLiteral("Версия программы: ") + programVersion);
    m_reference->setText(QStringLiteral("Версия базы: ") + referenceVersion);
}

QString TFormAbout::programVersionText() const
{
    return m_program->text();
}

QString TFormAbout::referenceVersionText() const
{
    return m_reference->text();
}

void TFormAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs after the base showEvent, so rect() already has the laid-out size. A box without a
    // parent is left where the window system puts it.
    if (QWidget *owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
}
