#include "modules/patient/BackToMainWatch.h"

namespace {
const char kBackToMainEvent[] = "EVENT_BACKTO_MAIN";
}

BackToMainWatch::BackToMainWatch()
{
    m_listener.id = QStringLiteral("back_to_main_watch_%1").arg(reinterpret_cast<quintptr>(this));
    m_listener.receiver = this;
    m_listener.handler = [this](const QString&, const QVariant&) { m_fired = true; };
    EventManager::instance().registerListener(QString::fromLatin1(kBackToMainEvent), m_listener);
}

BackToMainWatch::~BackToMainWatch()
{
    EventManager::instance().removeListener(QString::fromLatin1(kBackToMainEvent), m_listener);
}
