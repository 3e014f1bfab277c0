// The session bridge over the real capture and exam stores and
// coordinators and the real description and audio panels; the two use-case
// layers only record which operation each action reached.
#include "modules/clinic/ClinicSessionBridge.h"

#include "app/GlobalConfig.h"
#include "audio/MicphoneRecoder.h"
#include "exam_views/ExamAudioDescription.h"
#include "exam_views/ExamAudioWidget.h"
#include "exam_views/ExamDescription.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "support/TestMain.h"

#include "RecordingUseCases.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using namespace clinictest;

// The id matches the patient id in exam() and the one init() sets in the exam store. The creator
// id 7 equals the uid of the account set in initTestCase().
PatientEntity patient()
{
    PatientEntity p;
    p.setId(QStringLiteral("p-1"));
    p.setCreatedById(7);
    return p;
}

// All exams belong to patient p-1 and share one creation time, so they differ only in id and
// device. The device stays empty unless a test names one.
ExamEntity exam(const QString& id, const QString& device = QString())
{
    ExamEntity e;
    e.setId(id);
    e.setPatientId(QStringLiteral("p-1"));
    e.setDevice(device);
    e.setCreatedAt(QStringLiteral("2026-03-04 10:11:12"));
    return e;
}

// The path is derived from the id, so "v-1" gives "v-1.mp4" and two videos never share a file.
CommonExamListMediaItem video(const QString& id)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.isVideo = true;
    item.oculus = QStringLiteral("OD");
    item.localPath = id + QStringLiteral(".mp4");
    return item;
}

// The situations a panel action can meet: a quick capture, a live stream without and with its
// exam, and a capture into an existing exam.
enum Session { Quick, LivePending, LiveKnown, Existing };

// Where an action ended: "capture <operation>" or "exam <operation>".
QString destination(const QStringList& captureCalls, const QStringList& examCalls, const QStringList& wanted)
{
    // Calls match by the start of their text, since the recorded text goes on with arguments:
    // "updateExamDescription e-open" is found by "updateExamDescription" and returned as "exam
    // updateExamDescription e-open". Calls outside the wanted list are dropped, and an empty
    // result means that none of the wanted operations was reached.
    QStringList reached;
    for (const QString& call : captureCalls) {
        for (const QString& w : wanted)
            if (call.startsWith(w))
                reached << QStringLiteral("capture ") + call;
    }
    for (const QString& call : examCalls) {
        for (const QString& w : wanted)
            if (call.startsWith(w))
                reached << QStringLiteral("exam ") + call;
    }
    // Every match is kept, so an action that reaches two places or one place twice gives a joined
    // text and fails the comparison. Capture calls come first whatever the real order was.
    return reached.join(QStringLiteral(", "));
}

}  // namespace

// Each test drives the bridge from outside, by emitting the signals of the real panels and
// coordinators or by changing a store, and then reads the recorded calls, the stores or the
// bridge's own signals.
class TestClinicSessionBridge : public QObject
{
    Q_OBJECT

private slots:
    // Account and patient live in a process-wide object and are set once for all tests; cleanup()
    // doesn't reset them, so a test that changes them would affect the ones after it.
    void initTestCase()
    {
        UserAccount user;
        user.account = QStringLiteral("doc");
        user.uid = 7;
        GlobalConfig::instance().setCurrentUserAccount(user);
        GlobalConfig::instance().setCurrentPatientInfo(patient());
    }

    // Stores and call recorders come first, because the coordinators take raw pointers to them,
    // and the bridge comes last, because it points to all the rest.
    void init()
    {
        m_captureStore = std::make_unique<CaptureStore>();
        m_examStore = std::make_unique<ExamStore>();
        m_captureCalls = std::make_unique<CaptureCalls>();
        m_examCalls = std::make_unique<ExamCalls>();
        m_capture = std::make_unique<CaptureCoordinator>(m_captureStore.get(), m_captureCalls.get());
        m_exam = std::make_unique<ExamCoordinator>(m_examStore.get(), m_examCalls.get());
        m_description = std::make_unique<ExamDescription>();
        m_audio = std::make_unique<ExamAudioDescription>();
        ClinicSessionBridge::Dependencies parts;
        parts.captureCoordinator = m_capture.get();
        parts.captureStore = m_captureStore.get();
        parts.examCoordinator = m_exam.get();
        parts.examStore = m_examStore.get();
        parts.descriptionPanel = m_description.get();
        parts.audioPanel = m_audio.get();
        m_bridge = std::make_unique<ClinicSessionBridge>(parts);
        // Every test starts with a bound bridge. Tests that need silence from it have to call
        // unbind() themselves.
        m_bridge->bind();
        m_examStore->setCurrentPatientId(QStringLiteral("p-1"));
    }

