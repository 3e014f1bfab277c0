#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>

namespace quorserver {

class RequestPipeline;

// The HTTP side: every complete request goes through the pipeline and its
// answer is written back with its status, content type and length. Each
// connection's requests are looked at as their headers arrive: a body that
// the request may not send (too large for its route, or for a signed-in
// route without a valid token) is refused before it is read, and the
// connection closed. Heads are read as Qt's parser reads them; one that the
// two could read differently is refused as a bad request. Answers go out in
// the order of their requests, also behind a file still being sent.
class QuorHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit QuorHttpServer(RequestPipeline& pipeline, QObject* parent = nullptr);

    // Listens on the address; answers the port taken, 0 when it failed.
    quint16 open(const QHostAddress& address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    RequestPipeline& m_pipeline;
};

}  // namespace quorserver
