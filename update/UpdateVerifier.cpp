/*
 * Wraps OpenSSL for the update checks. readKey parses a PEM public key and accepts only Ed25519;
 * both isUsableKey and verifySignature go through it. Sha256 hides an OpenSSL digest context
 * behind a pointer: add feeds it pieces, and hex finishes the digest once. The deleters let
 * unique_ptr free each OpenSSL object on every return path.
 */
#include "UpdateVerifier.h"


#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};

std::unique_ptr<EVP_PKEY, PkeyFree> readKey(const QByteArray &pem)
{
    if (pem.trimmed().isEmpty())
        return nullptr;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    std::unique_ptr<EVP_PKEY, PkeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A key of any other type, such as RSA, is refused even when it parses.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

namespace UpdateVerifier {

bool isUsableKey(const QByteArray &publicKeyPem)
{
    return readKey(publicKeyPem) != nullptr;
}

bool verifySignature(const QByteArray &publicKeyPem, const QByteArray &data, const QByteArray &signatureText)
{
    const auto key = readKey(publicKeyPem);
    if (!key)
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(signatureText.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // An Ed25519 signature is always 64 bytes, so any other length fails before OpenSSL is called.
    if (!decoded || decoded.decoded.size() != 64)
        return false;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest, so the digest type is null and the whole message goes
    // through one EVP_DigestVerify call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(decoded.decoded.constData()),
                            size_t(decoded.decoded.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()))
        == 1;
}

struct Sha256::Context
{
    EVP_MD_CTX *md = EVP_MD_CTX_new();
    // A failed allocation or init leaves ok false; every later add then does nothing, and hex
    // returns empty text.
    bool ok = md && EVP_DigestInit_ex(md, EVP_sha256(), nullptr) == 1;
};

Sha256::Sha256() : m_ctx(new Context) {}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_ctx->md);
    delete m_ctx;
}

void Sha256::add(const QByteArray &data)
{
    m_ctx->ok = m_ctx->ok && EVP_DigestUpdate(m_ctx->md, data.constData(), size_t(data.size())) == 1;
}

QString Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!m_ctx->ok || EVP_DigestFinal_ex(m_ctx->md, digest, &length) != 1)
        return QString();
    // EVP_DigestFinal_ex ends the context, so a second call to hex returns empty text and does not
    // finalize again.
    m_ctx->ok = false;
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

bool isSha256Text(const QString &text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

} // namespace UpdateVerifier
