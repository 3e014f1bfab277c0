// The save-choice dialog: the signal of each choice, before the dialog
// closes; no signal for Cancel, Escape or closing; its size on a small screen.
#include "modules/capture/CaptureSaveChoiceDialog.h"
#include "support/TestMain.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Tests the dialog through its public signals and the object names of its child widgets. A test
// with a _data twin runs once for each row of that twin, and Qt pairs the two by name, so they
// must be renamed together. Where a test needs the dialog's result in line it uses exec, which
// blocks until the dialog closes; the others use open, which returns at once and lets the test
// drive the window. The screen-size override is static and would outlive a test, so cleanup resets
// it after every row, even when a check failed and returned early.
class TestCaptureSaveChoiceDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CaptureSaveChoiceDialog::setAvailableScreenSizeOverride(QSize()); }

    void okEmitsTheChoiceBeforeClosing_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("signalIndex");
        // Nothing is clicked in this row, yet index 0 is expected, because the new-patient button
        // starts out checked. The last row reaches the same index by clicking that button.
        QTest::newRow("unchanged") << QString() << 0;
        QTest::newRow("existing patient") << "pickFromPatients" << 1;
        QTest::newRow("discard") << "discard" << 2;
        QTest::newRow("new patient") << "saveToNewPatient" << 0;
    }
    void okEmitsTheChoiceBeforeClosing()
    {
        QFETCH(QString, choice);
        QFETCH(int, signalIndex);
        CaptureSaveChoiceDialog dialog;
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.isMovable());
        QVERIFY(dialog.windowTitle().isEmpty());
        // findChild returns null when no child has this type and name, so renaming a radio button
        // crashes the test here instead of failing a check.
        QCOMPARE(dialog.findChild<QRadioButton*>("saveToNewPatient")->isChecked(), true);
        if (!choice.isEmpty())
            dialog.findChild<QRadioButton*>(choice)->click();

        QList<int> emitted;
        QList<bool> visibleWhenEmitted;
        // The lambdas run inside the emit, as sender and receiver share a thread. isVisible
        // therefore gives the state at the moment of the signal, not after the dialog has closed.
        auto record = [&](int index) {
            emitted.append(index);
            visibleWhenEmitted.append(dialog.isVisible());
        };
        connect(&dialog, &CaptureSaveChoiceDialog::saveAsNewPatientRequested, this, [&]() { record(0); });
        connect(&dialog, &CaptureSaveChoiceDialog::saveToExistingPatientRequested, this, [&]() { record(1); });
        connect(&dialog, &CaptureSaveChoiceDialog::discardRequested, this, [&]() { record(2); });

        // exec does not return until the dialog closes, so the click has to be queued first. The
        // zero timer fires once the dialog's own event loop runs.
        QTimer::singleShot(0, &dialog, [&]() { dialog.findChild<QPushButton*>("btnOk")->click(); });
        const int result = dialog.exec();
        QCOMPARE(result, int(QDialog::Accepted));
        // Comparing whole lists catches a second signal as well as a wrong one: a discard must
        // give exactly {2}, not {2, 0}.
        QCOMPARE(emitted, QList<int>{signalIndex});
        QCOMPARE(visibleWhenEmitted, QList<bool>{true});
    }

    void leavingEmitsNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("close") << 2;
    }
    void leavingEmitsNothing()
    {
        QFETCH(int, how);
        // WA_DeleteOnClose deletes the dialog, so it must live on the heap. The QPointer turns
        // null when that happens.
        QPointer<CaptureSaveChoiceDialog> dialog = new CaptureSaveChoiceDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy newPatient(dialog.data(), &CaptureSaveChoiceDialog::saveAsNewPatientRequested);
        QSignalSpy existing(dialog.data(), &CaptureSaveChoiceDialog::saveToExistingPatientRequested);
        QSignalSpy discard(dialog.data(), &CaptureSaveChoiceDialog::discardRequested);
        // -1 is neither Rejected (0) nor Accepted (1), so a missing finished signal fails the
        // check below.
        int result = -1;
        connect(dialog.data(), &QDialog::finished, this, [&](int code) { result = code; });
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
        if (how == 0)
            dialog->findChild<QPushButton*>("btnCancel")->click();
        else if (how == 1)
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        else
            dialog->close();
        // The deletion is left to the event loop, so it is awaited. The spies keep their counts
        // after the sender is gone.
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(newPatient.count() + existing.count() + discard.count(), 0);
    }

    void returnKeyDoesNotChoose()
    {
        CaptureSaveChoiceDialog dialog;
        // New patient is the choice checked at the start, so this is the signal that a Return key
        // acting as OK would emit.
        QSignalSpy newPatient(&dialog, &CaptureSaveChoiceDialog::saveAsNewPatientRequested);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(newPatient.count(), 0);
    }

    void sizeFollowsTheScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("size");
        // The rows fit 92 percent of the available size, capped at 400 by 188: 400 gives 368, and
        // 300 by 150 gives 276 by 138, below both caps.
        QTest::newRow("400 wide") << QSize(400, 1000) << QSize(368, 188);
        QTest::newRow("large") << QSize(1920, 1040) << QSize(400, 188);
        QTest::newRow("both capped") << QSize(300, 150) << QSize(276, 138);
    }
    void sizeFollowsTheScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, size);
        // Set before the dialog is built, because its size is read straight after construction,
        // without showing it.
        CaptureSaveChoiceDialog::setAvailableScreenSizeOverride(available);
        CaptureSaveChoiceDialog dialog;
        QCOMPARE(dialog.size(), size);
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), size);
        QCOMPARE(dialog.maximumSize(), size);
    }

    void texts()
    {
        CaptureSaveChoiceDialog dialog;
        QCOMPARE(dialog.findChild<QRadioButton*>("saveToNewPatient")->text(), QStringLiteral("Save as new patient"));
        QCOMPARE(dialog.findChild<QRadioButton*>("pickFromPatients")->text(),
                 QStringLiteral("Save to existing patient"));
        QCOMPARE(dialog.findChild<QRadioButton*>("discard")->text(), QStringLiteral("Discard"));
        QCOMPARE(dialog.findChild<QPushButton*>("btnCancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.findChild<QPushButton*>("btnOk")->text(), QStringLiteral("OK"));
        const auto* agent = dialog.roundedWindowAgent();
        QVERIFY(agent);
        QCOMPARE(agent->windowStyle().cornerRadius, 10);
        QCOMPARE(agent->windowStyle().roundedCorners, 15);
        QCOMPARE(agent->windowStyle().shadowSize, 30);
        QCOMPARE(agent->windowStyle().shadowColor, QColor(0, 0, 0, 100));
    }
};

TESSARA_TEST_MAIN(TestCaptureSaveChoiceDialog)
#include "test_capture_save_choice_dialog.moc"
