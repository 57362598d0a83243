#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Statement helpers over one connection. Every value from outside is bound to a '?' placeholder, never
// spliced into the text. A failure throws DbError with the engine's message.
namespace Sql {

// A NULL of the given type, for binding.
QVariant nullInt();
QVariant nullText();
QVariant nullDouble();
QVariant nullDate();

// Prepares `sql`; throws on a syntax error.
QSqlQuery prepare(const QSqlDatabase &db, const QString &sql);
// Binds `values` in order and executes an already prepared query.
void run(QSqlQuery &query, const QVariantList &values = {});
// Prepares, binds and executes in one go; the returned query is positioned before its first row.
QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// One step of a generator, as "select GEN_ID(<name>, 1) From RDB$DATABASE".
int nextId(const QSqlDatabase &db, const QString &generator);
// User tables of the connection, upper case.
QStringList tables(const QSqlDatabase &db);
// Whether `names` are all present in `tables`, ignoring case.
bool hasTables(const QStringList &tables, const QStringList &names);

// The engine's text for a failed query or connection, with the "one process per database" case in Russian.
QString errorText(const QSqlError &error);
// What errorText gives when another process holds the database.
QString lockedText();

} // namespace Sql

// Holds one transaction on a connection; rolls it back unless commit() was called. An inner guard on a connection
// that already runs a transaction joins it: only the outermost guard commits or rolls back.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_outermost = false;
    bool m_done = false;
};
