// The patient list dialog on its own: the texts of its cells, ten rows a
// page with the paging controls and their requests, the search, the loading
// state, who may edit and delete which row (never the patient whose
// workspace is open), the delete question, and row opening. "Today" is
// fixed at 15 June 2024 through the program clock.
#include "modules/patient/LayeredPatientListDialog.h"

#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "support/ManualClock.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include "DialogParts.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <limits>
#include <memory>

using tessara::test::ManualClock;
using tessara::test::MessageBoxScript;

namespace {

// The texts are derived from the id, so a cell shows which record it came from: id p3 gives
// "EXT-p3" and "First p3 Last". The default creator 7 is not a uid the tests sign in with, so such
// a patient can be edited by an administrator alone.
PatientEntity makePatient(const QString& id, qint64 createdById = 7)
{
    PatientEntity patient;
    patient.setId(id);
    patient.setExternalId(QStringLiteral("EXT-") + id);
    patient.setFirstName(QStringLiteral("First ") + id);
    patient.setLastName(QStringLiteral("Last"));
    patient.setCreatedById(createdById);
    patient.setCreatedBy(QStringLiteral("doctor"));
    return patient;
}

// Ids run from p0 upwards, so row n shows patient pn. A count of zero gives an empty list.
QList<PatientEntity> makePatients(int count)
{
    QList<PatientEntity> patients;
    for (int i = 0; i < count; ++i)
        patients << makePatient(QStringLiteral("p%1").arg(i));
    return patients;
}

// The dialog takes role and uid from GlobalConfig when it decides about editing and deleting, so a
// test that wants other rights calls this before it makes its dialog.
void signInAs(bool admin, qint32 uid)
{
    UserAccount account;
    account.account = QStringLiteral("someone");
    account.uid = uid;
    account.setRole(admin ? QStringLiteral("admin") : QStringLiteral("doctor"));
    GlobalConfig::instance().setCurrentUserAccount(account);
}

}  // namespace

// The tests stand in for the dialog's owner. They hand it pages with setPatients() and watch its
// signals, and nobody answers a request unless the test does. Each test makes its dialog through
// dialog(), after init() has set the clock, the account and the open patient.
class TestPatientListDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // A QPointer, because the dialog deletes itself when it is closed. The pointer then turns
    // null, and the delete in cleanup() does nothing.
    QPointer<LayeredPatientListDialog> m_dialog;

    // Meant to be called once per test: a second call would overwrite the pointer, and cleanup()
    // would not delete the first dialog.
    LayeredPatientListDialog* dialog()
    {
        m_dialog = new LayeredPatientListDialog;
        return m_dialog;
    }

    // Sets the table's current cell as a user's click would. The edit and delete buttons follow
    // the current row, so they are up to date as soon as this returns.
    void selectRow(LayeredPatientListDialog* list, int row)
    {
        auto* table = part<QTableView>(list, "tableView");
        table->setCurrentIndex(table->model()->index(row, 0));
    }

