#pragma once

#include "modules/login/LoginSyncGateway.h"

#include <QString>

#include <atomic>
#include <memory>

class QJsonDocument;

// The sync gateway of the sign-in: reads the server's data version and id,
// opens the per-server cache through the sync engine, checks the data
// version and then lets the sign-in finish. Every fetch is a generation of
// a shared counter; a newer fetch, stopSync() or the gateway's destruction
// retires the older ones, whose late answers then change nothing.
class DefaultLoginSyncGateway : public LoginSyncGateway
{
public:
    DefaultLoginSyncGateway();
    ~DefaultLoginSyncGateway() override;

    void fetchServerContext(Completion done) override;
    void stopSync() override;
    void setOnline(bool online) override;

    quint64 generation() const { return m_generation->load(); }

private:
    using Counter = std::shared_ptr<std::atomic<quint64>>;

    static void onServerContextReply(const QJsonDocument& document, const QString& serverKey, const Counter& counter,
                                     quint64 generation, const Completion& done);
    static void onServerContextError(const QString& message, const QString& serverKey, const Counter& counter,
                                     quint64 generation, const Completion& done);
    static void initializeCacheAndSync(const QString& serverKey, const QString& serverId, const QString& dataVersion,
                                       const Counter& counter, quint64 generation, const Completion& done);

    Counter m_generation;
};
