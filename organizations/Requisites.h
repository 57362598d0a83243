#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// The requisites as the editors hold them: texts as typed, flags and the size class as numbers.
struct OrgRequisites
{
    int id = 0;
    QString name, sname, inn, kpp;
    QString index; // postal index as typed; empty stores NULL
    QString address, street, phone, director;
    int scale = 0; // ORG_SCALE 0..4
    QString regDate; // dd.mm.yyyy as typed; an invalid text keeps the stored date
    bool foreignIndividual = false;
    bool separateDivision = false;
    QString okpo, okved, okonh, okato, oktmo, okogu, okopf, okfs;
};

struct YearRequisites
{
    int id = 0;
    int orgId = 0;
    int year = 0;
    QString index, address, street, phone, director, edocId, rosprir;
    QString okpo, okved, okonh, okato, oktmo, okogu, okopf, okfs;
    QString compiledFormPost, compiledFormName, compilerPhone;
    QString documentDate; // dd.mm.yyyy as typed; an invalid text keeps the stored date
};

// A date typed as day.month.year, on or after 01.01.2000; a null QDate otherwise.
QDate parseRequisiteDate(const QString &text);
// How a stored date is shown in the editors.
QString requisiteDateText(const QDate &date);

// How requisite texts travel to and from their columns.
namespace RequisiteValues {

// The postal index as stored: NULL when blank, 0 when it is not a whole number.
QVariant indexValue(const QString &text);
// An empty text is stored as an empty text, not NULL (a null QString would bind as NULL).
QString stored(const QString &text);
// A text column of the current row.
QString text(const QSqlQuery &q, const char *column);

} // namespace RequisiteValues
