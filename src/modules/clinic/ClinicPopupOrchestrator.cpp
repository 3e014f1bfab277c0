/*
 * Turns clicks on the navigation buttons into filled, anchored popups. A show method checks its
 * widgets and target, asks the navigation guard, lets togglePopup switch the controller's state,
 * fills the popup from the capture store or the exam store, and then has the host show it beside
 * its button. The order matters: a refused or postponed click must leave the open popup as it was,
 * and the exam list can be filled only once it is current. Collaborators are weak pointers that
 * are tested before use and again after a modal question, since they can vanish while it runs.
 */
#include "modules/clinic/ClinicPopupOrchestrator.h"

#include "app/CommonMessageBox.h"
#include "app/DateTimeText.h"
#include "app/GlobalConfig.h"
#include "exam_views/ExamAudioDescription.h"
#include "exam_views/ExamAudioWidget.h"
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamFavoriteDescription.h"
#include "exam_views/ExamnationList.h"
#include "imaging/ExamTbutReport.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicAnchoredPopupHost.h"
#include "modules/clinic/ClinicNavPresenter.h"
#include "modules/clinic/ClinicNavigationRules.h"
#include "modules/clinic/ClinicSessionBridge.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "services/CaptureFileNames.h"
#include "services/MediaPaths.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>

namespace {

// A button that was destroyed or not supplied counts as unusable, just like a disabled one.
bool buttonUsable(const ClinicPopupAnchor& anchor)
{
    return anchor.button && anchor.button->isEnabled();
}

}  // namespace

ClinicPopupOrchestrator::ClinicPopupOrchestrator(const ClinicPopupDependencies& dependencies, QObject* parent)
    : ClinicPopupControl(parent), m_deps(dependencies)
{
}

ClinicPopupOrchestrator::~ClinicPopupOrchestrator()
{
    disconnectAll();
}

void ClinicPopupOrchestrator::setCallbacks(const ClinicPopupCallbacks& callbacks)
{
    m_callbacks = callbacks;
}

void ClinicPopupOrchestrator::preparePopupFrames()
{
    ClinicAnchoredPopupHost* host = m_deps.anchoredPopupHost;
    if (!host)
        return;
    // Hiding after the preparation leaves the popup closed until a show method places it. Only the
    // exam list passes true for roundAll.
    const auto prepare = [host](QWidget* popup, QWidget* frame, QWidget* titleBar, bool roundAll) {
        if (!popup)
            return;
        host->preparePopup(popup, frame, titleBar, roundAll);
        popup->hide();
    };
    if (ExamnationList* list = m_deps.examListPopup)
        prepare(list, list->rootView(), list->titleWidget(), true);
    if (ExamDescription* description = m_deps.descriptionPopup)
        prepare(description, description->rootView(), description->titleWidget(), false);
    if (ExamAudioDescription* audio = m_deps.audioPopup)
        prepare(audio, audio->rootView(), audio->titleWidget(), false);
    if (ExamFavoriteDescription* favorite = m_deps.favoritePopup)
        prepare(favorite, favorite->rootView(), favorite->titleWidget(), false);
    if (ExamTbutReport* report = m_deps.tbutReportPopup) {
        // The report's frame parts are found by object name, so renaming either child makes
        // findChild return null here.
        prepare(report, report->findChild<QWidget*>(QStringLiteral("rootView")),
                report->findChild<QWidget*>(QStringLiteral("titleWidget")), false);
    }
}

