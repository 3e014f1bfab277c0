/*
 * Only the ending counts: "a.PDF" stays, "a.txt" becomes "a.txt.pdf".
 */
#include "app/PdfFileName.h"

QString pdfFileName(const QString& chosen)
{
    if (chosen.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".pdf");
}
