#pragma once

#include <QString>

namespace quorserver {

// Salted PBKDF2-HMAC-SHA256 password hashes, stored as
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>", so that the
// iteration count can change without invalidating stored hashes.
namespace PasswordHasher {
QString hash(const QString& password, int iterations);
bool verify(const QString& password, const QString& stored);
}  // namespace PasswordHasher

}  // namespace quorserver