void ClinicPopupOrchestrator::connectSignals()
{
    // A second run would connect the slots twice, and one click would then open a popup and close
    // it again at once.
    if (m_wired)
        return;
    if (ClinicPopupController* controller = m_deps.popupController) {
        if (m_deps.examListPopup)
            controller->registerPopup(ExamListPopup, m_deps.examListPopup);
        if (m_deps.descriptionPopup)
            controller->registerPopup(ExamDescriptionPopup, m_deps.descriptionPopup);
        if (m_deps.audioPopup)
            controller->registerPopup(ExamAudioPopup, m_deps.audioPopup);
        if (m_deps.favoritePopup)
            controller->registerPopup(ExamFavoritePopup, m_deps.favoritePopup);
        // Registration is not undone by disconnectAll. Wiring again replaces the same map entries,
        // and Qt keeps a single copy of an event filter that is installed twice on one object.
        if (m_deps.tbutReportPopup)
            controller->registerPopup(TbutReportPopup, m_deps.tbutReportPopup);
    }
    const auto connectButton = [this](const ClinicPopupAnchor& anchor, void (ClinicPopupOrchestrator::*slot)()) {
        if (anchor.button)
            m_connections << connect(anchor.button.data(), &QAbstractButton::clicked, this, slot);
    };
    connectButton(m_deps.examListAnchor, &ClinicPopupOrchestrator::showExamnationList);
    connectButton(m_deps.descriptionAnchor, &ClinicPopupOrchestrator::showExamDescription);
    connectButton(m_deps.audioAnchor, &ClinicPopupOrchestrator::showExamAudioDescription);
    connectButton(m_deps.favoriteAnchor, &ClinicPopupOrchestrator::handleFavoriteNavClicked);
    connectButton(m_deps.deviceSelectorAnchor, &ClinicPopupOrchestrator::showExamDeviceSelector);
    connectButton(m_deps.tbutReportAnchor, &ClinicPopupOrchestrator::showTbutReport);
    connectButton(m_deps.printReportAnchor, &ClinicPopupOrchestrator::showPrintReport);
    if (ExamDescription* description = m_deps.descriptionPopup)
        m_connections << connect(description, &ExamDescription::reopenRequested, this,
                                 &ClinicPopupOrchestrator::reopenExamDescription);
    if (ExamnationList* list = m_deps.examListPopup) {
        m_connections << connect(list, &ExamnationList::examActivated, this,
                                 &ClinicPopupOrchestrator::handleExamActivatedFromList);
        m_connections << connect(list, &ExamnationList::examDeleteRequested, this,
                                 &ClinicPopupOrchestrator::handleExamDeleteFromList);
    }
    if (ExamStore* store = m_deps.examStore) {
        // The loop takes the signals from one braced list, which compiles only while all three
        // have the same signature. Any of them refills the whole exam list.
        for (auto signal : {&ExamStore::examRecordsChanged, &ExamStore::currentExamIdChanged,
                            &ExamStore::checkedExamIdsChanged})
            m_connections << connect(store, signal, this, &ClinicPopupOrchestrator::syncExamnationList);
    }
    m_wired = true;
}

void ClinicPopupOrchestrator::disconnectAll()
{
    // Ends just the connections made by connectSignals; those made elsewhere to this object stay.
    // Clearing m_wired is what allows connectSignals to run again.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_wired = false;
}

void ClinicPopupOrchestrator::closeAllPopups()
{
    // The workspace closes them: the description keeps what is typed
    // without a question, which could not come before the workspace moved.
    if (m_deps.descriptionPopup)
        m_deps.descriptionPopup->closeWithWorkspace();
    if (m_deps.anchoredPopupHost)
        m_deps.anchoredPopupHost->hideCurrent();
    // If the host has already hidden the current popup, its Hide event has reset the controller
    // and this call returns early. It is still needed for a popup the host does not hold and for a
    // kind that is merely marked as current.
    if (m_deps.popupController)
        m_deps.popupController->closeCurrentPopup();
}

void ClinicPopupOrchestrator::closeDescriptionAsExaminer(std::function<void(bool settled)> then)
{
    if (ExamDescription* description = m_deps.descriptionPopup)
        description->closeAsExaminer(std::move(then));
    else if (then)
        then(true);
}

