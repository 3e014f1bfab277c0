#pragma once

#include <QString>

// The file a report is saved to from the name chosen in the save dialog:
// ".pdf" is added unless the name already ends with it (in any case).
QString pdfFileName(const QString& chosen);
