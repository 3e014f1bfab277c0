#include "modules/capture/CaptureSessionMediaList.h"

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
    connect(m_list, &CommonExamList::mediaItemActivated, this,
            [this](const QString&, const QString& itemId) { emit captureActivated(itemId); });
    connect(m_list, &CommonExamList::deleteRequested, this, [this](const QList<CommonExamListMediaItem>& items) {
        QStringList ids;
        for (const CommonExamListMediaItem& item : items) {
            if (!item.itemId.isEmpty())
                ids.append(item.itemId);
        }
        emit capturesDeleteRequested(ids);
    });
    connect(m_list, &CommonExamList::selectionChanged, this, &CaptureSessionMediaList::selectionChanged);
}

CaptureEntity storedSessionCapture(const CommonExamListMediaItem& item, const QString& examId,
                                   const QString& sessionId, const QString& device)
{
    CaptureEntity capture;
    capture.setId(item.itemId);
    capture.setExamId(examId);
    capture.setCaptureId(sessionId);
    capture.setFilePath(item.localPath);
    capture.setOculus(item.oculus);
    capture.setEyelid(item.eyelid);
    capture.setTbut(item.tbut);
    capture.setTbutCreatedAt(item.tbutCreatedAt);
    capture.setDevice(device);
    capture.setImageMode(item.isVideo ? QString() : normalizeCaptureKind(item.captureKind));
    capture.setDropoutGrade(item.dropoutGrade);
    capture.setEstimatedDropoutPercent(item.estimatedDropoutPercent);
    capture.setIsMeiboResult(item.isMeiboResult);
    capture.setParentCaptureId(item.parentItemId);
    capture.setResultRenderVersion(item.resultRenderVersion);
    // A new record takes the time it is made; this one is the item's.
    capture.setCreatedAt(item.createdAt);
    return capture;
}

void CaptureSessionMediaList::setCaptures(const QList<CaptureEntity>& captures,
                                          const QMap<QString, CommonExamListMediaItem>& storedItems)
{
    m_captures = captures;
    m_storedItems = storedItems;
    rebuild();
}

void CaptureSessionMediaList::setCurrentCapture(const QString& captureId)
{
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
    item.itemId = capture.id();
    const auto stored = m_storedItems.constFind(capture.id());
    const QString fileName = QFileInfo(capture.filePath()).fileName();
    if (stored != m_storedItems.constEnd() && !stored->displayName.isEmpty())
        item.displayName = stored->displayName;
    else
        item.displayName = fileName.isEmpty() ? tr("Captured image") : fileName;
    item.oculus = capture.oculus();
    item.eyelid = capture.eyelid();
    item.localPath = capture.filePath();
    if (stored != m_storedItems.constEnd())
        item.url = stored->url;
    const QString suffix = QFileInfo(capture.filePath()).suffix().toLower();
    item.isVideo = suffix == QLatin1String("mp4") || suffix == QLatin1String("mov");
    item.captureKind = item.isVideo ? QString() : normalizeCaptureKind(capture.imageMode());
    item.sourceType = QStringLiteral("unknown");
    item.captureOrientation = QStringLiteral("unknown");
    item.dropoutGrade = capture.dropoutGrade();
    item.estimatedDropoutPercent = capture.estimatedDropoutPercent();
    item.isMeiboResult = capture.isMeiboResult();
    item.parentItemId = capture.parentCaptureId();
    item.createdAt = capture.createdAt();
    return item;
}

void CaptureSessionMediaList::rebuild()
{
    if (m_captures.isEmpty()) {
        m_list->clear();
        return;
    }
    m_list->setCurrentExamId(sessionExamId);
    CommonExamListExamRecord record;
    record.examId = sessionExamId;
    record.title = examListTitle(m_headerDate, m_headerDevice);
    record.createdAt = m_headerDate;
    record.device = m_headerDevice;
    record.isCurrent = true;
    for (const CaptureEntity& capture : std::as_const(m_captures))
        record.mediaItems.append(mediaItemFor(capture));
    m_list->setExamRecords({record});
    m_list->setCurrentMediaId(m_currentCaptureId);
}