// Returns true when the caller should go on to fill and show the popup. First click on the exam
// list: not current, openPopup gives true, the caller shows it. Click while it is current: it is
// closed, false comes back and the caller stops. Without a controller there is no state to toggle
// and the caller always shows.
bool ClinicPopupOrchestrator::togglePopup(ClinicPopup popup)
{
    ClinicPopupController* controller = m_deps.popupController;
    if (!controller)
        return true;
    // Read before hideCurrent, because hiding the popup makes the controller forget it; read
    // afterwards, a closing click would look like an opening one.
    const bool wasCurrent = controller->isCurrentPopup(popup);
    if (m_deps.anchoredPopupHost)
        m_deps.anchoredPopupHost->hideCurrent();
    // The popup becomes current here although the caller has not shown it yet, so callers must go
    // straight on to showAnchored: refreshCurrentPopup in between would clear the state. A popup
    // that was not registered gives false.
    if (!wasCurrent)
        return controller->openPopup(popup);
    controller->closeCurrentPopup();
    return false;
}

// With no patient callback, or a patient without an id, there is no owner to compare and editing
// is allowed. Otherwise the user must be an administrator or the one who created the patient.
bool ClinicPopupOrchestrator::canEditCurrentPatient() const
{
    if (!m_callbacks.currentPatient)
        return true;
    const PatientEntity patient = m_callbacks.currentPatient();
    if (patient.id().isEmpty())
        return true;
    const UserAccount& account = GlobalConfig::instance().currentUserAccount();
    if (account.isAdmin)
        return true;
    return patient.createdById() == qint64(account.uid);
}

bool ClinicPopupOrchestrator::isQuickCaptureActive() const
{
    const CaptureStore* store = m_deps.captureStore;
    return store && !store->sessionId().isEmpty() && store->launchKind() == CaptureLaunchKind::QuickCapture;
}

QString ClinicPopupOrchestrator::currentNavExamId() const
{
    if (!m_deps.navPresenter || !m_callbacks.navigationContext)
        return QString();
    // Goes through the navigation state, so the answer is the exam the buttons refer to, which
    // need not be read as the exam store's current one.
    return navExamId(m_deps.navPresenter->buildNavState(m_callbacks.navigationContext()));
}

// The title is the exam's creation time; one created at 09:05:07 gets a title ending in _090507.
// An empty result covers a missing store, no exam, an exam absent from the records and a time that
// does not parse, and handleFavoriteNavClicked then leaves the editor closed.
QString ClinicPopupOrchestrator::favoriteTitleForCurrentExam() const
{
    if (!m_deps.examStore)
        return QString();
    const QString examId = currentNavExamId();
    if (examId.isEmpty())
        return QString();
    const QList<CommonExamListExamRecord> records = m_deps.examStore->examRecords();
    for (const CommonExamListExamRecord& record : records) {
        if (record.examId != examId)
            continue;
        const QDateTime created = parseDateTimeText(record.createdAt);
        return created.isValid() ? created.toString(QStringLiteral("yyyyMMdd_HHmmss")) : QString();
    }
    return QString();
}

// Presents captures still pending in the session as exam items, so the audio popup can list them
// the way it lists stored ones. The kind derived from the file path both filters the captures and
// becomes the item type.
QList<ExamItemEntity> ClinicPopupOrchestrator::pendingAudioItems() const
{
    QList<ExamItemEntity> items;
    if (!m_deps.captureStore)
        return items;
    const QList<CaptureEntity> pending = m_deps.captureStore->pendingCaptures();
    for (const CaptureEntity& capture : pending) {
        const int kind = mediaKindFromPath(capture.filePath());
        if (!isAudioMediaKind(kind))
            continue;
        ExamItemEntity item;
        item.setId(capture.id());
        item.setItemLocalPath(capture.filePath());
        item.setName(QFileInfo(capture.filePath()).fileName());
        item.setItemType(kind);
        item.setCreatedAt(capture.createdAt());
        items << item;
    }
    return items;
}

QString ClinicPopupOrchestrator::captureAudioFolder(const QString& sessionId)
{
    return QDir(captureSessionDir(sessionId)).filePath(QStringLiteral("audios"));
}

