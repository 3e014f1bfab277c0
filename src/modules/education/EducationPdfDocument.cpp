/*
 * Opens PDF bytes held in memory with Qt's PDF module, checks the page layout and renders pages
 * onto white paper. Loading builds a chain in which the document reads from a buffer over the
 * object's own bytes, and a failed load tears the chain down again, so page access needs no
 * further check of the load status. The function at the end keeps one opened document per calling
 * thread and reloads it only when the bytes differ.
 */
#include "modules/education/EducationPdfDocument.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QThreadStorage>

#include <cmath>

EducationPdfDocument::EducationPdfDocument() = default;

EducationPdfDocument::~EducationPdfDocument() { clear(); }

void EducationPdfDocument::clear()
{
    // The document reads from the buffer, so it goes first.
    m_document.reset();
    m_buffer.reset();
    m_bytes.clear();
    m_pageCount = 0;
}

bool EducationPdfDocument::load(const QByteArray& bytes)
{
    clear();
    m_bytes = bytes;
    if (m_bytes.isEmpty())
        return false;
    // QBuffer works on m_bytes through a pointer, so the member must stay in place and unchanged
    // until clear() has released the document and the buffer.
    m_buffer = std::make_unique<QBuffer>(&m_bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = std::make_unique<QPdfDocument>();
    m_document->load(m_buffer.get());
    if (m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() >= 1) {
        m_pageCount = m_document->pageCount();
        return true;
    }
    clear();
    return false;
}

bool EducationPdfDocument::isPhotoTemplateLayout() const
{
    if (!m_document || m_pageCount != 11)
        return false;
    for (int page = 0; page < m_pageCount; ++page) {
        const QSizeF size = m_document->pagePointSize(page);
        if (std::abs(size.width() - 960.0) > 0.5 || std::abs(size.height() - 540.0) > 0.5)
            return false;
    }
    return true;
}

QImage EducationPdfDocument::renderPage(int pageIndex, const QSize& targetSize) const
{
    if (!m_document || pageIndex < 0 || pageIndex >= m_pageCount)
        return QImage();
    const QSize target = targetSize.isEmpty() ? QSize(1920, 1080) : targetSize;
    QSize renderSize = target;
    const QSizeF points = m_document->pagePointSize(pageIndex);
    if (points.width() > 0 && points.height() > 0) {
        // An A4 page of 595 x 842 points in a 1920 x 1080 target is limited by the height and
        // renders at 763 x 1080.
        const QSize scaled = QSize(static_cast<int>(std::round(points.width())),
                                   static_cast<int>(std::round(points.height())))
                                 .scaled(target, Qt::KeepAspectRatio);
        // A very narrow page can round to a width or height of zero; the whole target is used
        // then.
        if (!scaled.isEmpty())
            renderSize = scaled;
    }
    const QImage page = m_document->render(pageIndex, renderSize);
    if (page.isNull())
        return page;
    // The renderer leaves what a page does not paint transparent; a deck
    // that draws no background of its own would show the viewer's black
    // through it. Pages are paper: white below whatever they draw.
    QImage paper(page.size(), QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    painter.end();
    return paper;
}

namespace {

struct ThreadPdf
{
    QByteArray bytes;
    EducationPdfDocument document;
};

QThreadStorage<ThreadPdf*>& threadPdfs()
{
    static QThreadStorage<ThreadPdf*> storage;
    return storage;
}

}  // namespace

EducationPdfDocument* educationPdfDocumentForThread(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    QThreadStorage<ThreadPdf*>& storage = threadPdfs();
    // QThreadStorage owns the pointer it is given and deletes it when the thread ends.
    if (!storage.hasLocalData())
        storage.setLocalData(new ThreadPdf);
    ThreadPdf* mine = storage.localData();
    // QByteArray's equality compares sizes before contents.
    if (mine->bytes != bytes) {
        mine->bytes = bytes;
        // After a failed load the remembered bytes are cleared, otherwise the next call with the
        // same bytes would match and return an empty document.
        if (!mine->document.load(bytes)) {
            mine->bytes.clear();
            return nullptr;
        }
    }
    // A later call on this thread with other bytes reloads this same object, so the pointer must
    // not be used for the old document after that.
    return &mine->document;
}
