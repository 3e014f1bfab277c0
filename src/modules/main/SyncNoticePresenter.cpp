#include "modules/main/SyncNoticePresenter.h"

#include "app/CommonMessageBox.h"
#include "app/LanguageManager.h"
#include "sync/QuorDBSyncManager.h"

#include <QDir>
#include <QStringList>
#include <QTimer>
#include <QWidget>

SyncNoticePresenter::SyncNoticePresenter(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::unsentWorkSetAside, this,
            &SyncNoticePresenter::showWaiting, Qt::QueuedConnection);
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::pushRefused, this,
            &SyncNoticePresenter::showWaiting, Qt::QueuedConnection);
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

QString SyncNoticePresenter::refusedText(const QString& entityType, const QString& localId, const QString& reason,
                                         const QString& replyEnglish, const QString& replyChinese)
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
    const bool chinese = LanguageManager::instance()->currentLanguage().startsWith(QLatin1String("zh"));
    const QString first = chinese ? replyChinese.trimmed() : replyEnglish.trimmed();
    const QString second = chinese ? replyEnglish.trimmed() : replyChinese.trimmed();
    const QString shown = !first.isEmpty() ? first : !second.isEmpty() ? second : reason;
    return tr("%1 (%2) was refused by the server and has not been sent:\n%3\nIt stays on this PC, marked as not "
              "sent.")
        .arg(kind, localId, tr("Server's reply: %1").arg(shown));
}

void SyncNoticePresenter::showWaiting()
{
    // A notice arriving while one is open waits for the next turn.
    if (m_showing)
        return;
    quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    const quordb::QuorDBSyncManager::SetAsideNotice notice = engine.takeSetAsideNotice();
    QStringList texts;
    if (notice.records > 0)
        texts.append(setAsideText(notice.records, notice.folder));
    for (const quordb::QuorDBSyncManager::RefusedPush& refused : engine.takeRefusedPushes())
        texts.append(refusedText(refused.entityType, refused.localId, refused.reason, refused.replyEnglish,
                                 refused.replyChinese));
    if (texts.isEmpty())
        return;
    m_showing = true;
    const QPointer<SyncNoticePresenter> self(this);
    CommonMessageBox::information(m_window.data(), tr("Data not sent"), texts.join(QStringLiteral("\n\n")),
                                  QString(), CommonMessageBox::AcceptButton);
    // The window may have closed under the box: touch nothing then.
    if (!self)
        return;
    m_showing = false;
    showWaiting();
}
