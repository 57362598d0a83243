#pragma once

class TMF;

// Connects the commands of the other subsystems to the main window's buttons and hooks.
void wireCommands(TMF &mf);

// One function per subsystem, each in its own Wire<Subsystem>.cpp.
// "Изменить" on the organization and year tabs, the classifier pickers of the read-only pages.
void wireRequisites(TMF &mf);
// "Обновление", "О программе", "Справка" and the two web buttons.
void wireUpdate(TMF &mf);
// "Импортировать из XML".
void wireImport(TMF &mf);
// "Сверка".
void wireReconciliation(TMF &mf);