    void cleanup()
    {
        // The bridge goes first, while all the objects it is connected to still exist;
        // coordinators go before the stores and recorders they point to.
        m_bridge.reset();
        m_audio.reset();
        m_description.reset();
        m_exam.reset();
        m_capture.reset();
        m_examCalls.reset();
        m_captureCalls.reset();
        m_examStore.reset();
        m_captureStore.reset();
    }

    // The text columns hold what destination() must return for a committed description, a finished
    // recording and a deleted audio note, in that order.
    void panelActionsGoWhereTheSessionIs_data()
    {
        QTest::addColumn<int>("session");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<int>("audioSyncCount");
        // An exam is open in the exam store in every row.
        QTest::newRow("quick capture") << int(Quick) << "capture saveSessionDescription"
                                       << "capture saveCapture"
                                       << "capture deleteCapture" << 1;
        // The mixed case: the description asks for the session's exam to be made, the recording
        // stays with the capture side, but a deletion already goes to the exam side.
        QTest::newRow("live stream before its exam") << int(LivePending) << "capture ensureExamForCapture"
                                                     << "capture saveCapture"
                                                     << "exam deleteExamItem a-1" << 0;
        // Once the target exam is known, all three actions reach the exam side, just as they do
        // for an existing exam.
        QTest::newRow("live stream with its exam") << int(LiveKnown) << "exam updateExamDescription e-open"
                                                   << "exam addExamAudio e-open"
                                                   << "exam deleteExamItem a-1" << 0;
        QTest::newRow("existing exam") << int(Existing) << "exam updateExamDescription e-open"
                                       << "exam addExamAudio e-open"
                                       << "exam deleteExamItem a-1" << 0;
    }

    void panelActionsGoWhereTheSessionIs()
    {
        QFETCH(int, session);
        QFETCH(QString, description);
        QFETCH(QString, recording);
        QFETCH(QString, deletion);
        QFETCH(int, audioSyncCount);
        switch (session) {
        case Quick:
            m_capture->startQuickCapture();
            break;
        case LivePending:
            m_capture->startPatientLiveStream(patient());
            break;
        case LiveKnown:
            m_capture->startPatientLiveStream(patient());
            // The only difference from LivePending, so the changed destinations of this row come
            // from the target exam alone.
            m_captureStore->setTargetExam(exam(QStringLiteral("e-open")));
            break;
        case Existing:
            m_capture->startExistingExamCapture(patient(), exam(QStringLiteral("e-open")));
            break;
        }
        // Opened after the session has started, so that e-open is the current exam in each row. In
        // the quick and pending rows this shows that the open exam doesn't draw the panel actions
        // away from the session.
        m_exam->openExam(QStringLiteral("e-open"));
        QCOMPARE(m_examStore->currentExamId(), QStringLiteral("e-open"));
        // Each list names all the operations that some row expects for this action, so a call that
        // went to another row's place is seen too and not just missed.
        const QStringList descriptionOps{"saveSessionDescription", "ensureExamForCapture", "updateExamDescription"};
        const QStringList recordingOps{"saveCapture", "addExamAudio"};
        const QStringList deletionOps{"deleteCapture", "deleteExamItem"};

        // Starting the session and opening the exam may have recorded calls of their own; they are
        // removed so that only the panel action is judged.
        m_captureCalls->calls.clear();
        m_examCalls->calls.clear();
        emit m_description->descriptionCommitted(QStringLiteral("dry eye"), filledFor());
        QCOMPARE(destination(m_captureCalls->calls, m_examCalls->calls, descriptionOps), description);

        m_captureCalls->calls.clear();
        m_examCalls->calls.clear();
        MicphoneRecoder recorder;
        emit m_audio->recordingCreated(&recorder, QStringLiteral("/tmp/note.wav"));
        // Announcing a recorder must not store anything yet, because the file is complete only
        // when the recording stops.
        QCOMPARE(destination(m_captureCalls->calls, m_examCalls->calls, recordingOps), QString());
        emit recorder.recordingStopped();
        QCOMPARE(destination(m_captureCalls->calls, m_examCalls->calls, recordingOps), recording);

        m_captureCalls->calls.clear();
        m_examCalls->calls.clear();
        // Created only now, so it counts just the deletion and not the description or the
        // recording above.
        QSignalSpy audioSyncs(m_bridge.get(), &ClinicSessionBridge::examAudiosSyncRequested);
        emit m_audio->audioDeleteRequested(QStringLiteral("a-1"));
        QCOMPARE(destination(m_captureCalls->calls, m_examCalls->calls, deletionOps), deletion);
        // Only the quick capture asks for a refresh of the audio list here; its deletion runs on
        // the capture side.
        QCOMPARE(audioSyncs.count(), audioSyncCount);
    }

