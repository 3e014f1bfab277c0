// The patient list state and its binder: signals only on real changes, the
// selection following its row, and the list dialog mirroring the store and
// asking the coordinator for pages.

#include "modules/patient/LayeredPatientListDialog.h"
#include "modules/patient/PatientCoordinator.h"
#include "modules/patient/PatientListBinder.h"
#include "modules/patient/PatientStore.h"

#include "support/TestMain.h"

#include <QSignalSpy>
#include <QStringList>

namespace {

// Apart from the id, the external ID and the first name, the fields are constants, so two rows
// built from the same arguments hold equal values. Tests build a fresh row for each use and
// thereby check that records are compared by value. row("a") gets the external ID "X-a".
PatientEntity row(const QString& id, const QString& firstName = QStringLiteral("Ada"))
{
    PatientEntity p;
    p.setId(id);
    p.setExternalId(QStringLiteral("X-") + id);
    p.setFirstName(firstName);
    p.setLastName(QStringLiteral("Lind"));
    p.setLastActivityAt(QStringLiteral("2024-01-01T00:00:00.000Z"));
    p.setCreatedAt(QStringLiteral("2024-01-01T00:00:00.000Z"));
    p.setUpdatedAt(QStringLiteral("2024-01-01T00:00:00.000Z"));
    return p;
}

// Records the order of the store's signals.
struct SignalLog
{
    // One list for all four signals keeps their relative order, which a separate QSignalSpy for
    // each signal would not show.
    QStringList names;
    // The connections have no context object, so they last as long as the store and write into
    // this log: no signal may fire once the log is gone. Create the log after the setup calls, or
    // their signals are recorded too.
    explicit SignalLog(PatientStore& store)
    {
        QObject::connect(&store, &PatientStore::patientsChanged, [this] { names << "patients"; });
        QObject::connect(&store, &PatientStore::paginationChanged, [this] { names << "pagination"; });
        QObject::connect(&store, &PatientStore::selectedPatientChanged, [this] { names << "selected"; });
        QObject::connect(&store, &PatientStore::listStateChanged, [this] { names << "state"; });
    }
};

}  // namespace

class TestPatientStore : public QObject
{
    Q_OBJECT

private slots:
    void samePageSignalsNothing();
    void changedFieldSignals_data();
    void changedFieldSignals();
    void pageWithoutSelectionClearsIt();
    void selectionFollowsChangedRow();
    void removeAndReplace();
    void queryAndStateSignalOnlyOnChange();
    void binderMirrorsStoreAndForwardsRequests();
    void binderWithoutCoordinatorStaysUnbound();
};

void TestPatientStore::samePageSignalsNothing()
{
    PatientStore store;
    store.setPatients({row("a"), row("b")}, 2);
    store.setSelectedPatient(row("a"));
    SignalLog log(store);
    store.setPatients({row("a"), row("b")}, 2);
    QCOMPARE(log.names, QStringList());
    store.setPatients({row("a"), row("b")}, 3);  // the total alone is a change
    QCOMPARE(log.names, QStringList{"patients"});
}

void TestPatientStore::changedFieldSignals_data()
{
    QTest::addColumn<int>("field");
    // The bound must match the cases of the switch in changedFieldSignals, 0 to 13. A number
    // without a case would leave b equal to a and fail at the samePatientRecord check.
    for (int i = 0; i < 14; ++i)
        QTest::newRow(qPrintable(QString::number(i))) << i;
}

void TestPatientStore::changedFieldSignals()
{
    QFETCH(int, field);
    PatientEntity a = row("a");
    PatientEntity b = a;
    switch (field) {
    case 0: b.setId("z"); break;
    case 1: b.setCreatedAt("2020-01-01"); break;
    case 2: b.setUpdatedAt("2020-01-01"); break;
    case 3: b.setLastActivityAt("2020-01-01"); break;
    case 4: b.setIsDeleted(true); break;
    case 5: b.setExternalId("other"); break;
    case 6: b.setFirstName("other"); break;
    case 7: b.setLastName("other"); break;
    case 8: b.setGender("male"); break;
    case 9: b.setBirthDate("1990-01-01"); break;
    case 10: b.setCreatedBy("other"); break;
    case 11: b.setCreatedById(99); break;
    case 12: b.setNotes("other"); break;
    case 13: b.setIsShared(true); break;
    }
    // The comparison is checked on its own first, so a field that samePatientRecord ignores fails
    // here and not as a missing signal further down.
    QVERIFY(!samePatientRecord(a, b));
    PatientStore store;
    store.setPatients({a}, 1);
    // Attached after the first page, so the one signal counted comes from the second. The total
    // stays 1, which leaves the changed field as the only difference between the pages.
    QSignalSpy changed(&store, &PatientStore::patientsChanged);
    store.setPatients({b}, 1);
    QCOMPARE(changed.count(), 1);
}

