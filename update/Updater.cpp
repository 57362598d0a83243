/*
 * Downloads and installs updated program files described by a signed updates.ini.
 * sB_UpdateProgramClick checks the configuration and whether the server can be reached. It then
 * calls runUpdate, which calls checkForUpdates to fetch and verify the description and to compare
 * versions against table FILES, and then calls updateSection for each chosen section. Every
 * request goes through get, which runs a local event loop, streams the reply into memory, a file
 * or a hash, and reports progress by signals. m_reply holds the live reply so that cancel can
 * abort it.
 */
#include "Updater.h"

#include "FileVersions.h"
#include "Messenger.h"
#include "ProgramFiles.h"
#include "TDM.h"
#include "UpdateVerifier.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Caps on what get keeps in memory: 1 MiB for the description and 4096 bytes for its signature
// line. A larger body aborts the reply.
constexpr qint64 kManifestLimit = 1 << 20;
constexpr qint64 kSignatureLimit = 4096;
// Bounds what Qt buffers between two reads: a slow disk slows the transfer instead of filling memory.
constexpr qint64 kReadBuffer = 256 * 1024;
// Progress events while data flows: often enough for a live bar, seldom enough not to flood the window.
constexpr qint64 kProgressIntervalMs = 20;

QString interruptedText() { return QStringLiteral("Загрузка прервана."); }

// A file name from updates.ini names one file in its folder, never a path.
bool isPlainFileName(const QString &name)
{
    // Separators of both systems, a drive colon and NUL are refused, so names like '..\x.exe' or
    // 'C:x' cannot reach outside their folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
        && !name.contains(QChar(0));
}

// The folders of a FilePath ("Docs\" or "Docs\Sub\"), or nothing when it would leave the program folder.
std::optional<QStringList> folderParts(const QString &filePath)
{
    // A leading separator or a colon would make the path absolute or drive-relative.
    if (filePath.startsWith(QLatin1Char('\\')) || filePath.startsWith(QLatin1Char('/')) || filePath.contains(QLatin1Char(':'))
        || filePath.contains(QChar(0)))
        return std::nullopt;
    QStringList parts;
    // The path splits on both separators and empty parts are dropped: 'Docs\Sub\' gives [Docs,
    // Sub], and '' gives an empty list, which means the program folder itself.
    for (const QString &part : filePath.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;
        parts << part;
    }
    return parts;
}

QString folderOf(const QString &programFolder, const QStringList &parts)
{
    // The parts are joined with '/' and not resolved, so folderParts must already have refused '.'
    // and '..'.
    QString folder = QDir(programFolder).absolutePath();
    for (const QString &part : parts)
        folder += QLatin1Char('/') + part;
    return folder;
}

bool isNetworkLoss(QNetworkReply::NetworkError error)
{
    // Qt numbers connection-level errors below the proxy range, so this is true for lost or
    // refused connections but false for proxy, HTTP content and protocol errors, and for a cancel.
    return error != QNetworkReply::NoError && error != QNetworkReply::OperationCanceledError
        && error < QNetworkReply::ProxyConnectionRefusedError;
}

} // namespace

Updater::Updater(TDM &dm, Messenger &messenger, Config config, QObject *parent)
    : QObject(parent), m_dm(dm), m_messenger(messenger), m_config(std::move(config))
{
    while (m_config.server.endsWith(QLatin1Char('/')))
        m_config.server.chop(1);
    m_config.server = m_config.server.trimmed();
}

Updater::~Updater()
{
    if (m_reply)
        m_reply->abort();
}

bool Updater::isConfigured() const
{
    // An address alone is not enough: without a usable key, no description could be verified.
    return !m_config.server.isEmpty() && UpdateVerifier::isUsableKey(m_config.publicKeyPem);
}

QString Updater::programFileFor(const QString &programFolder, const QString &executableFolder)
{
    const QString folder = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QString executables = QDir::cleanPath(QDir(executableFolder).absolutePath());
    return QDir(folder == executables ? folder : executables).absoluteFilePath(programExecutable());
}

namespace {

// The program's section: Command 1. A Command that is no whole number is reported when the section is run.
bool isProgramSection(const UpdateManifest::Section &section)
{
    bool ok = false;
    // For text such as 'one', toInt gives 0 and ok false, so a malformed Command is not taken for
    // the program here; updateSection reports it later.
    return section.value(QStringLiteral("Command")).toInt(&ok) == 1 && ok;
}

// Replacing a file takes a writable file and a writable folder (the old one is renamed aside).
bool isReplaceable(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && folder.isWritable() && (!file.exists() || file.isWritable());
}

} // namespace

