// The archive password dialog, the archive wizard, the archive page and the
// archive history offscreen, and one archive end to end through the page,
// the wizard and the coordinator against the real local server.

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "modules/backup/ArchiveFlowDialog.h"
#include "modules/backup/ArchivePasswordDialog.h"
#include "modules/backup/BackupCoordinator.h"
#include "modules/backup/BackupServiceDataSource.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/BackupUseCases.h"
#include "modules/backup/DatabaseManagerWidget.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "support/MessageBoxScript.h"
#include "support/QuorServerProcess.h"
#include "support/ShippedLanguages.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <functional>

using namespace tessara::test;

namespace {

// A complete, valid preview for the tests to vary. The range ends on the day before the cut-off
// day, and the estimate of 10 * 1048576 bytes shows as "10.0 MB". Months decide whether the
// archive page takes the preview as the answer to its question; exams and token decide whether an
// archive may start.
ArchivePreviewData preview(int months, int exams, const QString& token = QStringLiteral("tok"))
{
    ArchivePreviewData p;
    p.months = months;
    p.startDate = QStringLiteral("2020-01-01T00:00:00Z");
    p.endDate = QStringLiteral("2023-12-31T23:59:59Z");
    p.cutoffDate = QStringLiteral("2024-01-01");
    p.previewToken = token;
    p.examCount = exams;
    p.imageCount = 1234;
    p.videoCount = 2;
    p.estimatedSizeBytes = 10 * 1048576;
    p.suggestedFileName = QStringLiteral("archive_2024.zip");
    return p;
}

// Runs the action once the next modal loop runs (the wizard's or the
// password dialog's).
void whenModal(std::function<void()> action)
{
    // Call this before the line that opens the dialog, because that line returns when the dialog
    // has closed. The timers then fire inside the dialog's own event loop, and the extra 50 ms let
    // it appear. Actions capture the test's locals by reference, so the dialog has to run before
    // the test function returns.
    QTimer::singleShot(0, qApp, [action] {
        QTimer::singleShot(50, qApp, action);
    });
}

// Two QIcon objects cannot be compared by picture, so the tests read the path that the button
// carries as a property.
QString iconPathOf(QObject* button)
{
    return button->property("iconPath").toString();
}

QJsonObject callServer(RestRequest* raw)
{
    // Takes ownership of the request and deletes it on return, with its connections.
    std::unique_ptr<RestRequest> request(raw);
    // Stays empty on failure or timeout. Reading a missing "data" object from it gives an empty
    // token or an id of 0, which the caller's own check then catches.
    QJsonObject reply;
    bool done = false;
    QObject::connect(request.get(), &RestRequest::success, [&](const QJsonDocument& d) {
        reply = d.object();
        done = true;
    });
    QObject::connect(request.get(), &RestRequest::failed, [&](int, const QString&) { done = true; });
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        qWarning("no reply from the server");
    return reply;
}

}  // namespace

class TestArchiveDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        registerBackupMetaTypes();
        // Fixes the grouping and the decimal point, so that texts such as "1,234" and "10.0 MB" do
        // not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_dir.isValid());
        // The settings object is shared by the whole process. A test that points it to another
        // folder has to set it back, as historyRows does; the end-to-end test leaves its own
        // folder set because it runs last.
        AppSettings::instance().setArchivePath(m_dir.path());
    }

    // ---- password dialog ----

    void passwordDialogEmitsAsTyped()
    {
        ArchivePasswordDialog dialog;
        QSignalSpy authorize(&dialog, &ArchivePasswordDialog::authorizeRequested);
        // With an empty field the click asks for nothing and shows no error either.
        QTest::mouseClick(dialog.authorizeButton(), Qt::LeftButton);
        QCOMPARE(authorize.count(), 0);
        QVERIFY(dialog.errorLabel()->isHidden());
        // Blanks are a password like any other: they are sent untrimmed, and the check is left to
        // the receiver.
        QTest::keyClicks(dialog.passwordField(), "   ");
        QTest::mouseClick(dialog.authorizeButton(), Qt::LeftButton);
        QCOMPARE(authorize.count(), 1);
        QCOMPARE(authorize[0][0].toString(), QStringLiteral("   "));
    }

    void passwordDialogErrorAndBusy()
    {
        ArchivePasswordDialog dialog;
        QSignalSpy authorize(&dialog, &ArchivePasswordDialog::authorizeRequested);
        QTest::keyClicks(dialog.passwordField(), "secret");
        dialog.setBusy(false, "Wrong one");
        QVERIFY(!dialog.errorLabel()->isHidden());
        QCOMPARE(dialog.errorLabel()->text(), QStringLiteral("Wrong one"));
        // After a refusal the typed text is selected, so that typing again replaces it.
        QCOMPARE(dialog.passwordField()->selectedText(), QStringLiteral("secret"));
        // Moves the cursor behind the text and drops the selection, so "x" is appended and the
        // password becomes "secretx" instead of "x".
        QTest::keyClick(dialog.passwordField(), Qt::Key_End);
        QTest::keyClicks(dialog.passwordField(), "x");
        QVERIFY(dialog.errorLabel()->isHidden());
        // Busy: Return in the field does nothing.
        dialog.setBusy(true, QString());
        QVERIFY(!dialog.passwordField()->isEnabled());
        QVERIFY(!dialog.authorizeButton()->isEnabled());
        QTest::keyClick(dialog.passwordField(), Qt::Key_Return);
        QCOMPARE(authorize.count(), 0);
        dialog.setBusy(false, QString());
        QTest::keyClick(dialog.passwordField(), Qt::Key_Return);
        // The text has survived the busy phase, and Return works again once it is over.
        QCOMPARE(authorize.count(), 1);
        QCOMPARE(authorize[0][0].toString(), QStringLiteral("secretx"));
    }

    void eyeTogglesTwiceRestoreTheEcho()
    {
        ArchivePasswordDialog dialog;
        QCOMPARE(dialog.passwordField()->echoMode(), QLineEdit::Password);
        dialog.eyeButton()->click();
        QCOMPARE(dialog.passwordField()->echoMode(), QLineEdit::Normal);
        QCOMPARE(dialog.eyeButton()->toolTip(), QStringLiteral("Hide password"));
        // The icon tells the present state while the tool tip tells what a click will do: with the
        // text visible, the icon is the "show" one and the tip says "Hide password".
        QCOMPARE(iconPathOf(dialog.eyeButton()), QStringLiteral(":/images/icon_archive_password_show.png"));
        dialog.eyeButton()->click();
        QCOMPARE(dialog.passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.eyeButton()->toolTip(), QStringLiteral("Show password"));
        QCOMPARE(iconPathOf(dialog.eyeButton()), QStringLiteral(":/images/icon_archive_password_hide.png"));
    }

    // ---- wizard ----

    void formatArchiveSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 MB";
        // Negative sizes are shown as zero, and zero is written without a decimal place.
        QTest::newRow("negative") << qint64(-1) << "0 MB";
        QTest::newRow("ten MiB") << qint64(10 * 1048576) << "10.0 MB";
        // The unit is chosen from the byte count before rounding. One byte below 1073741824 is
        // still counted in MB and rounds up to 1024.0.
        QTest::newRow("just below GiB") << qint64(1073741823) << "1024.0 MB";
        QTest::newRow("one GiB") << qint64(1073741824) << "1.0 GB";
        QTest::newRow("1536 MiB") << qint64(1536) * 1048576 << "1.5 GB";
    }
    void formatArchiveSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // The leading :: is needed because the test slot of the same name hides the global
        // function inside this class.
        QCOMPARE(::formatArchiveSize(bytes), text);
    }

    // The sizes the wizard shows carry the unit as the program's language
    // writes it.
    void archiveSizeUnitsInEachLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("units");  // B, KB, MB, GB
        for (const QString& locale : tessara::test::shippedLocales())
            QTest::newRow(qPrintable(locale)) << locale << tessara::test::shownSizeUnits(locale);
    }
    void archiveSizeUnitsInEachLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, units);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        // Index 2 is the MB unit and index 3 the GB unit, in the order of shownSizeUnits.
        QCOMPARE(::formatArchiveSize(0), QStringLiteral("0 ") + units.at(2));
        // The number in the language's own form: "1,5 Go".
        const QString point = tessara::test::shownDecimalPoint(locale);
        QCOMPARE(::formatArchiveSize(10 * 1048576), QStringLiteral("10") + point + QStringLiteral("0 ") + units.at(2));
        QCOMPARE(::formatArchiveSize(qint64(1536) * 1048576),
                 QStringLiteral("1") + point + QStringLiteral("5 ") + units.at(3));
    }

    void noExamsKeepStartOff()
    {
        ArchiveExportParams params;
        params.archiveDirectory = "/archives";
        ArchiveFlowDialog none(preview(24, 0), params);
        // The notice exists for an empty range alone: with one exam the accessor below returns
        // null. Test the pointer before using it.
        QVERIFY(none.noExamsNotice());
        QVERIFY(!none.noExamsNotice()->isHidden());
        none.acknowledgeBox()->setChecked(true);
        // Ticking the box is not enough when there is nothing to archive. Start needs both an exam
        // and the acknowledgement, and it goes off again when the box is unticked.
        QVERIFY(!none.confirmStartButton()->isEnabled());

        ArchiveFlowDialog one(preview(24, 1), params);
        QVERIFY(!one.noExamsNotice());
        QVERIFY(!one.confirmStartButton()->isEnabled());
        one.acknowledgeBox()->setChecked(true);
        QVERIFY(one.confirmStartButton()->isEnabled());
        one.acknowledgeBox()->setChecked(false);
        QVERIFY(!one.confirmStartButton()->isEnabled());
        QVERIFY(one.detailsLabel()->text().contains("Examinations: 1\n"));
        QVERIFY(one.detailsLabel()->text().contains("Images: 1,234"));
        QVERIFY(one.detailsLabel()->text().contains("Archive Location: /archives"));

        ArchivePreviewData openEnded = preview(24, 3);
        // Without an end date the range is shown as a single dash, even though the start date is
        // known.
        openEnded.endDate.clear();
        ArchiveFlowDialog noEnd(openEnded, params);
        QVERIFY(noEnd.detailsLabel()->text().startsWith("Archive Range: -\n"));
    }

    // The range line and the line of what is kept never name the same day
    // as both archived and kept: a range that the server ends on the cut-off
    // day (which it keeps) is shown ending the day before.
    void rangeEndsBeforeTheKeptDay_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("shown");
        // The preview's cut-off day is 2024-01-01, so the last day archived can be 2023-12-31 at
        // the latest. An end on or after the cut-off is pulled back to that day, while an earlier
        // end such as 2023-06-30 is shown as it is.
        QTest::newRow("ends on the cut-off day") << "2024-01-01" << "Archive Range: 2020-01-01 ~ 2023-12-31 (inclusive)\n";
        QTest::newRow("ends after it") << "2024-03-05" << "Archive Range: 2020-01-01 ~ 2023-12-31 (inclusive)\n";
        QTest::newRow("ends the day before") << "2023-12-31" << "Archive Range: 2020-01-01 ~ 2023-12-31 (inclusive)\n";
        QTest::newRow("ends earlier") << "2023-06-30" << "Archive Range: 2020-01-01 ~ 2023-06-30 (inclusive)\n";
    }
    void rangeEndsBeforeTheKeptDay()
    {
        QFETCH(QString, end);
        QFETCH(QString, shown);
        ArchivePreviewData data = preview(24, 3);
        // Plain dates replace the timestamps of the helper, so that the row's end date and the
        // start date have the same form.
        data.startDate = QStringLiteral("2020-01-01");
        data.endDate = end;
        ArchiveFlowDialog dialog(data, {});
        const QString details = dialog.detailsLabel()->text();
        QVERIFY2(details.startsWith(shown), qPrintable(details));
        QVERIFY(details.contains(QStringLiteral("Keep examinations from 2024-01-01 onward.")));
    }

    // Every line of the confirmation page is shown whole above the buttons,
    // also with the notice of an empty range and a long folder, in every
    // shipped language: no label runs past its width or its height, and the
    // acknowledgement the user must tick is read whole.
    void confirmationIsNotCut_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("exams");
        for (const QString& locale : tessara::test::shippedLocales()) {
            QTest::addRow("%s, exams to archive", qPrintable(locale)) << locale << 1;
            // Zero exams bring up the extra notice, which leaves the least room for the other
            // lines.
            QTest::addRow("%s, no exams, with the notice", qPrintable(locale)) << locale << 0;
        }
    }

    void confirmationIsNotCut()
    {
        TESSARA_SHOW_ROW_LANGUAGE(language);
        QFETCH(int, exams);
        ArchiveExportParams params;
        params.archiveDirectory = "/home/examiner/Desktop/archives of the clinic";
        ArchiveFlowDialog dialog(preview(24, exams), params);
        dialog.show();
        // Sizes and positions are final once the window has been shown and laid out, so nothing is
        // measured earlier.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        // Positions are mapped to the dialog's coordinates, since labels and buttons may sit in
        // different parent widgets.
        const int buttonsTop = dialog.confirmStartButton()->mapTo(&dialog, QPoint(0, 0)).y();
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            // Labels on the wizard's other pages are not visible and have no meaningful size now.
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // The text is measured with word wrap when the label wraps; otherwise a long line that
            // is shown whole on two rows would count as cut.
            const int flags = Qt::AlignLeft | Qt::AlignTop | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QString cut =
                tessara::test::textOverflow(QFontMetrics(label->font()), label->contentsRect(), flags, label->text());
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
            const QRect shown(label->mapTo(&dialog, QPoint(0, 0)), label->size());
            // QRect::bottom() is the last row inside the rectangle, so a label may touch the
            // buttons but not overlap them.
            QVERIFY2(shown.bottom() < buttonsTop, qPrintable(label->text()));
        }
        QCheckBox* acknowledge = dialog.acknowledgeBox();
        const QRect box(acknowledge->mapTo(&dialog, QPoint(0, 0)), acknowledge->size());
        QVERIFY(box.bottom() < buttonsTop);
        // The acknowledgement, on the box or beside it, is shown whole.
        const QString sentence = QCoreApplication::translate(
            "ArchiveFlowDialog", "I understand that archived data cannot be imported back into the active database.");
        bool shown = false;
        // The sentence may be the box's own text or a label beside it, and either will do. On the
        // box it is measured against the room that the style leaves beside the tick mark.
        if (acknowledge->text() == sentence) {
            QStyleOptionButton option;
            option.initFrom(acknowledge);
            option.text = acknowledge->text();
            const QRect room = acknowledge->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, acknowledge);
            const int needed = QFontMetrics(acknowledge->font()).horizontalAdvance(sentence);
            QVERIFY2(needed <= room.width(), qPrintable(QStringLiteral("%1 in %2").arg(needed).arg(room.width())));
            shown = true;
        }
        // A label with the sentence needs no second measurement, because the loop above has
        // checked every visible label with text.
        for (const QLabel* label : labels)
            shown = shown || (label->isVisible() && label->text() == sentence);
        QVERIFY2(shown, qPrintable(sentence));
    }

    // The acknowledgement's sentence beside its box ticks and unticks the
    // box as a check box's own text would, and Start follows the box.
    void acknowledgementTicksFromItsSentence()
    {
        ArchiveFlowDialog dialog(preview(24, 1), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* sentence = dialog.findChild<QLabel*>(QStringLiteral("acknowledgeLabel"));
        QVERIFY(sentence);
        QCOMPARE(sentence->text(),
                 QStringLiteral("I understand that archived data cannot be imported back into the active database."));
        // The click lands on the label and not on the box, so the box changes only if the dialog
        // passes the click on.
        QTest::mouseClick(sentence, Qt::LeftButton, {}, sentence->rect().center());
        QVERIFY(dialog.acknowledgeBox()->isChecked());
        QVERIFY(dialog.confirmStartButton()->isEnabled());
        QTest::mouseClick(sentence, Qt::LeftButton, {}, sentence->rect().center());
        QVERIFY(!dialog.acknowledgeBox()->isChecked());
        QVERIFY(!dialog.confirmStartButton()->isEnabled());
    }

    void progressIsBounded_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("shown");
        // Values outside 0 to 100 are pulled to the nearer end: -5 becomes 0 and 150 becomes 100.
        QTest::newRow("below") << -5 << 0;
        QTest::newRow("inside") << 42 << 42;
        QTest::newRow("above") << 150 << 100;
    }
    void progressIsBounded()
    {
        QFETCH(int, given);
        QFETCH(int, shown);
        ArchiveFlowDialog dialog(preview(24, 1), {});
        dialog.setProgress(given, "ignored");
        QCOMPARE(dialog.progressBar()->value(), shown);
        // The percent text must follow the bounded value, not the one given.
        QCOMPARE(dialog.percentLabel()->text(), QStringLiteral("%1%").arg(shown));
    }

    void completedWithoutSizeShowsEstimate()
    {
        ArchiveFlowDialog dialog(preview(24, 5), {});
        // The result carries no size, so the preview's estimate of 10 MiB stands in for it, both
        // as the archive's size and as the space released.
        ArchiveExportResult result;
        result.fileName = "a.zip";
        result.password = "Pw12";
        result.examsArchived = 12345;
        dialog.showCompleted(result);
        // The wizard's pages are numbered 0 for confirmation, 1 for progress and 2 for completion.
        QCOMPARE(dialog.currentPage(), 2);
        QCOMPARE(dialog.summaryLabel()->text(),
                 QStringLiteral("Archive File: a.zip\nPassword: Pw12\nExaminations: %1\nArchive Size: 10.0 MB\n"
                                "Released Space: 10.0 MB")
                     .arg(QLocale::system().toString(12345)));
    }

    void passwordVerdicts()
    {
        ArchiveFlowDialog dialog(preview(24, 2), {});
        QSignalSpy verify(&dialog, &ArchiveFlowDialog::verifyPasswordRequested);
        QSignalSpy start(&dialog, &ArchiveFlowDialog::archiveStartRequested);
        dialog.show();
        // Start is off until the box is ticked, and a click on a disabled button would open no
        // password dialog.
        dialog.acknowledgeBox()->setChecked(true);
        QStringList steps;
        // Scheduled before the click on Start, which does not return while the password dialog is
        // open.
        whenModal([&] {
            ArchivePasswordDialog* password = dialog.passwordDialog();
            // Problems are noted in steps and compared afterwards. A QVERIFY in here would leave
            // just this lambda, and the password dialog would stay open and hold up the test.
            if (!password) {
                steps << "no password dialog";
                return;
            }
            QTest::keyClicks(password->passwordField(), "wrong");
            // The dialog turns busy and asks for a check. Nothing is connected to answer it, so
            // the test gives the verdicts itself below.
            password->authorizeButton()->click();
            steps << QStringLiteral("busy %1").arg(!password->authorizeButton()->isEnabled());
            // A refusal without a message gets the dialog's own text, "Incorrect password.". The
            // password dialog stays open with the entry selected, and the wizard stays on page 0.
            dialog.onPasswordVerified(false, QString());
            steps << "error " + password->errorLabel()->text();
            steps << "selected " + password->passwordField()->selectedText();
            steps << QStringLiteral("page %1").arg(dialog.currentPage());
            // Approval closes the password dialog, which ends its event loop and lets the click on
            // Start return.
            dialog.onPasswordVerified(true, QString());
        });
        dialog.confirmStartButton()->click();  // returns when the password dialog closed
        QCOMPARE(steps, (QStringList{"busy 1", "error Incorrect password.", "selected wrong", "page 0"}));
        // The verdicts came without a second click on Authorize, so there is one request for a
        // check.
        QCOMPARE(verify.count(), 1);
        QCOMPARE(verify[0][0].toString(), QStringLiteral("wrong"));
        QVERIFY(!dialog.passwordDialog());
        QCOMPARE(dialog.currentPage(), 1);
        QCOMPARE(start.count(), 1);
        // While the archive runs, the wizard's button is off; a failure turns it into "Close" and
        // enables it.
        QVERIFY(!dialog.progressButton()->isEnabled());
        dialog.showFailure("Disk full");
        QCOMPARE(dialog.errorLabel()->text(), QStringLiteral("Disk full"));
        QCOMPARE(dialog.progressButton()->text(), QStringLiteral("Close"));
        QVERIFY(dialog.progressButton()->isEnabled());
    }

    void lateVerdictsAfterThePasswordDialogClosed()
    {
        ArchiveExportParams params;
        params.months = 36;
        params.previewToken = "tok-36";
        ArchiveFlowDialog dialog(preview(36, 2), params);
        QSignalSpy start(&dialog, &ArchiveFlowDialog::archiveStartRequested);
        dialog.show();
        dialog.acknowledgeBox()->setChecked(true);
        whenModal([&] {
            if (dialog.passwordDialog())
                dialog.passwordDialog()->reject();
        });
        dialog.confirmStartButton()->click();
        QVERIFY(!dialog.passwordDialog());
        // With the password dialog gone, a refusal has nowhere to be shown and changes nothing:
        // same page, no start.
        dialog.onPasswordVerified(false, "late refusal");
        QCOMPARE(dialog.currentPage(), 0);
        QCOMPARE(start.count(), 0);
        // An approval that comes after the password dialog was closed still moves the wizard on
        // and starts the archive once.
        dialog.onPasswordVerified(true, QString());
        QCOMPARE(dialog.currentPage(), 1);
        QCOMPARE(start.count(), 1);
        // The parameters handed to the wizard at its creation come back with the start request,
        // token included.
        QCOMPARE(start[0][0].value<ArchiveExportParams>().previewToken, QStringLiteral("tok-36"));
    }

    void doneEmitsOnceAndAccepts()
    {
        ArchiveFlowDialog dialog(preview(24, 1), {});
        QSignalSpy done(&dialog, &ArchiveFlowDialog::archiveDone);
        dialog.show();
        dialog.showCompleted({});
        dialog.doneButton()->click();
        // One click gives one archiveDone and closes the wizard as accepted.
        QCOMPARE(done.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.isHidden());
    }

    // ---- archive page ----

    void latePreviewOfAnOlderAgeIsIgnored()
    {
        DatabaseManagerWidget widget;
        QSignalSpy requested(&widget, &DatabaseManagerWidget::archivePreviewRequested);
        // Opening the archive tab starts an analysis for the first age in the list; choosing index
        // 1 then asks again for 36 months.
        widget.findChild<QPushButton*>("btnTab4")->click();
        widget.findChild<QComboBox*>("archiveMonthsCombo")->setCurrentIndex(1);
        QCOMPARE(requested.last()[0].toInt(), 36);
        auto* date = widget.findChild<QLabel*>("labelArchiveBeforeDate");
        // Answers the first question although the page now waits for 36 months. The months in the
        // preview tell the two apart, so this one is dropped and the page goes on analysing.
        widget.updateArchivePreview(preview(24, 5));
        QCOMPARE(date->text(), QStringLiteral("Analyzing archive data..."));
        QVERIFY(!widget.isPreviewReady());
        widget.updateArchivePreview(preview(36, 5));
        QCOMPARE(date->text(), QStringLiteral("Archive examinations before: 2024-01-01"));
        QVERIFY(widget.isPreviewReady());
        QVERIFY(widget.findChild<QPushButton*>("btnStartArchive")->isEnabled());
        QCOMPARE(widget.findChild<QLabel*>("labelArchiveAnalysisTitle")->text(), QStringLiteral("Analysis complete"));
        QCOMPARE(widget.findChild<QLabel*>("labelArchiveStep1")->text(),
                 QString(QChar(0x2713)) + QStringLiteral(" Scanning examinations"));
        // A preview that names no age is taken for any.
        widget.updateArchivePreview(preview(0, 0));
        // A preview with 0 months passes the check of the age, and its empty range then replaces
        // the date.
        QCOMPARE(date->text(), QStringLiteral("No examinations are available for archiving"));
    }

    void analysisOutcomes_data()
    {
        QTest::addColumn<int>("exams");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("start");
        // Start needs exams as well as a token. An empty range is explained in the date line and
        // leaves the message line hidden.
        QTest::newRow("none") << 0 << "tok" << "No examinations are available for archiving" << QString() << false;
        // Exams without a token: the date is shown as usual, but no archive can start, so the
        // message line explains it.
        QTest::newRow("no token") << 5 << "" << "Archive examinations before: 2024-01-01"
                                  << "No examinations are available for archiving." << false;
        QTest::newRow("ready") << 5 << "tok" << "Archive examinations before: 2024-01-01" << QString() << true;
    }
    void analysisOutcomes()
    {
        QFETCH(int, exams);
        QFETCH(QString, token);
        QFETCH(QString, date);
        QFETCH(QString, message);
        QFETCH(bool, start);
        DatabaseManagerWidget widget;
        widget.findChild<QPushButton*>("btnTab4")->click();
        widget.updateArchivePreview(preview(24, exams, token));
        QCOMPARE(widget.findChild<QLabel*>("labelArchiveBeforeDate")->text(), date);
        auto* line = widget.findChild<QLabel*>("labelArchiveMessage");
        // The widget is not shown in this test, so isVisible() would be false in any case;
        // isHidden() tells whether the line itself was hidden.
        QCOMPARE(line->isHidden(), message.isEmpty());
        QCOMPARE(line->text(), message);
        QCOMPARE(widget.findChild<QPushButton*>("btnStartArchive")->isEnabled(), start);
    }

    // The age choice of the archive page: its question and the chosen age
    // are shown whole.
    void archiveAgeIsNotCut_data() { tessara::test::addLocaleRows(); }
    void archiveAgeIsNotCut()
    {
        TESSARA_SHOW_ROW_LANGUAGE(language);
        DatabaseManagerWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The tab is opened and the events are processed before measuring, because the page gets
        // its final layout when it is shown.
        widget.findChild<QPushButton*>("btnTab4")->click();
        QCoreApplication::processEvents();
        auto* question = widget.findChild<QLabel*>("labelArchiveOlderThan");
        const QRect room = question->contentsRect();
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | (question->wordWrap() ? Qt::TextWordWrap : 0);
        // boundingRect() lays the text out in the given room but may return a larger rectangle,
        // and that excess is what counts as cut.
        const QRect needed = QFontMetrics(question->font()).boundingRect(room, flags, question->text());
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(needed.width()).arg(needed.height())
                                .arg(room.width()).arg(room.height())));
        auto* age = widget.findChild<QComboBox*>("archiveMonthsCombo");
        // The combo box's size hint takes in the text of its entries, so a box at least that wide
        // has room for the chosen age.
        QVERIFY2(age->width() >= age->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(age->width()).arg(age->sizeHint().width())));
    }

    // The headings of the backup list and of the archive history read whole
    // in every shipped language.
    void tableHeadingsAreNotCut_data() { tessara::test::addLocaleRows(); }
    void tableHeadingsAreNotCut()
    {
        TESSARA_SHOW_ROW_LANGUAGE(language);
        DatabaseManagerWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Cut headings are gathered from both tables first, so that one failure names all of them
        // for the language.
        QStringList cut;
        // The two tables lie on different tabs, and each tab has to be opened before its table is
        // laid out.
        for (const auto& [tab, table] : {std::pair{"btnTab2", "tableView"}, std::pair{"btnTab4", "archiveTableView"}}) {
            widget.findChild<QPushButton*>(QLatin1String(tab))->click();
            QCoreApplication::processEvents();
            auto* view = widget.findChild<QTableView*>(QLatin1String(table));
            QVERIFY2(view && view->isVisible(), table);
            for (const QString& heading : tessara::test::headerOverflow(view->horizontalHeader()))
                cut << QLatin1String(table) + QStringLiteral(" ") + heading;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void blankLocationOpensNoWizard()
    {
        DatabaseManagerWidget widget;
        widget.findChild<QPushButton*>("btnTab4")->click();
        widget.updateArchivePreview(preview(24, 5));
        widget.findChild<QLineEdit*>("editArchivePath")->setText("   ");
        MessageBoxScript script;
        // The answer is prepared first, since the message box blocks onStartArchiveClicked() until
        // it is closed.
        script.answer(CommonMessageBox::AcceptButton);
        widget.onStartArchiveClicked();
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes()[0].title, QStringLiteral("Archive"));
        QVERIFY(script.boxes()[0].lines.contains("Please select an archive location."));
        QVERIFY(!widget.currentArchiveFlowDialog());
        // Nothing was started, so the button stays on and the user can enter a folder and try
        // again.
        QVERIFY(widget.findChild<QPushButton*>("btnStartArchive")->isEnabled());
    }

    void finishedArchiveRequestsNewPreview()
    {
        DatabaseManagerWidget widget;
        QSignalSpy requested(&widget, &DatabaseManagerWidget::archivePreviewRequested);
        widget.findChild<QPushButton*>("btnTab4")->click();
        widget.updateArchivePreview(preview(24, 5));
        // The analysis is repeated after success and after failure alike, since the former preview
        // no longer counts once an archive has ended.
        for (bool ok : {true, false}) {
            const qsizetype before = requested.count();
            widget.showArchiveFinished(ok);
            QCOMPARE(requested.count(), before + 1);
            QCOMPARE(requested.last()[0].toInt(), 24);
            QVERIFY(!widget.findChild<QPushButton*>("btnStartArchive")->isEnabled());
            QCOMPARE(widget.findChild<QLabel*>("labelArchiveAnalysisTitle")->text(),
                     QStringLiteral("Analyzing archive data..."));
            // Answers the new request, so the second round starts from a ready preview as the
            // first did.
            widget.updateArchivePreview(preview(24, 5));
        }
    }

    void failureWithoutMessageReachesTheWizard()
    {
        DatabaseManagerWidget widget;
        widget.show();
        QSignalSpy start(&widget, &DatabaseManagerWidget::startArchiveRequested);
        QSignalSpy history(&widget, &DatabaseManagerWidget::archivePageRequested);
        widget.findChild<QPushButton*>("btnTab4")->click();
        widget.updateArchivePreview(preview(24, 5));
        QString error;
        bool comboOffWhileRunning = false;
        // Has to be scheduled before onStartArchiveClicked(), which returns when the wizard has
        // closed.
        whenModal([&] {
            ArchiveFlowDialog* wizard = widget.currentArchiveFlowDialog();
            if (!wizard)
                return;
            // Skips the password dialog and goes straight to the progress page, which also sends
            // the start request.
            wizard->onPasswordVerified(true, QString());  // as if the password was checked
            // Read while the archive runs: the age must not change under it. The box is checked
            // again after the wizard has closed.
            comboOffWhileRunning = !widget.findChild<QComboBox*>("archiveMonthsCombo")->isEnabled();
            widget.updateArchiveProgress(40);
            // No message came before this failure, so the wizard has to supply a text of its own.
            widget.showArchiveFinished(false);
            error = wizard->errorLabel()->text();
            // Ends the wizard's event loop; without it the call below would not return.
            wizard->reject();
        });
        widget.onStartArchiveClicked();
        QCOMPARE(error, QStringLiteral("Archive failed. Please close and try again."));
        QVERIFY(comboOffWhileRunning);
        QCOMPARE(start.count(), 1);
        const auto params = start[0][0].value<ArchiveExportParams>();
        // The preview gives "2020-01-01T00:00:00Z", and the request carries just the day.
        QCOMPARE(params.startDate, QStringLiteral("2020-01-01"));
        QCOMPARE(params.endDate, QStringLiteral("2023-12-31"));
        QCOMPARE(params.archiveDirectory, m_dir.path());
        QCOMPARE(params.months, 24);
        // The password serves the check alone and is not passed on with the archive's parameters.
        QVERIFY(params.password.isEmpty());
        QVERIFY(!widget.currentArchiveFlowDialog());
        QVERIFY(widget.findChild<QComboBox*>("archiveMonthsCombo")->isEnabled());
        // A failed archive adds nothing to the history, so the list is not asked for again. The
        // end-to-end test expects one such request after success.
        QCOMPARE(history.count(), 0);
    }

    // A download retried from the history, with no wizard open, tells the
    // Database Manager's user how it ended.
    void retriedDownloadTellsItsOutcome_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");
        QTest::newRow("target exists") << false << "The selected archive target already exists.";
        QTest::newRow("saved") << true << "The archive was saved to " + QDir::toNativeSeparators(m_dir.filePath("gone.zip"));
    }

    void retriedDownloadTellsItsOutcome()
    {
        QFETCH(bool, ok);
        QFETCH(QString, shown);
        DatabaseManagerWidget widget;
        ArchiveHistoryData history;
        ArchiveHistoryItem item;
        item.taskId = "t-9";
        item.fileName = "gone.zip";
        history.items << item;
        widget.setArchiveHistory(history);
        QSignalSpy retry(&widget, &DatabaseManagerWidget::retryArchiveDownloadRequested);
        // The buttons of a history row live in cell widgets set on the view, not in the model.
        // Column 3 holds the file with its retry button.
        QWidget* cell = widget.findChild<QTableView*>("archiveTableView")->indexWidget(widget.archiveModel()->index(0, 3));
        cell->findChild<QToolButton*>("retryArchiveDownloadButton")->click();
        QCOMPARE(retry.count(), 1);

        // What the coordinator sends for the retry.
        MessageBoxScript script;
        // Prepared before the messages, because the box that opens would otherwise wait for a
        // user.
        script.answer(CommonMessageBox::AcceptButton);
        // This progress note must not open a box of its own; the count below allows one box for
        // the whole retry.
        widget.showArchiveMessage(QStringLiteral("Retrying archive download..."));
        if (ok) {
            ArchiveExportResult result;
            result.filePath = m_dir.filePath("gone.zip");
            widget.showArchiveCompleted(result);
        } else {
            widget.showArchiveMessage(QStringLiteral("The selected archive target already exists."));
        }
        // The ending opens the box. It tells the saved path on success and the last message on
        // failure.
        widget.showArchiveFinished(ok);
        QCOMPARE(script.boxes().size(), 1);
        QVERIFY2(script.boxes()[0].lines.contains(shown), qPrintable(script.boxes()[0].lines.join('|')));
        // The next ending of a wizard-less archive tells nothing more.
        widget.showArchiveFinished(false);
        // The first ending used up the retry, so a second one has nothing to report.
        QCOMPARE(script.boxes().size(), 1);
    }

    // ---- history ----

    void revealedPasswordIsReadableWhole_data()
    {
        QTest::addColumn<QString>("password");
        // The generated passwords are 16 characters of letters and digits;
        // an older archive may carry a longer one.
        QTest::newRow("wide letters") << QStringLiteral("WMWMWMWMWMWMWMWM");
        QTest::newRow("mixed") << QStringLiteral("Qm7kX2pW9vRt6mq6Dj");
        QTest::newRow("short") << QStringLiteral("S3cret");
        // 40 wide letters cannot be expected to fit on one line of the column, so the label has to
        // break them.
        QTest::newRow("long") << QStringLiteral("WMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWM");
    }

    // A revealed password is read whole at the usual 14 px, broken into
    // lines where its column is too narrow, with its row grown to show
    // every line; also after the column is made narrower.
    void revealedPasswordIsReadableWhole()
    {
        QFETCH(QString, password);
        DatabaseManagerWidget widget;
        ArchiveHistoryData history;
        ArchiveHistoryItem item;
        item.taskId = "t-1";
        item.fileName = "a.zip";
        item.password = password;
        history.items << item;
        widget.setArchiveHistory(history);
        widget.show();
        widget.findChild<QPushButton*>("btnTab4")->click();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* table = widget.findChild<QTableView*>("archiveTableView");
        QWidget* cell = table->indexWidget(widget.archiveModel()->index(0, 4));
        QVERIFY(cell);
        auto* label = cell->findChild<QLabel*>("passwordLabel");
        auto* show = cell->findChild<QToolButton*>("showPasswordButton");
        // Measured while the password is masked, for the comparison after it has been hidden
        // again.
        const int usualRow = table->rowHeight(0);
        // A failed check returns from this lambda and not from the test, so the callers look at
        // currentTestFailed() after each call.
        const auto verifyWhole = [&]() {
            QApplication::processEvents();
            label->ensurePolished();
            QCOMPARE(label->font().pixelSize(), 14);
            // Line breaks may be added for display, but without them the text must be the
            // password, character for character.
            QCOMPARE(QString(label->text()).remove(QLatin1Char('\n')), password);
            // Every line lies left of the eye icon, and every line within
            // the label's height.
            const QFontMetrics metrics(label->font());
            const QRect room = label->contentsRect();
            // A password has no blanks to wrap at, so the lines are those made by the inserted
            // breaks, and each is measured by itself.
            for (const QString& line : label->text().split(QLatin1Char('\n'))) {
                QVERIFY2(metrics.horizontalAdvance(line) <= room.width(),
                         qPrintable(QStringLiteral("\"%1\": %2 px in %3 px")
                                        .arg(line)
                                        .arg(metrics.horizontalAdvance(line))
                                        .arg(room.width())));
            }
            // The row takes its new height with the view's next layout.
            const auto cut = [&] {
                return tessara::test::textOverflow(metrics, label->contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                                                   label->text());
            };
            // Tried repeatedly, because the row's height follows later than the text. The lambda
            // measures the label anew at every try.
            QTRY_VERIFY2(cut().isEmpty(), qPrintable(cut()));
            QVERIFY(label->geometry().right() < show->geometry().left());
        };
        show->click();
        verifyWhole();
        if (QTest::currentTestFailed())
            return;
        // The breaks chosen for the old width no longer fit, so the label has to divide the
        // password again for 150 px.
        table->setColumnWidth(4, 150);
        verifyWhole();
        if (QTest::currentTestFailed())
            return;
        // Hidden again, the mask is drawn at the usual size in a row of the
        // usual height.
        show->click();
        QApplication::processEvents();
        label->ensurePolished();
        // The mask is the same six dots for the passwords of 6, 16, 18 and 40 characters, so it
        // does not tell their length.
        QCOMPARE(label->text(), QStringLiteral("......"));
        QCOMPARE(label->font().pixelSize(), 14);
        QCOMPARE(table->rowHeight(0), usualRow);
    }

    void historyRows()
    {
        // The row of this name finds its file in the archive folder, while "gone.zip" is not
        // created anywhere.
        QVERIFY(writeFile(m_dir.filePath("present.zip"), "zip"));
        DatabaseManagerWidget widget;
        QSignalSpy retry(&widget, &DatabaseManagerWidget::retryArchiveDownloadRequested);
        ArchiveHistoryData history;
        ArchiveHistoryItem withPassword;
        withPassword.taskId = "t-1";
        withPassword.fileName = "present.zip";
        withPassword.password = "S3cret";
        withPassword.examsArchived = 12345;
        withPassword.fileSize = 2048;
        ArchiveHistoryItem without;
        without.taskId = "t-2";
        without.fileName = "gone.zip";
        history.items << withPassword << without;
        history.totalPages = 0;
        widget.setArchiveHistory(history);

        QStandardItemModel* model = widget.archiveModel();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->item(0, 2)->text(), QStringLiteral("12,345"));
        QCOMPARE(model->item(0, 5)->text(), QStringLiteral("2.00 KB"));
        auto* table = widget.findChild<QTableView*>("archiveTableView");
        QWidget* first = table->indexWidget(model->index(0, 4));
        QWidget* second = table->indexWidget(model->index(1, 4));
        auto* label = first->findChild<QLabel*>("passwordLabel");
        auto* show = first->findChild<QToolButton*>("showPasswordButton");
        QCOMPARE(label->text(), QStringLiteral("......"));
        // The same button reveals and hides; text, tool tip and icon have to return to their first
        // state after the second click.
        show->click();
        QCOMPARE(label->text(), QStringLiteral("S3cret"));
        QCOMPARE(show->toolTip(), QStringLiteral("Hide password"));
        show->click();
        QCOMPARE(label->text(), QStringLiteral("......"));
        QCOMPARE(show->toolTip(), QStringLiteral("Show password"));
        QCOMPARE(iconPathOf(show), QStringLiteral(":/images/icon_archive_password_hide.png"));

        // Without a password there is a dash instead of the mask, and neither showing nor copying
        // is offered.
        QCOMPARE(second->findChild<QLabel*>("passwordLabel")->text(), QStringLiteral("-"));
        QVERIFY(!second->findChild<QToolButton*>("showPasswordButton")->isEnabled());
        QVERIFY(!second->findChild<QToolButton*>("copyPasswordButton")->isEnabled());

        QWidget* presentFile = table->indexWidget(model->index(0, 3));
        QWidget* goneFile = table->indexWidget(model->index(1, 3));
        // Opening the folder depends on the file being there now, which is looked up in the
        // configured archive folder.
        QVERIFY(presentFile->findChild<QToolButton*>("openArchiveFolderButton")->isEnabled());
        QVERIFY(!goneFile->findChild<QToolButton*>("openArchiveFolderButton")->isEnabled());
        auto* retryButton = goneFile->findChild<QToolButton*>("retryArchiveDownloadButton");
        QVERIFY(retryButton->isEnabled());
        retryButton->click();
        QCOMPARE(retry.count(), 1);
        // The retry names the task, the file and the archive folder in use, which is all the
        // receiver needs to download it again.
        QCOMPARE(retry[0], (QVariantList{"t-2", "gone.zip", m_dir.path()}));

        // One page even when the server reports none.
        QCOMPARE(widget.findChild<QComboBox*>("archivePageComboBox")->count(), 1);
        QCOMPARE(widget.findChild<QLabel*>("archiveTotalPageLabel")->text(), QStringLiteral("1"));

        // A file of that name elsewhere does not count for this folder.
        AppSettings::instance().setArchivePath(m_dir.filePath("other"));
        // Setting the history again rebuilds the cell widgets, so the pointers taken before are no
        // longer used and the button is looked up anew.
        widget.setArchiveHistory(history);
        QVERIFY(!table->indexWidget(model->index(0, 3))
                     ->findChild<QToolButton*>("openArchiveFolderButton")
                     ->isEnabled());
        // Puts the shared setting back for the tests that follow.
        AppSettings::instance().setArchivePath(m_dir.path());
    }

    // ---- end to end ----

    void archiveThroughThePageAndTheWizard()
    {
        QuorServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The request builder is shared by the process. It needs the server's address before the
        // login and the token before any further request.
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl()));
        const QJsonObject login = callServer(RestApi::login(server.adminAccount(), server.adminPassword()));
        const QString token = login.value("data").toObject().value("accessToken").toString();
        QVERIFY(!token.isEmpty());
        RestBuilder::instance().setToken(token);
        // Patient number and request id are made from fresh UUIDs, so the record cannot collide
        // with another one.
        const qint64 patient = callServer(RestApi::createPatient("P-" + QUuid::createUuid().toString(QUuid::Id128).left(8),
                                                                 "Test", "Patient", "female", "1990-02-03", "",
                                                                 QUuid::createUuid().toString(QUuid::WithoutBraces)))
                                   .value("data").toObject().value("id").toInteger();
        QVERIFY(patient > 0);
        // Three years is well past the 24 months the page asks for first, so this exam falls into
        // the range and the summary counts exactly one.
        const QString old = QDate::currentDate().addYears(-3).toString(Qt::ISODate);
        QVERIFY(callServer(RestApi::createPatientExam(patient, "camera", "dry eye", QUuid::createUuid().toString(), old))
                    .value("data").toObject().value("id").toInteger() > 0);

        // A folder of its own, so that files left by other tests do not disturb the count of files
        // at the end.
        const QString folder = m_dir.filePath("e2e");
        QVERIFY(QDir().mkpath(folder));
        AppSettings::instance().setArchivePath(folder);
        BackupServiceDataSource source;
        ServiceBackupUseCases useCases(&source, nullptr);
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        DatabaseManagerWidget widget;
        widget.show();
        // The page and the coordinator know nothing of each other; these connections carry
        // requests one way and answers the other. They must stand before the tab is opened,
        // because opening it sends the first preview request.
        connect(&widget, &DatabaseManagerWidget::archivePreviewRequested, &coordinator,
                &BackupCoordinator::requestArchivePreview);
        connect(&widget, &DatabaseManagerWidget::verifyArchivePasswordRequested, &coordinator,
                &BackupCoordinator::verifyArchivePassword);
        connect(&widget, &DatabaseManagerWidget::startArchiveRequested, &coordinator, &BackupCoordinator::startArchive);
        connect(&coordinator, &BackupCoordinator::archivePreviewReady, &widget,
                &DatabaseManagerWidget::updateArchivePreview);
        connect(&coordinator, &BackupCoordinator::archivePreviewFailed, &widget,
                &DatabaseManagerWidget::showArchivePreviewError);
        connect(&coordinator, &BackupCoordinator::archivePasswordVerified, &widget,
                &DatabaseManagerWidget::showArchivePasswordVerification);
        connect(&coordinator, &BackupCoordinator::archiveProgressChanged, &widget,
                &DatabaseManagerWidget::updateArchiveProgress);
        connect(&coordinator, &BackupCoordinator::archiveMessageChanged, &widget,
                &DatabaseManagerWidget::showArchiveMessage);
        connect(&coordinator, &BackupCoordinator::archiveCompleted, &widget,
                &DatabaseManagerWidget::showArchiveCompleted);
        connect(&coordinator, &BackupCoordinator::archiveFinished, &widget,
                &DatabaseManagerWidget::showArchiveFinished);

        widget.findChild<QPushButton*>("btnTab4")->click();
        // The page is ready once the real analysis has come back with an exam and a token.
        QVERIFY(QTest::qWaitFor([&] { return widget.isPreviewReady(); }, 15000));

        QStringList steps;
        QString summary;
        // Two modal dialogs are nested here. This action runs in the wizard's event loop, and the
        // one inside it runs in the password dialog's loop while the click on Start is still
        // waiting.
        whenModal([&] {
            ArchiveFlowDialog* wizard = widget.currentArchiveFlowDialog();
            if (!wizard) {
                steps << "no wizard";
                return;
            }
            wizard->acknowledgeBox()->setChecked(true);
            // Scheduled before the click on Start below, for the same reason as the outer action.
            whenModal([&, wizard] {
                ArchivePasswordDialog* password = wizard->passwordDialog();
                if (!password) {
                    steps << "no password dialog";
                    return;
                }
                QTest::keyClicks(password->passwordField(), "not-the-password");
                password->authorizeButton()->click();
                // Waits for the server's refusal while the password dialog stays open.
                if (!QTest::qWaitFor([&] { return !password->errorLabel()->isHidden(); }, 15000)) {
                    steps << "no refusal";
                    // Closes the password dialog on failure, so that the click on Start returns
                    // and the wizard can be closed as well.
                    password->reject();
                    return;
                }
                steps << "refused " + password->errorLabel()->text();
                steps << "selected " + password->passwordField()->selectedText();
                password->passwordField()->setText(server.adminPassword());
                password->authorizeButton()->click();
                // The verdict accepts the password dialog; the wizard follows.
            });
            wizard->confirmStartButton()->click();
            // The click has returned, and the archive now runs on the server and is downloaded.
            // That takes longer than a single answer, hence the limit of 60 s.
            if (!QTest::qWaitFor([&] { return wizard->currentPage() == 2; }, 60000)) {
                steps << "not completed: " + wizard->errorLabel()->text();
                // Closes the wizard, or onStartArchiveClicked() below would not return; the noted
                // step then fails the test.
                wizard->reject();
                return;
            }
            summary = wizard->summaryLabel()->text();
            wizard->doneButton()->click();
        });
        // Created after the tab was opened, so it counts just the request that follows the
        // finished archive.
        QSignalSpy history(&widget, &DatabaseManagerWidget::archivePageRequested);
        widget.onStartArchiveClicked();
        // The two expected steps are the refusal and the selected text; a failed branch would add
        // or replace one.
        QCOMPARE(steps.size(), 2);
        // The text must come from the server. "Incorrect password." is the wizard's own wording
        // for a refusal without a message, and seeing it here would mean that the server's reason
        // was lost on the way.
        QVERIFY2(steps[0].startsWith("refused ") && steps[0] != "refused Incorrect password.",
                 qPrintable(steps.join('|')));
        QCOMPARE(steps[1], QStringLiteral("selected not-the-password"));
        QCOMPARE(history.count(), 1);
        // The history is asked for from its first page, which is numbered 0.
        QCOMPARE(history[0][0].toInt(), 0);
        const QStringList files = QDir(folder).entryList(QDir::Files);
        // One file means that the archive was saved and that no partial download was left beside
        // it.
        QCOMPARE(files.size(), 1);
        const QStringList lines = summary.split('\n');
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], "Archive File: " + files[0]);
        // The archive's generated password has 16 characters after the label.
        QVERIFY(lines[1].startsWith("Password: ") && lines[1].size() == QString("Password: ").size() + 16);
        QCOMPARE(lines[2], QStringLiteral("Examinations: 1"));
        QVERIFY(lines[3].startsWith("Archive Size: "));
        server.stop();
    }
};

TESSARA_TEST_MAIN(TestArchiveDialogs)
#include "test_archive_dialogs.moc"
