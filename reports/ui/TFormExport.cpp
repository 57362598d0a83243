/*
 * Asks where the report workbook should go. Both save buttons end in choose, which records the
 * options and accepts the dialog; "Отмена" rejects and leaves the options as they were. The form
 * type and edition combos are built and laid out but hidden.
 */
#include "TFormExport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormExport::TFormExport(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Параметры сохранения отчета"));
    setObjectName(QStringLiteral("TFormExport"));

    m_typeLabel = new QLabel(QStringLiteral("Тип отчета:"), this);
    m_type = new QComboBox(this);
    m_type->addItem(QStringLiteral("Форма № 2-ТП (отходы)"));
    m_editionLabel = new QLabel(QStringLiteral("Редакция отчета:"), this);
    m_edition = new QComboBox(this);
    m_edition->addItem(QStringLiteral("Новые коды ФККО 2014"), 2014);
    m_edition->addItem(QStringLiteral("Приказ Росстата от 28.01.2011 № 17"), 2012);
    // The combos are hidden rather than left out, so choose can still read the type combo's index,
    // which is 0 with its single entry.
    for (QWidget *w : {static_cast<QWidget *>(m_typeLabel), static_cast<QWidget *>(m_type),
                       static_cast<QWidget *>(m_editionLabel), static_cast<QWidget *>(m_edition)})
        w->setVisible(false);

    auto *toDefault = new QPushButton(QStringLiteral("Сохранить в папку по умолчанию"), this);
    toDefault->setObjectName(QStringLiteral("defaultFolder"));
    toDefault->setDefault(true);
    auto *saveAs = new QPushButton(QStringLiteral("Сохранить как..."), this);
    saveAs->setObjectName(QStringLiteral("saveAs"));
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("cancel"));

    auto *choices = new QGridLayout;
    choices->addWidget(m_typeLabel, 0, 0);
    choices->addWidget(m_type, 0, 1);
    choices->addWidget(m_editionLabel, 1, 0);
    choices->addWidget(m_edition, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(toDefault);
    buttons->addWidget(saveAs);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    // Mode 0 saves to the default folder and 1 asks for a file name. Because "Сохранить в папку по
    // умолчанию" is the default button, Enter picks mode 0.
    connect(toDefault, &QPushButton::clicked, this, [this] { choose(0); });
    connect(saveAs, &QPushButton::clicked, this, [this] { choose(1); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormExport::choose(int mode)
{
    m_options.formType = m_type->currentIndex();
    // Both editions are hidden and the program writes only the current one.
    m_options.edition = 2014;
    m_options.mode = mode;
    accept();
}
