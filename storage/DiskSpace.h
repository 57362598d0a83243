#pragma once

#include <QString>

// Free space on the disk of a folder. The engine maps its lock files and grows the databases without asking:
// on a full disk it dies (SIGBUS) instead of failing, so the program checks before it lets the engine work.
namespace DiskSpace {

// Kept free beyond what an operation itself writes.
inline constexpr qint64 reserveBytes = 64LL * 1024 * 1024;

// Bytes available on the disk that holds `folder` (or its nearest existing parent); -1 when unknown.
qint64 availableBytes(const QString &folder);

// Empty when the disk of `folder` has `neededBytes` available (or its space cannot be told), else the refusal
// to show, naming the folder.
QString shortage(const QString &folder, qint64 neededBytes);

} // namespace DiskSpace