void TestPatientStore::pageWithoutSelectionClearsIt()
{
    PatientStore store;
    store.setPatients({row("a")}, 1);
    store.setSelectedPatient(row("a"));
    SignalLog log(store);
    store.setPatients({row("b")}, 1);
    // The order counts as well: the new rows are announced before the selection that was lost with
    // the old ones.
    QCOMPARE(log.names, (QStringList{"patients", "selected"}));
    // An empty id is how the store reports that nothing is selected.
    QCOMPARE(store.selectedPatient().id(), QString());
}

void TestPatientStore::selectionFollowsChangedRow()
{
    PatientStore store;
    store.setPatients({row("a")}, 1);
    store.setSelectedPatient(row("a"));
    // The id is the same and the first name is not, so the selection has to be matched by id and
    // take over the new row's values.
    store.setPatients({row("a", "Renamed")}, 1);
    QCOMPARE(store.selectedPatient().firstName(), QStringLiteral("Renamed"));
}

void TestPatientStore::removeAndReplace()
{
    PatientStore store;
    // The total of 0 is deliberately lower than the two rows: taking one off would give -1 if the
    // store did not stop at 0.
    store.setPatients({row("a"), row("b")}, 0);
    store.setSelectedPatient(row("b"));
    SignalLog log(store);
    QVERIFY(!store.removePatient("missing"));
    QCOMPARE(log.names, QStringList());
    QVERIFY(store.removePatient("b"));
    QCOMPARE(log.names, (QStringList{"patients", "selected"}));
    QCOMPARE(store.totalCount(), 0);  // never below 0
    QCOMPARE(store.patients().size(), 1);

    log.names.clear();
    QVERIFY(!store.replacePatient(row("missing")));
    QVERIFY(store.replacePatient(row("a")));  // same record: no signal
    QCOMPARE(log.names, QStringList());
    // The selected "b" is already removed, so replacing "a" touches no selection and "patients" is
    // the only signal.
    QVERIFY(store.replacePatient(row("a", "New")));
    QCOMPARE(log.names, QStringList{"patients"});
    QCOMPARE(store.findPatient("a").firstName(), QStringLiteral("New"));
    QCOMPARE(store.findPatient("missing").id(), QString());
}

void TestPatientStore::queryAndStateSignalOnlyOnChange()
{
    PatientStore store;
    SignalLog log(store);
    // These are the values a new store starts with, so setting them again is no change.
    store.setQuery(0, 10, QString());
    store.setListState({false, QString()});
    QCOMPARE(log.names, QStringList());
    store.setQuery(0, 10, QStringLiteral("li"));
    store.setListState({true, QString()});
    store.setListState({true, QString()});
    QCOMPARE(log.names, (QStringList{"pagination", "state"}));
}

void TestPatientStore::binderMirrorsStoreAndForwardsRequests()
{
    PatientStore store;
    // The store is filled before the binder exists, so bind() has to copy the present state and
    // not just connect to later changes.
    store.setQuery(1, 10, QStringLiteral("ad"));
    store.setPatients({row("a"), row("b")}, 12);
    PatientCoordinator coordinator(&store, nullptr, nullptr);
    auto* dialog = new LayeredPatientListDialog;
    PatientListBinder binder(dialog, &store, &coordinator);
    binder.bind();
    binder.bind();
    QVERIFY(binder.isBound());
    QCOMPARE(dialog->patients().size(), 2);
    QCOMPARE(dialog->totalCount(), 12);
    QCOMPARE(dialog->currentPage(), 1);

    // A failed load: the error becomes the table's tool tip, rows stay.
    store.setListState({true, QString()});
    QVERIFY(dialog->isLoading());
    store.setListState({false, QStringLiteral("Patient data source is unavailable")});
    QVERIFY(!dialog->isLoading());
    QCOMPARE(dialog->statusText(), QStringLiteral("Patient data source is unavailable"));
    QCOMPARE(dialog->patients().size(), 2);

    store.setPatients({row("c")}, 1);
    QCOMPARE(dialog->patients().size(), 1);

    // The dialog keeps the single row "c" after this, although the store moves on to three rows.
    binder.unbind();
    store.setPatients({row("d"), row("e"), row("f")}, 3);
    QCOMPARE(dialog->patients().size(), 1);  // no longer mirrored
    // The dialog has no parent, so the test owns it. It is deleted after unbind() and while the
    // binder is still in scope.
    delete dialog;
}

void TestPatientStore::binderWithoutCoordinatorStaysUnbound()
{
    PatientStore store;
    store.setPatients({row("a")}, 1);
    auto* dialog = new LayeredPatientListDialog;
    PatientListBinder binder(dialog, &store, nullptr);
    binder.bind();
    // Without a coordinator bind() does nothing at all: the store's row is not copied to the
    // dialog either.
    QVERIFY(!binder.isBound());
    QCOMPARE(dialog->patients().size(), 0);
    delete dialog;
}

TESSARA_TEST_MAIN(TestPatientStore)
#include "test_patient_list_store.moc"
