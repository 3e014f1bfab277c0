/*
 * Drives the spoken notes of an exam: one recorder at a time behind the mic button, and a list of
 * rows sharing one media player. A recording runs from onMicphoneRecord() through startRecording()
 * to one of the recorder's ending signals, where forgetRecorder() returns the panel to idle.
 * Playing runs from a row's click to playAudioRow(), which plays the local file or waits for a
 * download; the player's signals then update the row in m_currentRow. Setting the notes deletes
 * and rebuilds the rows, so late results are matched by note id, not by row pointer.
 */
#include "exam_views/ExamAudioDescription.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/DateTimeText.h"
#include "app/DialogTitleBar.h"
#include "app/ScreenMetrics.h"
#include "audio/MicphoneRecoder.h"
#include "audio/MicrophoneCaptureService.h"
#include "exam_views/CommonExamListMediaDownloader.h"
#include "exam_views/ExamAudioWidget.h"
#include "services/MediaPaths.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const MicIcon = ":/images/icon_audio_desc_mic.png";
const char* const StopIcon = ":/images/icon_audio_desc_pause.png";
const char* const IdleHintStyle = "font-size: 14px; color: #999999; background: transparent;";
const char* const RecordingHintStyle = "font-size: 14px; color: #3185C7; background: transparent;";

// The duration probe and playback both resolve the stored path here, so they look for the same
// file.
QString localFileOf(const ExamItemEntity& item)
{
    return resolveCaptureMediaPath(item.itemLocalPath());
}

}  // namespace

// buildForm() has to run first: it creates the buttons connected below and sets the size that
// clampToScreen() then limits and fixes.
ExamAudioDescription::ExamAudioDescription(QWidget* parent)
    : QWidget(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    buildForm();
    setFixedSize(clampToScreen(size()));
    m_output->setVolume(1.0);
    m_player->setAudioOutput(m_output);
    updateRecordUi();

    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_micButton, &QPushButton::clicked, this, &ExamAudioDescription::onMicphoneRecord);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &ExamAudioDescription::onPlayStateChanged);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &ExamAudioDescription::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::positionChanged, this, &ExamAudioDescription::onPlaybackPositionChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, &ExamAudioDescription::onPlaybackDurationChanged);
    connect(&CommonExamListMediaDownloader::instance(), &CommonExamListMediaDownloader::downloadFinished, this,
            &ExamAudioDescription::onDownloadFinished);
    // The downloader is shared, so failures of other notes arrive here too; they must not cancel
    // the note this panel is waiting for.
    connect(&CommonExamListMediaDownloader::instance(), &CommonExamListMediaDownloader::downloadFailed, this,
            [this](const QString& itemId) {
                if (itemId == m_awaitedDownloadId)
                    m_awaitedDownloadId.clear();
            });
}

ExamAudioDescription::~ExamAudioDescription()
{
    // The recorder belongs to the application and finishes its file; only
    // the host's sink listens to it from now on.
    if (MicphoneRecoder* recorder = m_recorder) {
        // Disconnecting before stop() keeps whatever stop() emits from running slots of a panel
        // that is being destroyed.
        disconnect(recorder, nullptr, this, nullptr);
        recorder->stop();
    }
}

