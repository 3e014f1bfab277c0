#pragma once

#include <QString>

// The framed protocol's state of one phone connection. A connection starts
// awaiting the phone's hello; only an established session carries framed
// upload and response streams, everything before that is read as legacy
// frames.
struct FramedSession
{
    enum class State { AwaitingHello, AwaitingConfirm, Established };

    State state = State::AwaitingHello;
    QString nonce;
};
