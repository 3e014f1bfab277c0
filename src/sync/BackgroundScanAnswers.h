#pragma once

#include "sync/RemoteScanTypes.h"

#include <functional>
#include <memory>
#include <utility>

namespace quordb {

// The answers that the background scan hands its list and detail pulls.
// Called with the outcome, they work like any other callback. Besides, each
// carries the scan's own record of what the pull stored (the page's ids and
// the next position, an item marked applied): a pull that stores what it
// read runs that record inside its own transaction, right after the records
// and before the commit (recordScanPageInTransaction,
// recordScanDetailInTransaction), so that the data and the scan's progress
// commit together, one transaction per page. The record's own failure
// undoes only its own writes (see BackgroundScanStore); the pull's records
// still commit. A pull that does not run it leaves the scan to record after
// the answer, in a transaction of its own.
//
// Copies share one state: the record runs at most once. GUI thread only.
class ScanPageAnswer
{
public:
    using Record = std::function<bool(const RemoteScanPage& page)>;
    // (page, whether the record ran inside the pull's transaction, whether
    // it wrote).
    using Finish = std::function<void(const RemoteScanPage& page, bool recordedInside, bool recorded)>;

    ScanPageAnswer(Record record, Finish finish)
        : m_shared(std::make_shared<Shared>(Shared{std::move(record), std::move(finish)}))
    {
    }

    void operator()(const RemoteScanPage& page) const
    {
        if (m_shared->finish)
            m_shared->finish(page, m_shared->ran, m_shared->recorded);
    }

    void recordInside(const RemoteScanPage& page) const
    {
        if (m_shared->ran)
            return;
        m_shared->ran = true;
        m_shared->recorded = m_shared->record && m_shared->record(page);
    }

private:
    struct Shared
    {
        Record record;
        Finish finish;
        bool ran = false;
        bool recorded = false;
    };
    std::shared_ptr<Shared> m_shared;
};

class ScanDetailAnswer
{
public:
    // Run only for a record the pull stored (Applied).
    using Record = std::function<bool()>;
    using Finish = std::function<void(RemoteScanDetailResult result, bool recordedInside, bool recorded)>;

    ScanDetailAnswer(Record record, Finish finish)
        : m_shared(std::make_shared<Shared>(Shared{std::move(record), std::move(finish)}))
    {
    }

    void operator()(RemoteScanDetailResult result) const
    {
        if (m_shared->finish)
            m_shared->finish(result, m_shared->ran, m_shared->recorded);
    }

    void recordInside() const
    {
        if (m_shared->ran)
            return;
        m_shared->ran = true;
        m_shared->recorded = m_shared->record && m_shared->record();
    }

private:
    struct Shared
    {
        Record record;
        Finish finish;
        bool ran = false;
        bool recorded = false;
    };
    std::shared_ptr<Shared> m_shared;
};

// Inside the pull's open transaction, after it stored `page`: runs the
// scan's record of it when `callback` is the scan's answer; nothing for any
// other callback.
inline void recordScanPageInTransaction(const std::function<void(const RemoteScanPage&)>& callback,
                                        const RemoteScanPage& page)
{
    if (const ScanPageAnswer* answer = callback.target<ScanPageAnswer>())
        answer->recordInside(page);
}

// The same for a record a detail pull stored.
inline void recordScanDetailInTransaction(const std::function<void(RemoteScanDetailResult)>& callback)
{
    if (const ScanDetailAnswer* answer = callback.target<ScanDetailAnswer>())
        answer->recordInside();
}

}  // namespace quordb
