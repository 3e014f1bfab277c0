/*
 * Wires the exam page, the media session and the description editor to the store and the
 * coordinator, and computes file names for exports. Store signals only set pending flags; a timer
 * then reads the current store values and pushes them to the widgets. While the binder is inactive
 * those signals are dropped, and setActive pushes the full state on return. Dialogs and checks may
 * outlive the binder, so the code after them goes through QPointers. Connections made in bind are
 * kept in one list, which unbind needs to undo them.
 */
#include "modules/exam/ExamUiBinder.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/utils/PerfTraceScope.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamMediaSession.h"
#include "exam_views/ExamPageWidget.h"
#include "imaging/UnsavedAnalysisCheck.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/exam/ExamFileDialogs.h"
#include "services/TemplateService.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

namespace {

// Subscribing and unsubscribing must use the same name, so both take it from here.
const QString templatesChangedEvent = QStringLiteral("EVENT_TEMPLATES_CHANGED");

// Tells whether a text can serve as a plain file name inside a folder. Separators are refused as
// well, which keeps the name from reaching another directory.
bool usableFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    return true;
}

// The last path segment, for either separator: a display name from the
// server or a stored path must not lead out of the chosen folder.
QString lastSegment(const QString& text)
{
    // The later of the two separators wins: in "a/b\c.png" they stand at 1 and 3, so "c.png"
    // remains. Without a separator both searches give -1 and the text is returned whole; a text
    // that ends in a separator gives an empty string, which usableFileName then refuses.
    const qsizetype cut = qMax(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? text : text.mid(cut + 1);
}

}  // namespace

// Returns exactly one name per item, in the same order, because the export pairs items and names
// by index. Each candidate is reduced to its last segment before it is checked, and "media" is the
// last resort when the item id is not usable either.
QStringList exportFileNames(const QList<CommonExamListMediaItem>& items)
{
    QStringList names;
    QSet<QString> taken;
    for (const CommonExamListMediaItem& item : items) {
        QString name = item.displayName;
        if (name.isEmpty())
            name = item.localPath;
        name = lastSegment(name);
        if (!usableFileName(name))
            name = lastSegment(item.itemId);
        if (!usableFileName(name))
            name = QStringLiteral("media");
        QString unique = name;
        if (taken.contains(unique)) {
            // The number goes before the suffix: three items named "a.png" become "a.png", "a
            // (2).png" and "a (3).png". A dot at position 0 does not start a suffix, so a second
            // ".png" becomes ".png (2)". Counting goes on past names that other items already
            // hold: after "a.png" and "a (2).png", another "a.png" becomes "a (3).png".
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            const QString base = dot > 0 ? name.left(dot) : name;
            const QString suffix = dot > 0 ? name.mid(dot) : QString();
            for (int n = 2; taken.contains(unique); ++n)
                unique = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        }
        taken.insert(unique);
        names << unique;
    }
    return names;
}

ExamUiBinder::ExamUiBinder(ExamPageWidget* page, ExamDescription* description, ExamStore* store,
                           ExamCoordinator* coordinator, ExamMediaSession* session, QObject* parent)
    : UiBinderBase(parent)
    , m_page(page)
    , m_description(description)
    , m_store(store)
    , m_coordinator(coordinator)
    , m_session(session)
    , m_syncTimer(new QTimer(this))
{
    // Single shot, so each burst of store changes gives one run, and the timer rests until
    // markPending starts it again.
    m_syncTimer->setSingleShot(true);
    m_syncTimer->setInterval(syncIntervalMs);
    connect(m_syncTimer, &QTimer::timeout, this, &ExamUiBinder::applyCoalescedUiSync);
}

ExamUiBinder::~ExamUiBinder()
{
    // Some connections use the session, the coordinator or the description as context while their
    // lambdas capture this binder. Qt would not remove those when the binder dies, so they have to
    // be disconnected here.
    unbind();
}

