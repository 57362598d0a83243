/*
 * Searches the catalogue and writes the chosen code into one entry of the own waste list. Each
 * change of the search fields reruns the search over an index built from the database service on
 * first use and resets the result model. That reset enables "Выбрать" only when something was
 * found. Choosing goes through the list's applyPick; leaving without a choice lets the list cancel
 * the pending entry.
 */
#include "TFormFKKOPick.h"

#include "CatalogueModel.h"
#include "CatalogueSearch.h"
#include "DbError.h"
#include "FkkoPicker.h"
#include "GridDelegate.h"
#include "Messenger.h"
#include "OwnWasteList.h"
#include "TDM.h"
#include "WasteUiContext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFormFKKOPick::TFormFKKOPick(const WasteUiContext &context, int entry, QWidget *parent)
    : QDialog(parent), m_context(context), m_entry(entry), m_search(new CatalogueSearch(this)),
      m_view(new QTableView(this)), m_model(new CatalogueModel(this)),
      m_copyName(new QCheckBox(QStringLiteral("Копировать наименование"), this)),
      m_copyClass(new QCheckBox(QStringLiteral("Копировать класс опасности"), this)),
      m_choose(new QPushButton(QStringLiteral("Выбрать"), this)),
      m_closeButton(new QPushButton(QStringLiteral("Закрыть"), this))
{
    setWindowTitle(QStringLiteral("Выбор ФККО"));
    resize(820, 520);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows, each one text line plus 6 pixels high.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setWordWrap(false);
    m_view->setItemDelegate(new GridDelegate(m_view));
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setColumnWidth(0, 110);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_copyName);
    bar->addWidget(m_copyClass);
    bar->addStretch(1);
    bar->addWidget(m_choose);
    bar->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_view, 1);
    layout->addLayout(bar);

    m_copyName->setChecked(true);
    m_copyClass->setChecked(true);
    m_choose->setDefault(true);
    // Enter chooses rather than closes.
    m_closeButton->setAutoDefault(false);

    connect(m_search, &CatalogueSearch::changed, this, &TFormFKKOPick::runSearch);
    connect(m_choose, &QPushButton::clicked, this, &TFormFKKOPick::sB_chooseClick);
    connect(m_view, &QTableView::doubleClicked, this, &TFormFKKOPick::sB_chooseClick);
    connect(m_closeButton, &QPushButton::clicked, this, &TFormFKKOPick::reject);
    // "Выбрать" only while the search found something.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_choose->setEnabled(m_model->rowCount() > 0); });
    m_search->clear();
}

void TFormFKKOPick::runSearch(const QString &code, const QString &name)
{
    try {
        // If building the index throws, m_index stays empty and the next search tries again.
        if (!m_index)
            m_index.emplace(m_context.dm->service());
        m_model->setEntries(m_index->search(code, name));
    } catch (const DbError &e) {
        // After a failure the model keeps its previous results.
        m_context.messenger->error(e.message());
        return;
    }
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
}

void TFormFKKOPick::sB_chooseClick()
{
    // With no current row, or a row the model cannot map to an entry, nothing happens.
    const FkkoCatalogue::Entry *picked = m_view->currentIndex().isValid() ? m_model->entry(m_view->currentIndex().row()) : nullptr;
    if (!picked)
        return;
    // A code whose last character is not a digit cannot give a class: refused with the picker's message.
    if (m_copyClass->isChecked() && !FkkoPicker::fromCatalogue(*m_context.messenger, picked))
        return;
    try {
        // A false from applyPick keeps the dialog open and leaves the entry as it is.
        if (!m_context.ownList->applyPick(m_context.dm->working(), m_entry, *picked, m_copyName->isChecked(),
                                          m_copyClass->isChecked()))
            return;
    } catch (const DbError &e) {
        m_context.messenger->error(e.message());
        return;
    }
    // Marks the entry as stored, so a later reject does not cancel it.
    m_chosen = true;
    accept();
}

void TFormFKKOPick::reject()
{
    // Escape, the window's close and "Закрыть" all reach this override.
    if (!m_chosen)
        m_context.ownList->cancelPending(m_entry);
    QDialog::reject();
}
