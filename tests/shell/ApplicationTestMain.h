#pragma once

#include "app/EventManager.h"
#include "shell/Application.h"
#include "support/TestProfile.h"

#include <QTest>

// The program's Application as the test process's application object, with
// a login port that a test may put in place of the module root's.
class TestApplication : public Application
{
public:
    using Application::Application;

    void setLoginPort(LoginHostPort* port) { m_loginPort = port; }

protected:
    LoginHostPort* loginHostPort() const override
    {
        return m_loginPort ? m_loginPort : Application::loginHostPort();
    }

private:
    LoginHostPort* m_loginPort = nullptr;
};

inline TestApplication* testApp()
{
    return static_cast<TestApplication*>(QCoreApplication::instance());
}

// Like TESSARA_TEST_MAIN, with the Application in place of a plain
// QApplication, and its quit listener subscribed as the program's main does.
#define TESSARA_APPLICATION_TEST_MAIN(TestObject)            \
    int main(int argc, char** argv)                          \
    {                                                        \
        tessara::test::isolateProfile();                     \
        QGuiApplication::setQuitOnLastWindowClosed(false);   \
        TestApplication app(argc, argv);                     \
        app.setAttribute(Qt::AA_Use96Dpi, true);             \
        subscribeEvent(QStringLiteral("EVENT_QUIT_APP"),     \
                       static_cast<Application*>(&app),      \
                       &Application::onQuitRequested);       \
        TestObject tc;                                       \
        QTEST_SET_MAIN_SOURCE_PATH                           \
        return QTest::qExec(&tc, argc, argv);                \
    }