    // A commit arrives after the workspace moved on (another exam opened,
    // the session's exam made, the session over): the text goes where it
    // was typed, or nowhere, never to what is open now.
    void aCommitGoesWhereItWasTyped()
    {
        m_examStore->setExamRecords({toCommonExamListExamRecord(exam(QStringLiteral("e-typed")), {}),
                                     toCommonExamListExamRecord(exam(QStringLiteral("e-other")), {})});
        const QStringList descriptionOps{"saveSessionDescription", "ensureExamForCapture", "updateExamDescription"};
        m_exam->openExam(QStringLiteral("e-typed"));
        // The target is taken while e-typed is open, as it would be when the panel is filled.
        // Taking it after the next openExam() would name e-other.
        const QString typedForExam = filledFor();
        m_exam->openExam(QStringLiteral("e-other"));
        m_examCalls->calls.clear();
        emit m_description->descriptionCommitted(QStringLiteral("dry eye"), typedForExam);
        QCOMPARE(destination(m_captureCalls->calls, m_examCalls->calls, descriptionOps),
                 QStringLiteral("exam updateExamDescription e-typed"));

        // Typed in a live session before its exam existed; the exam came.
        m_capture->startPatientLiveStream(patient());
        const QString typedForSession = filledFor();
        // The live session has to yield a target of its own. If it were equal to the exam's, the
        // late commit further down would still find an exam to go to.
        QVERIFY(typedForSession != typedForExam);
        m_captureStore->setTargetExam(exam(QStringLiteral("e-typed")));
        // The session's exam is e-typed while e-other is open, so a bridge that looked at the open
        // exam would send the text to the wrong one.
        m_exam->openExam(QStringLiteral("e-other"));
        m_captureCalls->calls.clear();
        m_examCalls->calls.clear();
        emit m_description->descriptionCommitted(QStringLiteral("MGD"), typedForSession);
        QCOMPARE(destination(m_captureCalls->calls, m_examCalls->calls, descriptionOps),
                 QStringLiteral("exam updateExamDescription e-typed"));

        // The session is over: nothing of it is left to take the text.
        m_captureStore->clearLaunchContext();
        m_captureCalls->calls.clear();
        m_examCalls->calls.clear();
        emit m_description->descriptionCommitted(QStringLiteral("late"), typedForSession);
        QCOMPARE(destination(m_captureCalls->calls, m_examCalls->calls, descriptionOps), QString());
    }

    // The recorder ends its connection: a recording whose recorder is gone
    // reaches no sink, and one recorder reaches it once.
    void aRecordingReachesItsSinkOnceAndNotAfterItsRecorder()
    {
        m_capture->startExistingExamCapture(patient(), exam(QStringLiteral("e-open")));
        m_exam->openExam(QStringLiteral("e-open"));
        m_examCalls->calls.clear();
        auto recorder = std::make_unique<MicphoneRecoder>();
        emit m_audio->recordingCreated(recorder.get(), QStringLiteral("/tmp/one.wav"));
        emit recorder->recordingStopped();
        // The whole list is compared, not just searched, so a second delivery of the same
        // recording would fail here.
        QCOMPARE(m_examCalls->calls, QStringList{"addExamAudio e-open"});
        recorder.reset();
        auto second = std::make_unique<MicphoneRecoder>();
        emit m_audio->recordingCreated(second.get(), QStringLiteral("/tmp/two.wav"));
        // This recorder is destroyed without having reported a stop, so its file must not be
        // added: the list still holds just the first recording's call.
        second.reset();
        QCOMPARE(m_examCalls->calls, QStringList{"addExamAudio e-open"});
    }

