#pragma once

#include "FkkoPickerWindow.h"

class QuarterlyTable;

// The catalogue picker of the quarterly table: a new row goes in at the cursor under the object of negative impact
// of the row the grid stood on.
class TFormFKKOQ : public FkkoPickerWindow
{
    Q_OBJECT
public:
    TFormFKKOQ(const WasteUiContext &context, QuarterlyTable &table, bool replace, int currentIndex,
               QWidget *parent = nullptr);

protected:
    FkkoPicker::Outcome apply(const FkkoPicker::Choice &choice) override;

private:
    QuarterlyTable &m_quarterly;
    int m_currentIndex;
};
