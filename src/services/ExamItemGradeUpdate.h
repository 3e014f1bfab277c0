#pragma once

#include "database/entities/ExamItemEntity.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// The one exam item write that goes to the server first: a new dropout grade
// of a meibography result. The server is told first (a result of render
// version 1 also receives its newly rendered image, uploaded before); only
// after it confirmed does the local row change, as a plain update that
// leaves its sync registry row "synced". A local commit of any kind while
// the requests are under way, a change of server or of registry context, or
// an edit of the item drops the result: nothing changes locally and the
// caller is told false.
//
// ExamService offers it to the exam module; GUI thread only.
class ExamItemGradeUpdate
{
public:
    using Callback = std::function<void(bool ok)>;

    // `renderSourcePath` is the absolute path of the newly rendered image of
    // a version-1 result (empty for version 2). The callback is called
    // exactly once: at once when a precondition fails (no request is sent
    // then), otherwise from the last reply.
    static void updateExamItemGrade(const QString& itemId, const QString& renderSourcePath, uint grade,
                                    Callback callback);

    // The local half of a change the server confirmed, in one transaction:
    // saves `item` (no registry change) while the stored item still has
    // exactly the `expected` property map, its registry row is synced with
    // `expectedRemoteId` in the current context and its exam is live; moves
    // the patient's last activity to `activityTime` and queues
    // `previousLocalPath` for deletion when the item left it. False, with
    // nothing changed, otherwise.
    static bool applyRemoteItemUpdate(const ExamItemEntity& item, const QVariantMap& expected, qint64 expectedRemoteId,
                                      const QString& activityTime, const QString& previousLocalPath);
};
