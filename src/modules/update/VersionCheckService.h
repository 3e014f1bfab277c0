#pragma once

#include <QJsonDocument>
#include <QObject>
#include <QPointer>

class VersionModuleHost;

// Learns from the cloud storage's version file which client build is
// current, keeps it as GlobalConfig's VersionInfo and offers the update once
// per run. GUI thread.
class VersionCheckService : public QObject
{
    Q_OBJECT
public:
    explicit VersionCheckService(QObject* parent = nullptr);
    ~VersionCheckService() override;

    void setModuleHost(VersionModuleHost* host);
    VersionModuleHost* moduleHost() const { return m_host; }

    // Starts one check and returns at once; a failure only logs.
    void fetchRemoteVersion();
    void applyRemoteVersion(const QJsonDocument& document);
    void notifyNewVersionOnce();
    bool noticeShown() const { return m_noticeShown; }

private:
    QPointer<VersionModuleHost> m_host;
    bool m_noticeShown = false;
};
