/*
 * Gathers what the sync engine has to tell the user and shows it joined in one message box. The
 * engine's signals merely wake showWaiting, which fetches the waiting notices itself; the
 * replacement of the server's data is instead remembered here in m_dataReplaced. m_showing keeps a
 * second box from opening while the first one runs its event loop. After each box showWaiting
 * calls itself again, until a round finds nothing to tell. Refusals already recorded in the
 * settings are dropped before any text is made for them.
 */
#include "modules/main/SyncNoticePresenter.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/DateTimeText.h"
#include "app/LanguageManager.h"
#include "database/QuorDBManager.h"
#include "sync/QuorDBSyncManager.h"

#include <QDateTime>
#include <QDir>
#include <QSqlQuery>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <utility>

SyncNoticePresenter::SyncNoticePresenter(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    // Queued, so that the modal box opens from the event loop and not inside the engine's emit,
    // where it would hold up the engine until the user answers.
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::unsentWorkSetAside, this,
            &SyncNoticePresenter::showWaiting, Qt::QueuedConnection);
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::pushRefused, this,
            &SyncNoticePresenter::showWaiting, Qt::QueuedConnection);
    // The server's data were replaced (a restore or an import on any PC):
    // what this PC shows from now on is that data.
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::databaseReset, this, [this] {
        // Several resets before the timer fires leave one flag and so make one notice.
        m_dataReplaced = true;
        QTimer::singleShot(0, this, &SyncNoticePresenter::showWaiting);
    });
    // A notice of the sign-in waits for the window.
    QTimer::singleShot(0, this, &SyncNoticePresenter::showWaiting);
}

