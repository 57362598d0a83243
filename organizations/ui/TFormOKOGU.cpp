/*
 * OKOGU classifier picker in which a three-row section list (row 0 meaning all sections) and a
 * code field filter a five-column table. The columns are section, position code, name, short name
 * and description. Any change of section or code text reruns ClassifierSearch::okogu with both
 * values and refills the table through fill. The first load in the constructor is unfiltered.
 * choose takes column 1 of the current row, stores it, writes it into the target line edit when
 * one is still there, and accepts.
 */
#include "TFormOKOGU.h"

#include "ClassifierSearch.h"
#include "RequisiteWidgets.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormOKOGU::TFormOKOGU(TDM &dm, QLineEdit *target, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_target(target), m_sections(new QListWidget), m_code(new QLineEdit),
      m_list(new QTableWidget(0, 5))
{
    setWindowTitle(QStringLiteral("Выбор ОКОГУ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *search = new QGroupBox(QStringLiteral("Поиск"));
    auto *searchLayout = new QVBoxLayout(search);
    searchLayout->addWidget(new QLabel(QStringLiteral("Раздел")));
    const QStringList sectionRows{
        QStringLiteral("Все разделы"),
        QStringLiteral("1. Органы государственной власти и местного самоуправления, объединения предприятий и организаций."),
        QStringLiteral("2. Добровольные объединения экономического взаимодействия субъектов РФ, органов местного "
                       "самоуправления, общественные объединения и религиозные организации, межгосударственные органы "
                       "управления.")};
    for (const QString &row : sectionRows) {
        auto *item = new QListWidgetItem(row, m_sections);
        item->setToolTip(row);
    }
    m_sections->setTextElideMode(Qt::ElideRight);
    m_sections->setWordWrap(false);
    m_sections->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sections->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is three rows plus the frame on both sides plus 6 pixels, so all three sections
    // show without scrolling. Long text is elided, and the full text is in the tooltip.
    m_sections->setFixedHeight(3 * m_sections->sizeHintForRow(0) + 2 * m_sections->frameWidth() + 6);
    // Selected before the signals are connected below, so this selection triggers no reload.
    m_sections->setCurrentRow(0);
    searchLayout->addWidget(m_sections);
    searchLayout->addWidget(new QLabel(QStringLiteral("Код")));
    m_code->setMaxLength(255);
    searchLayout->addWidget(m_code);

    m_list->setHorizontalHeaderLabels({QStringLiteral("Раздел"), QStringLiteral("Код позиции"), QStringLiteral("Наименование"),
                                       QStringLiteral("Сокр. наименование"), QStringLiteral("Описание")});
    RequisiteWidgets::setUpPickList(m_list);
    m_list->setColumnWidth(0, 60);
    m_list->setColumnWidth(1, 100);
    m_list->setColumnWidth(2, 220);
    m_list->setColumnWidth(3, 150);

    QDialogButtonBox *buttons = RequisiteWidgets::pickButtons(this, m_list, [this] { choose(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    setFixedSize(760, 520);

    // Section changes and code edits both call reload, which reads both widgets, so the table is
    // always filtered by the pair.
    connect(m_sections, &QListWidget::currentRowChanged, this, &TFormOKOGU::reload);
    connect(m_code, &QLineEdit::textChanged, this, &TFormOKOGU::reload);
    // At first every row of every section, whatever the code field holds.
    fill(ClassifierSearch::okogu(m_dm));
}

void TFormOKOGU::reload()
{
    // qMax turns a missing row (-1) into 0, the "all sections" row.
    const int section = qMax(0, m_sections->currentRow());
    fill(ClassifierSearch::okogu(m_dm, section, m_code->text()));
}

void TFormOKOGU::fill(const QList<ClassifierSearch::Okogu> &rows)
{
    // Dropping to zero rows first discards all old items before resizing.
    m_list->setRowCount(0);
    m_list->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const ClassifierSearch::Okogu &r = rows[i];
        // The section number is shown as text, for example 2 becomes "2".
        const QStringList cells{QString::number(r.section), r.positionCode, r.name, r.shortName, r.caption};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]); // long names are cut in their column
            m_list->setItem(i, c, item);
        }
    }
    // With no rows there is no current cell, and choose does nothing.
    if (!rows.isEmpty())
        m_list->setCurrentCell(0, 0);
}

void TFormOKOGU::choose()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // Column 1 holds the position code.
    m_positionCode = m_list->item(row, 1)->text();
    // m_target is a QPointer, so this is skipped both when no target was given and when the line
    // edit has since been destroyed.
    if (m_target)
        m_target->setText(m_positionCode);
    accept();
}
