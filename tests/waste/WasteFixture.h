/*
 * Builds a throwaway program folder for the waste tests: it opens the working and service
 * databases, adds one organization and one year, and takes the year's lowest object id as the
 * default object. The helpers then insert objects, objects of negative impact, and annual or
 * quarterly rows straight into the working database. They also read rows back through WasteStore,
 * so tests can set up state without going through the pickers they test. Every helper uses the ids
 * the constructor captured, so it must finish before any helper runs.
 */
#pragma once

#include "OrganizationOps.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TestFolder.h"
#include "WasteRow.h"
#include "WasteSelection.h"
#include "WasteStore.h"
#include "YearOps.h"

#include <QTest>

#include <memory>

// A program folder with one organization, one year and that year's first object.
struct WasteFixture
{
    // Declared before dm so it is destroyed after it: the databases dm opens live under this
    // folder's path.
    TestFolder folder;
    std::unique_ptr<TDM> dm;
    ScriptedMessenger messenger;
    int orgId = 0;
    int yearId = 0;
    int objectId = 0;

    WasteFixture()
    {
        // qFatal aborts the whole run, not just one test, because nothing below can work without a
        // folder.
        if (!folder.isValid())
            qFatal("no test folder");
        dm = std::make_unique<TDM>(folder.path());
        dm->openWorking();
        dm->openService();
        orgId = OrganizationOps::add(*dm, messenger, QStringLiteral("ООО Тест"));
        yearId = *YearOps::add(*dm, messenger, orgId, QStringLiteral("2020"), false);
        // The lowest object id of the new year; tests use it as the default object for annual
        // rows.
        objectId = Sql::scalar(db(), QStringLiteral("select min(\"_ID_OBJECT\") from OBJECTS where ID_YEAR = ?"), {yearId}).toInt();
        // Drops whatever setup reported, so each test sees only the messages its own calls
        // produce.
        messenger.clear();
    }

    QSqlDatabase db() const { return dm->working(); }

    // Quarter is not set here; quarterly tests set it on the returned selection when they need it.
    WasteSelection selection(int object) const
    {
        WasteSelection s;
        s.orgId = orgId;
        s.yearId = yearId;
        s.objectId = object;
        return s;
    }

    int addObject(const QString &name)
    {
        // The id comes from the named generator, so it stays unique against rows already in
        // OBJECTS.
        const int id = Sql::nextId(db(), QStringLiteral("GEN_ID_OBJECT"));
        Sql::exec(db(), QStringLiteral("insert into OBJECTS (\"_ID_OBJECT\", ID_YEAR, NAME) values (?, ?, ?)"), {id, yearId, name});
        return id;
    }

    int addObjectNv(int quarter, const QString &name)
    {
        const int id = Sql::nextId(db(), QStringLiteral("GEN_ID_OBJECTNV"));
        Sql::exec(db(), QStringLiteral("insert into OBJECTSNV (\"_ID_OBJECTNV\", ID_YEAR, QUARTER, NAMENV) values (?, ?, ?, ?)"),
                  {id, yearId, quarter, name});
        return id;
    }

    // A row written as a statement would write it: no rules applied.
    int storeAnnual(int object, const QString &fkko, std::optional<int> cls, const QList<QPair<int, double>> &graphs)
    {
        WasteRow r;
        r.orgId = orgId;
        r.yearId = yearId;
        r.objectId = object;
        r.fkko = fkko;
        r.name = QStringLiteral("Отход ") + fkko;
        r.dangerClass = cls;
        // Only the listed graphs are set; an empty list leaves every graph as WasteRow leaves it.
        for (const auto &[g, v] : graphs)
            r.setGraph(g, v);
        WasteStore::write(db(), WasteTable::Annual, r);
        // Returns r.id as it stands after the write; tests use it to find the stored row again.
        return r.id;
    }

    int storeQuarterly(int quarter, int objectNv, const QString &fkko, std::optional<int> cls,
                       const QList<QPair<int, double>> &graphs)
    {
        WasteRow r;
        r.orgId = orgId;
        r.yearId = yearId;
        r.quarter = quarter;
        r.objectNvId = objectNv;
        r.fkko = fkko;
        r.name = QStringLiteral("Отход ") + fkko;
        r.dangerClass = cls;
        for (const auto &[g, v] : graphs)
            r.setGraph(g, v);
        WasteStore::write(db(), WasteTable::Quarterly, r);
        return r.id;
    }

    // Reads from the database rather than a table model, so checks see what was actually stored.
    WasteRow stored(WasteTable table, int id) const { return *WasteStore::row(db(), table, id); }
};
