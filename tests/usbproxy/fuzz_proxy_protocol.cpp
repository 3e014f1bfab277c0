// libFuzzer entry over the three parsers of the phone connection's frames:
// whatever bytes arrive, no parser may crash or read past the buffer, and
// the sizes they report must stay within the buffer they were given.

#include "usbproxy/Protocol.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    Q_UNUSED(silenced);
    // A copy of exactly `size` bytes, so that AddressSanitizer sees any
    // read past the end.
    const QByteArray buffer(reinterpret_cast<const char*>(data), qsizetype(size));

    const Protocol::FramedMessage framed = Protocol::parseFramedMessage(buffer);
    if (framed.valid && (framed.frameSize > buffer.size() || framed.body.size() > Protocol::kMaxFramedBodyBytes))
        abort();

    const Protocol::RequestHeader header = Protocol::parseRequestHeader(buffer);
    if (header.valid && header.headerSize > buffer.size())
        abort();

    int consumed = 0;
    bool needMore = false;
    const Protocol::HttpRequest request = Protocol::parseRequest(buffer, consumed, needMore);
    if (!needMore && !request.method.isEmpty() && (consumed > buffer.size() || request.body.size() > consumed))
        abort();
    if (needMore && consumed != 0)
        abort();
    return 0;
}
