/*
 * Sets up a temporary program folder whose working database holds one organization and its year
 * 2017. It offers helpers that insert objects, quarterly and annual rows and read values back.
 * Each insert returns the new row's key through an insert ... returning statement. The constructor
 * must run first, because every helper uses the connection from dm and the stored orgId and
 * yearId. quarterRow and annualRow share insertRow, which lists the common columns, then the
 * table's own columns, then one column per waste graph.
 */
#pragma once

#include "Sql.h"
#include "TDM.h"
#include "TestFolder.h"
#include "WasteRow.h"

#include <QMap>
#include <QTest>

#include <memory>

// A program folder with one organization and a year, and short ways to put quarterly and annual rows into it.
class YearFixture
{
public:
    using Graphs = QMap<int, QVariant>; // graph number -> value (a null QVariant stores NULL)

    // folder is made before dm because dm opens its database under the folder's path.
    YearFixture()
    {
        folder = std::make_unique<TestFolder>();
        dm = std::make_unique<TDM>(folder->path());
        dm->openWorking();
        // The doubled quote in the SQL literal stores an apostrophe in SNAME, so the code under
        // test meets quotes in names.
        orgId = Sql::scalar(db(), QStringLiteral("insert into Organizations (NAME, SNAME) values ('ООО «Ромашка»', 'Ромашка О''Нил') "
                                                  "returning \"_ID_ORG\""))
                    .toInt();
        yearId = addYear(2017);
    }

    QSqlDatabase db() const { return dm->working(); }

    // Adds a year to the fixture's organization and returns its _ID_YEAR; the default yearId is
    // not changed.
    int addYear(int year)
    {
        return Sql::scalar(db(), QStringLiteral("insert into Years (ID_ORG, \"YEAR\") values (?, ?) returning \"_ID_YEAR\""), {orgId, year})
            .toInt();
    }

    // A year of 0 means the fixture's year. The same name is written to both NAMENV and NAME.
    int objectNv(int quarter, const QVariant &idNv, const QString &name, const QVariant &address, int year = 0)
    {
        return Sql::scalar(db(),
                           QStringLiteral("insert into ObjectsNV (ID_YEAR, QUARTER, ID_NV, NAMENV, NAME, ADDRESS) values (?, ?, ?, ?, ?, ?) "
                                          "returning \"_ID_OBJECTNV\""),
                           {year ? year : yearId, quarter, idNv, name, name, address})
            .toInt();
    }

    // Always writes into the fixture's year; objectNvId may be 0, a null QVariant or an id with no
    // object, as the tests need.
    int quarterRow(int quarter, const QVariant &objectNvId, const QString &fkko, const QString &name, int dangerClass,
                   const Graphs &graphs)
    {
        return insertRow(QStringLiteral("2TP_QUARTERS"), QStringLiteral("QUARTER, ID_OBJECTNV"), {quarter, objectNvId}, yearId, fkko,
                         name, dangerClass, graphs);
    }

    int annualRow(int year, int objectId, const QString &fkko, int dangerClass, const Graphs &graphs,
                  const QString &name = QStringLiteral("отход"))
    {
        return insertRow(QStringLiteral("2TP"), QStringLiteral("ID_OBJECT"), {objectId}, year, fkko, name, dangerClass, graphs);
    }

    int object(int year, const QString &name)
    {
        return Sql::scalar(db(), QStringLiteral("insert into OBJECTS (ID_YEAR, NAME) values (?, ?) returning \"_ID_OBJECT\""), {year, name})
            .toInt();
    }

    // Reads one graph of an annual row through the column name that WasteGraph::column gives for
    // graph g.
    QVariant graph(int rowId, int g) const
    {
        return Sql::scalar(db(), QStringLiteral("select %1 from \"2TP\" where \"_ID_2TP\" = ?").arg(WasteGraph::column(g)), {rowId});
    }

    int count(const QString &sql, const QVariantList &values = {}) const { return Sql::scalar(db(), sql, values).toInt(); }

    // Makes every statement of `kind` ("INSERT", "UPDATE") on `table` for a row named "boom" fail.
    void failOn(const QString &kind, const QString &table = QStringLiteral("2TP"))
    {
        // The trigger compares NEW.NAME, so the table passed must have a NAME column.
        Sql::exec(db(), QStringLiteral("CREATE EXCEPTION E_BOOM 'boom'"));
        Sql::exec(db(), QStringLiteral("CREATE TRIGGER T_BOOM FOR \"%2\" BEFORE %1 AS BEGIN "
                                       "IF (NEW.NAME = 'boom') THEN EXCEPTION E_BOOM; END")
                            .arg(kind, table));
    }

    // Declared before dm, so it is destroyed after dm and outlives the open database.
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<TDM> dm;
    int orgId = 0;
    int yearId = 0;

private:
    // For 2TP with own {objectId}, columns become 'ID_ORG, ID_YEAR, NAME, FKKO, DANGERCLASS,
    // ID_OBJECT' plus one per graph, with one '?' mark and one value for each.
    int insertRow(const QString &table, const QString &ownColumns, const QVariantList &own, int year, const QString &fkko,
                  const QString &name, int dangerClass, const Graphs &graphs)
    {
        QString columns = QStringLiteral("ID_ORG, ID_YEAR, NAME, FKKO, DANGERCLASS, ") + ownColumns;
        QString marks = QStringLiteral("?, ?, ?, ?, ?");
        QVariantList values{orgId, year, name, fkko, dangerClass};
        for (const QVariant &v : own) {
            marks += QStringLiteral(", ?");
            values << v;
        }
        // Graphs not given are 0, as a posted row holds them; a null QVariant stores NULL.
        for (int g = 1; g <= WasteGraph::Count; ++g) {
            columns += QStringLiteral(", ") + WasteGraph::column(g);
            marks += QStringLiteral(", ?");
            const QVariant v = graphs.value(g, 0.0);
            values << (v.isNull() ? Sql::nullDouble() : v);
        }
        // Each table returns its own key column; any table other than 2TP is taken as the
        // quarterly one.
        const QString key = table == QLatin1String("2TP") ? QStringLiteral("\"_ID_2TP\"") : QStringLiteral("\"_ID_2TPQ\"");
        return Sql::scalar(db(), QStringLiteral("insert into \"%1\" (%2) values (%3) returning %4").arg(table, columns, marks, key), values)
            .toInt();
    }
};
