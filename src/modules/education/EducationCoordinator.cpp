#include "modules/education/EducationCoordinator.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "app/ReportLogoStore.h"
#include "exam_views/CommonExamList.h"
#include "modules/clinic/ExamStore.h"
#include "modules/education/EducationCatalogDialog.h"
#include "modules/education/EducationContainer.h"
#include "modules/education/EducationContinueBar.h"
#include "modules/education/EducationFloatingPreviewHost.h"
#include "modules/education/EducationPresentation.h"
#include "modules/education/EducationSelection.h"
#include "modules/education/EducationViewerWidget.h"

#include <QEvent>
#include <QTimer>

EducationCoordinator::EducationCoordinator(QWidget* hostWidget, CommonExamList* list, ExamStore* exams,
                                           QObject* parent)
    : QObject(parent), host(hostWidget), examList(list), examStore(exams), store(this)
{
    if (host) {
        host->installEventFilter(this);
        bar = new EducationContinueBar(host);
        connect(bar, &EducationContinueBar::cancelled, bar, &QWidget::hide);
        connect(bar, &EducationContinueBar::continued, this, [this] {
            bar->hide();
            showCatalog(++requestGeneration);
        });
    }
    if (examList) {
        connect(examList, &CommonExamList::selectionChanged, this, &EducationCoordinator::refreshReport);
        connect(examList, &CommonExamList::mediaItemActivated, this, [this] {
            if (viewer && viewer->isVisible()) {
                ++requestGeneration;
                if (bar)
                    bar->hide();
                endPresentation();
            }
        });
    }
    if (examStore) {
        connect(examStore, &ExamStore::currentPatientIdChanged, this, &EducationCoordinator::closePresentation);
        connect(examStore, &ExamStore::currentExamIdChanged, this, &EducationCoordinator::refreshReport);
        connect(examStore, &ExamStore::examRecordsChanged, this, &EducationCoordinator::refreshReport);
    }
    GlobalConfig& config = GlobalConfig::instance();
    connect(&config, &GlobalConfig::hospitalInfoChanged, this, &EducationCoordinator::refreshReport);
    connect(&config, &GlobalConfig::currentPatientInfoChanged, this, [this](const PatientEntity& changed) {
        if (!patient.id().isEmpty() && patient.id() == changed.id()) {
            patient = changed;
            refreshReport();
        }
    });
}

EducationCoordinator::~EducationCoordinator()
{
    // The viewer belongs to the host's parent, which may outlive us.
    if (viewer) {
        viewer->disconnect(this);
        viewer->clear();
        viewer->hide();
        viewer->deleteLater();
    }
}

void EducationCoordinator::showMessage(const QString& text)
{
    CommonMessageBox::information(host, tr("Patient Education"), text, QString(), CommonMessageBox::AcceptButton);
}

void EducationCoordinator::endWithMessage(const QString& text)
{
    endPresentation();
    showMessage(text);
}

void EducationCoordinator::openCatalog(const PatientEntity& forPatient)
{
    patient = forPatient;
    const quint64 generation = ++requestGeneration;
    if (store.isCatalogAvailable()) {
        refreshPending = true;
        showCatalog(generation);
        return;
    }
    if (viewer && viewer->isVisible()) {
        showCatalog(generation);
        return;
    }
    QPointer<EducationCoordinator> self(this);
    store.loadCatalog([self, generation](EducationCatalogLoadResult result) {
        if (self)
            self->onCatalogLoaded(generation, result);
    });
}

