/*
 * Wraps QSqlQuery so that every failed prepare or execute throws DbError with a text from
 * errorText. Nested Transaction guards are counted per connection name in one process-wide table
 * of depths, so only the outermost guard begins, commits or rolls back.
 */
#include "Sql.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>

namespace Sql {

// These are typed null QVariants, so the driver binds a NULL of a known type.
QVariant nullInt() { return QVariant(QMetaType(QMetaType::Int)); }
QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }
QVariant nullDouble() { return QVariant(QMetaType(QMetaType::Double)); }
QVariant nullDate() { return QVariant(QMetaType(QMetaType::QDate)); }

QString lockedText()
{
    return QStringLiteral("База данных открыта другой копией программы. Закройте её и повторите.");
}

QString errorText(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    // Both a held database and a lock time-out become the locked text. An overlong string gets a
    // Russian prefix ahead of the engine's message.
    if (text.contains(QStringLiteral("Database already opened with engine instance"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("lock time-out"), Qt::CaseInsensitive))
        return lockedText();
    if (text.contains(QStringLiteral("string right truncation"), Qt::CaseInsensitive))
        return QStringLiteral("Значение длиннее, чем допускает поле базы данных.\n") + text;
    return text.isEmpty() ? QStringLiteral("Ошибка базы данных.") : text;
}

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(errorText(query.lastError()));
    return query;
}

void run(QSqlQuery &query, const QVariantList &values)
{
    // Values bind by position, 0, 1 and so on. A prepared query can run again with new values, as
    // loadTsv does for each row.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DbError(errorText(query.lastError()));
}

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(db, sql);
    run(query, values);
    return query;
}

QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

int nextId(const QSqlDatabase &db, const QString &generator)
{
    return scalar(db, QStringLiteral("select GEN_ID(%1, 1)  From RDB$DATABASE").arg(generator)).toInt();
}

QStringList tables(const QSqlDatabase &db)
{
    QStringList names = db.tables(QSql::Tables);
    for (QString &name : names)
        name = name.trimmed().toUpper();
    return names;
}

bool hasTables(const QStringList &tables, const QStringList &names)
{
    for (const QString &name : names)
        if (!tables.contains(name, Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace Sql

namespace {
// Guards alive per connection name; the engine has no nested transactions.
QHash<QString, int> &depths()
{
    static QHash<QString, int> d;
    return d;
}
} // namespace

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    // operator[] creates a zero depth for a connection name seen for the first time.
    int &depth = depths()[m_db.connectionName()];
    if (depth == 0) {
        if (!m_db.transaction())
            throw DbError(Sql::errorText(m_db.lastError()));
        m_outermost = true;
    }
    ++depth;
}

Transaction::~Transaction()
{
    // The depth drops for every guard, but only an outermost guard that was not committed rolls
    // back. An inner guard's destruction leaves the transaction open.
    --depths()[m_db.connectionName()];
    if (m_outermost && !m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    // An inner guard's commit only marks it done, and the outer guard decides. A failed commit is
    // rolled back before the throw, so the connection is not left inside a transaction.
    if (m_outermost && !m_db.commit()) {
        const QString text = Sql::errorText(m_db.lastError());
        m_db.rollback();
        throw DbError(text);
    }
}
