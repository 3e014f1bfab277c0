#pragma once

#include "modules/education/EducationPreparedDocument.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class EducationPhotoLoader;
struct EducationSelection;

// Turns one material's content into a document the viewer pages through:
// unchanged, or as a photo template (11 pages of 960 x 540 pt) combined
// with the exam photos, the patient's name, the exam date and the report
// logo. The PDF work runs on the education pool, the photos load beside it;
// ready comes when both are done. After ready or failed it is idle again.
// GUI thread.
class EducationPresentation : public QObject
{
    Q_OBJECT
public:
    explicit EducationPresentation(QObject* parent = nullptr);
    ~EducationPresentation() override;

    // Supersedes a preparation under way; returns at once.
    void prepare(const QByteArray& content, bool includePhotos, const EducationSelection& selection,
                 const QString& patientName, const QString& logoPath);
    // Cancels whatever is under way; emits nothing.
    void reset();

signals:
    void ready(const EducationPreparedDocument& document);
    void failed(const QString& message);

private:
    struct DocumentResult
    {
        int pageCount = 0;
        QImage logo;
        bool compatible = true;
    };

    static DocumentResult runDocumentTask(const QByteArray& content, bool includePhotos, const QString& logoPath,
                                          const std::shared_ptr<std::atomic_bool>& cancel);
    void onDocumentResult(const DocumentResult& result, quint64 preparedGeneration);
    void onPhotosLoaded(const QList<EducationPhoto>& photos);
    void onLoaderFailed(const QString& message);
    void tryToEmit();
    void failWith(const QString& message);

    EducationPhotoLoader* loader = nullptr;
    QByteArray content;
    int pageCount = 0;
    bool includePhotos = false;
    QImage logo;
    QString patientName;
    QString examDate;
    QList<EducationPhotoPageGroup> photoPages;
    std::shared_ptr<std::atomic_bool> cancelFlag;
    quint64 generation = 0;
    bool documentReady = false;
    bool photosReady = false;
};
