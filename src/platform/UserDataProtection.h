#pragma once

#include <QString>

namespace platform {

// Protects small secrets (session tokens) that must be kept on disk for the
// current user only. A protected value is a text that can be stored in a
// settings file; without the user's key it reveals nothing about the secret
// and any change to it is detected.
class UserDataProtection
{
public:
    virtual ~UserDataProtection() = default;

    // The protected form of the secret; an empty text when it cannot be
    // protected (the caller must then not store the secret at all).
    virtual QString protect(const QString& secret) = 0;
    // The secret of a protected value; false when the text is not a
    // protected value, was changed, or was protected with another key.
    virtual bool unprotect(const QString& stored, QString* secret) = 0;

    // True when the text has the form of a protected value (it may still
    // fail to open); anything else is a value stored before protection.
    static bool isProtectedValue(const QString& stored);

    // The current user's protection; created on first use.
    static UserDataProtection& instance();
    // Tests may put their own in place; null restores the default.
    static void setInstance(UserDataProtection* protection);
};

// Linux: AES-256-GCM with a random 256-bit key kept in a file that only the
// user can read (mode 0600, in the user's application-data folder). The key
// file is made on the first protect; one that is not a regular file of this
// user, or that others may read or write, is never used. A value is
// "tp1:" + base64url(12-byte nonce | cipher text | 16-byte tag), the prefix
// bound into the tag as associated data.
class KeyFileDataProtection : public UserDataProtection
{
public:
    // The default key file of the user.
    KeyFileDataProtection();
    explicit KeyFileDataProtection(const QString& keyFilePath);

    QString protect(const QString& secret) override;
    bool unprotect(const QString& stored, QString* secret) override;

    QString keyFilePath() const { return m_keyFilePath; }
    // Why the last operation failed, for the log; empty after a success.
    QString lastError() const { return m_lastError; }

    static QString defaultKeyFilePath();

private:
    // Reads the key, making it first when create is set and no file exists.
    bool loadKey(bool create);

    QString m_keyFilePath;
    QByteArray m_key;
    QString m_lastError;
};

}  // namespace platform
