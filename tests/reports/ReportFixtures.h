/*
 * Builds report data in memory with no database, so the writers can be tested apart from the
 * queries. emptyObject fills every requisite of the organization, year and object, and the other
 * data fixtures start from it and change only the fields their case needs. row sets all fifteen
 * graphs of a waste row, while stamp and the two office functions give fixed values so the written
 * files come out the same on every run.
 */
#pragma once

#include "ReportData.h"

#include <QDateTime>

// Report data as the database would give it, for the writers' tests.
namespace ReportFixtures {

inline QDateTime stamp()
{
    // Fixed moment on the same day as the year's document date.
    return QDateTime(QDate(2017, 3, 5), QTime(14, 7, 9));
}

inline ReportOffice office()
{
    // The office's name and its code "69"; closedOffice keeps the name form but has an empty code.
    return {QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования по Тверской области"),
            QStringLiteral("69")};
}

// graphs[0] holds graph 1 and graphs[14] holds graph 15.
inline WasteRow row(const QString &name, const QString &fkko, int dangerClass, std::array<double, 15> graphs)
{
    WasteRow r;
    r.name = name;
    r.fkko = fkko;
    r.dangerClass = dangerClass;
    // setGraph receives graph numbers 1..15 in order, so the array is read as one-based graph
    // numbers.
    for (int g = 1; g <= 15; ++g)
        r.setGraph(g, graphs[size_t(g - 1)]);
    return r;
}

// An organization with every requisite filled and one object without rows.
inline ReportData emptyObject()
{
    ReportData d;
    d.org.id = 7;
    d.org.name = QStringLiteral("Общество с ограниченной ответственностью \"Ромашка\"");
    d.org.sname = QStringLiteral("ООО \"Ромашка\"");
    d.org.inn = QStringLiteral("7707083893");
    d.org.kpp = QStringLiteral("773601001");
    d.org.okato = QStringLiteral("45286555123");
    d.org.index = QStringLiteral("117997");
    d.org.address = QStringLiteral("г. Москва");
    d.org.street = QStringLiteral("ул. Вавилова, д. 19");
    d.org.regDate = QDate(2002, 8, 16);
    d.org.foreignIndividual = false;
    d.org.separateDivision = true;
    d.org.scale = 2;

    d.year.id = 11;
    d.year.year = 2016;
    d.year.okato = QStringLiteral("28401000000");
    d.year.oktmo = QStringLiteral("28701000");
    d.year.okpo = QStringLiteral("00032537");
    // Uneven spacing and empty items between the commas, so whatever splits this list meets blanks
    // and empty parts.
    d.year.okved = QStringLiteral("01.11, 01.12 ,,01.13");
    d.year.index = QStringLiteral("170100");
    // The year's address is empty while its index and street are set.
    d.year.address = QString();
    d.year.street = QStringLiteral("ул. Ленина, 1");
    d.year.phone = QStringLiteral("(4822) 32-10-00");
    d.year.director = QStringLiteral("Иванов И. И.");
    d.year.rosprir = QStringLiteral("УРПН по Тверской области");
    d.year.compiledFormPost = QStringLiteral("Эколог");
    d.year.compiledFormName = QStringLiteral("Петрова А. С.");
    d.year.compilerPhone = QStringLiteral("(4822) 32-10-05");
    d.year.documentDate = QDate(2017, 3, 5);
    d.year.burialCount = 2.9;
    // Negative, so a negative number with the same magnitude as burialCount reaches the writers.
    d.year.burialCountNotStd = -2.9;
    d.year.burialArea = 12.5;

    // The name holds <, > and &, which have to be escaped when written into XML.
    d.object = ReportObject{23, QStringLiteral("Площадка № 1 <склад> & цех"), QStringLiteral("170100, г. Тверь, ул. Ленина, 1"),
                            QStringLiteral("28401000000"), QStringLiteral("28701000001")};
    return d;
}

// Rows of classes IV and V and two rows of undetermined class, with the rounding cases of the report.
inline ReportData classZeroRows()
{
    ReportData d = emptyObject();
    // The second and third rows both have class 0; the third has -1.5 in graphs 2 and 15, so a
    // negative amount reaches the writers too.
    d.rows << row(QStringLiteral("Мусор от офисных и бытовых помещений организаций несортированный (исключая крупногабаритный)"),
                  QStringLiteral("73310001724"), 4,
                  {12.3456, 2.4999, 0.0625, 0.0625, 0.1875, 0, 1.5, 1.5, 0, 0, 0, 0, 0, 0, 13.3135})
           << row(QStringLiteral("Отходы без класса"), QStringLiteral("00000000000"), 0,
                  {0, 1.23456, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.23456})
           << row(QStringLiteral("Смет с территории предприятия малоопасный"), QStringLiteral("73339001714"), 0,
                  {0, -1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1.5});
    return d;
}

// Texts outside Windows-1251 in a waste name and code; an office that no longer exists; empty optional fields.
inline ReportData outsideCodePage()
{
    ReportData d = emptyObject();
    // A null registration date, an empty index and OKATO and a zero scale test the optional
    // fields.
    d.org.regDate = QDate();
    d.org.index.clear();
    d.org.okato.clear();
    d.org.scale = 0;
    d.org.foreignIndividual = true;
    d.org.separateDivision = false;
    // Blanks only, not an empty string.
    d.year.okved = QStringLiteral("  ");
    d.year.documentDate = QDate();
    d.year.phone.clear();
    // emptyObject has already set the object, so the -> reaches a real value.
    d.object->address.clear();
    d.rows << row(QStringLiteral("Ткань ✓ с пропиткой — «CO₂» 😀 Ÿ"), QStringLiteral("7331€000ü1"), 5,
                  {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    return d;
}

inline ReportOffice closedOffice()
{
    // An empty code stands for the office that no longer exists.
    return {QStringLiteral("Управление Федеральной службы по надзору в сфере природопользования по Пермской области"),
            QString()};
}

} // namespace ReportFixtures
