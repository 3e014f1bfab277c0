#pragma once

// Real files for the photo tests: JPEG photos, template decks written with
// QPdfWriter, media items as the exam list builds them, and a gate that
// holds both threads of the education pool.

#include "exam_views/CommonExamListRecords.h"
#include "modules/education/EducationPhoto.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace tessara::test {

inline bool writeJpeg(const QString& path, const QSize& size, const QColor& colour = Qt::red)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPEG", 95);
}

// A deck of `pages` pages of 960 x 540 pt; `width` replaces the width in
// each page box (QPdfWriter only writes whole points; the text of the box
// keeps its length so the cross-reference table stays right).
inline QByteArray makeDeck(int pages, const QByteArray& width = QByteArrayLiteral("960.000000"),
                           const QSizeF& points = QSizeF(960, 540))
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.fillRect(QRect(0, 0, 400, 300), QColor::fromHsv((page * 30) % 360, 200, 200));
            painter.drawText(QPointF(50, 50), QStringLiteral("page %1").arg(page + 1));
        }
    }
    if (width != QByteArrayLiteral("960.000000")) {
        Q_ASSERT(width.size() == 10);
        bytes.replace(QByteArrayLiteral("/MediaBox [0 0 960.000000 "), QByteArrayLiteral("/MediaBox [0 0 ") + width + ' ');
    }
    return bytes;
}

inline CommonExamListMediaItem photoItem(const QString& id, const QString& localPath, const QString& oculus = {},
                                         const QString& eyelid = {}, const QString& kind = {})
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.displayName = id + QStringLiteral(".jpg");
    item.localPath = localPath;
    item.oculus = oculus;
    item.eyelid = eyelid;
    item.captureKind = kind;
    return item;
}

inline CommonExamListMediaItem videoItem(const QString& id)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.displayName = id + QStringLiteral(".mp4");
    item.isVideo = true;
    return item;
}

// Occupies both pool threads until released (or destroyed), so that work
// queued meanwhile can be seen waiting for the pool.
class PoolGate
{
public:
    PoolGate()
    {
        for (int i = 0; i < 2; ++i) {
            educationThreadPool()->start([this] {
                m_entered.release();
                m_open.acquire();
            });
        }
    }
    ~PoolGate() { open(); }
    bool waitUntilHeld() { return m_entered.tryAcquire(2, 5000); }
    void open()
    {
        if (!m_opened) {
            m_opened = true;
            m_open.release(2);
            educationThreadPool()->waitForDone(10000);
        }
    }

private:
    QSemaphore m_entered;
    QSemaphore m_open;
    bool m_opened = false;
};

}  // namespace tessara::test
