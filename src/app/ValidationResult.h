#pragma once

#include <QString>

// The answer of a field check: ok, or the rule that failed (code) with the
// text the user is shown. A default value is the success.
struct ValidationResult
{
    bool ok = true;
    int code = 0;
    QString message;

    static ValidationResult success() { return {}; }
    static ValidationResult failure(int failedCode, const QString& text)
    {
        ValidationResult result;
        result.ok = false;
        result.code = failedCode;
        result.message = text;
        return result;
    }
};
