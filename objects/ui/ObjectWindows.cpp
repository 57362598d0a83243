/*
 * Carries out each object command for the main window. It checks for a year where needed, then
 * opens the dialog or runs the operation. A DbError is turned into an error message and a false
 * result. The two long operations, the annual build and the carry-over, run under an
 * OperationProgress whose step callback is passed down. That progress is finished on the success
 * path and on the error path alike, before any error is shown. Each command returns a bool or an
 * optional, which the caller uses to decide whether to reload.
 */
#include "ObjectWindows.h"

#include "AnnualBuild.h"
#include "AnnualClear.h"
#include "CarryOver.h"
#include "DbError.h"
#include "Messenger.h"
#include "ObjectTree.h"
#include "OperationProgress.h"
#include "RowMove.h"
#include "TFormEditObjectsNV.h"
#include "WasteMessages.h"
#include "TFormObjects.h"
#include "TFormPickObject.h"
#include "TFormTransferGarbage.h"
#include "WindowRecordChooser.h"


namespace ObjectWindows {

namespace {

bool hasYear(Messenger &messenger, int yearId)
{
    // A year id of 0 or below means no year is chosen; the guard message is shown instead of the
    // window.
    if (yearId > 0)
        return true;
    messenger.guard(WasteMessages::noYear());
    return false;
}

} // namespace

bool manageObjects(TDM &dm, Messenger &messenger, QWidget *parent, int yearId, QList<int> *changed,
                   const std::function<void(int)> &whenChanged)
{
    if (!hasYear(messenger, yearId))
        return false;
    TFormObjects form(dm, messenger, yearId, parent);
    QList<int> ids;
    // Each edited or deleted object id is collected as it happens and passed at once to
    // whenChanged; an object edited twice appears twice in the list.
    auto note = [&](int id) {
        ids << id;
        if (whenChanged)
            whenChanged(id);
    };
    QObject::connect(&form, &TFormObjects::objectEdited, &form, note);
    QObject::connect(&form, &TFormObjects::objectDeleted, &form, note);
    // On a DbError the ids noted before it are still handed back and still decide the result.
    try {
        form.exec();
    } catch (const DbError &e) {
        messenger.error(e.message());
    }
    if (changed)
        *changed = ids;
    return !ids.isEmpty();
}

std::optional<int> pickObject(TDM &dm, Messenger &messenger, QWidget *parent, int yearId, int currentObject)
{
    if (!hasYear(messenger, yearId))
        return std::nullopt;
    TFormPickObject form(dm, yearId, currentObject, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // Any accepted pick that is not an object node gives 0, the whole organization.
    return form.kind() == ObjectTree::ObjectKind ? form.id() : 0;
}

bool transferRow(TDM &dm, Messenger &messenger, QWidget *parent, int orgId, int yearId, int rowId, int rowObjectId)
{
    // rowId != 0 tells the form whether there is a row at all, since 0 means the annual table is
    // empty.
    TFormTransferGarbage form(dm, orgId, yearId, rowObjectId, rowId != 0, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    try {
        // NoRow, NoObject and OtherYear give false with no message; only a DbError is shown.
        return RowMove::move(dm, rowId, form.objectId()) == RowMove::Outcome::Moved;
    } catch (const DbError &e) {
        messenger.error(e.message());
        return false;
    }
}

bool buildAnnual(TDM &dm, Messenger &messenger, QWidget *parent, int yearId)
{
    OperationProgress progress(parent, QStringLiteral("Сформировать таблицу"), QStringLiteral("Формирование таблицы..."), true);
    // The callback hands back whatever progress.step returns, so the build gets that value at
    // every step.
    const auto step = [&](int done, int total) { return progress.step(done, total); };
    try {
        // Only the Built outcome counts; any other outcome returns false without an error.
        const bool built = AnnualBuild::build(dm, messenger, yearId, AnnualBuild::Split::Ask, step).outcome == AnnualBuild::Outcome::Built;
        progress.finish();
        return built;
    } catch (const DbError &e) {
        progress.finish();
        messenger.error(e.message());
        return false;
    }
}

bool carryOver(TDM &dm, Messenger &messenger, QWidget *parent, int yearId, int objectId)
{
    WindowRecordChooser chooser(parent);
    // Created only now, with no question open; it keeps out of the way of the question and the chooser.
    OperationProgress progress(parent, QStringLiteral("Остаток с прошлого года"),
                               QStringLiteral("Перенос остатков с прошлого года..."), true);
    const auto step = [&](int done, int total) { return progress.step(done, total); };
    try {
        // As with the build, only Done counts as a run; the chooser asks its questions on the same
        // parent as the progress.
        const bool done = CarryOver::run(dm, messenger, yearId, objectId, chooser, step).outcome == CarryOver::Outcome::Done;
        progress.finish();
        return done;
    } catch (const DbError &e) {
        progress.finish();
        messenger.error(e.message());
        return false;
    }
}

bool clearAnnual(TDM &dm, Messenger &messenger, int yearId)
{
    try {
        // AnnualClear asks its own questions through the messenger, and its answer is returned as
        // it is.
        return AnnualClear::clear(dm, messenger, yearId);
    } catch (const DbError &e) {
        messenger.error(e.message());
        return false;
    }
}

void editObjectsNv(TDM &dm, QWidget *parent, int yearId, int quarter)
{
    // The window stores changed rows itself as they are left, so there is nothing to return.
    TFormEditObjectsNV form(dm, yearId, quarter, parent);
    form.exec();
}

} // namespace ObjectWindows
