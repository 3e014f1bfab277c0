#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class QAudioSink;

namespace media {

struct PlaybackEngine;
class AudioBuffer;

// Plays a local video file. Demuxing and decoding run on a thread of the
// player's own; the widget paints the newest picture. Sound goes to the
// default audio output through Qt Multimedia; without an output the video
// plays silently.
class MediaPlayer : public QWidget
{
    Q_OBJECT
public:
    enum PlayerState { StoppedState = 0, PlayingState = 1, PausedState = 2 };
    Q_ENUM(PlayerState)

    explicit MediaPlayer(QWidget* parent = nullptr);
    ~MediaPlayer() override;

    // False when the file is missing or holds no video (an image, a text, a
    // sound file). The first picture is shown; playback does not start.
    bool openFile(const QString& path);

    void play();
    void pause();
    // Back to the start, not playing.
    void stop();
    // Plays from the start.
    void replay();
    // Moves to percent (0..100) of the duration, to the frame nearest to it.
    void seek(int percent);
    void setVolume(int volume);

    qint64 currentTime() const { return m_position; }
    qint64 duration() const { return m_duration; }
    bool isPlaying() const { return m_state == PlayingState; }
    PlayerState state() const { return m_state; }

    // Drawn over the picture, covering the widget; an empty image removes it.
    bool setPreviewOverlay(const QImage& image);

    // The first decodable picture of a video file, scaled to width × height
    // (0 keeps the picture's size on that side); a null image on failure.
    // Safe to call on any thread.
    static QImage extractThumbnailToImage(const QString& path, int width, int height);

signals:
    void positionChanged(int percent);
    void durationChanged(int milliseconds);
    void stateChanged(media::MediaPlayer::PlayerState state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend struct PlaybackEngine;
    void closeFile();
    void setState(PlayerState state);
    void onEngineReport(quint64 command, qint64 position, bool ended);
    void startAudio();

    std::shared_ptr<PlaybackEngine> m_engine;
    std::shared_ptr<AudioBuffer> m_audio;
    QAudioSink* m_sink = nullptr;
    PlayerState m_state = StoppedState;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    int m_volume = 100;
    int m_lastPercent = -1;
    quint64 m_command = 0;
    QImage m_frame;
    QImage m_overlay;
};

} // namespace media
