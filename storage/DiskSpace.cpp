/*
 * Measures the free space on the disk that holds a folder and turns a lack of it into a refusal
 * text. shortage builds on availableBytes, and an unknown amount (-1) never causes a refusal.
 */
#include "DiskSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace DiskSpace {

qint64 availableBytes(const QString &folder)
{
    // A folder still to be made (the backup folder) lives on the disk of its parent.
    QFileInfo info(QDir(folder).absolutePath());
    // Walks up from the folder until some path exists. Reaching the root, whose parent is itself,
    // without finding one gives -1.
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return -1;
        info = QFileInfo(parent);
    }
    QStorageInfo storage(info.absoluteFilePath());
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

QString shortage(const QString &folder, qint64 neededBytes)
{
    const qint64 available = availableBytes(folder);
    if (available < 0 || available >= neededBytes)
        return QString();
    // Needed megabytes round up and available ones round down, so 1.5 MB free against 2 MB needed
    // reads as 1 and 2.
    const auto megabytes = [](qint64 bytes) { return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)); };
    return QStringLiteral("Недостаточно места на диске для папки «%1»: свободно %2 МБ, нужно не меньше %3 МБ. "
                          "Освободите место на диске и повторите.")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), QString::number(available / (1024 * 1024)),
             megabytes(neededBytes));
}

} // namespace DiskSpace
