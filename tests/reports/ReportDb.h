/*
 * Creates one organization, one 2016 year under it and one object under that year in the TDM's
 * working database, and keeps the keys of the three rows. Call fill first: addRow takes the keys
 * it stores, and until then they are all zero. Each key is read back as its table's largest key,
 * so the new row must be the one holding it.
 */
#pragma once

#include "Sql.h"
#include "TDM.h"

#include <QDate>

// An organization with one year and one object in a real database, for the report commands' tests.
struct ReportDb
{
    int orgId = 0;
    int yearId = 0;
    int objectId = 0;

    // Only the KPP can be changed, so two organizations with the same INN can be built; the INN
    // and KPP reappear in the report folder names the command tests expect.
    static ReportDb fill(TDM &dm, const QString &kpp = QStringLiteral("773601001"))
    {
        const QSqlDatabase db = dm.working();
        ReportDb r;
        Sql::exec(db,
                  QStringLiteral("insert into ORGANIZATIONS (NAME, SNAME, INN, KPP, OKATO, ADDJ_INDEX, ADDRESS, ADDJ_STREET, "
                                 "FINDIVID, SEP_DIV, ORG_SCALE) values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1)"),
                  {QStringLiteral("ООО \"Ромашка\""), QStringLiteral("Ромашка: склад/цех"), QStringLiteral("7707083893"), kpp,
                   QStringLiteral("28401000000"), 170100, QStringLiteral("г. Тверь"), QStringLiteral("ул. Ленина, 1")});
        r.orgId = Sql::scalar(db, QStringLiteral("select max(\"_ID_ORG\") from ORGANIZATIONS")).toInt();
        // The two placeholders take the new organization's key and a document date of 5 March
        // 2017; every other column is a literal.
        Sql::exec(db, QStringLiteral("insert into YEARS (ID_ORG, \"YEAR\", OKATO, OKTMO, OKPO, OKVED, ADDJ_INDEX, ADDRESS, "
                                     "ADDJ_STREET, ROSPRIR, COMPILEDFORMPOST, COMPILEDFORMNAME, COMPILERPHONE, DOCUMENTDATE, "
                                     "NUMBEROFBURIALOBJECTS) values (?, 2016, '28401000000', '28701000', '00032537', "
                                     "'01.11, 01.12', 170100, 'г. Тверь', 'ул. Ленина, 1', 'УРПН по Тверской области', "
                                     "'Эколог', 'Петрова А. С.', '32-10-05', ?, 2.9)"),
                  {r.orgId, QDate(2017, 3, 5)});
        r.yearId = Sql::scalar(db, QStringLiteral("select max(\"_ID_YEAR\") from YEARS")).toInt();
        Sql::exec(db, QStringLiteral("insert into OBJECTS (ID_YEAR, IDP, NAME, ADDRESS, OKATO, OKTMO) values (?, 1, "
                                     "'Площадка № 1', '170100, г. Тверь', '28401000000', '28701000001')"),
                  {r.yearId});
        r.objectId = Sql::scalar(db, QStringLiteral("select max(\"_ID_OBJECT\") from OBJECTS")).toInt();
        return r;
    }

    // Adds one waste row to the stored organization, year and object, with the closing stock
    // worked out as g1 + g2; g1 = 1.5 and the default g2 = 0 store 1.5 as the closing stock.
    void addRow(TDM &dm, const QString &name, const QString &fkko, int dangerClass, double g1, double g2 = 0) const
    {
        Sql::exec(dm.working(),
                  QStringLiteral("insert into \"2TP\" (ID_ORG, ID_YEAR, ID_OBJECT, NAME, FKKO, DANGERCLASS, "
                                 "GARBAGEONSTARTPERIOD, GARBAGEFORPERIOD, GARBAGEONENDPERIOD) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {orgId, yearId, objectId, name, fkko, dangerClass, g1, g2, g1 + g2});
    }
};
