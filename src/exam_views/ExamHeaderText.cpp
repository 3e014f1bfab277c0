/*
 * Collects up to two lines and joins them, so that a part left out leaves no blank line and a
 * single line has no line break after it.
 */
#include "exam_views/ExamHeaderText.h"

#include "app/DateTimeText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

QString formatExamHeaderText(const QString& createdAt, const QString& device)
{
    QStringList lines;
    if (!createdAt.isEmpty()) {
        const QDateTime parsed = parseDateTimeText(createdAt);
        lines << (parsed.isValid() ? parsed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : createdAt);
    }
    if (!device.isEmpty())
        lines << QCoreApplication::translate("ExamHeaderText", "Device: %1").arg(device);
    return lines.join(QLatin1Char('\n'));
}
