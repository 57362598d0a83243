#pragma once

class TDM;

// "Перенос вещества": an annual row given to another object of its year.
namespace RowMove {

enum class Outcome { Moved, NoRow, NoObject, OtherYear };

// The row is posted with the annual before-post rules, as any edit of the row; moving it to the object it
// already belongs to stores it unchanged.
Outcome move(TDM &dm, int rowId, int objectId);

} // namespace RowMove
