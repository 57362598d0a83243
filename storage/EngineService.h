#pragma once

#include <QString>

// The embedded engine's service manager, run inside this process. Unlike a separate gbak process it may read a
// database that this process holds open. Each call waits until the engine has finished and throws DbError with
// the engine's text when it failed.
namespace EngineService {

// Writes the engine's backup of `database` (absolute path) into `backupFile`.
void backup(const QString &database, const QString &backupFile);
// Creates `database` from `backupFile`; an existing `database` is refused, never overwritten.
void restore(const QString &backupFile, const QString &database);
// Full validation of a database nobody holds open; the engine's summary of errors when it finds any.
void validate(const QString &database);

} // namespace EngineService
