#pragma once

#include "FkkoCatalogue.h"

#include <optional>

#include <QDialog>

class CatalogueModel;
class CatalogueSearch;
class QCheckBox;
class QPushButton;
class QTableView;
struct WasteUiContext;

// "Выбор ФККО": picks the base catalogue code of an entry of the organization's own list. "Выбрать" writes the code
// (and, as ticked, the catalogue name and the class) into the entry and posts it; "Закрыть" drops an entry that was
// never stored.
class TFormFKKOPick : public QDialog
{
    Q_OBJECT
public:
    TFormFKKOPick(const WasteUiContext &context, int entry, QWidget *parent = nullptr);

    CatalogueSearch *search() const { return m_search; }
    QTableView *catalogueView() const { return m_view; }
    CatalogueModel *catalogueModel() const { return m_model; }
    QCheckBox *copyNameBox() const { return m_copyName; }
    QCheckBox *copyClassBox() const { return m_copyClass; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *closeButton() const { return m_closeButton; }

public slots:
    void sB_chooseClick();
    void reject() override;

private:
    void runSearch(const QString &code, const QString &name);

    const WasteUiContext &m_context;
    // Loaded at the first search; the catalogue does not change while the program runs.
    std::optional<FkkoCatalogue::Index> m_index;
    int m_entry;
    CatalogueSearch *m_search;
    QTableView *m_view;
    CatalogueModel *m_model;
    QCheckBox *m_copyName;
    QCheckBox *m_copyClass;
    QPushButton *m_choose;
    QPushButton *m_closeButton;
    bool m_chosen = false;
};
