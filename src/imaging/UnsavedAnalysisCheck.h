#pragma once

#include <functional>

class QWidget;

// Runs `continuation` once the examiner has dealt with an unsaved gland
// analysis: at once when nothing is unsaved; otherwise after asking. Save
// runs `save` and goes on only when it reports success; Don't Save runs
// `discard`, then goes on; Cancel runs nothing.
void runAfterUnsavedAnalysisCheck(QWidget* parent, bool unsaved, std::function<void()> discard,
                                  std::function<void(std::function<void(bool)>)> save,
                                  std::function<void()> continuation);
