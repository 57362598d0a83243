/*
 * Builds the picker dialog shared by the two waste tables: a catalogue page with search results, a
 * page with the organization's own list, and buttons below. A search edit runs runSearch, which
 * builds the catalogue index once from dm->service() and fills CatalogueModel. "Выбрать" or a
 * double-click turns the current row into a FkkoPicker::Choice, hands it to the subclass's apply,
 * then emits rowWritten and may close. Every close path goes through tryClose, which first submits
 * the own list's pending edit and lets FkkoPicker::canClose refuse; m_closing then lets closeEvent
 * accept.
 */
#include "FkkoPickerWindow.h"

#include "CatalogueModel.h"
#include "CatalogueSearch.h"
#include "DbError.h"
#include "GridDelegate.h"
#include "Messenger.h"
#include "OwnWasteList.h"
#include "OwnWasteModel.h"
#include "TDM.h"
#include "TFormFKKOPick.h"
#include "WasteUiContext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives both lists fixed-height single-line rows of one font line plus 6 pixels (a 16-pixel font
// gives 22-pixel rows), right-elided text and GridDelegate drawing; the delegate is parented to
// the view.
void setUpList(QTableView *view)
{
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->setItemDelegate(new GridDelegate(view));
    view->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

FkkoPickerWindow::FkkoPickerWindow(const WasteUiContext &context, WasteTable table, bool replace, QWidget *parent)
    : QDialog(parent), m_context(context), m_logic(table, replace), m_table(table), m_pages(new QTabWidget(this)),
      m_search(new CatalogueSearch(this)), m_catalogue(new QTableView(this)), m_catalogueModel(new CatalogueModel(this)),
      m_own(new QTableView(this)), m_choose(new QPushButton(QStringLiteral("Выбрать"), this)),
      m_closeButton(new QPushButton(QStringLiteral("Закрыть"), this)),
      m_closeOnChoice(new QCheckBox(QStringLiteral("Закрывать при добавлении"), this)),
      m_ownAdd(new QToolButton(this)), m_ownDelete(new QToolButton(this)), m_ownSave(new QToolButton(this))
{
    setWindowTitle(QStringLiteral("Федеральный Классификационный Каталог Отходов"));
    resize(900, 600);

    auto *cataloguePage = new QWidget(m_pages);
    auto *catalogueLayout = new QVBoxLayout(cataloguePage);
    catalogueLayout->addWidget(m_search);
    catalogueLayout->addWidget(m_catalogue, 1);
    m_catalogue->setModel(m_catalogueModel);
    m_catalogue->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_catalogue->setSelectionMode(QAbstractItemView::SingleSelection);
    m_catalogue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUpList(m_catalogue);
    m_catalogue->setColumnWidth(0, 110);
    m_pages->addTab(cataloguePage, QStringLiteral("ФККО"));

    auto *ownPage = new QWidget(m_pages);
    auto *ownLayout = new QVBoxLayout(ownPage);
    ownLayout->addWidget(m_own);
    // A failed write is shown; the entry stays in the list as typed.
    m_ownModel = new OwnWasteModel(*context.ownList, [this](int entry) { postOwn(entry); }, this);
    // The flag is false whenever context.display is null.
    m_ownModel->setEnableChangeNotZero(context.display && context.display->enableChangeNotZero);
    m_own->setModel(m_ownModel);
    m_own->setSelectionMode(QAbstractItemView::SingleSelection);
    // Own-list cells open an editor on any trigger: click, double-click, typing or a change of
    // current cell.
    m_own->setEditTriggers(QAbstractItemView::AllEditTriggers);
    setUpList(m_own);
    m_own->setColumnWidth(0, 150);
    m_own->setColumnWidth(1, 560);
    m_own->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter catch Enter, Insert and Ctrl+Delete pressed on the own list.
    m_own->installEventFilter(this);
    m_pages->addTab(ownPage, QStringLiteral("Отходы, не вошедшие в ФККО"));

    m_ownAdd->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_ownAdd->setToolTip(QStringLiteral("Добавить"));
    m_ownDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_ownDelete->setToolTip(QStringLiteral("Удалить"));
    m_ownSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_ownSave->setToolTip(QStringLiteral("Сохранить"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_ownAdd);
    bar->addWidget(m_ownDelete);
    bar->addWidget(m_ownSave);
    bar->addStretch(1);
    bar->addWidget(m_closeOnChoice);
    bar->addSpacing(16);
    bar->addWidget(m_choose);
    bar->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bar);

    // Enter anywhere in the dialog triggers "Выбрать", never "Закрыть".
    m_choose->setDefault(true);
    m_choose->setAutoDefault(true);
    m_closeButton->setAutoDefault(false);
    m_closeOnChoice->setChecked(true);

    connect(m_search, &CatalogueSearch::changed, this, &FkkoPickerWindow::runSearch);
    connect(m_choose, &QPushButton::clicked, this, &FkkoPickerWindow::sB_chooseClick);
    // Goes to the overridden reject, so "Закрыть" also passes through tryClose.
    connect(m_closeButton, &QPushButton::clicked, this, &FkkoPickerWindow::reject);
    connect(m_catalogue, &QTableView::doubleClicked, this, &FkkoPickerWindow::sB_chooseClick);
    connect(m_pages, &QTabWidget::currentChanged, this, &FkkoPickerWindow::pageShown);
    // "Выбрать" (and Enter, its default button) only while the page shown has a row to take.
    for (QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(m_catalogueModel), static_cast<QAbstractItemModel *>(m_ownModel)}) {
        connect(model, &QAbstractItemModel::modelReset, this, &FkkoPickerWindow::updateChooseButton);
        connect(model, &QAbstractItemModel::rowsInserted, this, &FkkoPickerWindow::updateChooseButton);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &FkkoPickerWindow::updateChooseButton);
    }
    connect(m_ownAdd, &QToolButton::clicked, this, &FkkoPickerWindow::ownAddClick);
    connect(m_ownDelete, &QToolButton::clicked, this, &FkkoPickerWindow::ownDeleteClick);
    connect(m_ownSave, &QToolButton::clicked, this, &FkkoPickerWindow::ownSaveClick);

    // Default for pickBaseCode: a modal TFormFKKOPick on the entry just added; ownAddClick
    // refreshes the list after it returns.
    pickBaseCode = [this](int entry) {
        TFormFKKOPick pick(m_context, entry, this);
        pick.exec();
    };

    // On opening: the catalogue page, the whole catalogue, both search fields empty.
    if (context.ownList && context.selection && context.ownList->orgId() != context.selection->orgId) {
        // The own list is reloaded only when it holds another organization than the one selected;
        // a load error is reported and opening goes on.
        try {
            context.ownList->load(context.dm->working(), context.selection->orgId);
        } catch (const DbError &e) {
            context.messenger->error(e.message());
        }
        // Refreshed even after a failed load so the view matches whatever the list now holds.
        m_ownModel->refresh();
    }
    m_pages->setCurrentIndex(0);
    // The first tab added is already current, so setCurrentIndex(0) emits nothing; pageShown is
    // called by hand to hide the own-list buttons and set "Выбрать".
    pageShown(0);
    // clear() emits changed with two empty strings, which runs the first search.
    m_search->clear();
    m_catalogue->setFocus();
}

