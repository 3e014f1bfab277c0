#pragma once

// Shared by the libFuzzer entries: the readers under test warn freely about
// bad input, which would only slow the run down.

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

inline void fuzzSilenceQtMessages()
{
    static const bool silenced = (qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}),
                                  true);
    Q_UNUSED(silenced);
}

// A copy of exactly `size` bytes, so that AddressSanitizer sees any read
// past the end.
inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
