#pragma once

#include "database/entities/CaptureEntity.h"
#include "exam_views/CommonExamListRecords.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

struct MeiboAnalysisJobResult;
class QWidget;

// What the capture bridge needs of the capture page. The page implements it
// (as a QObject, so the bridge can tell when it is gone).
class CaptureAnalysisPage {
public:
    virtual ~CaptureAnalysisPage() = default;
    virtual void setAnalysisBusy(const QString& captureId, bool busy) = 0;
    virtual void applyAnalysisResult(const CaptureEntity& capture, int percent, int state, const QString& resultPath,
                                     std::function<void()> done) = 0;
};

// What the capture bridge needs of the capture coordinator: a capture that
// waited for its grade goes on to be stored.
class CaptureAnalysisPersistence {
public:
    virtual ~CaptureAnalysisPersistence() = default;
    virtual void continueCapturePersist(const CaptureEntity& capture) = 0;
};

// What the exam bridge needs of the exam media session.
class ExamAnalysisSession {
public:
    virtual ~ExamAnalysisSession() = default;
    virtual void applyAnalysisResult(const CommonExamListMediaItem& item, int missingRate, const QString& overlayPath,
                                     std::function<void()> done) = 0;
    virtual void handleAnalysisCompleted(const QString& itemId, bool running) = 0;
    virtual CommonExamListMediaItem currentItem() const = 0;
};

// Analysis state handed on with a result.
enum MeiboAnalysisState : int {
    MeiboAnalysisLowConfidence = 1,
    MeiboAnalysisDone = 2,
};

// Whether an exam media item is a meibography still of our own cameras that
// the analysis can grade.
bool isMeiboAnalysableItem(const CommonExamListMediaItem& item);

// Grades the meibography stills of the running capture session and lets a
// capture that waited for its grade go on to be stored. GUI thread only.
class CaptureMeiboAnalysisBridge : public QObject {
    Q_OBJECT
public:
    CaptureMeiboAnalysisBridge(CaptureAnalysisPersistence* coordinator, CaptureAnalysisPage* page,
                               QObject* parent = nullptr);

    void analyzeCapture(const CaptureEntity& capture, bool force = false);
    void cancel(const QString& captureId);
    bool isPending(const QString& captureId) const { return m_pending.contains(captureId); }

signals:
    void analysisCompleted(const QString& captureId, int missingRate);

private:
    void onAnalysisFinished(const CaptureEntity& capture, const MeiboAnalysisJobResult& result);
    void storeResult(const CaptureEntity& capture, int missingRate, int state, const QString& overlayPath);
    void continuePersistIfNeeded(const CaptureEntity& capture);
    CaptureAnalysisPage* page() const;
    CaptureAnalysisPersistence* coordinator() const;

    QPointer<QObject> m_coordinatorObject;
    CaptureAnalysisPersistence* m_coordinator = nullptr;
    QPointer<QObject> m_pageObject;
    CaptureAnalysisPage* m_page = nullptr;
    QSet<QString> m_pending;
    QSet<QString> m_analysed;
    // The newest request of each id: a completion of an older one (a cancel
    // and a forced re-run overtook it) is dropped whole.
    QHash<QString, quint64> m_latestRequest;
    quint64 m_requestSerial = 0;
};

// Grades a meibography still of an opened exam, hands the result to the exam
// media session and tells the examiner when a picture is too poor to grade.
// GUI thread only.
class ExamMeiboAnalysisBridge : public QObject {
    Q_OBJECT
public:
    ExamMeiboAnalysisBridge(QObject* examCoordinator, ExamAnalysisSession* session, QObject* parent = nullptr);

    void analyzeExamItem(const CommonExamListMediaItem& item, bool force = false);
    void cancel(const QString& itemId);
    bool isPending(const QString& itemId) const { return m_pending.contains(itemId); }

signals:
    void analysisCompleted(const QString& itemId, int missingRate);

private:
    void onAnalysisFinished(const CommonExamListMediaItem& item, const MeiboAnalysisJobResult& result);
    void showLowQualityNotice(const QString& itemId);
    ExamAnalysisSession* session() const;

    QPointer<QObject> m_examCoordinator;
    QPointer<QObject> m_sessionObject;
    ExamAnalysisSession* m_session = nullptr;
    QSet<QString> m_pending;
    QSet<QString> m_analysed;
    QHash<QString, quint64> m_latestRequest;
    quint64 m_requestSerial = 0;
};

// The question before leaving an unsaved analysis: 1 save, 2 don't save,
// 0 cancel (also when the box is closed).
int confirmUnsavedMeiboAnalysis(QWidget* parent);

// Where a stored media path is on disk: the stored form first, then the
// capture folder's; for a file found at neither, the more likely of the two.
QString resolveMeiboAnalysisPath(const QString& storedPath);
