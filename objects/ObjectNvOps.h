#pragma once

#include "NvFlags.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class TDM;

// A quarterly object of negative impact with its flags, one row of ObjectsNV.
struct ObjectNv
{
    int id = 0;
    int yearId = 0;
    int quarter = 0;
    QVariant idNv;
    QString nameNv, name, address;
    NvFlags flags;
};

// What the dialog "Назначение объектов негативного воздействия" reads and stores.
namespace ObjectNvOps {

// Rows of a year and quarter in id order.
QList<ObjectNv> list(TDM &dm, int yearId, int quarter);
std::optional<ObjectNv> load(TDM &dm, int objectNvId);
// Writes the nine flags of the row as "T"/"F".
void storeFlags(TDM &dm, int objectNvId, const NvFlags &flags);

} // namespace ObjectNvOps
