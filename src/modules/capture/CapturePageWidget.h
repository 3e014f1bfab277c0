#pragma once

#include "database/entities/CaptureEntity.h"
#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"
#include "imaging/MeiboAnalysisBridges.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>

class CaptureLivePanel;
class CaptureSessionMediaList;
class ClinicMediaWorkspaceWidget;

// The capture page of the clinic workspace: the live panel in the content
// area and the session's capture strip in the side panel. It keeps the
// session's captures and the one shown, picks the image or video page for a
// capture, and merges gland-analysis results (estimated percent, state,
// result image) into what the panel shows. The gland-analysis bridge hands
// its busy state and results to the page through CaptureAnalysisPage.
class CapturePageWidget : public QWidget, public CaptureAnalysisPage
{
    Q_OBJECT
public:
    explicit CapturePageWidget(QWidget* parent = nullptr);
    ~CapturePageWidget() override;

    CaptureLivePanel* livePanel() const { return m_livePanel; }
    // The live panel as the page's media widget.
    QWidget* livePanelWidget() const;
    CaptureSessionMediaList* mediaList() const { return m_mediaList; }

    void startSession(const QString& sessionId);
    void stopSession();
    void setSessionHeader(const QString& date, const QString& device);
    // `storedItems`: the exam's own items of captures already stored, by id.
    void setSessionCaptures(const QList<CaptureEntity>& captures,
                            const QMap<QString, CommonExamListMediaItem>& storedItems);
    void showCapture(const CaptureEntity& capture);
    void clearCaptureSelection();
    QList<CommonExamListMediaItem> checkedMediaItems() const;
    bool isCompareMode() const;
    CommonExamListMediaItem currentCompareItem() const;
    void enterCompareMode(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode layout);
    void exitCompareMode();
    void setCurrentDropoutGrade(int grade);
    void applyAnalysisResult(const CaptureEntity& capture, int percent, int state, const QString& resultImagePath,
                             std::function<void()> done = {}) override;
    void clearCaptureAnalysis(const QString& captureId);
    void resetCurrentCaptureAnalysis();
    int estimatedPercentFor(const QString& captureId) const;
    int analysisStateFor(const QString& captureId) const;
    bool canSaveAnalysis() const;
    void setAnalysisBusy(const QString& captureId, bool busy) override;

    bool captureImage(const QString& oculus, const QString& eyelid);
    bool startRecording(const QString& oculus, const QString& eyelid);
    void stopRecording();
    bool isRecording() const;
    void showLive();
    void reconnectLiveStream();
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
    void setMediaLabels(const QString& oculus, const QString& eyelid);
    void setGradePanelVisible(bool show);
    void setGradeCardsExpanded(bool expanded);
    void setGradeReadOnly(bool readOnly);
    void setGradeSaveAllowed(bool allowed);
    void setGradeStatusText(const QString& text);
    void setCompareSyncViews(bool on);

    QList<CaptureEntity> sessionCaptures() const { return m_sessionCaptures; }
    CaptureEntity currentCapture() const { return m_currentCapture; }
    QString currentCaptureId() const { return m_currentCapture.id(); }
    QString currentOculus() const { return m_currentOculus; }
    QString currentEyelid() const { return m_currentEyelid; }

signals:
    void imageCaptured(const QString& filePath, const QString& oculus, const QString& eyelid);
    // An annotated copy of the still shown, saved into the session.
    // An annotated copy of the shown picture was written: the eye side and
    // eyelid it carries and the capture time of the picture it was drawn on.
    void annotatedImageSaved(const QString& filePath, const QString& oculus, const QString& eyelid,
                             const QString& sourceCreatedAt);
    void captureImageFinished();
    void captureImageFailed(bool notStored);
    void videoRecorded(const QString& filePath, const QString& oculus, const QString& eyelid);
    void recordingFailed(bool notStored);
    void recordingCutOff(const QString& filePath);
    void captureActivated(const QString& captureId);
    void capturesDeleteRequested(const QStringList& captureIds);
    void videoPositionChanged(int percent, qint64 positionMs);
    void videoDurationChanged(qint64 durationMs);
    void videoPlayingChanged(bool playing);
    void imageEditAvailabilityChanged(bool available);
    void selectionChanged();
    void compareActiveMediaChanged(const CommonExamListMediaItem& item);
    void compareModeExited(const CommonExamListMediaItem& item);
    void gradeSelected(int grade);
    void saveAnalysisRequested();
    void previewOpenFailed();
    void bindRequired();

private:
    CommonExamListMediaItem buildCaptureMediaItem(const CaptureEntity& capture, int percent, int state) const;
    CaptureEntity* sessionCapture(const QString& id);

    ClinicMediaWorkspaceWidget* m_workspace = nullptr;
    CaptureLivePanel* m_livePanel = nullptr;
    CaptureSessionMediaList* m_mediaList = nullptr;
    QString m_currentOculus;
    QString m_currentEyelid;
    // The picture shown for editing: the capture or the compare view's
    // active medium.
    CommonExamListMediaItem m_editSource;
    QList<CaptureEntity> m_sessionCaptures;
    CaptureEntity m_currentCapture;
    QHash<QString, int> m_estimatedPercentByCapture;
    QHash<QString, int> m_analysisStateByCapture;
    QHash<QString, QString> m_resultImageByCapture;
};
