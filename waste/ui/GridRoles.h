#pragma once

#include <Qt>

// Roles shared by the grid models and the grid widgets.
namespace GridRole {

enum : int {
    RowKind = Qt::UserRole + 100, // GridRowKind of the row
    GroupLevel,                   // depth of a group row, 0 for the outermost
    GroupExpanded,                // bool, group rows only
    RecordNumber,                 // 1-based number of an entry row in display order, 0 for group rows
    CurrentRowBackground,         // QColor: background of a cell of the current row that is not the focused cell
                                  // while the grid has the input focus; Qt::BackgroundRole otherwise
    Editor,                       // GridEditor: how the cell is edited
    PickList,                     // QStringList: choices of a pick-list cell
};

} // namespace GridRole

enum class GridRowKind { Entry, Group };

enum class GridEditor {
    Text,     // a line edit
    PickList, // a drop-down of GridRole::PickList
    Button,   // a push button drawn in the cell; clicking it reports the row
};
