#pragma once

#include "support/TestProfile.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tessara::test {

// The offscreen platform with the given screens (the JSON of its
// configuration file), written into `folder`, for the QApplication made next.
inline bool useOffscreenScreens(const QTemporaryDir& folder, const QByteArray& configuration)
{
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration) != configuration.size())
        return false;
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    return true;
}

}  // namespace tessara::test

// Like QTEST_MAIN, but every test process first gets its own temporary
// profile (HOME and XDG folders) and runs offscreen.
#define TESSARA_TEST_MAIN(TestObject)                       \
    int main(int argc, char** argv)                         \
    {                                                       \
        tessara::test::isolateProfile();                    \
        QApplication app(argc, argv);                       \
        app.setAttribute(Qt::AA_Use96Dpi, true);            \
        TestObject tc;                                      \
        QTEST_SET_MAIN_SOURCE_PATH                          \
        return QTest::qExec(&tc, argc, argv);               \
    }

// Like TESSARA_TEST_MAIN, on the offscreen platform with the screens of the
// configuration (a JSON text with a "screens" array).
#define TESSARA_TEST_MAIN_ON_SCREENS(TestObject, configuration)                \
    int main(int argc, char** argv)                                             \
    {                                                                           \
        tessara::test::isolateProfile();                                        \
        QTemporaryDir folder;                                                   \
        if (!tessara::test::useOffscreenScreens(folder, QByteArray(configuration))) \
            return 1;                                                           \
        QApplication app(argc, argv);                                           \
        TestObject tc;                                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                              \
        return QTest::qExec(&tc, argc, argv);                                   \
    }
