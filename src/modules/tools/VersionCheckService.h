#pragma once

#include <QObject>
#include <QPointer>

class VersionModuleHost;

// Keeps the newest known program version (GlobalConfig's version record).
// Fetching the program version file comes with the update module; until then
// the record stays as it is.
class VersionCheckService : public QObject
{
    Q_OBJECT
public:
    explicit VersionCheckService(QObject* parent = nullptr);
    ~VersionCheckService() override;

    void setModuleHost(VersionModuleHost* host);
    VersionModuleHost* moduleHost() const { return m_host; }

private:
    QPointer<VersionModuleHost> m_host;
};
