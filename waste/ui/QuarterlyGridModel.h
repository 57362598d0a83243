#pragma once

#include "WasteGridModel.h"

class QuarterlyTable;
class TDM;

// The quarterly grid's rows, grouped by object of negative impact ("Объект НВ: name [rows]").
class QuarterlyGridModel : public WasteGridModel
{
    Q_OBJECT
public:
    QuarterlyGridModel(QuarterlyTable &table, TDM &dm, Messenger &messenger, QObject *parent = nullptr);

    QuarterlyTable &quarterly() const;

protected:
    QList<Item> groupedLayout() const override;
    void postEntry(int entry) override;
    QString groupKeyOf(int entry) const override;

private:
    TDM &m_dm;
};
