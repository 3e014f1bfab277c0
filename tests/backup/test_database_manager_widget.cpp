// The Database Manager's pages offscreen: size format, pagers, backup list
// and its restore pre-check, transfer page, storage page (automatic backup
// controls and the folder move start and outcome), without a server.

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "modules/backup/BackupFileDialogs.h"
#include "modules/backup/BackupVolume.h"
#include "modules/backup/DatabaseManagerWidget.h"
#include "network/LocalServerManager.h"
#include "support/MessageBoxScript.h"
#include "support/NamedServerAccount.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QThread>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tessara::test;

namespace {

// Builds a list entry in the one state that can be restored, "completed", so a test that needs a
// failed or running backup overwrites status afterwards. An invalid QDateTime is accepted and
// stands for a backup without a time.
BackupListItem backupItem(int id, const QString& path, qint64 size, bool full, const QDateTime& created)
{
    BackupListItem item;
    item.id = id;
    item.filePath = path;
    item.fileSize = size;
    item.fullBackup = full;
    item.status = QStringLiteral("completed");
    item.createdAt = created;
    return item;
}

// Finds a widget by its object name, so the names set in the page's layout are part of what these
// tests rely on: renaming a widget there breaks the lookup here. The search goes through nested
// children, and a wrong type counts as not found. The warning names the missing child before the
// null pointer reaches the caller.
template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Replaces the disk query for one scope, so that a restore check sees the given numbers and not
// the disk of the PC that runs the test. The destructor clears the query and does not put an
// earlier one back, so two of these must not be nested.
struct FixedVolume
{
    explicit FixedVolume(BackupVolumeInfo info)
    {
        // The lambda holds its own copy of info, because the query is called long after the
        // constructor's parameter is gone. The path is ignored: every folder asked about gets the
        // same answer.
        backupvolume::setQuery([info](const QString&) { return info; });
    }
    ~FixedVolume() { backupvolume::setQuery({}); }
};

// A volume that could be determined and is ready; only the free space and the write protection
// vary. An undetermined volume is a BackupVolumeInfo with nothing filled in, as
// restoreUndeterminedVolumeFails uses it.
BackupVolumeInfo volume(qint64 available, bool readOnly = false)
{
    BackupVolumeInfo info;
    info.valid = true;
    info.ready = true;
    info.readOnly = readOnly;
    info.bytesAvailable = available;
    return info;
}

}  // namespace

// Each test function, and each data row of one, gets a new shown widget from init() and drives it
// as a user and a server would: clicks on named children, and calls such as setBackupList() or
// applyBackupSettings() for what the server sends. Results are read from signals caught by
// QSignalSpy, from the message boxes recorded by the script and from the children's state. The
// folder dialog, the move itself and the disk query are replaced through static hooks, which
// cleanup() resets. The settings and the temporary folder are shared by all the tests.
class TestDatabaseManagerWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A QPointer because the widget can delete itself when its window is closed; it then reads as
    // null, which closingDuringMoveDropsReports waits for and which makes the delete in cleanup()
    // harmless.
    QPointer<DatabaseManagerWidget> m_widget;

    DatabaseManagerWidget* widget() { return m_widget.data(); }

    // Moves the database folder into the chosen parent with a move that
    // succeeds; false when it did not end.
    bool moveSucceedingInto(const QString& parent)
    {
        DatabaseManagerWidget::setMoveRunner([](const DatabasePathMigration::Request& request) {
            DatabasePathMigration::Result result;
            result.success = true;
            result.databasePath = request.toDirectory;
            return result;
        });
        backupdialogs::setFolderChooser([parent](QWidget*, const QString&, const QString&) { return parent; });
        QTest::mouseClick(child<QPushButton>(widget(), "btnChoseDatabaseDir"), Qt::LeftButton);
        // The wait runs the event loop, which the end of the move needs to reach the widget. True
        // only says that no move is running now, which also holds if none was started, so callers
        // check the labels or signals as well.
        return QTest::qWaitFor([&] { return !widget()->isMoveBusy(); }, 10000);
    }

