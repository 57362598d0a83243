#pragma once

#include <QString>

class Messenger;
class TDM;

// "Очистить таблицу" of the annual tab: every annual row of the year goes, of every object; objects stay.
namespace AnnualClear {

// Asks, then deletes. False when there is no year or the question was declined.
bool clear(TDM &dm, Messenger &messenger, int yearId);
QString question();

} // namespace AnnualClear
