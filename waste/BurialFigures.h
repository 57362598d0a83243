#pragma once

#include <QVariant>

class TDM;

// The three burial-object figures of a reporting year (table Years); a null variant is an empty field.
struct BurialFigures
{
    QVariant count;       // NumberOfBurialObjects, whole number
    QVariant notStandard; // NumberOfBurialObjectsNotStd, whole number
    QVariant area;        // AreaOfBurialObjets, hectares, 2 decimals

    static BurialFigures load(TDM &dm, int yearId);
    // Written at once (leaving a field posts the year record).
    void save(TDM &dm, int yearId) const;
};
