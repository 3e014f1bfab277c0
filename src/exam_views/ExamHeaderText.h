#pragma once

#include <QString>

// The heading of an exam in the lists: the creation time in local time
// ("yyyy-MM-dd HH:mm:ss", or the text as stored when it cannot be read) and,
// on a second line, "Device: " with the device; either line is left out when
// its text is empty, so both empty give an empty text.
QString formatExamHeaderText(const QString& createdAt, const QString& device);
