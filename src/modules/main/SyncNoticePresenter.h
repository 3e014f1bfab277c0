#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Tells the user, over the main window, that the server's data were
// replaced, and of work the sync engine could not send: records that
// opening or switching a cache left in a folder aside, and records whose push the server refused for good. Each notice is taken
// from the engine once, so it is shown once; one that waited from the
// sign-in shows when the main window comes up. A refused record is sent
// again at every sign-in and refused again: what was told is remembered in
// the settings, so it is told once.
class SyncNoticePresenter : public QObject
{
    Q_OBJECT
public:
    explicit SyncNoticePresenter(QWidget* window);

    // The text of a set-aside notice.
    static QString setAsideText(int records, const QString& folder);
    // The text of the notice that the server's data were replaced.
    static QString dataReplacedText();
    // The text of a refused push: the record as the user knows it (see
    // recordName) and, on a line of its own marked as the server's reply,
    // the server's reason. When the reply came in the server's two
    // languages, the one of the program's language is shown (Chinese for
    // Chinese, English for every other); otherwise `reason`.
    static QString refusedText(const QString& entityType, const QString& localId, const QString& reason,
                               const QString& replyEnglish = QString(), const QString& replyChinese = QString());
    // A record of the open cache named as the lists show it: the patient's
    // name and ID, the exam's patient and date, the template's code, the
    // favourite's title; a kind alone when the record is not there.
    static QString recordName(const QString& entityType, const QString& localId);

private:
    void showWaiting();
    // Whether the user was told of this refusal before, on this PC, and
    // keeps it in mind from now on.
    static bool toldBefore(const QString& entityType, const QString& localId, const QString& reason);

    QPointer<QWidget> m_window;
    bool m_showing = false;
    bool m_dataReplaced = false;
};