private slots:
    // Order matters: the meta types are registered before any QSignalSpy has to record a backup
    // structure as a QVariant, and the temporary folder is checked before paths are built from it.
    // The folder "current" is the database folder that the later tests expect as the source of a
    // move.
    void initTestCase()
    {
        registerBackupMetaTypes();
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath("current")));
        AppSettings::instance().setValue("user_database_path", m_dir.filePath("current"));
        // The database folder is this PC's to move only on the server PC.
        AppSettings::instance().setComputerRole("server");
    }

    // Waiting until the window is exposed gives the children their real geometry, which the tests
    // of headings and wrapped labels measure.
    void init()
    {
        m_widget = new DatabaseManagerWidget;
        m_widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_widget.data()));
    }

    // Runs after every test function and data row, also after a failed one. Many of the hooks
    // capture local variables of the test by reference, so they have to be removed here before the
    // next test could call them with those variables gone.
    void cleanup()
    {
        delete m_widget.data();
        backupdialogs::setFolderChooser({});
        DatabaseManagerWidget::setMoveRunner({});
        backupvolume::setQuery({});
    }

    void clientPcOffersNoDatabaseMove()
    {
        // A client PC's profile holds a cache only; the database is the
        // server PC's, and a move from here would move nothing of it.
        AppSettings::instance().setComputerRole("client");
        // A widget of its own, built after the role was changed, since the one from init() was
        // built for the server PC. The second half does the same the other way round: role first,
        // then a new widget.
        DatabaseManagerWidget client;
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        bool chooserOpened = false;
        backupdialogs::setFolderChooser([&](QWidget*, const QString&, const QString&) {
            chooserOpened = true;
            return m_dir.filePath("elsewhere");
        });
        auto* button = child<QPushButton>(&client, "btnChoseDatabaseDir");
        QVERIFY(!button->isEnabled());
        // The click on the disabled button checks the effect as well as the look: the folder
        // chooser must not open. The chooser would return a usable folder, so nothing but the
        // refusal keeps the move from starting.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!chooserOpened);
        const QString shown = child<QLabel>(&client, "labelDatabaseDir")->text();
        QVERIFY2(shown.contains("server PC") && !shown.contains(m_dir.path()), qPrintable(shown));
        // The page stays: the server's automatic backup switch is on it.
        QVERIFY(child<QCheckBox>(&client, "isAutoBackupCheckbox"));
        AppSettings::instance().setComputerRole("server");
        DatabaseManagerWidget server;
        QVERIFY(child<QPushButton>(&server, "btnChoseDatabaseDir")->isEnabled());
        QCOMPARE(child<QLabel>(&server, "labelDatabaseDir")->text(), m_dir.filePath("current"));
    }

    // The server PC's local server belongs to another account: moving or
    // restoring the clinic's database from this account is refused, saying
    // why, before a folder is chosen or a restore is asked for.
    void otherAccountsDatabaseIsNeitherMovedNorRestored()
    {
        NamedServerAccount named("clinic-server");
        bool chooserOpened = false;
        backupdialogs::setFolderChooser([&](QWidget*, const QString&, const QString&) {
            chooserOpened = true;
            return m_dir.filePath("elsewhere");
        });
        int moves = 0;
        DatabaseManagerWidget::setMoveRunner([&moves](const DatabasePathMigration::Request&) {
            ++moves;
            return DatabasePathMigration::Result{};
        });
        // 1 TiB free for a backup of 100 bytes, which needs 300, so the disk check cannot be the
        // reason why the restore is refused.
        FixedVolume fixed(volume(qint64(1) << 40));
        BackupListData list;
        list.items << backupItem(7, "/b/full.qrdb", 100, true, QDateTime::currentDateTime());
        list.totalPages = 1;
        widget()->setBackupList(list);
        QSignalSpy restore(widget(), &DatabaseManagerWidget::restoreBackupRequested);
        MessageBoxScript script;
        // Two answers for two boxes, one for each refused action. Both accept, which shows that
        // agreeing to the notice does not let the move or the restore go on.
        script.answer(CommonMessageBox::AcceptButton).answer(CommonMessageBox::AcceptButton);

        QTest::mouseClick(child<QPushButton>(widget(), "btnChoseDatabaseDir"), Qt::LeftButton);
        auto* table = child<QTableView>(widget(), "tableView");
        // Column 4 of the backup list holds the restore button, a widget laid over the cell and
        // not the text of a model item; that is why it is fetched through indexWidget().
        QTest::mouseClick(table->indexWidget(widget()->backupModel()->index(0, 4)), Qt::LeftButton);

        QVERIFY(!chooserOpened);
        QVERIFY(!widget()->isMoveBusy());
        QCOMPARE(moves, 0);
        QCOMPARE(restore.count(), 0);
        QCOMPARE(script.boxes().size(), 2);
        const QString notice = localServerOtherAccountNotice("clinic-server");
        QCOMPARE(script.boxes()[0].title, QStringLiteral("Database storage path"));
        QCOMPARE(script.boxes()[1].title, QStringLiteral("Restore Backup"));
        for (const MessageBoxScript::Box& box : script.boxes()) {
            QCOMPARE(box.kind, int(CommonMessageBox::Warning));
            QCOMPARE(box.lines.join(' '), notice);
        }
    }

    // The unit changes at 1024, 1024² and 1024³ bytes. Bytes are shown whole, the larger units
    // with two decimals: 1536 / 1024 = 1.5 gives "1.50 KB".
    void formatSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("below KB") << qint64(1023) << "1023 B";
        QTest::newRow("one KB") << qint64(1024) << "1.00 KB";
        QTest::newRow("KB and a half") << qint64(1536) << "1.50 KB";
        // The unit is chosen from the byte count before rounding. 1048575 is one byte under a
        // megabyte, so it stays in KB, and 1023.999 is then rounded to "1024.00".
        QTest::newRow("just below MB") << qint64(1048575) << "1024.00 KB";
        QTest::newRow("one MB") << qint64(1048576) << "1.00 MB";
        QTest::newRow("one GB") << qint64(1073741824) << "1.00 GB";
        // A negative count is below the first limit and is written in bytes with its sign.
        QTest::newRow("negative") << qint64(-5) << "-5 B";
    }
    void formatSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(DatabaseManagerWidget::formatSize(bytes), text);
    }

    // The sizes carry the unit as the program's language writes it.
    void sizeUnitsInEachLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("units");  // B, KB, MB, GB
        for (const QString& locale : tessara::test::shippedLocales())
            QTest::newRow(qPrintable(locale)) << locale << tessara::test::shownSizeUnits(locale);
    }
    void sizeUnitsInEachLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, units);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        // 1023 bytes is the largest value without a decimal part, so this line checks the byte
        // unit alone; the decimal sign comes in with the three sizes that follow.
        QCOMPARE(DatabaseManagerWidget::formatSize(1023), QStringLiteral("1023 ") + units.at(0));
        // The number in the language's own form: "1,50 Ko".
        const QString point = tessara::test::shownDecimalPoint(locale);
        // Puts the expected text together from its parts, so that one pair of digits serves all
        // languages. With "1", "50", a decimal comma and the unit "Ko" it gives "1,50 Ko".
        const auto size = [&point](const char* whole, const char* decimals, const QString& unit) {
            return QLatin1String(whole) + point + QLatin1String(decimals) + QLatin1Char(' ') + unit;
        };
        QCOMPARE(DatabaseManagerWidget::formatSize(1536), size("1", "50", units.at(1)));
        QCOMPARE(DatabaseManagerWidget::formatSize(1048576), size("1", "00", units.at(2)));
        QCOMPARE(DatabaseManagerWidget::formatSize(1073741824), size("1", "00", units.at(3)));
    }

    // The page number counts from 0 while the combo box shows numbers from 1: page 1 of 3 is the
    // one shown as "2" and has a neighbour on both sides, page 2 of 3 is the last and has no next
    // one. An empty list with 0 pages leaves the combo box empty and both buttons off.
    void pagerFollowsTheList_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("totalPages");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("next");
        QTest::newRow("one page") << 0 << 1 << QStringList{"1"} << false << false;
        QTest::newRow("no pages") << 0 << 0 << QStringList{} << false << false;
        QTest::newRow("middle") << 1 << 3 << QStringList{"1", "2", "3"} << true << true;
        QTest::newRow("last") << 2 << 3 << QStringList{"1", "2", "3"} << true << false;
    }
    void pagerFollowsTheList()
    {
        QFETCH(int, page);
        QFETCH(int, totalPages);
        QFETCH(QStringList, items);
        QFETCH(bool, prev);
        QFETCH(bool, next);
        // The spy is set up before the list is handed over, so that a signal sent while the combo
        // box is being filled would be counted. Such a signal would ask the server for a page each
        // time a page arrives.
        QSignalSpy requested(widget(), &DatabaseManagerWidget::backupPageRequested);
        BackupListData list;
        list.page = page;
        list.totalPages = totalPages;
        widget()->setBackupList(list);
        auto* combo = child<QComboBox>(widget(), "pageComboBox");
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        QCOMPARE(shown, items);
        QCOMPARE(child<QLabel>(widget(), "totalPageLabel")->text(), QString::number(totalPages));
        QCOMPARE(child<QPushButton>(widget(), "prevPageButton")->isEnabled(), prev);
        QCOMPARE(child<QPushButton>(widget(), "nextPageButton")->isEnabled(), next);
        // Filling the pager is not a request.
        QCOMPARE(requested.count(), 0);
    }

    void pagerRequestsNeighbours()
    {
        QSignalSpy requested(widget(), &DatabaseManagerWidget::backupPageRequested);
        BackupListData list;
        list.page = 1;
        list.totalPages = 3;
        widget()->setBackupList(list);
        QTest::mouseClick(child<QPushButton>(widget(), "nextPageButton"), Qt::LeftButton);
        // Still counted from page 1, although page 2 has just been asked for: the page shown
        // changes only with the next setBackupList(). The request is therefore for page 0;
        // counting from the requested page would give 1.
        QTest::mouseClick(child<QPushButton>(widget(), "prevPageButton"), Qt::LeftButton);
        // A combo box reports only a change of its index. That this third request arrives shows
        // that the click on "next" did not already move the box to index 2.
        child<QComboBox>(widget(), "pageComboBox")->setCurrentIndex(2);
        QCOMPARE(requested.count(), 3);
        QCOMPARE(requested[0][0].toInt(), 2);
        QCOMPARE(requested[1][0].toInt(), 0);
        QCOMPARE(requested[2][0].toInt(), 2);
        // The list stays until the new page arrives.
        QCOMPARE(child<QComboBox>(widget(), "pageComboBox")->count(), 3);
    }

    // The preview is asked for on each click of the tab, also when its page is already the current
    // one, hence two signals for two clicks. The first argument is 24 as long as nobody has
    // changed the input. Going to another tab asks for nothing.
    void archiveTabRestartsAnalysisEveryClick()
    {
        QSignalSpy preview(widget(), &DatabaseManagerWidget::archivePreviewRequested);
        auto* tab = child<QPushButton>(widget(), "btnTab4");
        QTest::mouseClick(tab, Qt::LeftButton);
        QTest::mouseClick(tab, Qt::LeftButton);
        QCOMPARE(preview.count(), 2);
        QCOMPARE(preview[0][0].toInt(), 24);
        QCOMPARE(child<QStackedWidget>(widget(), "stackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("pageArchive"));
        QTest::mouseClick(child<QPushButton>(widget(), "btnTab2"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(widget(), "stackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("pageBackup"));
        QCOMPARE(preview.count(), 2);
    }

    // Every heading of the backup and archive lists is on screen whole: its
    // section is at least as wide as its text and ends inside the view, so
    // no list needs a sideways scroll bar when it is empty.
    void listHeadingsFitTheirViews_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("table");
        QTest::newRow("backup") << "btnTab2" << "tableView";
        QTest::newRow("archive") << "btnTab4" << "archiveTableView";
    }
    void listHeadingsFitTheirViews()
    {
        QFETCH(QString, tab);
        QFETCH(QString, table);
        QTest::mouseClick(child<QPushButton>(widget(), qPrintable(tab)), Qt::LeftButton);
        auto* view = child<QTableView>(widget(), qPrintable(table));
        QVERIFY(view && view->isVisible());
        // Lets pending layout events run, so that the section widths read below belong to the page
        // that has just been brought up and not to its state before it was shown.
        QCoreApplication::processEvents();
        QHeaderView* header = view->horizontalHeader();
        const QFontMetrics metrics(header->font());
        for (int section = 0; section < header->count(); ++section) {
            const QString text = view->model()->headerData(section, Qt::Horizontal).toString();
            // The 8 px on top of the text width leave room for the margins of the heading: a text
            // of 60 px needs a section of at least 68 px.
            QVERIFY2(header->sectionSize(section) >= metrics.horizontalAdvance(text) + 8,
                     qPrintable(QStringLiteral("%1: %2 px for %3 px").arg(text).arg(header->sectionSize(section))
                                    .arg(metrics.horizontalAdvance(text))));
            // A section can be wide enough and still run past the right edge, so its end is
            // compared with the width of the viewport too. With every section inside, the scroll
            // bar has no range, which the last check confirms.
            QVERIFY2(header->sectionViewportPosition(section) + header->sectionSize(section) <= header->viewport()->width(),
                     qPrintable(QStringLiteral("%1 ends at %2, the view at %3").arg(text)
                                    .arg(header->sectionViewportPosition(section) + header->sectionSize(section))
                                    .arg(header->viewport()->width())));
        }
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }

    // The archive page's question before the months box: short enough in
    // French and Spanish (and Chinese) to stay on one line, with no word of
    // it left alone on a second line beside the box; the longer questions
    // of the other languages wrap whole inside their label.
    void archiveAgeQuestionFitsBesideTheBox_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("oneLine");
        // Only these languages may wrap. Every other shipped language, including one added later,
        // is expected to fit on one line unless it is entered here.
        const QStringList wrapping = {QStringLiteral("en_US"), QStringLiteral("de_DE"), QStringLiteral("pt_PT"),
                                      QStringLiteral("ru_RU")};
        for (const QString& locale : shippedLocales())
            QTest::newRow(qPrintable(locale)) << locale << !wrapping.contains(locale);
    }
    void archiveAgeQuestionFitsBesideTheBox()
    {
        QFETCH(QString, locale);
        QFETCH(bool, oneLine);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        // A second widget, built after the translation was installed. The one from init() was
        // built before that, so its labels are not relied on for the language of this row.
        DatabaseManagerWidget shown;
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QTest::mouseClick(child<QPushButton>(&shown, "btnTab4"), Qt::LeftButton);
        auto* label = child<QLabel>(&shown, "labelArchiveOlderThan");
        QVERIFY(label && label->isVisible());
        QCoreApplication::processEvents();
        // Makes sure that the label measured is the question itself, in the language of the row,
        // before its width is judged.
        QCOMPARE(label->text(),
                 QCoreApplication::translate("DatabaseManagerWidget", "Archive examinations older than:"));
        const QRect room = label->contentsRect();
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        const QString sizes = QStringLiteral("%1: %2 px needed, %3 px shown").arg(label->text()).arg(needed)
                                  .arg(room.width());
        if (oneLine) {
            QVERIFY2(needed <= room.width(), qPrintable(sizes));
        } else {
            // The text is wrapped at spaces within the room of the label. A single word wider than
            // the room still sticks out, which shows in the width, while too many lines show in
            // the height; so both are compared.
            const QRect wrapped = label->fontMetrics().boundingRect(room, Qt::TextWordWrap, label->text());
            QVERIFY2(wrapped.width() <= room.width() && wrapped.height() <= room.height(), qPrintable(sizes));
        }
    }

    // The longest outcomes of an export and an import (what happened when
    // the server's answer was lost, a refusal on a second line) are shown
    // whole in every shipped language: wrapped within the transfer page.
    void transferOutcomesFitThePage_data() { addLocaleRows(); }
    void transferOutcomesFitThePage()
    {
        QFETCH(QString, locale);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        // The outcome texts belong to the translation context of BackupCoordinator and not to that
        // of the widget. The source strings must match the translated ones letter for letter: for
        // an unknown string translate() returns the source, and the row would measure English
        // text.
        const auto coordinatorText = [](const char* source) {
            return QCoreApplication::translate("BackupCoordinator", source);
        };
        // The longest success text: a long path put in for %1, then a second line on its own. The
        // second line is fixed text and reads the same in every row.
        const QString exported =
            coordinatorText("Backup completed successfully: %1")
                .arg(QStringLiteral("/home/clinic/Documents/Tessara/backups/backup_20240506_070809_12.qrdb"))
            + QLatin1Char('\n') + QStringLiteral("Packed in the default backup folder /var/lib/tessara/storage/backups: "
                                                  "The backup folder /mnt/backups is a file");
        const QStringList outcomes = {
            exported,
            coordinatorText("The connection to the server was lost while the backup was being downloaded. The backup "
                            "is kept on the server and shown in the backups list; export again to save a copy on this "
                            "PC."),
            coordinatorText("The server's answer was lost, so the import may have started all the same. Wait a few "
                            "minutes and check the patient data before importing again."),
            coordinatorText("Database import could not be started.") + QLatin1Char('\n')
                + coordinatorText("This file is an incremental backup; restore a full backup."),
        };
        QTest::mouseClick(child<QPushButton>(widget(), "btnTab3"), Qt::LeftButton);
        QWidget* page = child<QWidget>(widget(), "pageTransfer");
        QVERIFY(page && page->isVisible());
        // The texts are not cleared between the rounds, so from the second label on both labels
        // are filled and the page has to hold an export and an import outcome at the same time.
        for (const QString& outcome : outcomes) {
            for (const char* name : {"labelExport", "labelImport"}) {
                // Wrapped in a QByteArray to compare the characters; comparing two const char*
                // would compare addresses.
                if (QByteArray(name) == "labelExport") {
                    widget()->showExportMessage(outcome);
                    widget()->showExportSuccess(false);
                } else {
                    widget()->showImportMessage(outcome);
                    widget()->showImportSuccess(false);
                }
                QCoreApplication::processEvents();
                auto* label = child<QLabel>(widget(), name);
                // The label may sit in a nested layout, so its corner is translated into the
                // coordinates of the page. A label can be tall enough for its text and yet hang
                // over the edge of the page, which the size check further down would not notice.
                const QRect inPage(label->mapTo(page, QPoint(0, 0)), label->size());
                QVERIFY2(page->rect().contains(inPage),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside the page").arg(name).arg(inPage.x())
                                        .arg(inPage.y()).arg(inPage.width()).arg(inPage.height())));
                // Measured with the label's own alignment and word wrap, so the needed rectangle
                // is worked out as the label draws the text, line breaks included.
                const QRect needed = label->fontMetrics().boundingRect(label->contentsRect(),
                                                                       Qt::TextWordWrap | label->alignment(), outcome);
                QVERIFY2(needed.width() <= label->contentsRect().width()
                             && needed.height() <= label->contentsRect().height(),
                         qPrintable(QStringLiteral("%1: %2x%3 needed, %4x%5 shown: %6").arg(name)
                                        .arg(needed.width()).arg(needed.height())
                                        .arg(label->contentsRect().width()).arg(label->contentsRect().height())
                                        .arg(outcome)));
            }
        }
    }

    void operationErrorBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << "The operation failed.";
        QTest::newRow("given") << "Server refused." << "Server refused.";
    }
    // An error without a text must not open an empty box: it falls back to a general sentence,
    // while a given text is shown as it came. The answer is queued before the call that opens the
    // box, and the box is inspected afterwards from the script's record.
    void operationErrorBox()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        MessageBoxScript script;
        script.answer(CommonMessageBox::AcceptButton);
        widget()->showOperationError(text);
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes()[0].title, QStringLiteral("Database Manager"));
        QVERIFY2(script.boxes()[0].lines.contains(shown), qPrintable(script.boxes()[0].lines.join('|')));
        QCOMPARE(script.boxes()[0].buttons, QStringList{"OK"});
    }

    void backupRowsShowTypeTimeAndRestoreButton()
    {
        // Given as local time, so the expected text is the same in every time zone the test runs
        // in.
        const QDateTime created(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::LocalTime);
        BackupListData list;
        // One path with slashes and one with backslashes, as the server's system may differ from
        // this PC's: the name is cut after the last separator of either kind. The second entry has
        // no valid time, and its time cell stays empty.
        list.items << backupItem(7, "/srv/backups/full_1.qrdb", 2048, true, created)
                   << backupItem(8, "backups\\incr_2.qrdb", 10, false, QDateTime());
        list.totalPages = 1;
        widget()->setBackupList(list);
        QStandardItemModel* model = widget()->backupModel();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->item(0, 0)->text(), QStringLiteral("full_1.qrdb"));
        QCOMPARE(model->item(0, 1)->text(), QStringLiteral("Full"));
        QCOMPARE(model->item(0, 2)->text(), QStringLiteral("2026-03-04 05:06:07"));
        QCOMPARE(model->item(0, 3)->text(), QStringLiteral("2.00 KB"));
        QCOMPARE(model->item(1, 0)->text(), QStringLiteral("incr_2.qrdb"));
        QCOMPARE(model->item(1, 1)->text(), QStringLiteral("Incremental (not restorable)"));
        QCOMPARE(model->item(1, 2)->text(), QString());
        auto* table = child<QTableView>(widget(), "tableView");
        auto* full = qobject_cast<QPushButton*>(table->indexWidget(model->index(0, 4)));
        auto* incremental = qobject_cast<QPushButton*>(table->indexWidget(model->index(1, 4)));
        QVERIFY(full && incremental);
        QVERIFY(full->isEnabled());
        QCOMPARE(full->toolTip(), QStringLiteral("Restore backup"));
        QVERIFY(!incremental->isEnabled());
        QCOMPARE(incremental->cursor().shape(), Qt::ForbiddenCursor);
        // The button of an incremental backup stays in the row, switched off, and its tooltip
        // gives the reason. The reason differs from the one for unfinished backups in the next
        // test.
        QCOMPARE(incremental->toolTip(), QStringLiteral("Incremental backups cannot be restored in this release."));
    }

    // Only completed backups can be restored; a failed one says why.
    void onlyCompletedBackupsAreRestorable()
    {
        BackupListData list;
        // All three entries are full backups, so it is the status alone that switches a button
        // off. The third one, completed, is the counter-check that its button works in the same
        // list.
        BackupListItem failed = backupItem(3, "", 0, true, QDateTime());
        failed.status = QStringLiteral("failed");
        failed.message = QStringLiteral("Not enough free space in the backup folder: 40 MB needed, 2 MB free");
        BackupListItem running = backupItem(4, "", 0, true, QDateTime());
        running.status = QStringLiteral("running");
        list.items << failed << running << backupItem(5, "/srv/b/full_5.qrdb", 10, true, QDateTime());
        list.totalPages = 1;
        widget()->setBackupList(list);
        QStandardItemModel* model = widget()->backupModel();
        auto* table = child<QTableView>(widget(), "tableView");
        // For a backup that is not completed the type column shows the status instead of "Full",
        // and the server's message, if it failed, is in the tooltip of that cell.
        QCOMPARE(model->item(0, 1)->text(), QStringLiteral("Failed"));
        QCOMPARE(model->item(0, 1)->toolTip(), failed.message);
        QCOMPARE(model->item(1, 1)->text(), QStringLiteral("In progress"));
        for (int row : {0, 1}) {
            auto* button = qobject_cast<QPushButton*>(table->indexWidget(model->index(row, 4)));
            QVERIFY(button);
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), QStringLiteral("Only a completed backup can be restored."));
        }
        QVERIFY(qobject_cast<QPushButton*>(table->indexWidget(model->index(2, 4)))->isEnabled());
    }

    // The room is checked on the server PC, whose disk takes the data; a
    // client PC cannot see that disk (its own says nothing of it), so it
    // asks without a capacity sentence and leaves the check to the server.
    void restorePreCheck_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("passes");
        // A restore needs three times the size of the backup, and the limit itself is enough: for
        // 1000 bytes, 3000 free bytes pass and 2999 do not.
        QTest::newRow("exactly three times") << "server" << qint64(1000) << qint64(3000) << false << true;
        QTest::newRow("one byte short") << "server" << qint64(1000) << qint64(2999) << false << false;
        QTest::newRow("read-only with room") << "server" << qint64(1000) << qint64(1) << true << false;
        // 2^50 bytes are far more than the 3000 needed, so only the write protection can make this
        // row fail.
        QTest::newRow("read-only huge room") << "server" << qint64(1000) << (qint64(1) << 50) << true << false;
        // Three times 0 is 0, so even a full disk has enough room and the question is asked.
        QTest::newRow("empty backup needs nothing") << "server" << qint64(0) << qint64(0) << false << true;
        QTest::newRow("client PC, its own disk full") << "client" << qint64(1000) << qint64(0) << true << true;
    }
    void restorePreCheck()
    {
        QFETCH(QString, role);
        QFETCH(qint64, size);
        QFETCH(qint64, available);
        QFETCH(bool, readOnly);
        QFETCH(bool, passes);
        AppSettings::instance().setComputerRole(role);
        // A failed QVERIFY or QCOMPARE returns from the function at once. The guard puts the role
        // back on that way out too; without it the later tests would run as a client PC.
        const auto serverAgain = qScopeGuard([] { AppSettings::instance().setComputerRole("server"); });
        int volumeQueries = 0;
        backupvolume::setQuery([&volumeQueries, available, readOnly](const QString&) {
            ++volumeQueries;
            return volume(available, readOnly);
        });
        BackupListData list;
        list.items << backupItem(41, "/b/full.qrdb", size, true, QDateTime::currentDateTime());
        list.totalPages = 1;
        widget()->setBackupList(list);
        QSignalSpy restore(widget(), &DatabaseManagerWidget::restoreBackupRequested);
        MessageBoxScript script;
        script.answer(CommonMessageBox::AcceptButton);
        auto* table = child<QTableView>(widget(), "tableView");
        QTest::mouseClick(table->indexWidget(widget()->backupModel()->index(0, 4)), Qt::LeftButton);
        QCOMPARE(script.boxes().size(), 1);
        const MessageBoxScript::Box box = script.boxes()[0];
        QCOMPARE(box.title, QStringLiteral("Restore Backup"));
        // On the server PC the disk is asked at least once, on a client PC not at all. The exact
        // number is left open.
        QCOMPARE(volumeQueries > 0, role == "server");
        // Exactly one box appears either way: a question with two buttons when the check passes,
        // or a warning with OK alone. Accepting the warning must not send the restore.
        if (passes) {
            QCOMPARE(box.kind, int(CommonMessageBox::Question));
            QCOMPARE(box.buttons.size(), 2);
            QVERIFY(box.buttons.contains("Yes") && box.buttons.contains("Cancel"));
            // The question names the room needed, not the size of the backup: 1000 bytes give
            // 3000, shown as "2.93 KB".
            if (role == "server")
                QVERIFY(box.lines.join('\n').contains(
                    QStringLiteral("approximately %1 required").arg(DatabaseManagerWidget::formatSize(3 * size))));
            else
                QCOMPARE(box.lines.join('\n'),
                         QStringLiteral("Are you sure you want to restore the backup: 'full.qrdb'?\nPlease note, this "
                                        "will overwrite any existing data. The restoration process may take several "
                                        "minutes."));
            QCOMPARE(restore.count(), 1);
            // The request carries the id for the server and the bare file name, without the
            // folder.
            QCOMPARE(restore[0][0].toInt(), 41);
            QCOMPARE(restore[0][1].toString(), QStringLiteral("full.qrdb"));
        } else {
            QCOMPARE(box.kind, int(CommonMessageBox::Warning));
            QCOMPARE(box.buttons, QStringList{"OK"});
            // Only the beginning is compared; more text may follow. One byte short reads "2.93 KB"
            // for both the required and the available space, as 3000 and 2999 round alike, so it
            // is the kind of the box that tells the outcome.
            QVERIFY2(box.lines.join('\n').startsWith(
                         QStringLiteral("Restore pre-check failed. Required space: %1; available space: %2.")
                             .arg(DatabaseManagerWidget::formatSize(3 * size),
                                  DatabaseManagerWidget::formatSize(available))),
                     qPrintable(box.lines.join('\n')));
            QCOMPARE(restore.count(), 0);
        }
    }

    void restoreUndeterminedVolumeFails()
    {
        // Nothing is known about the volume. The check treats that as no room and refuses, showing
        // 0 B, instead of letting the restore through unchecked.
        FixedVolume fixed(BackupVolumeInfo{});
        BackupListData list;
        list.items << backupItem(3, "/b/x.qrdb", 10, true, QDateTime::currentDateTime());
        list.totalPages = 1;
        widget()->setBackupList(list);
        QSignalSpy restore(widget(), &DatabaseManagerWidget::restoreBackupRequested);
        MessageBoxScript script;
        script.answer(CommonMessageBox::AcceptButton);
        auto* table = child<QTableView>(widget(), "tableView");
        QTest::mouseClick(table->indexWidget(widget()->backupModel()->index(0, 4)), Qt::LeftButton);
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes()[0].kind, int(CommonMessageBox::Warning));
        QVERIFY(script.boxes()[0].lines.join('\n').contains("available space: 0 B"));
        QCOMPARE(restore.count(), 0);
    }

    void restoreCancelSendsNothing()
    {
        // Plenty of room, so the check passes and the question is reached; what is tested is the
        // answer to it.
        FixedVolume fixed(volume(qint64(1) << 40));
        BackupListData list;
        list.items << backupItem(5, "/b/y.qrdb", 100, true, QDateTime::currentDateTime());
        list.totalPages = 1;
        widget()->setBackupList(list);
        QSignalSpy restore(widget(), &DatabaseManagerWidget::restoreBackupRequested);
        MessageBoxScript script;
        script.answer(CommonMessageBox::RejectButton);
        auto* table = child<QTableView>(widget(), "tableView");
        QTest::mouseClick(table->indexWidget(widget()->backupModel()->index(0, 4)), Qt::LeftButton);
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes()[0].kind, int(CommonMessageBox::Question));
        QCOMPARE(restore.count(), 0);
    }

    void transferPageOutcomes()
    {
        // The transfer page is not the current one yet, so isVisible() would be false for all of
        // its children. isHidden() tells whether a child itself was hidden, whichever page is in
        // front.
        auto* exportBar = child<QProgressBar>(widget(), "exportProgress");
        auto* exportIcon = child<QPushButton>(widget(), "exportSuccessButton");
        widget()->showExportSuccess(false);
        QVERIFY(exportBar->isHidden());
        QVERIFY(!exportIcon->isHidden());
        // The icon button uses its checked state for failure and unchecked for success. The label
        // stays hidden as no message was given.
        QVERIFY(exportIcon->isChecked());
        QVERIFY(child<QLabel>(widget(), "labelExport")->isHidden());
        widget()->showExportSuccess(true);
        QVERIFY(!exportBar->isHidden());
        QCOMPARE(exportBar->value(), 100);
        QVERIFY(!exportIcon->isChecked());

        auto* importBar = child<QProgressBar>(widget(), "importProgress");
        widget()->updateImportProgress(60);
        widget()->showImportSuccess(true);
        // Unlike the export, whose success fills its bar to 100, a successful import leaves the
        // bar at the last value reported, here 60.
        QCOMPARE(importBar->value(), 60);
        QVERIFY(!child<QPushButton>(widget(), "importSuccessButton")->isChecked());

        auto* exportButton = child<QPushButton>(widget(), "btnExportDatabase");
        auto* importButton = child<QPushButton>(widget(), "btnImportDatabase");
        // A running import blocks both buttons, so no export can be started beside it from this
        // page.
        widget()->setImportBusy(true);
        QVERIFY(!exportButton->isEnabled());
        QVERIFY(!importButton->isEnabled());
        widget()->setImportBusy(false);
        QVERIFY(exportButton->isEnabled());
        QVERIFY(importButton->isEnabled());

        QSignalSpy exportClicked(widget(), &DatabaseManagerWidget::signalExportDatabase);
        QSignalSpy importClicked(widget(), &DatabaseManagerWidget::signalImportDatabase);
        QTest::mouseClick(child<QPushButton>(widget(), "btnTab3"), Qt::LeftButton);
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QTest::mouseClick(importButton, Qt::LeftButton);
        QCOMPARE(exportClicked.count(), 1);
        QCOMPARE(importClicked.count(), 1);
    }

    // Before the server's settings arrived a click would overwrite them with
    // the defaults; the box stays off until then.
    void autoBackupBoxWaitsForServerSettings()
    {
        auto* box = child<QCheckBox>(widget(), "isAutoBackupCheckbox");
        auto* folder = child<QPushButton>(widget(), "btnChoseBackupDir");
        QSignalSpy changed(widget(), &DatabaseManagerWidget::backupSettingsChanged);
        QVERIFY(!box->isEnabled());
        QVERIFY(!folder->isEnabled());
        QCOMPARE(child<QLabel>(widget(), "labelBackupDir")->text(),
                 QStringLiteral("Loading automatic backup settings..."));
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(changed.count(), 0);

        // The values are, in order: switched on, full interval, incremental interval, folder.
        // Showing them must not send them back as a change, which the count of 0 checks.
        widget()->applyBackupSettings({false, 24, 2, QStringLiteral("/srv/kept")});
        QCOMPARE(changed.count(), 0);
        QVERIFY(box->isEnabled());
        QVERIFY(!box->isChecked());
        QVERIFY(!folder->isEnabled());
        QCOMPARE(child<QLabel>(widget(), "labelBackupDir")->text(), QStringLiteral("/srv/kept"));
        // A click sends the complete settings, with the switch turned over and the intervals and
        // folder as the server gave them. The folder button follows the switch: it was off with
        // the automatic backup off and comes on now.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        const auto sent = changed[0][0].value<BackupSettingsData>();
        QCOMPARE(sent.autoBackupEnabled, true);
        QCOMPARE(sent.fullBackupInterval, 24);
        QCOMPARE(sent.incrementalBackupInterval, 2);
        QCOMPARE(sent.backupStoragePath, QStringLiteral("/srv/kept"));
        QVERIFY(folder->isEnabled());

        // A chosen folder is sent; the label waits for the stored settings.
        backupdialogs::setFolderChooser([](QWidget*, const QString& caption, const QString& start) {
            return caption == QLatin1String("Select backup directory") && start == QLatin1String("/srv/kept")
                       ? QStringLiteral("/srv/other")
                       : QString();
        });
        QTest::mouseClick(folder, Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed[1][0].value<BackupSettingsData>().backupStoragePath, QStringLiteral("/srv/other"));
        QCOMPARE(child<QLabel>(widget(), "labelBackupDir")->text(), QStringLiteral("/srv/kept"));
        // An empty folder stands for the default one, and the label says so in words instead of
        // staying blank.
        widget()->applyBackupSettings({true, 24, 2, QString()});
        QCOMPARE(child<QLabel>(widget(), "labelBackupDir")->text(),
                 QStringLiteral("Default backups directory next to the database"));
    }

    void currentFolderAgainStartsNothing()
    {
        int runs = 0;
        DatabaseManagerWidget::setMoveRunner([&runs](const DatabasePathMigration::Request&) {
            ++runs;
            return DatabasePathMigration::Result{};
        });
        const QString current = m_dir.filePath("current");
        // The trailing slash makes the text differ from the stored path while the folder is the
        // same, so the two must be compared as folders and not letter by letter.
        backupdialogs::setFolderChooser([current](QWidget*, const QString&, const QString&) { return current + '/'; });
        QTest::mouseClick(child<QPushButton>(widget(), "btnChoseDatabaseDir"), Qt::LeftButton);
        QVERIFY(!widget()->isMoveBusy());
        QVERIFY(child<QProgressBar>(widget(), "databaseCopyProgress")->isHidden());
        // The runner works on a thread of its own, so a move started by mistake might be counted a
        // little later; the short wait gives it time to show.
        QTest::qWait(50);
        QCOMPARE(runs, 0);
    }

    void targetSkipsExistingNamesAndShowsResult()
    {
        const QString parent = m_dir.filePath("data");
        // Both names are taken, so the target has to be the first free one: "OstrelDatabase" and
        // "OstrelDatabase1" exist, "OstrelDatabase2" does not.
        QVERIFY(QDir().mkpath(parent + "/OstrelDatabase"));
        QVERIFY(QDir().mkpath(parent + "/OstrelDatabase1"));
        QString seenTarget;
        QString seenSource;
        DatabaseManagerWidget::setMoveRunner([&](const DatabasePathMigration::Request& request) {
            seenTarget = request.toDirectory;
            seenSource = request.fromDirectory;
            request.progress(40, QStringLiteral("half way"));
            DatabasePathMigration::Result result;
            result.success = false;
            // A path that fits neither source nor target, so the label can only have it from the
            // result: after a failure the page shows the folder the run reports, not its own idea
            // of it.
            result.databasePath = QStringLiteral("/the/source/as/run/saw/it");
            return result;
        });
        backupdialogs::setFolderChooser([parent](QWidget*, const QString& caption, const QString&) {
            return caption == QLatin1String("Select database directory") ? parent : QString();
        });
        // The backup page is brought to the front first, so that the check for "pageStorage" below
        // proves that starting a move switches to the page with its progress.
        QTest::mouseClick(child<QPushButton>(widget(), "btnTab2"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(widget(), "btnChoseDatabaseDir"), Qt::LeftButton);
        QVERIFY(widget()->isMoveBusy());
        QVERIFY(!child<QPushButton>(widget(), "btnChoseDatabaseDir")->isEnabled());
        QCOMPARE(child<QStackedWidget>(widget(), "stackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("pageStorage"));
        // The runner writes seenTarget and seenSource from another thread; they are read only
        // after the move has ended.
        QVERIFY(QTest::qWaitFor([&] { return !widget()->isMoveBusy(); }, 10000));
        QCOMPARE(seenTarget, parent + "/OstrelDatabase2");
        QCOMPARE(seenSource, m_dir.filePath("current"));
        QCOMPARE(child<QLabel>(widget(), "labelDatabaseCopy")->text(), QStringLiteral("Database transfer failed"));
        QCOMPARE(child<QLabel>(widget(), "labelDatabaseDir")->text(), QStringLiteral("/the/source/as/run/saw/it"));
        auto* icon = child<QPushButton>(widget(), "databaseCopySuccessButton");
        QVERIFY(!icon->isHidden());
        QVERIFY(icon->isChecked());
        // The progress of the run reached the bar, and a failure keeps it.
        QCOMPARE(child<QProgressBar>(widget(), "databaseCopyProgress")->value(), 40);
        QVERIFY(child<QPushButton>(widget(), "btnChoseDatabaseDir")->isEnabled());
    }

    void successfulMoveShowsTheNewFolder()
    {
        const QString parent = m_dir.filePath("fresh");
        QVERIFY(QDir().mkpath(parent));
        QVERIFY(moveSucceedingInto(parent));
        QCOMPARE(child<QLabel>(widget(), "labelDatabaseDir")->text(), parent + "/OstrelDatabase");
        QCOMPARE(child<QLabel>(widget(), "labelDatabaseCopy")->text(),
                 QStringLiteral("Database transfer successfully"));
        QCOMPARE(child<QProgressBar>(widget(), "databaseCopyProgress")->value(), 100);
        QVERIFY(!child<QPushButton>(widget(), "databaseCopySuccessButton")->isChecked());
    }

    // A backup folder inside the database folder moves with it (and the
    // server is told); one elsewhere, or the default, stays.
    void moveCarriesTheBackupFolderAlong_data()
    {
        QTest::addColumn<QString>("folder");  // OLD: the database folder before the move
        QTest::addColumn<QString>("after");   // NEW: the one after it; empty: no change sent
        QTest::newRow("inside") << "OLD/backups" << "NEW/backups";
        QTest::newRow("the folder itself") << "OLD" << "NEW";
        QTest::newRow("elsewhere") << "/srv/clinic-backups" << "";
        // Shares the beginning of the name but is a sibling of the database folder. Comparing the
        // bare beginning of the text would take it along; a separator has to follow the folder's
        // name.
        QTest::newRow("a name that only starts alike") << "OLD-backups" << "";
        QTest::newRow("default") << "" << "";
    }

    void moveCarriesTheBackupFolderAlong()
    {
        QFETCH(QString, folder);
        QFETCH(QString, after);
        // The source is read from the settings and normalized, so that the folder built from it is
        // written in the same form as the path it is compared with.
        const QString old = DatabasePathMigration::normalizePath(AppSettings::instance().databasePath());
        QVERIFY(!old.isEmpty());
        const QString parent = m_dir.filePath("carried");
        QVERIFY(QDir().mkpath(parent));
        const QString moved = parent + "/OstrelDatabase";
        folder.replace("OLD", old);
        after.replace("NEW", moved);
        // Applied before the spy exists and before the move, since the widget must know the backup
        // folder to decide whether it lies inside the database folder. For "OLD/backups" the one
        // change sent then names "OstrelDatabase/backups" under the new parent.
        widget()->applyBackupSettings({true, 168, 1, folder});
        QSignalSpy changed(widget(), &DatabaseManagerWidget::backupSettingsChanged);
        QVERIFY(moveSucceedingInto(parent));
        if (after.isEmpty()) {
            QCOMPARE(changed.count(), 0);
            return;
        }
        QCOMPARE(changed.count(), 1);
        const auto sent = changed[0][0].value<BackupSettingsData>();
        QCOMPARE(sent.backupStoragePath, after);
        QVERIFY(sent.autoBackupEnabled);
        // Here the label changes at once, without waiting for applyBackupSettings() as it does
        // after a folder was chosen by hand.
        QCOMPARE(child<QLabel>(widget(), "labelBackupDir")->text(), after);
    }

    // Closing the window while a move runs: the move ends on its own and
    // its late reports find nothing.
    void closingDuringMoveDropsReports()
    {
        const QString parent = m_dir.filePath("late");
        QVERIFY(QDir().mkpath(parent));
        std::atomic<bool> release{false};
        std::atomic<bool> finished{false};
        DatabaseManagerWidget::setMoveRunner([&](const DatabasePathMigration::Request& request) {
            // Holds the move on its own thread until the test lets it go, while the test's thread
            // closes the window. The flags are atomic because both threads use them.
            while (!release)
                QThread::msleep(5);
            request.progress(90, QStringLiteral("late"));
            // The last use of the test's local variables, which were captured by reference. The
            // test waits for this flag before it returns, so they outlive the runner.
            finished = true;
            return DatabasePathMigration::Result{};
        });
        backupdialogs::setFolderChooser([parent](QWidget*, const QString&, const QString&) { return parent; });
        QTest::mouseClick(child<QPushButton>(widget(), "btnChoseDatabaseDir"), Qt::LeftButton);
        QVERIFY(widget()->isMoveBusy());
        widget()->close();
        // The window deletes itself when closed, even with a move running. Only when it is gone is
        // the runner released, so its progress and its result both come too late for certain.
        QVERIFY(QTest::qWaitFor([&] { return m_widget.isNull(); }, 5000));
        release = true;
        QVERIFY(QTest::qWaitFor([&] { return finished.load(); }, 5000));
        // Gives reports still on their way time to be delivered; one that reached for the deleted
        // widget would show up here and not in a later test.
        QTest::qWait(50);
    }
};

// The test class is declared in a .cpp file, so the code moc makes for its Q_OBJECT has to be
// included at the end of the same file; without it the class does not link.
TESSARA_TEST_MAIN(TestDatabaseManagerWidget)
#include "test_database_manager_widget.moc"
