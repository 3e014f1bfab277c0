#pragma once

#include "app/CommonWidget.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;

// The modal window that follows a restore task of the server: it polls the
// task's progress, shows the outcome, restarts the local server on the
// server PC and then ends the program (the user starts it again). Closing it
// while it polls stops the polling; the task goes on at the server.
class DatabaseBackupProgress : public CommonWidget<QDialog>
{
    Q_OBJECT

public:
    explicit DatabaseBackupProgress(QWidget* parent = nullptr);
    ~DatabaseBackupProgress() override;

    // failed: the restore never started; only the failure page is shown.
    void start(const QString& backupName, const QString& taskId, bool failed);
    void showResult(bool success);
    void pollTaskProgress(const QString& backupName, const QString& taskId);

    // The pauses before the next poll, after an answer that goes on and
    // after a failed poll. Tests shorten them.
    static void setPollIntervals(int runningMs, int retryMs);

    QLabel* progressLabel() const { return m_labelProgress; }
    QSlider* progressSlider() const { return m_progress; }
    QLabel* resultLabel() const { return m_labelSuccess; }
    QPushButton* resultIcon() const { return m_buttonSuccess; }
    QPushButton* okButton() const { return m_btnOk; }
    QStackedWidget* pages() const { return m_pages; }

protected:
    // A closed dialog polls no more, also while it is not yet destroyed.
    void done(int result) override;

private:
    enum class End { Completed, NotCompleted, Unconfirmed };
    void onReply(const QString& backupName, const QString& taskId, const class QJsonDocument& reply);
    void onFailure(const QString& backupName, const QString& taskId, const QString& message);
    void scheduleRetry(const QString& backupName, const QString& taskId, int delayMs);
    void finish(End end);
    QString restoringText(const QString& backupName) const;

    QStackedWidget* m_pages = nullptr;
    QLabel* m_labelProgress = nullptr;
    QSlider* m_progress = nullptr;
    QLabel* m_labelSuccess = nullptr;
    QPushButton* m_buttonSuccess = nullptr;
    QPushButton* m_btnOk = nullptr;
    bool m_closed = false;
};

// True on a "server" workstation whose local server process runs.
bool isLocalServerAlive();
// On a "server" workstation whose local server belongs to another account,
// or to nobody yet: the notice that refuses, from this account, the work that
// would move or replace the clinic's database (a move, a restore, an import);
// else empty.
QString otherAccountServerNotice();
// Restarts the local server after a restore; when that is not possible it
// warns the user, asks the program to quit and answers false.
bool restartServerAfterRestore();
