// The audio conclusion panel on real WAV files: recording through the real
// microphone recorder under a private PulseAudio daemon (a fed pipe source
// as microphone, a null sink as speaker), playback through Qt Multimedia,
// and notes missing on this PC fetched from the local server.

#include "../audio/FakeCaptureBackend.h"
#include "../audio/PulseAudioFixture.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "audio/MicphoneRecoder.h"
#include "audio/MicrophoneCaptureService.h"
#include "exam_views/CommonExamListMediaDownloader.h"
#include "exam_views/ExamAudioDescription.h"
#include "exam_views/ExamAudioWidget.h"
#include "network/RestApi.h"
#include "support/MessageBoxScript.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace tessara::test;

namespace {

// A 16-bit mono 8000 Hz tone of `ms` milliseconds.
QByteArray wavBytes(int ms)
{
    // A 700 ms tone has 8000 * 700 / 1000 = 5600 frames, or 11200 bytes at two bytes a frame. The
    // product is an int, so ms has to stay below about 268000.
    const int rate = 8000;
    const int frames = rate * ms / 1000;
    QByteArray pcm(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        std::memcpy(pcm.data() + i * 2, &v, 2);
    }
    QByteArray out;
    auto u32 = [&out](quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](quint16 v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out.append("RIFF");
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the header of the data chunk make 36, plus the samples. A 2000 ms note has 32000 bytes of
    // samples, so 32036 stands here and the file is 32044 bytes long.
    u32(36 + pcm.size());
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(pcm.size());
    out.append(pcm);
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // If the folder can't be made, open fails and the result is false. The file closes when the
    // function returns, so the caller can use it right away.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Describes a note without touching the disk. With no local path there is nothing to measure, so
// such a row shows a length of 00:00.
ExamItemEntity note(const QString& id, const QString& createdAt, const QString& localPath = QString(),
                    const QString& url = QString())
{
    ExamItemEntity item;
    item.setId(id);
    item.setCreatedAt(createdAt);
    item.setItemLocalPath(localPath);
    item.setItemUrl(url);
    return item;
}

// A note stored below the cache root, `ms` long.
ExamItemEntity storedNote(const QString& id, const QString& createdAt, int ms)
{
    // The entity keeps the path relative to the cache root, for id a p1/e1/audios/a.wav, while the
    // file is written to the full path. A failed write gives a default entity instead of a note
    // whose file is missing.
    const QString relative = QStringLiteral("p1/e1/audios/%1.wav").arg(id);
    if (!writeFile(AppSettings::instance().cacheRootPath() + QLatin1Char('/') + relative, wavBytes(ms)))
        return ExamItemEntity();
    return note(id, createdAt, relative);
}

}  // namespace

// One PulseAudio daemon and one server serve all tests, while init makes a new panel for each test
// and data row. Qt Test runs the slots in the order of their declaration, which keeps
// microphoneNoticeAsksFirst at the end. Recording, playback and downloads go on in the event loop,
// so tests wait for their results, and check without waiting what has to happen within a call.
class TestExamAudioDescription : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void minutesAndSeconds_data();
    void minutesAndSeconds();
    void rowsNewestFirst();
    void progressText();
    void playingStopsOnSecondClickAndSwitchesRows();
    void afterTheEndNoRowIsCurrent();
    void missingNoteIsFetchedAndPlayed();
    void fetchedNoteDoesNotPlayAfterAnotherClick();
    void storedPathOutsideTheMediaFoldersIsNotWritten_data();
    void storedPathOutsideTheMediaFoldersIsNotWritten();
    void recordingPathAndStop();
    void changingTheExamStopsTheRecording();
    void hidingStopsRecordingAndPlayback();
    void withoutFolderOrIdsNothingRecords();
    void refusedStartShowsTheError();
    void soundLostMidNoteIsToldInTheExaminersWords_data();
    void soundLostMidNoteIsToldInTheExaminersWords();
    void deleteAsksFirst();
    void recordingDisabledStillPlays();
    // Last: it leaves the shared microphone on a missing choice.
    void microphoneNoticeAsksFirst();

private:
    // Index 0 is the newest note, whatever order setAudioItems was given. A new list rebuilds the
    // rows, so don't use a row pointer from before it.
    ExamAudioWidget* row(int index) const { return m_panel->rows().at(index); }
    // Asks the player itself. A row's state can follow a moment later, so the tests wait for that
    // separately.
    bool playing() const { return m_panel->player()->playbackState() == QMediaPlayer::PlayingState; }
    void startRecordingAndWait();

    PulseAudioFixture m_pulse;
    QuorServerProcess m_server;
    ExamAudioDescription* m_panel = nullptr;
};

void TestExamAudioDescription::initTestCase()
{
    // The order counts: the daemon has to run before it can load the source, and the source has to
    // exist before it can become the default and be fed. If a check fails here, Qt Test skips the
    // test functions.
    QVERIFY(m_pulse.start());
    QVERIFY(m_pulse.loadPipeSource(QStringLiteral("mic")) >= 0);
    QVERIFY(m_pulse.setDefaultSource(QStringLiteral("mic")));
    QVERIFY(m_pulse.startFeeding(QStringLiteral("mic")));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    QVERIFY(!signInAsAdmin(m_server).isEmpty());
}

void TestExamAudioDescription::cleanupTestCase()
{
    m_pulse.stopFeeding();
    m_server.stop();
}

void TestExamAudioDescription::init()
{
    m_panel = new ExamAudioDescription;
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
}

void TestExamAudioDescription::cleanup()
{
    // The panel goes first, so that it starts nothing new. Downloads and recorders outlive it and
    // get time to end, and only then is the cache folder removed, as either could still be writing
    // there. Each of the two waits returns from cleanup on a timeout, and then the folder stays.
    delete m_panel;
    m_panel = nullptr;
    QTRY_COMPARE_WITH_TIMEOUT(CommonExamListMediaDownloader::instance().runningCount(), 0, 15000);
    // Recorders belong to the application and go once they have reported.
    QTRY_VERIFY_WITH_TIMEOUT(QCoreApplication::instance()->findChildren<MicphoneRecoder*>().isEmpty(), 10000);
    QDir(AppSettings::instance().cacheRootPath()).removeRecursively();
}

void TestExamAudioDescription::minutesAndSeconds_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    // Milliseconds are cut off and not rounded, so 59999 is 59 seconds. Minutes run on without an
    // hour field, as in 6000000 / 60000 = 100, and a negative time counts as zero.
    QTest::newRow("59 999") << qint64(59999) << "00:59";
    QTest::newRow("60 000") << qint64(60000) << "01:00";
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("negative") << qint64(-5000) << "00:00";
    QTest::newRow("100 minutes") << qint64(6000000) << "100:00";
}