void ExamAudioDescription::buildForm()
{
    setObjectName(QStringLiteral("ExamAudioDescription"));
    setWindowTitle(QStringLiteral("Form"));
    resize(750, 300);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("rootView"));
    m_rootView->setAttribute(Qt::WA_StyledBackground);
    m_rootView->setStyleSheet(QStringLiteral("#rootView { background: #FFFFFF; border: 1px solid #CCCCCC;"
                                             " border-top-left-radius: 10px; border-top-right-radius: 10px; }"));
    outer->addWidget(m_rootView);
    auto* rootLayout = new QVBoxLayout(m_rootView);
    rootLayout->setObjectName(QStringLiteral("verticalLayout"));
    rootLayout->setSpacing(0);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    DialogTitleBarOptions titleOptions;
    titleOptions.layoutName = QStringLiteral("horizontalLayout_8");
    titleOptions.logoName = QStringLiteral("pushButton");
    titleOptions.logo = DialogTitleBarOptions::Logo::BorderImageButton;
    titleOptions.barStyle = QStringLiteral(
        "#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px;"
        " border-bottom-left-radius: 0px; border-bottom-right-radius: 0px; }");
    titleOptions.titleStyle = QStringLiteral("font-size: 14px; font-weight: bold; color: #FFFFFF;");
    titleOptions.closeStyle = QStringLiteral(
        "QPushButton { background: transparent; border: none; border-top-right-radius: 10px; }"
        "QPushButton:hover { background: rgba(0, 0, 0, 0.3); }");
    const DialogTitleBar titleBar = createDialogTitleBar(m_rootView, tr("Audio Description"), titleOptions);
    m_titleWidget = titleBar.bar;
    m_titleLabel = titleBar.title;
    m_closeButton = titleBar.close;
    rootLayout->addWidget(m_titleWidget);

    auto* content = new QWidget(m_rootView);
    content->setObjectName(QStringLiteral("verticalWidget"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(20, 0, 20, 20);
    rootLayout->addWidget(content);

    auto* recordRow = new QWidget(content);
    recordRow->setObjectName(QStringLiteral("recordHintWidget"));
    recordRow->setFixedHeight(56);
    auto* recordLayout = new QHBoxLayout(recordRow);
    recordLayout->setObjectName(QStringLiteral("horizontalLayout_record"));
    recordLayout->setSpacing(20);
    recordLayout->setContentsMargins(0, 0, 0, 0);
    m_micButton = new QPushButton(recordRow);
    m_micButton->setObjectName(QStringLiteral("micButton"));
    m_micButton->setFixedSize(25, 40);
    // A checkable button flips its own state on a click, before the slot runs. updateRecordUi()
    // therefore sets the state again from the recorder.
    m_micButton->setCheckable(true);
    m_micButton->setCursor(Qt::PointingHandCursor);
    m_micButton->setFocusPolicy(Qt::NoFocus);
    m_micButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    m_micButton->setIconSize(QSize(24, 24));
    recordLayout->addWidget(m_micButton);
    m_recordHintLabel = new QLabel(recordRow);
    m_recordHintLabel->setObjectName(QStringLiteral("recordHintLabel"));
    recordLayout->addWidget(m_recordHintLabel);
    recordLayout->addStretch(1);
    contentLayout->addWidget(recordRow);

    auto* line = new QFrame(content);
    line->setObjectName(QStringLiteral("separatorLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setMaximumHeight(1);
    line->setStyleSheet(QStringLiteral("background: #666666; border: none;"));
    contentLayout->addWidget(line);

    m_scrollArea = new QScrollArea(content);
    m_scrollArea->setObjectName(QStringLiteral("audioScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea { background: #FFFFFF; border: none; }"
        "QScrollBar:vertical { width: 8px; background: #F5F5F5; }"
        "QScrollBar::handle:vertical { background: #CCCCCC; min-height: 20px; border-radius: 4px; }"));
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    m_scrollContent = new QWidget();
    m_scrollContent->setObjectName(QStringLiteral("audioScrollerContent"));
    m_scrollContent->setGeometry(0, 0, 710, 181);
    m_scrollContent->setStyleSheet(QStringLiteral("#audioScrollerContent { background: #FFFFFF; }"));
    m_listLayout = new QVBoxLayout(m_scrollContent);
    m_listLayout->setObjectName(QStringLiteral("audioListLayout"));
    m_listLayout->setSpacing(0);
    m_listLayout->setContentsMargins(0, 20, 20, 20);
    m_scrollArea->setWidget(m_scrollContent);
    contentLayout->addWidget(m_scrollArea);
}

// Takes the complete list, not additions. The old rows are deleted and playback stops, so pointers
// obtained earlier from rows() are no longer valid.
void ExamAudioDescription::setAudioItems(const QList<ExamItemEntity>& items)
{
    m_items = items;
    rebuildAudioRows();
}

// Governs deletion as well as recording. Existing rows are updated here; rows built later read the
// flag in rebuildAudioRows().
void ExamAudioDescription::setRecordingEnabled(bool enabled)
{
    m_recordingEnabled = enabled;
    updateMicButtonEnabled();
    for (ExamAudioWidget* row : std::as_const(m_rows))
        row->setDeleteEnabled(enabled);
}

// A changed patient ends the running recording, while setting the same id again leaves it alone.
// The file stays in the old patient's folder because its path was fixed at the start.
void ExamAudioDescription::setPatientId(const QString& patientId)
{
    if (patientId != m_patientId)
        stopRecorder();
    m_patientId = patientId;
}

void ExamAudioDescription::setExamId(const QString& examId)
{
    // Stopping before the new id is stored means that anything stop() emits at once is still
    // handled under the old exam.
    if (examId != m_examId)
        stopRecorder();
    m_examId = examId;
    updateMicButtonEnabled();
}

void ExamAudioDescription::setAudioFolder(const QString& folder)
{
    m_audioFolder = folder;
    updateMicButtonEnabled();
}

// Needs the recording permission plus an exam id or an explicit folder. The patient id is not
// considered here; startRecording() checks it.
void ExamAudioDescription::updateMicButtonEnabled()
{
    m_micButton->setEnabled(m_recordingEnabled && (!m_examId.isEmpty() || !m_audioFolder.isEmpty()));
}

// Works as a toggle. While m_recorder is set, even if it has not begun or is still finishing, a
// click asks it to stop; otherwise a new recording begins, after a question if the capture service
// has a notice about the microphone.
void ExamAudioDescription::onMicphoneRecord()
{
    // Undoes the button's own toggle, so the early returns below leave it showing the real state.
    updateRecordUi();
    if (m_recorder) {
        m_recorder->stop();
        return;
    }

    const CaptureSnapshot state = MicrophoneCaptureService::instance().snapshot();
    // Consent counts for one attempt, so an earlier answer is dropped before asking again.
    m_confirmFallback = false;
    if (!state.microphoneNotice.isEmpty()) {
        const QString text = tr("%1\nActive microphone: %2\nContinue?").arg(state.microphoneNotice,
                                                                            state.activeDeviceName);
        // The question box runs its own event loop, in which this panel can be deleted; members
        // may be touched afterwards only if self is still set.
        QPointer<ExamAudioDescription> self(this);
        const int answer = CommonMessageBox::question(this, tr("Microphone"), text);
        if (!self)
            return;
        if (answer != CommonMessageBox::AcceptButton)
            return;
        // Agreement is passed on only when there is an active device to agree to; with none,
        // start() gets false.
        m_confirmFallback = !state.activeDeviceId.isEmpty();
    }
    // Checked again because a recorder may have been created while the question was open.
    if (m_recorder)
        m_recorder->stop();
    else
        startRecording();
}

// Needs either an explicit folder or both ids. With no folder, patient "P1" and an empty exam id,
// it just unchecks the button and returns, since no complete path could be built.
void ExamAudioDescription::startRecording()
{
    if (!m_recordingEnabled || (m_audioFolder.isEmpty() && (m_patientId.isEmpty() || m_examId.isEmpty()))) {
        m_micButton->setChecked(false);
        return;
    }
    if (m_recorder)
        return;

    // The application is the parent, not the panel, so the recorder can finish its file after the
    // panel is gone.
    auto* recorder = new MicphoneRecoder(QCoreApplication::instance(), m_captureService.data());
    // These three connections have the recorder itself as receiver. They survive forgetRecorder()
    // and the panel's destructor, so the recorder still deletes itself however it ends.
    connect(recorder, &MicphoneRecoder::recordingStopped, recorder, &QObject::deleteLater);
    connect(recorder, &MicphoneRecoder::recordingError, recorder, &QObject::deleteLater);
    connect(recorder, &MicphoneRecoder::recordingCancelled, recorder, &QObject::deleteLater);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, recorder, &MicphoneRecoder::finishNow);
    // A cancelled recording leaves no note: the panel goes idle without emitting audioRecorded or
    // showing a message.
    connect(recorder, &MicphoneRecoder::recordingCancelled, this, [this] {
        forgetRecorder();
        updateRecordUi();
    });
    // An interruption is only reported. The recorder stays attached until one of its ending
    // signals arrives.
    connect(recorder, &MicphoneRecoder::recordingInterrupted, this,
            [](const QString& message) { showRecordingInterrupted(message); });

    // Without an explicit folder, patient "P1" and exam "E1" give "P1/E1/audios" below the cache
    // root. An explicit folder is used as it is, with no ids added.
    const QString folder = m_audioFolder.isEmpty()
        ? QStringLiteral("%1/%2/%3/audios").arg(AppSettings::instance().cacheRootPath(), m_patientId, m_examId)
        : m_audioFolder;
    AppSettings::instance().ensureDirectory(folder);
    // The name is 17 digits of local time down to the millisecond, an underscore and 32 hex
    // digits. The time part makes names sort by creation, and the UUID keeps two made in the same
    // millisecond apart.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"))
        + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128);
    m_recordingPath = QStringLiteral("%1/%2.wav").arg(folder, name);
    m_recorder = recorder;

    connect(recorder, &MicphoneRecoder::recordingStopped, this, &ExamAudioDescription::onRecordingStopped);
    // The error code is read while the signal is being delivered; the recorder still exists then,
    // because deleteLater() waits for the event loop.
    connect(recorder, &MicphoneRecoder::recordingError, this,
            [this, recorder](const QString& message) { onRecordingError(message, recorder->errorCode()); });
    connect(recorder, &MicphoneRecoder::recordingStarted, this, &ExamAudioDescription::onRecordingStarted);
    connect(recorder, &MicphoneRecoder::durationChanged, this, &ExamAudioDescription::onRecordingDurationChanged);

    // Emitted before start() so that the host can attach its sink before sound arrives. m_recorder
    // and m_recordingPath are already set, so the accessors answer correctly inside the host's
    // slot.
    emit recordingCreated(recorder, m_recordingPath);
    // A refused start ends like an error: the recorder is scheduled for deletion here, and
    // onRecordingError() detaches it, resets the button and shows the general failure text.
    if (!recorder->start(m_recordingPath, m_confirmFallback)) {
        recorder->deleteLater();
        onRecordingError(tr("Failed to start audio recording. Please check your microphone settings."));
    }
}

// Only asks for the stop. m_recorder stays set until an ending signal is handled, so callers must
// not take the file as finished on return.
void ExamAudioDescription::stopRecorder()
{
    if (m_recorder)
        m_recorder->stop();
}

// Cuts just the connections that lead to this panel; the recorder's self-deletion and the host's
// connections stay. Calling it with no recorder is harmless. m_recordingPath is kept.
void ExamAudioDescription::forgetRecorder()
{
    if (MicphoneRecoder* recorder = m_recorder)
        disconnect(recorder, nullptr, this, nullptr);
    m_recorder = nullptr;
}

void ExamAudioDescription::onRecordingStarted()
{
    m_micButton->setChecked(true);
    // Zero is passed explicitly so the hint starts at "00:00" instead of asking the recorder.
    updateRecordUi(0);
    qDebug() << "Audio recording started successfully";
}

void ExamAudioDescription::onRecordingDurationChanged(qint64 ms)
{
    updateRecordUi(ms);
}

// The panel is idle again before audioRecorded goes out, so a slot can start the next recording.
// The local copy keeps the emitted path unchanged even though that would overwrite
// m_recordingPath.
void ExamAudioDescription::onRecordingStopped()
{
    const QString path = m_recordingPath;
    forgetRecorder();
    updateRecordUi();
    m_micButton->setChecked(false);
    if (!path.isEmpty())
        emit audioRecorded(path);
}

// The recorder is detached and the button reset before the message box opens, so the panel already
// shows idle while the box is up. No panel member is used after the box.
void ExamAudioDescription::onRecordingError(const QString& message, int code)
{
    qWarning() << "Audio recording error:" << message;
    forgetRecorder();
    m_micButton->setChecked(false);
    updateRecordUi();
    // Sound lost on its way while the microphone stayed: the service's own
    // words mean nothing to the examiner, who is told what became of the
    // note instead. The recorder hands no note over after an error.
    const QString text = code == 2 ? tr("The microphone's sound was interrupted, and the recording ended. What "
                                        "was recorded is not kept. Record the note again.")
                                   : tr("Audio recording failed: %1").arg(message);
    CommonMessageBox::warning(nullptr, tr("Recording Error"), text);
}

// Static, with a box that has no parent, so showing it needs nothing from the panel.
void ExamAudioDescription::showRecordingInterrupted(const QString& message)
{
    CommonMessageBox::warning(nullptr, tr("Recording interrupted"), message);
}

void ExamAudioDescription::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    if (m_titleLabel)
        m_titleLabel->setText(tr("Audio Description"));
    // Called without a time so that a running recording keeps its real duration; passing 0 would
    // flash "00:00" until the next update.
    updateRecordUi();
}

