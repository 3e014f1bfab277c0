#include "imaging/MeiboOverlayHtml.h"

#include "app/ShownNumbers.h"

#include <QCoreApplication>

namespace {

QString span(const QString& text, int px, bool bold)
{
    return QStringLiteral("<span style=\"font-size:%1px;%2\">%3</span>")
        .arg(QString::number(px), bold ? QStringLiteral("font-weight:700;") : QString(), text.toHtmlEscaped());
}

}  // namespace

QString buildMeiboOverlayHtml(bool analyzing, int dropoutPercent, int grade, bool lowConfidence, int fontPx)
{
    QString body;
    if (analyzing) {
        body = QCoreApplication::translate("MeiboOverlayText", "Analyzing...").toHtmlEscaped();
    } else {
        const QString dropout = (lowConfidence || dropoutPercent < 0)
            ? QCoreApplication::translate("MeiboOverlayText", "N/A")
            : ShownNumbers::percent(dropoutPercent);
        const QString gradeText = grade < 0 ? QCoreApplication::translate("MeiboOverlayText", "Not selected")
                                            : QString::number(grade);
        // One-pass substitution: a "%" in the inserted text stays as it is.
        const QString line1 = QCoreApplication::translate("MeiboOverlayText", "Estimated Gland dropout: %1")
                                  .arg(span(dropout, fontPx, false));
        const QString line2 = QCoreApplication::translate("MeiboOverlayText", "Grade: %1")
                                  .arg(span(gradeText, fontPx, true));
        body = line1 + QStringLiteral("<br/><span style=\"font-weight:700;\">") + line2 + QStringLiteral("</span>");
    }
    // Rich text folds every space into a plain breaking one unless told to
    // keep them: the narrow no-break space a French label puts before ":"
    // must stay, or the colon can start a line on its own.
    return QStringLiteral("<span style=\"color:%1;\"><span style=\"white-space:pre-wrap;\">%2</span></span>")
        .arg(QStringLiteral("#FFF100"), body);
}