void FkkoPickerWindow::runSearch(const QString &code, const QString &name)
{
    // m_index is built at the first search and kept; if building throws it stays empty, so the
    // next search tries again.
    try {
        if (!m_index)
            m_index.emplace(m_context.dm->service());
        m_catalogueModel->setEntries(m_index->search(code, name));
    } catch (const DbError &e) {
        // After an error the model keeps the rows of the previous search.
        m_context.messenger->error(e.message());
        return;
    }
    // The first result becomes current so "Выбрать" or Enter takes it straight away.
    if (m_catalogueModel->rowCount() > 0)
        m_catalogue->setCurrentIndex(m_catalogueModel->index(0, 0));
}

void FkkoPickerWindow::pageShown(int page)
{
    // Page 1 is the own list; the add, delete and save buttons are shown only there.
    const bool own = page == 1;
    m_ownAdd->setVisible(own);
    m_ownDelete->setVisible(own);
    m_ownSave->setVisible(own);
    updateChooseButton();
}

void FkkoPickerWindow::updateChooseButton()
{
    const bool own = m_pages->currentIndex() == 1;
    // Counts only the page shown: an empty search result disables "Выбрать" on the catalogue page
    // even when the own list has entries.
    m_choose->setEnabled((own ? m_ownModel->rowCount() : m_catalogueModel->rowCount()) > 0);
}

int FkkoPickerWindow::currentOwnRow() const
{
    const QModelIndex current = m_own->currentIndex();
    // -1 when the own list has no current cell.
    return current.isValid() ? current.row() : -1;
}

void FkkoPickerWindow::postOwn(int entry)
{
    try {
        // Called by OwnWasteModel for an edited entry and by "Сохранить" for the current one.
        m_context.ownList->post(m_context.dm->working(), entry);
    } catch (const DbError &e) {
        m_context.messenger->error(e.message());
    }
}

