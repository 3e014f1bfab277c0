/*
 * Checks a detached Ed25519 signature over an installer's bytes with OpenSSL. Both ways in, by
 * path and by open descriptor, gather content and signature and end in the same check against the
 * built-in key. That check answers false for a malformed key as well as for a wrong signature,
 * while input that cannot be opened or mapped gets a result of its own.
 */
#include "platform/InstallerSignature.h"

#include "platform/PublisherKey.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// The flag tells an empty file from one that could not be opened, as both return no bytes.
QByteArray readAll(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// An Ed25519 signature is 64 bytes.
constexpr qint64 kSignatureSize = 64;

}  // namespace

QByteArray InstallerSignature::publisherKey()
{
    return QByteArray(kPublisherKeyPem);
}

bool InstallerSignature::verify(const QByteArray& content, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    // A signature of any other size is refused before OpenSSL sees it.
    if (signature.size() != kSignatureSize || publicKeyPem.isEmpty())
        return false;
    // The BIO reads the caller's bytes in place, so publicKeyPem has to stay alive until the key
    // is parsed.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())),
                                                  &BIO_free);
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            &EVP_PKEY_free);
    // PEM can carry other key types, such as RSA; they stop here because the setup below fits
    // Ed25519.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named and the content goes in with a single
    // call instead of piece by piece.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // OpenSSL returns 0 for a mismatch and may return a negative number for other errors, so only
    // exactly 1 counts as valid.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(content.constData()),
                            size_t(content.size())) == 1;
}

InstallerSignature::Result InstallerSignature::verifyFile(const QString& installerPath)
{
    bool ok = false;
    const QByteArray content = readAll(installerPath, &ok);
    if (!ok)
        return Result::Unreadable;
    const QByteArray signature = readAll(installerPath + QStringLiteral(".sig"), &ok);
    if (!ok)
        return Result::MissingSignature;
    return verify(content, signature, publisherKey()) ? Result::Valid : Result::BadSignature;
}

InstallerSignature::Result InstallerSignature::verifyOpenFiles(int installerDescriptor, int signatureDescriptor)
{
    QFile installer;
    QFile signatureFile;
    // The descriptors belong to the caller; without DontCloseHandle the QFile destructors would
    // close them.
    if (!installer.open(installerDescriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return Result::Unreadable;
    if (!signatureFile.open(signatureDescriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return Result::MissingSignature;
    // One byte more than a signature tells a longer file from a signature.
    const QByteArray signature = signatureFile.read(kSignatureSize + 1);
    const qint64 size = installer.size();
    // A mapping of length zero fails, so an empty installer is checked without one.
    if (size == 0)
        return verify(QByteArray(), signature, publisherKey()) ? Result::Valid : Result::BadSignature;
    uchar* mapped = installer.map(0, size);
    if (!mapped)
        return Result::Unreadable;
    // fromRawData makes no copy, so the mapping must last until verify has returned.
    const bool valid = verify(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size)), signature,
                              publisherKey());
    installer.unmap(mapped);
    return valid ? Result::Valid : Result::BadSignature;
}
