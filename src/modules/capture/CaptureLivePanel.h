#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"
#include "modules/patient_screen/PresentationSnapshot.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class CaptureMediaDecoration;
class EyelidGradePanel;
class ExamCompareViewer;
class ExamImageViewer;
class ExamVideoViewer;
class QLabel;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class SnapClient;

namespace media {
class LivePlayer;
class MediaPlayer;
}  // namespace media

// Which page of the capture viewer is shown.
enum CaptureLiveView { CaptureLiveViewLive = 0, CaptureLiveViewImage = 1, CaptureLiveViewVideo = 2,
                       CaptureLiveViewCompare = 3, CaptureLiveViewOther = 4 };

// Where the video page's player stands.
enum VideoPreviewState { VideoPreviewNone = 0, VideoPreviewLoading = 1, VideoPreviewReady = 2,
                         VideoPreviewFailed = 3 };

// The viewer area of the capture page: the live picture of the bound camera,
// a player for recorded videos, a still viewer with the eyelid grade card, a
// message page and a compare grid, stacked. Stills come from the camera's
// snapshot service, recordings from the live stream. Every page change runs
// under one flag, so that a change made inside another one does not tell the
// patient screen twice.
class CaptureLivePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int reconnectIntervalMs = 2500;
    static constexpr int defaultVideoLoadTimeoutMs = 10000;

    explicit CaptureLivePanel(QWidget* parent = nullptr);
    ~CaptureLivePanel() override;

    // Live side.
    void startSession(const QString& sessionId);
    void stopSession();
    void openLiveStream();
    void reconnectLiveStream();
    bool captureImage(const QString& oculus, const QString& eyelid);
    // False when no stream plays or the recorder refuses; the file is
    // handed over by videoRecorded, or recordingFailed says there is none.
    bool startRecording(const QString& oculus, const QString& eyelid);
    void stopRecording();
    bool isRecording() const { return !m_recordingPath.isEmpty(); }
    void showLive();
    void showMessage(const QString& text);
    CaptureLiveView currentView() const;
    bool isCompareView() const;
    void setMediaLabels(const QString& oculus, const QString& eyelid);
    void setCoveredByPresentation(bool covered);

    // Captured media.
    void showImage(const CommonExamListMediaItem& item);
    void showVideo(const CommonExamListMediaItem& item);
    void enterCompare(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode mode);
    void refreshMediaItem(const CommonExamListMediaItem& item);
    CommonExamListMediaItem currentCompareItem() const;
    ExamImageViewer* activeImageViewer() const;
    ExamVideoViewer* activeVideoViewer() const;
    void playVideo();
    void pauseVideo();
    void seekVideo(int percent);
    void setVideoVolume(int volume);
    void undo();
    void redo();
    void setDrawingTool(int tool);
    void setPenColor(const QColor& color);
    void saveAnnotatedImage();
    QString exportAnalysisImage(const QString& folder);
    void setDropoutGrade(int grade);
    void setGradePanelVisible(bool show);
    void setAnalysisBusy(bool busy);
    void setGradeCardsExpanded(bool expanded);
    void setGradeReadOnly(bool readOnly);
    void setGradeSaveAllowed(bool allowed);
    void setGradeStatusText(const QString& text);
    void setCompareSyncViews(bool on);
    void setAnalysisOverlay(const QString& captureKind, int percent, int grade, bool lowConfidence);
    PresentationSnapshot presentationSnapshot() const;

    ExamImageViewer* imageViewer() const { return m_imageViewer; }
    EyelidGradePanel* gradePanel() const { return m_gradePanel; }
    ExamCompareViewer* compareViewer() const { return m_compareViewer; }
    media::LivePlayer* livePlayer() const { return m_livePlayer; }
    media::MediaPlayer* mediaPlayer() const { return m_mediaPlayer; }
    SnapClient* snapClient() const { return m_snapClient; }
    QLabel* messageLabel() const { return m_message; }
    QTimer* reconnectTimer() const { return m_reconnectTimer; }
    CaptureMediaDecoration* decoration() const { return m_decoration; }

    QString sessionId() const { return m_sessionId; }
    QString sessionFolder() const { return m_sessionFolder; }
    QString currentMediaPath() const { return m_currentMediaPath; }
    CommonExamListMediaItem currentMediaItem() const { return m_currentMediaItem; }
    bool isOpening() const { return m_opening; }
    bool isStreamLive() const { return m_streamLive; }
    bool isAutoReconnect() const { return m_autoReconnect; }
    bool isReconnectPending() const { return m_reconnectPending; }
    int videoState() const { return m_videoState; }
    qint64 playerGeneration() const { return m_playerGeneration; }
    qint64 playbackRevision() const { return m_playbackRevision; }

    // Tests shorten the video load time-out.
    void setVideoLoadTimeoutMs(int ms) { m_videoLoadTimeoutMs = ms; }