QString SyncNoticePresenter::setAsideText(int records, const QString& folder)
{
    // The folder is filled in last, so a percent sign followed by a digit in its path is not taken
    // for a placeholder.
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

namespace {

// The refusals told, newest last; the oldest are forgotten past the limit.
const QString kToldRefusalsKey = QStringLiteral("SyncNotices/toldRefusals");
constexpr int kToldRefusalsKept = 200;

// Expects the first and last name in columns 0 and 1, as both queries below select them. Trimming
// removes the joining space when one of them is empty.
QString personName(const QSqlQuery& query)
{
    return (query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString()).trimmed();
}

QString examDateText(const QString& stored)
{
    const QDateTime time = parseDateTimeText(stored);
    // A date that cannot be parsed is shown just as it is stored.
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : stored;
}

}  // namespace

// Looks the record up by type and id in the local database. A missing row, a failed query or an
// unknown type ends in a general wording, so the notice can still be shown.
QString SyncNoticePresenter::recordName(const QString& entityType, const QString& localId)
{
    quordb::QuorDBManager& db = quordb::QuorDBManager::instance();
    const QVariantMap id{{QStringLiteral("id"), localId}};
    if (entityType == QLatin1String("patients")) {
        QSqlQuery query = db.executeQuery(
            QStringLiteral("SELECT first_name, last_name, external_id FROM patients WHERE id = :id"), id);
        if (query.next())
            return tr("The patient %1 (ID %2)").arg(personName(query), query.value(2).toString());
        return tr("A patient");
    }
    if (entityType == QLatin1String("exams") || entityType == QLatin1String("exam_items")) {
        const bool item = entityType == QLatin1String("exam_items");
        // An exam item reaches its exam through this subquery, so one statement serves both kinds.
        // Only these two fixed texts are joined into the SQL; the id itself stays a bound value.
        const QString exam = item ? QStringLiteral("(SELECT exam_id FROM exam_items WHERE id = :id)")
                                  : QStringLiteral(":id");
        // An exam whose exam_date is null or empty is dated by created_at. The join finds no row
        // when the patient is missing, which leads to the general wording below.
        QSqlQuery query = db.executeQuery(
            QStringLiteral("SELECT p.first_name, p.last_name, p.external_id, COALESCE(NULLIF(e.exam_date, ''), "
                           "e.created_at) FROM exams e JOIN patients p ON p.id = e.patient_id WHERE e.id = ")
                + exam,
            id);
        if (query.next()) {
            const QString name = personName(query);
            const QString patientId = query.value(2).toString();
            const QString date = examDateText(query.value(3).toString());
            // Filling all three places in one arg call keeps a "%2" inside a name from being
            // replaced by the next value.
            return item ? tr("A picture or video of the exam of %1 (ID %2) on %3").arg(name, patientId, date)
                        : tr("The exam of %1 (ID %2) on %3").arg(name, patientId, date);
        }
        return item ? tr("A picture or video of an exam") : tr("An exam");
    }
    if (entityType == QLatin1String("templates")) {
        QSqlQuery query = db.executeQuery(QStringLiteral("SELECT code FROM templates WHERE id = :id"), id);
        if (query.next())
            return tr("The diagnosis template \"%1\"").arg(query.value(0).toString());
        return tr("A diagnosis template");
    }
    if (entityType == QLatin1String("favorites")) {
        QSqlQuery query = db.executeQuery(QStringLiteral("SELECT title FROM favorites WHERE id = :id"), id);
        if (query.next())
            return tr("The favourite \"%1\"").arg(query.value(0).toString());
        return tr("A favourite");
    }
    return tr("A record");
}

QString SyncNoticePresenter::refusedText(const QString& entityType, const QString& localId, const QString& reason,
                                         const QString& replyEnglish, const QString& replyChinese)
{
    // Matches by prefix, so regional codes such as zh_CN count as Chinese too.
    const bool chinese = LanguageManager::instance()->currentLanguage().startsWith(QLatin1String("zh"));
    const QString first = chinese ? replyChinese.trimmed() : replyEnglish.trimmed();
    const QString second = chinese ? replyEnglish.trimmed() : replyChinese.trimmed();
    // Falls from the reply in the program's language to the other reply and then to the bare
    // reason. With the program in German, a blank English reply and a Chinese one present, the
    // Chinese text is shown.
    const QString shown = !first.isEmpty() ? first : !second.isEmpty() ? second : reason;
    return tr("%1 was refused by the server and has not been sent:\n%2\nIt stays on this PC only.")
        .arg(recordName(entityType, localId), tr("Server's reply: %1").arg(shown));
}

bool SyncNoticePresenter::toldBefore(const QString& entityType, const QString& localId, const QString& reason)
{
    AppSettings& settings = AppSettings::instance();
    QStringList told = settings.value(kToldRefusalsKey).toStringList();
    // The reason is part of the key: the same record refused for a different reason counts as new
    // and is told again.
    const QString key = entityType + QLatin1Char('|') + localId + QLatin1Char('|') + reason;
    if (told.contains(key))
        return true;
    told.append(key);
    // With 200 keys stored, the 201st pushes out the first. A refusal forgotten this way is told
    // once more if it comes back.
    while (told.size() > kToldRefusalsKept)
        told.removeFirst();
    settings.setValue(kToldRefusalsKey, told);
    return false;
}

void SyncNoticePresenter::showWaiting()
{
    // A notice arriving while one is open waits for the next turn.
    if (m_showing)
        return;
    // Reached only past the guard above, so notices that arrive while a box is open are still with
    // the engine for the next round.
    quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    const quordb::QuorDBSyncManager::SetAsideNotice notice = engine.takeSetAsideNotice();
    QStringList texts;
    // Reads and clears the flag in one step; a reset that comes while the box is open sets it anew
    // for the round after.
    const bool replaced = std::exchange(m_dataReplaced, false);
    if (replaced)
        texts.append(dataReplacedText());
    if (notice.records > 0)
        texts.append(setAsideText(notice.records, notice.folder));
    for (const quordb::QuorDBSyncManager::RefusedPush& refused : engine.takeRefusedPushes()) {
        if (!toldBefore(refused.entityType, refused.localId, refused.reason))
            texts.append(refusedText(refused.entityType, refused.localId, refused.reason, refused.replyEnglish,
                                     refused.replyChinese));
    }
    if (texts.isEmpty())
        return;
    // Set before the box opens, because its event loop delivers the queued signals that call this
    // method again.
    m_showing = true;
    const QPointer<SyncNoticePresenter> self(this);
    // The milder title is used when the replacement is the only news. Together with one refusal
    // there are two texts, and the title says that data were not sent.
    const QString title = replaced && texts.size() == 1 ? tr("Server data replaced") : tr("Data not sent");
    CommonMessageBox::information(m_window.data(), title, texts.join(QStringLiteral("\n\n")),
                                  QString(), CommonMessageBox::AcceptButton);
    // The window may have closed under the box: touch nothing then.
    if (!self)
        return;
    m_showing = false;
    // Signals that came while the box was open returned at the guard, so nothing else would look
    // for their notices.
    showWaiting();
}