// Records that one part of the page is out of date. While inactive nothing is recorded, since
// setActive pushes everything when the page returns.
void ExamUiBinder::markPending(bool* flag)
{
    if (!m_active)
        return;
    *flag = true;
    // A running timer is not restarted. Restarting it on each change would keep delaying the
    // update as long as changes arrive faster than the interval.
    if (m_bound && !m_syncTimer->isActive())
        m_syncTimer->start();
}

void ExamUiBinder::bind()
{
    // A second call while bound does nothing, which prevents duplicate connections. The page and
    // the store are required; the coordinator, session and description are optional, and their
    // connections are left out when they are null.
    if (m_bound || !m_page || !m_store)
        return;
    ExamStore* store = m_store;
    m_connections << connect(store, &ExamStore::displayedExamRecordsChanged, this,
                             [this] { markPending(&m_recordsPending); });
    m_connections << connect(store, &ExamStore::currentExamIdChanged, this,
                             [this] { markPending(&m_currentExamPending); });
    m_connections << connect(store, &ExamStore::currentMediaItemChanged, this,
                             [this] { markPending(&m_mediaPending); });

    CommonExamList* list = m_page->examList();
    if (list && m_coordinator) {
        m_connections << connect(list, &CommonExamList::currentExamChanged, this, [this](const QString& examId) {
            if (!m_coordinator || !m_session)
                return;
            // The list marks the clicked exam at once; when the examiner
            // stays on the open one, the list goes back to it.
            const QPointer<ExamUiBinder> self(this);
            runAfterAnalysisCheck(
                [coordinator = m_coordinator, examId] {
                    if (coordinator)
                        coordinator->openExam(examId);
                },
                [self] {
                    if (self && self->m_page && self->m_store)
                        self->m_page->setCurrentExamId(self->m_store->currentExamId());
                });
        });
        m_connections << connect(list, &CommonExamList::mediaItemActivated, this,
                                 &ExamUiBinder::openActivatedMediaItem);
        m_connections << connect(list, &CommonExamList::deleteRequested, this, &ExamUiBinder::confirmDelete);
    }
    if (list && m_session) {
        // Checked items reach the session only while the page is active; what changes in the
        // meantime is made up for by pushAll(true) in setActive.
        m_connections << connect(list, &CommonExamList::selectionChanged, m_session, [this] {
            if (m_active && m_page && m_page->examList() && m_session)
                m_session->setMediaItems(m_page->examList()->checkedMediaItemsInListOrder());
        });
        if (m_active)
            m_session->setMediaItems(list->checkedMediaItemsInListOrder());
    }

    // The checked items were already handed to the session just above, so this first push leaves
    // them out.
    if (m_active)
        pushAll(false);

    if (m_session && m_coordinator) {
        ExamMediaSession* session = m_session;
        ExamCoordinator* coordinator = m_coordinator;
        m_connections << connect(coordinator, &ExamCoordinator::mediaIoBusyChanged, session,
                                 &ExamMediaSession::setSaving);
        m_connections << connect(session, &ExamMediaSession::tbutRecorded, coordinator,
                                 [coordinator](const CommonExamListMediaItem& item, qint64 start, qint64 tbut) {
                                     coordinator->updateMediaTbut(item, start, tbut);
                                 });
        m_connections << connect(session, &ExamMediaSession::saveMeiboAnalysisRequested, this, [this] {
            if (m_coordinator && m_session)
                m_coordinator->saveMeiboAnalysisFromSession(m_session);
        });
        // A metadata choice is written only while this page is active, so an inactive page cannot
        // change the current media item.
        m_connections << connect(session, &ExamMediaSession::metadataSelected, coordinator,
                                 [this, coordinator](const QString& oculus, const QString& eyelid) {
                                     if (m_active)
                                         coordinator->updateCurrentMediaMetadata(oculus, eyelid);
                                 });
        m_connections << connect(session, &ExamMediaSession::uploadRequested, this,
                                 qOverload<>(&ExamUiBinder::showImportMediaDialog));
        // The raw pointers are sound here because the session is the sender and the coordinator
        // the context: Qt drops the connection when either is destroyed. The image source is read
        // when the signal arrives, and an empty path imports nothing.
        m_connections << connect(session, &ExamMediaSession::editedImageSaved, coordinator,
                                 [coordinator, session](const QString& path, const QString& sourceType) {
                                     if (!path.isEmpty())
                                         coordinator->importEditedImageToCurrentExam(
                                             path, sourceType, session->editedImageSource());
                                 });
        m_connections << connect(session, &ExamMediaSession::downloadRequested, coordinator,
                                 [this](const QList<CommonExamListMediaItem>& items) { showExportMediaDialog(items); });
        // A refused change: the media area shows the stored item again.
        m_connections << connect(coordinator, &ExamCoordinator::mediaItemSaveFailed, session,
                                 &ExamMediaSession::syncMediaItem);
    }

    if (m_description) {
        m_connections << connect(m_description, &ExamDescription::addTemplateRequested, this,
                                 &ExamUiBinder::handleAddTemplateRequested);
        // The text is put back only if the exam whose save failed is still the current one;
        // otherwise the editor already shows another exam, whose text would be overwritten.
        if (m_coordinator)
            m_connections << connect(m_coordinator, &ExamCoordinator::descriptionSaveFailed, m_description,
                                     [this](const QString& examId) {
                                         if (m_description && m_store && m_store->currentExamId() == examId)
                                             m_description->restoreCommittedText(m_store->currentExamDescription());
                                     });
        m_templatesSubscribed = subscribeEvent(templatesChangedEvent, this, &ExamUiBinder::handleTemplatesChanged);
        // The event only announces later changes, so the first template list is requested
        // directly. The handler ignores both arguments.
        handleTemplatesChanged(QString(), QVariant());
    }
    m_bound = true;
}

