#pragma once

#include "platform/FileOwnership.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <functional>

// Child processes of a program that runs with more rights than the account
// it works for: a child that runs with that account's rights only, fed
// through a channel that never makes the program wait, and the end of
// everything the program started, however it left its parent.
namespace platform {

// One end of a channel of messages between a process and a child it forked.
// Each message arrives whole, or not at all.
class MessageChannel
{
public:
    MessageChannel() = default;
    ~MessageChannel();
    MessageChannel(MessageChannel&& other) noexcept;
    MessageChannel& operator=(MessageChannel&& other) noexcept;
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // Two connected ends.
    static bool makePair(MessageChannel& one, MessageChannel& other, int* error = nullptr);

    bool isOpen() const { return m_fd >= 0; }
    // For a notifier that says when a message can be received.
    int descriptor() const { return m_fd; }
    // Sends one message (at most 4096 bytes) without waiting: false when
    // the other end is gone or has not yet taken enough of the earlier
    // ones. A closed other end raises no signal.
    bool send(const QByteArray& message);
    enum class Received { Message, Nothing, Ended };
    // One message without waiting: Nothing when none is there yet, Ended
    // once the other end is closed and everything it sent was received.
    Received receive(QByteArray* message);
    // Waits until a message or the end can be received. False on failure.
    bool waitUntilReceivable();
    void close();

private:
    int m_fd = -1;
};

struct ForkedChild
{
    qint64 pid = -1;  // -1: no child
    MessageChannel channel;
};

// Forks a child that first takes `rights` (when given) and then runs `body`
// with its end of the channel; the child ends with body's result and never
// returns from here. The parent gets the child and its own end. Call only
// while the process runs a single thread. The child works in "/".
ForkedChild forkChild(const AccountRights* rights, const std::function<int(MessageChannel&)>& body,
                      int* error = nullptr);

// Waits up to timeoutMs for a child to end (and reaps it). True when it has.
bool waitForChild(qint64 pid, int timeoutMs);

// Makes this process the parent of every orphan among its descendants, so
// that a process that leaves its parent (a daemon, say) stays within reach
// of endDescendants.
bool adoptOrphanedDescendants();

// The processes descended from this one that still run (zombies aside).
QList<qint64> runningDescendants();

// Ends every process descended from this one, of any account: asks each to
// end, and after graceMs forces those left; returns when none runs any more.
void endDescendants(int graceMs);

}  // namespace platform
