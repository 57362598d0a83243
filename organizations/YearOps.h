#pragma once

#include "Requisites.h"

#include <QList>
#include <QVariant>

#include <optional>

class Messenger;
class TDM;

// Reporting years of an organization.
namespace YearOps {

inline constexpr int firstYear = 2005;
inline constexpr int lastYear = 2050;

struct Entry
{
    int id = 0;
    int year = 0;
};

// Years of the organization, earliest first.
QList<Entry> list(TDM &dm, int orgId);
// -1 when the organization has no year.
int latest(TDM &dm, int orgId);
int earliest(TDM &dm, int orgId);
// Owner of a year, or 0 when there is no such year.
int organizationOf(TDM &dm, int yearId);

// Adds the year typed as `yearText`, copies the organization's requisites when asked and creates the year's first
// object, all in one transaction. Returns the new year's id, or nothing when refused (the message was shown).
std::optional<int> add(TDM &dm, Messenger &messenger, int orgId, const QString &yearText, bool copyRequisites);

// Asks, makes the automatic backup, then deletes the year with its waste rows, objects of negative impact and
// objects in one transaction. False when the user cancelled or the backup failed (its message shown).
bool remove(TDM &dm, Messenger &messenger, int yearId);

std::optional<YearRequisites> load(TDM &dm, int yearId);

enum class SaveOutcome { Saved, Declined };
SaveOutcome save(TDM &dm, Messenger &messenger, const YearRequisites &requisites);
QStringList problems(const YearRequisites &requisites);

// The three burial-object figures of the year; a null variant stores NULL.
void setBurialFigures(TDM &dm, int yearId, const QVariant &count, const QVariant &notStandard, const QVariant &area);

} // namespace YearOps
