/*
 * Applies the placement dialog's click rules to a copy of the flag array, and maps each flag to
 * its ObjectsNV column and its "T"/"F" text. fromColumn searches through column, so a new flag
 * needs only a new case in column's switch to be found both ways.
 */
#include "NvFlags.h"

NvFlags NvFlags::clicked(Flag flag, bool value) const
{
    NvFlags out = *this;
    // An unchanged value returns the copy untouched, so partners move only on a real change.
    if (values[flag] == value)
        return out;
    out.values[flag] = value;
    switch (flag) {
    // Transfer with change of ownership: use or neutralisation, exactly one.
    case IsUsed: out.values[IsInactive] = !value; break;
    case IsInactive: out.values[IsUsed] = !value; break;
    // Transfer for placement: storage or burial, exactly one.
    case IsStorage: out.values[IsBurial] = !value; break;
    case IsBurial: out.values[IsStorage] = !value; break;
    // Placement in the period: setting one clears the others; clearing one moves the mark to a fixed partner.
    case IsOtherStorage:
    case IsOtherBurial:
    case IsOwnStorage:
    case IsOwnBurial: {
        for (Flag f : {IsOtherStorage, IsOtherBurial, IsOwnStorage, IsOwnBurial})
            if (f != flag)
                out.values[f] = false;
        if (!value)
            out.values[flag == IsOtherBurial ? IsOwnStorage : IsOtherBurial] = true;
        break;
    }
    // Import has no partner and only takes the new value.
    case Import:
    case Count: break;
    }
    return out;
}

QString NvFlags::column(Flag flag)
{
    switch (flag) {
    case Import: return QStringLiteral("IMPORT");
    case IsUsed: return QStringLiteral("ISUSED");
    case IsInactive: return QStringLiteral("ISINACTIVE");
    case IsStorage: return QStringLiteral("ISSTORAGE");
    case IsBurial: return QStringLiteral("ISBURIAL");
    case IsOtherStorage: return QStringLiteral("ISOTHERSTORAGE");
    case IsOtherBurial: return QStringLiteral("ISOTHERBURIAL");
    case IsOwnStorage: return QStringLiteral("ISOWNSTORAGE");
    case IsOwnBurial: return QStringLiteral("ISOWNBURIAL");
    case Count: break;
    }
    return {};
}

std::optional<NvFlags::Flag> NvFlags::fromColumn(const QString &name)
{
    for (int i = 0; i < Count; ++i)
        if (column(Flag(i)).compare(name, Qt::CaseInsensitive) == 0)
            return Flag(i);
    return std::nullopt;
}

bool NvFlags::fromText(const QString &text)
{
    // The compare is case-sensitive: "t" reads as false.
    return text == QLatin1String("T");
}

QString NvFlags::text(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}
