#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/MediaPresentationState.h"
#include "media/MediaPlayer.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// Plays the video of one exam media item over media::MediaPlayer. A primary
// viewer obeys play, pause, seek and volume and publishes what it shows
// (presentationState); a mirror viewer is handed those snapshots, loads the
// same file and follows the source's playback by correcting its position.
// GUI thread only.
class ExamVideoViewer : public QWidget
{
    Q_OBJECT
public:
    // How long a load may go without a duration before it counts as failed.
    static constexpr int defaultLoadTimeoutMs = 10000;

    explicit ExamVideoViewer(QWidget* parent = nullptr);
    ~ExamVideoViewer() override;

    void showMediaItem(const CommonExamListMediaItem& item);
    void clear();

    bool isPlaying() const;
    qint64 position() const;
    qint64 duration() const;
    int progressPercent() const;
    bool setPreviewOverlay(const QImage& image);

    MediaPresentationState presentationState() const;
    void applyPresentationState(const MediaPresentationState& state);

    int loadState() const { return m_loadState; }
    qint64 loadSerial() const { return m_loadSerial; }
    qint64 seekSerial() const { return m_seekSerial; }
    bool isMirror() const { return m_mirrorState.has_value(); }
    media::MediaPlayer* player() const { return m_player; }
    QLabel* placeholder() const { return m_placeholder; }

    // Whether a mirror corrects its position now: always when forced; for a
    // paused source above duration / 200 + 1 ms; otherwise above
    // max(250, duration / 100 + 100) ms and not within 500 ms of the last
    // correction.
    static bool driftSeekNeeded(qint64 drift, qint64 duration, bool sourcePlaying, bool force,
                                qint64 msSinceLastSeek);

    // For tests: a shorter load time-out and a hand-driven monotonic clock.
    void setLoadTimeoutMs(int ms) { m_loadTimeoutMs = ms; }
    void setMonotonicClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

signals:
    void presentationChanged(bool immediate);
    void positionChanged(int percent, qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void playingChanged(bool playing);

public slots:
    void play();
    void pause();
    void seek(int percent);
    void setVolume(int volume);

private:
    void recreatePlayer();
    void onLoadTimeout(qint64 serial);
    void syncPlayback();
    void updatePlaceholder();
    qint64 now() const;

    QVBoxLayout* m_layout = nullptr;
    QLabel* m_placeholder = nullptr;
    QPointer<media::MediaPlayer> m_player;
    CommonExamListMediaItem m_item;
    QString m_filePath;
    qint64 m_loadSerial = 0;
    qint64 m_seekSerial = 0;
    int m_loadState = 0;
    std::optional<MediaPresentationState> m_mirrorState;
    std::optional<int> m_volume;
    qint64 m_lastAppliedSeekSerial = 0;
    bool m_forceSync = true;
    qint64 m_lastDriftSeekTime = 0;
    int m_loadTimeoutMs = defaultLoadTimeoutMs;
    std::function<qint64()> m_clock;
};
