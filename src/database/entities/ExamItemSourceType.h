#pragma once

#include <QString>

// The canonical source type of an exam item: "captured" or "imported" for
// those words in any case and with white space around them, "unknown" for
// anything else (the empty text included). The exam item store keeps it and
// the server media calls send it, so both read it through this one function.
QString normalizeExamItemSourceType(const QString& sourceType);
