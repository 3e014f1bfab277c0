#pragma once

#include "app/CommonWidget.h"
#include "modules/update/TutorialVideoCatalog.h"

#include <QDialog>
#include <QIcon>
#include <QMediaPlayer>
#include <QPointer>
#include <QRect>

class MediaSlider;
class QAudioOutput;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVideoWidget;
class TutorialVideoDownloadTask;

enum class TutorialVideoPlayerState {
    Checking = 0,
    Downloading = 1,
    Verifying = 2,
    NotDownloaded = 3,
    Ready = 4,
    Playing = 5,
    Paused = 6,
    Finished = 7,
    Unavailable = 8,
};

// "mm:ss", or "hh:mm:ss" from one hour on; negative times read as 0.
QString formatPlaybackTime(qint64 ms);
// "%1 MB" with one decimal.
QString formatMegabytes(qint64 bytes);
// The picture scaled into the size, centred, every visible pixel white.
QIcon makeWhiteIcon(const QString& path, const QSize& size);

// The modal player of one tutorial: plays the cached copy when its size is
// right, otherwise downloads it first (with progress, cancel and retry) and
// then plays it. Play and pause, seeking, mute and volume, full screen with
// controls that hide themselves, and keys (Space, Left, Right, Escape).
class TutorialVideoPlayerDialog : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    TutorialVideoPlayerDialog(const TutorialVideoEntry& entry, QWidget* parent = nullptr);
    ~TutorialVideoPlayerDialog() override;

    const TutorialVideoEntry& entry() const { return m_entry; }
    TutorialVideoPlayerState state() const { return m_state; }
    bool isFullScreenOn() const { return m_fullScreen; }
    QMediaPlayer* mediaPlayer() const { return m_player; }
    QAudioOutput* audioOutput() const { return m_audioOutput; }
    QTimer* controlsHideTimer() const { return m_controlsHideTimer; }

    void startDownload();
    void playFile(const QString& path);
    void updateDownloadProgress(qint64 received, qint64 total);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void checkCacheAndStart();
    void setState(TutorialVideoPlayerState state);
    void updateStatusPage();
    void updatePlayButton();
    void togglePlayPause();
    void toggleFullScreen();
    void seekBy(qint64 deltaMs);
    void stopPlaybackAndDownload();
    bool videoPageShown() const;
    void onPrimaryClicked();
    void onSecondaryClicked();
    void onPlaybackStateChanged(QMediaPlayer::PlaybackState state);
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void onPlayerError(QMediaPlayer::Error error, const QString& text);
    void restartHideTimerIfNeeded();

    TutorialVideoEntry m_entry;
    TutorialVideoPlayerState m_state = TutorialVideoPlayerState::Checking;
    QString m_errorText;
    qint64 m_bytesReceived = 0;
    qint64 m_bytesTotal = 0;
    bool m_fullScreen = false;
    QRect m_normalGeometry;

    QFrame* m_rootFrame = nullptr;
    QFrame* m_titleBar = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QStackedWidget* m_contentStack = nullptr;
    QWidget* m_coverPage = nullptr;
    QLabel* m_stateTitle = nullptr;
    QLabel* m_stateDetail = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_primaryButton = nullptr;
    QPushButton* m_secondaryButton = nullptr;
    QVideoWidget* m_videoWidget = nullptr;
    QFrame* m_controlBar = nullptr;
    QPushButton* m_playButton = nullptr;
    MediaSlider* m_seekSlider = nullptr;
    QLabel* m_currentTime = nullptr;
    QLabel* m_totalTime = nullptr;
    QPushButton* m_audioButton = nullptr;
    MediaSlider* m_volumeSlider = nullptr;
    QPushButton* m_fullScreenButton = nullptr;

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audioOutput = nullptr;
    QTimer* m_controlsHideTimer = nullptr;
    QPointer<TutorialVideoDownloadTask> m_task;
};
