#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Tells the user, over the main window, of work the sync engine could not
// send: records that opening or switching a cache left in a folder aside.
// Each notice is taken from the engine once, so it is shown once; one that
// waited from the sign-in shows when the main window comes up.
class SyncNoticePresenter : public QObject
{
    Q_OBJECT
public:
    explicit SyncNoticePresenter(QWidget* window);

    // The text of a set-aside notice.
    static QString setAsideText(int records, const QString& folder);

private:
    void showWaiting();

    QPointer<QWidget> m_window;
    bool m_showing = false;
};
