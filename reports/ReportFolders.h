#pragma once

#include <QDateTime>
#include <QString>

// The report folder tree below the program folder: "Отчеты", then INN-KPP, then the year. Organization and year
// texts become parts of folder and file names only through namePart(), so no name can leave the tree.
namespace ReportFolders {

QString rootName(); // "Отчеты"

// `text` made safe as one path component: without \ / : * ? " < > |, control characters and leading dots; blanks
// at the ends dropped; `fallback` when nothing is left.
QString namePart(const QString &text, const QString &fallback);

QString innPart(const QString &inn);   // "Без ИНН" when empty
QString kppPart(const QString &kpp);   // "Без КПП" when empty
QString okatoPart(const QString &okato); // "Без ОКАТО" when empty

// programFolder/Отчеты/I-K/Y (not created).
QString yearFolder(const QString &programFolder, const QString &inn, const QString &kpp, int year);

// Creates the three levels one at a time where missing; false when one cannot be created.
bool makeYearFolder(const QString &programFolder, const QString &inn, const QString &kpp, int year);

// The year folder when all three levels exist, else empty.
QString existingYearFolder(const QString &programFolder, const QString &inn, const QString &kpp, int year);

// Whether `path` lies inside the report tree of `programFolder` (after resolving "." and "..").
bool isInsideTree(const QString &programFolder, const QString &path);

// "77_2тпо_Ромашка_2016_год_05-03-2017_14-07-09.xml"
QString xmlFileName(const QString &yearOkato, const QString &shortName, int year, const QDateTime &stamp);

// Workbook in the default folder: "I-K-O.xlsx"; the name proposed by "Сохранить как...": "I-K.xlsx". When the INN
// or KPP is not itself a name part (empty, or cleaned), the organization's id follows: "Без ИНН-Без КПП-Без ОКАТО
// (код 7).xlsx", so organizations without usable INN and KPP never share a file.
QString workbookFileName(const QString &inn, const QString &kpp, const QString &yearOkato, int orgId);
QString proposedWorkbookName(const QString &inn, const QString &kpp, int orgId);

// A chosen workbook name without an extension gets ".xlsx"; one with an extension is kept as typed.
QString withWorkbookSuffix(const QString &path);

// The folder the chooser's "Новая папка" creates under `parent`: "Новая папка 1", "Новая папка 2", ... the first
// name not taken by a folder.
QString newFolderPath(const QString &parent);

} // namespace ReportFolders
