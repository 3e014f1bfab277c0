#pragma once

#include <functional>

class QObject;
class QWidget;

// What the examiner's answer leads to. Save runs `save` and goes on only
// when it reports success; Don't Save runs `discard`, then goes on; Cancel
// runs nothing. `stayed` runs when the action does not go on (Cancel, a
// failed save), so that a view that moved ahead of the answer can go back.
struct UnsavedAnalysisSteps
{
    std::function<void()> discard;
    std::function<void(std::function<void(bool)>)> save;
    std::function<void()> continuation;
    std::function<void()> stayed;
};

// Runs the continuation once the examiner has dealt with an unsaved gland
// analysis: at once when nothing is unsaved; otherwise after asking.
void runAfterUnsavedAnalysisCheck(QWidget* parent, bool unsaved, UnsavedAnalysisSteps steps);

// The same for a question caused by a click in a list: the question runs an
// event loop of its own, under which the workspace may be closed and the
// list with it, so it is asked once the click has returned, and only while
// `context` lives. Nothing unsaved goes on at once; `unsaved` is asked again
// when the question is due.
void runAfterUnsavedAnalysisCheckLater(QObject* context, QWidget* parent, const std::function<bool()>& unsaved,
                                       UnsavedAnalysisSteps steps);
