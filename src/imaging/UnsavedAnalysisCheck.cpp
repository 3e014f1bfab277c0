#include "imaging/UnsavedAnalysisCheck.h"

#include "imaging/MeiboAnalysisBridges.h"

void runAfterUnsavedAnalysisCheck(QWidget* parent, bool unsaved, std::function<void()> discard,
                                  std::function<void(std::function<void(bool)>)> save,
                                  std::function<void()> continuation)
{
    if (!unsaved) {
        if (continuation)
            continuation();
        return;
    }
    switch (confirmUnsavedMeiboAnalysis(parent)) {
    case 1:
        if (!save)
            return;
        save([continuation](bool ok) {
            if (ok && continuation)
                continuation();
        });
        return;
    case 2:
        if (discard)
            discard();
        if (continuation)
            continuation();
        return;
    default:
        return;
    }
}
