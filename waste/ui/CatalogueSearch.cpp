/*
 * Builds the "Поиск" box (code field, name field, clear button) and reports every edit of either
 * field as changed(code, name); clear() empties both fields and reports one change with two empty
 * strings.
 */
#include "CatalogueSearch.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

CatalogueSearch::CatalogueSearch(QWidget *parent)
    : QGroupBox(QStringLiteral("Поиск"), parent), m_code(new QLineEdit(this)), m_name(new QLineEdit(this)),
      m_clear(new QToolButton(this))
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Код"), this), 0, 0);
    layout->addWidget(m_code, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Наименование"), this), 0, 2);
    layout->addWidget(m_name, 0, 3);
    layout->addWidget(m_clear, 0, 4);
    // Extra width goes one part to the code field and three parts to the name field.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 3);
    m_clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    m_clear->setToolTip(QStringLiteral("Очистить"));
    auto notify = [this] {
        if (!m_clearing)
            emit changed(code(), name());
    };
    connect(m_code, &QLineEdit::textChanged, this, notify);
    connect(m_name, &QLineEdit::textChanged, this, notify);
    connect(m_clear, &QToolButton::clicked, this, &CatalogueSearch::clear);
}

QString CatalogueSearch::code() const
{
    return m_code->text();
}

QString CatalogueSearch::name() const
{
    return m_name->text();
}

void CatalogueSearch::clear()
{
    // Without this flag each of the two clears below would fire textChanged and its own search;
    // the flag is reset before the single emit.
    m_clearing = true;
    m_code->clear();
    m_name->clear();
    m_clearing = false;
    emit changed(QString(), QString());
}
