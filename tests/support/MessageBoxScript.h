#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CommonMessageBox;

namespace tessara::test {

// Answers the message boxes that the code under test opens, in order, so
// that flows which ask questions can run inside a test. Each queued answer
// is the result the next box ends with: 4, 8 or 16 click that button (it
// must be shown), 0 presses Escape. leaveOpen hands the open box to the test
// instead. A box opened with nothing queued is ended with 0 and counted as
// unexpected, so a test never hangs on a question.
class MessageBoxScript
{
public:
    static constexpr int kLeaveOpen = -1;

    // What a box showed when it was answered.
    struct Box
    {
        int kind = 0;
        int buttonMask = 0;
        QString title;
        QStringList lines;    // the shown text lines, top to bottom
        QStringList buttons;  // the shown button texts, left to right
        int answer = 0;
    };

    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    MessageBoxScript& answer(int result);
    // Runs the action with the open box and leaves the box to it.
    MessageBoxScript& leaveOpen(std::function<void(CommonMessageBox*)> action = {});

    const QList<Box>& boxes() const { return m_boxes; }
    int unexpected() const { return m_unexpected; }
    qsizetype pendingAnswers() const { return m_answers.size(); }
    // Answers that could not be given (the button was not shown).
    const QStringList& errors() const { return m_errors; }

    static Box describe(const CommonMessageBox* box);

private:
    struct Answer
    {
        int result = 0;
        std::function<void(CommonMessageBox*)> action;
    };
    void onShown(CommonMessageBox* box);

    QList<Answer> m_answers;
    QList<Box> m_boxes;
    QStringList m_errors;
    int m_unexpected = 0;
};

}  // namespace tessara::test
