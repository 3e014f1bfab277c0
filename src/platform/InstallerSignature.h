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
    // The same for files already open (read-only descriptors, left open):
    // the installer is mapped, never read into memory whole, so a copy
    // that no other account may change is checked in place.
    static Result verifyOpenFiles(int installerDescriptor, int signatureDescriptor);
    // The same for given bytes, signature and key (PEM); for the checks
    // above and for tests.
    static bool verify(const QByteArray& content, const QByteArray& signature, const QByteArray& publicKeyPem);
};
