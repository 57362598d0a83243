#pragma once

#include <QList>
#include <QStringList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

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
// The whole catalogue held in memory, so a search as the user types costs no statement. Matches and order are
// search()'s: both parts as case-insensitive substrings, an empty part matching every row, ordered by code.
class Index
{
public:
    explicit Index(const QSqlDatabase &service);
    QList<Entry> search(const QString &codePart, const QString &namePart) const;

private:
    QList<Entry> m_entries;
    QStringList m_foldedCodes;
    QStringList m_foldedNames;
};

// The row with exactly this code, if any.
std::optional<Entry> find(const QSqlDatabase &service, const QString &code);

} // namespace FkkoCatalogue
