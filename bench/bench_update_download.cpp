/*
 * Measures the updater downloading one large file over local HTTP. It writes a 50 MiB random file
 * into a served folder while hashing it, then writes an updates.ini that names the file and its
 * SHA-256. The ini is signed with a fresh Ed25519 key, and the public half of that key goes to
 * each Updater. python3's http.server serves the folder on a free loopback port. Each run deletes
 * the earlier download, runs a full update, and records throughput and the gaps between progress
 * signals; peak resident memory is printed at the end.
 */
#include "ConnectToBase.h"
#include "DatabaseCreator.h"
#include "ScriptedMessenger.h"
#include "TDM.h"
#include "Updater.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>

// Downloads one 50 MB file through the updater from python3's http.server on 127.0.0.1 and prints the median
// throughput, the longest gap between two progress events and the peak resident memory of this process.
// Usage: bench_update_download [RUNS]
namespace {

// Reads VmHWM, this process's peak resident memory in kB, from /proc/self/status. Returns -1 when
// the file or the line is absent, as on systems without /proc.
qint64 residentPeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QByteArray publicPem(EVP_PKEY *key)
{
    // Writes the key's public half as PEM into a memory BIO. The bytes are copied into the
    // QByteArray before the BIO is freed, because the data pointer belongs to the BIO.
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

QByteArray sign(EVP_PKEY *key, const QByteArray &data)
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // An Ed25519 signature is 64 bytes, so this buffer fits it. No digest is given because Ed25519
    // signs the whole message in the one EVP_DigestSign call.
    unsigned char sig[64];
    size_t length = sizeof sig;
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(ctx, sig, &length, reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(ctx);
    // Returned in base64, the form written to updates.ini.sig.
    return QByteArray(reinterpret_cast<const char *>(sig), qsizetype(length)).toBase64();
}

template<typename T>
T median(QList<T> values)
{
    std::sort(values.begin(), values.end());
    // Returns the upper middle of the sorted copy, so an even count gives the later of the two
    // middle values. An empty list gives T().
    return values.isEmpty() ? T() : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 3;
    QTextStream out(stdout);

    QTemporaryDir serverDir;
    QTemporaryDir programDir;
    QDir().mkpath(serverDir.filePath(QStringLiteral("2tp_2016")));
    QDir().mkpath(serverDir.filePath(QStringLiteral("files")));
    // 50 MiB, written in 1 MiB chunks, so the loop runs 50 times.
    const qint64 size = 50LL * 1024 * 1024;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    {
        QFile big(serverDir.filePath(QStringLiteral("files/big.bin")));
        big.open(QIODevice::WriteOnly);
        QByteArray chunk(1024 * 1024, Qt::Uninitialized);
        for (qint64 written = 0; written < size; written += chunk.size()) {
            // Fills each chunk with fresh random 32-bit words (chunk.size() / 4 of them), so no
            // chunk repeats. Every chunk also feeds the hash that goes into the ini.
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
            big.write(chunk);
            hash.addData(chunk);
        }
    }

    // Listens on any free loopback port only to learn its number, then releases it for the server.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);

    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    // The ini section names the file and its download address under the server base, and gives the
    // expected SHA-256 in hex. The signature below covers exactly these bytes.
    const QByteArray ini = "[Big]\nFileName=big.bin\nFilePath=\nVersion=2.0\nCommand=3\nWebPath=" + base.toUtf8()
        + "/files/big.bin\nSha256=" + hash.result().toHex() + "\n";
    QFile iniFile(serverDir.filePath(QStringLiteral("2tp_2016/updates.ini")));
    iniFile.open(QIODevice::WriteOnly);
    iniFile.write(ini);
    iniFile.close();
    QFile sigFile(serverDir.filePath(QStringLiteral("2tp_2016/updates.ini.sig")));
    sigFile.open(QIODevice::WriteOnly);
    sigFile.write(sign(key, ini));
    sigFile.close();

    QProcess server;
    // The server's stderr is passed through and its stdout discarded.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.setStandardOutputFile(QProcess::nullDevice());
    server.start(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                                             QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("--directory"), serverDir.path()});
    bool up = false;
    // Polls at most 100 times. Each attempt waits up to 100 ms to connect, then sleeps 50 ms, so
    // it gives up after about 15 s.
    for (int i = 0; i < 100 && !up; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        up = s.waitForConnected(100);
        if (!up)
            QThread::msleep(50);
    }
    if (!up) {
        out << "python3 http.server did not start\n";
        return 1;
    }

    if (!DatabaseCreator::createMissing(programDir.path()).ok)
        return 1;
    TDM dm(programDir.path());
    ScriptedMessenger startup;
    // Continues only when the state is Connected; otherwise the program exits with 1.
    if (connectToBase(dm, startup) != ConnectState::Connected)
        return 1;

    // The baseline peak is taken after the file was built and the database opened. The peak read
    // after the downloads is printed next to it.
    const qint64 baseline = residentPeakKb();
    QList<double> throughput, total, maxGap, meanGap;
    for (int run = 0; run < runs; ++run) {
        // Removes the previous run's download, so every run transfers the whole file.
        QFile::remove(programDir.filePath(QStringLiteral("big.bin")));
        ScriptedMessenger messenger(true);
        Updater updater(dm, messenger, Updater::Config{programDir.path(), base, publicPem(key), 30000, {}});
        updater.setUpdateAddress(base + Updater::updatesPath());
        QElapsedTimer clock;
        QList<qint64> stamps;
        // From the moment the file's transfer is asked for.
        QObject::connect(&updater, &Updater::fileNameChanged, [&](const QString &) {
            // The clock starts when the file name is announced, and the stamp 0 marks that start.
            clock.start();
            stamps << 0;
        });
        // Each progress signal appends its nanoseconds since that start.
        QObject::connect(&updater, &Updater::transferProgress, [&](qint64, qint64) { stamps << clock.nsecsElapsed(); });
        qint64 ended = 0;
        QObject::connect(&updater, &Updater::transferEnded, [&]() { ended = clock.nsecsElapsed(); });
        QElapsedTimer whole;
        whole.start();
        const bool ok = updater.runUpdate();
        // The whole-update rate in MiB/s covers all of runUpdate, e.g. 50 MiB in 2.5 s gives 20
        // MiB/s.
        total << double(size) / (1024.0 * 1024.0) / (double(whole.nsecsElapsed()) / 1e9);
        // A run fails when runUpdate reports failure or the file is not exactly 50 MiB. The
        // messenger's texts are then printed and the program exits with 1.
        if (!ok || QFileInfo(programDir.filePath(QStringLiteral("big.bin"))).size() != size) {
            out << "download failed: " << messenger.texts().join(QStringLiteral(" | ")) << '\n';
            return 1;
        }
        // The transferEnded stamp closes the list, so the last gap runs up to the end of the
        // transfer.
        stamps << ended;
        qint64 gap = 0;
        for (qsizetype i = 1; i < stamps.size(); ++i)
            gap = std::max(gap, stamps.at(i) - stamps.at(i - 1));
        // Transfer-only throughput, timed from the file name up to transferEnded.
        throughput << double(size) / (1024.0 * 1024.0) / (double(ended) / 1e9);
        maxGap << double(gap) / 1e6;
        // The mean gap is the whole span divided by the number of intervals: stamps 0, 4 and 10 ms
        // give (10 - 0) / 2 = 5 ms.
        meanGap << (stamps.size() > 1 ? double(stamps.last() - stamps.first()) / 1e6 / double(stamps.size() - 1) : 0.0);
    }
    server.terminate();
    server.waitForFinished(3000);
    EVP_PKEY_free(key);

    out << "runs: " << runs << ", file: 50 MiB from python3 http.server on 127.0.0.1\n";
    out << "throughput, median: " << QString::number(median(throughput), 'f', 1) << " MiB/s\n";
    out << "whole update (description, transfer, SHA-256, rename, FILES), median: "
        << QString::number(median(total), 'f', 1) << " MiB/s\n";
    out << "longest gap between progress events, median of runs: " << QString::number(median(maxGap), 'f', 2) << " ms\n";
    out << "mean gap between progress events, median of runs: " << QString::number(median(meanGap), 'f', 3) << " ms\n";
    // kB divided by 1024 in integer arithmetic gives MiB, so a -1 reading prints as 0.
    out << "peak resident memory: before " << baseline / 1024 << " MiB, after downloads " << residentPeakKb() / 1024
        << " MiB\n";
    return 0;
}
