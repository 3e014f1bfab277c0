/*
 * Hooks into CommonMessageBox so that each box reports here when it is shown. onShown() first
 * records what the box displays, then takes the next queued answer and ends the box with it, or
 * leaves it open. The hook captures this object, so the destructor clears it.
 */
#include "support/MessageBoxScript.h"

#include "app/CommonMessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tessara::test {

MessageBoxScript::MessageBoxScript()
{
    CommonMessageBox::setShownHook([this](CommonMessageBox* box) { onShown(box); });
}

MessageBoxScript::~MessageBoxScript()
{
    CommonMessageBox::setShownHook({});
}

MessageBoxScript& MessageBoxScript::answer(int result)
{
    m_answers.append(Answer{result, {}});
    return *this;
}

MessageBoxScript& MessageBoxScript::leaveOpen(std::function<void(CommonMessageBox*)> action)
{
    m_answers.append(Answer{kLeaveOpen, std::move(action)});
    return *this;
}

MessageBoxScript::Box MessageBoxScript::describe(const CommonMessageBox* box)
{
    Box seen;
    seen.kind = box->kind();
    seen.buttonMask = box->buttonMask();
    seen.title = box->windowTitle();
    for (const char* name : {"headlineLabel", "descriptionLabel", "detailLabel"}) {
        // isHidden() tells whether the label itself was hidden, whereas isVisible() would also
        // depend on its parents being on screen.
        const auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
        if (label && !label->isHidden())
            seen.lines << label->text();
    }
    for (const char* name : {"btnCancel", "btnMiddle", "btnOk"}) {
        const auto* button = box->findChild<QPushButton*>(QString::fromLatin1(name));
        if (button && !button->isHidden())
            seen.buttons << button->text();
    }
    return seen;
}

void MessageBoxScript::onShown(CommonMessageBox* box)
{
    Box seen = describe(box);
    if (m_answers.isEmpty()) {
        ++m_unexpected;
        seen.answer = 0;
        m_boxes.append(seen);
        box->done(0);
        return;
    }
    // Taken off the queue before acting, because a click or action may open another box, which
    // re-enters this method and must find the following answer.
    const Answer next = m_answers.takeFirst();
    seen.answer = next.result;
    m_boxes.append(seen);
    if (next.result == kLeaveOpen) {
        if (next.action)
            next.action(box);
        return;
    }
    if (next.result == 0) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
    }
    const char* name = next.result == CommonMessageBox::AcceptButton ? "btnOk"
        : next.result == CommonMessageBox::RejectButton             ? "btnCancel"
        : next.result == CommonMessageBox::DiscardButton            ? "btnMiddle"
                                                                    : nullptr;
    auto* button = name ? box->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
    if (!button || button->isHidden()) {
        // The box ends with 0, but its entry in m_boxes keeps the answer that was asked for, so
        // m_errors is what tells the two cases apart.
        m_errors << QStringLiteral("no shown button for answer %1 in box \"%2\"").arg(next.result).arg(seen.title);
        box->done(0);
        return;
    }
    button->click();
}

}  // namespace tessara::test
