/*
 * Follows one restore by polling the server until the task completes, fails or can no longer be
 * asked about. start sends the first poll; its answer goes to onReply or onFailure, which either
 * schedule the next poll or call finish, so one start leads to one request or one timer at a time.
 * finish shows the outcome page and then, from the event loop, restarts the local server and posts
 * the quit event. m_closed cuts the chain: an answer or a timer that finds it set does nothing
 * more with the dialog. The free functions at the end decide by the workstation's role whether
 * there is a local server to ask or restart.
 */
#include "modules/backup/DatabaseBackupProgress.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/utils/UserLogManager.h"
#include "modules/backup/BackupDialogFrame.h"
#include "network/LocalServerManager.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both pauses are in milliseconds and shared by all instances. They are read when a retry is
// scheduled, so a change counts from the next pause on, also for a dialog that is already polling.
int g_runningIntervalMs = 200;
int g_retryIntervalMs = 1000;

}  // namespace

DatabaseBackupProgress::DatabaseBackupProgress(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("DatabaseBackupProgress"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, false);
    resize(540, 220);
    setMaximumWidth(540);
    setMovable(true);
    // The agent belongs to the base class; without one the dialog keeps its plain frame.
    if (m_agent) {
        m_agent->setCornerStyle(1);
        m_agent->setCornerRadius(10);
        m_agent->setRoundedCorners(15);
        m_agent->setShadowMode(1);
        m_agent->setShadowSize(30);
        m_agent->setShadowColor(QColor(0, 0, 0, 50));
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("rootView"));
    root->setAttribute(Qt::WA_StyledBackground, true);
    root->setStyleSheet(QStringLiteral("#rootView{background:#F5F5F5;border:1px solid #cccccc;}"));
    outer->addWidget(root);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(createDialogTitleBar(root, tr("Restore database"), backupTitleBarOptions(false, true)).bar);

    m_pages = new QStackedWidget(root);
    m_pages->setObjectName(QStringLiteral("stakedWidget"));
    column->addWidget(m_pages, 1);

    auto* pageProgress = new QWidget(m_pages);
    pageProgress->setObjectName(QStringLiteral("pageProgress"));
    auto* progressColumn = new QVBoxLayout(pageProgress);
    progressColumn->setContentsMargins(10, 10, 10, 50);
    progressColumn->setSpacing(10);
    m_labelProgress = new QLabel(pageProgress);
    m_labelProgress->setObjectName(QStringLiteral("labelProgress"));
    m_labelProgress->setWordWrap(true);
    m_labelProgress->setStyleSheet(QStringLiteral("font-size:18px;color:#000000;"));
    progressColumn->addWidget(m_labelProgress);
    // A disabled slider whose handle has no width serves as the progress bar: the user cannot drag
    // it, and setValue moves the filled part.
    m_progress = new QSlider(Qt::Horizontal, pageProgress);
    m_progress->setObjectName(QStringLiteral("progressSider"));
    m_progress->setEnabled(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(50);
    m_progress->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal{height:14px;background:white;border-radius:7px;}"
        "QSlider::handle:horizontal{width:0px;background:transparent;}"
        "QSlider::sub-page:horizontal{background:#2196F3;border-radius:7px;}"));
    progressColumn->addWidget(m_progress);
    // start and showResult choose the pages by index, so this page must be added first (0) and the
    // result page second (1).
    m_pages->addWidget(pageProgress);

    auto* pageSuccess = new QWidget(m_pages);
    pageSuccess->setObjectName(QStringLiteral("pageSuccess"));
    auto* successColumn = new QVBoxLayout(pageSuccess);
    successColumn->setContentsMargins(0, 0, 0, 0);
    auto* resultRow = new QHBoxLayout;
    resultRow->setContentsMargins(10, 10, 10, 10);
    resultRow->setSpacing(5);
    m_labelSuccess = new QLabel(pageSuccess);
    m_labelSuccess->setObjectName(QStringLiteral("labelSuccess"));
    m_labelSuccess->setStyleSheet(QStringLiteral("font-size:18px;color:#000000;"));
    resultRow->addWidget(m_labelSuccess);
    m_buttonSuccess = createOutcomeIcon(pageSuccess, QStringLiteral("buttonSuccess"));
    resultRow->addWidget(m_buttonSuccess);
    resultRow->addStretch(1);
    successColumn->addLayout(resultRow);
    successColumn->addStretch(1);
    m_btnOk = new QPushButton(tr("OK"), pageSuccess);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setMinimumHeight(40);
    m_btnOk->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid #cccccc;font-size:18px;color:#333333;background:transparent;"
        "border-bottom-left-radius:10px;border-bottom-right-radius:10px;}"
        "QPushButton:hover{background:rgba(0,0,0,0.1);}"));
    successColumn->addWidget(m_btnOk);
    m_pages->addWidget(pageSuccess);

    // close() on a visible dialog ends in done(), so the OK button sets m_closed as well.
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::close);
}