// On false the caller must return without changing anything: the retry runs the whole calling
// method again, including its checks. It may come after this object is gone, which is why callers
// capture a QPointer instead of this.
bool ClinicPopupOrchestrator::guard(ClinicNavigationRequest request, std::function<void()> retry)
{
    if (!m_callbacks.navigationGuard)
        return true;
    return m_callbacks.navigationGuard(request, std::move(retry));
}

// An open capture session of any launch kind is enough; without one, the exam store must have a
// current exam.
bool ClinicPopupOrchestrator::hasTarget() const
{
    if (isQuickCaptureActive())
        return true;
    if (m_deps.captureStore && !m_deps.captureStore->sessionId().isEmpty())
        return true;
    return m_deps.examStore && !m_deps.examStore->currentExamId().isEmpty();
}

void ClinicPopupOrchestrator::refreshNavigation()
{
    if (m_callbacks.refreshNavigation)
        m_callbacks.refreshNavigation();
}

QString ClinicPopupOrchestrator::currentPatientId() const
{
    return m_callbacks.currentPatientId ? m_callbacks.currentPatientId() : QString();
}

PatientEntity ClinicPopupOrchestrator::currentPatient() const
{
    return m_callbacks.currentPatient ? m_callbacks.currentPatient() : PatientEntity();
}

void ClinicPopupOrchestrator::showExamnationList()
{
    if (!m_deps.examListPopup || !buttonUsable(m_deps.examListAnchor))
        return;
    const QPointer<ClinicPopupOrchestrator> self(this);
    // Asked before togglePopup, so a postponed request does not close the open popup or mark the
    // list as current.
    if (!guard(OpenExamList, [self] {
            if (self)
                self->showExamnationList();
        }))
        return;
    if (!togglePopup(ExamListPopup))
        return;
    // Must follow togglePopup, since syncExamnationList returns early unless the exam list is the
    // current popup.
    syncExamnationList();
    if (m_deps.anchoredPopupHost)
        m_deps.anchoredPopupHost->showAnchored(m_deps.examListPopup, m_deps.examListAnchor.container,
                                               m_deps.examListAnchor.button);
}

void ClinicPopupOrchestrator::showExamDescription()
{
    if (!m_deps.descriptionPopup || !buttonUsable(m_deps.descriptionAnchor))
        return;
    // The button may still be enabled after its session or exam has gone; the refresh gives the
    // workspace a chance to correct it.
    if (!hasTarget()) {
        refreshNavigation();
        return;
    }
    const QPointer<ClinicPopupOrchestrator> self(this);
    if (!guard(OpenExamDescription, [self] {
            if (self)
                self->showExamDescription();
        }))
        return;
    if (!togglePopup(ExamDescriptionPopup))
        return;
    if (isQuickCaptureActive() && m_deps.captureStore) {
        // The target goes along with the text, and reopenExamDescription later compares the
        // popup's target with the one valid then.
        m_deps.descriptionPopup->setText(m_deps.captureStore->pendingDescription(), descriptionTarget());
        m_deps.descriptionPopup->setEditable(canEditCurrentPatient());
    } else if (m_deps.examStore) {
        m_deps.descriptionPopup->setText(m_deps.examStore->currentExamDescription(), descriptionTarget());
        m_deps.descriptionPopup->setEditable(canEditCurrentPatient());
    }
    if (m_deps.anchoredPopupHost)
        m_deps.anchoredPopupHost->showAnchored(m_deps.descriptionPopup, m_deps.descriptionAnchor.container,
                                               m_deps.descriptionAnchor.button);
}

void ClinicPopupOrchestrator::showExamAudioDescription()
{
    if (!m_deps.audioPopup || !buttonUsable(m_deps.audioAnchor))
        return;
    if (!hasTarget()) {
        refreshNavigation();
        return;
    }
    const QPointer<ClinicPopupOrchestrator> self(this);
    if (!guard(OpenExamAudio, [self] {
            if (self)
                self->showExamAudioDescription();
        }))
        return;
    if (!togglePopup(ExamAudioPopup))
        return;
    // Filled before it is shown, so the items of the exam viewed earlier do not appear first.
    syncExamAudios();
    if (m_deps.anchoredPopupHost)
        m_deps.anchoredPopupHost->showAnchored(m_deps.audioPopup, m_deps.audioAnchor.container,
                                               m_deps.audioAnchor.button);
}

