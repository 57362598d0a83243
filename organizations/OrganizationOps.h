#pragma once

#include "Requisites.h"

#include <QList>
#include <QString>

#include <optional>

class Messenger;
class TDM;

// What the organization manager and the organization editor do to the database.
namespace OrganizationOps {

struct Entry
{
    int id = 0;
    QString name;
};

// Organizations in id order.
QList<Entry> list(TDM &dm);
bool exists(TDM &dm, int orgId);

// Adds an organization with only its name; returns the id the manager selects afterwards
// (the last one of that name), or 0 when the name is empty or refused.
int add(TDM &dm, Messenger &messenger, const QString &name);

// Asks, makes the automatic backup, then deletes the organization with its years, objects, objects of negative
// impact and waste rows, all in one transaction. Its own waste list (GARBAGE) stays. False when the user
// cancelled or the backup failed (its message shown): nothing was deleted.
bool remove(TDM &dm, Messenger &messenger, int orgId);

std::optional<OrgRequisites> load(TDM &dm, int orgId);

enum class SaveOutcome { Saved, Refused, Declined };
// The editor's "Применить": refuses an empty name, asks about collected problems, saves.
SaveOutcome save(TDM &dm, Messenger &messenger, const OrgRequisites &requisites);
// The problem lines the editor collects before saving, in order.
QStringList problems(const OrgRequisites &requisites);

} // namespace OrganizationOps