// Returns the binder to its unbound state, so that bind can be called again. The active flag is
// left as it is.
void ExamUiBinder::unbind()
{
    if (!m_bound)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_templatesSubscribed)
        unsubscribeEvent(templatesChangedEvent, this, &ExamUiBinder::handleTemplatesChanged);
    m_templatesSubscribed = false;
    // A run already scheduled must not fire after unbinding, and flags left set would carry an old
    // change into the next binding.
    m_syncTimer->stop();
    m_recordsPending = m_currentExamPending = m_mediaPending = false;
    m_bound = false;
}

// Pushes the complete store state at once, without looking at the pending flags, in the same order
// as the coalesced run: records, current exam, then media item.
void ExamUiBinder::pushAll(bool withCheckedItems)
{
    if (!m_page || !m_store)
        return;
    m_page->showExamRecords(m_store->displayedExamRecords());
    m_page->setCurrentExamId(m_store->currentExamId());
    const CommonExamListMediaItem item = m_store->currentMediaItem();
    if (CommonExamList* list = m_page->examList()) {
        list->setCurrentMediaId(item.itemId);
        if (withCheckedItems && m_session)
            m_session->setMediaItems(list->checkedMediaItemsInListOrder());
    }
    if (m_session)
        m_session->syncMediaItem(item);
}

// Values are read from the store now and not when the signal came, so several changes within one
// interval lead to a single update with the latest state. Parts without a flag are skipped, which
// spares rebuilding the record list when only the media item changed.
void ExamUiBinder::applyCoalescedUiSync()
{
    PerfTraceScope whole(QStringLiteral("ExamUiBinder::applyCoalescedUiSync"));
    if (m_active && m_bound && m_page && m_store) {
        if (m_recordsPending) {
            PerfTraceScope step(QStringLiteral("ExamUiBinder::sync.showExamRecords"));
            m_page->showExamRecords(m_store->displayedExamRecords());
        }
        if (m_currentExamPending) {
            PerfTraceScope step(QStringLiteral("ExamUiBinder::sync.setCurrentExamId"));
            m_page->setCurrentExamId(m_store->currentExamId());
        }
        if (m_mediaPending) {
            PerfTraceScope step(QStringLiteral("ExamUiBinder::sync.media"));
            const CommonExamListMediaItem item = m_store->currentMediaItem();
            if (m_page->examList())
                m_page->examList()->setCurrentMediaId(item.itemId);
            if (m_session)
                m_session->syncMediaItem(item);
        }
    }
    // The flags are cleared even if the page was inactive or gone, so an old request does not
    // linger; reactivation pushes everything anyway.
    m_recordsPending = m_currentExamPending = m_mediaPending = false;
}