// Derives the button and hint from the recorder, not from what was clicked. A negative elapsedMs,
// the default, means "ask the recorder"; 65000 shows "01:05". A recorder that exists but is not
// yet recording still counts as idle. setChecked() does not emit clicked, so this cannot trigger
// onMicphoneRecord().
void ExamAudioDescription::updateRecordUi(qint64 elapsedMs)
{
    const bool recording = m_recorder && m_recorder->isRecording();
    m_micButton->setChecked(recording);
    m_micButton->setIcon(QIcon(QLatin1String(recording ? StopIcon : MicIcon)));
    m_micButton->setToolTip(recording ? tr("Stop recording") : tr("Start recording"));
    if (recording) {
        const qint64 elapsed = elapsedMs >= 0 ? elapsedMs : m_recorder->durationMs();
        m_recordHintLabel->setText(ExamAudioWidget::formatMinutesSeconds(elapsed));
        m_recordHintLabel->setStyleSheet(QLatin1String(RecordingHintStyle));
    } else {
        m_recordHintLabel->setText(tr("click microphone to start audio recording"));
        m_recordHintLabel->setStyleSheet(QLatin1String(IdleHintStyle));
    }
}

// Deletes the rows first, which also takes them out of the layout; the loop then removes what is
// left, such as the trailing stretch, whose widget() is null.
void ExamAudioDescription::clearAudioRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Stopping makes the player report a state change to onPlayStateChanged(). m_currentRow is a
    // QPointer and became null when its row was deleted, so that slot finds no row to touch.
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->stop();
    m_currentRow = nullptr;
    // A download under way is not cancelled here, but its result will no longer start playback.
    m_awaitedDownloadId.clear();
}