void TestExamAudioDescription::minutesAndSeconds()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(ExamAudioWidget::formatMinutesSeconds(ms), text);
}

void TestExamAudioDescription::rowsNewestFirst()
{
    // Given as a, b, c, d, the rows come out as b, c, a, d: 12:00, 11:00, 10:00, and then the time
    // that can't be read.
    m_panel->setAudioItems({note("a", "2024-05-01 10:00:00"), note("b", "2024-05-01 12:00:00"),
                            note("c", "2024-05-01 11:00:00"), note("d", "not a time")});
    QCOMPARE(m_panel->rows().size(), 4);
    QCOMPARE(row(0)->item().id(), QStringLiteral("b"));
    QCOMPARE(row(1)->item().id(), QStringLiteral("c"));
    QCOMPARE(row(2)->item().id(), QStringLiteral("a"));
    QCOMPARE(row(0)->timeLabel()->text(), QStringLiteral("2024-05-01 12:00:00"));
    // An unparsable time shows as it stands (and sorts as the earliest).
    QCOMPARE(row(3)->timeLabel()->text(), QStringLiteral("not a time"));
    QCOMPARE(row(3)->durationLabel()->text(), QStringLiteral("00:00"));
    m_panel->setAudioItems({});
    QVERIFY(m_panel->rows().isEmpty());
}

