#pragma once

#include "FkkoCatalogue.h"
#include "OwnWasteList.h"
#include "WasteSelection.h"

#include <QSqlDatabase>

#include <optional>

class AnnualTable;
class Messenger;
class QuarterlyTable;

// What the catalogue pickers of both tables decide; the windows only show the lists and pass the user's choice.
class FkkoPicker
{
public:
    // replace: opened on a row's name or code (true), or by "Добавить отход" (false).
    FkkoPicker(WasteTable table, bool replace) : m_table(table), m_replace(replace) {}

    WasteTable table() const { return m_table; }
    bool isReplaceMode() const { return m_replace; }
    // "Закрывать при добавлении", ticked at start.
    bool closeOnChoice = true;

    struct Choice
    {
        QString name;
        QString fkko;
        std::optional<int> dangerClass; // none: class 0 on the post
    };

    // The choice on the catalogue page: name and code of the current row (none: nothing, silently), class from the
    // code's last character. A last character that is not a digit cannot be a class: the error is shown and
    // nothing is chosen.
    static std::optional<Choice> fromCatalogue(Messenger &messenger, const FkkoCatalogue::Entry *current);
    // The choice on the own-list page; an entry without base code is refused with its message.
    static std::optional<Choice> fromOwnList(Messenger &messenger, const OwnWaste &entry);

    struct Outcome
    {
        int index = -1;     // row written
        bool close = false; // the picker asks to close (still subject to canClose)
    };

    // "Выбрать" for the annual table: duplicate warning, then replace the current row (currentIndex; -1 for none;
    // currentIsNew when it was just appended and never posted) or append a new row, and post it.
    Outcome chooseAnnual(const QSqlDatabase &db, Messenger &messenger, const Choice &choice, AnnualTable &table,
                         const WasteSelection &selection, int currentIndex = -1, bool currentIsNew = false);
    // The quarterly counterpart; a new row takes the object of negative impact of the row at the cursor
    // (currentIndex), or `currentObjectNv` without a current row (0 from the grid: an empty table) and for a
    // row just appended in the grid.
    Outcome chooseQuarterly(const QSqlDatabase &db, Messenger &messenger, const Choice &choice, QuarterlyTable &table,
                            const WasteSelection &selection, int currentIndex = -1, bool currentIsNew = false,
                            int currentObjectNv = 0);

    // Any closing of the picker: refused with its message while an own-list entry has no base code.
    static bool canClose(Messenger &messenger, const OwnWasteList &ownList);

private:
    void warnDuplicate(const QSqlDatabase &db, Messenger &messenger, const Choice &choice, const WasteSelection &selection);

    WasteTable m_table;
    bool m_replace;
};
