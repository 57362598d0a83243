#pragma once

#include <QDate>
#include <QString>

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
