#include "usbproxy/Sha256Digest.h"

#include <openssl/evp.h>

struct Sha256Digest::Context
{
    EVP_MD_CTX* md = nullptr;
    bool ok = false;
};

Sha256Digest::Sha256Digest()
    : m_context(new Context)
{
    m_context->md = EVP_MD_CTX_new();
    m_context->ok = m_context->md && EVP_DigestInit_ex(m_context->md, EVP_sha256(), nullptr) == 1;
}

Sha256Digest::~Sha256Digest()
{
    EVP_MD_CTX_free(m_context->md);
    delete m_context;
}

void Sha256Digest::addData(const QByteArray& bytes)
{
    if (m_context->ok && !bytes.isEmpty())
        m_context->ok = EVP_DigestUpdate(m_context->md, bytes.constData(), size_t(bytes.size())) == 1;
}

QByteArray Sha256Digest::hexResult()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!m_context->ok || EVP_DigestFinal_ex(m_context->md, digest, &length) != 1 || length != 32) {
        // A failed digest must never match the phone's.
        m_context->ok = false;
        return QByteArray();
    }
    m_context->ok = false;
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}