DatabaseBackupProgress::~DatabaseBackupProgress() = default;

void DatabaseBackupProgress::done(int result)
{
    // Set before the base class reports the end, so code that reacts to the finished signal
    // already meets a closed dialog.
    m_closed = true;
    CommonWidget<QDialog>::done(result);
}

void DatabaseBackupProgress::setPollIntervals(int runningMs, int retryMs)
{
    // A timer takes no negative time, so such values become 0, which means the next pass of the
    // event loop.
    g_runningIntervalMs = qMax(0, runningMs);
    g_retryIntervalMs = qMax(0, retryMs);
}

QString DatabaseBackupProgress::restoringText(const QString& backupName) const
{
    return tr("Restoring '%1'. Please wait... This \nprocess may take several minutes.").arg(backupName);
}

void DatabaseBackupProgress::start(const QString& backupName, const QString& taskId, bool failed)
{
    // Nothing runs at the server in this case, so no poll is sent and finish is not reached: the
    // server is not restarted and the program goes on.
    if (failed) {
        showResult(false);
        return;
    }
    m_pages->setCurrentIndex(0);
    m_labelProgress->setText(restoringText(backupName));
    pollTaskProgress(backupName, taskId);
}

void DatabaseBackupProgress::showResult(bool success)
{
    m_pages->setCurrentIndex(1);
    m_labelSuccess->setText(success ? tr("Backup restoration completed successfully.")
                                    : tr("Backup restoration failed."));
    // The checked state of an outcome icon stands for failure, the unchecked state for success.
    m_buttonSuccess->setChecked(!success);
}

void DatabaseBackupProgress::pollTaskProgress(const QString& backupName, const QString& taskId)
{
    // The restore gives the server a new data version and the cache a new
    // generation while this poll is under way, so the answer must reach the
    // dialog whatever the session context says by then: the request takes
    // no part in the context bookkeeping and every answer is handled.
    RestRequest* request = RestApi::getTaskProgress(taskId);
    // Without a request no signal would ever come, so the case is counted as a failed poll and
    // follows the same rule of retry or end.
    if (!request) {
        onFailure(backupName, taskId, QStringLiteral("no request"));
        return;
    }
    request->setContextCheck(false);
    QPointer<DatabaseBackupProgress> self(this);
    // Shared by both handlers, so that only the first signal of a request counts. A second one
    // would otherwise start a second chain of polls beside the first.
    auto handled = std::make_shared<bool>(false);
    // The context is the request and not the dialog: the handler then also runs after the dialog
    // is gone, and the request is still deleted.
    connect(
        request, &RestRequest::success, request,
        [self, request, handled, backupName, taskId](const QJsonDocument& reply) {
            if (*handled)
                return;
            *handled = true;
            request->deleteLater();
            if (self && !self->m_closed)
                self->onReply(backupName, taskId, reply);
        },
        Qt::DirectConnection);
    connect(
        request, &RestRequest::failed, request,
        [self, request, handled, backupName, taskId](int, const QString& message) {
            if (*handled)
                return;
            *handled = true;
            request->deleteLater();
            if (self && !self->m_closed)
                self->onFailure(backupName, taskId, message);
        },
        Qt::DirectConnection);
}

void DatabaseBackupProgress::scheduleRetry(const QString& backupName, const QString& taskId, int delayMs)
{
    QPointer<DatabaseBackupProgress> self(this);
    // With the dialog as context the timer's call is dropped when the dialog is destroyed;
    // m_closed covers the time in which it is closed but still exists.
    QTimer::singleShot(delayMs, this, [self, backupName, taskId] {
        if (self && !self->m_closed)
            self->pollTaskProgress(backupName, taskId);
    });
}

