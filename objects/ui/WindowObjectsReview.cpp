/*
 * Shows the import's quarterly objects in TFormEditObjectsNV and writes the edited flags back.
 * review copies each object's identity texts and flags into ObjectNv rows and runs the dialog over
 * them. When the dialog is accepted, the flags are copied back by row index; when it is rejected,
 * review returns Cancel and the objects are left unchanged.
 */
#include "WindowObjectsReview.h"

#include "TFormEditObjectsNV.h"

namespace {

// The flags of a quarterly object in the order of NvFlags.
std::array<bool *, NvFlags::Count> fields(QuarterObject &o)
{
    // The order here must match NvFlags, since flags.values[i] is paired with the i-th pointer in
    // both directions.
    return {&o.import,       &o.isUsed,        &o.isInactive,   &o.isStorage,  &o.isBurial,
            &o.isOtherStorage, &o.isOtherBurial, &o.isOwnStorage, &o.isOwnBurial};
}

} // namespace

ObjectsReview::Decision WindowObjectsReview::review(QList<QuarterObject> &objects)
{
    QList<ObjectNv> rows;
    for (QuarterObject &o : objects) {
        ObjectNv row;
        row.id = o.id;
        row.idNv = o.idNv;
        row.nameNv = o.nameNv;
        row.name = o.name;
        row.address = o.address;
        const auto f = fields(o);
        for (int i = 0; i < NvFlags::Count; ++i)
            row.flags.values[i] = *f[i];
        rows << row;
    }
    TFormEditObjectsNV dialog(rows, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return Decision::Cancel;
    // Rows are matched by position, which relies on the dialog keeping the row count and order it
    // was given.
    for (qsizetype r = 0; r < objects.size(); ++r) {
        const auto f = fields(objects[r]);
        for (int i = 0; i < NvFlags::Count; ++i)
            *f[i] = dialog.rows().at(r).flags.values[i];
    }
    return Decision::Continue;
}
