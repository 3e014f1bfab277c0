#pragma once

#include "app/EventManager.h"

// Notices a return to the home screen ("EVENT_BACKTO_MAIN") while a
// question is open. The message box ends itself with its reject result
// then, which is also the second button of a question; a caller for whom
// that button does something checks fired() and counts the answer as
// declined.
class BackToMainWatch
{
public:
    BackToMainWatch();
    ~BackToMainWatch();
    BackToMainWatch(const BackToMainWatch&) = delete;
    BackToMainWatch& operator=(const BackToMainWatch&) = delete;

    bool fired() const { return m_fired; }

private:
    EventListener m_listener;
    bool m_fired = false;
};
