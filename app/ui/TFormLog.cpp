/*
 * A resizable dialog that shows conversion history in a read-only, non-wrapping text view. Lines
 * are appended one at a time, can be read back as a list, and can be saved to a file.
 */
#include "TFormLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

TFormLog::TFormLog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Информация"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Программа автоматически провела конвертацию веществ в соответствии с "
                                             "действующим законодательством.\nВнимательно прочитайте историю "
                                             "преобразований и проверьте корректность данных."),
                              this);
    header->setWordWrap(true);
    layout->addWidget(header);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    // Default button, so Enter closes the dialog.
    m_close->setDefault(true);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    setMinimumSize(635, 200);
    resize(760, 420);
    connect(m_close, &QPushButton::clicked, this, &TFormLog::close);
}

void TFormLog::addLine(const QString &line)
{
    m_text->appendPlainText(line);
}

void TFormLog::clearLines()
{
    m_text->clear();
}

QStringList TFormLog::lines() const
{
    // Without this check, splitting an empty text would yield one empty line.
    if (m_text->document()->isEmpty())
        return {};
    return m_text->toPlainText().split(QLatin1Char('\n'));
}

bool TFormLog::isEmpty() const
{
    return m_text->document()->isEmpty();
}

bool TFormLog::saveLines(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save
    // leaves any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // Each line ends with a newline, which Text mode writes as the platform's line ending.
    for (const QString &line : lines())
        file.write((line + QLatin1Char('\n')).toUtf8());
    return file.commit();
}
