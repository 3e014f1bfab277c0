#pragma once

#include <QAbstractHttpServer>

namespace quorserver {

class RequestPipeline;

// The HTTP side: every complete request goes through the pipeline and its
// answer is written back with its status, content type and length.
class QuorHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit QuorHttpServer(RequestPipeline& pipeline, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    RequestPipeline& m_pipeline;
};

}  // namespace quorserver
