/*
 * Shows the differences that Reconciliation::run finds for one year in a sortable tree, with one
 * bold group row per kind of difference and its rows below. refresh fills m_result and rebuilds
 * the tree from it, and each row keeps its position in m_result.differences. On a double click,
 * activate uses that position to pass the difference's annual rows to the selectAnnualRow hook.
 * exportList writes all of m_result to a workbook at the path from chooseExportPath. refresh runs
 * once from the constructor and again on "Обновить".
 */
#include "ReconciliationWindow.h"

#include "DbError.h"
#include "Messenger.h"
#include "ReconciliationWorkbook.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order follows ReconciliationWorkbook's column captions, which the header takes by the same
// index.
enum Column { KindColumn, CodeColumn, NameColumn, ClassColumn, GraphColumn, ValueColumn, OtherColumn, DifferenceColumn };
// Holds a numeric sort key beside the shown text; rows without a key in either item sort by text.
constexpr int SortRole = Qt::UserRole;
constexpr int IndexRole = Qt::UserRole + 1; // index of the difference in the result

// Numbers sort as numbers; an absent value sorts below every number.
class Item : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // When either item has a key, an item without one counts as smaller, so "отсутствует" sorts
    // before 0.5. With no keys, the texts are compared in the user's locale.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(column, SortRole);
        const QVariant b = other.data(column, SortRole);
        if (a.isValid() || b.isValid()) {
            if (!a.isValid() || !b.isValid())
                return !a.isValid();
            return a.toDouble() < b.toDouble();
        }
        return QString::localeAwareCompare(text(column), other.text(column)) < 0;
    }
};

// At least three decimals, as the annual table shows quantities; more when the value has them.
QString shown(const Quantity &q)
{
    // Pads the text to three decimals: "12" becomes "12.000", "1.5" becomes "1.500", and "0.12345"
    // stays as it is.
    QString t = q.text();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const qsizetype decimals = point < 0 ? 0 : t.size() - point - 1;
    if (point < 0)
        t += QLatin1Char('.');
    for (qsizetype i = decimals; i < 3; ++i)
        t += QLatin1Char('0');
    return t;
}

void setQuantity(QTreeWidgetItem *item, int column, const std::optional<Quantity> &q)
{
    // An absent quantity gets no sort key, so Item places it below every number.
    item->setText(column, q ? shown(*q) : ReconciliationWindow::absentText());
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    if (q)
        item->setData(column, SortRole, q->toDouble());
}

} // namespace

