#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Tells the user, over the main window, of work the sync engine could not
// send: records that opening or switching a cache left in a folder aside,
// and records whose push the server refused for good. Each notice is taken
// from the engine once, so it is shown once; one that waited from the
// sign-in shows when the main window comes up.
class SyncNoticePresenter : public QObject
{
    Q_OBJECT
public:
    explicit SyncNoticePresenter(QWidget* window);

    // The text of a set-aside notice.
    static QString setAsideText(int records, const QString& folder);
    // The text of a refused push: the kind of record (its synchronised
    // table), its id on this PC and, on a line of its own marked as the
    // server's reply, the server's reason. When the reply came in the
    // server's two languages, the one of the program's language is shown
    // (Chinese for Chinese, English for every other); otherwise `reason`.
    static QString refusedText(const QString& entityType, const QString& localId, const QString& reason,
                               const QString& replyEnglish = QString(), const QString& replyChinese = QString());

private:
    void showWaiting();

    QPointer<QWidget> m_window;
    bool m_showing = false;
};