void ClinicPopupOrchestrator::handleFavoriteNavClicked()
{
    if (!m_deps.examStore || !m_deps.favoritePopup || !m_deps.anchoredPopupHost)
        return;
    const QPointer<ClinicPopupOrchestrator> self(this);
    if (!guard(EditFavorite, [self] {
            if (self)
                self->handleFavoriteNavClicked();
        }))
        return;
    // Built after the guard, because settling a capture session can change which exam the buttons
    // refer to. Without a presenter or context the default state is judged instead.
    ClinicNavState state;
    if (m_deps.navPresenter && m_callbacks.navigationContext)
        state = m_deps.navPresenter->buildNavState(m_callbacks.navigationContext());
    const int buttonState = navButtonStates(state)[NavFavorite];
    // Both states accept the click: a checked button has to stay clickable for a favorite to be
    // removed.
    if (buttonState != NavButtonEnabled && buttonState != NavButtonChecked) {
        refreshNavigation();
        return;
    }
    const QString examId = currentNavExamId();
    if (examId.isEmpty()) {
        refreshNavigation();
        CommonMessageBox::information(m_deps.view, tr("Info"),
                                      tr("Save the capture to a patient before adding it to favorites."));
        return;
    }
    if (isNavExamFavorite(state)) {
        refreshNavigation();
        // The question runs its own event loop, in which this object or the coordinator can be
        // destroyed; hence the test of self before any member is read, and of the coordinator
        // after it.
        const int answer = CommonMessageBox::question(nullptr, tr("Remove"),
                                                      tr("Do you want to remove this case from favorites list?"));
        if (!self)
            return;
        if (answer == CommonMessageBox::AcceptButton && m_deps.examCoordinator)
            m_deps.examCoordinator->removeCurrentExamFavorite();
        return;
    }
    // Worked out before togglePopup, so an exam without a usable title leaves an open popup alone.
    const QString title = favoriteTitleForCurrentExam();
    if (title.isEmpty()) {
        refreshNavigation();
        return;
    }
    if (!togglePopup(ExamFavoritePopup))
        return;
    emit pendingFavoriteTitleChanged(title);
    m_deps.favoritePopup->setExamTitle(title);
    // The editor is reused for every exam; clearing it keeps the text typed for an earlier one
    // from being carried over.
    m_deps.favoritePopup->setDescription(QString());
    m_deps.anchoredPopupHost->showAnchored(m_deps.favoritePopup, m_deps.favoriteAnchor.container,
                                           m_deps.favoriteAnchor.button);
}

void ClinicPopupOrchestrator::syncExamnationList()
{
    ExamnationList* list = m_deps.examListPopup;
    const ExamStore* store = m_deps.examStore;
    // Store signals arrive whether or not the list is open. While it is not current they are
    // dropped, and showExamnationList fills it afresh on opening.
    if (!list || !store || !m_deps.popupController || !m_deps.popupController->isCurrentPopup(ExamListPopup))
        return;
    list->setExamRecords(store->examRecords());
    list->setCurrentExamId(store->currentExamId());
    list->setCheckedExamIds(store->checkedExamIds());
    list->setDeleteEnabled(canEditCurrentPatient());
}

// Unlike the exam list, the description is updated even when its popup is not current. With
// neither store to read from, text and edit state stay as they are.
void ClinicPopupOrchestrator::syncExamDescription()
{
    ExamDescription* popup = m_deps.descriptionPopup;
    if (!popup)
        return;
    if (isQuickCaptureActive() && m_deps.captureStore)
        popup->setText(m_deps.captureStore->pendingDescription(), descriptionTarget());
    else if (m_deps.examStore)
        popup->setText(m_deps.examStore->currentExamDescription(), descriptionTarget());
    else
        return;
    popup->setEditable(canEditCurrentPatient());
}