void EducationCoordinator::onCatalogLoaded(quint64 generation, EducationCatalogLoadResult result)
{
    if (requestGeneration != generation)
        return;
    switch (result) {
    case EducationCatalogLoadResult::Failed:
        showMessage(tr("The Patient Education catalog could not be loaded. Please check the server connection."));
        return;
    case EducationCatalogLoadResult::Unsupported:
        showMessage(tr("Please upgrade the local server to view the Patient Education catalog."));
        return;
    case EducationCatalogLoadResult::CachedUnsupported: {
        QPointer<EducationCoordinator> self(this);
        showMessage(tr("The cached Patient Education catalog is shown. Upgrade the local server to refresh it."));
        if (self)
            showCatalog(generation);
        return;
    }
    case EducationCatalogLoadResult::Loaded:
    case EducationCatalogLoadResult::CachedAfterFailure:
        showCatalog(generation);
        return;
    }
}

void EducationCoordinator::showCatalog(quint64 generation)
{
    if (requestGeneration != generation)
        return;
    const QList<EducationMaterial> materials = store.materials();
    // Anything may be delivered while the dialog's loop runs, a sign-out or
    // the clinic view's teardown included: the dialog lives on the heap under
    // a guarded pointer, and nothing is touched once it or we are gone.
    QPointer<EducationCatalogDialog> dialog = new EducationCatalogDialog(materials, host);
    QPointer<EducationCoordinator> self(this);
    QTimer::singleShot(16, dialog, [self, dialog, materials] {
        if (!self || !dialog)
            return;
        for (const EducationMaterial& material : materials) {
            const QString id = material.materialId;
            self->store.loadCover(id, [dialog, id](const QByteArray& bytes) {
                if (!dialog)
                    return;
                const QImage image = QImage::fromData(bytes);
                if (image.isNull())
                    dialog->setCoverUnavailable(id);
                else
                    dialog->setCover(id, image);
            });
        }
    });
    const int result = dialog->exec();
    if (!self || !dialog) {
        // The dialog's parent or the dialog itself went away meanwhile.
        if (dialog)
            dialog->deleteLater();
        return;
    }
    const QString id = dialog->selectedMaterialId();
    delete dialog;
    if (requestGeneration != generation)
        return;
    if (result != QDialog::Accepted) {
        runPendingCatalogRefresh();
        return;
    }
    const QString tag = materialVersionTag(store.findMaterial(id));
    downloadContent(id, generation);
    if (refreshPending && !refreshInFlight) {
        refreshPending = false;
        refreshInFlight = true;
        store.loadCatalog([self, id, tag, generation](EducationCatalogLoadResult) {
            if (!self)
                return;
            self->refreshInFlight = false;
            if (self->requestGeneration == generation && self->viewer && self->viewer->isVisible()) {
                const QString newTag = materialVersionTag(self->store.findMaterial(id));
                if (!newTag.isEmpty() && newTag != tag)
                    self->downloadContent(id, generation);
            }
            if (self)
                self->runPendingCatalogRefresh();
        });
    }
}

void EducationCoordinator::downloadContent(const QString& materialId, quint64 generation)
{
    if (materialId.isEmpty() || requestGeneration != generation)
        return;
    QPointer<EducationCoordinator> self(this);
    store.loadContent(materialId, [self, materialId, generation](bool ok, const QByteArray& bytes) {
        if (!self || self->requestGeneration != generation)
            return;
        if (!ok) {
            self->endWithMessage(tr("File temporarily unavailable"));
            return;
        }
        const EducationMaterial material = self->store.findMaterial(materialId);
        if (material.materialId.isEmpty()) {
            self->endWithMessage(tr("File temporarily unavailable"));
            return;
        }
        self->startPresentation(material, bytes);
    });
}