void FkkoPickerWindow::sB_chooseClick()
{
    std::optional<FkkoPicker::Choice> choice;
    // With no current row there is nothing to choose: the row to fill or replace stays as it is.
    if (m_pages->currentIndex() == 0) {
        const FkkoCatalogue::Entry *current = m_catalogue->currentIndex().isValid()
                                                  ? m_catalogueModel->entry(m_catalogue->currentIndex().row())
                                                  : nullptr;
        if (!current)
            return;
        // fromCatalogue and fromOwnList get the messenger and may return no choice, in which case
        // nothing is written.
        choice = FkkoPicker::fromCatalogue(*m_context.messenger, current);
    } else {
        // Commits a pending cell edit first so the entry read below holds what was typed.
        m_ownModel->submit();
        const int row = currentOwnRow();
        // Also rejects a current row outside the list, e.g. row 5 of a 5-entry list.
        if (row < 0 || row >= m_context.ownList->count())
            return;
        choice = FkkoPicker::fromOwnList(*m_context.messenger, m_context.ownList->entry(row));
    }
    if (!choice)
        return;
    // Read at each choice, so toggling the box between choices takes effect at once.
    m_logic.closeOnChoice = m_closeOnChoice->isChecked();
    FkkoPicker::Outcome outcome;
    try {
        // A DbError from the subclass's write skips rowWritten and keeps the window open.
        outcome = apply(*choice);
    } catch (const DbError &e) {
        m_context.messenger->error(e.message());
        return;
    }
    emit rowWritten(outcome.index);
    // tryClose may still refuse, leaving the window open after the row was written.
    if (outcome.close)
        tryClose();
}

void FkkoPickerWindow::ownAddClick()
{
    // A pending edit is committed before the list grows, so it lands on its own entry.
    m_ownModel->submit();
    m_own->clearSelection();
    const int row = currentOwnRow();
    // add receives the current row, or -1 if none, and returns the position of the new entry.
    const int at = m_context.ownList->add(row);
    m_ownModel->refresh();
    m_own->setCurrentIndex(m_ownModel->index(at, 1));
    m_own->setFocus();
    // With no pickBaseCode set the new entry stays as added.
    if (pickBaseCode)
        pickBaseCode(at);
    // Refreshed again because the list may have changed in the small picker; the current row is
    // clamped, e.g. at = 3 with 3 rows left selects row 2, and an empty list selects nothing.
    m_ownModel->refresh();
    const int shown = qMin(at, m_ownModel->rowCount() - 1);
    if (shown >= 0)
        m_own->setCurrentIndex(m_ownModel->index(shown, 1));
}

void FkkoPickerWindow::ownDeleteClick()
{
    const int row = currentOwnRow();
    // An empty list has nothing to delete.
    if (m_context.ownList->count() == 0)
        return;
    try {
        // With no current row the first entry (0) is asked for; the view is refreshed only when
        // remove returns true.
        if (m_context.ownList->remove(m_context.dm->working(), *m_context.messenger, qMax(0, row), m_table))
            m_ownModel->refresh();
    } catch (const DbError &e) {
        m_context.messenger->error(e.message());
    }
}

void FkkoPickerWindow::ownSaveClick()
{
    // A pending edit is committed through the model; only with none pending is the current entry
    // posted directly.
    if (m_ownModel->pendingEntry() >= 0) {
        m_ownModel->submit();
        return;
    }
    const int row = currentOwnRow();
    if (row >= 0)
        postOwn(row);
}

bool FkkoPickerWindow::tryClose()
{
    // Commits a pending edit first so canClose judges the list as typed; on refusal the dialog
    // stays open.
    m_ownModel->submit();
    if (!FkkoPicker::canClose(*m_context.messenger, *m_context.ownList))
        return false;
    // Set before QDialog::reject so any closeEvent that follows is accepted instead of being sent
    // back here.
    m_closing = true;
    QDialog::reject();
    return true;
}

void FkkoPickerWindow::reject()
{
    // Esc and "Закрыть" both arrive here, so the dialog closes only through tryClose.
    tryClose();
}

void FkkoPickerWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // The window's close box is ignored and retried through tryClose, which closes through reject
    // when allowed.
    event->ignore();
    tryClose();
}

bool FkkoPickerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_own && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on the own list commits the pending edit and is consumed here.
            m_ownModel->submit();
            return true;
        }
        // Only the quarterly picker lets the keyboard add and delete entries.
        if (m_table == WasteTable::Quarterly && key->key() == Qt::Key_Insert) {
            ownAddClick();
            return true;
        }
        // Only Ctrl+Delete deletes; plain Delete passes on to the view.
        if (m_table == WasteTable::Quarterly && key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            ownDeleteClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
