/*
 * Presents a session's captures as a single exam record in the shared exam list and passes the
 * list's signals on in terms of capture ids. Captures, URLs, header and current id are stored as
 * they are set, and rebuild() makes the whole record anew from them. Changing the current capture
 * alone skips the rebuild.
 */
#include "modules/capture/CaptureSessionMediaList.h"

#include "app/DateTimeText.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/ExamHeaderText.h"
#include "services/CaptureFileNames.h"

#include <QFileInfo>
#include <QVBoxLayout>

QString examListTitle(const QString& date, const QString& device)
{
    return formatExamHeaderText(date, device);
}

CaptureSessionMediaList::CaptureSessionMediaList(QWidget* parent)
    : QWidget(parent)
    , m_list(new CommonExamList(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list);
    // The first argument is dropped, as the list holds just the one session record.
    connect(m_list, &CommonExamList::mediaItemActivated, this,
            [this](const QString&, const QString& itemId) { emit captureActivated(itemId); });
    connect(m_list, &CommonExamList::deleteRequested, this, [this](const QList<CommonExamListMediaItem>& items) {
        QStringList ids;
        for (const CommonExamListMediaItem& item : items) {
            if (!item.itemId.isEmpty())
                ids.append(item.itemId);
        }
        // Items without an id are left out, so receivers can get an empty list.
        emit capturesDeleteRequested(ids);
    });
    connect(m_list, &CommonExamList::selectionChanged, this, &CaptureSessionMediaList::selectionChanged);
}

void CaptureSessionMediaList::setCaptures(const QList<CaptureEntity>& captures,
                                          const QMap<QString, QString>& urlByCaptureId)
{
    m_captures = captures;
    m_urlByCaptureId = urlByCaptureId;
    rebuild();
}

void CaptureSessionMediaList::setCurrentCapture(const QString& captureId)
{
    // Remembered as well as passed on, because rebuild() has to mark the item again after
    // replacing the records.
    m_currentCaptureId = captureId;
    m_list->setCurrentMediaId(captureId);
}

void CaptureSessionMediaList::setSessionHeader(const QString& date, const QString& device)
{
    m_headerDate = date;
    m_headerDevice = device.isEmpty() ? QStringLiteral("Nimbrel") : device;
    rebuild();
}

QList<CommonExamListMediaItem> CaptureSessionMediaList::checkedMediaItems() const
{
    return m_list ? m_list->checkedMediaItemsInListOrder() : QList<CommonExamListMediaItem>();
}

CommonExamListMediaItem CaptureSessionMediaList::mediaItemFor(const CaptureEntity& capture) const
{
    CommonExamListMediaItem item;
    // The capture id serves as the item id; this is what lets the list's signals and
    // setCurrentMediaId() work with capture ids.
    item.itemId = capture.id();
    const QString fileName = QFileInfo(capture.filePath()).fileName();
    item.displayName = fileName.isEmpty() ? tr("Captured image") : fileName;
    item.oculus = capture.oculus();
    item.eyelid = capture.eyelid();
    item.localPath = capture.filePath();
    // Empty when the map has no entry for the capture.
    item.url = m_urlByCaptureId.value(capture.id());
    // Lower-casing makes the test ignore case: "clip.MP4" gives "mp4" and is a video with an empty
    // capture kind, while "eye.png" is an image and gets its normalized image mode.
    const QString suffix = QFileInfo(capture.filePath()).suffix().toLower();
    item.isVideo = suffix == QLatin1String("mp4") || suffix == QLatin1String("mov");
    item.captureKind = item.isVideo ? QString() : normalizeCaptureKind(capture.imageMode());
    item.sourceType = QStringLiteral("unknown");
    item.captureOrientation = QStringLiteral("unknown");
    item.dropoutGrade = capture.dropoutGrade();
    item.createdAt = capture.createdAt();
    return item;
}

void CaptureSessionMediaList::rebuild()
{
    // Without captures no record is set at all, so the header is not passed to the list either.
    // The stored header and current id remain for the next rebuild.
    if (m_captures.isEmpty()) {
        m_list->clear();
        return;
    }
    // Must be the same id as record.examId below, so that the list's current exam is this record.
    m_list->setCurrentExamId(sessionExamId);
    CommonExamListExamRecord record;
    record.examId = sessionExamId;
    record.title = examListTitle(m_headerDate, m_headerDevice);
    record.createdAt = m_headerDate;
    record.device = m_headerDevice;
    record.isCurrent = true;
    // as_const keeps the loop from detaching the implicitly shared list, which would copy it.
    for (const CaptureEntity& capture : std::as_const(m_captures))
        record.mediaItems.append(mediaItemFor(capture));
    m_list->setExamRecords({record});
    // Comes after the records are set, since the id refers to an item among them.
    m_list->setCurrentMediaId(m_currentCaptureId);
}