    // The live-stream session's exam is made by the first description: the
    // new exam joins the list, opens, and then takes the description.
    void theSessionExamMadeByADescriptionJoinsTheListAndTakesIt()
    {
        // One exam is listed beforehand, so the test can tell joining the list from replacing it.
        m_examStore->setExamRecords({toCommonExamListExamRecord(exam(QStringLiteral("e-old")), {})});
        m_capture->startPatientLiveStream(patient());
        // The exam the capture side gets back when it asks for the session's exam; set before the
        // commit, because the request is made during it.
        m_captureCalls->ensuredExam = exam(QStringLiteral("e-new"), QStringLiteral("Orvanta"));
        QSignalSpy listSyncs(m_bridge.get(), &ClinicSessionBridge::examListSyncRequested);
        m_examCalls->calls.clear();
        emit m_description->descriptionCommitted(QStringLiteral("dry eye"), filledFor());
        QCOMPARE(listSyncs.count(), 1);
        const QList<CommonExamListExamRecord> records = m_examStore->examRecords();
        QCOMPARE(records.size(), 2);
        // The new exam goes in front of the older one and starts without media.
        QCOMPARE(records.at(0).examId, QStringLiteral("e-new"));
        QVERIFY(records.at(0).mediaItems.isEmpty());
        QCOMPARE(records.at(1).examId, QStringLiteral("e-old"));
        QCOMPARE(m_examStore->currentExamId(), QStringLiteral("e-new"));
        // Only searched for, because opening the new exam may record further calls beside the
        // description update.
        QVERIFY(m_examCalls->calls.contains("updateExamDescription e-new"));
    }

    // If the exam is already in the list, it is only opened and the list refreshed. Adding it
    // again would show the same exam twice.
    void aListedTargetExamOpensWithoutANewRecord()
    {
        const CommonExamListExamRecord listed = toCommonExamListExamRecord(exam(QStringLiteral("e-1")), {});
        m_examStore->setExamRecords({toCommonExamListExamRecord(exam(QStringLiteral("e-0")), {}), listed});
        const QList<CommonExamListExamRecord> before = m_examStore->examRecords();
        QSignalSpy listSyncs(m_bridge.get(), &ClinicSessionBridge::examListSyncRequested);
        // Emitted straight from the coordinator, so that no session is needed to get here.
        emit m_capture->targetExamReady(exam(QStringLiteral("e-1")));
        QCOMPARE(m_examStore->examRecords(), before);
        QCOMPARE(m_examStore->currentExamId(), QStringLiteral("e-1"));
        QCOMPARE(listSyncs.count(), 1);
        // An exam without an id is ignored: the count stays at 1 from the emission before.
        emit m_capture->targetExamReady(ExamEntity());
        QCOMPARE(listSyncs.count(), 1);
    }

    void aStoredItemIsMirroredIntoBothStores_data()
    {
        // The item itself never sets a device. The exam's own device is used where it has one; the
        // first row covers the fallback for an exam without.
        QTest::addColumn<QString>("examDevice");
        QTest::addColumn<QString>("device");
        QTest::newRow("exam without a device") << QString() << "Nimbrel";
        QTest::newRow("exam with a device") << "Orvanta" << "Orvanta";
    }

