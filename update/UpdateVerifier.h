#pragma once

#include <QByteArray>
#include <QString>

// Checks of what the update server delivers: the Ed25519 signature of updates.ini and the SHA-256 of each file.
namespace UpdateVerifier {

// Whether `publicKeyPem` holds an Ed25519 public key.
bool isUsableKey(const QByteArray &publicKeyPem);

// `signatureText`: one line, the base64 of the 64-byte signature of exactly `data`
// (as "openssl pkeyutl -sign -rawin -inkey key.pem -in updates.ini | base64 -w0" writes it).
bool verifySignature(const QByteArray &publicKeyPem, const QByteArray &data, const QByteArray &signatureText);

// Lower-case hex SHA-256 of a file; empty when it cannot be read.
QString fileSha256(const QString &path);

// Whether `text` is 64 hex digits.
bool isSha256Text(const QString &text);

} // namespace UpdateVerifier
