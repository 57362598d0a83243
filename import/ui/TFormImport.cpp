/*
 * Builds the source-choice dialog: two tabs, each holding one large button. Clicking a button
 * stores File or Folder and accepts the dialog, while Close rejects it and leaves the choice at
 * None. The caller reads choice() once exec() returns.
 */
#include "TFormImport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton *bigButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    // The minimum size leaves room for the four-line button texts.
    button->setMinimumSize(420, 110);
    QFont font = button->font();
    // The font is enlarged relative to the button's current font, not set to a fixed point size.
    font.setPointSizeF(font.pointSizeF() * 1.15);
    button->setFont(font);
    return button;
}

// The page is created without a parent; addTab later makes the tab widget its owner.
QWidget *tabWith(QPushButton *button)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(button);
    return page;
}

} // namespace

TFormImport::TFormImport(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Настройки импорта из XML"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Импорт квартального отчета, подготовленного в программе\nKestrivan Расчет платы за НВОС."), this);
    header->setAlignment(Qt::AlignCenter);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);

    m_kvn = bigButton(QStringLiteral("Выберите этот пункт, если в программе\nKestrivan Расчет платы за НВОС\n"
                                     "вы создавали XML отчет \"одним файлом\".\nВам нужно выбрать файл с расширением *.kvn"),
                      this);
    m_kvn->setObjectName(QStringLiteral("sB_ImportKvn"));
    m_xml = bigButton(QStringLiteral("Выберите этот пункт, если в программе\nKestrivan Расчет платы за НВОС\n"
                                     "вы создавали XML отчет \"папка с файлами\".\nВам нужно выбрать папку содержащую файлы с расширением *.xml"),
                      this);
    m_xml->setObjectName(QStringLiteral("sB_ImportXml"));
    auto *tabs = new QTabWidget(this);
    tabs->addTab(tabWith(m_kvn), QStringLiteral("Файл *.kvn "));
    tabs->addTab(tabWith(m_xml), QStringLiteral("Папка с файлами *.xml "));
    layout->addWidget(tabs);

    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    m_close->setObjectName(QStringLiteral("sb_Close"));
    // Without autoDefault, Enter does not trigger Close when a big button lacks focus.
    m_close->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_close);
    layout->addLayout(bottom);

    connect(m_kvn, &QPushButton::clicked, this, &TFormImport::sB_ImportKvnClick);
    connect(m_xml, &QPushButton::clicked, this, &TFormImport::sB_ImportXmlClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well
    // The dialog takes the size of its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The choice is stored before accept(), so it can be read as soon as exec() returns.
void TFormImport::sB_ImportKvnClick()
{
    m_choice = Choice::File;
    accept();
}

void TFormImport::sB_ImportXmlClick()
{
    m_choice = Choice::Folder;
    accept();
}
