#pragma once

#include <QString>

class TMF;

// Connects the commands of the other subsystems to the main window's buttons and hooks. `openedArchive`: a .kvn
// the program was started with; its import opens once an organization and a year are chosen.
void wireCommands(TMF &mf, const QString &openedArchive = QString());

// One function per subsystem, each in its own Wire<Subsystem>.cpp.
// "Изменить" on the organization and year tabs, the classifier pickers of the read-only pages.
void wireRequisites(TMF &mf);
// "Обновление", "О программе", "Справка" and the two web buttons.
void wireUpdate(TMF &mf);
// "Импортировать из XML", and the import of the archive the program was started with.
void wireImport(TMF &mf, const QString &openedArchive = QString());
// "Резервная копия", "Восстановить из копии" and the automatic backup of the day at start-up.
void wireBackups(TMF &mf);
// "Сверка".
void wireReconciliation(TMF &mf);
