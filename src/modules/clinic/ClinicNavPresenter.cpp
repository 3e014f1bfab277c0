/*
 * Works out how the clinic's navigation buttons and bottom tool bar should look from one snapshot
 * of the stores, lists and current popup, and runs the reload of the current patient. Source
 * signals are forwarded as syncRequested, and the actual update happens when apply is called with
 * the caller's part of the input. The decisions themselves are left to navButtonStates and
 * navToolMode; compare mode is never switched here, only asked for by signal. A reload finishes
 * through a callback, and a generation counter keeps an outdated callback from touching newer
 * state.
 */
#include "modules/clinic/ClinicNavPresenter.h"

#include "app/GlobalConfig.h"
#include "database/PatientDao.h"
#include "exam_views/CommonExamList.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicNavSyncInput.h"
#include "modules/clinic/ClinicPopupController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ExamStore.h"
#include "services/MediaPaths.h"
#include "sync/QuorDBSyncManager.h"

#include <QAbstractButton>
#include <QSignalBlocker>

namespace {

// These are compared with the result of mediaKindFromPath, so they have to stay equal to the
// values it returns for video and audio paths.
constexpr int VideoKind = 1;
constexpr int AudioKind = 2;

// A null button is skipped. Signals are blocked because setChecked would otherwise emit toggled,
// as if the user had acted. NavButtonDisabled gives greyed and unchecked, NavButtonChecked gives
// enabled and checked, and any other value gives enabled and unchecked.
void applyButtonState(QAbstractButton* button, int state)
{
    if (!button)
        return;
    const QSignalBlocker blocker(button);
    button->setEnabled(state != NavButtonDisabled);
    button->setChecked(state == NavButtonChecked);
}

}  // namespace

ClinicNavPresenter::ClinicNavPresenter(const ClinicNavButtons& buttons, const ClinicNavSources& sources,
                                       QObject* parent)
    : QObject(parent)
    , m_buttons(buttons)
    , m_routeGuard(sources.routeGuard)
    , m_captureStore(sources.captureStore)
    , m_examStore(sources.examStore)
    , m_examList(sources.examList)
    , m_capturePage(sources.capturePage)
    , m_popupController(sources.popupController)
    , m_toolHost(sources.toolHost)
{
}

// Each callback may be empty, as each is tested before use. Without currentPatient, refreshPatient
// sees an empty patient and reloads nothing.
void ClinicNavPresenter::setCallbacks(CurrentPatient currentPatient, SetHeaderPatient setHeaderPatient,
                                      ReloadPatient reloadPatient, RefreshHeader refreshHeader)
{
    m_currentPatient = std::move(currentPatient);
    m_setHeaderPatient = std::move(setHeaderPatient);
    m_reloadPatient = std::move(reloadPatient);
    m_refreshHeader = std::move(refreshHeader);
}

// Runs once, since a second pass would double every connection and so every sync request. A source
// that is null at this moment stays unconnected, because later calls return early.
void ClinicNavPresenter::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_examList)
        connect(m_examList, &CommonExamList::selectionChanged, this, &ClinicNavPresenter::syncRequested);
    if (ExamStore* store = m_examStore) {
        connect(store, &ExamStore::currentExamDescriptionChanged, this, &ClinicNavPresenter::syncRequested);
        connect(store, &ExamStore::currentExamFavoriteChanged, this, &ClinicNavPresenter::syncRequested);
        connect(store, &ExamStore::currentExamIdChanged, this, &ClinicNavPresenter::syncRequested);
        connect(store, &ExamStore::currentMediaItemChanged, this, &ClinicNavPresenter::syncRequested);
        connect(store, &ExamStore::currentExamAudiosChanged, this, &ClinicNavPresenter::syncRequested);
        connect(store, &ExamStore::examRecordsChanged, this, &ClinicNavPresenter::syncRequested);
    }
    if (CaptureStore* store = m_captureStore) {
        connect(store, &CaptureStore::workspaceModeChanged, this, &ClinicNavPresenter::syncRequested);
        connect(store, &CaptureStore::currentCaptureChanged, this, &ClinicNavPresenter::syncRequested);
        connect(store, &CaptureStore::pendingCapturesChanged, this, &ClinicNavPresenter::syncRequested);
        connect(store, &CaptureStore::pendingDescriptionChanged, this, &ClinicNavPresenter::syncRequested);
        connect(store, &CaptureStore::captureStateChanged, this, &ClinicNavPresenter::syncRequested);
    }
    if (m_capturePage)
        connect(m_capturePage, &CapturePageWidget::selectionChanged, this, &ClinicNavPresenter::syncRequested);
    if (m_popupController) {
        connect(m_popupController, &ClinicPopupController::currentPopupChanged, this,
                &ClinicNavPresenter::syncRequested);
    }
    // The entity's details are dropped, so a synced entity of another patient requests a sync too.
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::entitySynced, this,
            &ClinicNavPresenter::syncRequested);
}

