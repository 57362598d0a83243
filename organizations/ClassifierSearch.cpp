/*
 * Reads territories from the OKTMO table of the service database as name, OKATO and OKTMO triples,
 * ordered by OKATO code. The filtered search binds the typed text through a cast parameter in a
 * containing condition, on a column chosen from the field.
 */
#include "ClassifierSearch.h"

#include "Sql.h"
#include "TDM.h"

namespace {

// Long enough for any typed text; a parameter typed after the column would refuse texts wider than it.
const QString kTextParameter = QStringLiteral("cast(? as varchar(4000))");

// Columns are read by position, in the order both queries select them: name, OKATO, OKTMO.
QList<ClassifierSearch::Territory> readTerritories(QSqlQuery &q)
{
    QList<ClassifierSearch::Territory> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

} // namespace

namespace ClassifierSearch {

QList<Territory> territories(TDM &dm)
{
    QSqlQuery q = Sql::exec(dm.service(), QStringLiteral("select OKATO_NAME, OKATO_CODE, OKTMO_CODE  from OKTMO order by OKATO_CODE"));
    return readTerritories(q);
}

QList<Territory> territories(TDM &dm, TerritoryField field, const QString &text)
{
    // An empty text returns the unfiltered list, with no condition at all.
    if (text.isEmpty())
        return territories(dm);
    // Only the column name, one of three fixed strings, is placed into the SQL; the text itself is
    // bound. Any field other than Okato or Oktmo searches the name.
    const char *column = field == TerritoryField::Okato ? "OKATO_CODE" : field == TerritoryField::Oktmo ? "OKTMO_CODE" : "OKATO_NAME";
    QSqlQuery q = Sql::exec(dm.service(),
                            QStringLiteral("select OKATO_NAME, OKATO_CODE, OKTMO_CODE  from OKTMO where %1 containing %2 order by OKATO_CODE")
                                .arg(QLatin1String(column), kTextParameter),
                            {text});
    return readTerritories(q);
}

} // namespace ClassifierSearch
