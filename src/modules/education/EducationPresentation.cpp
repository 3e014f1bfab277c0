/*
 * Prepares one document at a time from two asynchronous halves: a pool task that opens the PDF,
 * checks its layout and reads the logo, and the photo loader working beside it. Each half stores
 * its result in the members and sets its ready flag, and tryToEmit hands out the document once
 * both flags are set. Starting, succeeding and failing all pass through reset, which raises the
 * generation number so that a late pool result can be told apart and dropped.
 */
#include "modules/education/EducationPresentation.h"

#include "modules/education/EducationPdfDocument.h"
#include "modules/education/EducationPhotoLoader.h"
#include "modules/education/EducationSelection.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

EducationPresentation::EducationPresentation(QObject* parent)
    : QObject(parent), loader(new EducationPhotoLoader(this))
{
    connect(loader, &EducationPhotoLoader::loaded, this, &EducationPresentation::onPhotosLoaded);
    connect(loader, &EducationPhotoLoader::failed, this, &EducationPresentation::onLoaderFailed);
}

EducationPresentation::~EducationPresentation() { reset(); }

void EducationPresentation::reset()
{
    // Callbacks compare the number they captured with this one, so raising it turns results of the
    // earlier preparation into no-ops, even if their task has already finished.
    ++generation;
    if (cancelFlag)
        cancelFlag->exchange(true);
    loader->cancel();
    content.clear();
    pageCount = 0;
    includePhotos = false;
    logo = QImage();
    patientName.clear();
    examDate.clear();
    photoPages.clear();
    documentReady = false;
    photosReady = false;
}

void EducationPresentation::prepare(const QByteArray& contentBytes, bool withPhotos,
                                    const EducationSelection& selection, const QString& name,
                                    const QString& logoPath)
{
    reset();
    // Taken after reset has raised the counter. If it stood at 4, this run carries 5; another
    // prepare makes it 6, and the result tagged 5 is ignored.
    const quint64 preparedGeneration = generation;
    // A new flag for each run: the previous task shares the old one, which has to stay true for
    // it.
    cancelFlag = std::make_shared<std::atomic_bool>(false);
    if (withPhotos && !selection.errorMessage.isEmpty()) {
        const QString message = selection.errorMessage;
        // Reported from the event loop, so prepare has returned before failed is emitted.
        QTimer::singleShot(0, this, [this, preparedGeneration, message] {
            if (generation == preparedGeneration)
                failWith(message);
        });
        return;
    }
    content = contentBytes;
    includePhotos = withPhotos;
    patientName = name.trimmed();
    examDate = selection.examinationDate.isValid()
                   ? selection.examinationDate.toString(QStringLiteral("yyyy-MM-dd"))
                   : QString();

    auto* watcher = new QFutureWatcher<DocumentResult>(this);
    connect(watcher, &QFutureWatcher<DocumentResult>::finished, this, [this, watcher, preparedGeneration] {
        // A future without a result falls back to the default, whose page count of 0 is reported
        // as an unavailable file.
        const DocumentResult result = watcher->future().resultCount() > 0 ? watcher->result() : DocumentResult{};
        watcher->deleteLater();
        onDocumentResult(result, preparedGeneration);
    });
    watcher->setFuture(QtConcurrent::run(educationThreadPool(), &EducationPresentation::runDocumentTask,
                                         contentBytes, withPhotos, logoPath, cancelFlag));
    if (withPhotos)
        loader->load(selection.photos);
    else
        photosReady = true;
}

EducationPresentation::DocumentResult EducationPresentation::runDocumentTask(
    const QByteArray& content, bool includePhotos, const QString& logoPath,
    const std::shared_ptr<std::atomic_bool>& cancel)
{
    DocumentResult result;
    if (cancel->load())
        return result;
    EducationPdfDocument document;
    if (!document.load(content))
        return result;
    result.pageCount = document.pageCount();
    // Only a deck with photos needs the template layout. When loading fails, compatible keeps its
    // default of true, so the user is told the file is unavailable, not that the template is
    // incompatible.
    result.compatible = !includePhotos || document.isPhotoTemplateLayout();
    if (includePhotos && !logoPath.isEmpty() && !cancel->load()) {
        QImageReader reader(logoPath);
        reader.setAutoTransform(true);
        result.logo = reader.read();
    }
    return result;
}

void EducationPresentation::onDocumentResult(const DocumentResult& result, quint64 preparedGeneration)
{
    if (generation != preparedGeneration)
        return;
    if (!result.compatible) {
        failWith(tr("The Patient Education template is incompatible. Please update the content."));
        return;
    }
    if (result.pageCount == 0) {
        failWith(tr("File temporarily unavailable"));
        return;
    }
    pageCount = result.pageCount;
    logo = result.logo;
    documentReady = true;
    tryToEmit();
}

void EducationPresentation::onPhotosLoaded(const QList<EducationPhoto>& photos)
{
    photoPages = groupPhotosIntoPages(photos);
    photosReady = true;
    tryToEmit();
}

void EducationPresentation::onLoaderFailed(const QString& message) { failWith(message); }

void EducationPresentation::tryToEmit()
{
    if (!documentReady || !photosReady)
        return;
    EducationPreparedDocument document;
    document.content = content;
    document.pageCount = pageCount;
    document.includePhotos = includePhotos;
    document.logo = logo;
    document.patientName = patientName;
    document.examDate = examDate;
    document.photoPages = photoPages;
    // The local copy already holds everything. Resetting before the signal lets a connected slot
    // call prepare again; a reset afterwards would cancel that new run.
    reset();
    emit ready(document);
}

void EducationPresentation::failWith(const QString& message)
{
    reset();
    emit failed(message);
}