// Only reads. Each source is optional, and a null one leaves its fields at the defaults of
// ClinicNavState.
ClinicNavState ClinicNavPresenter::buildNavState(const ClinicNavSyncInput& input) const
{
    ClinicNavState state;
    if (m_routeGuard)
        state.page = m_routeGuard->currentPage();

    if (const CaptureStore* store = m_captureStore) {
        state.sessionActive = !store->sessionId().isEmpty();
        state.workspaceMode = store->workspaceMode();
        state.launchKind = store->launchKind();
        state.targetExamId = store->targetExam().id();
        state.targetExamDevice = store->targetExam().device();
        state.hasPendingDescription = !store->pendingDescription().trimmed().isEmpty();
        const QList<CaptureEntity> pending = store->pendingCaptures();
        state.hasPendingCaptures = !pending.isEmpty();
        for (const CaptureEntity& capture : pending) {
            if (mediaKindFromPath(capture.filePath()) == AudioKind) {
                state.hasPendingAudio = true;
                break;
            }
        }
        const CaptureEntity current = store->currentCapture();
        state.hasCurrentCapture = !current.id().isEmpty();
        // Needs the hasCurrentCapture test: without it, having no capture at all could count as
        // having one that is not a video.
        state.currentCaptureNotVideo = state.hasCurrentCapture && mediaKindFromPath(current.filePath()) != VideoKind;
        state.busy = store->captureState().busy != 0;
    }
    if (m_capturePage)
        state.stripCheckedCount = int(m_capturePage->checkedMediaItems().size());

    state.patientId = input.patientId;
    state.readOnlyPatient = input.readOnly;
    state.tbutReportAvailable = input.hasTbutProgression;
    state.refreshRunning = input.refreshing;
    state.compareActive = input.compareActive;
    state.compareImages = input.compareItemIsImage;
    state.compareVideos = input.compareItemIsVideo;

    if (const ExamStore* store = m_examStore) {
        state.currentExamId = store->currentExamId();
        if (store->isCurrentExamFavorite())
            state.favoriteExamId = store->currentExamFavorite().examId();
        state.hasDescription = !store->currentExamDescription().isEmpty();
        state.hasAudios = !store->currentExamAudios().isEmpty();
        const CommonExamListMediaItem media = store->currentMediaItem();
        // With no current item both flags are false, so "not an image" must not be read as "is a
        // video".
        state.currentMediaIsImage = !media.itemId.isEmpty() && !media.isVideo;
        state.currentMediaIsVideo = !media.itemId.isEmpty() && media.isVideo;
        // No early exit, because the current and the target exam can be two different records, or
        // one record that fills both. The empty-id tests keep an unset id from matching a record
        // without one.
        for (const CommonExamListExamRecord& record : store->examRecords()) {
            if (!state.currentExamId.isEmpty() && record.examId == state.currentExamId) {
                state.currentExamDevice = record.device;
                state.currentExamHasMedia = !record.mediaItems.isEmpty();
            }
            if (!state.targetExamId.isEmpty() && record.examId == state.targetExamId)
                state.targetExamHasMedia = !record.mediaItems.isEmpty();
        }
        // Combined with the earlier value, as a plain assignment would lose a busy capture once
        // the exams have loaded.
        state.busy = state.busy || store->examsState().loading;
    }

    if (m_examList) {
        const QList<CommonExamListMediaItem> checked = m_examList->checkedMediaItemsInListOrder();
        state.examListCheckedCount = int(checked.size());
        state.examListHasChecked = !checked.isEmpty();
        // One image is enough: two videos and an image give a count of 3 and true, two videos
        // alone give 2 and false.
        for (const CommonExamListMediaItem& item : checked) {
            if (!item.isVideo) {
                state.examListHasCheckedImage = true;
                break;
            }
        }
    }
    if (m_popupController)
        state.currentPopup = m_popupController->currentPopup();
    return state;
}

