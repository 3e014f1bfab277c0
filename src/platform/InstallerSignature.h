#pragma once

#include <QByteArray>
#include <QString>

// Whether a downloaded program installer comes from the program's publisher:
// a detached Ed25519 signature of the whole file (the file "<installer>.sig"
// beside it, fetched from the installer's address plus ".sig") made with the
// publisher's key, checked against the public key built into the program.
class InstallerSignature
{
public:
    enum class Result { Valid, MissingSignature, BadSignature, Unreadable };

    // The publisher key built into this program (PEM).
    static QByteArray publisherKey();

    // Checks the file against "<file>.sig" and the built-in key.
    static Result verifyFile(const QString& installerPath);
    // The same for given bytes, signature and key (PEM); for the checks
    // above and for tests.
    static bool verify(const QByteArray& content, const QByteArray& signature, const QByteArray& publicKeyPem);
};
