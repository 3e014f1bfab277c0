#pragma once

#include "quor_server/ServerConfig.h"

#include <QString>

#include <memory>

namespace quorserver {

class ApiRouter;
class FileStore;
class QuorHttpServer;
class RequestPipeline;
class ServerDatabase;
class SessionStore;
struct ServerContext;

// One running server: its database, stores, call table and HTTP listener.
class ServerApplication
{
public:
    explicit ServerApplication(const ServerConfig& config);
    ~ServerApplication();

    // Opens the database and the files folder, creates the first
    // administrator when there is no account yet, and starts listening.
    bool start(QString* error);
    quint16 port() const { return m_port; }
    RequestPipeline& pipeline() { return *m_pipeline; }

private:
    void bootstrapAdministrator();

    ServerConfig m_config;
    std::unique_ptr<ServerDatabase> m_db;
    std::unique_ptr<SessionStore> m_sessions;
    std::unique_ptr<FileStore> m_files;
    std::unique_ptr<ServerContext> m_context;
    std::unique_ptr<ApiRouter> m_router;
    std::unique_ptr<RequestPipeline> m_pipeline;
    std::unique_ptr<QuorHttpServer> m_http;
    quint16 m_port = 0;
};

}  // namespace quorserver
