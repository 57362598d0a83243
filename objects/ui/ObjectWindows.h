#pragma once

#include <QList>

#include <functional>
#include <optional>

class Messenger;
class QWidget;
class TDM;

// What the main window calls for the object commands. Each shows its guards and questions through the messenger;
// a failing statement is shown as an error and leaves the data as it was.
namespace ObjectWindows {

// "Менеджер объектов" (sB_editObjectsClick). True when an object was edited or deleted: the annual table should
// then be reloaded when it shows the whole organization or a changed object; `changed` receives their ids, and
// `whenChanged` is called with each id at once, while the manager is still open.
bool manageObjects(TDM &dm, Messenger &messenger, QWidget *parent, int yearId, QList<int> *changed = nullptr,
                   const std::function<void(int)> &whenChanged = {});

// "Выбрать объект" (sB_pickObjectsClick): the object to show, 0 for the whole organization; nothing when cancelled.
std::optional<int> pickObject(TDM &dm, Messenger &messenger, QWidget *parent, int yearId, int currentObject);

// "Перенос веществ" of the annual table: moves the row (0: the table is empty) to the chosen object.
// True when it moved; the caller reloads the table.
bool transferRow(TDM &dm, Messenger &messenger, QWidget *parent, int orgId, int yearId, int rowId, int rowObjectId);

// "Сформировать таблицу" (sSB_MakeTable2TPClick). True when the table was built: the caller switches to the annual
// tab and shows the whole organization. The row being edited in the quarterly grid must be posted before.
bool buildAnnual(TDM &dm, Messenger &messenger, QWidget *parent, int yearId);

// "Остаток с прошлого года" (sSB_fillFromPrevYearClick) over the rows shown (objectId 0: the whole year), with
// "Выбор записи" and a progress window for long runs. True when it ran; the caller reloads the table.
bool carryOver(TDM &dm, Messenger &messenger, QWidget *parent, int yearId, int objectId);

// "Очистить таблицу" of the annual tab (sSB_clearTableClick). True when cleared.
bool clearAnnual(TDM &dm, Messenger &messenger, int yearId);

// "Назначение объектов негативного воздействия" over the stored objects of a year and quarter, each changed row
// stored as it is left. (The quarterly import shows the same window through WindowObjectsReview.)
void editObjectsNv(TDM &dm, QWidget *parent, int yearId, int quarter);

} // namespace ObjectWindows
