/*
 * Holds the process-wide thumbnail source in a function-local QPointer, so a lookup gives null
 * once the registered object has been destroyed.
 */
#include "exam_views/ExamListThumbnailSource.h"

#include <QPointer>

namespace {
QPointer<ExamListThumbnailSource>& registeredSource()
{
    static QPointer<ExamListThumbnailSource> source;
    return source;
}
}  // namespace

ExamListThumbnailSource* ExamListThumbnailSource::defaultSource()
{
    return registeredSource().data();
}

void ExamListThumbnailSource::setDefaultSource(ExamListThumbnailSource* source)
{
    registeredSource() = source;
}