ReconciliationWindow::ReconciliationWindow(TDM &dm, Messenger &messenger, int yearId, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_messenger(messenger), m_yearId(yearId)
{
    setWindowTitle(QStringLiteral("Сверка"));
    // The window deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 560);

    m_notes = new QLabel(this);
    m_notes->setWordWrap(true);

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(ReconciliationWorkbook::ColumnCount);
    QStringList header;
    for (int c = 0; c < ReconciliationWorkbook::ColumnCount; ++c)
        header << ReconciliationWorkbook::columnCaption(c);
    m_tree->setHeaderLabels(header);
    m_tree->setRootIsDecorated(true);
    m_tree->setAlternatingRowColors(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(CodeColumn, Qt::AscendingOrder);
    // The name takes what the numbers leave.
    const int widths[] = {200, 100, 0, 115, 60, 100, 175, 100};
    for (int c = 0; c < ReconciliationWorkbook::ColumnCount; ++c)
        if (widths[c])
            m_tree->setColumnWidth(c, widths[c]);
    // Without this, the last column would take the spare width instead of the name.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { activate(item); });

    auto *buttons = new QDialogButtonBox(this);
    m_export = buttons->addButton(QStringLiteral("Экспорт в Excel"), QDialogButtonBox::ActionRole);
    QPushButton *again = buttons->addButton(QStringLiteral("Обновить"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    connect(m_export, &QPushButton::clicked, this, &ReconciliationWindow::exportList);
    connect(again, &QPushButton::clicked, this, &ReconciliationWindow::refresh);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_notes);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    layout->addWidget(m_status);

    // This hook is public, so it can be replaced after construction.
    chooseExportPath = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт в Excel"), QStringLiteral("Сверка.xlsx"),
                                            QStringLiteral("Книга Excel (*.xlsx)"));
    };
    refresh();
}

QString ReconciliationWindow::absentText()
{
    return QStringLiteral("отсутствует");
}

QString ReconciliationWindow::notInAnnualHint()
{
    return QStringLiteral("Этой строки нет в годовой таблице.");
}

QString ReconciliationWindow::selectedStatus()
{
    return QStringLiteral("Строка выделена в таблице «Форма 2-ТП».");
}

void ReconciliationWindow::refresh()
{
    // After a database error the window shows an empty result: the tree is cleared, the "no
    // differences" note appears and export is disabled.
    try {
        m_result = Reconciliation::run(m_dm, m_yearId);
    } catch (const DbError &e) {
        m_messenger.error(e.message());
        m_result = {};
    }
    QStringList notes;
    if (m_result.yearSkipped)
        notes << Reconciliation::noPreviousYearText();
    if (m_result.quartersSkipped)
        notes << Reconciliation::noQuarterlyRowsText();
    if (m_result.differences.isEmpty())
        notes << QStringLiteral("Расхождений не обнаружено.");
    m_notes->setText(notes.join(QLatin1Char('\n')));
    m_notes->setVisible(!notes.isEmpty());

    // Sorting stays off while rows are added; turning it back on sorts everything once by the
    // current column.
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    // Indexed by the kind's value, so Kind must fit 0 and 1. A group row is created only when the
    // first difference of its kind arrives.
    QTreeWidgetItem *groups[2] = {nullptr, nullptr};
    int counts[2] = {0, 0};
    for (int i = 0; i < m_result.differences.size(); ++i) {
        const Reconciliation::Difference &d = m_result.differences.at(i);
        const int kind = int(d.kind);
        if (!groups[kind]) {
            groups[kind] = new Item(m_tree);
            groups[kind]->setFirstColumnSpanned(true);
            QFont bold = groups[kind]->font(0);
            bold.setBold(true);
            groups[kind]->setFont(0, bold);
            // The groups keep their order whichever column sorts the rows.
            for (int c = 0; c < ReconciliationWorkbook::ColumnCount; ++c)
                groups[kind]->setData(c, SortRole, kind);
        }
        ++counts[kind];
        auto *item = new Item(groups[kind]);
        // The position in m_result survives any sorting. Group rows have none, so activate ignores
        // them.
        item->setData(0, IndexRole, i);
        item->setText(KindColumn, Reconciliation::kindCaption(d.kind));
        item->setText(CodeColumn, d.fkko);
        item->setText(NameColumn, d.name);
        item->setToolTip(NameColumn, d.name);
        item->setText(ClassColumn, QString::number(d.dangerClass));
        item->setData(ClassColumn, SortRole, d.dangerClass);
        item->setTextAlignment(ClassColumn, Qt::AlignCenter);
        // A graph of zero leaves the cell blank and without a sort key.
        if (d.graph) {
            item->setText(GraphColumn, d.kind == Reconciliation::Kind::Year ? QStringLiteral("1 / 15") : QString::number(d.graph));
            item->setData(GraphColumn, SortRole, d.graph);
        }
        item->setTextAlignment(GraphColumn, Qt::AlignCenter);
        setQuantity(item, ValueColumn, d.value);
        setQuantity(item, OtherColumn, d.other);
        setQuantity(item, DifferenceColumn, d.difference());
    }
    for (int kind = 0; kind < 2; ++kind)
        if (groups[kind]) {
            // Caption and count, such as "caption: 3", written once every row has been counted.
            groups[kind]->setText(0, QStringLiteral("%1: %2").arg(Reconciliation::kindCaption(Reconciliation::Kind(kind))).arg(counts[kind]));
            groups[kind]->setExpanded(true);
        }
    m_tree->setSortingEnabled(true);
    // Export stays disabled when there are no differences.
    m_export->setEnabled(!m_result.differences.isEmpty());
    m_status->clearMessage();
}

void ReconciliationWindow::activate(QTreeWidgetItem *item)
{
    // Null items and group rows do nothing.
    const QVariant index = item ? item->data(0, IndexRole) : QVariant();
    if (!index.isValid())
        return;
    const Reconciliation::Difference &d = m_result.differences.at(index.toInt());
    // The hint appears when the difference has no annual rows, no hook is set, or the hook finds
    // none of the rows.
    if (!d.annualRows.isEmpty() && selectAnnualRow && selectAnnualRow(d.annualRows))
        m_status->showMessage(selectedStatus());
    else
        m_status->showMessage(notInAnnualHint());
}

void ReconciliationWindow::exportList()
{
    // Nothing happens when no path hook is set or the dialog was cancelled.
    const QString path = chooseExportPath ? chooseExportPath() : QString();
    if (path.isEmpty())
        return;
    // On failure only the error is reported; the status line keeps what it showed.
    if (!ReconciliationWorkbook::write(path, m_result)) {
        m_messenger.error(ReconciliationWorkbook::failedText(path));
        return;
    }
    m_status->showMessage(QStringLiteral("Список сохранен: %1").arg(QDir::toNativeSeparators(path)));
}