void ExamAudioDescription::rebuildAudioRows()
{
    clearAudioRows();
    if (m_items.isEmpty())
        return;
    QList<ExamItemEntity> sorted = m_items;
    // The swapped arguments put the newest note first. The sort works on a copy, so m_items keeps
    // the host's order; notes with equal times may come out in either order.
    std::sort(sorted.begin(), sorted.end(), [](const ExamItemEntity& a, const ExamItemEntity& b) {
        return parseDateTimeText(b.createdAt()) < parseDateTimeText(a.createdAt());
    });
    // Painting is held back until the rows are in place, so the list does not flicker while it
    // fills.
    m_scrollContent->setUpdatesEnabled(false);
    for (const ExamItemEntity& item : std::as_const(sorted)) {
        auto* row = new ExamAudioWidget(m_scrollContent);
        row->setItem(item);
        row->setDeleteEnabled(m_recordingEnabled);
        m_listLayout->addWidget(row);
        m_rows.append(row);
        connect(row, &ExamAudioWidget::playClicked, this, &ExamAudioDescription::onAudioPlayClicked);
        connect(row, &ExamAudioWidget::deleteClicked, this, &ExamAudioDescription::onAudioDeleteClicked);
        // Must follow the append to m_rows, because the result is delivered through
        // findAudioRow().
        probeAudioDuration(row);
    }
    // Takes up the spare height so that a short list stays at the top.
    m_listLayout->addStretch(1);
    m_scrollContent->setUpdatesEnabled(true);
}

