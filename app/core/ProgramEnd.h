#pragma once

// The program was told to end from outside (a signal of the system). From then on no question waits for the
// user: every question is answered "Отмена"/"Нет", messages are not shown, and long operations stop and roll back.
namespace ProgramEnd {

void request();
bool isRequested();

} // namespace ProgramEnd
