/*
 * Plays one video and can also mirror the playback of another viewer. showMediaItem opens a file
 * in a fresh player and starts a load timeout; presentationState describes the result as a
 * snapshot. A mirror hands such snapshots to applyPresentationState, and syncPlayback then steers
 * its own player towards the projected source position. Load states run from 0 for nothing, over 1
 * for loading, to 2 for ready or 3 for failed. Snapshot times and now() must come from the same
 * clock, or the projection is wrong.
 */
#include "exam_views/ExamVideoViewer.h"

#include "media/MediaPlayer.h"
#include "services/MediaPaths.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

Q_LOGGING_CATEGORY(lcPatientVideo, "tessara.patient.video")

qint64 presentationMonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Decides whether a mirror's distance from the source, in milliseconds, is worth a seek. Seeks use
// whole percents and can miss by half a percent, so a source at rest tolerates duration / 200 + 1:
// 301 ms for a 60 s video. While playing the limit is 700 ms for that video and never under 250
// ms, and corrections stay 500 ms apart so that seeking does not repeat on every update.
bool ExamVideoViewer::driftSeekNeeded(qint64 drift, qint64 duration, bool sourcePlaying, bool force,
                                      qint64 msSinceLastSeek)
{
    if (force)
        return true;
    if (!sourcePlaying && drift > duration / 200 + 1)
        return true;
    return drift > qMax<qint64>(250, duration / 100 + 100) && msSinceLastSeek >= 500;
}

