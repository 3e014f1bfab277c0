#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>

class QBuffer;
class QPdfDocument;

// PDF bytes opened in memory: page count, page rendering and the check for
// the photo template layout. Either empty or a document with pages.
class EducationPdfDocument
{
public:
    EducationPdfDocument();
    ~EducationPdfDocument();
    EducationPdfDocument(const EducationPdfDocument&) = delete;
    EducationPdfDocument& operator=(const EducationPdfDocument&) = delete;

    bool load(const QByteArray& bytes);
    int pageCount() const { return m_pageCount; }
    // Exactly 11 pages, each 960 x 540 points within half a point.
    bool isPhotoTemplateLayout() const;
    // The page fitted inside the target (1920 x 1080 when empty), keeping the
    // page's aspect ratio; null for no document or a page out of range.
    QImage renderPage(int pageIndex, const QSize& targetSize) const;

private:
    void clear();

    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfDocument> m_document;
    int m_pageCount = 0;
};

// The calling thread's document loaded with these bytes (reused while the
// bytes stay the same), or null for empty or unloadable bytes.
EducationPdfDocument* educationPdfDocumentForThread(const QByteArray& bytes);
