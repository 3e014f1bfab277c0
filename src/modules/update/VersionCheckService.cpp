/*
 * Fetches the version file, copies its JSON fields into GlobalConfig and then compares the
 * published version with the running one. The reply arrives later through the request's signals,
 * so a successful check runs from fetchRemoteVersion through applyRemoteVersion to
 * notifyNewVersionOnce, which reads back what was just stored. Success and failure are both
 * recorded in GlobalConfig as the last check's outcome. The notice flag lets the comparison run
 * once per service object, however many checks follow.
 */
#include "modules/update/VersionCheckService.h"

#include "app/GlobalConfig.h"
#include "app/SessionTypes.h"
#include "app/utils/Clock.h"
#include "modules/update/CloudStorage.h"
#include "modules/update/ProgramUpdateNoticeWidget.h"
#include "modules/update/ProgramVersionDialog.h"
#include "modules/update/VersionModuleHost.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr int kHttpNotFound = 404;

// A value that is not an array gives an empty list, and an entry that is not a string becomes an
// empty text.
QStringList textsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& entry : value.toArray())
        texts.append(entry.toString());
    return texts;
}

}  // namespace

VersionCheckService::VersionCheckService(QObject* parent) : QObject(parent) {}

VersionCheckService::~VersionCheckService() = default;

void VersionCheckService::setModuleHost(VersionModuleHost* host)
{
    m_host = host;
}

void VersionCheckService::fetchRemoteVersion()
{
    const QString base = QStringLiteral("%1/%2").arg(cloudStorageBaseUrl(), programUpdateFolder());
    RestRequest* request = RestApi::getFromUrl(base, versionFilePath(utils::Clock::now()));
    request->setParent(this);
    QPointer<VersionCheckService> self(this);
    // With this as the context object, neither handler runs once the service is gone. The request
    // is released with deleteLater because it is still emitting the signal at that point.
    connect(request, &RestRequest::success, this, [self, request](const QJsonDocument& document) {
        request->deleteLater();
        if (self)
            self->applyRemoteVersion(document);
    });
    connect(request, &RestRequest::failed, this, [request](int code, const QString& message) {
        request->deleteLater();
        // A cloud that answers "not found" was reached: it simply holds no
        // version file for this client, which is not a network fault.
        GlobalConfig::instance().setLastVersionCheck(code == kHttpNotFound
                                                         ? GlobalConfig::VersionCheckOutcome::NothingFound
                                                         : GlobalConfig::VersionCheckOutcome::Failed);
        qDebug() << "VersionCheckService::fetchRemoteVersion failed" << code << message;
    });
}

void VersionCheckService::applyRemoteVersion(const QJsonDocument& document)
{
    qDebug() << "VersionCheckService::fetchRemoteVersion success" << document.toJson(QJsonDocument::Compact);
    const QJsonObject object = document.object();
    VersionInfo info;
    info.version = object.value(QLatin1String("version")).toString();
    info.buildTime = object.value(QLatin1String("buildTime")).toString();
    info.isSync = object.value(QLatin1String("isSync")).toBool(false);
    info.path = object.value(QLatin1String("path")).toString();
    info.zhCNchanges = textsOf(object.value(QLatin1String("zhCNchanges")));
    info.enUSchanges = textsOf(object.value(QLatin1String("enUSchanges")));
    GlobalConfig::instance().setLastVersionCheck(GlobalConfig::VersionCheckOutcome::Answered);
    // Must come before the notice step, which takes the version from GlobalConfig and not from a
    // parameter.
    GlobalConfig::instance().setVersionInfo(info);
    notifyNewVersionOnce();
}

void VersionCheckService::notifyNewVersionOnce()
{
    if (m_noticeShown)
        return;
    // Set before exec(), whose nested event loop can deliver another reply and lead back here
    // while the notice is open.
    m_noticeShown = true;
    const QString version = GlobalConfig::instance().versionInfo().version;
    if (version.isEmpty() || version == GlobalConfig::clientVersion())
        return;
    QPointer<VersionCheckService> self(this);
    ProgramUpdateNoticeWidget notice;
    notice.setVersion(version);
    const int result = notice.exec();
    // The service may have been destroyed while the notice was open, so self is tested before
    // m_host is read.
    if (self && result == 1 && self->m_host)
        showProgramVersionDialog();
}
