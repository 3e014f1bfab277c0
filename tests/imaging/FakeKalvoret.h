#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QString>

// The stand-in gland-analysis library (its build path in FAKE_KV_LIB) as the
// tests put it beside the program, where the analysis service looks for it.
namespace fakekalvoret {

// Sets the next answers: score, dropout, return code, delay and init code.
using Configure = void (*)(float, float, int, int, int);

inline QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

inline bool installLibrary()
{
    const QString target = programFolder() + QStringLiteral("/libKalvoret.so");
    QFile::remove(target);
    return QFile::copy(qEnvironmentVariable("FAKE_KV_LIB"), target);
}

// The library only checks the models file's magic.
inline bool writeModels()
{
    QFile models(programFolder() + QStringLiteral("/models_onnx.ptm"));
    if (!models.open(QIODevice::WriteOnly))
        return false;
    return models.write("KVTM") == 4;
}

// Loads the installed copy, the one the service uses, so configuring it
// steers the service's answers; null when it cannot be loaded.
inline Configure load(QLibrary& library)
{
    library.setFileName(programFolder() + QStringLiteral("/libKalvoret.so"));
    if (!library.load())
        return nullptr;
    return reinterpret_cast<Configure>(library.resolve("fake_kv_configure"));
}

}  // namespace fakekalvoret
