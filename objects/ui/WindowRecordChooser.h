#pragma once

#include "RecordChooser.h"

#include <QPointer>
#include <QWidget>

// The carry-over's chooser as the program shows it: "Выбор записи" over `parent`.
class WindowRecordChooser : public RecordChooser
{
public:
    explicit WindowRecordChooser(QWidget *parent) : m_parent(parent) {}
    std::optional<int> choose(const WasteRow &current, const QList<WasteRow> &candidates, const QSet<int> &chosenEarlier) override;

private:
    QPointer<QWidget> m_parent;
};
