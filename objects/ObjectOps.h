#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Messenger;
class TDM;

// An object of a reporting year as the manager and the editor hold it.
struct YearObject
{
    int id = 0;
    int yearId = 0;
    QString name, address, okato, oktmo;
    QVariant idp; // quarterly object it was built from; NULL for objects made by hand
};

// Objects of a reporting year: the manager's add, edit and delete.
namespace ObjectOps {

// Objects of the year in id order (the tree order of the manager and the pickers).
QList<YearObject> list(TDM &dm, int yearId);
std::optional<YearObject> load(TDM &dm, int objectId);

// Adds an object with only its name; nothing when the trimmed name is empty (the dialog cannot accept it).
std::optional<int> add(TDM &dm, int yearId, const QString &name);

// Rewrites name, address, OKATO and OKTMO as typed; false when the trimmed name is empty.
bool save(TDM &dm, const YearObject &object);

// The editor's "Копировать \r\nс отчетного периода": name from the organization's short name, address, OKATO and
// OKTMO from the year. Keeps id and year of `object`.
YearObject copiedFromReportingPeriod(TDM &dm, const YearObject &object);
// Index, address and street of a year joined by ", ", empty parts left out.
QString yearAddress(const QVariant &index, const QString &address, const QString &street);

// Asks, then deletes the object's waste rows of its year and the object in one transaction. False when cancelled.
bool remove(TDM &dm, Messenger &messenger, int objectId);
QString removeQuestion();

} // namespace ObjectOps
