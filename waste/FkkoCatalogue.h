#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The federal catalogue FKKO_2014 of the service database, read only.
namespace FkkoCatalogue {

inline QString tableName() { return QStringLiteral("FKKO_2014"); }

struct Entry
{
    QString fkko;
    QString name;
    QString classDanger;
};

// The picker's search: rows whose code contains `codePart` and whose name contains `namePart`, both ignoring
// letter case; an empty part matches every row. Ordered by code.
QList<Entry> search(const QSqlDatabase &service, const QString &codePart, const QString &namePart);
// The row with exactly this code, if any.
std::optional<Entry> find(const QSqlDatabase &service, const QString &code);

} // namespace FkkoCatalogue
