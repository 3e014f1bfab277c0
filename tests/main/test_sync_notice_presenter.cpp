// The main window's notices of the sync engine: the server's data replaced
// (the cache rebuilt on the server's new data) is told to the user, alone
// or before work set aside by the same switch.

#include "app/CommonMessageBox.h"
#include "modules/main/SyncNoticePresenter.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"

#include <QTest>
#include <QWidget>

using tessara::test::MessageBoxScript;

class TestSyncNoticePresenter : public QObject
{
    Q_OBJECT

private slots:
    void serverDataReplacedIsTold()
    {
        QWidget window;
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        SyncNoticePresenter presenter(&window);
        QTest::qWait(20);  // the sign-in's notice, of which there is none
        QVERIFY(boxes.boxes().isEmpty());

        emit quordb::QuorDBSyncManager::instance().databaseReset();
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Server data replaced"));
        QCOMPARE(boxes.boxes()[0].lines.join(' '),
                 QStringLiteral("The server's data were replaced, for example by restoring a backup or importing a "
                                "database on another PC. This workstation now shows the server's current data."));
        // Told once: nothing more without a new replacement.
        QTest::qWait(50);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.unexpected(), 0);
    }
};

TESSARA_TEST_MAIN(TestSyncNoticePresenter)
#include "test_sync_notice_presenter.moc"
