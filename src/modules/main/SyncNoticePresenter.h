#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Tells the user, over the main window, that the server's data were
// replaced, and of work the sync engine could not send: records that opening or switching a cache left in a folder aside,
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
    // The text of the notice that the server's data were replaced.
    static QString dataReplacedText();
    // The text of a refused push: the kind of record (its synchronised
    // table), its id on this PC and the server's reason.
    static QString refusedText(const QString& entityType, const QString& localId, const QString& reason);

private:
    void showWaiting();

    QPointer<QWidget> m_window;
    bool m_showing = false;
    bool m_dataReplaced = false;
};
