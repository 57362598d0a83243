#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "WasteRow.h"

#include <optional>

class TDM;

// Everything one report of one object carries, read once from the database. The writers take only these
// structs, so they can be exercised without a database.

struct ReportOrganization
{
    int id = 0;
    QString name, sname, inn, kpp;
    QString okato;
    QString index, address, street; // as the main window shows them; an absent index is empty
    QDate regDate; // null when the field holds no date
    bool foreignIndividual = false;
    bool separateDivision = false;
    int scale = 0; // ORG_SCALE choice 0..4
};

struct ReportYear
{
    int id = 0;
    int year = 0;
    QString okato, oktmo, okpo, okved;
    QString index, address, street;
    QString phone, director, rosprir;
    QString compiledFormPost, compiledFormName, compilerPhone;
    QDate documentDate; // null when the field holds no valid date
    // Burial-object figures as stored (nothing for NULL).
    std::optional<double> burialCount;
    std::optional<double> burialCountNotStd;
    std::optional<double> burialArea;
};

struct ReportObject
{
    int id = 0;
    QString name, address, okato, oktmo;
};

// The supervising office the year names: its full name and code (empty for an office that no longer exists).
struct ReportOffice
{
    QString fullName;
    QString code;
};

struct ReportData
{
    ReportOrganization org;
    ReportYear year;
    std::optional<ReportObject> object; // empty when the object's row cannot be read
    QList<WasteRow> rows; // the object's annual rows, in database order
};

namespace ReportSource {

// Reads the organization and year of `yearId` and the object `objectId` with its annual rows.
// Nothing when the year or its organization does not exist. Throws DbError on a failing statement.
std::optional<ReportData> load(TDM &dm, int yearId, int objectId);

// The object's row, or nothing when there is none.
std::optional<ReportObject> loadObject(TDM &dm, int objectId);

} // namespace ReportSource
