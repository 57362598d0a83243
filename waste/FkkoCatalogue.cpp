/*
 * Searches the FKKO_2014 catalogue in one of two ways: by SQL with two "containing" conditions, or
 * in memory through Index. Index loads the whole table once and keeps case-folded copies of codes
 * and names in lists parallel to the entries. find looks up one exact code.
 */
#include "FkkoCatalogue.h"

#include "Sql.h"

namespace FkkoCatalogue {

namespace {

// Columns are read by position, so every query must select FKKO, NAME and CLASS_DANGER in that
// order.
QList<Entry> read(QSqlQuery &q)
{
    QList<Entry> list;
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return list;
}

// An empty field matches every row; a NULL would match none.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

QList<Entry> search(const QSqlDatabase &service, const QString &codePart, const QString &namePart)
{
    QSqlQuery q = Sql::exec(service,
                            QStringLiteral("select FKKO, NAME, CLASS_DANGER from FKKO_2014 "
                                           "where FKKO containing ? and Name containing ? order by FKKO"),
                            {nonNull(codePart), nonNull(namePart)});
    return read(q);
}

// The index is built from a search with both parts empty, which returns every row ordered by code,
// so in-memory results keep that order.
Index::Index(const QSqlDatabase &service) : m_entries(FkkoCatalogue::search(service, QString(), QString()))
{
    // The folded lists share positions with m_entries; search relies on index i meaning the same
    // entry in all three lists.
    m_foldedCodes.reserve(m_entries.size());
    m_foldedNames.reserve(m_entries.size());
    for (const Entry &e : m_entries) {
        m_foldedCodes << e.fkko.toCaseFolded();
        m_foldedNames << e.name.toCaseFolded();
    }
}

QList<Entry> Index::search(const QString &codePart, const QString &namePart) const
{
    const QString code = codePart.toCaseFolded();
    const QString name = namePart.toCaseFolded();
    QList<Entry> out;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_foldedCodes.at(i).contains(code) && m_foldedNames.at(i).contains(name))
            out.append(m_entries.at(i));
    return out;
}

std::optional<Entry> find(const QSqlDatabase &service, const QString &code)
{
    QSqlQuery q = Sql::exec(service, QStringLiteral("select FKKO, NAME, CLASS_DANGER from FKKO_2014 where FKKO = ?"), {code});
    const QList<Entry> list = read(q);
    // If several rows share the code, the first one read is returned.
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

} // namespace FkkoCatalogue
