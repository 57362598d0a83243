#pragma once

#include "FkkoPickerWindow.h"

class AnnualTable;

// The catalogue picker of the annual table: adds a row to the shown object, or replaces the waste kind of the row
// the grid stood on.
class TFormFKKO : public FkkoPickerWindow
{
    Q_OBJECT
public:
    // currentIndex: row of the table the grid stood on (-1: none).
    TFormFKKO(const WasteUiContext &context, AnnualTable &table, bool replace, int currentIndex, QWidget *parent = nullptr);

protected:
    FkkoPicker::Outcome apply(const FkkoPicker::Choice &choice) override;

private:
    AnnualTable &m_annual;
    int m_currentIndex;
};
