#pragma once

#include "FkkoCatalogue.h"

#include <optional>

#include "FkkoPicker.h"

#include <QDialog>

class CatalogueModel;
class CatalogueSearch;
class OwnWasteModel;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
struct WasteUiContext;

// The catalogue picker window shared by both tables: the catalogue page with its search, the organization's own
// list on the second page, "Выбрать", "Закрыть" and "Закрывать при добавлении". The decisions are FkkoPicker's;
// TFormFKKO and TFormFKKOQ apply a choice to their table.
class FkkoPickerWindow : public QDialog
{
    Q_OBJECT
public:
    FkkoPickerWindow(const WasteUiContext &context, WasteTable table, bool replace, QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    CatalogueSearch *search() const { return m_search; }
    QTableView *catalogueView() const { return m_catalogue; }
    CatalogueModel *catalogueModel() const { return m_catalogueModel; }
    QTableView *ownView() const { return m_own; }
    QCheckBox *closeOnChoiceBox() const { return m_closeOnChoice; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *closeButton() const { return m_closeButton; }
    QToolButton *ownAddButton() const { return m_ownAdd; }
    QToolButton *ownDeleteButton() const { return m_ownDelete; }
    QToolButton *ownSaveButton() const { return m_ownSave; }
    bool isReplaceMode() const { return m_logic.isReplaceMode(); }

    // How the small picker is shown when an own-list entry is added (tests answer it themselves).
    std::function<void(int entry)> pickBaseCode;

public slots:
    // "Выбрать": apply the choice of the page shown.
    void sB_chooseClick();
    void ownAddClick();
    void ownDeleteClick();
    void ownSaveClick();
    void reject() override;

signals:
    // A row of the table was written at `index` (the grid refreshes and moves to it).
    void rowWritten(int index);

protected:
    // Writes the choice into the table; returns what FkkoPicker answered.
    virtual FkkoPicker::Outcome apply(const FkkoPicker::Choice &choice) = 0;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const WasteUiContext &m_context;
    // Loaded at the first search; the catalogue does not change while the program runs.
    std::optional<FkkoCatalogue::Index> m_index;
    FkkoPicker m_logic;

private:
    void runSearch(const QString &code, const QString &name);
    void pageShown(int page);
    void updateChooseButton();
    bool tryClose();
    void postOwn(int entry);
    int currentOwnRow() const;

    WasteTable m_table;
    QTabWidget *m_pages;
    CatalogueSearch *m_search;
    QTableView *m_catalogue;
    CatalogueModel *m_catalogueModel;
    QTableView *m_own;
    OwnWasteModel *m_ownModel;
    QPushButton *m_choose;
    QPushButton *m_closeButton;
    QCheckBox *m_closeOnChoice;
    QToolButton *m_ownAdd;
    QToolButton *m_ownDelete;
    QToolButton *m_ownSave;
    bool m_closing = false;
};
