/*
 * Reads and writes ZLB archives. Opening checks the trailer's CRC-32 over the whole file, then
 * validates the registry records and loads them into m_registry; every later lookup, extract and
 * openMember call works from that in-memory list. Reads go through readDevice, which uses the
 * caller's stream when openStream gave one, or else reopens the named file for the length of one
 * call. Each writer call takes the members as they lie in the file with currentMembers, changes
 * that list, and passes it to rewrite, which builds the new file in memory, replaces the file
 * through QSaveFile and reopens it. Progress and outcomes go to the optional ZLBEvents sink, and
 * failures throw ZLBError.
 */
#include "TZLBArchive.h"

#include "ZLBError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

using namespace ZLBFormat;

namespace {

const QString kNotFound = QStringLiteral("Archive file not found");
const QString kUnableToOpen = QStringLiteral("Unable to open file (%1)");
const QString kCorrupted = QStringLiteral("The archive file appears to be corrupted");
const QString kListUnreadable = QStringLiteral("Unable to read archive file list");
const QString kNotOpen = QStringLiteral("No archive is currently open");
const QString kOutOfBounds = QStringLiteral("Index out of bounds");
const QString kFileCorrupt = QStringLiteral("File (%1) is corrupt");
const QString kFileCrc = QStringLiteral("File (%1) failed CRC check");
const QString kNotInArchive = QStringLiteral("File not found in archive");
const QString kExists = QStringLiteral("File already exists");
const QString kExistsName = QStringLiteral("File already exists - ");
const QString kAlreadyInArchive = QStringLiteral("%1 already exists in the archive");
const QString kNoDestination = QStringLiteral("Unable to create destination path");
const QString kTooManyFiles = QStringLiteral("Too many files in archive (%1)");

// Maps the stored enum to a zlib level: none 0, fastest 1, default -1 (zlib's default level),
// maximum 9. Any other value read back into the enum also falls to -1.
int zlibLevel(TZLBArchive::CompressionLevel level)
{
    switch (level) {
    case TZLBArchive::fcNone: return 0;
    case TZLBArchive::fcFastest: return 1;
    case TZLBArchive::fcDefault: return -1;
    case TZLBArchive::fcMaximum: return 9;
    }
    return -1;
}

// Lowers only A–Z, by adding the distance between 'a' and 'A', so Cyrillic and other letters keep
// their case. Name comparisons in this file therefore ignore case for Latin letters only:
// "DIR\Ab.TXT" becomes "dir\ab.txt".
QString lowerLatin(QString text)
{
    for (QChar &c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}

// Folder part (up to and including the last separator) and file-name part, separators as "\".
std::pair<QString, QString> splitName(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // lastIndexOf gives -1 when there is no separator, so cut is 0 and the whole name is the file
    // part. For "a/b/c.txt" the separators become "\", cut is 4, and the result is "a\b\" and
    // "c.txt".
    const qsizetype cut = name.lastIndexOf(QLatin1Char('\\')) + 1;
    return {name.left(cut), name.mid(cut)};
}

// Drops everything up to and including the first colon, so "C:\data\" becomes "\data\". A folder
// with no colon comes back unchanged.
QString withoutDrive(const QString &folder)
{
    const qsizetype colon = folder.indexOf(QLatin1Char(':'));
    return colon < 0 ? folder : folder.mid(colon + 1);
}

} // namespace

TZLBArchive::TZLBArchive() = default;

// m_destroying is set first so that the Clear report sent by closeArchive does not reach the
// events sink while the object is being torn down.
TZLBArchive::~TZLBArchive()
{
    m_destroying = true;
    closeArchive();
}

void TZLBArchive::progress(ZLBEvents::Stage stage, const QString &text, qint64 index, qint64 total)
{
    if (!m_events || m_destroying)
        return;
    // Percent is rounded: index 1 of total 3 gives 33, and 2 of 3 gives 67. A zero or negative
    // total reports 0, which is how Clear reports are sent.
    const int percent = total > 0 ? int(qRound64(double(index) * 100.0 / double(total))) : 0;
    m_events->progress(stage, text, percent);
}

void TZLBArchive::ensureOpen() const
{
    if (!isOpen())
        throw ZLBError(kNotOpen);
}

// Picks the device for one read. That is the caller's stream when openStream set one; otherwise it
// is `file`, which lives in the caller's frame and is opened read-only on m_fileName, so it closes
// when that frame ends.
void TZLBArchive::readDevice(QIODevice *&device, QFile &file) const
{
    if (m_stream) {
        device = m_stream;
        return;
    }
    file.setFileName(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ZLBError(kUnableToOpen.arg(m_fileName));
    device = &file;
}

bool TZLBArchive::openArchive(const QString &fileName)
{
    // Closing first means that a failure below leaves the object closed instead of still holding
    // the previous archive.
    closeArchive();
    if (fileName.isEmpty())
        return false;
    if (!QFileInfo(fileName).isFile())
        throw ZLBError(kNotFound);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ZLBError(kUnableToOpen.arg(fileName));
    // m_fileName is set before readRegistry so that archiveOpened and the progress reports carry
    // the name. readRegistry clears it again on any failure.
    m_fileName = fileName;
    readRegistry(file);
    return true;
}

bool TZLBArchive::openStream(QIODevice *device, const QString &name)
{
    closeArchive();
    if (!device || name.isEmpty())
        return false;
    m_fileName = name;
    // The stream is not owned. readDevice and openMember read from it later, so it must stay valid
    // until closeArchive.
    m_stream = device;
    readRegistry(*device);
    return true;
}

void TZLBArchive::closeArchive()
{
    // The name is copied before the fields are cleared so that the Clear report still carries it.
    // Emptying m_fileName is what makes isOpen false.
    const QString name = m_fileName;
    m_registry.clear();
    m_trailer = TZLBArchiveRec();
    m_fileName.clear();
    m_stream = nullptr;
    m_new = false;
    progress(ZLBEvents::Stage::Clear, name, 0, 0);
}

// Checks run in this order: the file is long enough for a trailer, the CRC-32 of every byte before
// the trailer matches the trailer's crc, the file count is within maxFileCount, the registry size
// fits the bytes present, and each record lies inside the member area. The archive is open only
// after all of them pass.
void TZLBArchive::readRegistry(QIODevice &device)
{
    const qint64 size = device.size();
    quint32 crc = 0;
    QByteArray trailer;
    // deviceCrc32 skips the last trailerSize bytes, so it hashes exactly what precedes the
    // trailer. A short file, a failed read or a failed seek leaves `trailer` empty, and that
    // counts as corruption.
    if (size >= trailerSize && deviceCrc32(device, trailerSize, crc) && device.seek(size - trailerSize))
        trailer = device.read(trailerSize);
    if (trailer.size() != trailerSize || TZLBArchiveRec::fromBytes(trailer.constData()).crc != crc) {
        closeArchive();
        throw ZLBError(kCorrupted);
    }
    m_trailer = TZLBArchiveRec::fromBytes(trailer.constData());

    // The CRC only proves that the file is as its writer left it, not that the writer told the truth.
    if (m_trailer.fileCount > maxFileCount) {
        const qint32 count = m_trailer.fileCount;
        closeArchive();
        throw ZLBError(kListUnreadable, kTooManyFiles.arg(count));
    }
    // region is the byte count between the member area and the trailer, where the registry lies.
    // For a 10,000-byte file with archiveSize 8,000 it is 10,000 - 36 - 8,000 = 1,964. wanted is
    // the raw registry length, fileCount × recordSize.
    const qint64 region = size - trailerSize - qint64(m_trailer.archiveSize);
    const qint64 wanted = qint64(m_trailer.fileCount) * recordSize;
    // A raw registry must fit in region. A compressed one may inflate to at most maxInflateRatio
    // times region, which limits how much a small file can make the reader inflate. The final seek
    // puts the device on the registry's first byte.
    bool ok = m_trailer.fileCount >= 0 && m_trailer.archiveSize >= 0 && region >= 0
              && wanted <= (m_trailer.compressedRegistry ? region * maxInflateRatio : region)
              && device.seek(m_trailer.archiveSize);
    // Records are taken as they come; only an incomplete one is held between pieces.
    QByteArray pending;
    qint64 done = 0;
    // Appends a piece and decodes every whole record in it. Each record needs non-negative fields,
    // stored bytes (osize when stored, csize otherwise) ending inside the member area, and, for a
    // compressed member, an osize of at most maxInflateRatio times csize (a csize of 0 counts as
    // 1). The first failing record sets ok false and stops the loop; the records already appended
    // are cleared later by closeArchive.
    auto take = [&](const QByteArray &piece) {
        pending += piece;
        done += piece.size();
        qsizetype at = 0;
        for (; ok && pending.size() - at >= recordSize; at += recordSize) {
            const TZLBFileRec r = TZLBFileRec::fromBytes(pending.constData() + at);
            // Example: a stored record with start 100 and osize 50 ends at 150, and 150 must not
            // exceed archiveSize.
            const qint64 end = qint64(r.start) + (r.status == fsStored ? qint64(r.osize) : qint64(r.csize));
            ok = r.start >= 0 && r.csize >= 0 && r.osize >= 0 && qint64(r.start) + r.csize <= m_trailer.archiveSize
                 && end <= m_trailer.archiveSize
                 && (r.status == fsStored || qint64(r.osize) <= std::max<qint64>(r.csize, 1) * maxInflateRatio);
            m_registry.append(r);
        }
        // Only the whole records just decoded are dropped. A partial record stays in `pending`
        // until the next piece completes it.
        pending.remove(0, at);
    };
    if (ok && m_trailer.compressedRegistry) {
        // The trailing `&& ok` keeps a failure already set by take, even when the inflate itself
        // succeeds.
        ok = inflateFrom(device, region, wanted, [&](const QByteArray &piece) {
            take(piece);
            progress(ZLBEvents::Stage::Opening, QStringLiteral("Extracting archive registry"), done, wanted);
        }) && ok;
    } else if (ok) {
        while (ok && done < wanted) {
            // A raw registry is read in pieces of at most pieceSize bytes. An empty read before
            // `wanted` bytes arrive means the file is short.
            const QByteArray piece = device.read(std::min<qint64>(pieceSize, wanted - done));
            if (piece.isEmpty())
                ok = false;
            else
                take(piece);
        }
    }
    // Even when every piece was accepted, the registry must come to exactly fileCount whole
    // records with no bytes left over.
    ok = ok && done == wanted && pending.isEmpty();
    if (!ok) {
        closeArchive();
        throw ZLBError(kListUnreadable);
    }
    if (m_events)
        m_events->archiveOpened(m_fileName);
    progress(ZLBEvents::Stage::Clear, m_fileName, 0, 0);
}

TZLBArchive::TZLBFileRec TZLBArchive::fileItem(int index) const
{
    if (index < 0 || index >= m_registry.size())
        throw ZLBError(kOutOfBounds);
    return m_registry.at(index);
}

// Builds the comparison key for a caller's name. Separators become "\", the drive part is dropped
// only when dropDrive is set and paths are saved, and Latin letters are lowered. With savePaths
// on, "C:/Data/A.txt" gives "\data\a.txt".
QString TZLBArchive::keyOf(const QString &name, bool dropDrive) const
{
    auto [folder, file] = splitName(name);
    if (dropDrive && m_savePaths)
        folder = withoutDrive(folder);
    return lowerLatin(folder + file);
}

int TZLBArchive::fileInArchive(const QString &name) const
{
    ensureOpen();
    const QString wanted = keyOf(name, true);
    // The scan is linear and the first match wins, so among records with the same name only the
    // earliest is ever found.
    for (int i = 0; i < m_registry.size(); ++i) {
        const TZLBFileRec &r = m_registry.at(i);
        // The stored path and name are decoded from the code page before lowering. The stored path
        // is compared as written, without dropping a drive.
        if (lowerLatin(r.pathText() + r.nameText()) == wanted)
            return i;
    }
    return -1;
}

// Streams one member to `out` while computing the CRC-32 of the uncompressed bytes. A stored
// member is copied for osize bytes; a compressed one is inflated from at most csize bytes until
// exactly osize bytes have come out.
void TZLBArchive::extract(int index, QIODevice &out)
{
    ensureOpen();
    const TZLBFileRec r = fileItem(index);
    QFile file;
    QIODevice *device = nullptr;
    readDevice(device, file);
    if (!device->seek(r.start))
        throw ZLBError(kFileCorrupt.arg(index));
    const QString text = QStringLiteral("Extracting %1").arg(r.nameText());
    quint32 crc = 0;
    qint64 done = 0;
    bool ok = true;
    // A short write does not stop the work at once. It sets ok false, which ends the stored copy
    // loop, or is picked up once inflateFrom returns, and the call then throws.
    auto write = [&](const QByteArray &piece) {
        if (out.write(piece) != piece.size())
            ok = false;
        crc = crc32(piece, crc);
        done += piece.size();
        progress(ZLBEvents::Stage::Extracting, text, done, r.osize);
    };
    if (r.status == fsStored) {
        while (ok && done < r.osize) {
            const QByteArray piece = device->read(std::min<qint64>(pieceSize, r.osize - done));
            if (piece.isEmpty())
                ok = false;
            else
                write(piece);
        }
    } else {
        ok = inflateFrom(*device, r.csize, r.osize, write) && ok;
    }
    if (!ok)
        throw ZLBError(kFileCorrupt.arg(index));
    // The CRC is compared only when CRC checking is on. By then the bytes are already in `out`, so
    // extractFileByIndex relies on not committing its QSaveFile when this throws.
    if (m_checkCrc && crc != r.crc)
        throw ZLBError(kFileCrc.arg(index));
}

QByteArray TZLBArchive::extractBytes(int index)
{
    // The member is gathered in memory through a QBuffer over `data`. Any error from extract
    // propagates, so no partial bytes are returned.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    extract(index, buffer);
    return data;
}

namespace {

// Inflates (or copies, for a stored member) as the reader asks, in pieces of at most 4096 input bytes.
class MemberDevice : public QIODevice
{
public:
    // Takes ownership of `file`, which is null when reading from the caller's stream, so the file
    // stays open for as long as the device. m_available starts at csize, the compressed bytes this
    // device may take from the source.
    MemberDevice(std::unique_ptr<QFile> file, QIODevice *source, const ZLBFormat::TZLBFileRec &rec, int index)
        : m_file(std::move(file)), m_source(source), m_rec(rec), m_index(index), m_available(rec.csize)
    {
        // A failed seek or a failed inflate setup does not throw here. It leaves m_ok false, and
        // the first read then fails.
        m_ok = m_source->seek(rec.start) && (rec.status == fsStored || inflateInit2(&m_zs, 15) == Z_OK);
        // m_inflating records that inflateEnd is owed, so the destructor frees the zlib state only
        // after a successful inflateInit2.
        m_inflating = m_ok && rec.status != fsStored;
        // The device is opened here, so the caller gets a readable device without calling open.
        open(QIODevice::ReadOnly);
    }
    ~MemberDevice() override
    {
        if (m_inflating)
            inflateEnd(&m_zs);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Readers never get more than osize bytes in total, because room is the request cut to
        // what is left. With osize 10,000 and 9,000 bytes already produced, a request for 4,096
        // gets room 1,000.
        const qint64 room = std::min<qint64>(maxSize, qint64(m_rec.osize) - m_produced);
        if (!m_ok)
            return failed();
        // When the member is complete this returns 0, meaning end of data.
        if (room <= 0)
            return m_produced == m_rec.osize ? 0 : failed();
        if (m_rec.status == fsStored) {
            // Stored bytes go straight into the caller's buffer. The constructor positioned the
            // source at start, and each read continues from there.
            const qint64 got = m_source->read(data, room);
            if (got <= 0)
                return failed();
            m_produced += got;
            return got;
        }
        m_zs.next_out = reinterpret_cast<Bytef *>(data);
        // avail_out is zlib's 32-bit unsigned count, so one request is capped at 1 << 30 bytes.
        m_zs.avail_out = uInt(std::min<qint64>(room, 1 << 30));
        const uInt before = m_zs.avail_out;
        // Fills the caller's buffer until it is full or the stream ends, refilling input from the
        // remaining compressed bytes. Running out of compressed input before either happens counts
        // as damage.
        while (m_zs.avail_out > 0 && !m_ended) {
            if (m_zs.avail_in == 0) {
                if (m_available <= 0)
                    return failed();
                // m_input holds the bytes between calls, because next_in points into it and zlib
                // may not have used them all yet.
                m_input = m_source->read(std::min<qint64>(pieceSize, m_available));
                if (m_input.isEmpty())
                    return failed();
                m_available -= m_input.size();
                m_zs.next_in = reinterpret_cast<Bytef *>(m_input.data());
                m_zs.avail_in = uInt(m_input.size());
            }
            const int rc = inflate(&m_zs, Z_NO_FLUSH);
            // Z_BUF_ERROR with all input used only means zlib needs more input, so the loop
            // fetches the next piece. Any other error fails the device.
            if (rc == Z_STREAM_END)
                m_ended = true;
            else if (rc != Z_OK && !(rc == Z_BUF_ERROR && m_zs.avail_in == 0))
                return failed();
        }
        const qint64 got = qint64(before - m_zs.avail_out);
        m_produced += got;
        // A stream that ends before `osize` bytes is as damaged as one that does not inflate.
        if (got == 0 && m_ended)
            return failed();
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // A failure is permanent: readData checks m_ok first, so every later read also returns -1.
    qint64 failed()
    {
        m_ok = false;
        setErrorString(QStringLiteral("File (%1) is corrupt").arg(m_index));
        return -1;
    }

    std::unique_ptr<QFile> m_file;
    QIODevice *m_source;
    ZLBFormat::TZLBFileRec m_rec;
    int m_index;
    // Compressed bytes of this member not yet read from the source.
    qint64 m_available;
    // Uncompressed bytes already handed to readers, never above osize.
    qint64 m_produced = 0;
    z_stream m_zs{};
    QByteArray m_input;
    bool m_ok = true;
    bool m_inflating = false;
    bool m_ended = false;
};

} // namespace

std::unique_ptr<QIODevice> TZLBArchive::openMember(int index)
{
    ensureOpen();
    const TZLBFileRec r = fileItem(index);
    std::unique_ptr<QFile> file;
    // The device reads from the caller's stream when one is open. Otherwise it reads from a file
    // opened here and handed to the device.
    QIODevice *source = m_stream;
    if (!source) {
        file = std::make_unique<QFile>(m_fileName);
        if (!file->open(QIODevice::ReadOnly))
            throw ZLBError(kUnableToOpen.arg(m_fileName));
        source = file.get();
    }
    return std::make_unique<MemberDevice>(std::move(file), source, r, index);
}

void TZLBArchive::extractFileByIndex(int index, const QString &target)
{
    ensureOpen();
    const TZLBFileRec r = fileItem(index);
    // The target is written through QSaveFile. If extract throws, the uncommitted save file is
    // discarded and an existing target stays as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw ZLBError(kUnableToOpen.arg(target));
    extract(index, out);
    if (!out.commit())
        throw ZLBError(kUnableToOpen.arg(target));
    // fileExtracted is reported only after the commit has succeeded.
    if (m_events)
        m_events->fileExtracted(r.nameText());
}

void TZLBArchive::extractFileByName(const QString &name, const QString &target)
{
    // The lookup goes through fileInArchive, so only the first of several records with the same
    // name is extracted.
    const int index = fileInArchive(name);
    if (index < 0)
        throw ZLBError(kNotInArchive);
    extractFileByIndex(index, target);
}

void TZLBArchive::extractAll(const QString &folder)
{
    ensureOpen();
    const QDir root(folder);
    if (!root.exists() && !QDir().mkpath(root.absolutePath()))
        throw ZLBError(kNoDestination);
    // The destination's canonical path resolves symbolic links, so the containment check below
    // compares real locations.
    const QString rootReal = QFileInfo(root.absolutePath()).canonicalFilePath();
    for (int i = 0; i < m_registry.size(); ++i) {
        const TZLBFileRec &r = m_registry.at(i);
        // Names come from the file: only plain folder and file names below `folder` are accepted.
        QString relative = (m_extractWithPath ? r.pathText() : QString()) + r.nameText();
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QStringList parts;
        // Empty parts from doubled or leading separators are skipped, and "." parts are dropped. A
        // "..", a colon or a NUL in any part refuses the whole call; members extracted before it
        // stay on disk.
        for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part == QLatin1String("."))
                continue;
            if (part == QLatin1String("..") || part.contains(QLatin1Char(':')) || part.contains(QChar(0)))
                throw ZLBError(kNoDestination);
            parts << part;
        }
        // Without paths, the name must be a single part, so a stored name that contains a
        // separator is refused.
        if (parts.isEmpty() || (!m_extractWithPath && parts.size() > 1))
            throw ZLBError(kNoDestination);
        const QString target = root.absoluteFilePath(parts.join(QLatin1Char('/')));
        const QString dir = QFileInfo(target).absolutePath();
        // Folders are created before the check because canonicalFilePath needs a path that exists.
        // A linked folder that leads out of the destination is then caught by comparing its real
        // path with the root.
        if (!QDir().mkpath(dir))
            throw ZLBError(kNoDestination);
        const QString dirReal = QFileInfo(dir).canonicalFilePath();
        // Requiring the "/" after the root stops a sibling such as "/out2" from passing as being
        // inside "/out".
        if (dirReal != rootReal && !dirReal.startsWith(rootReal + QLatin1Char('/')))
            throw ZLBError(kNoDestination);
        if (QFileInfo(target).isSymLink())
            throw ZLBError(kNoDestination);
        extractFileByIndex(i, target);
    }
}

// ---------------------------------------------------------------- writer

void TZLBArchive::createArchive(const QString &fileName)
{
    // The existing-file check runs before closeArchive, so a refused call leaves any open archive
    // open. Only the name and m_new are recorded: isOpen then holds, currentMembers returns
    // nothing, and the first add writes the file through rewrite.
    if (QFileInfo::exists(fileName))
        throw ZLBError(kExists);
    closeArchive();
    m_fileName = fileName;
    m_new = true;
}

TZLBArchive::TZLBFileRec TZLBArchive::recordFor(const QString &name) const
{
    auto [folder, file] = splitName(name);
    TZLBFileRec r;
    // Names are encoded to the code page and cut to 255 bytes, the most a length-prefixed field
    // holds. The folder part, without its drive, is kept only when paths are saved.
    r.name = toAnsi(file).left(255);
    if (m_savePaths)
        r.path = toAnsi(withoutDrive(folder)).left(255);
    return r;
}

TZLBArchive::Member TZLBArchive::compressMember(const QString &name, const QByteArray &data, ZLBEvents::Stage stage)
{
    Member m;
    m.rec = recordFor(name);
    // CRC and osize always describe the uncompressed data, whichever form is stored.
    m.rec.crc = crc32(data);
    m.rec.osize = qint32(data.size());
    const QString text = QStringLiteral("Updating %1").arg(m.rec.nameText());
    const QByteArray packed = deflateBytes(data, zlibLevel(m_level),
                                           [&](qint64 position) { progress(stage, text, position, data.size()); });
    // The deflated form is kept only when it is strictly smaller. An empty result from a failed
    // deflate, or no gain, stores the raw bytes with level fcNone. Empty data is therefore always
    // stored, since nothing packs below zero bytes.
    if (!packed.isEmpty() && packed.size() < data.size()) {
        m.data = packed;
        m.rec.status = fsCompressed;
        m.rec.compressionLevel = m_level;
    } else {
        m.data = data;
        m.rec.status = fsStored;
        m.rec.compressionLevel = fcNone;
    }
    // csize is the stored length either way; for a stored member it equals osize.
    m.rec.csize = qint32(m.data.size());
    return m;
}

// Reads each member's bytes exactly as they lie in the file, without inflating, so unchanged
// members go into the rewrite without being compressed again. A short read throws with the
// member's index.
QList<TZLBArchive::Member> TZLBArchive::currentMembers()
{
    QList<Member> members;
    // A new archive has no file yet and so no members.
    if (m_new)
        return members;
    QFile file;
    QIODevice *device = nullptr;
    readDevice(device, file);
    for (int i = 0; i < m_registry.size(); ++i) {
        const TZLBFileRec &r = m_registry.at(i);
        const qint64 length = r.status == fsStored ? r.osize : r.csize;
        Member m{r, QByteArray()};
        if (device->seek(r.start))
            m.data = device->read(length);
        if (m.data.size() != length)
            throw ZLBError(kFileCorrupt.arg(i));
        members.append(m);
    }
    return members;
}

void TZLBArchive::rewrite(const QList<Member> &members)
{
    ensureOpen();
    // An archive opened on a stream has no file to replace, so rewriting it is refused.
    if (m_stream)
        throw ZLBError(kUnableToOpen.arg(m_fileName));
    QByteArray image;
    QBuffer buffer(&image);
    buffer.open(QIODevice::ReadWrite);
    // m_registry is rebuilt in list order. Members are laid out from offset 0 with no gaps between
    // them.
    m_registry.clear();
    for (const Member &m : members) {
        TZLBFileRec r = m.rec;
        // Example: members of 120 and 80 bytes get starts 0 and 120, and the registry then begins
        // at 200.
        r.start = qint32(buffer.pos());
        buffer.write(m.data);
        m_registry.append(r);
    }
    writeRegistry(buffer);
    // The old archive stays as it was until the new one is complete.
    QSaveFile out(m_fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size() || !out.commit())
        throw ZLBError(kUnableToOpen.arg(m_fileName));
    // The name is copied because openArchive starts by calling closeArchive, which clears
    // m_fileName. Reopening validates the new file like any other and resets m_new.
    const QString name = m_fileName;
    openArchive(name);
}

// Appends at the device's end. archiveSize is the length of the member area; it is followed by the
// registry, raw or deflated, and then the trailer, whose CRC covers every byte before it.
void TZLBArchive::writeRegistry(QIODevice &device)
{
    device.seek(device.size());
    TZLBArchiveRec t;
    t.archiveSize = qint32(device.size());
    QByteArray records;
    for (const TZLBFileRec &r : std::as_const(m_registry))
        records += r.toBytes();
    QByteArray packed;
    if (m_compressRegistry)
        packed = deflateBytes(records, zlibLevel(m_level), [&](qint64 position) {
            progress(ZLBEvents::Stage::WritingRegistry, QStringLiteral("Writing archive registry"), position, records.size());
        });
    // With registry compression off, or when deflate fails and returns nothing, the raw records
    // are written with flag 0.
    t.compressedRegistry = packed.isEmpty() ? 0 : 1;
    device.write(t.compressedRegistry ? packed : records);
    t.registrySize = qint32(device.size() - t.archiveSize);
    t.fileCount = qint32(m_registry.size());
    t.version = 1;
    // A skip of 0 hashes the whole device as it stands, which is exactly the bytes that come
    // before the trailer written next.
    deviceCrc32(device, 0, t.crc);
    device.seek(device.size());
    device.write(t.toBytes());
    m_trailer = t;
}

void TZLBArchive::addStream(const QString &name, const QByteArray &data)
{
    ensureOpen();
    // A name already in the archive is refused. Otherwise the whole archive is read and rewritten
    // with the new member last.
    if (fileInArchive(name) >= 0)
        throw ZLBError(kExistsName + name);
    QList<Member> members = currentMembers();
    members.append(compressMember(name, data, ZLBEvents::Stage::Adding));
    rewrite(members);
}

void TZLBArchive::addFile(const QString &fileName)
{
    ensureOpen();
    // Without saved paths, only the file name becomes the member name.
    const QString name = m_savePaths ? fileName : QFileInfo(fileName).fileName();
    if (fileInArchive(name) >= 0)
        throw ZLBError(kExistsName + name);
    QFile source(fileName);
    if (!source.open(QIODevice::ReadOnly))
        throw ZLBError(kUnableToOpen.arg(fileName));
    addStream(name, source.readAll());
}

void TZLBArchive::addFiles(const QStringList &fileNames)
{
    ensureOpen();
    QList<Member> members = currentMembers();
    // keys holds existing and newly added names so that duplicates can be reported. A duplicate is
    // still added, and fileInArchive will then find only the earlier record.
    QStringList keys;
    for (const Member &m : std::as_const(members))
        keys << lowerLatin(m.rec.pathText() + m.rec.nameText());
    for (const QString &fileName : fileNames) {
        const QString name = m_savePaths ? fileName : QFileInfo(fileName).fileName();
        QFile source(fileName);
        // A path that is not a regular file, or cannot be opened, is logged and skipped; the other
        // files are still added.
        if (!QFileInfo(fileName).isFile() || !source.open(QIODevice::ReadOnly)) {
            if (m_events)
                m_events->errorLogged(kUnableToOpen.arg(fileName));
            continue;
        }
        const Member m = compressMember(name, source.readAll(), ZLBEvents::Stage::Adding);
        const QString key = lowerLatin(m.rec.pathText() + m.rec.nameText());
        if (keys.contains(key) && m_events)
            m_events->errorLogged(kAlreadyInArchive.arg(name));
        keys << key;
        members.append(m);
    }
    rewrite(members);
}

void TZLBArchive::updateStream(const QString &name, const QByteArray &data)
{
    ensureOpen();
    const int index = fileInArchive(name);
    if (index < 0)
        throw ZLBError(kNotInArchive);
    QList<Member> members = currentMembers();
    Member m = compressMember(name, data, ZLBEvents::Stage::Updating);
    // The new member keeps the old record's stored name and path bytes, so the spelling already in
    // the archive survives. Its place in the list is kept as well.
    m.rec.name = members.at(index).rec.name;
    m.rec.path = members.at(index).rec.path;
    members[index] = m;
    rewrite(members);
}

void TZLBArchive::deleteFiles(const QStringList &names)
{
    ensureOpen();
    QStringList keys;
    for (const QString &name : names)
        keys << lowerLatin(withoutDrive(splitName(name).first) + splitName(name).second);
    QList<Member> kept;
    for (const Member &m : currentMembers())
        if (!keys.contains(lowerLatin(m.rec.pathText() + m.rec.nameText())))
            kept.append(m);
    // The archive is rewritten even when nothing matched.
    rewrite(kept);
}

void TZLBArchive::renameFileByName(const QString &oldName, const QString &newName)
{
    ensureOpen();
    const int index = fileInArchive(oldName);
    if (index < 0)
        throw ZLBError(kNotInArchive);
    QList<Member> members = currentMembers();
    auto [folder, file] = splitName(newName);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    members[index].rec.name = toAnsi(file).left(255);
    // Both stored fields are replaced, encoded and cut to 255 bytes as in recordFor. The member's
    // data and position stay unchanged.
    members[index].rec.path = toAnsi(folder).left(255);
    rewrite(members);
}
