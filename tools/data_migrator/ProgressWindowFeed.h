#pragma once

#include "data_migrator/MigrationProgressWindow.h"
#include "platform/ChildProcesses.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QSocketNotifier;

namespace migrator {

// What the migration tells the process that shows its window, one message
// each: show the window now; so many of so many bytes are copied.
QByteArray windowShowMessage();
QByteArray windowProgressMessage(qint64 copiedBytes, qint64 totalBytes);

// The window's side: shows the progress window when told to, passes each
// progress on to it, and closes it when the migration's end of the channel
// closes (the migration has ended, however). Needs a QApplication.
class ProgressWindowFeed : public QObject {
    Q_OBJECT
public:
    explicit ProgressWindowFeed(platform::MessageChannel channel, QObject* parent = nullptr);
    ~ProgressWindowFeed() override;

    // Shows the window (once), as windowShowMessage does.
    void showWindow();
    MigrationProgressWindow* window() const { return m_window.data(); }
    bool hasEnded() const { return m_ended; }

signals:
    // The migration's end is closed and the window, if one was shown, closed.
    void ended();

private:
    void receiveAll();
    void handle(const QByteArray& message);

    platform::MessageChannel m_channel;
    QSocketNotifier* m_notifier = nullptr;
    QPointer<MigrationProgressWindow> m_window;
    bool m_ended = false;
};

}  // namespace migrator
