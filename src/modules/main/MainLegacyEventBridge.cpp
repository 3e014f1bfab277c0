/*
 * Subscribes to four named events on the event bus and forwards each to one call on the
 * MainHostPort given at construction. The constructor and the destructor list the same pairs of
 * event name and handler, so an event added to one must be added to the other. The show, hide and
 * back events ignore their payload, while the favourite event reads its ids from a map. The port
 * is a plain pointer that is not owned here, so it must stay valid while events can arrive.
 */
#include "modules/main/MainLegacyEventBridge.h"

#include "app/EventManager.h"
#include "app/ports/MainHostPort.h"

#include <QVariantMap>

namespace {
const QString kShowMain = QStringLiteral("EVENT_SHOW_MAIN");
const QString kHideMain = QStringLiteral("EVENT_HIDE_MAIN");
const QString kBackToMain = QStringLiteral("EVENT_BACKTO_MAIN");
const QString kOpenFavorite = QStringLiteral("EXAM_OPEN_FAVORITE");
}  // namespace

MainLegacyEventBridge::MainLegacyEventBridge(MainHostPort* port, QObject* parent)
    : QObject(parent)
    , m_port(port)
{
    subscribeEvent(kShowMain, this, &MainLegacyEventBridge::onShowMain);
    subscribeEvent(kHideMain, this, &MainLegacyEventBridge::onHideMain);
    subscribeEvent(kBackToMain, this, &MainLegacyEventBridge::onBackToMain);
    subscribeEvent(kOpenFavorite, this, &MainLegacyEventBridge::onOpenFavorite);
}

MainLegacyEventBridge::~MainLegacyEventBridge()
{
    unsubscribeEvent(kShowMain, this, &MainLegacyEventBridge::onShowMain);
    unsubscribeEvent(kHideMain, this, &MainLegacyEventBridge::onHideMain);
    unsubscribeEvent(kBackToMain, this, &MainLegacyEventBridge::onBackToMain);
    unsubscribeEvent(kOpenFavorite, this, &MainLegacyEventBridge::onOpenFavorite);
}

void MainLegacyEventBridge::onShowMain(const QString&, const QVariant&)
{
    if (m_port)
        m_port->showMainWindow();
}

void MainLegacyEventBridge::onHideMain(const QString&, const QVariant&)
{
    if (m_port)
        m_port->hideMainWindow();
}

void MainLegacyEventBridge::onBackToMain(const QString&, const QVariant&)
{
    if (m_port)
        m_port->goHome();
}

void MainLegacyEventBridge::onOpenFavorite(const QString&, const QVariant& data)
{
    if (!m_port)
        return;
    // A payload that is not a map reads as empty ids.
    const QVariantMap map = data.toMap();
    // A missing key reads as an empty string or 0: a map holding only remoteExamId 42 is passed on
    // as empty, 42, empty, 0.
    m_port->openExamInClinic(map.value(QStringLiteral("localExamId")).toString(),
                             map.value(QStringLiteral("remoteExamId")).toLongLong(),
                             map.value(QStringLiteral("localPatientId")).toString(),
                             map.value(QStringLiteral("remotePatientId")).toLongLong());
}
