#pragma once

class Messenger;
class TDM;

enum class ConnectState {
    Connected,        // both databases open and complete
    ConnectionFailed, // a database could not be opened; connections left as they are
    TablesMissing,    // a required table is missing; both connections closed
};

// Opens both databases of the program folder at start-up: installs a pending service database and manual,
// records the versions in FILES and checks the required tables. Refusals are shown through `messenger`.
ConnectState connectToBase(TDM &dm, Messenger &messenger);

// The required tables of each database.
const char *const *requiredWorkingTables();
const char *const *requiredServiceTables();
