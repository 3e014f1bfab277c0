#pragma once

#include <QDateTime>
#include <QString>

// Reads the date-time texts the program meets ("yyyy-MM-dd HH:mm:ss", ISO 8601
// with or without milliseconds, a date alone). The first form that yields a
// valid value wins; the text is not trimmed. Thread-safe, no state.
QDateTime parseDateTimeText(const QString& text);