    void aStoredItemIsMirroredIntoBothStores()
    {
        QFETCH(QString, examDevice);
        QFETCH(QString, device);
        m_capture->startPatientLiveStream(patient());
        m_captureStore->setTargetExam(exam(QStringLiteral("e-1"), examDevice));
        // An older item is already in the exam, which shows below that the new one is placed in
        // front and replaces nothing.
        CommonExamListMediaItem older;
        older.itemId = QStringLiteral("i-0");
        CommonExamListExamRecord record = toCommonExamListExamRecord(exam(QStringLiteral("e-1"), examDevice), {});
        record.mediaItems << older;
        m_examStore->setExamRecords({record});

        // The mirrored fields get values of their own, so a field that was left out or swapped
        // with another shows up in the comparisons.
        ExamItemEntity item;
        item.setId(QStringLiteral("i-1"));
        item.setExamId(QStringLiteral("e-1"));
        item.setItemLocalPath(QStringLiteral("s/one.jpg"));
        item.setOculus(QStringLiteral("OS"));
        item.setEyelid(QStringLiteral("U"));
        item.setTbut(6);
        item.setTbutCreatedAt(QStringLiteral("2026-03-04 10:11:12"));
        item.setImageMode(QStringLiteral("Meibo"));
        item.setItemType(0);
        emit m_capture->captureItemPersisted(item);

        const QList<CommonExamListMediaItem> media = m_examStore->examRecords().at(0).mediaItems;
        QCOMPARE(media.size(), 2);
        // The new item comes first, so at(1) is the older i-0.
        QCOMPARE(media.at(0).itemId, QStringLiteral("i-1"));
        QCOMPARE(media.at(0).device, device);
        const QList<CaptureEntity> pending = m_captureStore->pendingCaptures();
        QCOMPARE(pending.size(), 1);
        const CaptureEntity mirror = pending.at(0);
        QCOMPARE(mirror.id(), QStringLiteral("i-1"));
        QCOMPARE(mirror.examId(), QStringLiteral("e-1"));
        // The stored item carries no session id; the mirror gets it from the running session,
        // which ties it to the capture page.
        QCOMPARE(mirror.captureId(), m_captureStore->sessionId());
        QCOMPARE(mirror.filePath(), QStringLiteral("s/one.jpg"));
        QCOMPARE(mirror.oculus(), QStringLiteral("OS"));
        QCOMPARE(mirror.eyelid(), QStringLiteral("U"));
        QCOMPARE(mirror.tbut(), qint64(6));
        QCOMPARE(mirror.tbutCreatedAt(), QStringLiteral("2026-03-04 10:11:12"));
        QCOMPARE(mirror.device(), device);
        // The listed item serves as the measure here instead of the raw mode text, since both
        // stores must show the same kind. The next check rules out that they agree only because
        // both are empty.
        QCOMPARE(mirror.imageMode(), media.at(0).captureKind);
        QVERIFY(!mirror.imageMode().isEmpty());
        // It mirrors a stored item, so it is saved.
        QVERIFY(!m_captureStore->hasUnsavedContent());
    }

    void anItemWithoutExamChangesNothing()
    {
        m_capture->startPatientLiveStream(patient());
        m_examStore->setExamRecords({toCommonExamListExamRecord(exam(QStringLiteral("e-1")), {})});
        const QList<CommonExamListExamRecord> before = m_examStore->examRecords();
        QSignalSpy pendingChanges(m_captureStore.get(), &CaptureStore::pendingCapturesChanged);
        ExamItemEntity item;
        // An id but no exam id: the item can't be placed in an exam, so neither store may take it.
        item.setId(QStringLiteral("i-1"));
        emit m_capture->captureItemPersisted(item);
        QCOMPARE(m_examStore->examRecords(), before);
        QVERIFY(m_captureStore->pendingCaptures().isEmpty());
        // The spy goes further than the empty list above: it shows that the store didn't even
        // announce a change, such as an add followed by a removal.
        QCOMPARE(pendingChanges.count(), 0);
    }

