#pragma once

#include "ClinicalFixture.h"

#include "support/SignedInServers.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the store and service tests that talk to a server over a cache of
// their own stand on: the two servers (SignedInServers) and a migrated cache
// of its own for every test. A test class derives from it next to QObject
// and calls the steps from its own initTestCase/cleanupTestCase/init/cleanup.
class CacheServerTestBed : protected tessara::test::SignedInServers
{
protected:
    // cleanupTestCase.
    void stopServers()
    {
        RestBuilder::instance().setToken(QString());
        m_server.stop();
    }

    // init: a fresh migrated cache under the test context, talking to the
    // real server.
    void openCache()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
        clinicalfixture::setContext();
        useServer(m_server.baseUrl());
        m_scripted.clearRequests();
    }

    // cleanup.
    void closeCache()
    {
        clinicalfixture::db().close();
        SyncRegistryStore::instance().setContext(0, QString());
        m_dir.reset();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};
