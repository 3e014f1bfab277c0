#pragma once

#include "usbproxy/Protocol.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

class Sha256Digest;
class QFile;

// One request body that the phone sends in framed data messages, under the
// PC's credit, into a temporary file.
struct UploadStream
{
    Protocol::HttpRequest request;
    QString tempFilePath;
    std::shared_ptr<QFile> file;
    std::shared_ptr<Sha256Digest> hash;
    qint64 totalLength = 0;
    qint64 receivedBytes = 0;
    qint64 limitOffset = 0;  // the phone may send body bytes below this offset
};

// One answer on its way to the phone in framed data messages, under the
// phone's credit.
struct ResponseStream
{
    std::shared_ptr<Sha256Digest> hash;
    QByteArray buffer;       // received from the forwarding, not yet sent
    qint64 totalLength = -1; // -1 while no length was announced
    qint64 sentOffset = 0;
    qint64 limitOffset = 0;  // nothing goes out before the phone's first credit
    bool begun = false;
    bool upstreamFinished = false;
};

// The framed protocol's state of one phone connection. A connection starts
// awaiting the phone's hello; only an established session carries framed
// upload and response streams, everything before that is read as legacy
// frames. The nonce binds every message of the connection to its handshake.
struct FramedSession
{
    enum class State { AwaitingHello = 0, HelloAcknowledged = 1, Established = 2 };

    State state = State::AwaitingHello;
    QString nonce;
    QMap<quint32, UploadStream> uploads;  // at most one at a time
    QMap<quint32, ResponseStream> responses;
};
