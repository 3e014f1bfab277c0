#include "sync/TextKeyedMaps.h"

bool equalTextKeyedMaps(const QMap<QString, qint64>& left, const QMap<QString, qint64>& right)
{
    if (left.isSharedWith(right))
        return true;
    if (left.isEmpty() || right.isEmpty())
        return left.isEmpty() && right.isEmpty();
    if (left.size() != right.size())
        return false;
    for (auto l = left.cbegin(), r = right.cbegin(); l != left.cend(); ++l, ++r) {
        if (l.key() != r.key() || l.value() != r.value())
            return false;
    }
    return true;
}
