// The framed dialog base: deleted on close, the modal run's result.
#include "app/AppDialog.h"
#include "support/TestMain.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

class TestAppDialog : public QObject
{
    Q_OBJECT

private slots:
    void closeDeletes_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("closeDialog") << 0;
        QTest::newRow("reject") << 1;
        QTest::newRow("escape") << 2;
    }
    void closeDeletes()
    {
        QFETCH(int, how);
        // The pointer turns null when the dialog is deleted, so the test can watch a dialog that
        // deletes itself.
        QPointer<AppDialog> dialog(new AppDialog());
        dialog->show();
        if (how == 0)
            QVERIFY(dialog->closeDialog());
        else if (how == 1)
            dialog->reject();
        else
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        // Waits with a running event loop, because the deletion may come after the closing call
        // has returned.
        QTRY_VERIFY(dialog.isNull());
    }

    void showModalReturnsTheResult_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("accept") << int(QDialog::Accepted);
        QTest::newRow("reject") << int(QDialog::Rejected);
        // Neither Accepted (1) nor Rejected (0): a custom code must come back unchanged.
        QTest::newRow("other") << 7;
    }
    void showModalReturnsTheResult()
    {
        QFETCH(int, result);
        QPointer<AppDialog> dialog(new AppDialog());
        // showModal() blocks, so done() is queued beforehand and runs inside the dialog's own
        // event loop.
        QTimer::singleShot(0, dialog, [&]() { dialog->done(result); });
        QCOMPARE(dialog->showModal(), result);
        QTRY_VERIFY(dialog.isNull());
    }
};

TESSARA_TEST_MAIN(TestAppDialog)
#include "test_app_dialog.moc"
