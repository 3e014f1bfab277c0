#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

class CaptureCoordinator;
class CaptureStore;

// The small wait shown while the capture session's content is still being
// stored into its exam, before the examiner may leave the capture page. It
// saves nothing itself: it asks the coordinator once to retry deferred
// gland-analysis stores, then watches the store until everything is stored
// (true), or the session changes, a store fails or 10 s pass (false). The
// user cannot close it. GUI thread only.
class CaptureSaveProgressDialog : public QDialog
{
    Q_OBJECT
public:
    CaptureSaveProgressDialog(CaptureStore* store, CaptureCoordinator* coordinator, QWidget* parent = nullptr);

    // Begins a wait; completion gets the outcome. Ignored while a wait runs.
    // Without countRunningRecording a recording that runs on is no content
    // to wait for (the popup or question it waits for keeps it running).
    void start(std::function<void(bool ok)> completion, bool countRunningRecording = true);
    bool isWaiting() const { return active; }
    // The overall limit of one wait (10 s); settable for tests.
    void setTimeoutInterval(int ms) { timeoutTimer.setInterval(ms); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void scheduleEvaluate();
    void onCaptureStateChanged();
    void evaluate();
    void finish(bool ok);
    bool alive() const;

    QPointer<CaptureStore> captureStore;
    QPointer<CaptureCoordinator> captureCoordinator;
    QTimer timeoutTimer;
    QString sessionId;
    std::function<void(bool)> onFinished;
    bool active = false;
    bool flushRequested = false;
    bool failed = false;
    bool evaluateQueued = false;
    bool countRecording = true;
};
