/*
 * Shows the carry-over's "Выбор записи" question as two read-only, single-row-selection grids. The
 * top grid holds this year's row with its graph 1. The bottom grid holds last year's candidates
 * with their closing stock, and those chosen earlier in the run are greyed. "Выбрать" or a double
 * click stores the cursor row's index and accepts. "Пропустить" sets -1 and closes through
 * done(Rejected), because the overridden reject() does nothing; this keeps Escape and the title
 * bar from closing the dialog.
 */
#include "TFormChooseRecord.h"

#include "NumberText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget *grid(const QString &quantityCaption, QWidget *parent)
{
    // Four columns: name, code, class, and a quantity whose caption the caller gives.
    auto *t = new QTableWidget(0, 4, parent);
    t->setHorizontalHeaderLabels({QStringLiteral("Наименование отхода"), QStringLiteral("ФККО"), QStringLiteral("Класс опасности"),
                                  quantityCaption});
    // The name takes what is left; the other captions are shown whole, never cut.
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Every column after the name sizes to its content.
    for (int c = 1; c < t->columnCount(); ++c)
        t->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

void addRow(QTableWidget *t, const WasteRow &row, int graph, bool grey)
{
    const int r = t->rowCount();
    t->insertRow(r);
    // A row with no danger class shows an empty cell rather than a number.
    const QStringList texts{row.name, row.fkko, row.dangerClass ? QString::number(*row.dangerClass) : QString(),
                            NumberText::annualCellText(row.graph(graph))};
    for (int c = 0; c < texts.size(); ++c) {
        auto *item = new QTableWidgetItem(texts.at(c));
        // A grey row has all four cells coloured, not just one.
        if (grey)
            item->setBackground(TFormChooseRecord::chosenEarlierColor());
        t->setItem(r, c, item);
    }
}

} // namespace

TFormChooseRecord::TFormChooseRecord(const WasteRow &current, const QList<WasteRow> &candidates, const QSet<int> &chosenEarlier,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Выбор записи"));
    m_current = grid(QStringLiteral("Наличие на предприятии на начало отчетного года"), this);
    // This year's row shows graph 1, the opening stock, to compare with the candidates' closing
    // stock.
    addRow(m_current, current, 1, false);
    m_candidates = grid(QStringLiteral("Наличие на предприятии на конец отчетного года"), this);
    for (const WasteRow &c : candidates)
        addRow(m_candidates, c, WasteGraph::OnEndPeriod, chosenEarlier.contains(c.id));
    // Putting the cursor on the first candidate lets "Выбрать" or Enter work at once; with no
    // candidates there is no current row and choose() does nothing.
    m_candidates->setCurrentCell(0, 0);

    auto *thisYear = new QGroupBox(QStringLiteral("Текущий год"), this);
    (new QVBoxLayout(thisYear))->addWidget(m_current);
    auto *lastYear = new QGroupBox(QStringLiteral("Прошлый год"), this);
    (new QVBoxLayout(lastYear))->addWidget(m_candidates);
    auto *chooseButton = new QPushButton(QStringLiteral("Выбрать"), this);
    chooseButton->setDefault(true);
    auto *skip = new QPushButton(QStringLiteral("Пропустить"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(chooseButton);
    buttons->addWidget(skip);
    auto *layout = new QVBoxLayout(this);
    // Stretch factors 1 and 3 give the candidate grid three quarters of any extra height.
    layout->addWidget(thisYear, 1);
    layout->addWidget(lastYear, 3);
    layout->addLayout(buttons);
    resize(960, 460);

    connect(chooseButton, &QPushButton::clicked, this, &TFormChooseRecord::choose);
    connect(skip, &QPushButton::clicked, this, [this] {
        m_chosen = -1;
        // done() is called directly because reject() is overridden to ignore every call.
        done(QDialog::Rejected);
    });
    // A double click also goes through choose(), which reads the current row.
    connect(m_candidates, &QTableWidget::cellDoubleClicked, this, &TFormChooseRecord::choose);
}

void TFormChooseRecord::choose()
{
    const int row = m_candidates->currentRow();
    // With no row under the cursor the dialog stays open.
    if (row < 0)
        return;
    m_chosen = row;
    accept();
}
