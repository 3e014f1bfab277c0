/*
 * Checks that the built-in logo loads from the resource system and that its @2x variant has
 * exactly twice the size.
 */
#include "support/TestMain.h"

#include <QImage>

class TestResources : public QObject
{
    Q_OBJECT
private slots:
    void bundleIsRegisteredBeforeMain()
    {
        const QImage logo(":/images/logo.png");
        QVERIFY(!logo.isNull());
        const QImage logo2x(":/images/logo@2x.png");
        QCOMPARE(logo2x.size(), logo.size() * 2);
    }
};

TESSARA_TEST_MAIN(TestResources)
#include "test_resources.moc"