void TestExamAudioDescription::progressText()
{
    ExamAudioWidget widget;
    widget.setItem(note("a", "2024-05-01 10:00:00"));
    widget.setDuration(90000);
    QCOMPARE(widget.durationLabel()->text(), QStringLiteral("01:30"));
    // While playing, the label reads position/length, here 7 of 90 seconds. Stopping sets the
    // position back to 0 and leaves the length of 01:30 as it was.
    widget.setPlaying(1);
    widget.setProgress(7000, 90000);
    QCOMPARE(widget.durationLabel()->text(), QStringLiteral("00:07/01:30"));
    widget.setPlaying(0);
    QCOMPARE(widget.durationLabel()->text(), QStringLiteral("01:30"));
    QCOMPARE(widget.position(), qint64(0));
}

void TestExamAudioDescription::playingStopsOnSecondClickAndSwitchesRows()
{
    m_panel->setAudioItems({storedNote("a", "2024-05-01 10:00:00", 3000), storedNote("b", "2024-05-01 11:00:00", 3000)});
    ExamAudioWidget* b = row(0);
    ExamAudioWidget* a = row(1);
    // Durations come from the silent probes.
    QTRY_COMPARE_WITH_TIMEOUT(a->durationLabel()->text(), QStringLiteral("00:03"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(b->durationLabel()->text(), QStringLiteral("00:03"), 10000);

    a->playButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(playing(), 10000);
    QCOMPARE(m_panel->currentRow(), a);
    QTRY_COMPARE(a->state(), 1);
    // The playing state alone doesn't show that the sound moves on; a position past 300 ms does.
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->player()->position() > 300, 10000);
    QVERIFY(a->durationLabel()->text().contains(QLatin1Char('/')));

    // The playing row's button stops it.
    a->playButton()->click();
    // Checked without waiting: the click itself has to stop the player, reset the row and clear
    // currentRow before it returns.
    QVERIFY(!playing());
    QCOMPARE(a->state(), 0);
    QVERIFY(!m_panel->currentRow());
    QCOMPARE(a->durationLabel()->text(), QStringLiteral("00:03"));
    // Again: from the start.
    a->playButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(playing(), 10000);
    QVERIFY(m_panel->player()->position() < 1000);

    // B while A plays: A stops, B plays.
    b->playButton()->click();
    // The old row is reset within the click, but the new source takes time to load, so only the
    // playback of b is waited for.
    QCOMPARE(a->state(), 0);
    QCOMPARE(a->durationLabel()->text(), QStringLiteral("00:03"));
    QCOMPARE(m_panel->currentRow(), b);
    QTRY_VERIFY_WITH_TIMEOUT(playing(), 10000);
    QTRY_COMPARE(b->state(), 1);
    QVERIFY(m_panel->player()->source().toLocalFile().endsWith(QStringLiteral("/b.wav")));
}

void TestExamAudioDescription::afterTheEndNoRowIsCurrent()
{
    m_panel->setAudioItems({storedNote("short", "2024-05-01 10:00:00", 700)});
    ExamAudioWidget* only = row(0);
    only->playButton()->click();
    // The row has to be seen playing first. Otherwise a currentRow that is null because nothing
    // has started yet would pass for the end of the note.
    QTRY_COMPARE_WITH_TIMEOUT(only->state(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_panel->currentRow(), 10000);
    QCOMPARE(only->state(), 0);
    QVERIFY(!playing());
    QCOMPARE(only->durationLabel()->text(), QStringLiteral("00:00"));  // 700 ms in whole seconds
    QCOMPARE(m_panel->player()->position(), qint64(0));
}

void TestExamAudioDescription::missingNoteIsFetchedAndPlayed()
{
    QTemporaryDir dir;
    const QString upload = dir.filePath(QStringLiteral("note.wav"));
    QVERIFY(writeFile(upload, wavBytes(2000)));
    // The server's answer names the place where it stored the file. That path becomes the note's
    // URL, while the note's local path points at a file that isn't there yet.
    const QString stored =
        dataOf(call(RestApi::uploadFile(upload, QStringLiteral("op-audio-1")))).value(QStringLiteral("storagePath")).toString();
    QVERIFY2(!stored.isEmpty(), "the server stored no file");

    const QString relative = QStringLiteral("p1/e1/audios/fetched.wav");
    const QString local = AppSettings::instance().cacheRootPath() + QLatin1Char('/') + relative;
    m_panel->setAudioItems({note("fetched", "2024-05-01 10:00:00", relative, stored)});
    QCOMPARE(row(0)->durationLabel()->text(), QStringLiteral("00:00"));
    QVERIFY(!QFileInfo::exists(local));
    // One click has to fetch the file and then play it. The player gets the local copy and not the
    // URL, as the check of its source shows.
    row(0)->playButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(playing(), 15000);
    QVERIFY(QFileInfo::exists(local));
    QCOMPARE(m_panel->player()->source().toLocalFile(), local);
    QTRY_COMPARE(row(0)->state(), 1);
}

void TestExamAudioDescription::fetchedNoteDoesNotPlayAfterAnotherClick()
{
    QTemporaryDir dir;
    const QString upload = dir.filePath(QStringLiteral("late.wav"));
    QVERIFY(writeFile(upload, wavBytes(2000)));
    const QString stored =
        dataOf(call(RestApi::uploadFile(upload, QStringLiteral("op-audio-2")))).value(QStringLiteral("storagePath")).toString();
    QVERIFY(!stored.isEmpty());
    const QString relative = QStringLiteral("p1/e1/audios/late.wav");
    m_panel->setAudioItems({note("late", "2024-05-01 12:00:00", relative, stored),
                            storedNote("here", "2024-05-01 10:00:00", 3000)});
    QSignalSpy finished(&CommonExamListMediaDownloader::instance(), &CommonExamListMediaDownloader::downloadFinished);
    // Both clicks come without a return to the event loop, so the download can't report between
    // them. It still runs to its end, but the later click on the other row decides what is played.
    row(0)->playButton()->click();
    row(1)->playButton()->click();  // before the download ends
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(playing(), 10000);
    QCOMPARE(m_panel->currentRow(), row(1));
    QVERIFY(m_panel->player()->source().toLocalFile().endsWith(QStringLiteral("/here.wav")));
    // Gives a start set off by the finished download time to show before the row's state is
    // checked.
    QTest::qWait(100);
    QCOMPARE(row(0)->state(), 0);
}

void TestExamAudioDescription::storedPathOutsideTheMediaFoldersIsNotWritten_data()
{
    QTest::addColumn<QString>("storedPath");
    QTest::newRow("parent folders") << QStringLiteral("../../escaped/note.wav");
    QTest::newRow("absolute elsewhere") << QStringLiteral("%1/escaped-absolute/note.wav");
}

void TestExamAudioDescription::storedPathOutsideTheMediaFoldersIsNotWritten()
{
    QFETCH(QString, storedPath);
    QTemporaryDir outside;
    // The table holds just a placeholder, because the temporary folder gets a new name each time
    // and has to live as long as this test row.
    if (storedPath.contains(QLatin1String("%1")))
        storedPath = storedPath.arg(outside.path());
    QTemporaryDir dir;
    const QString upload = dir.filePath(QStringLiteral("evil.wav"));
    QVERIFY(writeFile(upload, wavBytes(1000)));
    // The file really is on the server, so the failure expected below can't come from a missing
    // upload; what remains is the local path.
    const QString stored =
        dataOf(call(RestApi::uploadFile(upload, QStringLiteral("op-audio-3")))).value(QStringLiteral("storagePath")).toString();
    QVERIFY(!stored.isEmpty());

    const QString target = QFileInfo(resolveMediaFilePath(storedPath)).absoluteFilePath();
    // The target has to be absent at the start, so that finding it later could only mean that the
    // download wrote it.
    QVERIFY(!QFileInfo::exists(target));
    QSignalSpy failed(&CommonExamListMediaDownloader::instance(), &CommonExamListMediaDownloader::downloadFailed);
    m_panel->setAudioItems({note("evil", "2024-05-01 10:00:00", storedPath, stored)});
    row(0)->playButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral(".downloading")));
    QVERIFY(!playing());
    QCOMPARE(row(0)->state(), 0);
    // The target's folder isn't below the cache root, so cleanup wouldn't remove it.
    QDir(QFileInfo(target).absolutePath()).removeRecursively();
}