void DatabaseBackupProgress::onReply(const QString& backupName, const QString& taskId, const QJsonDocument& reply)
{
    qInfo().noquote() << "Get task progress success: " + QString::fromUtf8(reply.toJson(QJsonDocument::Indented));
    const QJsonObject object = reply.object();
    // The code in the body decides, not just the arrival of an answer. A body without a code gives
    // -1 and so counts as a failure.
    const int code = object.value(QStringLiteral("code")).toInt(-1);
    const bool success = code == 200 || code == 201;
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    const QString status = data.value(QStringLiteral("status")).toString();
    const int progress = data.value(QStringLiteral("progress")).toInt(0);
    if (!success) {
        qInfo().noquote() << "Get task progress failed: " + object.value(QStringLiteral("message")).toString();
        // While the local server runs, a refused poll is repeated with no limit on the tries.
        // Elsewhere, a client PC included, the first refusal ends the wait.
        if (isLocalServerAlive())
            scheduleRetry(backupName, taskId, g_retryIntervalMs);
        else
            finish(End::NotCompleted);
        return;
    }
    if (status == QLatin1String("failed")) {
        finish(End::NotCompleted);
        return;
    }
    m_labelProgress->setText(restoringText(backupName));
    // A missing progress value has become 0 above and sets the bar back.
    m_progress->setValue(progress);
    // Any status other than "failed" and "completed", an empty one too, keeps the polling going.
    // With progress 40 and such a status the bar moves to 40 and the next poll follows after 200
    // ms by default.
    if (status == QLatin1String("completed"))
        finish(End::Completed);
    else
        scheduleRetry(backupName, taskId, g_runningIntervalMs);
}

void DatabaseBackupProgress::onFailure(const QString& backupName, const QString& taskId, const QString& message)
{
    qInfo().noquote() << "Get task progress failed: " + message;
    // Here no usable answer came at all, so the end is Unconfirmed: the restore may have gone
    // either way. onReply uses NotCompleted, since there the server did answer.
    if (isLocalServerAlive())
        scheduleRetry(backupName, taskId, g_retryIntervalMs);
    else
        finish(End::Unconfirmed);
}

void DatabaseBackupProgress::finish(End end)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    const bool completed = end == End::Completed;
    if (log.isInitialized())
        log.writeLog(completed ? QStringLiteral("Installed database backup")
                               : QStringLiteral("Failed to install database backup"),
                     !completed, QString());
    // The page changes before the restart begins, so the user can see the outcome while the server
    // comes back.
    showResult(completed);
    QString question;
    switch (end) {
    case End::Completed:
        question = tr("Database restored successfully! Do you want to restart Tessara?");
        break;
    case End::NotCompleted:
        question = tr("The database restore did not complete, and QuorServer has been restarted. Do you want to "
                      "restart Tessara?");
        break;
    case End::Unconfirmed:
        question = tr("The database restore status could not be confirmed, and QuorServer has been restarted. Do "
                      "you want to restart Tessara?");
        break;
    }
    QPointer<DatabaseBackupProgress> self(this);
    // Deferred so that the handler of the last answer returns first and the new page can be
    // painted. The dialog is checked again because it may be gone by then.
    QTimer::singleShot(0, this, [self, question] {
        if (!self)
            return;
        // On false the warning has been shown and the quit event posted already; going on would
        // ask a second time and post it twice.
        if (!restartServerAfterRestore())
            return;
        CommonMessageBox::information(nullptr, DatabaseBackupProgress::tr("Restart Tessara"), question,
                                      DatabaseBackupProgress::tr("Yes"), CommonMessageBox::AcceptButton);
        EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP"), QVariant(false));
    });
}

bool isLocalServerAlive()
{
    // The role is tested first: on another workstation the answer is false whatever processes run
    // there, which is why a client PC does not retry a failed poll.
    return AppSettings::instance().computerRole() == QLatin1String("server") && isLocalServerRunning();
}

QString otherAccountServerNotice()
{
    if (AppSettings::instance().computerRole() != QLatin1String("server"))
        return QString();
    // Callers test the text for being empty and stop before they touch the database when it is
    // not.
    return localServerRefusalNotice();
}

bool restartServerAfterRestore()
{
    const LocalServerRestartResult result = restartLocalServer(QString());
    if (result == LocalServerRestarted)
        return true;
    // Skipped means that this PC is not the one to start the server, so the user is sent to the
    // server machine; every other result is a restart that failed here.
    const QString text =
        result == LocalServerRestartSkipped
            ? DatabaseBackupProgress::tr(
                  "This workstation is not installed as the server, so QuorServer was not started here. Restart "
                  "QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.")
            : DatabaseBackupProgress::tr("QuorServer could not be restarted and cannot serve requests. Restart it "
                                         "manually before signing in again, otherwise sign-in will keep failing.");
    CommonMessageBox::warning(nullptr, DatabaseBackupProgress::tr("Restart QuorServer"), text, QString(),
                              CommonMessageBox::AcceptButton);
    EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP"), QVariant(false));
    return false;
}
