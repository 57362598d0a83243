#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A territorial office of the environmental supervision service to which the report goes.
struct SupervisingOffice
{
    QString fullName;
    QString shortName; // what the user picks and Years.ROSPRIR stores
    QString code;      // written into the XML report; empty for an office that no longer exists
};

// The fixed table of offices built into the program.
namespace SupervisingOffices {

// All 92 offices in their fixed order.
const QList<SupervisingOffice> &all();
// The first office whose short name equals `shortName` exactly (case and blanks count).
std::optional<SupervisingOffice> find(const QString &shortName);
// Short names sorted alphabetically, as the office picker lists them.
QStringList sortedShortNames();

} // namespace SupervisingOffices
