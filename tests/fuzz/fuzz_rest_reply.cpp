// Whatever body the server sends, the reply envelope's readers give a
// success only for the integer codes 200 and 201, a code above 0 or the
// fallback, and trimmed texts.

#include "FuzzSupport.h"

#include "network/RestResponse.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzSilenceQtMessages();
    const QByteArray body = fuzzBytes(data, size);

    const int code = readResponseCode(body, -7);
    if (code != -7 && code <= 0)
        abort();

    const QString fallback = QStringLiteral(" fallback ");
    const QString message = readResponseMessageFromBody(body, fallback);
    if (message != fallback && (message.isEmpty() || message != message.trimmed()))
        abort();
    const QString errorCode = readResponseErrorCodeFromBody(body);
    if (errorCode != errorCode.trimmed())
        abort();

    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        if (isApiSuccess(object) && code != 200 && code != 201)
            abort();
        if (readResponseMessage(object, fallback) != message)
            abort();
        if (readResponseErrorCode(object) != errorCode)
            abort();
    }
    return 0;
}