void TestExamAudioDescription::startRecordingAndWait()
{
    QSignalSpy started(m_panel->micButton(), &QPushButton::toggled);
    m_panel->micButton()->click();
    // The recorder exists as soon as the click returns, while isRecording turns true later. The
    // wait tests the pointer again each time, because the panel drops its recorder when a start
    // fails.
    QVERIFY(m_panel->recorder());
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->recorder() && m_panel->recorder()->isRecording(), 10000);
    QTRY_VERIFY(m_panel->micButton()->isChecked());
}

void TestExamAudioDescription::recordingPathAndStop()
{
    MessageBoxScript boxes;
    m_panel->setPatientId(QStringLiteral("p1"));
    m_panel->setExamId(QStringLiteral("e1"));
    QSignalSpy created(m_panel, &ExamAudioDescription::recordingCreated);
    QSignalSpy recorded(m_panel, &ExamAudioDescription::audioRecorded);
    startRecordingAndWait();
    QCOMPARE(created.size(), 1);
    const QString path = created.at(0).at(1).toString();
    const QString folder = AppSettings::instance().cacheRootPath() + QStringLiteral("/p1/e1/audios");
    // The name is 17 digits, an underscore and 32 hex digits. The folder is escaped because its
    // path may hold characters, such as a dot, that have a meaning of their own in a pattern.
    const QRegularExpression shape(QStringLiteral("^%1/\\d{17}_[0-9a-f]{32}\\.wav$")
                                       .arg(QRegularExpression::escape(folder)));
    QVERIFY2(shape.match(path).hasMatch(), qPrintable(path));
    QCOMPARE(created.at(0).at(0).value<MicphoneRecoder*>(), m_panel->recorder());
    QCOMPARE(m_panel->micButton()->toolTip(), QStringLiteral("Stop recording"));
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->recorder()->durationMs() > 300, 10000);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(m_panel->recordHintLabel()->text()).hasMatch());

    m_panel->micButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 1, 10000);
    QCOMPARE(recorded.at(0).at(0).toString(), path);
    // A plain WAV header takes 12 + 24 + 8 = 44 bytes, as in wavBytes, so a larger file holds more
    // than the header.
    QVERIFY(QFileInfo(path).size() > 44);
    QVERIFY(!m_panel->recorder());
    QVERIFY(!m_panel->micButton()->isChecked());
    QCOMPARE(m_panel->recordHintLabel()->text(), QStringLiteral("click microphone to start audio recording"));

    // A second recording gets a name of its own, whatever the time.
    startRecordingAndWait();
    const QString second = created.at(1).at(1).toString();
    QVERIFY(shape.match(second).hasMatch());
    // The parts after the last underscore are compared, so the names differ even where the leading
    // digits are the same.
    QVERIFY(second.section(QLatin1Char('_'), -1) != path.section(QLatin1Char('_'), -1));
    m_panel->micButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 2, 10000);
    QVERIFY(boxes.boxes().isEmpty());
}

