/*
 * Places each requested pull between two readings of the change clock and hands the wrapped
 * function to the scheduler, which decides when it runs. Sync manager signals and the application
 * state switch the scheduler on or off, or ask its targets to run again. Context keys taken at
 * registration and at the start of a pull let the wrapper reject results that belong to another
 * cache, user or server.
 */
#include "sync/ClinicalFocusedPulls.h"

#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "network/RestBuilder.h"
#include "sync/QuorDBSyncManager.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>

#include <memory>

namespace quordb {

namespace {

// JSON quoting keeps the parts of a key apart: ["a","b"] and ["a,b"] stay different, which plain
// joining with commas would not ensure.
QString compactArray(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString uidText()
{
    return QString::number(quint32(GlobalConfig::instance().currentUserAccount().uid));
}

}  // namespace

QString cacheContextKey()
{
    const QuorDBManager& db = QuorDBManager::instance();
    return compactArray({db.databasePath(), QString::number(db.databaseGeneration()), uidText()});
}

QString serverContextKey()
{
    const QuorDBManager& db = QuorDBManager::instance();
    return compactArray({RestBuilder::instance().baseUrl(), db.databasePath(),
                         QString::number(db.databaseGeneration()), uidText()});
}

// requestFocusedPull() builds the same array from a cache key it has already computed, so the two
// layouts must stay equal for lookups by this key to match.
QString focusedPullTargetKey(const QString& requestKey)
{
    return compactArray({cacheContextKey(), requestKey});
}

ClinicalFocusedPulls& ClinicalFocusedPulls::instance()
{
    // Created on first use and owned by the sync manager through the QObject parent.
    static ClinicalFocusedPulls* pulls = new ClinicalFocusedPulls(&QuorDBSyncManager::instance());
    return *pulls;
}

ClinicalFocusedPulls::ClinicalFocusedPulls(QObject* parent)
    : QObject(parent)
    , m_scheduler(this)
{
    QuorDBSyncManager& manager = QuorDBSyncManager::instance();
    connect(&manager, &QuorDBSyncManager::remoteReadinessChanged, this, [this] {
        // reset() also disables the scheduler and stops its timer. The reevaluate() that follows
        // then sees a difference if pulls are allowed, enables it and requests all targets.
        if (!QuorDBSyncManager::instance().isCacheReady())
            m_scheduler.reset();
        reevaluate();
    });
    connect(&manager, &QuorDBSyncManager::databaseReset, this, [this] {
        m_scheduler.reset();
        reevaluate();
    });
    connect(&manager, &QuorDBSyncManager::remoteReadsInvalidated, this, [this] { m_scheduler.requestAll(); });
    connect(&manager, &QuorDBSyncManager::entitySynced, this,
            [this](const QString&, const QString&, bool success) {
                // A failed sync asks for nothing; only a successful one makes the targets read
                // again.
                if (success)
                    m_scheduler.requestAll();
            });
    // Without a QGuiApplication no state is reported and m_appActive keeps its initial true.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_appActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { setApplicationActive(state == Qt::ApplicationActive); });
    }
    // The scan driver yields to running and due focused pulls.
    const QPointer<ClinicalFocusedPulls> self(this);
    manager.setFocusedPullProbe([self] {
        QuorDBSyncManager::FocusedPullState state;
        // If this object is already gone, the probe returns a default state instead of touching
        // the scheduler.
        if (self) {
            state.running = self->m_scheduler.isBusy();
            state.enabled = self->m_scheduler.isEnabled();
            state.targetDue = self->m_scheduler.hasDueTarget();
        }
        return state;
    });
}

ClinicalFocusedPulls::~ClinicalFocusedPulls() = default;

void ClinicalFocusedPulls::setApplicationActive(bool active)
{
    m_appActive = active;
    reevaluate();
}

void ClinicalFocusedPulls::reevaluate()
{
    const bool allowed = m_appActive && QuorDBSyncManager::instance().remoteReadsAllowed();
    // Only a transition may pass. setEnabled() stops the timer, so repeating it with an unchanged
    // state would disturb a timer that is already armed.
    if (allowed == m_scheduler.isEnabled())
        return;
    // Must precede requestAll(), whose rearm() does nothing while the scheduler is disabled.
    m_scheduler.setEnabled(allowed);
    if (allowed)
        m_scheduler.requestAll();
}

void requestFocusedPull(QObject* owner, const QString& requestKey, const QStringList& tables,
                        std::function<void(std::function<void(bool ok)> completion)> pull, bool immediate)
{
    if (!owner || !pull)
        return;
    ClinicalFocusedPulls& pulls = ClinicalFocusedPulls::instance();
    // Fixed at registration, so the wrapper can tell later whether the cache it was made for is
    // still open.
    const QString cacheKey = cacheContextKey();
    const QString targetKey = compactArray({cacheKey, requestKey});
    using Result = FocusedPullScheduler::Result;
    const auto wrapped = [cacheKey, tables, pull](const FocusedPullScheduler::Completion& done) {
        if (cacheContextKey() != cacheKey) {
            done(Result::Failed);
            return;
        }
        QuorDBSyncManager& manager = QuorDBSyncManager::instance();
        const QString serverKey = serverContextKey();
        auto before = std::make_shared<QMap<QString, qint64>>();
        // The baseline is read before the pull starts, so that rows the pull writes show up as
        // moved revisions.
        if (!manager.remoteReadsAllowed() || !QuorDBManager::instance().changeClockRevisions(*before)) {
            done(Result::Failed);
            return;
        }
        const quint64 readEpoch = manager.remoteReadsEpoch();
        pull([done, tables, serverKey, before, readEpoch](bool ok) {
            QMap<QString, qint64> after;
            // These checks cover what may have shifted during the pull: server, cache, user or the
            // epoch of remote reads. Any shift makes the two clock readings unfit for comparison,
            // so the run counts as failed.
            if (!ok || serverContextKey() != serverKey
                || QuorDBSyncManager::instance().remoteReadsEpoch() != readEpoch
                || !QuorDBManager::instance().changeClockRevisions(after)) {
                done(Result::Failed);
                return;
            }
            bool changed = false;
            for (const QString& table : tables) {
                // The loop goes on after finding a change, because a missing table outweighs it:
                // if A moved from 4 to 5 but B is absent from either reading, the result is
                // Failed, not Changed.
                if (!before->contains(table) || !after.contains(table)) {
                    done(Result::Failed);
                    return;
                }
                if (!changed && before->value(table) != after.value(table))
                    changed = true;
            }
            done(changed ? Result::Changed : Result::Unchanged);
        });
    };
    // Registration comes first, so that if reevaluate() enables the scheduler, its requestAll()
    // includes this target. If the state is unchanged, setTargets() has already armed the timer.
    pulls.scheduler().setTargets(owner, {{targetKey, wrapped}}, immediate);
    pulls.reevaluate();
}

}  // namespace quordb
