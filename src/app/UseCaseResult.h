#pragma once

#include <QString>

// An empty value for use cases that return nothing.
struct UseCaseVoid
{
};

// The result of every use-case call, handed to the caller's callback.
template <typename T>
struct UseCaseResult
{
    bool success = false;
    T value{};
    QString errorMessage;
    int errorCode = 0;

    static UseCaseResult ok(const T& value)
    {
        UseCaseResult result;
        result.success = true;
        result.value = value;
        return result;
    }
    static UseCaseResult fail(const QString& message, int code = 0)
    {
        UseCaseResult result;
        result.errorMessage = message;
        result.errorCode = code;
        return result;
    }
};

using UseCaseVoidResult = UseCaseResult<UseCaseVoid>;