void TestExamAudioDescription::changingTheExamStopsTheRecording()
{
    m_panel->setPatientId(QStringLiteral("p1"));
    m_panel->setExamId(QStringLiteral("e1"));
    QSignalSpy created(m_panel, &ExamAudioDescription::recordingCreated);
    QSignalSpy recorded(m_panel, &ExamAudioDescription::audioRecorded);
    startRecordingAndWait();
    const QString path = created.at(0).at(1).toString();
    // The path was fixed when the recording started, so the note is handed over with its e1 path
    // though the panel is already on e2.
    m_panel->setExamId(QStringLiteral("e2"));
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 1, 10000);
    QCOMPARE(recorded.at(0).at(0).toString(), path);
    QVERIFY(path.contains(QStringLiteral("/p1/e1/audios/")));
    QVERIFY(!m_panel->recorder());
}

void TestExamAudioDescription::hidingStopsRecordingAndPlayback()
{
    m_panel->setAudioItems({storedNote("a", "2024-05-01 10:00:00", 3000)});
    row(0)->playButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(playing(), 10000);
    // A folder set directly takes the place of the two ids: recording works here without a patient
    // or an exam.
    m_panel->setAudioFolder(AppSettings::instance().cacheRootPath() + QStringLiteral("/session/audios"));
    QSignalSpy recorded(m_panel, &ExamAudioDescription::audioRecorded);
    startRecordingAndWait();
    QVERIFY(m_panel->recordingPath().startsWith(AppSettings::instance().cacheRootPath() + QStringLiteral("/session/audios/")));
    m_panel->hide();
    // Playback ends within hide(), but the recorder still has to finish its file, so audioRecorded
    // is waited for.
    QVERIFY(!playing());
    QVERIFY(!m_panel->currentRow());
    QCOMPARE(row(0)->state(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 1, 10000);
}

void TestExamAudioDescription::withoutFolderOrIdsNothingRecords()
{
    MessageBoxScript boxes;
    QSignalSpy created(m_panel, &ExamAudioDescription::recordingCreated);
    // Enabled from construction until the first id or folder call.
    QVERIFY(m_panel->micButton()->isEnabled());
    m_panel->micButton()->click();
    // Clicking a checkable button flips its checked state, and the panel has to take that back
    // when no recording follows.
    QVERIFY(!m_panel->micButton()->isChecked());
    QVERIFY(!m_panel->recorder());
    // An exam id without patient id still records nothing.
    m_panel->setExamId(QStringLiteral("e1"));
    QVERIFY(m_panel->micButton()->isEnabled());
    m_panel->micButton()->click();
    QVERIFY(!m_panel->micButton()->isChecked());
    QVERIFY(!m_panel->recorder());
    // Now neither id is set, and the button goes off. With the exam id alone it stayed on, though
    // a click recorded nothing.
    m_panel->setExamId(QString());
    QVERIFY(!m_panel->micButton()->isEnabled());
    QCOMPARE(created.size(), 0);
    QVERIFY(boxes.boxes().isEmpty());
}

void TestExamAudioDescription::refusedStartShowsTheError()
{
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);
    m_panel->setPatientId(QStringLiteral("p1"));
    m_panel->setExamId(QStringLiteral("e1"));
    // The host starts the new recorder itself, so the panel's own start is
    // refused.
    QTemporaryDir dir;
    // The connection is direct, so the lambda runs inside the signal, ahead of the panel's own
    // call to start. It holds dir by reference, and the connection ends when cleanup deletes the
    // panel.
    connect(m_panel, &ExamAudioDescription::recordingCreated, this,
            [&dir](MicphoneRecoder* recorder, const QString&) {
                QVERIFY(recorder->start(dir.filePath(QStringLiteral("host.wav"))));
            });
    m_panel->micButton()->click();
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Recording Error"));
    QCOMPARE(boxes.boxes().at(0).lines.join(QLatin1Char(' ')),
             QStringLiteral("Audio recording failed: Failed to start audio recording. Please check your microphone "
                            "settings."));
    QVERIFY(!m_panel->recorder());
    QVERIFY(!m_panel->micButton()->isChecked());
}

