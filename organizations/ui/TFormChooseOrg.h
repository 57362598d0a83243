#pragma once

#include "ConnectToBase.h"

#include <QDialog>

#include <functional>

class Messenger;
class QLabel;
class QListWidget;
class QPushButton;
class TDM;
class TFormAddOrg;

// The organization manager. Its first showing opens and checks both databases; afterwards it is only hidden and
// shown again and its list keeps the cursor. Choosing and deleting are announced to the main window by signals;
// whether closing it ends the program depends on the main window, asked through mainWindowShown.
class TFormChooseOrg : public QDialog
{
    Q_OBJECT
public:
    TFormChooseOrg(TDM &dm, Messenger &messenger, QWidget *parent = nullptr);

    // The add-organization dialog is created after the manager at start-up.
    void setAddDialog(TFormAddOrg *dialog) { m_addDialog = dialog; }
    TFormAddOrg *addDialog() const { return m_addDialog; }
    // Whether the main window is showing; until it is, closing the manager ends the program.
    void setMainWindowShown(std::function<bool()> shown) { m_mainWindowShown = std::move(shown); }

    bool wasShown() const { return m_shown; }
    ConnectState connectState() const { return m_state; }
    // Id of the organization under the cursor, 0 when the list is empty.
    int currentOrganization() const;
    void selectOrganization(int orgId);
    // Reads the list again, keeping the cursor on `orgId` when it is still there.
    void reload(int orgId = 0);

    QListWidget *list() const { return m_list; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *closeButton() const { return m_close; }

signals:
    // The list is filled after the first showing (whether the databases opened or not).
    void listReady();
    void organizationChosen(int orgId);
    // The organization is about to be deleted (if the user agrees): rows being edited are to be posted now,
    // or they would come back after the deletion.
    void organizationDeleting(int orgId);
    // The organization's rows are gone; the main window drops its selection.
    void organizationDeleted(int orgId);
    // Closing the manager ends the program.
    void programEndRequested();

public slots:
    void chooseOrg();
    void addOrganization();
    void deleteOrganization();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectDatabases();
    void updateLabel();

    TDM &m_dm;
    Messenger &m_messenger;
    TFormAddOrg *m_addDialog = nullptr;
    std::function<bool()> m_mainWindowShown;
    bool m_shown = false;
    ConnectState m_state = ConnectState::ConnectionFailed;
    QListWidget *m_list;
    QLabel *m_nameLabel;
    QPushButton *m_choose;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_close;
};
