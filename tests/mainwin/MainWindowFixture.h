#pragma once

#include "OrganizationOps.h"
#include "ScriptedMessenger.h"
#include "TDM.h"
#include "TFormChooseOrg.h"
#include "TMF.h"
#include "TestFolder.h"
#include "YearOps.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

// A program folder, its data module and the main window with its forms, the way start-up makes them;
// every message goes to the scripted messenger.
struct MainWindowFixture
{
    TestFolder folder;
    TDM dm{folder.path()};
    ScriptedMessenger messenger;
    ScriptedMessenger quiet{true};
    TMF mf{dm, messenger};

    MainWindowFixture() { mf.createForms(); }

    TFormChooseOrg *manager() { return mf.organizationManager(); }
    // The manager's first showing opens the databases.
    void open() { manager()->show(); }
    int addOrganization(const QString &name) { return OrganizationOps::add(dm, quiet, name); }
    int addYear(int orgId, int year, bool copy = false)
    {
        return YearOps::add(dm, quiet, orgId, QString::number(year), copy).value_or(0);
    }
    // Chooses in the manager as the user does: cursor on the organization, "Выбрать".
    void choose(int orgId)
    {
        if (!manager()->isVisible())
            manager()->show();
        manager()->reload(orgId);
        manager()->chooseButton()->click();
    }
};

// Acts on the modal window that the next call opens, once its event loop runs.
inline void whenModal(std::function<void(QWidget *)> action)
{
    QTimer::singleShot(0, [action] { action(QApplication::activeModalWidget()); });
}
