#include "modules/main/SyncNoticePresenter.h"

#include "app/CommonMessageBox.h"
#include "sync/QuorDBSyncManager.h"

#include <QDir>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <utility>

SyncNoticePresenter::SyncNoticePresenter(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::unsentWorkSetAside, this,
            &SyncNoticePresenter::showWaiting, Qt::QueuedConnection);
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::pushRefused, this,
            &SyncNoticePresenter::showWaiting, Qt::QueuedConnection);
    // The server's data were replaced (a restore or an import on any PC):
    // what this PC shows from now on is that data.
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::databaseReset, this, [this] {
        m_dataReplaced = true;
        QTimer::singleShot(0, this, &SyncNoticePresenter::showWaiting);
    });
    // A notice of the sign-in waits for the window.
    QTimer::singleShot(0, this, &SyncNoticePresenter::showWaiting);
}

QString SyncNoticePresenter::setAsideText(int records, const QString& folder)
{
    return tr("Records with changes not yet sent to the server could not be carried into the current data and "
              "will not be sent: %1. They are kept in this folder:\n%2")
        .arg(records)
        .arg(QDir::toNativeSeparators(folder));
}

QString SyncNoticePresenter::dataReplacedText()
{
    return tr("The server's data were replaced, for example by restoring a backup or importing a database on "
              "another PC. This workstation now shows the server's current data.");
}

QString SyncNoticePresenter::refusedText(const QString& entityType, const QString& localId, const QString& reason)
{
    QString kind;
    if (entityType == QLatin1String("patients"))
        kind = tr("A patient");
    else if (entityType == QLatin1String("exams"))
        kind = tr("An exam");
    else if (entityType == QLatin1String("templates"))
        kind = tr("A diagnosis template");
    else
        kind = tr("A record");
    return tr("%1 (%2) was refused by the server and has not been sent:\n%3\nIt stays on this PC, marked as not "
              "sent.")
        .arg(kind, localId, reason);
}

void SyncNoticePresenter::showWaiting()
{
    // A notice arriving while one is open waits for the next turn.
    if (m_showing)
        return;
    quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    const quordb::QuorDBSyncManager::SetAsideNotice notice = engine.takeSetAsideNotice();
    QStringList texts;
    const bool replaced = std::exchange(m_dataReplaced, false);
    if (replaced)
        texts.append(dataReplacedText());
    if (notice.records > 0)
        texts.append(setAsideText(notice.records, notice.folder));
    for (const quordb::QuorDBSyncManager::RefusedPush& refused : engine.takeRefusedPushes())
        texts.append(refusedText(refused.entityType, refused.localId, refused.reason));
    if (texts.isEmpty())
        return;
    m_showing = true;
    const QPointer<SyncNoticePresenter> self(this);
    const QString title = replaced && texts.size() == 1 ? tr("Server data replaced") : tr("Data not sent");
    CommonMessageBox::information(m_window.data(), title, texts.join(QStringLiteral("\n\n")),
                                  QString(), CommonMessageBox::AcceptButton);
    // The window may have closed under the box: touch nothing then.
    if (!self)
        return;
    m_showing = false;
    showWaiting();
}
