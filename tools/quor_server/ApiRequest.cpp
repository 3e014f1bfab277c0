#include "quor_server/ApiRequest.h"

namespace quorserver {

qint64 ApiRequest::idParam(int index) const
{
    if (index < 0 || index >= params.size())
        return 0;
    bool ok = false;
    const qint64 value = params.at(index).toLongLong(&ok);
    return ok ? value : 0;
}

QString ApiRequest::queryValue(const QString& key) const
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

}  // namespace quorserver
