#pragma once

namespace quorserver {

struct ServerConfig;
class ServerDatabase;
class SessionStore;
class FileStore;

// What every group of server calls works with.
struct ServerContext
{
    const ServerConfig& config;
    ServerDatabase& db;
    SessionStore& sessions;
    FileStore& files;
};

}  // namespace quorserver
