#pragma once

#include <QString>

#include <array>
#include <optional>

// The import mark and the eight placement flags of a quarterly object of negative impact.
// Columns of ObjectsNV hold them as "T"/"F".
struct NvFlags
{
    enum Flag {
        Import,
        IsUsed,
        IsInactive,
        IsStorage,
        IsBurial,
        IsOtherStorage,
        IsOtherBurial,
        IsOwnStorage,
        IsOwnBurial,
        Count
    };

    std::array<bool, Count> values{};

    bool operator[](Flag f) const { return values[f]; }
    bool operator==(const NvFlags &) const = default;

    // The dialog's click: `flag` takes `value` and the partners of its group follow the placement rules.
    // Giving a flag its current value changes nothing.
    NvFlags clicked(Flag flag, bool value) const;

    // Column name in ObjectsNV ("IMPORT", "ISUSED", ...), and back (case-insensitive).
    static QString column(Flag flag);
    static std::optional<Flag> fromColumn(const QString &name);
    // "T" is true; anything else (also NULL) false.
    static bool fromText(const QString &text);
    static QString text(bool value);
};
