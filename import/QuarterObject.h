#pragma once

#include <QString>

// An object of negative impact of the quarter being imported (a row of ObjectsNV) as the review between the
// objects pass and the quantities pass sees it. The review may untick `import` and change the flags.
struct QuarterObject
{
    int id = 0;   // _ID_OBJECTNV
    int idNv = 0; // IDP of the quarterly report
    QString nameNv;
    QString name;
    QString address;

    // As the objects pass creates them.
    bool import = true;
    bool isUsed = false;
    bool isInactive = true;
    bool isStorage = false;
    bool isBurial = true;
    bool isOtherStorage = false;
    bool isOtherBurial = true;
    bool isOwnStorage = false;
    bool isOwnBurial = false;

    bool hasPlacement() const { return isOtherStorage || isOtherBurial || isOwnStorage || isOwnBurial; }
};