    void tbutAndLabelsReachTheListedItem()
    {
        CommonExamListExamRecord first = toCommonExamListExamRecord(exam(QStringLiteral("e-1")), {});
        first.mediaItems << video(QStringLiteral("v-1"));
        CommonExamListExamRecord second = toCommonExamListExamRecord(exam(QStringLiteral("e-2")), {});
        second.mediaItems << video(QStringLiteral("v-2"));
        m_examStore->setExamRecords({first, second});
        // The first exam and its video are current, while the updates below aim at v-2 in the
        // second exam. The bridge has to search all listed exams and not just the open one.
        m_examStore->setCurrentExamId(QStringLiteral("e-1"));
        m_examStore->setCurrentMediaItem(first.mediaItems.at(0));
        m_examCalls->calls.clear();

        // An id that no listed exam holds must change nothing and reach no operation.
        emit m_capture->examItemTbutUpdateRequested(QStringLiteral("v-missing"), 5, QStringLiteral("2026-03-04 10:11:12"));
        QCOMPARE(m_examStore->currentMediaItem().itemId, QStringLiteral("v-1"));
        QVERIFY(m_examCalls->calls.isEmpty());

        emit m_capture->examItemMetadataUpdateRequested(QStringLiteral("v-2"), QStringLiteral("OS"), QStringLiteral("L"));
        QCOMPARE(m_examCalls->calls, QStringList{"updateExamItemMetadata v-2 OS L"});
        // A label change is stored without selecting the item, so the current item stays v-1.
        QCOMPARE(m_examStore->currentMediaItem().itemId, QStringLiteral("v-1"));

        m_examCalls->calls.clear();
        const QString at = QStringLiteral("2026-03-04T10:11:12.000Z");
        emit m_capture->examItemTbutUpdateRequested(QStringLiteral("v-2"), 5, at);
        // Unlike the label change, a TBUT update makes the item the current one before or while it
        // is stored, even though it belongs to another exam.
        QCOMPARE(m_examStore->currentMediaItem().itemId, QStringLiteral("v-2"));
        // The recorded text names the time before the value, the reverse of the signal's argument
        // order.
        QCOMPARE(m_examCalls->calls, QStringList{"updateExamItemTbut v-2 2026-03-04T10:11:12.000Z 5"});
    }

    void aDeletedStoredItemLeavesExamAndSession()
    {
        m_capture->startPatientLiveStream(patient());
        CaptureEntity mirror;
        mirror.setId(QStringLiteral("i-1"));
        // The exam id marks the entry as already stored; that is why its deletion must reach the
        // exam side as well as the session.
        mirror.setExamId(QStringLiteral("e-1"));
        m_captureStore->addPendingCapture(mirror);
        m_examCalls->calls.clear();
        // One call has to clear both places. If the mirror stayed behind, the capture page would
        // go on listing an item that was deleted from its exam.
        m_capture->deleteCaptures({QStringLiteral("i-1")});
        QCOMPARE(m_examCalls->calls, QStringList{"deleteExamItem i-1"});
        QVERIFY(m_captureStore->pendingCaptures().isEmpty());
    }

    // A listener of launchContextChangedForUi may read the current exam at once, so the exam has
    // to be open by then.
    void aNewLaunchContextOpensItsExamBeforeTheUiHearsOfIt()
    {
        // Both listeners write into one list, which turns the order of the two signals into
        // something that can be compared.
        QStringList order;
        connect(m_examStore.get(), &ExamStore::currentExamIdChanged, this,
                [&order, this] { order << "open " + m_examStore->currentExamId(); });
        connect(m_bridge.get(), &ClinicSessionBridge::launchContextChangedForUi, this, [&order] { order << "ui"; });
        m_capture->startExistingExamCapture(patient(), exam(QStringLiteral("e-3")));
        // Comparing the full list also shows that the current exam changed just once.
        QCOMPARE(order, (QStringList{"open e-3", "ui"}));
        QVERIFY(m_examCalls->calls.contains("loadExamFavorite e-3"));
        order.clear();
        m_capture->startQuickCapture();
        // A quick capture brings no exam, so only the UI signal follows and no exam is opened.
        QCOMPARE(order, QStringList{"ui"});
    }