// A note whose sound stops on its way: a block lost while the microphone
// stays listed ends it with an error told in the examiner's words, and no
// note is handed over; the microphone unplugged ends it as interrupted, and
// the note up to then is kept.
void TestExamAudioDescription::soundLostMidNoteIsToldInTheExaminersWords_data()
{
    QTest::addColumn<bool>("unplugged");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("notes");
    QTest::newRow("block lost, the microphone stays")
        << false << "Recording Error"
        << "The microphone's sound was interrupted, and the recording ended. What was recorded is not kept. "
           "Record the note again."
        << 0;
    QTest::newRow("microphone unplugged") << true << "Recording interrupted" << "Microphone disconnected" << 1;
}

void TestExamAudioDescription::soundLostMidNoteIsToldInTheExaminersWords()
{
    QFETCH(bool, unplugged);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, notes);
    SteadyTestClock clock;
    auto device = std::make_shared<FakeCaptureBackend::Shared>();
    device->microphones = {microphone("mic:a", "Desk microphone", true), microphone("mic:b", "Headset", false)};
    // The service gets a fake device and a clock moved by hand, so the test sets how much sound
    // arrives in how much time. The list of microphones isn't there at once, hence the wait for a
    // devices list with entries.
    MicrophoneCaptureService service(std::make_unique<FakeCaptureBackend>(device), clock.source());
    QVERIFY(QTest::qWaitFor([&] { return !service.devices(true).isEmpty(); }, 5000));
    m_panel->setCaptureService(&service);
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);
    m_panel->setPatientId(QStringLiteral("p1"));
    m_panel->setExamId(QStringLiteral("e1"));
    QSignalSpy recorded(m_panel, &ExamAudioDescription::audioRecorded);
    m_panel->micButton()->click();
    QVERIFY(QTest::qWaitFor([&] { return device->open.load(); }, 5000));
    // Two blocks of two seconds, each two seconds after the last.
    for (int i = 0; i < 2; ++i) {
        // The clock moves on by as much as the block holds: 96000 frames for 2000 ms, or 48000 a
        // second, so sound and time agree.
        clock.advance(2000);
        device->push(floatFrames(96000, 0.1f * float(i + 1)));
        // The limits are 1990 and 3990 ms, 10 ms under the length pushed so far. Waiting after
        // each block makes sure that it was taken before the next one comes, so neither is lost
        // here.
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->recorder() && m_panel->recorder()->durationMs() >= (i + 1) * 2000 - 10,
                                 5000);
    }
    if (unplugged) {
        // mic:a leaves the list in the middle of the note, and the refresh asks the service to
        // read the list again.
        device->setMicrophones({microphone("mic:b", "Headset", true)});
        service.requestRefresh();
    } else {
        // Three seconds at once, more than the capture takes in one go, and
        // then the microphone delivers again.
        clock.advance(100);
        device->push(floatFrames(144000, 0.7f));
        QTest::qWait(100);
        clock.advance(1000);
        device->push(floatFrames(960, 0.3f));
    }
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 10000);
    QCOMPARE(boxes.boxes().at(0).title, title);
    QCOMPARE(boxes.boxes().at(0).lines.join(QLatin1Char(' ')), text);
    QTRY_VERIFY(!m_panel->recorder());
    QVERIFY(!m_panel->micButton()->isChecked());
    // audioRecorded could still come after the box, so a moment passes before counting: no note
    // for the lost block, one for the unplugged microphone.
    QTest::qWait(100);
    QCOMPARE(recorded.size(), notes);
    QCOMPARE(boxes.unexpected(), 0);
}

