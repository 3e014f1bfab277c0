/*
 * Turns the free text of exam records into fixed eye and eyelid codes, provides the shared worker
 * pool, and reads photo files into upright images of limited size. The codes returned here are the
 * strings that page grouping and drawing compare against, so both sides must change together.
 */
#include "modules/education/EducationPhoto.h"

#include "imaging/MeiboAnalysisService.h"
#include "modules/capture/MediaImageDecode.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <memory>

namespace {

// The initializer runs during static initialization, which registers both types by name before
// queued signals need to carry them.
const int photoMetaTypes = [] {
    qRegisterMetaType<EducationPhoto>("EducationPhoto");
    qRegisterMetaType<QList<EducationPhoto>>("QList<EducationPhoto>");
    return 0;
}();

}  // namespace

QString normalizeEyeSide(const QString& text)
{
    QString key = text.simplified().toUpper();
    // simplified() leaves single blanks between words, so these go too: " right  eye" becomes
    // "RIGHT EYE" and then "RIGHTEYE".
    key.remove(QLatin1Char(' '));
    if (key == QLatin1String("OD") || key == QLatin1String("R") || key == QLatin1String("RIGHT")
        || key == QLatin1String("RIGHTEYE"))
        return QStringLiteral("RightEye");
    if (key == QLatin1String("OS") || key == QLatin1String("L") || key == QLatin1String("LEFT")
        || key == QLatin1String("LEFTEYE"))
        return QStringLiteral("LeftEye");
    return QString();
}

QString normalizeEyelid(const QString& text)
{
    const QString key = text.trimmed().toUpper();
    if (key == QLatin1String("U") || key == QLatin1String("UPPER"))
        return QStringLiteral("U");
    // "L" means the lower lid here, while normalizeEyeSide() reads the same letter as the left
    // eye.
    if (key == QLatin1String("L") || key == QLatin1String("LOWER"))
        return QStringLiteral("L");
    return QString();
}

QThreadPool* educationThreadPool()
{
    // The pool is built on the first call; without an application object at that moment the quit
    // handler is not connected.
    static const std::unique_ptr<QThreadPool> pool = [] {
        auto created = std::make_unique<QThreadPool>();
        created->setMaxThreadCount(2);
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QThreadPool* raw = created.get();
            QObject::connect(app, &QCoreApplication::aboutToQuit, raw, [raw] {
                // Tasks still waiting would only work for a program that is
                // going away; the running ones may hold files open.
                raw->clear();
                // A timeout of -1 waits without limit, so quitting takes as long as the longest
                // running task.
                raw->waitForDone(-1);
            }, Qt::DirectConnection);
        }
        return created;
    }();
    return pool.get();
}

QImage readEducationPhotoFile(const CommonExamListMediaItem& item, const QSize& maximumSize)
{
    QImage image = loadOrientedImage(item.localPath, item.captureOrientation);
    if (image.isNull())
        return QImage();
    // The overlay goes on before the scaling, so it shrinks together with the photo; an image that
    // already shows it is not drawn over again.
    if (item.isMeiboResult && item.resultRenderVersion == 2 && !isMeiboOverlayImage(image))
        image = renderMeiboOverlay(image, item.estimatedDropoutPercent, item.dropoutGrade,
                                   item.estimatedDropoutPercent < 0);
    const QSize limit = maximumSize.isEmpty() ? QSize(1920, 1080) : maximumSize;
    // Images are only ever shrunk: 4000 x 3000 becomes 1440 x 1080 for the default limit, while
    // 800 x 600 stays as it is.
    if (image.width() > limit.width() || image.height() > limit.height())
        image = image.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage loadEducationPhotoImage(const EducationPhoto& photo, const QSize& maximumSize)
{
    if (!photo.image.isNull())
        return photo.image;
    return readEducationPhotoFile(photo.mediaItem, maximumSize);
}
