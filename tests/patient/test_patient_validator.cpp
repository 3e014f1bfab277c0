// The patient field checks: the rule table in its order, the birth-date
// range up to an injected "today", and the external-id conflict rules of
// create and update.

#include "modules/patient/PatientValidator.h"

#include "support/TestMain.h"

namespace {

// Two rows of fields_data sit on this border: 2024-06-15 passes and 2024-06-16 fails.
const QDate kToday(2024, 6, 15);

// Passes all field rules, so a test that starts from it and changes one thing knows what caused
// the failure. Its record ID "p-1" is what the update rows compare with.
PatientEntity filled()
{
    PatientEntity p;
    p.setId(QStringLiteral("p-1"));
    p.setExternalId(QStringLiteral("P-001"));
    p.setFirstName(QStringLiteral("Ada"));
    p.setLastName(QStringLiteral("Lind"));
    p.setBirthDate(QStringLiteral("2000-05-17"));
    return p;
}

// Keeps the external ID "P-001" and changes only the record ID. It plays the patient already
// stored under that external ID.
PatientEntity storedWithId(const QString& id)
{
    PatientEntity p = filled();
    p.setId(id);
    return p;
}

}  // namespace

class TestPatientValidator : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void allBlankFailsOnTheFirstRule();
    void createRefusesTakenExternalId();
    void update_data();
    void update();
    void todayComesFromTheInjectedSource();
};

// Codes 1 to 5 follow the order of the rules: external ID, first name, last name, birth date
// missing, birth date invalid. Each failing row breaks a single rule, and code 0 goes with an
// empty message. Blank text counts as missing, while blanks around a good ID or date are accepted.
void TestPatientValidator::fields_data()
{
    QTest::addColumn<QString>("externalId");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("birthDate");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    const QString ok;
    QTest::newRow("all set, blanks around the id") << " P-1 " << "Ada" << "Lind" << "2000-05-17" << 0 << ok;
    QTest::newRow("blank id") << "   " << "Ada" << "Lind" << "2000-05-17" << 1 << "Patient external ID is required";
    QTest::newRow("blank first name") << "P-1" << " " << "Lind" << "2000-05-17" << 2
                                      << "Patient first name is required";
    QTest::newRow("blank last name") << "P-1" << "Ada" << "" << "2000-05-17" << 3 << "Patient last name is required";
    QTest::newRow("blank birth date") << "P-1" << "Ada" << "Lind" << "  " << 4 << "Patient birth date is required";
    // Month and day need two digits: "2000-5-17" names a real day but is still refused.
    QTest::newRow("9 characters") << "P-1" << "Ada" << "Lind" << "2000-5-17" << 5 << "Patient birth date is invalid";
    QTest::newRow("short month and day") << "P-1" << "Ada" << "Lind" << "2023-2-3" << 5
                                         << "Patient birth date is invalid";
    // The form of the text is right here, so the day must also be checked against the calendar.
    QTest::newRow("no such day") << "P-1" << "Ada" << "Lind" << "2023-02-30" << 5 << "Patient birth date is invalid";
    QTest::newRow("before 1900") << "P-1" << "Ada" << "Lind" << "1899-12-31" << 5 << "Patient birth date is invalid";
    QTest::newRow("first day of 1900") << "P-1" << "Ada" << "Lind" << "1900-01-01" << 0 << ok;
    QTest::newRow("today") << "P-1" << "Ada" << "Lind" << "2024-06-15" << 0 << ok;
    QTest::newRow("tomorrow") << "P-1" << "Ada" << "Lind" << "2024-06-16" << 5 << "Patient birth date is invalid";
    QTest::newRow("blanks around a good date") << "P-1" << "Ada" << "Lind" << " 2000-05-17 " << 0 << ok;
    QTest::newRow("other format") << "P-1" << "Ada" << "Lind" << "17.05.2000" << 5 << "Patient birth date is invalid";
}

