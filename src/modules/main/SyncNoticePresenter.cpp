#include "modules/main/SyncNoticePresenter.h"

#include "app/CommonMessageBox.h"
#include "sync/QuorDBSyncManager.h"

#include <QDir>
#include <QTimer>
#include <QWidget>

SyncNoticePresenter::SyncNoticePresenter(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::unsentWorkSetAside, this,
            &SyncNoticePresenter::showWaiting, Qt::QueuedConnection);
    // A notice of the sign-in waits for the window.
    QTimer::singleShot(0, this, &SyncNoticePresenter::showWaiting);
}

QString SyncNoticePresenter::setAsideText(int records, const QString& folder)
{
    return tr("%n record(s) with changes not yet sent to the server could not be carried into the current data "
              "and will not be sent. They are kept in this folder:\n%1",
              nullptr, records)
        .arg(QDir::toNativeSeparators(folder));
}

void SyncNoticePresenter::showWaiting()
{
    // A notice arriving while one is open waits for the next turn.
    if (m_showing)
        return;
    const quordb::QuorDBSyncManager::SetAsideNotice notice =
        quordb::QuorDBSyncManager::instance().takeSetAsideNotice();
    if (notice.records <= 0)
        return;
    m_showing = true;
    const QPointer<SyncNoticePresenter> self(this);
    CommonMessageBox::information(m_window.data(), tr("Data not sent"), setAsideText(notice.records, notice.folder),
                                  QString(), CommonMessageBox::AcceptButton);
    // The window may have closed under the box: touch nothing then.
    if (!self)
        return;
    m_showing = false;
    showWaiting();
}
