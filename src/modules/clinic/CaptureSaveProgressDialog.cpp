/*
 * Waits until the store has no unsaved content and reports the outcome once through a callback.
 * start() opens the wait, and store signals lead through scheduleEvaluate() to evaluate(), which
 * either keeps waiting or calls finish(). The deferred stores are flushed once per wait, and not
 * before a recorded video has been handed over. The timeout also ends in finish(), the single way
 * out of a running wait.
 */
#include "modules/clinic/CaptureSaveProgressDialog.h"

#include "modules/capture/CaptureCoordinator.h"
#include "modules/clinic/CaptureStore.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

CaptureSaveProgressDialog::CaptureSaveProgressDialog(CaptureStore* store, CaptureCoordinator* coordinator,
                                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , captureStore(store)
    , captureCoordinator(coordinator)
{
    setObjectName(QStringLiteral("captureSaveProgressDialog"));
    setWindowTitle(tr("Saving images"));
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(340);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* label = new QLabel(tr("Saving images..."), this);
    label->setObjectName(QStringLiteral("labelSaving"));
    layout->addWidget(label);
    auto* bar = new QProgressBar(this);
    // A range of 0 to 0 makes Qt show a busy bar without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    layout->addWidget(bar);

    timeoutTimer.setSingleShot(true);
    timeoutTimer.setInterval(10000);
    connect(&timeoutTimer, &QTimer::timeout, this, [this]() { finish(false); });
    if (store) {
        connect(store, &CaptureStore::pendingCapturesChanged, this, &CaptureSaveProgressDialog::scheduleEvaluate);
        connect(store, &CaptureStore::captureStateChanged, this, &CaptureSaveProgressDialog::onCaptureStateChanged);
    }
}

bool CaptureSaveProgressDialog::alive() const
{
    return captureStore && captureCoordinator;
}

// The completion runs before start() returns, without the dialog being shown, when the store or
// coordinator is gone (false) or nothing is unsaved (true). A completion passed while a wait runs
// is dropped without being called.
void CaptureSaveProgressDialog::start(std::function<void(bool ok)> completion, bool countRunningRecording)
{
    if (active)
        return;
    if (!alive()) {
        if (completion)
            completion(false);
        return;
    }
    if (!captureStore->hasUnsavedContent(countRunningRecording)) {
        if (completion)
            completion(true);
        return;
    }
    sessionId = captureStore->sessionId();
    countRecording = countRunningRecording;
    onFinished = std::move(completion);
    active = true;
    flushRequested = false;
    failed = false;
    captureStore->leaveSaveInProgress = true;
    timeoutTimer.start();
    show();
    scheduleEvaluate();
}

void CaptureSaveProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void CaptureSaveProgressDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog; only the end of the wait hides it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Merges bursts of signals into one evaluation: CaptureStore::emitAll() raises both connected
// signals, yet evaluate() runs once, after control is back in the event loop.
void CaptureSaveProgressDialog::scheduleEvaluate()
{
    if (!active || evaluateQueued)
        return;
    evaluateQueued = true;
    QTimer::singleShot(0, this, [this]() {
        // Cleared before evaluate(), so that a signal raised during the evaluation can queue the
        // next one.
        evaluateQueued = false;
        evaluate();
    });
}

void CaptureSaveProgressDialog::onCaptureStateChanged()
{
    // Remembers the failure in the dialog itself, because the store's flag may be cleared again
    // before the queued evaluation reads it. Failures from before the flush do not count here.
    if (active && flushRequested && captureStore && captureStore->persistFailed())
        failed = true;
    scheduleEvaluate();
}

void CaptureSaveProgressDialog::evaluate()
{
    if (!active)
        return;
    // A new session id means that the content waited for is no longer in the store, so its being
    // empty would prove nothing.
    if (!alive() || captureStore->sessionId() != sessionId) {
        finish(false);
        return;
    }
    // A recorded video still being handed to the session: keep waiting.
    if (captureStore->recordingSaveInProgress())
        return;
    if (!flushRequested) {
        flushRequested = true;
        // An old failure would end the wait at once, so it is cleared to give the flush a chance.
        // If the flush starts nothing, the failure still stands and is put back, and the check
        // below ends the wait with false.
        const bool wasFailed = captureStore->persistFailed();
        captureStore->setPersistFailed(false);
        const bool started = captureCoordinator->flushDeferredMeiboPersists();
        if (wasFailed && !started && captureStore)
            captureStore->setPersistFailed(true);
        // Tested again because the store or coordinator may be gone after the flush, and the lines
        // below use the store.
        if (!alive()) {
            finish(false);
            return;
        }
    }
    if (failed || captureStore->persistFailed()) {
        finish(false);
        return;
    }
    if (captureStore->hasUnsavedContent(countRecording))
        return;
    finish(true);
}

void CaptureSaveProgressDialog::finish(bool ok)
{
    if (!active)
        return;
    // Ends the wait before anything else runs, so a nested call of finish() returns at once.
    active = false;
    timeoutTimer.stop();
    if (captureStore)
        captureStore->leaveSaveInProgress = false;
    hide();
    // The callback is moved out and called last, with the state already reset, so it may call
    // start() for a new wait without its new callback being overwritten.
    std::function<void(bool)> done = std::move(onFinished);
    onFinished = nullptr;
    if (done)
        done(ok);
}