QString Updater::localFileName(const QString &fileName)
{
    if (fileName.compare(ProgramFiles::programFile(), Qt::CaseInsensitive) == 0)
        return programExecutable();
    return fileName;
}

Updater::Outcome Updater::sB_UpdateProgramClick()
{
    if (!isConfigured()) {
        m_messenger.notice(QStringLiteral("Обновление программы не настроено."));
        return Outcome::NotConfigured;
    }
    m_updateAddress.clear();
    if (!m_messenger.confirm(QStringLiteral("Проверить на наличие обновлений?")))
        return Outcome::NotAsked;
    if (!serverAvailable()) {
        m_messenger.error(QStringLiteral("Узел ") + m_config.server
                          + QStringLiteral(" недоступен. Проверьте состояние подключения с сети."));
        return Outcome::ServerUnavailable;
    }
    m_updateAddress = m_config.server + updatesPath();

    const bool ok = runUpdate();
    if (ok && !m_sections.isEmpty()) {
        if (m_messenger.ask(QStringLiteral("Обновление произошло успешно. Перезапустить программу?"),
                            Messenger::titleMessage(), Messenger::Icon::Question, Messenger::Buttons::OkCancel))
            return Outcome::RestartRequested;
        return Outcome::Updated;
    }
    if (ok)
        return Outcome::NothingNewer;
    // A cancel is checked before the general failure message, because the user chose to stop.
    if (m_cancelled) {
        m_messenger.notice(QStringLiteral("Загрузка отменена."));
        return Outcome::Cancelled;
    }
    // A refused description or a malformed command has said what went wrong already.
    if (!m_manifestRefused && !m_stopped)
        m_messenger.error(QStringLiteral("Возникла ошибка в процессе загруки обновления. Проверьте состояние подключения с сети."));
    return Outcome::Failed;
}

bool Updater::checkForUpdates()
{
    setStatus(QStringLiteral("Идет проверка на обновления..."));
    m_sections.clear();
    m_manifest = UpdateManifest();
    m_manifestRefused = false;
    if (m_updateAddress.trimmed().isEmpty())
        return false;

    const std::optional<QByteArray> bytes = fetchManifest();
    if (!bytes) {
        // fetchManifest has already shown its own message, so the click handler does not add
        // another.
        m_manifestRefused = true;
        return false;
    }
    m_manifest = UpdateManifest::parse(*bytes);
    m_programLeftToPackage = false;
    const QSqlDatabase db = m_dm.working();
    for (const UpdateManifest::Section &section : m_manifest.sections()) {
        const QString fileName = section.value(QStringLiteral("FileName"));
        const QString filePath = section.value(QStringLiteral("FilePath"));
        if (fileName.isEmpty())
            continue;
        const std::optional<QString> recorded = FileVersions::recorded(db, fileName, filePath);
        const std::optional<QStringList> parts = folderParts(filePath);
        // A Command 1 section counts as the program only when a program file is configured;
        // otherwise it is handled like any other file under its FilePath.
        const bool program = isProgramSection(section) && !m_config.programFile.isEmpty();
        const QString local = program ? m_config.programFile
                                      : (parts ? folderOf(m_config.programFolder, *parts) + QLatin1Char('/') + localFileName(fileName)
                                               : QString());
        // A FilePath that leaves the program folder, or a name that looks like a path, counts as
        // absent. The section is then chosen, and updateSection refuses it.
        const bool present = parts && isPlainFileName(fileName) && QFile::exists(local);
        // A section is chosen when FILES has no row for it, when the file is missing on disk, or
        // when its Version is newer than the recorded one.
        if (!recorded || !present || Version::isNewer(section.value(QStringLiteral("Version")), *recorded)) {
            // An installed program the user may not write belongs to its package: the data files go on alone.
            if (program && !isReplaceable(local)) {
                m_programLeftToPackage = true;
                continue;
            }
            m_sections << section.name;
        }
    }
    QCoreApplication::processEvents();
    return !m_sections.isEmpty();
}