// Loads the file in a temporary muted player just to learn its length; play() is not called on it.
// A note whose file is not on this PC is skipped and keeps "00:00" until playback reports a
// duration.
void ExamAudioDescription::probeAudioDuration(ExamAudioWidget* row)
{
    const QString path = localFileOf(row->item());
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    auto* probe = new QMediaPlayer(this);
    auto* silent = new QAudioOutput(probe);
    silent->setVolume(0);
    probe->setAudioOutput(silent);
    const QString itemId = row->item().id();
    // Captures the id instead of the row, since the rows may have been rebuilt by the time the
    // length is known. A duration of 0 means nothing is known yet, so the probe keeps waiting; a
    // positive one, or an error, deletes it.
    connect(probe, &QMediaPlayer::durationChanged, this, [this, probe, itemId](qint64 duration) {
        if (duration <= 0)
            return;
        if (ExamAudioWidget* found = findAudioRow(itemId))
            found->setDuration(duration);
        probe->deleteLater();
    });
    connect(probe, &QMediaPlayer::errorOccurred, probe, &QObject::deleteLater);
    probe->setSource(QUrl::fromLocalFile(path));
}

// Returns null when the note is no longer listed, which callers must expect after a rebuild.
ExamAudioWidget* ExamAudioDescription::findAudioRow(const QString& itemId) const
{
    for (ExamAudioWidget* row : m_rows) {
        if (row->item().id() == itemId)
            return row;
    }
    return nullptr;
}