// The session is told of the change even when the binder is not bound; the widgets are refreshed
// only when it is. Setting the state it already has does nothing.
void ExamUiBinder::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_session) {
        m_session->setMetadataEditingEnabled(active);
        m_session->setPageShown(active);
    }
    // Store changes and checkbox changes were ignored while inactive, so the full state is pushed,
    // including the checked items.
    if (active && m_bound && m_page && m_store)
        pushAll(true);
}

bool ExamUiBinder::hasUnsavedMeiboAnalysis() const
{
    return m_session && m_session->hasUnsavedAnalysis();
}

void ExamUiBinder::runAfterAnalysisCheck(std::function<void()> action, std::function<void()> stayed)
{
    // The question is asked later, when the session or the coordinator may be gone. The callbacks
    // therefore hold guarded pointers of their own and do not read members of this binder.
    const QPointer<ExamMediaSession> session = m_session;
    const QPointer<ExamCoordinator> coordinator = m_coordinator;
    auto discard = [session] {
        if (session)
            session->discardUnsavedAnalysis();
    };
    // When the analysis can no longer be saved, the completion still gets false, so whoever waits
    // for the result is not left hanging.
    auto save = [session, coordinator](std::function<void(bool)> completion) {
        if (coordinator && session)
            coordinator->saveMeiboAnalysisFromSession(session, std::move(completion));
        else if (completion)
            completion(false);
    };
    runAfterUnsavedAnalysisCheckLater(
        this, m_page, [session] { return session && session->hasUnsavedAnalysis(); },
        {discard, save, std::move(action), std::move(stayed)});
}

void ExamUiBinder::openActivatedMediaItem(const QString& examId, const QString& itemId)
{
    if (!m_coordinator || !m_session)
        return;
    // Opening the item that is already shown does not leave it, so its unsaved analysis is not at
    // risk and no question is needed.
    if (itemId == m_session->currentItem().itemId) {
        m_coordinator->openMediaItem(examId, itemId);
        return;
    }
    runAfterAnalysisCheck([coordinator = m_coordinator, examId, itemId] {
        if (coordinator)
            coordinator->openMediaItem(examId, itemId);
    });
}

void ExamUiBinder::confirmDelete(const QList<CommonExamListMediaItem>& items)
{
    if (!m_coordinator || items.isEmpty())
        return;
    // The question runs an event loop of its own, under which the workspace
    // and this binder may go away.
    const QPointer<ExamUiBinder> self(this);
    const int answer = CommonMessageBox::question(m_page, tr("Delete"),
                                                  tr("Are you sure you want to delete the selected media?"),
                                                  tr("Delete"), tr("Cancel"), 12);
    // The binder is tested first: if it died during the question, reading m_coordinator would
    // touch freed memory.
    if (!self || answer != CommonMessageBox::AcceptButton || !m_coordinator)
        return;
    // A local guarded pointer is used because the member disappears with the binder. Both are
    // tested before each deletion, since the previous one may have caused either to be destroyed.
    const QPointer<ExamCoordinator> coordinator = m_coordinator;
    for (const CommonExamListMediaItem& item : items) {
        if (!self || !coordinator)
            return;
        coordinator->deleteExamMediaItem(item.itemId);
    }
}

// Without an open exam the id is empty, and the other overload answers with a notice instead of a
// file chooser.
void ExamUiBinder::showImportMediaDialog()
{
    if (m_store)
        showImportMediaDialog(m_store->currentExamId());
}

