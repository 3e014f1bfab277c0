/*
 * Gives the backup tests a way to wait for an asynchronous answer, and small helpers for files,
 * hashes and size units. A test passes Answer::callback() to a call, runs the event loop in wait()
 * and then reads result() and calls(). The file helpers report failure through their return value,
 * so the test has to check it.
 */
#pragma once

#include "app/UseCaseResult.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <memory>

namespace tessara::test {

// The one answer of a data-source call, and how often it came.
template <typename T>
struct Answer
{
    struct State
    {
        int calls = 0;
        UseCaseResult<T> result;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    std::function<void(const UseCaseResult<T>&)> callback() const
    {
        // The callback holds the state itself, so an answer that comes after the Answer object is
        // gone still writes to live memory.
        auto kept = state;
        return [kept](const UseCaseResult<T>& result) {
            kept->result = result;
            ++kept->calls;
        };
    }
    bool wait(int timeoutMs = 15000) const
    {
        auto kept = state;
        return QTest::qWaitFor([kept] { return kept->calls > 0; }, timeoutMs);
    }
    const UseCaseResult<T>& result() const { return state->result; }
    int calls() const { return state->calls; }
};

inline QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

inline QByteArray fileSha256Hex(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which differs from the hash of an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Replaces existing content, and a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The size units (B, KB, MB, GB) as the program writes them in a shipped
// language: where the language has units of its own, and English otherwise.
inline QStringList shownSizeUnits(const QString& locale)
{
    if (locale == QLatin1String("fr_FR"))
        return {QStringLiteral("o"), QStringLiteral("Ko"), QStringLiteral("Mo"), QStringLiteral("Go")};
    if (locale == QLatin1String("ru_RU"))
        return {QStringLiteral("\u0411"), QStringLiteral("\u041A\u0411"), QStringLiteral("\u041C\u0411"),
                QStringLiteral("\u0413\u0411")};
    return {QStringLiteral("B"), QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB")};
}

}  // namespace tessara::test