private slots:
    void init()
    {
        // The clock is fixed before any dialog exists, because the ages in the table are worked
        // out from today's date.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        // An administrator by default, so that tests about other things are not stopped by the
        // rights on a patient created by uid 7.
        signInAs(true, 1);
        // GlobalConfig outlives the tests, and one of them opens a patient there. Left in place,
        // it could block deleting in a later test.
        GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
    }

    void cleanup()
    {
        // The dialog goes before the clock it reads the date from.
        delete m_dialog;
        m_clock.reset();
    }

    void startsEmptyOnOnePage()
    {
        LayeredPatientListDialog* list = dialog();
        QCOMPARE(list->windowTitle(), QString("Patient List"));
        QCOMPARE(list->model()->rowCount(), 0);
        QStringList titles;
        for (int column = 0; column < list->model()->columnCount(); ++column)
            titles << list->model()->horizontalHeaderItem(column)->text();
        QCOMPARE(titles, QStringList({"ID", "Patient name", "Gender", "Age", "Last activity", "Physician"}));
        // An empty list still has one page, so the selector and the page count show 1 and not 0.
        QCOMPARE(part<QComboBox>(list, "pageComboBox")->count(), 1);
        QCOMPARE(part<QLabel>(list, "totalPageLabel")->text(), QString("1"));
        for (const char* name : {"prevPageButton", "nextPageButton", "editButton", "deleteButton"})
            QVERIFY2(!part<QPushButton>(list, name)->isEnabled(), name);
        QVERIFY(!part<QComboBox>(list, "pageComboBox")->isEnabled());
        QCOMPARE(list->pageSize(), 10);
        // The window fits the screen with a margin.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The 40 pixels are taken off the available area, which already leaves out task bars
            // and docks.
            QVERIFY(list->width() <= screen->availableGeometry().width() - 40);
            QVERIFY(list->height() <= screen->availableGeometry().height() - 40);
        }
    }

    // Each row gives the stored values and the four texts expected for them. Gender and the word
    // "unknown" are recognised in any case, and a value that cannot be shown turns into "Not
    // Specified", or into "-" for the physician.
    void cellTexts_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("createdBy");
        QTest::addColumn<QStringList>("cells");  // name, gender, age, physician

        // Born on 15 June 1985, so the 39th birthday is today and already counts.
        QTest::newRow("full") << "Ada" << "Lovelace" << "female" << "1985-06-15" << "Dr. Who"
                              << QStringList{"Ada Lovelace", "Female", "39", "Dr. Who"};
        // The birthday on 14 July is still to come: 2024 minus 1985 is 39, less one makes 38. With
        // no last name, no blank is left after the first.
        QTest::newRow("gender in capitals") << "Ada" << "" << "FEMALE" << "1985-07-14" << " Dr. Who "
                                            << QStringList{"Ada", "Female", "38", "Dr. Who"};
        QTest::newRow("only a last name") << "" << "Byron" << "Male" << "" << "UNKNOWN"
                                          << QStringList{"Byron", "Male", "Not Specified", "-"};
        // A name made of blanks counts as missing, and a gender other than male or female is shown
        // as not specified.
        QTest::newRow("no names") << " " << "" << "other" << "garbage" << "   "
                                  << QStringList{"Not Specified", "Not Specified", "Not Specified", "-"};
        // A birth date in the future gives age 0, not a negative number.
        QTest::newRow("empty gender, future birth") << "A" << "B" << "" << "2030-01-01" << "unknown"
                                                    << QStringList{"A B", "Not Specified", "0", "-"};
        QTest::newRow("29 February counts from 1 March") << "A" << "B" << "male" << "2000-02-29" << "x"
                                                         << QStringList{"A B", "Male", "24", "x"};
    }

    void cellTexts()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, gender);
        QFETCH(QString, birthDate);
        QFETCH(QString, createdBy);
        QFETCH(QStringList, cells);

        PatientEntity patient = makePatient("p1");
        // The external id is shown with its blanks exactly as stored, whereas the physician's name
        // is trimmed.
        patient.setExternalId(QStringLiteral("  ID 7 "));
        patient.setFirstName(first);
        patient.setLastName(last);
        patient.setGender(gender);
        patient.setBirthDate(birthDate);
        patient.setCreatedBy(createdBy);
        LayeredPatientListDialog* list = dialog();
        list->setPatients({patient}, 1);
        QStandardItemModel* model = list->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->item(0, 0)->text(), QString("  ID 7 "));
        QCOMPARE(model->item(0, 1)->text(), cells[0]);
        QCOMPARE(model->item(0, 2)->text(), cells[1]);
        QCOMPARE(model->item(0, 3)->text(), cells[2]);
        QCOMPARE(model->item(0, 5)->text(), cells[3]);
        // The alignment belongs to the item, so it has to be set for each cell and not just once
        // for the table.
        QCOMPARE(model->item(0, 1)->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }

    void lastActivityIsLocalTime_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // A time without a zone is taken as local already and shown unchanged.
        QTest::newRow("plain") << "2024-05-01 08:30:00" << "2024-05-01 08:30:00";
        // The expected text is converted here in the same way, so the row holds in whatever time
        // zone the test runs.
        QTest::newRow("UTC") << "2024-05-01T08:30:00Z"
                             << QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC)
                                    .toLocalTime()
                                    .toString("yyyy-MM-dd HH:mm:ss");
        QTest::newRow("empty") << "" << "Not Specified";
        QTest::newRow("unreadable") << "yesterday" << "Not Specified";
    }

    void lastActivityIsLocalTime()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        PatientEntity patient = makePatient("p1");
        patient.setLastActivityAt(stored);
        LayeredPatientListDialog* list = dialog();
        list->setPatients({patient}, 1);
        QCOMPARE(list->model()->item(0, 4)->text(), shown);
    }

    // The number of pages is the total divided by ten and rounded up, but at least one: 11 gives 2
    // and 95 gives 10. A negative total counts as zero.
    void pagesFollowTheTotal_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << 0 << 0 << 1;
        QTest::newRow("negative total") << 0 << -5 << 1;
        QTest::newRow("ten rows") << 10 << 10 << 1;
        QTest::newRow("eleven") << 10 << 11 << 2;
        QTest::newRow("many") << 10 << 95 << 10;
    }

    void pagesFollowTheTotal()
    {
        QFETCH(int, rows);
        QFETCH(int, total);
        QFETCH(int, pages);
        LayeredPatientListDialog* list = dialog();
        // The spy is in place before the rows arrive, because filling the page selector changes
        // its index and must not be taken for a user's choice.
        QSignalSpy requested(list, &LayeredPatientListDialog::pageRequested);
        list->setPatients(makePatients(rows), total);
        QCOMPARE(list->model()->rowCount(), rows);
        QCOMPARE(list->totalCount(), qMax(0, total));
        QCOMPARE(list->totalPages(), pages);
        auto* combo = part<QComboBox>(list, "pageComboBox");
        QCOMPARE(combo->count(), pages);
        QCOMPARE(combo->itemText(pages - 1), QString::number(pages));
        QCOMPARE(part<QLabel>(list, "totalPageLabel")->text(), QString::number(pages));
        QCOMPARE(combo->isEnabled(), pages >= 2);
        QVERIFY(!part<QPushButton>(list, "prevPageButton")->isEnabled());
        // The first page is shown, so there is a next page exactly when there are two or more
        // pages.
        QCOMPARE(part<QPushButton>(list, "nextPageButton")->isEnabled(), pages >= 2);
        QCOMPARE(requested.count(), 0);
    }

    void setCurrentPageClamps()
    {
        LayeredPatientListDialog* list = dialog();
        // A total of 15 makes two pages, so the highest page index is 1.
        list->setPatients(makePatients(10), 15);
        QSignalSpy requested(list, &LayeredPatientListDialog::pageRequested);
        // A page beyond the end is brought back to the last one: 5 becomes 1.
        list->setCurrentPage(5);
        QCOMPARE(list->currentPage(), 1);
        QCOMPARE(part<QComboBox>(list, "pageComboBox")->currentIndex(), 1);
        // A negative page is ignored and not raised to 0, so page 1 stays.
        list->setCurrentPage(-1);
        QCOMPARE(list->currentPage(), 1);
        QVERIFY(part<QPushButton>(list, "prevPageButton")->isEnabled());
        QVERIFY(!part<QPushButton>(list, "nextPageButton")->isEnabled());
        // Setting the page from code moves the controls but asks for nothing; requests are kept
        // for what the user does.
        QCOMPARE(requested.count(), 0);
    }

    void pagingRequests()
    {
        LayeredPatientListDialog* list = dialog();
        list->setPatients(makePatients(10), 25);
        // Setting the text alone starts no search, but the keyword travels with the next paging
        // request, blanks included.
        part<QLineEdit>(list, "searchLineEdit")->setText(" ada ");
        QSignalSpy requested(list, &LayeredPatientListDialog::pageRequested);
        auto* prev = part<QPushButton>(list, "prevPageButton");
        auto* next = part<QPushButton>(list, "nextPageButton");
        auto* combo = part<QComboBox>(list, "pageComboBox");

        prev->click();  // disabled on the first page
        QCOMPARE(requested.count(), 0);
        next->click();
        QCOMPARE(requested.count(), 1);
        // The arguments are the page counted from 0, the page size and the keyword.
        QCOMPARE(requested.last(), QList<QVariant>({1, 10, QString(" ada ")}));
        // The button also moves the page selector. That move must not raise a request of its own,
        // or one click would load twice.
        QCOMPARE(combo->currentIndex(), 1);
        combo->setCurrentIndex(1);  // already shown
        QCOMPARE(requested.count(), 1);
        // Page 2 is the last one for 25 patients, so the next button goes off as soon as the page
        // is chosen, without waiting for the rows.
        combo->setCurrentIndex(2);
        QCOMPARE(requested.count(), 2);
        QCOMPARE(requested.last().at(0).toInt(), 2);
        QVERIFY(!next->isEnabled());
        next->click();
        QCOMPARE(requested.count(), 2);
        prev->click();
        QCOMPARE(requested.last().at(0).toInt(), 1);
        // The old rows stay until the owner sends the new page.
        QCOMPARE(list->model()->rowCount(), 10);
    }

    // The largest total checks the rounding up as well: 2147483647 divided by ten leaves 7, so
    // there are 214748365 pages, and adding 9 before dividing would go beyond the range of an int.
    // That row leaves the dialog hidden, since laying out so many positions is not practical.
    void pageSelectorOfManyPages_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        // Show the dialog and open the selector's list (which lays out a
        // position per row when shown).
        QTest::addColumn<bool>("shown");
        QTest::newRow("ten pages") << 95 << 10 << true;
        QTest::newRow("a hundred thousand pages") << 1000000 << 100000 << true;
        // More pages than a list of items could hold.
        QTest::newRow("largest total") << std::numeric_limits<int>::max() << 214748365 << false;
    }

    void pageSelectorOfManyPages()
    {
        QFETCH(int, total);
        QFETCH(int, pages);
        QFETCH(bool, shown);
        LayeredPatientListDialog* list = dialog();
        list->setPatients(makePatients(10), total);
        if (shown)
            list->show();
        auto* combo = part<QComboBox>(list, "pageComboBox");
        QCOMPARE(list->totalPages(), pages);
        QCOMPARE(part<QLabel>(list, "totalPageLabel")->text(), QString::number(pages));
        QCOMPARE(combo->count(), pages);
        // First, middle and last entry stand for the rest: reading each of the hundred thousand
        // would take long and show nothing new. For ten pages these are the indexes 0, 5 and 9.
        for (const int index : {0, pages / 2, pages - 1}) {
            QCOMPARE(combo->itemText(index), QString::number(index + 1));
            QCOMPARE(combo->itemData(index, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        }
        // Filling the selector leaves it on the first page.
        QCOMPARE(combo->currentIndex(), 0);

        // Choosing the last page asks for it; the shown page is kept.
        QSignalSpy requested(list, &LayeredPatientListDialog::pageRequested);
        combo->setCurrentIndex(pages - 1);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.last(), QList<QVariant>({pages - 1, 10, QString()}));
        QCOMPARE(list->currentPage(), pages - 1);
        QVERIFY(!part<QPushButton>(list, "nextPageButton")->isEnabled());
        QVERIFY(part<QPushButton>(list, "prevPageButton")->isEnabled());

        if (shown) {
            combo->showPopup();
            // Showing the list may take a few turns of the event loop, so the test waits for it
            // before looking at the view.
            QVERIFY(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, 5000));
            // The open list offers all pages, not a shortened range, and starts at the chosen one.
            QCOMPARE(combo->view()->model()->rowCount(), pages);
            QCOMPARE(combo->view()->currentIndex().row(), pages - 1);
            combo->hidePopup();
        }

        // A smaller total takes the pages beyond it away and shows its last.
        list->setPatients(makePatients(5), 25);
        // 25 patients make three pages, so the current page, which was the last of many, has to
        // fall back to index 2.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), QString("3"));
        QCOMPARE(list->currentPage(), 2);
        QCOMPARE(combo->currentIndex(), 2);
        // Still the one request from above. Falling back to the last page happens while the owner
        // is delivering rows, and a request from it would start another load.
        QCOMPARE(requested.count(), 1);
    }

    void samePageAgainKeepsTheRows()
    {
        LayeredPatientListDialog* list = dialog();
        const QList<PatientEntity> page = makePatients(10);
        list->setPatients(page, 25);
        QStandardItemModel* model = list->model();
        int notices = 0;
        // One counter for the five ways in which a model can report a change. Even several changed
        // cells should reach the view as one notice, so that it updates once.
        const auto notice = [&notices] { ++notices; };
        connect(model, &QAbstractItemModel::rowsInserted, this, notice);
        connect(model, &QAbstractItemModel::rowsRemoved, this, notice);
        connect(model, &QAbstractItemModel::dataChanged, this, notice);
        connect(model, &QAbstractItemModel::modelReset, this, notice);
        connect(model, &QAbstractItemModel::layoutChanged, this, notice);

        // The same records again: the rows stay, the selection goes as with
        // new rows.
        selectRow(list, 3);
        QVERIFY(part<QPushButton>(list, "editButton")->isEnabled());
        list->setPatients(page, 25);
        QCOMPARE(notices, 0);
        // The current row is cleared even though the rows stayed, and the edit button goes off
        // with it. After a delivery the user has to choose again in either case.
        QVERIFY(!part<QTableView>(list, "tableView")->selectionModel()->currentIndex().isValid());
        QVERIFY(!part<QPushButton>(list, "editButton")->isEnabled());

        // Another page of the same length: its texts, told to the table once.
        QList<PatientEntity> next = page;
        // Rows 4 and 9 change in different columns. Telling the table cell by cell would give two
        // notices, where one is expected.
        next[4].setFirstName(QStringLiteral("Changed"));
        next[9].setExternalId(QStringLiteral("EXT-last"));
        list->setPatients(next, 25);
        QCOMPARE(notices, 1);
        QCOMPARE(model->item(4, 1)->text(), QString("Changed Last"));
        QCOMPARE(model->item(9, 0)->text(), QString("EXT-last"));
        // An untouched row keeps its text although it lies inside the same replaced page.
        QCOMPARE(model->item(0, 0)->text(), QString("EXT-p0"));

        // Shorter and longer pages keep their row order and cell texts.
        list->setPatients(makePatients(3), 25);
        QCOMPARE(model->rowCount(), 3);
        // Growing from three rows to seven adds rows behind those that were kept, so the loop
        // below checks kept and new rows alike.
        list->setPatients(makePatients(7), 25);
        QCOMPARE(model->rowCount(), 7);
        for (int row = 0; row < 7; ++row) {
            QCOMPARE(model->item(row, 0)->text(), QString("EXT-p%1").arg(row));
            QCOMPARE(model->item(row, 1)->text(), QString("First p%1 Last").arg(row));
            QCOMPARE(model->item(row, 5)->text(), QString("doctor"));
            QCOMPARE(model->item(row, 2)->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
        }

        // A new day changes the ages of the same records.
        PatientEntity born = makePatient("b");
        // The 24th birthday is on 16 June 2024, one day after the fixed today, so the age is still
        // 23.
        born.setBirthDate(QStringLiteral("2000-06-16"));
        list->setPatients({born}, 1);
        QCOMPARE(model->item(0, 3)->text(), QString("23"));
        m_clock->set(QDateTime(QDate(2024, 6, 16), QTime(10, 0)));
        // The record is the same as before and just the date has moved. Comparing records alone
        // would take the page for unchanged and leave 23 in the table, so the comparison has to
        // take in what the cells show.
        list->setPatients({born}, 1);
        QCOMPARE(model->item(0, 3)->text(), QString("24"));
    }

    void searchStartsOnlyOnReturn()
    {
        LayeredPatientListDialog* list = dialog();
        list->setPatients(makePatients(10), 25);
        // Leaves the first page on purpose, to show that a search goes back to page 0. A page
        // number of the old result means nothing in the new one.
        list->setCurrentPage(2);
        QSignalSpy requested(list, &LayeredPatientListDialog::pageRequested);
        auto* search = part<QLineEdit>(list, "searchLineEdit");
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(requested.count(), 1);
        // An empty keyword is a valid search too; it brings back the full list.
        QCOMPARE(requested.last(), QList<QVariant>({0, 10, QString()}));
        QCOMPARE(list->currentPage(), 0);

        QTest::keyClicks(search, "Ada ");
        // Typing does not ask for anything, so there is no load for each letter.
        QCOMPARE(requested.count(), 1);
        // The Enter key of the number pad has its own key code and must work like Return.
        QTest::keyClick(search, Qt::Key_Enter);
        QCOMPARE(requested.count(), 2);
        QCOMPARE(requested.last().at(2).toString(), QString("Ada "));

        QSignalSpy edited(search, &QLineEdit::textChanged);
        list->setSearchText("Bob");
        QCOMPARE(search->text(), QString("Bob"));
        // setSearchText() changes the field without its textChanged signal, so a text set by the
        // owner cannot be mistaken for typing.
        QCOMPARE(edited.count(), 0);
        QCOMPARE(requested.count(), 2);
    }

    void refreshKeepsThePage()
    {
        LayeredPatientListDialog* list = dialog();
        list->setPatients(makePatients(10), 25);
        list->setCurrentPage(1);
        list->setSearchText("x");
        QSignalSpy refresh(list, &LayeredPatientListDialog::refreshRequested);
        QSignalSpy requested(list, &LayeredPatientListDialog::pageRequested);
        part<QPushButton>(list, "refreshButton")->click();
        QCOMPARE(refresh.count(), 1);
        // A refresh has its own signal with the same arguments as a page request, so the owner can
        // tell it from paging and ask for fresh data.
        QCOMPARE(refresh.last(), QList<QVariant>({1, 10, QString("x")}));
        QCOMPARE(requested.count(), 0);
        QCOMPARE(list->currentPage(), 1);
    }

    void loadingDisablesEverything()
    {
        LayeredPatientListDialog* list = dialog();
        list->setPatients(makePatients(10), 25);
        // The middle of three pages, where both paging buttons are enabled. On page 0 the previous
        // button would be off anyway and would prove nothing about loading.
        list->setCurrentPage(1);
        selectRow(list, 0);
        QVERIFY(part<QPushButton>(list, "editButton")->isEnabled());
        list->setLoading(true);
        for (const char* name : {"refreshButton", "addButton", "editButton", "deleteButton", "prevPageButton",
                                 "nextPageButton"})
            QVERIFY2(!part<QPushButton>(list, name)->isEnabled(), name);
        QVERIFY(!part<QComboBox>(list, "pageComboBox")->isEnabled());
        QVERIFY(!part<QTableView>(list, "tableView")->isEnabled());
        QVERIFY(!part<QLineEdit>(list, "searchLineEdit")->isEnabled());
        list->setLoading(false);
        // The edit and delete buttons are left out here, as they depend on the current row and not
        // just on the end of loading.
        for (const char* name : {"refreshButton", "addButton", "prevPageButton", "nextPageButton"})
            QVERIFY2(part<QPushButton>(list, name)->isEnabled(), name);
        QVERIFY(part<QTableView>(list, "tableView")->isEnabled());
    }

    void statusTextIsTheTableToolTip()
    {
        LayeredPatientListDialog* list = dialog();
        auto* table = part<QTableView>(list, "tableView");
        // The text goes to the tool tip and replaces the one before; an empty text takes the tool
        // tip away.
        list->setStatusText("Patient data source is unavailable");
        QCOMPARE(table->toolTip(), QString("Patient data source is unavailable"));
        list->setStatusText("other");
        QCOMPARE(table->toolTip(), QString("other"));
        list->setStatusText(QString());
        QVERIFY(table->toolTip().isEmpty());
    }

    // Editing needs an administrator or the patient's creator. Deleting needs the same, and in
    // addition the patient must not be open in the workspace, which holds for administrators too.
    void whoMayEditAndDelete_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<qint64>("creator");
        QTest::addColumn<bool>("openInWorkspace");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::newRow("administrator, another's patient") << true << qint64(9) << false << true << true;
        QTest::newRow("administrator, open patient") << true << qint64(9) << true << true << false;
        QTest::newRow("creator") << false << qint64(5) << false << true << true;
        QTest::newRow("creator, open patient") << false << qint64(5) << true << true << false;
        QTest::newRow("another user's patient") << false << qint64(9) << false << false << false;
    }

    void whoMayEditAndDelete()
    {
        QFETCH(bool, admin);
        QFETCH(qint64, creator);
        QFETCH(bool, openInWorkspace);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        // The signed-in uid is 5, so creator 5 means the user's own patient and creator 9 another
        // user's.
        signInAs(admin, 5);
        QList<PatientEntity> patients{makePatient("a", creator), makePatient("b", creator)};
        // Opens the second patient, the one in row 1, before the dialog is made.
        if (openInWorkspace)
            GlobalConfig::instance().setCurrentPatientInfo(patients[1]);
        LayeredPatientListDialog* list = dialog();
        list->setPatients(patients, 2);
        selectRow(list, 1);
        QCOMPARE(part<QPushButton>(list, "editButton")->isEnabled(), edit);
        QCOMPARE(part<QPushButton>(list, "deleteButton")->isEnabled(), remove);
        // Another row is never blocked by the open patient.
        selectRow(list, 0);
        // Compared with edit and not with remove: for a patient that is not open, the rights to
        // edit and to delete are the same.
        QCOMPARE(part<QPushButton>(list, "deleteButton")->isEnabled(), edit);
    }

    void editAsksForTheCurrentRow()
    {
        LayeredPatientListDialog* list = dialog();
        list->setPatients(makePatients(3), 3);
        QSignalSpy editing(list, &LayeredPatientListDialog::editRequested);
        selectRow(list, 2);
        part<QPushButton>(list, "editButton")->click();
        QCOMPARE(editing.count(), 1);
        // The signal carries the patient's id, not the row number. Row 2 holds p2.
        QCOMPARE(editing.last().at(0).toString(), QString("p2"));
    }

    // The buttons of this question are the other way round from what one might expect: Delete is
    // the reject button and Cancel the accept button. Code that takes "accepted" for a yes would
    // delete on Cancel. The answer 0 stands for a box closed without either button.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Delete") << int(CommonMessageBox::RejectButton) << true;
        QTest::newRow("Cancel") << int(CommonMessageBox::AcceptButton) << false;
        QTest::newRow("closed") << 0 << false;
    }

    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        LayeredPatientListDialog* list = dialog();
        list->setPatients(makePatients(3), 3);
        QSignalSpy deleting(list, &LayeredPatientListDialog::deleteRequested);
        selectRow(list, 1);
        MessageBoxScript boxes;
        // The answer has to be set before the click, because the click returns only when the
        // question has been dealt with.
        boxes.answer(answer);
        part<QPushButton>(list, "deleteButton")->click();
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.errors().isEmpty());
        const MessageBoxScript::Box box = boxes.boxes().first();
        QCOMPARE(box.title, QString("Delete"));
        QCOMPARE(box.buttonMask, 12);
        QVERIFY(box.buttons.contains("Cancel") && box.buttons.contains("Delete"));
        QVERIFY(box.lines.join('\n').contains("All data under this patient will be deleted permanently."));
        // The dialog deletes nothing itself; it just asks its owner to, and just after the Delete
        // button was chosen.
        QCOMPARE(deleting.count(), deleted ? 1 : 0);
        if (deleted)
            QCOMPARE(deleting.last().at(0).toString(), QString("p1"));
    }

    void returnToHomeWhileAskingDeletesNothing()
    {
        LayeredPatientListDialog* list = dialog();
        list->setPatients(makePatients(3), 3);
        QSignalSpy deleting(list, &LayeredPatientListDialog::deleteRequested);
        selectRow(list, 0);
        MessageBoxScript boxes;
        // Gives no answer and posts the return to the main screen while the question is open. The
        // click below must still come back, and leaving this way must count as a no.
        boxes.leaveOpen([](CommonMessageBox*) { EventManager::instance().postEvent("EVENT_BACKTO_MAIN"); });
        part<QPushButton>(list, "deleteButton")->click();
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(deleting.count(), 0);
    }

    void doubleClickOpensTheRow()
    {
        LayeredPatientListDialog* list = dialog();
        list->show();
        // The rows get their real places on the screen only once the window is shown, and the
        // mouse position below is worked out from them.
        QVERIFY(QTest::qWaitForWindowExposed(list));
        list->setPatients(makePatients(3), 3);
        QSignalSpy opened(list, &LayeredPatientListDialog::examRequested);
        auto* table = part<QTableView>(list, "tableView");
        const QRect cell = table->visualRect(table->model()->index(2, 4));
        // A cell outside the visible area could not be hit, and the test would then fail for the
        // wrong reason.
        QVERIFY(table->viewport()->rect().contains(cell.center()));
        // A real double click begins with a single one. The count below shows that the single
        // click alone does not open the patient.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(opened.count(), 1);
        // Opening passes the whole patient, where editing and deleting pass just the id. A click
        // in the activity column opens the row as well.
        QCOMPARE(opened.last().at(0).value<PatientEntity>().id(), QString("p2"));
    }

    void closingDeletesTheDialog()
    {
        LayeredPatientListDialog* list = dialog();
        list->show();
        part<QPushButton>(list, "closeButton")->click();
        // The dialog is not deleted inside the click but later by the event loop, so the test
        // waits for the pointer to turn null.
        QTRY_VERIFY(m_dialog.isNull());
    }
};

TESSARA_TEST_MAIN(TestPatientListDialog)
#include "test_patient_list_dialog.moc"
