/*
 * Runs TFormChooseRecord modally and turns its chosen index into an optional: a negative index,
 * however the dialog was closed, becomes nullopt.
 */
#include "WindowRecordChooser.h"

#include "TFormChooseRecord.h"

std::optional<int> WindowRecordChooser::choose(const WasteRow &current, const QList<WasteRow> &candidates, const QSet<int> &chosenEarlier)
{
    TFormChooseRecord dialog(current, candidates, chosenEarlier, m_parent);
    dialog.exec();
    return dialog.chosen() >= 0 ? std::optional<int>(dialog.chosen()) : std::nullopt;
}