bool Updater::runUpdate()
{
    m_cancelled = false;
    m_stopped = false;
    const bool found = checkForUpdates();
    if (m_manifestRefused)
        return false;
    if (m_programLeftToPackage)
        m_messenger.notice(programByPackageText());
    if (!found) {
        m_messenger.notice(QStringLiteral("На сегодняшний день у Вас последняя версия Kestrivan. 2-TП(отходы) (ФККО-2016)."));
        return true;
    }
    if (!m_messenger.confirm(QStringLiteral("Доступно несколько обновлённых файлов программы. Произвести обновление?"))) {
        // Declining is recorded as a cancel, so the click handler says the download was cancelled
        // rather than showing an error.
        m_cancelled = true;
        return false;
    }

    emit progressShown();
    int downloaded = 0;
    for (const QString &name : std::as_const(m_sections)) {
        const UpdateManifest::Section *section = m_manifest.section(name);
        bool stop = false;
        if (section && updateSection(*section, &stop))
            ++downloaded;
        // Only a cancel or a malformed Command sets stop. Any other failure moves on to the next
        // section and only makes the result false.
        if (stop) {
            emit progressHidden();
            return false;
        }
    }
    emit progressHidden();
    // The run succeeds only when every chosen section was installed; for example, 3 installed out
    // of 4 gives false and the general error message.
    return downloaded == m_sections.size();
}

bool Updater::updateSection(const UpdateManifest::Section &section, bool *stop)
{
    const QString webPath = section.value(QStringLiteral("WebPath"));
    const QString version = section.value(QStringLiteral("Version"));
    const QString fileName = section.value(QStringLiteral("FileName"));
    const QString filePath = section.value(QStringLiteral("FilePath"));
    const QString commandText = section.value(QStringLiteral("Command"));
    // The digest is lower-cased so that it compares equal to hex(), which gives lower-case text.
    const QString digest = section.value(QStringLiteral("Sha256")).toLower();

    int command = 0;
    if (!commandText.isEmpty()) {
        bool ok = false;
        command = commandText.toInt(&ok);
        if (!ok) {
            m_messenger.error(QStringLiteral("Неверное значение Command в разделе [%1] файла updates.ini: «%2».")
                                  .arg(section.name, commandText));
            // m_stopped keeps the click handler from adding a general error after this specific
            // one.
            m_stopped = true;
            *stop = true;
            return false;
        }
    }

    const std::optional<QStringList> parts = folderParts(filePath);
    const QString folder = parts ? folderOf(m_config.programFolder, *parts) : QString();
    if (parts)
        QDir().mkpath(folder);
    emit fileNameChanged(fileName);
    if (fileName.isEmpty() || webPath.isEmpty())
        return false;
    // Names that would leave the program folder, and files without a digest to check, are never fetched.
    if (!parts || !isPlainFileName(fileName) || !UpdateVerifier::isSha256Text(digest)) {
        setStatus(interruptedText());
        return false;
    }
    if (m_cancelled) {
        setStatus(interruptedText());
        *stop = true;
        return false;
    }

    // The program section replaces the configured program file. Any other section goes into its
    // own folder, and localFileName maps the program's manifest name.
    const QString target = command == 1 && !m_config.programFile.isEmpty()
                               ? m_config.programFile
                               : folder + QLatin1Char('/') + localFileName(fileName);
    const QString pending = target + QStringLiteral(".new");
    // The transfer goes to a name no start-up installs: a ".new" always holds a complete, checked file.
    const QString partial = target + QStringLiteral(".download");
    // Leftovers of an earlier run are removed, so the open below starts with an empty file and an
    // old .new is never installed.
    QFile::remove(pending);
    QFile::remove(partial);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly)) {
        setStatus(interruptedText());
        return false;
    }
    m_downloading = true;
    // The digest is taken of the bytes as they are written: no second pass over a large file.
    UpdateVerifier::Sha256 hash;
    // There is no memory buffer and no limit, so the body streams into the file. With progress on,
    // a cancel makes this transfer end as Cancelled.
    const Transfer transfer = get(QUrl(webPath), &file, nullptr, -1, nullptr, true, &hash);
    // A failed flush, such as on a full disk, is caught here even when the transfer itself
    // succeeded.
    const bool flushed = file.flush() && file.error() == QFileDevice::NoError;
    m_downloading = false;
    file.close();

    if (transfer == Transfer::Cancelled || m_cancelled) {
        setStatus(interruptedText());
        QFile::remove(partial);
        *stop = true;
        return false;
    }
    if (transfer == Transfer::Failed || !flushed) {
        setStatus(interruptedText());
        QFile::remove(partial);
        return false;
    }
    // The digest covers exactly the bytes written to the file, so a corrupted or substituted
    // download is deleted and not installed.
    if (hash.hex() != digest) {
        setStatus(QStringLiteral("Загрузка прервана. Файл поврежден."));
        QFile::remove(partial);
        return false;
    }
    if (!QFile::rename(partial, pending)) {
        setStatus(interruptedText());
        QFile::remove(partial);
        return false;
    }

    const QSqlDatabase db = m_dm.working();
    // Command 1 swaps the file in and keeps a .old copy; 2 only records the version and leaves the
    // download as .new; 3 deletes the old file and renames the new one. 0 (no Command) or any
    // other number leaves the .new file and records nothing.
    switch (command) {
    case 1: {
        // The file the section names moves aside and the new one takes its name; the running command line,
        // which is a different file, is left alone.
        const QString old = target + QStringLiteral(".old");
        QFile::remove(old);
        // A missing target is fine. If the target cannot be moved aside, the swap stops before
        // anything has changed.
        if (QFile::exists(target) && !QFile::rename(target, old)) {
            setStatus(interruptedText());
            return false;
        }
        if (!QFile::rename(pending, target)) {
            // Puts the old file back under its name when the new one cannot take it.
            QFile::rename(old, target);
            setStatus(interruptedText());
            return false;
        }
        // Makes the file executable for owner, group and others, and writable only by the owner
        // (0755).
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        FileVersions::record(db, fileName, filePath, version);
        break;
    }
    case 2:
        FileVersions::record(db, fileName, filePath, version);
        break;
    case 3:
        QFile::remove(target);
        if (!QFile::rename(pending, target)) {
            setStatus(interruptedText());
            return false;
        }
        FileVersions::record(db, fileName, filePath, version);
        break;
    default:
        break;
    }
    return true;
}

