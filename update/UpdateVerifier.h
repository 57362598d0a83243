#pragma once

#include <QByteArray>
#include <QString>

// Checks of what the update server delivers: the Ed25519 signature of updates.ini and the form of a SHA-256 text.
namespace UpdateVerifier {

// Whether `publicKeyPem` holds an Ed25519 public key.
bool isUsableKey(const QByteArray &publicKeyPem);

// `signatureText`: one line, the base64 of the 64-byte signature of exactly `data`
// (as "openssl pkeyutl -sign -rawin -inkey key.pem -in updates.ini | base64 -w0" writes it).
bool verifySignature(const QByteArray &publicKeyPem, const QByteArray &data, const QByteArray &signatureText);

// SHA-256 taken piece by piece (OpenSSL's, several times faster than a portable one on large files).
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;
    void add(const QByteArray &data);
    // Lower-case hex digest; ends the computation.
    QString hex();

private:
    struct Context;
    Context *m_ctx;
};

// Whether `text` is 64 hex digits.
bool isSha256Text(const QString &text);

} // namespace UpdateVerifier
