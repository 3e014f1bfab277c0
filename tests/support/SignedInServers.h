#pragma once

// The two servers of the tests that talk to a server: the real local server,
// signed in as its administrator, and a scripted loopback server for the
// exact request or a fault a test must shape. Header only, like
// SignedInSession.h; the tests that use it also build
// tests/network/ScriptedHttpServer.cpp.

#include "network/ScriptedHttpServer.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"

#include <QTest>

namespace tessara::test {

class SignedInServers
{
protected:
    // From initTestCase: both servers up and the session token kept.
    void startServers()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
        QVERIFY(m_scripted.listen());
        m_token = signInAsAdmin(m_server);
        QVERIFY(!m_token.isEmpty());
    }

    // The server the requests go to, with the session token or another one.
    void useServer(const QString& baseUrl) { useServer(baseUrl, m_token); }
    void useServer(const QString& baseUrl, const QString& token) { QVERIFY(tessara::test::useServer(baseUrl, token)); }

    QuorServerProcess m_server;
    ScriptedHttpServer m_scripted;
    QString m_token;
};

}  // namespace tessara::test
