#pragma once

#include <QString>

namespace utils {

// Characters of a generated password: letters and digits without I, O, l, 0
// or 1 (easily mistaken for one another), and a few signs.
const QString& randomPasswordAlphabet();

// A password of length characters drawn from the system's random source,
// every character of the alphabet equally likely.
QString randomPassword(int length = 16);

}  // namespace utils