// A click on the playing row stops it; a click on another row moves playback there. A row waiting
// for its download has state 0, so clicking it again goes back through playAudioRow().
void ExamAudioDescription::onAudioPlayClicked(const ExamItemEntity& item)
{
    ExamAudioWidget* row = findAudioRow(item.id());
    if (!row)
        return;
    if (row == m_currentRow && row->state() == 1) {
        stopPlayback();
        row->setPlaying(0);
        m_currentRow = nullptr;
        return;
    }
    // The player is stopped while m_currentRow still points to the old row, so the resulting state
    // change is credited to that row and not to the new one.
    if (m_currentRow && m_currentRow != row) {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->stop();
        m_currentRow->setPlaying(0);
    }
    for (ExamAudioWidget* other : std::as_const(m_rows)) {
        if (other != row)
            other->setPlaying(0);
    }
    m_currentRow = row;
    playAudioRow(row);
}

// Starts the note or requests its file. The play icon is not set here; it follows from
// onPlayStateChanged() once the player really runs.
void ExamAudioDescription::playAudioRow(ExamAudioWidget* row)
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->stop();
    m_currentRow = row;
    // Drops an earlier request, so a download finishing late cannot play over the note chosen now.
    m_awaitedDownloadId.clear();
    const ExamItemEntity item = row->item();
    const QString path = localFileOf(item);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        applySpeakerChoice();
        const QUrl url = QUrl::fromLocalFile(path);
        // The loaded file is reused unless it differs or sits at its end. Stopped at 0 of 5000 ms
        // it just plays; at 5000 of 5000, or with an unknown length of 0, it is loaded again.
        const bool sameSource = m_player->source() == url;
        if (!sameSource || m_player->position() >= m_player->duration())
            m_player->setSource(url);
        m_player->play();
        return;
    }
    // With no target path or no address to fetch from there is nothing to play; the row stays
    // current with its play icon.
    if (path.isEmpty() || item.itemUrl().isEmpty())
        return;
    // The stored path comes from a row; the downloader writes only inside
    // the client's media folders and runs one download per note.
    AppSettings::instance().ensureDirectory(QFileInfo(path).absolutePath());
    // Set before download() so that a result reported during the call is already recognised.
    m_awaitedDownloadId = item.id();
    CommonExamListMediaDownloader::instance().download(item.id(), item.itemUrl(), path);
}