void TestExamAudioDescription::deleteAsksFirst()
{
    MessageBoxScript boxes;
    m_panel->setAudioItems({storedNote("a", "2024-05-01 10:00:00", 3000)});
    QSignalSpy requested(m_panel, &ExamAudioDescription::audioDeleteRequested);
    boxes.answer(CommonMessageBox::RejectButton);
    row(0)->deleteButton()->click();
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Delete Audio"));
    QStringList buttons = boxes.boxes().at(0).buttons;
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Delete")}));
    QCOMPARE(boxes.boxes().at(0).lines.join(QLatin1Char(' ')),
             QStringLiteral("Are you sure you want to delete this audio file?"));
    QCOMPARE(requested.size(), 0);

    row(0)->playButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(playing(), 10000);
    // Accepted this time: the request goes out with the note's id, and playback stops, so the host
    // isn't asked to delete a note that is still being heard.
    boxes.answer(CommonMessageBox::AcceptButton);
    row(0)->deleteButton()->click();
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.at(0).at(0).toString(), QStringLiteral("a"));
    QVERIFY(!playing());
    QVERIFY(!m_panel->currentRow());
    QCOMPARE(m_panel->rows().size(), 1);  // until the host gives a new list
}

void TestExamAudioDescription::recordingDisabledStillPlays()
{
    MessageBoxScript boxes;
    // With a folder set the microphone button would be on, so its being off comes from
    // setRecordingEnabled alone.
    m_panel->setAudioFolder(AppSettings::instance().cacheRootPath() + QStringLiteral("/session"));
    m_panel->setAudioItems({storedNote("a", "2024-05-01 10:00:00", 3000)});
    m_panel->setRecordingEnabled(false);
    QVERIFY(!m_panel->micButton()->isEnabled());
    QVERIFY(!row(0)->deleteButton()->isEnabled());
    QVERIFY(row(0)->playButton()->isEnabled());
    QSignalSpy requested(m_panel, &ExamAudioDescription::audioDeleteRequested);
    // Called directly, past the disabled button: the slot has to refuse on its own, with no box
    // and no signal.
    m_panel->onAudioDeleteClicked(row(0)->item());
    QVERIFY(boxes.boxes().isEmpty());
    QCOMPARE(requested.size(), 0);
    row(0)->playButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(playing(), 10000);
    // Rows rebuilt while disabled keep their delete buttons off.
    m_panel->setAudioItems({storedNote("b", "2024-05-01 11:00:00", 1000)});
    QVERIFY(!row(0)->deleteButton()->isEnabled());
    QVERIFY(!playing());
}

