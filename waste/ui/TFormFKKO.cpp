/*
 * Annual-table picker: each choice goes to the picker logic's chooseAnnual together with the
 * working database, the messenger, the table and the selection.
 */
#include "TFormFKKO.h"

#include "AnnualTable.h"
#include "TDM.h"
#include "WasteUiContext.h"

TFormFKKO::TFormFKKO(const WasteUiContext &context, AnnualTable &table, bool replace, int currentIndex, QWidget *parent)
    : FkkoPickerWindow(context, WasteTable::Annual, replace, parent), m_annual(table), m_currentIndex(currentIndex)
{
}

FkkoPicker::Outcome TFormFKKO::apply(const FkkoPicker::Choice &choice)
{
    const FkkoPicker::Outcome outcome =
        m_logic.chooseAnnual(m_context.dm->working(), *m_context.messenger, choice, m_annual, *m_context.selection,
                             m_currentIndex, false);
    // A further choice adds after the row just written.
    m_currentIndex = outcome.index;
    // The outcome goes back to FkkoPickerWindow unchanged.
    return outcome;
}
