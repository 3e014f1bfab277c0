#pragma once

#include <QByteArray>

// SHA-256 over bytes fed piece by piece. Framed transfers hash every body
// byte on the GUI thread; OpenSSL's digest (with the CPU's SHA instructions
// where present) is several times faster than QCryptographicHash here.
class Sha256Digest
{
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    void addData(const QByteArray& bytes);
    // The digest as 64 lower-case hexadecimal digits; ends the digest.
    QByteArray hexResult();

private:
    struct Context;
    Context* m_context;
};
