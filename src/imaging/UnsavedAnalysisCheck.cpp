/*
 * Puts the question about unsaved work in front of an action and runs the callbacks that fit the
 * answer. The deferred variant ends in the direct one, so both share the same handling of answers.
 */
#include "imaging/UnsavedAnalysisCheck.h"

#include "imaging/MeiboAnalysisBridges.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

void run(const std::function<void()>& step)
{
    if (step)
        step();
}

}  // namespace

void runAfterUnsavedAnalysisCheck(QWidget* parent, bool unsaved, UnsavedAnalysisSteps steps)
{
    if (!unsaved) {
        run(steps.continuation);
        return;
    }
    switch (confirmUnsavedMeiboAnalysis(parent)) {
    case 1:
        // With no way to save, the answer counts as a failed save, so the work is not left behind.
        if (!steps.save) {
            run(steps.stayed);
            return;
        }
        // The callback holds its own copies because a save may report after this function has
        // returned.
        steps.save([continuation = steps.continuation, stayed = steps.stayed](bool ok) {
            run(ok ? continuation : stayed);
        });
        return;
    case 2:
        run(steps.discard);
        run(steps.continuation);
        return;
    default:
        run(steps.stayed);
        return;
    }
}

void runAfterUnsavedAnalysisCheckLater(QObject* context, QWidget* parent, const std::function<bool()>& unsaved,
                                       UnsavedAnalysisSteps steps)
{
    if (!unsaved || !unsaved()) {
        run(steps.continuation);
        return;
    }
    // Turns null if the parent is destroyed before the timer fires.
    const QPointer<QWidget> guardedParent(parent);
    QTimer::singleShot(0, context, [guardedParent, unsaved, steps = std::move(steps)]() mutable {
        runAfterUnsavedAnalysisCheck(guardedParent.data(), unsaved(), std::move(steps));
    });
}
