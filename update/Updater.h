#pragma once

#include "UpdateManifest.h"
#include "UpdateVerifier.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class Messenger;
class QIODevice;
class QNetworkReply;
class TDM;

// Checks the update server for newer files, downloads them beside their targets and puts them in place by each
// file's command. Runs on the calling thread: a transfer spins a local event loop, so windows stay live and
// cancel() can be called from a button. Nothing is put in place unless updates.ini carries a valid signature
// by `publicKeyPem` and the file's SHA-256 matches the one updates.ini gives.
class Updater : public QObject
{
    Q_OBJECT

public:
    struct Config
    {
        QString programFolder;
        QString server;          // scheme and host; the description lies at server + "/2tp_2016/updates.ini"
        QByteArray publicKeyPem; // Ed25519 public key that signs updates.ini
        int transferTimeoutMs = 30000;
        // The program's executable, which a section with Command 1 replaces; empty: the one in the program
        // folder (a portable copy). One the user may not write, installed by a package, is never fetched.
        QString programFile;
    };

    // What the command "Обновление" ended with.
    enum class Outcome {
        NotConfigured,     // no server or no key: "Обновление программы не настроено."
        NotAsked,          // the user declined the check
        ServerUnavailable, // the server did not answer 200
        NothingNewer,      // every file is current
        Updated,           // every listed file was put in place; restart declined
        RestartRequested,  // as Updated, and the user asked for a restart
        Cancelled,         // the user cancelled
        Failed,            // a file or the description failed
    };

    Updater(TDM &dm, Messenger &messenger, Config config, QObject *parent = nullptr);
    ~Updater() override;

    // The command "Обновление" from the question to the restart offer. The restart itself is the caller's.
    Outcome sB_UpdateProgramClick();

    // Fetches and checks updates.ini; true when at least one section needs updating (see sections()).
    bool checkForUpdates();
    // Downloads and places the listed files; true when all were put in place or nothing needed updating.
    bool runUpdate();

    // "Отмена" of the progress window: asks, and on OK ends the transfer under way.
    void requestCancel();
    // Ends the transfer under way without asking; no further file is fetched.
    void cancel();

    void setUpdateAddress(const QString &address) { m_updateAddress = address; }
    QString updateAddress() const { return m_updateAddress; }
    const QStringList &sections() const { return m_sections; }
    bool updateCancelled() const { return m_cancelled; }
    bool updateDownloading() const { return m_downloading; }

    // The file in the program folder that stands for a file name of updates.ini: the program itself keeps its
    // historic name in updates.ini and FILES.
    static QString localFileName(const QString &fileName);
    static QString programExecutable() { return QStringLiteral("kestrivan-2tp"); }
    static QString updatesPath() { return QStringLiteral("/2tp_2016/updates.ini"); }

    bool isConfigured() const;

    // The executable the update replaces: the program folder's own when it is the executable's folder (a portable
    // copy), else the installed program beside the running executable.
    static QString programFileFor(const QString &programFolder, const QString &executableFolder);
    // Whether a newer program was left to the package manager in the last check.
    bool programLeftToPackage() const { return m_programLeftToPackage; }
    static QString programByPackageText()
    {
        return QStringLiteral("Программа установлена из пакета: её новая версия устанавливается обновлением пакета "
                              "(например, командой «sudo apt upgrade»). Обновление устанавливает только файлы данных.");
    }

signals:
    void progressShown();
    void progressHidden();
    void statusChanged(const QString &text);
    void fileNameChanged(const QString &text);
    // Transfer begins: the expected size, -1 when the server does not say.
    void transferStarted(qint64 expected);
    void transferProgress(qint64 received, qint64 expected);
    void transferEnded();

private:
    enum class Transfer { Ok, Failed, Cancelled };

    // GETs `url` into `sink` (or into `memory`, at most `limit` bytes); `status` gets the HTTP status code;
    // `hash` sees every byte written.
    Transfer get(const QUrl &url, QIODevice *sink, QByteArray *memory = nullptr, qint64 limit = -1,
                 int *status = nullptr, bool progress = false, UpdateVerifier::Sha256 *hash = nullptr);
    bool serverAvailable();
    // Fetches updates.ini and its signature; the verified bytes, or nothing after a message.
    std::optional<QByteArray> fetchManifest();
    // One listed section; false when it failed or was cancelled.
    bool updateSection(const UpdateManifest::Section &section, bool *stop);
    void setStatus(const QString &text);

    TDM &m_dm;
    Messenger &m_messenger;
    Config m_config;
    QNetworkAccessManager m_nam;
    QPointer<QNetworkReply> m_reply;
    QString m_updateAddress;
    QStringList m_sections;
    UpdateManifest m_manifest;
    bool m_cancelled = false;
    bool m_downloading = false;
    bool m_manifestRefused = false;
    bool m_stopped = false;
    bool m_programLeftToPackage = false;
};
