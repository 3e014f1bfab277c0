#pragma once

#include "app/UiBinderBase.h"
#include "exam_views/CommonExamListRecords.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>

class ExamCoordinator;
class ExamDescription;
class ExamMediaSession;
class ExamPageWidget;
class ExamStore;
class QTimer;

// The names the exported files get: the file-name part of each item's
// display name (else of its stored path), the item id where that part is
// empty, "." or ".." or holds control characters, and " (2)", " (3)", …
// before the suffix where a name repeats within one export.
QStringList exportFileNames(const QList<CommonExamListMediaItem>& items);

// Joins the exam page and the media session to the exam store and
// coordinator: user actions go to the coordinator (after the unsaved
// analysis question where the examiner leaves an item), store changes are
// pushed into the page and the session in one coalesced run 16 ms after the
// first change of a burst, and the import and export dialogs and the
// template picker are run from here. GUI thread only; the widgets and
// controllers are not owned.
class ExamUiBinder : public UiBinderBase
{
    Q_OBJECT
public:
    static constexpr int syncIntervalMs = 16;

    ExamUiBinder(ExamPageWidget* page, ExamDescription* description, ExamStore* store, ExamCoordinator* coordinator,
                 ExamMediaSession* session, QObject* parent = nullptr);
    ~ExamUiBinder() override;

    void bind() override;
    void unbind() override;
    void setActive(bool active);
    bool isActive() const { return m_active; }
    bool hasUnsavedMeiboAnalysis() const;

    // Import into the current exam of the exam page, or into the given
    // exam (the capture page's session exam).
    void showImportMediaDialog();
    void showImportMediaDialog(const QString& examId);
    void showExportMediaDialog(const QList<CommonExamListMediaItem>& items);
    void applyCoalescedUiSync();

public slots:
    void handleAddTemplateRequested(const QString& text);
    void handleTemplatesChanged(const QString& eventName, const QVariant& data);

private:
    void markPending(bool* flag);
    void pushAll(bool withCheckedItems);
    // For a click in the exam list: the unsaved analysis question is asked
    // once the click has returned; `stayed` runs when the examiner stays.
    void runAfterAnalysisCheck(std::function<void()> action, std::function<void()> stayed = {});
    void openActivatedMediaItem(const QString& examId, const QString& itemId);
    void confirmDelete(const QList<CommonExamListMediaItem>& items);

    QPointer<ExamPageWidget> m_page;
    QPointer<ExamDescription> m_description;
    QPointer<ExamStore> m_store;
    QPointer<ExamCoordinator> m_coordinator;
    QPointer<ExamMediaSession> m_session;
    bool m_active = true;
    QTimer* m_syncTimer = nullptr;
    bool m_recordsPending = false;
    bool m_currentExamPending = false;
    bool m_mediaPending = false;
    bool m_templatesSubscribed = false;
    QList<QMetaObject::Connection> m_connections;
};