void EducationCoordinator::startPresentation(const EducationMaterial& material, const QByteArray& bytes)
{
    if (!host)
        return;
    QWidget* viewerParent = host->parentWidget() ? host->parentWidget() : host;
    const QString kind = material.contentType.trimmed().toLower();
    const bool isVideo = kind == QLatin1String("video");
    const bool isImage = kind == QLatin1String("image");
    if (!isVideo && bytes.isEmpty()) {
        endWithMessage(tr("File temporarily unavailable"));
        return;
    }
    QImage image;
    if (isImage) {
        image = QImage::fromData(bytes);
        if (image.isNull()) {
            endWithMessage(tr("File temporarily unavailable"));
            return;
        }
    }
    auto* newViewer = new EducationViewerWidget(viewerParent);
    if (isVideo) {
        auto* device = new EducationDecryptingDevice(store.contentFilePath(material), newViewer);
        if (!device->openContainer()) {
            delete newViewer;
            endWithMessage(tr("File temporarily unavailable"));
            return;
        }
        newViewer->showVideo(device, material.contentFileName);
    }

    ++presentationId;
    emit presentationChanged(presentationId, true, QImage());
    if (!active) {
        active = true;
        emit presentationActiveChanged(true);
        if (floatingPreviewHost)
            floatingPreviewHost->setSuppressed(true);
    }
    releasePresentation();
    trackMediaArea();
    viewer = newViewer;
    viewer->setGeometry(viewerRect());
    viewer->show();
    viewer->raise();
    viewer->setFocus(Qt::OtherFocusReason);
    // The page-key hint waits for a document of several pages; a video or a
    // picture has no pages to turn.
    if (hintLabel)
        hintLabel->hide();
    relayout();

    const QPointer<EducationViewerWidget> mine(newViewer);
    const auto onFailed = [this, mine](const QString& text) {
        if (mine && mine == viewer)
            endWithMessage(text);
    };
    connect(newViewer, &EducationViewerWidget::closed, this, [this, mine] {
        if (!mine || mine != viewer)
            return;
        ++requestGeneration;
        if (bar)
            bar->hide();
        endPresentation();
    });
    connect(newViewer, &EducationViewerWidget::pageChanged, this, [this, mine](const QImage& page) {
        if (mine && mine == viewer)
            emit presentationChanged(presentationId, true, page);
    });
    connect(newViewer, &EducationViewerWidget::failed, this, onFailed);
    emit presentationChanged(presentationId, true, QImage());

    if (isVideo)
        return;
    if (isImage) {
        viewer->showImages({image});
        return;
    }
    content = bytes;
    isReport = isDryEyeDeck(material);
    presentation = new EducationPresentation(this);
    const QString patientId = patient.id();
    connect(presentation, &EducationPresentation::ready, this,
            [this, mine, patientId](const EducationPreparedDocument& document) {
                onDocumentReady(mine, patientId, document);
            });
    connect(presentation, &EducationPresentation::failed, this, onFailed);
    if (isReport) {
        refreshReport();
    } else {
        viewer->showPreparing();
        presentation->prepare(content, false, EducationSelection(), QString(), QString());
    }
}

void EducationCoordinator::onDocumentReady(const QPointer<EducationViewerWidget>& viewerRef,
                                           const QString& patientId, const EducationPreparedDocument& document)
{
    if (!viewerRef || viewerRef != viewer || patient.id() != patientId)
        return;
    if (examStore && examStore->currentPatientId() != patientId)
        return;
    viewer->showDocument(document);
    viewer->setFocus(Qt::OtherFocusReason);
    if (hintLabel) {
        hintLabel->setVisible(viewer->pageSequence().size() > 1);
        relayout();
    }
}

void EducationCoordinator::refreshReport()
{
    if (!viewer || !presentation || !isReport)
        return;
    viewer->showPreparing();
    EducationSelection selection;
    SessionPhotos session;
    if (sessionPhotoSource && sessionPhotoSource(session)) {
        selection = EducationSelection::fromSessionPhotos(patient.id(), session.patientId, session.examDate,
                                                          session.ticked);
    } else {
        const QList<CommonExamListMediaItem> checked =
            examList ? examList->checkedMediaItems() : QList<CommonExamListMediaItem>();
        const QList<CommonExamListExamRecord> records =
            examStore ? examStore->examRecords() : QList<CommonExamListExamRecord>();
        const QString examId = examStore ? examStore->currentExamId() : QString();
        const QString storePatientId = examStore ? examStore->currentPatientId() : QString();
        selection = EducationSelection::fromCheckedMedia(patient.id(), storePatientId, examId, records, checked);
    }
    const QString name = QStringLiteral("%1 %2").arg(patient.firstName(), patient.lastName());
    const AppSettings& settings = AppSettings::instance();
    const QString logoPath = ReportLogoStore::resolveLogoPath(GlobalConfig::instance().hospitalInfo().logoPath(),
                                                              settings.reportLogoFolder(), settings.tempPath());
    presentation->prepare(content, true, selection, name, logoPath);
}

