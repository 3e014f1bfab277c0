/*
 * Builds passwords by masking random bits and using the result as an index into a fixed alphabet.
 */
#include "app/utils/RandomPassword.h"

#include <QRandomGenerator64>

namespace utils {

const QString& randomPasswordAlphabet()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ"
                                                   "abcdefghijkmnopqrstuvwxyz"
                                                   "23456789"
                                                   "!@#$%");
    return alphabet;
}

QString randomPassword(int length)
{
    const QString& alphabet = randomPasswordAlphabet();
    const quint64 size = quint64(alphabet.size());
    // Ends as the smallest power of two not below the alphabet's size, less one: 62 characters
    // give 64, so the mask is 63 and only draws 62 and 63 are rejected.
    quint64 mask = 1;
    while (mask < size)
        mask <<= 1;
    --mask;
    QRandomGenerator64* random = QRandomGenerator64::system();
    QString password;
    // A length of zero or less gives an empty string.
    while (password.size() < length) {
        // Rejecting draws outside the alphabet keeps every character equally likely.
        const quint64 draw = random->generate() & mask;
        if (draw < size)
            password.append(alphabet.at(qsizetype(draw)));
    }
    return password;
}

}  // namespace utils