// The result's ok flag, code and message are checked together, so they cannot drift apart: ok goes
// with code 0.
void TestPatientValidator::fields()
{
    QFETCH(QString, externalId);
    QFETCH(QString, firstName);
    QFETCH(QString, lastName);
    QFETCH(QString, birthDate);
    QFETCH(int, code);
    QFETCH(QString, message);

    PatientEntity p;
    p.setExternalId(externalId);
    p.setFirstName(firstName);
    p.setLastName(lastName);
    p.setBirthDate(birthDate);
    const PatientValidator validator([] { return kToday; });
    const ValidationResult result = validator.validateFields(p);
    QCOMPARE(result.ok, code == 0);
    QCOMPARE(result.code, code);
    QCOMPARE(result.message, message);
    // Creating with no patient of that id stored gives the same answer.
    const ValidationResult create = validator.validateForCreate(p, PatientEntity());
    QCOMPARE(create.code, code);
}

// With all fields blank, several rules are broken at once. Code 1 shows that checking stops at the
// first broken rule in order.
void TestPatientValidator::allBlankFailsOnTheFirstRule()
{
    const ValidationResult result = PatientValidator([] { return kToday; }).validateFields(PatientEntity());
    QVERIFY(!result.ok);
    QCOMPARE(result.code, 1);
}

void TestPatientValidator::createRefusesTakenExternalId()
{
    const PatientValidator validator([] { return kToday; });
    PatientEntity fresh = filled();
    // A patient about to be created has no record ID yet, so any stored patient with its external
    // ID is another one.
    fresh.setId(QString());
    const ValidationResult result = validator.validateForCreate(fresh, storedWithId(QStringLiteral("other")));
    QVERIFY(!result.ok);
    QCOMPARE(result.code, 6);
    QCOMPARE(result.message, QStringLiteral("Patient external ID already exists"));
    // A field fault is reported before the conflict.
    fresh.setFirstName(QString());
    // Both the blank first name (2) and the taken external ID (6) apply now, and the field rule
    // wins.
    QCOMPARE(validator.validateForCreate(fresh, storedWithId(QStringLiteral("other"))).code, 2);
}

void TestPatientValidator::update_data()
{
    QTest::addColumn<QString>("existingId");
    QTest::addColumn<int>("code");
    // An empty ID leads to a default PatientEntity in the test, which means that no stored patient
    // uses the external ID.
    QTest::newRow("id not used") << QString() << 0;
    QTest::newRow("unchanged id of the same record") << "p-1" << 0;
    QTest::newRow("id of another patient") << "p-2" << 6;
}

// The updated patient is always "p-1". If the stored holder of the external ID is "p-1" too, the
// patient found itself and may keep its ID; "p-2" is somebody else and gives code 6.
void TestPatientValidator::update()
{
    QFETCH(QString, existingId);
    QFETCH(int, code);
    const PatientEntity existing = existingId.isEmpty() ? PatientEntity() : storedWithId(existingId);
    const ValidationResult result = PatientValidator([] { return kToday; }).validateForUpdate(filled(), existing);
    QCOMPARE(result.code, code);
    QCOMPARE(result.ok, code == 0);
}

void TestPatientValidator::todayComesFromTheInjectedSource()
{
    QDate today(2010, 1, 1);
    // The date is captured by reference, so changing the variable changes what the validator is
    // told. The same validator first refuses and then accepts 2010-01-02, which shows that it asks
    // for today at each check and does not keep the date from its construction. An application
    // left running past midnight depends on that.
    const PatientValidator validator([&today] { return today; });
    QVERIFY(!validator.isValidBirthDate(QStringLiteral("2010-01-02")));
    today = QDate(2010, 1, 2);
    QVERIFY(validator.isValidBirthDate(QStringLiteral("2010-01-02")));
}

TESSARA_TEST_MAIN(TestPatientValidator)
#include "test_patient_validator.moc"