QString ClinicPopupOrchestrator::descriptionTarget() const
{
    return ClinicSessionBridge::descriptionTarget(m_deps.captureStore, m_deps.examStore);
}

void ClinicPopupOrchestrator::reopenExamDescription()
{
    // Only over what the text was typed for; a panel left closed keeps both
    // texts itself.
    ExamDescription* popup = m_deps.descriptionPopup;
    if (!popup || popup->isVisible() || !m_deps.anchoredPopupHost || !buttonUsable(m_deps.descriptionAnchor)
        || popup->target() != descriptionTarget())
        return;
    // togglePopup would close a popup that is already current, so it is called only when another
    // one, or none, is.
    if (m_deps.popupController && !m_deps.popupController->isCurrentPopup(ExamDescriptionPopup)
        && !togglePopup(ExamDescriptionPopup))
        return;
    // The text is deliberately not set again: filling from the stores here would replace what was
    // typed before the question.
    m_deps.anchoredPopupHost->showAnchored(popup, m_deps.descriptionAnchor.container, m_deps.descriptionAnchor.button);
}

void ClinicPopupOrchestrator::syncExamAudios()
{
    ExamAudioDescription* popup = m_deps.audioPopup;
    if (!popup)
        return;
    const CaptureStore* capture = m_deps.captureStore;
    // The session's own recordings are used for a quick capture or a session without a target
    // exam. A session started for an existing exam takes the other branch and shows that store's
    // audio notes.
    const bool captureMode = capture && !capture->sessionId().isEmpty()
                             && (capture->launchKind() == CaptureLaunchKind::QuickCapture
                                 || capture->targetExam().id().isEmpty());
    if (captureMode) {
        // The ids are cleared so that the popup does not stay tied to the exam it showed before;
        // the session folder takes their place. The other branch does the reverse and clears the
        // folder.
        popup->setPatientId(QString());
        popup->setExamId(QString());
        popup->setAudioFolder(captureAudioFolder(capture->sessionId()));
        popup->setAudioItems(pendingAudioItems());
    } else {
        const ExamStore* store = m_deps.examStore;
        if (!store)
            return;
        popup->setAudioFolder(QString());
        popup->setPatientId(store->currentPatientId());
        popup->setExamId(store->currentExamId());
        popup->setAudioItems(store->currentExamAudios());
    }
    popup->setRecordingEnabled(canEditCurrentPatient());
}

void ClinicPopupOrchestrator::handleExamActivatedFromList(const QString& examId)
{
    if (examId.isEmpty())
        return;
    const QPointer<ClinicPopupOrchestrator> self(this);
    // The id is captured by value because the signal's reference may no longer be valid when the
    // retry runs.
    if (!guard(OpenExamList, [self, examId] {
            if (self)
                self->handleExamActivatedFromList(examId);
        }))
        return;
    // Listeners connected directly have handled the new exam by the time the popups are closed
    // below.
    emit examActivatedFromList(examId);
    if (m_deps.anchoredPopupHost)
        m_deps.anchoredPopupHost->hideCurrent();
    if (m_deps.popupController)
        m_deps.popupController->closeCurrentPopup();
    syncExamnationList();
}

void ClinicPopupOrchestrator::handleExamDeleteFromList(const QString& examId)
{
    // The right to edit is checked again here, apart from the list's own delete switch, so a
    // request sent while that switch is out of date is still refused.
    if (examId.isEmpty() || !m_deps.examCoordinator || !canEditCurrentPatient())
        return;
    const QPointer<ClinicPopupOrchestrator> self(this);
    const int answer = CommonMessageBox::question(
        m_deps.view, tr("Delete"),
        tr("All data under this examination will be deleted permanently. Make sure you want to continue deleting?"),
        tr("Delete"), tr("Cancel"));
    // The coordinator is tested a second time because it can be destroyed while the question is
    // open; anything but the accept button leaves the exam in place.
    if (!self || answer != CommonMessageBox::AcceptButton || !m_deps.examCoordinator)
        return;
    m_deps.examCoordinator->deleteExam(examId);
    syncExamnationList();
}
