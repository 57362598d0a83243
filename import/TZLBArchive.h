#pragma once

#include "ZLBEvents.h"
#include "ZLBFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

// A ZLB archive: members (zlib streams or raw bytes) one after another, then the registry of 532-byte records
// (a zlib stream or raw), then a 36-byte trailer with the CRC-32 of everything before it. Quarterly reports
// "одним файлом" (*.kvn) are such archives.
//
// Nothing in the file is trusted: counts, offsets and sizes are checked against the file before anything is
// read or allocated for them. Failures throw ZLBError with the container's fixed texts.
// The archive file is opened only for the length of one call.
class TZLBArchive
{
public:
    using TZLBFileRec = ZLBFormat::TZLBFileRec;
    using TZLBArchiveRec = ZLBFormat::TZLBArchiveRec;

    // TFileCompressionLevel; zlib levels 0, 1, -1 and 9.
    enum CompressionLevel : quint8 { fcNone = 0, fcFastest = 1, fcDefault = 2, fcMaximum = 3 };

    // More registry records than this are refused ("Unable to read archive file list", detail "Too many files in
    // archive (%d)") before the registry is read: each costs 532 bytes to inflate and a record in memory.
    static constexpr qint32 maxFileCount = 65536;

    TZLBArchive();
    ~TZLBArchive();
    TZLBArchive(const TZLBArchive &) = delete;
    TZLBArchive &operator=(const TZLBArchive &) = delete;

    // Not owned; may be null.
    void setEvents(ZLBEvents *events) { m_events = events; }

    CompressionLevel compressionLevel() const { return m_level; }
    void setCompressionLevel(CompressionLevel level) { m_level = level; }
    bool checkCRC() const { return m_checkCrc; }
    void setCheckCRC(bool on) { m_checkCrc = on; }
    bool savePaths() const { return m_savePaths; }
    void setSavePaths(bool on) { m_savePaths = on; }
    bool extractWithPath() const { return m_extractWithPath; }
    void setExtractWithPath(bool on) { m_extractWithPath = on; }
    // The writer normally deflates the registry; off writes raw records (CompressedRegistry 0).
    bool compressRegistry() const { return m_compressRegistry; }
    void setCompressRegistry(bool on) { m_compressRegistry = on; }

    // --- reader
    // Closes any open archive first; an empty name closes and returns false.
    bool openArchive(const QString &fileName);
    // The same over a device that stays open and owned by the caller for as long as the archive is open.
    bool openStream(QIODevice *device, const QString &name);
    void closeArchive();
    bool isOpen() const { return !m_fileName.isEmpty(); }
    const QString &fileName() const { return m_fileName; }
    const TZLBArchiveRec &trailer() const { return m_trailer; }

    int fileCount() const { return int(m_registry.size()); }
    TZLBFileRec fileItem(int index) const;
    // Index of the first record whose folder part and name equal those of `name` (Latin letters compared
    // without case), or -1.
    int fileInArchive(const QString &name) const;

    // Writes the member's uncompressed bytes to `out`.
    void extract(int index, QIODevice &out);
    QByteArray extractBytes(int index);
    // The member's uncompressed bytes as a sequential read-only device that inflates as it is read, never more
    // than the record's `osize` bytes. A damaged member makes a read fail (-1) with "File (%d) is corrupt".
    // The device holds the archive file open until it is destroyed; the archive must outlive it.
    std::unique_ptr<QIODevice> openMember(int index);
    // Writes the member into a file; an existing file is overwritten.
    void extractFileByIndex(int index, const QString &target);
    void extractFileByName(const QString &name, const QString &target);
    // Every member into `folder` (with its saved folder part when extractWithPath). A member whose name or
    // folder would lead outside `folder` is refused with "Unable to create destination path".
    void extractAll(const QString &folder);

    // --- writer: every call rewrites the archive and leaves it open on the new file
    // Refuses an existing file; nothing is written until the first member is added.
    void createArchive(const QString &fileName);
    void addFile(const QString &fileName);
    void addStream(const QString &name, const QByteArray &data);
    // Adds several files in one rewrite; problems go to ZLBEvents::errorLogged.
    void addFiles(const QStringList &fileNames);
    void updateStream(const QString &name, const QByteArray &data);
    void deleteFiles(const QStringList &names);
    void renameFileByName(const QString &oldName, const QString &newName);

    // Appends the registry and the trailer to a device holding the member area.
    void writeRegistry(QIODevice &device);

private:
    struct Member
    {
        TZLBFileRec rec;
        QByteArray data; // as it lies in the file
    };

    void ensureOpen() const;
    void readRegistry(QIODevice &device);
    void progress(ZLBEvents::Stage stage, const QString &text, qint64 index, qint64 total);
    QString keyOf(const QString &name, bool dropDrive) const;
    TZLBFileRec recordFor(const QString &name) const;
    Member compressMember(const QString &name, const QByteArray &data, ZLBEvents::Stage stage);
    QList<Member> currentMembers();
    void rewrite(const QList<Member> &members);
    void readDevice(QIODevice *&device, class QFile &file) const;

    QString m_fileName;
    QIODevice *m_stream = nullptr;
    TZLBArchiveRec m_trailer;
    QList<TZLBFileRec> m_registry;
    bool m_new = false;
    bool m_destroying = false;

    CompressionLevel m_level = fcDefault;
    bool m_checkCrc = false;
    bool m_savePaths = false;
    bool m_extractWithPath = false;
    bool m_compressRegistry = true;
    ZLBEvents *m_events = nullptr;
};
