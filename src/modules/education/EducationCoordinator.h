#pragma once

#include "database/entities/PatientEntity.h"
#include "exam_views/CommonExamListRecords.h"
#include "modules/education/EducationMaterial.h"
#include "modules/education/EducationMaterialStore.h"
#include "modules/education/EducationPreparedDocument.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class CommonExamList;
class EducationContinueBar;
class EducationFloatingPreviewHost;
class EducationPresentation;
class EducationViewerWidget;
class ExamStore;
class QWidget;

// Patient education inside the clinic workspace: opens the catalog for the
// current patient, downloads the chosen material, and presents it in a
// viewer laid over the clinic view's media area (a video from the content
// container, an image, or a prepared deck; a dry-eye report deck combined
// with the checked exam photos and prepared again when they change). Every
// displayed page goes out through presentationChanged for the patient
// screen. Replies of requests the examiner has since superseded are dropped
// by the request generation. GUI thread.
class EducationCoordinator : public QObject
{
    Q_OBJECT
public:
    EducationCoordinator(QWidget* host, CommonExamList* examList, ExamStore* examStore, QObject* parent = nullptr);
    ~EducationCoordinator() override;

    void openCatalog(const PatientEntity& patient);
    void closePresentation();
    void setFloatingPreviewHost(EducationFloatingPreviewHost* previewHost) { floatingPreviewHost = previewHost; }
    void setHintLabel(QWidget* label) { hintLabel = label; }

    // The photos of a capture session shown instead of the exam page: the
    // session's patient id, its exam date and the stills ticked in its strip.
    // Answers false when no capture session is shown; the exam page's ticks
    // apply then.
    struct SessionPhotos
    {
        QString patientId;
        QDate examDate;
        QList<CommonExamListMediaItem> ticked;
    };
    using SessionPhotoSource = std::function<bool(SessionPhotos& photos)>;
    void setSessionPhotoSource(SessionPhotoSource source) { sessionPhotoSource = std::move(source); }
    // The session's ticks or page changed: a dry-eye deck is prepared again.
    void sessionPhotosChanged() { refreshReport(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // For the tests.
    EducationMaterialStore& materialStore() { return store; }
    EducationViewerWidget* currentViewer() const { return viewer; }
    EducationContinueBar* continueBar() const { return bar; }
    bool isActive() const { return active; }
    QRect viewerRect() const;

signals:
    void presentationChanged(quint64 presentationId, bool active, const QImage& image);
    void presentationActiveChanged(bool active);
    void requestPatientScreenResync();

private:
    void onCatalogLoaded(quint64 requestGeneration, EducationCatalogLoadResult result);
    void showCatalog(quint64 generation);
    void downloadContent(const QString& materialId, quint64 generation);
    void startPresentation(const EducationMaterial& material, const QByteArray& bytes);
    void onDocumentReady(const QPointer<EducationViewerWidget>& viewerRef, const QString& patientId,
                         const EducationPreparedDocument& document);
    void refreshReport();
    void endPresentation();
    void releasePresentation();
    void runPendingCatalogRefresh();
    void relayout();
    void trackMediaArea();
    void endWithMessage(const QString& text);
    void showMessage(const QString& text);

    QWidget* host = nullptr;
    QPointer<CommonExamList> examList;
    SessionPhotoSource sessionPhotoSource;
    QPointer<ExamStore> examStore;
    quint64 presentationId = 0;
    EducationFloatingPreviewHost* floatingPreviewHost = nullptr;
    QPointer<QWidget> hintLabel;
    EducationMaterialStore store;
    QPointer<EducationViewerWidget> viewer;
    EducationPresentation* presentation = nullptr;
    QByteArray content;
    bool isReport = false;
    EducationContinueBar* bar = nullptr;
    QPointer<QWidget> trackedMediaArea;
    PatientEntity patient;
    bool active = false;
    bool refreshPending = false;
    bool refreshInFlight = false;
    quint64 requestGeneration = 0;
};
