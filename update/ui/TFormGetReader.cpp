/*
 * Builds the error dialog shown when no PDF reader is found. It holds an advice text whose ending
 * depends on the platform, an optional link to the reader address from settings, and an Ок button
 * that accepts. The fixed-size layout keeps the wrapped text at least 380 px wide.
 */
#include "TFormGetReader.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormGetReader::TFormGetReader(const QString &readerAddress, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Ошибка"));
    auto *layout = new QVBoxLayout(this);
#ifdef Q_OS_WIN
    const QString advice = QStringLiteral("например Adobe Reader.");
#else
    // Debian ships several PDF viewers; any of them registers itself for PDF files.
    const QString advice = QStringLiteral("например один из пакетов Debian: evince, okular, atril или qpdfview "
                                          "(команда «sudo apt install evince»).");
#endif
    auto *text = new QLabel(QStringLiteral("Не удалось найти приложение, ассоциированное с расширением файлов pdf. "
                                           "Установите программное обеспечение для просмотров файлов указанного типа, ")
                                + advice,
                            this);
    text->setObjectName(QStringLiteral("readerAdvice"));
    text->setWordWrap(true);
    text->setMinimumWidth(380);
    layout->addWidget(text);
    // An empty address drops both the caption line and the link.
    if (!readerAddress.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral("Получить программу Adobe Reader можно по следующей ссылке:"), this));
        // The same escaped address fills both %1 places, as href and as the visible text.
        auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(readerAddress.toHtmlEscaped()), this);
        link->setObjectName(QStringLiteral("readerLink"));
        link->setTextFormat(Qt::RichText);
        link->setOpenExternalLinks(true);
        layout->addWidget(link);
    }
    auto *ok = new QPushButton(QStringLiteral("Ок"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