// Plays the fetched file only if this panel is still waiting for that note and its row is still
// current. Downloads started elsewhere through the shared downloader are ignored.
void ExamAudioDescription::onDownloadFinished(const QString& itemId, const QString& path)
{
    if (itemId.isEmpty() || itemId != m_awaitedDownloadId)
        return;
    m_awaitedDownloadId.clear();
    if (!m_currentRow || m_currentRow->item().id() != itemId)
        return;
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

// Looks the saved speaker up by its description. With nothing saved, or with that device not
// present, the current output stays; it is also left alone when it already matches. Running this
// at each local play picks up a changed setting.
void ExamAudioDescription::applySpeakerChoice()
{
    const QString wanted = AppSettings::instance().value(QStringLiteral("user_speaker_device"), QString()).toString();
    if (wanted.isEmpty())
        return;
    const QString current = m_output->device().description();
    for (const QAudioDevice& device : QMediaDevices::audioOutputs()) {
        if (device.description() == wanted && device.description() != current) {
            m_output->setDevice(device);
            return;
        }
    }
}

// Covers the paused state too, unlike the checks elsewhere that look just for playing.
void ExamAudioDescription::stopPlayback()
{
    const QMediaPlayer::PlaybackState state = m_player->playbackState();
    if (state == QMediaPlayer::PlayingState || state == QMediaPlayer::PausedState)
        m_player->stop();
}

// Asks for confirmation and passes the request on. The row stays in the list until the host sets
// the notes again.
void ExamAudioDescription::onAudioDeleteClicked(const ExamItemEntity& item)
{
    if (!m_recordingEnabled)
        return;
    // The panel may be deleted while the question is open, so self is tested before members are
    // used.
    QPointer<ExamAudioDescription> self(this);
    const int answer = CommonMessageBox::question(nullptr, tr("Delete Audio"),
                                                  tr("Are you sure you want to delete this audio file?"),
                                                  tr("Delete"), tr("Cancel"));
    if (!self || answer != CommonMessageBox::AcceptButton)
        return;
    // Playback of this note ends before the host hears of the request, so it is not playing when
    // the deletion is carried out.
    if (m_currentRow && m_currentRow->item().id() == item.id()) {
        stopPlayback();
        m_currentRow = nullptr;
    }
    emit audioDeleteRequested(item.id());
}

// Paused and stopped both show as 0. Without a current row, for instance after a rebuild, the
// change concerns no row and is dropped.
void ExamAudioDescription::onPlayStateChanged(QMediaPlayer::PlaybackState state)
{
    if (!m_currentRow)
        return;
    m_currentRow->setPlaying(state == QMediaPlayer::PlayingState ? 1 : 0);
}

// At the end of a note the row is reset here before it is let go; a stop reported afterwards finds
// no current row and could not reset it.
void ExamAudioDescription::onMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status != QMediaPlayer::EndOfMedia)
        return;
    m_player->setPosition(0);
    if (m_currentRow)
        m_currentRow->setPlaying(0);
    m_currentRow = nullptr;
}

void ExamAudioDescription::onPlaybackPositionChanged(qint64 position)
{
    // Position reports arriving after the row left the playing state are ignored, so they cannot
    // bring back a position that setPlaying(0) cleared.
    if (m_currentRow && m_currentRow->state() == 1)
        m_currentRow->setProgress(position, m_player->duration());
}

void ExamAudioDescription::onPlaybackDurationChanged(qint64 duration)
{
    // A player can report 0 while it changes source; skipping that keeps the length the probe
    // found, say "01:05", on the row.
    if (m_currentRow && duration > 0)
        m_currentRow->setDuration(duration);
}

// The close button only hides the panel, so recording and playback end here. The recording is
// stopped, not cancelled, and its note still reaches audioRecorded while the panel is hidden.
void ExamAudioDescription::hideEvent(QHideEvent* event)
{
    stopRecorder();
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->stop();
    if (m_currentRow)
        m_currentRow->setPlaying(0);
    m_currentRow = nullptr;
    // Keeps a download that finishes later from starting sound in a hidden panel.
    m_awaitedDownloadId.clear();
    QWidget::hideEvent(event);
}
