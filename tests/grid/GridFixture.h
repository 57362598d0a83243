/*
 * Builds a test program folder through the program's own organization and year operations, and
 * holds every object the waste grid models need. Members start in declaration order: the folder
 * before the data module that opens it, and the messenger, selection, own-waste list and display
 * before the context that takes their addresses. The constructor opens both databases, adds one
 * organization and year 2024, renames the year's first object and inserts a second, loads the
 * own-waste list, and clears the messenger so tests see only their own messages. The helpers
 * insert rows straight by SQL with ids from the generators and return each id.
 */
#pragma once

#include "OrganizationOps.h"
#include "OwnWasteList.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TestFolder.h"
#include "WasteUiContext.h"
#include "YearOps.h"

// A program folder with one organization, one year and two objects ("Цех А", "Цех Б"), and the context the waste
// windows work in (whole-organization view, quarter 1).
struct GridFixture
{
    TestFolder folder;
    TDM dm{folder.path()};
    ScriptedMessenger messenger{true};
    WasteSelection selection;
    OwnWasteList ownList;
    AppliedDisplay display;
    // The context keeps pointers to the members declared above, so those members must stay
    // declared before it.
    WasteUiContext context{&dm, &messenger, &selection, &ownList, &display, {}};
    int objectA = 0;
    int objectB = 0;

    GridFixture()
    {
        dm.openWorking();
        dm.openService();
        selection.orgId = OrganizationOps::add(dm, messenger, QStringLiteral("Организация"));
        // The optional that YearOps::add returns is dereferenced without a check, so a refused
        // year ends the fixture here.
        selection.yearId = *YearOps::add(dm, messenger, selection.orgId, QStringLiteral("2024"), false);
        // The new year already has an object; the first one found becomes objectA and is named
        // "Цех А".
        objectA = Sql::scalar(dm.working(), QStringLiteral("select first 1 \"_ID_OBJECT\" from OBJECTS where ID_YEAR = ?"),
                              {selection.yearId}).toInt();
        Sql::exec(dm.working(), QStringLiteral("update OBJECTS set NAME = 'Цех А' where \"_ID_OBJECT\" = ?"), {objectA});
        objectB = Sql::nextId(dm.working(), QStringLiteral("GEN_ID_OBJECT"));
        Sql::exec(dm.working(), QStringLiteral("insert into OBJECTS (\"_ID_OBJECT\", ID_YEAR, NAME) values (?, ?, 'Цех Б')"),
                  {objectB, selection.yearId});
        // Loaded after both objects exist, for the organization just added.
        ownList.load(dm.working(), selection.orgId);
        messenger.clear();
    }

    // An annual row; graphs 2, 3, 4 and 5 as given.
    int annual(int object, const QString &name, const QString &code, int cls, double g2 = 0, double g3 = 0, double g4 = 0,
               double g5 = 0)
    {
        const int id = Sql::nextId(dm.working(), QStringLiteral("GEN_ID_2TP"));
        Sql::exec(dm.working(), QStringLiteral("insert into \"2TP\" (\"_ID_2TP\", ID_ORG, ID_YEAR, NAME, FKKO, DANGERCLASS, "
                                               "GARBAGEFORPERIOD, GARBAGEFROMOTHERORGTOTAL, GARBAGEFROMOTHERORGIMPORT, "
                                               "GARBAGEUSING, ID_OBJECT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, selection.orgId, selection.yearId, name, code, cls, g2, g3, g4, g5, object});
        return id;
    }

    int objectNv(const QString &name)
    {
        const int id = Sql::nextId(dm.working(), QStringLiteral("GEN_ID_OBJECTNV"));
        // ID_NV is given the row's own id, and the row is always in quarter 1.
        Sql::exec(dm.working(), QStringLiteral("insert into OBJECTSNV (\"_ID_OBJECTNV\", ID_YEAR, QUARTER, ID_NV, NAMENV) "
                                               "values (?, ?, 1, ?, ?)"),
                  {id, selection.yearId, id, name});
        return id;
    }

    int quarterly(int nv, const QString &name, const QString &code, int cls, double g2)
    {
        const int id = Sql::nextId(dm.working(), QStringLiteral("GEN_ID_2TPQ"));
        Sql::exec(dm.working(), QStringLiteral("insert into \"2TP_QUARTERS\" (\"_ID_2TPQ\", ID_ORG, ID_YEAR, QUARTER, NAME, FKKO, "
                                               "DANGERCLASS, GARBAGEFORPERIOD, ID_OBJECTNV) values (?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                  {id, selection.orgId, selection.yearId, name, code, cls, g2, nv});
        return id;
    }

    int count(const QString &table)
    {
        // The table name is quoted, so it must be passed in its exact case, for example "2TP".
        return Sql::scalar(dm.working(), QStringLiteral("select count(*) from \"%1\"").arg(table)).toInt();
    }
};
