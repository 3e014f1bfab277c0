#pragma once

// Tests that need screens of given sizes: the offscreen platform reads them
// from a configuration file named in QT_QPA_PLATFORM, which must be set
// before the application starts.
#include "support/TestProfile.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace tessara::test {

// One screen of the offscreen platform, at 96 dpi, its top at 0.
inline QJsonObject offscreenScreen(const QString& name, int x, int width, int height, int devicePixelRatio = 1)
{
    return QJsonObject{{"name", name},          {"x", x},           {"y", 0},
                       {"width", width},        {"height", height}, {"logicalDpi", 96},
                       {"logicalBaseDpi", 96},  {"dpr", devicePixelRatio}};
}

// Writes the screens into `folder` and points the offscreen platform at them.
inline bool useOffscreenScreens(const QTemporaryDir& folder, const QJsonArray& screens)
{
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    return true;
}

}  // namespace tessara::test

// Like TESSARA_TEST_MAIN, on the offscreen platform with the screens that
// the arguments make (a QJsonArray of offscreenScreen entries).
#define TESSARA_TEST_MAIN_ON_SCREENS(TestObject, ...)                          \
    int main(int argc, char** argv)                                            \
    {                                                                          \
        tessara::test::isolateProfile();                                       \
        QTemporaryDir screensFolder;                                           \
        if (!tessara::test::useOffscreenScreens(screensFolder, __VA_ARGS__))   \
            return 1;                                                          \
        QApplication app(argc, argv);                                          \
        TestObject tc;                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                             \
        return QTest::qExec(&tc, argc, argv);                                  \
    }
