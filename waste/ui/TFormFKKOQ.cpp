/*
 * Quarterly-table version of the catalogue picker window. apply() takes the object of negative
 * impact from the row at the remembered index and passes the choice to the picker logic's
 * quarterly handler. It then keeps the index the outcome reports for the next choice.
 */
#include "TFormFKKOQ.h"

#include "QuarterlyTable.h"
#include "TDM.h"
#include "WasteUiContext.h"

TFormFKKOQ::TFormFKKOQ(const WasteUiContext &context, QuarterlyTable &table, bool replace, int currentIndex,
                       QWidget *parent)
    : FkkoPickerWindow(context, WasteTable::Quarterly, replace, parent), m_quarterly(table), m_currentIndex(currentIndex)
{
}

FkkoPicker::Outcome TFormFKKOQ::apply(const FkkoPicker::Choice &choice)
{
    // An index outside the table, such as -1 in an empty grid, gives object 0.
    const int objectNv = m_currentIndex >= 0 && m_currentIndex < m_quarterly.rowCount()
                             ? m_quarterly.row(m_currentIndex).objectNvId
                             : 0;
    const FkkoPicker::Outcome outcome = m_logic.chooseQuarterly(m_context.dm->working(), *m_context.messenger, choice,
                                                                m_quarterly, *m_context.selection, m_currentIndex,
                                                                false, objectNv);
    m_currentIndex = outcome.index;
    return outcome;
}
