#pragma once

#include "WasteGridModel.h"

#include <functional>

class AnnualTable;
class TDM;
struct WasteSelection;

// The annual grid's rows: grouped by object, then by hazard class; every cell tinted in the whole-organization
// view, which is read only.
class AnnualGridModel : public WasteGridModel
{
    Q_OBJECT
public:
    AnnualGridModel(AnnualTable &table, TDM &dm, Messenger &messenger, const WasteSelection &selection,
                    QObject *parent = nullptr);

    AnnualTable &annual() const;

protected:
    QList<Item> groupedLayout() const override;
    void postEntry(int entry) override;
    QString groupKeyOf(int entry) const override;
    bool isTinted() const override;

private:
    TDM &m_dm;
    const WasteSelection &m_selection;
};
