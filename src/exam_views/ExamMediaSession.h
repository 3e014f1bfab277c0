#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"
#include "imaging/DrawingTool.h"
#include "imaging/MeiboAnalysisBridges.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class ExamImageViewer;
class ExamMediaToolBar;
class ExamMediaViewer;
class ExamVideoViewer;
struct MeiboResultImageFiles;

// The controller behind the exam page's media area: decides what the media
// viewer shows, keeps the page's current media item and joins the viewer to
// the workspace's tool bar. Missing files are downloaded before they show,
// gland-analysis results wait per item until saved or discarded, and every
// save leaves as a signal for the binder and the coordinator, which call
// back once the store holds it. Either the viewer or the tool bar may be
// missing; the steps that need one then do nothing. GUI thread only.
class ExamMediaSession : public QObject, public ExamAnalysisSession
{
    Q_OBJECT
public:
    explicit ExamMediaSession(QObject* parent = nullptr);
    ExamMediaSession(ExamMediaViewer* viewer, ExamMediaToolBar* toolHost, QObject* parent = nullptr);
    ~ExamMediaSession() override;

    // The workspace's tool bar adapter, when it is made after the session.
    void setToolBar(ExamMediaToolBar* toolHost);
    void setAnalysisBridge(ExamMeiboAnalysisBridge* bridge);

    void syncMediaItem(const CommonExamListMediaItem& item);
    void setMediaItems(const QList<CommonExamListMediaItem>& items);
    void setMetadataEditingEnabled(bool enabled);
    // Whether the session's page is the one on screen; the shared tool bar's
    // actions reach the session only then.
    void setPageShown(bool shown);
    bool isPageShown() const { return m_pageShown; }
    void setSaving(bool saving);
    void setCurrentMediaItem(const CommonExamListMediaItem& item);

    bool hasUnsavedAnalysis() const;
    void discardUnsavedAnalysis();
    void acceptSavedAnalysis(const CommonExamListMediaItem& saved);
    void reset();

    void enterCompareMode(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode layout);
    void exitCompareMode();
    void setCompareSyncEnabled(bool enabled);

    // ExamAnalysisSession
    void applyAnalysisResult(const CommonExamListMediaItem& item, int missingRate, const QString& overlayPath,
                             std::function<void()> done) override;
    void handleAnalysisCompleted(const QString& itemId, bool running) override;
    CommonExamListMediaItem currentItem() const override { return m_currentItem; }
    // The item that was shown when the save of the last annotated copy
    // started; read while `editedImageSaved` is delivered, it names the item
    // the copy was made from even if another one is shown by then.
    CommonExamListMediaItem editedImageSource() const { return m_editedImageSource; }

    // Result pictures for the coordinator's analysis save. They hold a
    // patient's picture, so they go to the client's own temporary folder
    // (AppSettings::tempPath), never the system's; the caller removes each
    // once the save has copied it or failed.
    void renderAnalysisResultImage(const QString& sourcePath, std::function<void(const QString&)> done);
    void renderCurrentResultImage(std::function<void(const MeiboResultImageFiles&)> done);

    bool isCompareMode() const { return m_compareMode; }
    bool isCompareSyncEnabled() const { return m_compareSyncEnabled; }
    bool isDownloadPending() const { return m_downloadPending; }
    bool isVideoPlaying() const { return m_videoPlaying; }
    ExamCompareLayoutMode compareLayout() const { return m_compareLayout; }
    QList<CommonExamListMediaItem> compareItems() const { return m_compareItems; }
    QList<CommonExamListMediaItem> mediaItems() const { return m_mediaItems; }
    // A cell of the compare grid took the focus; ids not in the grid are
    // ignored. Without a compare viewer the session keeps the focus itself.
    void focusCompareItem(const QString& itemId);

    // The tool bar's actions, fed by the workspace's adapter.
    void onDrawingToolSelected(DrawingTool tool);
    void onUndoRequested();
    void onRedoRequested();
    void onSaveRequested();
    void onPenColorChanged(const QColor& color);
    void onUploadRequested();
    void onDownloadRequested();
    void onPlayRequested();
    void onPauseRequested();
    void onSeekRequested(int percent);
    void onVolumeChanged(int volume);
    void onTbutRecorded(qint64 startMs, qint64 tbutMs);
    void onGradePanelToggled(bool open);
    void onMeiboRescaleRequested();
    void onMetadataChoiceChanged();

signals:
    void presentationChanged();
    void tbutRecorded(const CommonExamListMediaItem& item, qint64 startMs, qint64 tbutMs);
    void uploadRequested();
    void downloadRequested(const QList<CommonExamListMediaItem>& items);
    void editedImageSaved(const QString& path, const QString& sourceType);
    void compareActiveMediaChanged(const CommonExamListMediaItem& item);
    void gradeSelected(int grade);
    void metadataSelected(const QString& oculus, const QString& eyelid);
    void saveMeiboAnalysisRequested();

public slots:
    void onCacheDownloadFinished(const QString& itemId, const QString& path);

private:
    void connectViewer();
    void showCurrentItem(bool autoplay);
    void requestDownloadIfNeeded(const CommonExamListMediaItem& item);
    void onCompareFocus(const CommonExamListMediaItem& item);
    void onGradeChosen(int grade);
    void bindVideoViewer(ExamVideoViewer* viewer);
    void unbindVideoViewer();
    void bindImageViewer(ExamImageViewer* viewer);
    ExamImageViewer* activeImageViewer() const;
    ExamVideoViewer* activeVideoViewer() const;
    void refreshTbutAvailability();
    void refreshTbutDisplay();
    void refreshMeiboControls();
    void refreshGradeSaveState();
    void refreshResultGradePanel(bool collapse);
    void refreshMetadataEditors();
    void refreshDecorationLabels();
    void refreshGradePanelEnabled();
    void restorePendingAnalysis(CommonExamListMediaItem& item) const;
    void discardPendingAnalysis(const QString& itemId);
    void applyViewerGrade(int grade);

    QPointer<ExamMediaViewer> m_viewer;
    ExamMediaToolBar* m_toolHost = nullptr;
    QPointer<ExamMeiboAnalysisBridge> m_analysisBridge;
    CommonExamListMediaItem m_currentItem;
    CommonExamListMediaItem m_editedImageSource;
    QList<CommonExamListMediaItem> m_mediaItems;
    QHash<QString, int> m_pendingPercent;
    QHash<QString, int> m_pendingConfidence;
    QHash<QString, QString> m_pendingOverlay;
    QPointer<QObject> m_boundVideoViewer;
    QList<QMetaObject::Connection> m_videoConnections;
    QList<QMetaObject::Connection> m_imageConnections;
    bool m_videoPlaying = false;
    bool m_compareSyncEnabled = false;
    bool m_compareMode = false;
    bool m_downloadPending = false;
    bool m_metadataEditingEnabled = true;
    bool m_pageShown = true;
    // What the workspace's compare controller asked for last.
    QList<CommonExamListMediaItem> m_compareItems;
    ExamCompareLayoutMode m_compareLayout = OneByOne;
};