void TestExamAudioDescription::microphoneNoticeAsksFirst()
{
    MessageBoxScript boxes;
    MicrophoneCaptureService& service = MicrophoneCaptureService::instance();
    service.restoreSavedMicrophone(QByteArrayLiteral("pulse:") + QByteArray("missing").toBase64(), QString());
    m_panel->setPatientId(QStringLiteral("p1"));
    m_panel->setExamId(QStringLiteral("e1"));
    QSignalSpy recorded(m_panel, &ExamAudioDescription::audioRecorded);
    // Voice control keeps the capture running on the default microphone,
    // and the capture says it fell back.
    const CaptureSubscriptionPtr voice = service.subscribe(nullptr, CaptureConsumerKind::Voice);
    QTRY_VERIFY_WITH_TIMEOUT(!service.snapshot().microphoneNotice.isEmpty(), 10000);
    const CaptureSnapshot state = service.snapshot();
    QVERIFY(!state.activeDeviceId.isEmpty());
    // Counted from here, each click has to add exactly one box: before + 1 after the refusal and
    // before + 2 after the acceptance.
    const qsizetype before = boxes.boxes().size();
    QVERIFY(recorded.isEmpty());

    boxes.answer(CommonMessageBox::RejectButton);
    m_panel->micButton()->click();
    QCOMPARE(boxes.boxes().size(), before + 1);
    QCOMPARE(boxes.boxes().last().title, QStringLiteral("Microphone"));
    const QString shown = boxes.boxes().last().lines.join(QLatin1Char('\n'));
    QVERIFY2(shown.contains(state.microphoneNotice), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Active microphone: ") + state.activeDeviceName), qPrintable(shown));
    QVERIFY(!m_panel->recorder());
    QVERIFY(!m_panel->micButton()->isChecked());

    // Accepted: the recording runs on the default microphone.
    boxes.answer(CommonMessageBox::AcceptButton);
    // The refusal isn't remembered: the same question comes again, and this time the answer lets
    // the recorder start.
    startRecordingAndWait();
    QCOMPARE(boxes.boxes().size(), before + 2);
    m_panel->micButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 1, 10000);
    service.unsubscribe(voice);
}

TESSARA_TEST_MAIN(TestExamAudioDescription)

#include "test_exam_audio_description.moc"