void ClinicNavPresenter::apply(const ClinicNavSyncInput& input)
{
    if (!m_routeGuard)
        return;
    // Must come before buildNavState, which reads the current popup.
    if (m_popupController)
        m_popupController->refreshCurrentPopup();

    const ClinicNavState state = buildNavState(input);
    const ClinicNavButtonStates states = navButtonStates(state);
    applyButtonState(m_buttons.btnNavNimbrel, states[NavNimbrel]);
    applyButtonState(m_buttons.btnNavAddExam, states[NavAddExam]);
    applyButtonState(m_buttons.btnNavExamList, states[NavExamList]);
    applyButtonState(m_buttons.btnNavTextDiagnosis, states[NavTextDiagnosis]);
    applyButtonState(m_buttons.btnNavVoiceDiagnosis, states[NavVoiceDiagnosis]);
    applyButtonState(m_buttons.btnNavTbut, states[NavTbut]);
    applyButtonState(m_buttons.btnNavPrint, states[NavPrint]);
    applyButtonState(m_buttons.btnNavFavorite, states[NavFavorite]);
    applyButtonState(m_buttons.btnNavRefresh, states[NavRefresh]);

    if (m_examList)
        m_examList->setActionsEnabled(!input.readOnly);

    ClinicMediaToolHost* toolHost = m_toolHost;
    if (!toolHost)
        return;
    const ClinicMediaToolState tool = navToolMode(state);
    if (!input.compareActive) {
        toolHost->applyToolState(tool);
        return;
    }
    // The tool bar is left as it is in this pass; it is updated by a later apply whose input no
    // longer has compareActive set.
    if (!tool.compareToolsVisible || !tool.compareEnabled) {
        emit compareModeExitRequested();
        return;
    }
    // Falls back step by step. If two by two is no longer possible but one by one is, the smaller
    // layout is requested, and the next apply with that layout takes the branch below.
    if (input.compareLayout == TwoByTwo) {
        if (tool.twoByTwoEnabled)
            toolHost->applyToolState(tool);
        else if (tool.oneByOneEnabled)
            emit compareModeEnterRequested(OneByOne);
        else
            emit compareModeExitRequested();
        return;
    }
    // Every layout other than TwoByTwo ends here, and with nothing smaller to fall back to, the
    // only alternative is leaving compare mode.
    if (tool.oneByOneEnabled)
        toolHost->applyToolState(tool);
    else
        emit compareModeExitRequested();
}

// Ignored while a refresh is running. With no patient or while offline, only a sync is requested.
void ClinicNavPresenter::refreshPatient()
{
    if (m_refreshing)
        return;
    const PatientEntity patient = m_currentPatient ? m_currentPatient() : PatientEntity();
    if (patient.id().isEmpty() || !quordb::QuorDBSyncManager::instance().isOnline()) {
        emit syncRequested();
        return;
    }

    // The flag is set before the reload starts, so a callback that runs at once still finds it set
    // and can clear it. The reload function must call back on failure too, or the refresh counts
    // as running until cancelRefresh.
    const quint64 generation = ++m_refreshGeneration;
    m_refreshing = true;
    emit syncRequested();
    if (m_reloadPatient) {
        // The callback may arrive after this object is gone; the QPointer is then null and nothing
        // happens.
        QPointer<ClinicNavPresenter> self(this);
        const QString patientId = patient.id();
        m_reloadPatient(patient, [self, patientId, generation] {
            if (self)
                self->finishRefresh(patientId, generation);
        });
        return;
    }
    endRefreshIfCurrent(generation);
}

void ClinicNavPresenter::finishRefresh(const QString& patientId, quint64 generation)
{
    if (generation != m_refreshGeneration)
        return;
    // The user may have switched patients during the reload. The header then keeps the new
    // patient, but the refresh is still ended below. A patient no longer found in the database
    // also leaves the header alone.
    if (m_currentPatient && m_currentPatient().id() == patientId) {
        const PatientEntity reread = PatientDao::instance().findById(patientId);
        if (!reread.id().isEmpty() && m_setHeaderPatient) {
            m_setHeaderPatient(reread);
            // Emits currentPatientInfoChanged with the re-read patient.
            GlobalConfig::instance().setCurrentPatientInfo(reread);
        }
    }
    endRefreshIfCurrent(generation);
}

// Checks the generation again, because the calls made in finishRefresh can lead to cancelRefresh.
// The flag is cleared first, so the header and sync handlers already see an idle state.
void ClinicNavPresenter::endRefreshIfCurrent(quint64 generation)
{
    if (generation != m_refreshGeneration)
        return;
    m_refreshing = false;
    if (m_refreshHeader)
        m_refreshHeader();
    emit syncRequested();
}

// Does not stop the reload, only makes its result outdated: if refresh 5 is cancelled the counter
// becomes 6, the late callback with 5 is dropped, and the next refresh takes 7.
void ClinicNavPresenter::cancelRefresh()
{
    ++m_refreshGeneration;
    if (!m_refreshing)
        return;
    m_refreshing = false;
    emit syncRequested();
}