void EducationCoordinator::closePresentation()
{
    ++requestGeneration;
    if (bar)
        bar->hide();
    endPresentation();
}

void EducationCoordinator::endPresentation()
{
    releasePresentation();
    if (trackedMediaArea)
        trackedMediaArea->removeEventFilter(this);
    trackedMediaArea = nullptr;
    if (hintLabel)
        hintLabel->hide();
    if (active) {
        if (floatingPreviewHost)
            floatingPreviewHost->setSuppressed(false);
        active = false;
        emit presentationChanged(presentationId, false, QImage());
        emit presentationActiveChanged(false);
        emit requestPatientScreenResync();
    }
    runPendingCatalogRefresh();
}

void EducationCoordinator::releasePresentation()
{
    if (active)
        emit presentationChanged(presentationId, true, QImage());
    if (presentation) {
        presentation->reset();
        presentation->disconnect(this);
        presentation->deleteLater();
        presentation = nullptr;
    }
    content.clear();
    isReport = false;
    if (viewer) {
        viewer->disconnect(this);
        viewer->clear();
        viewer->hide();
        viewer->deleteLater();
        viewer = nullptr;
    }
}

void EducationCoordinator::runPendingCatalogRefresh()
{
    if (!refreshPending || refreshInFlight)
        return;
    if (viewer && viewer->isVisible())
        return;
    refreshPending = false;
    refreshInFlight = true;
    QPointer<EducationCoordinator> self(this);
    store.loadCatalog([self](EducationCatalogLoadResult) {
        if (!self)
            return;
        self->refreshInFlight = false;
        self->runPendingCatalogRefresh();
    });
}

QRect EducationCoordinator::viewerRect() const
{
    if (!host)
        return QRect();
    QWidget* p = host->parentWidget() ? host->parentWidget() : host;
    if (floatingPreviewHost) {
        if (QWidget* area = floatingPreviewHost->currentMediaArea())
            return QRect(area->mapTo(p, QPoint(0, 0)), area->size());
    }
    if (p == host)
        return host->rect();
    return QRect(host->mapTo(p, QPoint(0, 0)), host->size());
}

void EducationCoordinator::relayout()
{
    if (!viewer || !viewer->isVisible())
        return;
    trackMediaArea();
    viewer->setGeometry(viewerRect());
    if (hintLabel) {
        if (QWidget* q = hintLabel->parentWidget()) {
            const int x = q->mapFromGlobal(viewer->mapToGlobal(QPoint(0, 0))).x();
            hintLabel->setGeometry(x, 0, viewer->width(), q->height());
            hintLabel->raise();
        }
    }
}

void EducationCoordinator::trackMediaArea()
{
    QWidget* area = floatingPreviewHost ? floatingPreviewHost->currentMediaArea() : nullptr;
    if (area == trackedMediaArea)
        return;
    if (trackedMediaArea)
        trackedMediaArea->removeEventFilter(this);
    trackedMediaArea = area;
    if (area)
        area->installEventFilter(this);
}

bool EducationCoordinator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == host) {
            if (bar && bar->isVisible())
                bar->reposition();
            relayout();
        } else if (trackedMediaArea && watched == trackedMediaArea) {
            relayout();
        }
    }
    return QObject::eventFilter(watched, event);
}
