/*
 * Shows objects with their "Импорт" flag and eight placement flags as check marks in cells that
 * cannot be edited. With a TDM, the rows come from ObjectNvOps::list, and each changed row is
 * written with storeFlags when the cursor leaves it and again on "Продолжить". Without a TDM, the
 * rows come from the caller; nothing is written, "Отмена" is shown and the dialog may be rejected.
 * A click on a flag cell replaces the row's flags with NvFlags::clicked, which may change other
 * flags as well, then redraws the whole row. m_changed marks the rows whose flags have not been
 * stored yet.
 */
#include "TFormEditObjectsNV.h"

#include "BandedHeaderView.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Grid columns: "Импорт", the name, then the eight placement flags.
constexpr int NameColumn = 1;

// The order of the eight placement flags across columns 2 to 9.
const NvFlags::Flag kFlagOrder[] = {NvFlags::IsUsed,         NvFlags::IsInactive,    NvFlags::IsStorage,
                                    NvFlags::IsBurial,       NvFlags::IsOtherStorage, NvFlags::IsOtherBurial,
                                    NvFlags::IsOwnStorage,   NvFlags::IsOwnBurial};

// Stacked header levels, separated by "|" for the banded header.
QStringList headers()
{
    const QString transferred = QStringLiteral("13. Передано другим организациям с переходом права собственности");
    const QString placement = QStringLiteral("14. Передано другим организациям для размещения");
    const QString placed = QStringLiteral("15. Размещено в отчетном периоде");
    const QString other = QStringLiteral("Передано другим организациям для размещения");
    const QString own = QStringLiteral("На собственных объектах");
    auto join = [](const QStringList &levels) { return levels.join(QLatin1Char('|')); };
    return {QStringLiteral("Импорт"),
            QStringLiteral("Наименование объекта"),
            join({transferred, QStringLiteral("8. Для использования")}),
            join({transferred, QStringLiteral("9. Для обезвреживания")}),
            join({placement, QStringLiteral("10. Для хранения")}),
            join({placement, QStringLiteral("11. Для захоронения")}),
            join({placed, other, QStringLiteral("10. Для хранения")}),
            join({placed, other, QStringLiteral("11. Для захоранения")}),
            join({placed, own, QStringLiteral("13. Для хранения")}),
            join({placed, own, QStringLiteral("14. Для захоронения")})};
}

} // namespace

int TFormEditObjectsNV::column(NvFlags::Flag flag)
{
    if (flag == NvFlags::Import)
        return 0;
    for (int i = 0; i < 8; ++i)
        if (kFlagOrder[i] == flag)
            return NameColumn + 1 + i;
    return -1;
}

TFormEditObjectsNV::TFormEditObjectsNV(TDM &dm, int yearId, int quarter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(&dm)
{
    // The rows are loaded before build(), which sizes the grid from them.
    m_rows = ObjectNvOps::list(dm, yearId, quarter);
    build();
}

TFormEditObjectsNV::TFormEditObjectsNV(const QList<ObjectNv> &rows, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_rows(rows)
{
    build();
}

void TFormEditObjectsNV::build()
{
    setWindowTitle(QStringLiteral("Назначение объектов негативного воздействия"));
    // One pending mark per row, all clear at start.
    m_changed = QList<bool>(m_rows.size(), false);
    m_grid = new QTableWidget(int(m_rows.size()), 10, this);
    // The banded header splits each label at "|" into stacked levels.
    m_grid->setHorizontalHeader(new BandedHeaderView(m_grid));
    m_grid->setHorizontalHeaderLabels(headers());
    // All ten columns in view on a 1366-pixel screen.
    m_grid->horizontalHeader()->setDefaultSectionSize(118);
    m_grid->setColumnWidth(0, 64);
    m_grid->setColumnWidth(NameColumn, 230);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 0; c < 10; ++c) {
            auto *item = new QTableWidgetItem;
            // Without ItemIsUserCheckable the view never toggles a check mark itself; every change
            // goes through cellClicked.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_grid->setItem(r, c, item);
        }
        // showRow sets check marks only in the flag columns, so the name cell shows text alone.
        m_grid->item(r, NameColumn)->setText(m_rows.at(r).nameNv);
        showRow(r);
    }
    auto *proceedButton = new QPushButton(QStringLiteral("Продолжить"), this);
    proceedButton->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(proceedButton);
    // Without a TDM the window runs before the import has stored anything.
    if (!m_dm) {
        // The import has written nothing yet: it can still be called off.
        auto *cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
        cancelButton->setAutoDefault(false);
        buttons->addWidget(cancelButton);
        connect(cancelButton, &QPushButton::clicked, this, &TFormEditObjectsNV::reject);
    }
    layout->addLayout(buttons);
    resize(1300, 420);

    connect(m_grid, &QTableWidget::cellClicked, this, &TFormEditObjectsNV::cellClicked);
    // A row is stored only when the cursor moves to another row; moving within the same row stores
    // nothing.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (previous != row && previous >= 0)
            storeRow(previous);
        m_currentRow = row;
    });
    connect(proceedButton, &QPushButton::clicked, this, &TFormEditObjectsNV::proceed);
}

void TFormEditObjectsNV::showRow(int row)
{
    const NvFlags &flags = m_rows.at(row).flags;
    // Redraws every flag of the row, because clicked() may have changed more than the one clicked.
    for (int f = 0; f < NvFlags::Count; ++f)
        m_grid->item(row, column(NvFlags::Flag(f)))->setCheckState(flags.values[f] ? Qt::Checked : Qt::Unchecked);
}

void TFormEditObjectsNV::cellClicked(int row, int col)
{
    // Clicks on the name column, or outside the rows, change nothing; column 0 matches the Import
    // flag in the loop below.
    if (row < 0 || row >= m_rows.size() || col == NameColumn)
        return;
    for (int f = 0; f < NvFlags::Count; ++f) {
        if (column(NvFlags::Flag(f)) != col)
            continue;
        ObjectNv &o = m_rows[row];
        // The clicked flag is asked to take the opposite of its present value; clicked() returns
        // the whole new set.
        o.flags = o.flags.clicked(NvFlags::Flag(f), !o.flags.values[f]);
        m_changed[row] = true;
        showRow(row);
        return;
    }
}

void TFormEditObjectsNV::storeRow(int row)
{
    // Rows with no pending change are skipped, so repeated calls do not write again.
    if (row < 0 || row >= m_rows.size() || !m_changed.at(row))
        return;
    if (m_dm)
        ObjectNvOps::storeFlags(*m_dm, m_rows.at(row).id, m_rows.at(row).flags);
    // Without a TDM the mark is cleared all the same, and the edited flags stay in m_rows.
    m_changed[row] = false;
}

void TFormEditObjectsNV::reject()
{
    // With a TDM, Escape and the "Отмена" path do nothing, so only "Продолжить" closes the window.
    if (!m_dm)
        QDialog::reject();
}

void TFormEditObjectsNV::proceed()
{
    // Rows left earlier are stored already; what is pending is stored now.
    for (int r = 0; r < m_rows.size(); ++r)
        storeRow(r);
    // The dialog is accepted only after every pending row has been stored.
    accept();
}
