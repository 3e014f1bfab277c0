/*
 * Registers a thumbnail source for the exam lists that forwards to the shared thumbnail service; a
 * later call leaves an existing source in place.
 */
#include "modules/capture/ExamListThumbnails.h"

#include "exam_views/ExamListThumbnailSource.h"
#include "modules/capture/MediaImageDecode.h"
#include "modules/capture/MediaThumbnailService.h"

void registerExamListThumbnailSource()
{
    if (ExamListThumbnailSource::defaultSource())
        return;
    MediaThumbnailService* service = MediaThumbnailService::instance();
    // Lives as long as the service it forwards.
    auto* source = new ExamListThumbnailSourceFor<MediaThumbnailService>(
        service,
        [](const QString& path, const QString& orientation, const QSize& size) {
            // A picture that cannot be read stays null through letterboxImage too.
            return letterboxImage(loadOrientedImage(path, orientation), size);
        },
        service);
    ExamListThumbnailSource::setDefaultSource(source);
}