ExamVideoViewer::ExamVideoViewer(QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    recreatePlayer();
    m_placeholder = new QLabel(this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setStyleSheet(QStringLiteral("color: #AAAAAA; background: black;"));
    m_layout->addWidget(m_placeholder);
    m_placeholder->hide();
}

ExamVideoViewer::~ExamVideoViewer()
{
    clear();
}

qint64 ExamVideoViewer::now() const
{
    return m_clock ? m_clock() : presentationMonotonicMs();
}

// Replaces the player for each item. The old one is disconnected before stop, so its last state
// change does not reach listeners as if it came from the new item. The handlers also compare
// against m_player for the same reason.
void ExamVideoViewer::recreatePlayer()
{
    if (m_player) {
        disconnect(m_player, nullptr, this, nullptr);
        m_player->stop();
        m_layout->removeWidget(m_player);
        delete m_player.data();
    }
    auto* player = new media::MediaPlayer(this);
    m_player = player;
    // Before the placeholder, which stays the last widget of the layout.
    m_layout->insertWidget(0, player, 1);
    // A new player knows nothing of the volume set earlier, so it is applied again.
    if (m_volume)
        player->setVolume(*m_volume);
    connect(player, &media::MediaPlayer::positionChanged, this, [this, player](int value) {
        if (player != m_player)
            return;
        emit positionChanged(value, position());
        emit presentationChanged(false);
    });
    connect(player, &media::MediaPlayer::durationChanged, this, [this, player](int value) {
        // A duration that arrives after the load was given up does not revive it.
        if (player != m_player || m_loadState == 3)
            return;
        if (value > 0)
            m_loadState = 2;
        emit durationChanged(value);
        syncPlayback();
        emit presentationChanged(true);
    });
    connect(player, &media::MediaPlayer::stateChanged, this, [this, player](media::MediaPlayer::PlayerState state) {
        if (player != m_player)
            return;
        emit playingChanged(state == media::MediaPlayer::PlayingState);
        emit presentationChanged(true);
    });
}

void ExamVideoViewer::showMediaItem(const CommonExamListMediaItem& item)
{
    ++m_loadSerial;
    m_mirrorState.reset();
    m_item = item;
    m_filePath = resolveCaptureMediaPath(item.localPath);
    // Set before openFile, so a duration reported during the call can already move the state to
    // ready. The check after the call covers a duration that is known without a signal.
    m_loadState = 1;
    recreatePlayer();
    if (m_player->openFile(m_filePath)) {
        if (m_player->duration() > 0)
            m_loadState = 2;
    } else {
        m_loadState = 3;
    }
    // The timer is not cancelled when another item is shown or the viewer is cleared; the captured
    // serial lets onLoadTimeout recognise that it is out of date.
    const qint64 serial = m_loadSerial;
    QTimer::singleShot(m_loadTimeoutMs, this, [this, serial] { onLoadTimeout(serial); });
    emit presentationChanged(true);
}

void ExamVideoViewer::onLoadTimeout(qint64 serial)
{
    if (serial != m_loadSerial || m_loadState != 1)
        return;
    m_loadState = 3;
    if (m_player)
        m_player->stop();
    updatePlaceholder();
    qCWarning(lcPatientVideo).noquote() << "load-timeout" << serial;
    emit presentationChanged(true);
}

// Raising the serial disarms a pending load timeout. The player is stopped but kept, and no
// presentationChanged is sent.
void ExamVideoViewer::clear()
{
    ++m_loadSerial;
    m_mirrorState.reset();
    if (m_placeholder)
        m_placeholder->hide();
    m_item = CommonExamListMediaItem();
    m_filePath.clear();
    m_loadState = 0;
    if (m_player) {
        m_player->stop();
        m_player->show();
    }
}

bool ExamVideoViewer::isPlaying() const
{
    return m_player && m_player->isPlaying();
}

qint64 ExamVideoViewer::position() const
{
    return m_player ? m_player->currentTime() : 0;
}

qint64 ExamVideoViewer::duration() const
{
    return m_player ? m_player->duration() : 0;
}

// Whole percent, rounded down: 1500 of 4000 ms gives 37. An unknown duration gives 0.
int ExamVideoViewer::progressPercent() const
{
    const qint64 total = duration();
    if (!m_player || total < 1)
        return 0;
    return int(qBound<qint64>(qint64(0), position() * 100 / total, qint64(100)));
}

bool ExamVideoViewer::setPreviewOverlay(const QImage& image)
{
    return m_player && m_player->setPreviewOverlay(image);
}

// Resumes from a pause or from any position other than the start. At position 0 without a pause it
// replays, which counts as a seek so that mirrors jump along.
void ExamVideoViewer::play()
{
    if (m_player) {
        if (m_player->state() == media::MediaPlayer::PausedState) {
            m_player->play();
        } else if (m_player->currentTime() != 0) {
            m_player->play();
        } else {
            ++m_seekSerial;
            m_player->replay();
        }
    }
    emit presentationChanged(true);
}

void ExamVideoViewer::pause()
{
    if (m_player)
        m_player->pause();
    emit presentationChanged(true);
}

void ExamVideoViewer::seek(int percent)
{
    ++m_seekSerial;
    if (m_player)
        m_player->seek(percent);
    emit presentationChanged(true);
}

void ExamVideoViewer::setVolume(int volume)
{
    m_volume = volume;
    if (m_player)
        m_player->setVolume(volume);
}

// The position is bounded by the duration, so both are 0 until the duration is known. The
// timestamp lets a mirror add the time that passed since the snapshot.
MediaPresentationState ExamVideoViewer::presentationState() const
{
    MediaPresentationState state;
    state.key = m_item.itemId.isEmpty() ? m_filePath : m_item.itemId;
    state.generation = qMax<qint64>(1, m_loadSerial);
    state.isVideo = true;
    state.filePath = m_filePath;
    state.loadState = m_loadState;
    const CommonExamListMediaCapabilities caps = mediaItemCapabilities(m_item);
    state.oculusText = caps.eyeSideApplies ? m_item.oculus : QString();
    state.eyelidText = caps.eyelidApplies ? m_item.eyelid : QString();
    state.duration = qMax<qint64>(0, duration());
    state.position = qBound<qint64>(0, position(), state.duration);
    state.timestamp = now();
    state.seekSerial = m_seekSerial;
    // Playback is 2 while playing, 3 at the end, 1 when paused and 0 otherwise. The end is tested
    // before the pause, so a video paused on its last position reports 3.
    if (isPlaying())
        state.playbackState = 2;
    else if (state.duration > 0 && state.position >= state.duration)
        state.playbackState = 3;
    else if (m_player && m_player->state() == media::MediaPlayer::PausedState)
        state.playbackState = 1;
    else
        state.playbackState = 0;
    return state;
}

void ExamVideoViewer::applyPresentationState(const MediaPresentationState& state)
{
    // The file is reopened only when key, generation or path differ; plain position and playback
    // updates keep the player.
    if (!m_mirrorState || m_mirrorState->key != state.key || m_mirrorState->generation != state.generation
        || m_mirrorState->filePath != state.filePath) {
        CommonExamListMediaItem item;
        item.itemId = state.key;
        item.localPath = state.filePath;
        item.isVideo = true;
        showMediaItem(item);
        m_forceSync = true;
        m_lastDriftSeekTime = 0;
    }
    // Must follow showMediaItem, which resets the mirror state.
    m_mirrorState = state;
    updatePlaceholder();
    if (state.loadState == 1 || state.loadState == 2)
        syncPlayback();
    else if (m_player)
        m_player->stop();
}

// Does nothing until both the source and this player are ready. The force flag is cleared only at
// the end, so a forced sync waits for the duration to arrive.
void ExamVideoViewer::syncPlayback()
{
    if (!m_mirrorState || m_loadState != 2 || !m_player || m_player->duration() <= 0
        || m_mirrorState->loadState != 2)
        return;
    m_player->show();
    const qint64 current = now();
    const MediaPresentationState& source = *m_mirrorState;
    const bool playing = source.playbackState == 2;
    const qint64 total = m_player->duration();
    qint64 target = source.position;
    // A playing source has moved on since the snapshot: position 4000 taken at 10000 and applied
    // at 10600 gives a target of 4600.
    if (playing)
        target += qMax<qint64>(0, current - source.timestamp);
    target = qBound<qint64>(0, target, total);
    const bool force = m_forceSync || source.seekSerial != m_lastAppliedSeekSerial;
    const qint64 drift = std::llabs(m_player->currentTime() - target);
    const bool seekNow = driftSeekNeeded(drift, total, playing, force, current - m_lastDriftSeekTime);

    // Stopping or pausing comes before the seek and starting after it, so playback resumes from
    // the corrected position.
    if (source.playbackState == 0 && m_player->state() != media::MediaPlayer::StoppedState)
        m_player->stop();
    else if (!playing && m_player->isPlaying())
        m_player->pause();

    if (seekNow) {
        qCDebug(lcPatientVideo).noquote() << "correct" << source.key << source.generation
                                          << (m_player->currentTime() - target) << force;
        // The player takes whole percents: 4600 of 60000 ms is 7.67, rounded to 8, which is about
        // 4800 ms.
        const int percent = qBound(0, int(std::lround(double(target) * 100.0 / double(total))), 100);
        m_player->seek(percent);
        m_lastDriftSeekTime = current;
    }
    if (playing && !m_player->isPlaying())
        m_player->play();
    else if (!playing && m_player->state() == media::MediaPlayer::StoppedState && source.playbackState != 0)
        m_player->pause();
    m_lastAppliedSeekSerial = source.seekSerial;
    m_forceSync = false;
}

// Applies to mirrors only. The player is visible when both sides are ready; a failure on either
// side shows the text, and loading shows a blank placeholder.
void ExamVideoViewer::updatePlaceholder()
{
    if (!m_mirrorState)
        return;
    const bool unavailable = m_loadState == 3 || m_mirrorState->loadState == 3;
    const bool ready = m_loadState == 2 && m_mirrorState->loadState == 2;
    if (m_player)
        m_player->setVisible(ready);
    m_placeholder->setText(unavailable ? tr("Preview unavailable") : QString());
    m_placeholder->setVisible(!ready);
}