void Updater::requestCancel()
{
    if (m_messenger.confirm(QStringLiteral("Отменить загрузку?")))
        cancel();
}

void Updater::cancel()
{
    m_cancelled = true;
    // Aborting makes the reply finish, which quits the event loop in get; get then sees
    // m_cancelled and returns Cancelled for progress transfers.
    if (m_reply)
        m_reply->abort();
}

void Updater::setStatus(const QString &text)
{
    emit statusChanged(text);
}

bool Updater::serverAvailable()
{
    const QUrl url(m_config.server, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    int status = 0;
    // Any transfer failure, or any status other than 200, counts as unavailable; with no sink and
    // no memory buffer, the body is read and thrown away.
    return get(url, nullptr, nullptr, -1, &status) == Transfer::Ok && status == 200;
}

std::optional<QByteArray> Updater::fetchManifest()
{
    QByteArray body;
    if (get(QUrl(m_updateAddress), nullptr, &body, kManifestLimit) != Transfer::Ok) {
        m_messenger.message(QStringLiteral("Не удалось обнаружить файл обновления на сервере."), Messenger::titleMessage(),
                            Messenger::Icon::Error);
        return std::nullopt;
    }
    QByteArray signature;
    if (get(QUrl(m_updateAddress + QStringLiteral(".sig")), nullptr, &signature, kSignatureLimit) != Transfer::Ok) {
        m_messenger.error(QStringLiteral("На сервере нет подписи файла обновления. Обновление не выполнено."));
        return std::nullopt;
    }
    // The signature must cover exactly these bytes, so any change made on the server or in transit
    // fails here.
    if (!UpdateVerifier::verifySignature(m_config.publicKeyPem, body, signature)) {
        m_messenger.error(QStringLiteral("Подпись файла обновления неверна. Обновление не выполнено."));
        return std::nullopt;
    }
    // Only a verified description is kept: start-up reads the pending service database's version from it.
    QSaveFile local(QDir(m_config.programFolder).absoluteFilePath(ProgramFiles::updatesFile()));
    // Failing to save the local copy does not stop the update. QSaveFile replaces the old copy
    // only on a completed commit.
    if (local.open(QIODevice::WriteOnly)) {
        local.write(body);
        local.commit();
    }
    return body;
}

Updater::Transfer Updater::get(const QUrl &url, QIODevice *sink, QByteArray *memory, qint64 limit, int *status,
                               bool progress, UpdateVerifier::Sha256 *hash)
{
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return Transfer::Failed;
    QNetworkRequest request(url);
    request.setRawHeader("Cache-Control", "no-store");
    request.setRawHeader("Pragma", "no-cache");
    // The timeout limits how long the transfer may go without data, so a stalled connection ends
    // as an error instead of keeping the loop waiting.
    request.setTransferTimeout(m_config.transferTimeoutMs);

    QNetworkReply *reply = m_nam.get(request);
    // Kept so that cancel and the destructor can abort the request while the loop below runs.
    m_reply = reply;
    // With a bounded buffer, Qt stops reading from the socket until drain takes the data out.
    reply->setReadBufferSize(kReadBuffer);

    bool overflow = false;
    bool writeFailed = false;
    bool started = false;
    qint64 received = 0;
    qint64 expected = -1;
    QElapsedTimer sinceProgress;
    // Qt's own progress signal is choked to one per 100 ms at best; the bytes written are counted here instead.
    const auto begin = [&]() {
        // begin runs once, on the first headers or data, and only for transfers that report
        // progress.
        if (!progress || started)
            return;
        started = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Without a Content-Length header, expected stays -1, and the progress signals pass that
        // on as an unknown size.
        expected = length.isValid() ? length.toLongLong() : -1;
        emit transferStarted(expected);
        setStatus(QStringLiteral("Идет загрузка..."));
    };
    const auto drain = [&]() {
        while (reply->bytesAvailable() > 0 && !overflow && !writeFailed) {
            const QByteArray chunk = reply->read(kReadBuffer);
            received += chunk.size();
            if (memory) {
                // For example, with a limit of 4096, 4000 bytes already buffered and a 200-byte
                // chunk, the total of 4200 exceeds the limit: the reply is aborted and nothing is
                // appended.
                if (limit >= 0 && memory->size() + chunk.size() > limit) {
                    overflow = true;
                    reply->abort();
                    break;
                }
                memory->append(chunk);
            } else if (sink && sink->write(chunk) != chunk.size()) {
                writeFailed = true;
                reply->abort();
                break;
            }
            // Bytes that overflow or fail to write break out of the loop first, so they never
            // reach the hash.
            if (hash)
                hash->add(chunk);
        }
        // Progress goes out at most once every 20 ms. The timer starts invalid, so the first event
        // goes out as soon as data arrives.
        if (progress && started && received > 0
            && (!sinceProgress.isValid() || sinceProgress.elapsed() >= kProgressIntervalMs)) {
            sinceProgress.start();
            emit transferProgress(received, expected);
        }
    };
    QEventLoop loop;
    connect(reply, &QNetworkReply::metaDataChanged, &loop, begin);
    connect(reply, &QNetworkReply::readyRead, &loop, [&]() {
        begin();
        drain();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit finished again, so the loop runs only while
    // the reply is still pending.
    if (!reply->isFinished())
        loop.exec();
    // A final drain picks up data that arrived together with finished.
    drain();

    const QNetworkReply::NetworkError error = reply->error();
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    // Disconnecting stops the lambdas, which capture this call's locals, from running after the
    // call returns. deleteLater frees the reply through the event loop.
    reply->disconnect(&loop);
    reply->deleteLater();
    m_reply = nullptr;
    if (status)
        *status = code;

    if (m_cancelled && progress)
        return Transfer::Cancelled;
    // A connection closed early can look like a normal end; the announced length tells them apart.
    const bool truncated = error == QNetworkReply::NoError && code == 200 && length.isValid()
        && (encoding.isEmpty() || encoding == "identity") && received != length.toLongLong();
    if (progress && (isNetworkLoss(error) || truncated))
        setStatus(QStringLiteral("Загрузка прервана. Отсутствует подключение к сети Internet."));
    if (error != QNetworkReply::NoError || overflow || writeFailed || code != 200 || truncated)
        return Transfer::Failed;
    if (progress) {
        // A final progress event reports the full count, since the last throttled one may be up to
        // 20 ms out of date.
        emit transferProgress(received, expected);
        emit transferEnded();
        setStatus(QStringLiteral("Загрузка завершена"));
    }
    return Transfer::Ok;
}