void ExamUiBinder::showImportMediaDialog(const QString& examId)
{
    if (!m_store || !m_coordinator)
        return;
    if (examId.isEmpty()) {
        CommonMessageBox::information(m_page, tr("Import"), tr("Select an exam before importing media."), QString(),
                                      CommonMessageBox::AcceptButton);
        return;
    }
    // The chooser runs an event loop of its own, under which the workspace
    // and this binder may go away.
    const QPointer<ExamUiBinder> self(this);
    const QStringList files = examdialogs::chooseFiles(
        m_page, tr("Import Media"), QString(),
        tr("Media (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)"));
    // The exam id is the one given before the chooser opened, so the files go to that exam even if
    // the current exam has changed since.
    if (self && !files.isEmpty() && m_coordinator)
        m_coordinator->importMediaToExam(examId, files, QStringLiteral("imported"));
}

void ExamUiBinder::showExportMediaDialog(const QList<CommonExamListMediaItem>& items)
{
    if (!m_coordinator || items.isEmpty())
        return;
    AppSettings& settings = AppSettings::instance();
    const bool alwaysAsk = settings.value(QStringLiteral("user_export_always_ask"), true).toBool();
    const QString storedFolder = settings.value(QStringLiteral("user_export_folder"), QString()).toString();
    // The stored folder is used directly only when asking is switched off; by default the user is
    // asked. If it is blank, trimming leaves an empty string and the chooser opens after all. The
    // folder chosen there is not written back to the settings.
    QString folder = alwaysAsk ? QString() : storedFolder.trimmed();
    // The chooser, and the notice a failed export shows, run event loops of
    // their own, under which the workspace and this binder may go away.
    const QPointer<ExamUiBinder> self(this);
    if (folder.isEmpty()) {
        folder = examdialogs::chooseFolder(m_page, tr("Choose Download Folder"), storedFolder);
        if (!self || folder.isEmpty())
            return;
    }
    const bool watermark = settings.value(QStringLiteral("user_is_export_watermark"), false).toBool();
    const QString hospital = HospitalInfoEntity(GlobalConfig::instance().hospitalInfo()).hospitalName();
    QList<CommonExamListMediaItem> exported;
    // Items without an id are left out before the names are made, so that exported and names keep
    // the same length and index i refers to the same item in both.
    for (const CommonExamListMediaItem& item : items)
        if (!item.itemId.isEmpty())
            exported << item;
    const QStringList names = exportFileNames(exported);
    const QDir target(folder);
    const QPointer<ExamCoordinator> coordinator = m_coordinator;
    for (qsizetype i = 0; i < exported.size(); ++i) {
        // An earlier export may have shown a notice with its own event loop, so both pointers are
        // tested again before each item.
        if (!self || !coordinator)
            return;
        coordinator->exportMediaItem(exported.at(i), target.filePath(names.at(i)), watermark, hospital);
    }
}

void ExamUiBinder::handleAddTemplateRequested(const QString& text)
{
    // Blank text is ignored, but other text is posted as typed, with its surrounding spaces.
    if (text.trimmed().isEmpty())
        return;
    EventManager::instance().postEvent(QStringLiteral("EXAM_ADD_TEMPLATE"), text);
}

// Reloads the template list, sorted by id, and does not look at what the event carried.
void ExamUiBinder::handleTemplatesChanged(const QString& /*eventName*/, const QVariant& /*data*/)
{
    if (!m_description)
        return;
    // The answer may arrive after the binder or the editor is gone, so both are tested before the
    // templates are set.
    const QPointer<ExamUiBinder> self(this);
    TemplateService::instance().searchPage(0, 100, QStringLiteral("id"), QStringLiteral("ASC"), QString(),
                                           [self](const QList<TemplateEntity>& templates, int) {
                                               if (self && self->m_description)
                                                   self->m_description->setTemplates(templates);
                                           });
}