signals:
    void presentationContextChanged();
    void presentationVideoChanged(bool immediate);
    void imageCaptured(const QString& filePath, const QString& oculus, const QString& eyelid);
    void captureImageFinished();
    // No still came of the request: the camera gave none (gone, or no
    // answer), or, with notStored, the one it gave could not be written to
    // this PC's disk.
    void captureImageFailed(bool notStored);
    void videoRecorded(const QString& filePath, const QString& oculus, const QString& eyelid);
    // A recording ended without a playable file; nothing was recorded. Sent
    // at the stop, or as soon as its file could not be begun or written.
    // notStored: its file could not be written to this PC's disk (rather
    // than the camera giving no picture to record).
    void recordingFailed(bool notStored);
    // A recording was ended here because the camera's stream it was taken
    // from went away (or another camera was bound); its video was handed
    // over by videoRecorded just before.
    void recordingCutOff(const QString& filePath);
    void videoPositionChanged(int percent, qint64 positionMs);
    void videoDurationChanged(qint64 durationMs);
    void videoPlayingChanged(bool playing);
    void imageEditSaved(const QString& path);
    void imageEditAvailabilityChanged(bool available);
    void compareActiveMediaChanged(const CommonExamListMediaItem& item);
    void gradeSelected(int grade);
    void saveAnalysisRequested();
    void openFailed();
    void bindRequired();
    void previewPresentationChanged();
    // The camera's stream started or stopped playing (a camera that comes
    // back, or another camera, starts it again).
    void streamLiveChanged(bool live);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    template <typename F> void changePage(F&& change);
    void updateDecoration();
    void doShowLive();
    void doShowMessage(const QString& text);
    void doShowImage(const CommonExamListMediaItem& item);
    void doShowVideo(const CommonExamListMediaItem& item);
    void doEnterCompare(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode mode);
    void endSession();
    // True when a recording was running and its file was handed over.
    bool finishRecording();
    void setStreamLive(bool live);
    bool isReviewingCapture() const;
    void showLiveUnlessReviewing();
    void showStreamMessage(const QString& text);
    void createVideoPlayer();
    void layoutPages();
    void placeGradeCard();
    void dropImageEditBinding();
    void dropVideoBinding();
    void bindImageEditSource(ExamImageViewer* viewer);
    void bindVideoSource(ExamVideoViewer* viewer);
    void onCompareCellChanged(const CommonExamListMediaItem& item);
    void onOpenSuccess();
    void onOpenFailed();
    void onDisconnected();
    void onReconnectTick();
    void onSnapSuccess(const QString& path);
    void onSnapFailed(const QString& message, bool notStored);
    QString captureFilePath(const QString& extension, const QString& oculus, const QString& eyelid) const;

    bool m_suppressPresentationSignal = false;
    bool m_coveredByPresentation = false;
    qint64 m_playerGeneration = 0;
    qint64 m_playbackRevision = 0;
    int m_videoState = VideoPreviewNone;
    int m_volume = 100;
    QVBoxLayout* m_layout = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_imagePage = nullptr;
    QLabel* m_message = nullptr;
    media::LivePlayer* m_livePlayer = nullptr;
    media::MediaPlayer* m_mediaPlayer = nullptr;
    ExamImageViewer* m_imageViewer = nullptr;
    EyelidGradePanel* m_gradePanel = nullptr;
    QWidget* m_comparePage = nullptr;
    ExamCompareViewer* m_compareViewer = nullptr;
    QPointer<QObject> m_boundVideoSource;
    QList<QMetaObject::Connection> m_imageEditConnections;
    QList<QMetaObject::Connection> m_videoConnections;
    CaptureMediaDecoration* m_decoration = nullptr;
    SnapClient* m_snapClient = nullptr;
    bool m_captureInProgress = false;
    QString m_currentMediaPath;
    QString m_currentMediaCreatedAt;
    CommonExamListMediaItem m_currentMediaItem;
    QString m_sessionFolder;
    QString m_sessionId;
    QString m_recordingPath;
    QString m_captureSessionId;
    // The stream the player was last opened on, and whether it plays.
    QString m_streamUrl;
    bool m_streamLive = false;
    QString m_captureOculus;
    QString m_captureEyelid;
    QString m_recordOculus;
    QString m_recordEyelid;
    QTimer* m_reconnectTimer = nullptr;
    bool m_autoReconnect = false;
    bool m_reconnectPending = false;
    bool m_opening = false;
    bool m_imageFailureWatched = false;
    int m_videoLoadTimeoutMs = defaultVideoLoadTimeoutMs;
};