    void theCaptureSideEventsAreRepublished()
    {
        QSignalSpy saved(m_bridge.get(), &ClinicSessionBridge::captureSavedToExam);
        QSignalSpy discarded(m_bridge.get(), &ClinicSessionBridge::captureDiscarded);
        QSignalSpy choice(m_bridge.get(), &ClinicSessionBridge::quickCaptureSaveChoiceRequested);
        QSignalSpy descriptionSyncs(m_bridge.get(), &ClinicSessionBridge::examDescriptionSyncRequested);
        emit m_capture->captureSavedToExam(patient(), exam(QStringLiteral("e-9")));
        emit m_capture->captureDiscarded();
        emit m_capture->quickCaptureSaveChoiceRequested();
        // This one comes from a change in the store and not from a coordinator signal like the
        // three above.
        m_captureStore->setPendingDescription(QStringLiteral("note"));
        QCOMPARE(saved.count(), 1);
        // The signal carries patient and exam in this order, so index 1 is the exam.
        QCOMPARE(saved.at(0).at(1).value<ExamEntity>().id(), QStringLiteral("e-9"));
        QCOMPARE(discarded.count(), 1);
        QCOMPARE(choice.count(), 1);
        QCOMPARE(descriptionSyncs.count(), 1);
    }

    void bindingTwiceConnectsOnce()
    {
        QSignalSpy discarded(m_bridge.get(), &ClinicSessionBridge::captureDiscarded);
        // init() has already bound the bridge. A second set of connections would make the next
        // count 2 instead of 1.
        m_bridge->bind();
        emit m_capture->captureDiscarded();
        QCOMPARE(discarded.count(), 1);
        m_bridge->unbind();
        QVERIFY(!m_bridge->isBound());
        emit m_capture->captureDiscarded();
        QCOMPARE(discarded.count(), 1);
        m_examCalls->calls.clear();
        // While unbound, the bridge must not react to store changes either: a new current exam
        // causes no recorded call.
        m_examStore->setCurrentExamId(QStringLiteral("e-5"));
        QVERIFY(m_examCalls->calls.isEmpty());
        m_bridge->bind();
        emit m_capture->captureDiscarded();
        // The count goes from 1 to 2, so unbinding isn't final and binding again restores one
        // connection, not more.
        QCOMPARE(discarded.count(), 2);
    }

    // The exam coordinator, exam store and audio panel stay null here. A group of connections
    // needs all its objects, so the groups that lack one are left out as a whole, even where the
    // capture objects are present.
    void missingObjectsLeaveTheirGroupsOut()
    {
        ClinicSessionBridge::Dependencies parts;
        parts.captureCoordinator = m_capture.get();
        parts.captureStore = m_captureStore.get();
        parts.descriptionPanel = m_description.get();
        ClinicSessionBridge lone(parts);
        lone.bind();
        // The fixture's own bridge listens to the same coordinator and panel and writes to the
        // same recorders, so it has to be silent or its calls would be taken for those of the
        // second bridge.
        m_bridge->unbind();
        QSignalSpy discarded(&lone, &ClinicSessionBridge::captureDiscarded);
        QSignalSpy ui(&lone, &ClinicSessionBridge::launchContextChangedForUi);
        m_capture->startQuickCapture();
        // Starting the quick capture may record calls of its own, which have nothing to do with
        // the bridge.
        m_captureCalls->calls.clear();
        emit m_description->descriptionCommitted(QStringLiteral("x"), filledFor());
        emit m_capture->captureDiscarded();
        QVERIFY(m_captureCalls->calls.isEmpty());
        QCOMPARE(discarded.count(), 0);
        QCOMPARE(ui.count(), 0);
    }

private:
    // What the workspace names when it fills the panel now.
    QString filledFor() const
    {
        // Computed from the stores at the moment of the call. A test that wants to commit late
        // must keep the returned text before it switches the exam or the session.
        return ClinicSessionBridge::descriptionTarget(m_captureStore.get(), m_examStore.get());
    }

    // Declared in the order init() fills them, users after what they use, so that automatic
    // destruction would also run from the bridge back to the stores.
    std::unique_ptr<CaptureStore> m_captureStore;
    std::unique_ptr<ExamStore> m_examStore;
    std::unique_ptr<CaptureCalls> m_captureCalls;
    std::unique_ptr<ExamCalls> m_examCalls;
    std::unique_ptr<CaptureCoordinator> m_capture;
    std::unique_ptr<ExamCoordinator> m_exam;
    std::unique_ptr<ExamDescription> m_description;
    std::unique_ptr<ExamAudioDescription> m_audio;
    std::unique_ptr<ClinicSessionBridge> m_bridge;
};

TESSARA_TEST_MAIN(TestClinicSessionBridge)
#include "test_clinic_session_bridge.moc"
