#pragma once

#include "support/TestProfile.h"

#include <QApplication>
#include <QTest>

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
