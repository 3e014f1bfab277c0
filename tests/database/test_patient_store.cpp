// The patient store on a real cache: soft delete that frees the external
// id, the visible-patients page and its count (order, paging, keyword,
// reserved rows, visibility), the activity order over mixed UTC offsets
// against the order julianday(last_activity_at, 'utc') gives, the last
// activity that only moves forward, and the numeric suffix of refused keys.
//
// Runs in a zone west of UTC (set in initTestCase), so texts without an
// offset are read as local time and move against the others.

#include "ClinicalFixture.h"

#include "database/ClinicalSchema.h"

#include "support/TestMain.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

using namespace clinicalfixture;

namespace {

// Shorthand for the one shared PatientDao. It holds no cache handle of its own here, so it can be
// called before and after the cache is reopened.
PatientDao& dao()
{
    return PatientDao::instance();
}

// The list exactly as the order of the patient list is defined: newest
// activity instant first, then external id; without reserved online creates.
QString definedOrderSql(const QString& extraConditions = QString())
{
    // This is the yardstick for searchPage and countVisible: it sorts by julianday on the stored
    // text instead of reading activity_sort_key, so a wrong key shows up as a different order. A
    // text that is no time gives NULL, which SQLite puts last under DESC. The extra conditions are
    // pasted straight behind the NOT EXISTS, so they must begin with " AND".
    return QStringLiteral(
               "SELECT id FROM patients WHERE is_deleted = 0 AND NOT EXISTS (SELECT 1 FROM sync_registry sr WHERE "
               "sr.entity_type = 'patients' AND sr.local_id = patients.id AND sr.sync_status = 'online_reserved' AND "
               "sr.request_status = 'pending_create')")
           + extraConditions + QStringLiteral(" ORDER BY julianday(last_activity_at, 'utc') DESC, external_id ASC");
}

// Runs the statement past the DAO and keeps the first column of each row as text, in the order of
// the statement. Queries that need several columns have to join them into one, as the two row
// dumps below do.
QStringList idsBy(const QString& sql, const QVariantMap& params = {})
{
    QStringList ids;
    QSqlQuery query = db().executeQuery(sql, params);
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

// Looks the patients up one by one and keeps the order given, so a failed comparison prints
// readable external ids instead of generated ones. Soft-deleted patients are found as well.
QStringList externalIdsOf(const QStringList& ids)
{
    QStringList external;
    for (const QString& id : ids)
        external << dao().findById(id).externalId();
    return external;
}

// Stores a patient with exactly this activity text, readable as a time or not, and returns its id.
// An empty string means that the create failed, and callers check for that.
QString createWithActivity(const QString& externalId, const QString& activity, qint64 creator = kOwner)
{
    PatientEntity p = patient(externalId);
    p.setLastActivityAt(activity);
    p.setCreatedById(creator);
    return dao().createWithSync(p) ? p.id() : QString();
}

// Every page of `size` in turn, joined.
QStringList pagedIds(int size, const QString& keyword, qint64 user)
{
    QStringList ids;
    // Stops at the first empty page, so one more page is read than holds rows: 11 rows in pages of
    // 3 take pages 0 to 3 and an empty page 4. A query error ends the loop too and leaves a
    // shorter list, which then fails the caller's comparison.
    for (int page = 0;; ++page) {
        bool ok = false;
        const QList<PatientEntity> rows = dao().searchPage(page, size, keyword, user, &ok);
        if (!ok || rows.isEmpty())
            break;
        ids << idsOf(rows);
    }
    return ids;
}

// The keyword condition exactly as the search defines it, and the
// visibility of an ordinary user.
const QString kLikeCondition = QStringLiteral(
    " AND (first_name LIKE :k OR last_name LIKE :k OR gender LIKE :k OR external_id LIKE :k)");
// The named parameter :u stands twice in the text but is bound once. EXISTS yields one answer per
// patient, so a patient that is both the user's own and marked visible is listed once.
const QString kVisibleTo = QStringLiteral(
    " AND (created_by_id = :u OR EXISTS (SELECT 1 FROM patient_visibility pv WHERE pv.owner_uid = :u AND "
    "pv.patient_id = patients.id AND pv.visible = 1))");

// The ids the LIKE statement lists for the keyword, in the list's order.
QStringList likeIds(const QString& keyword, qint64 user)
{
    // The keyword goes between the outer percent signs unescaped, so a % or _ typed by the user
    // stays a wildcard: "50%ff" becomes "%50%ff%", which matches both "50%off" and "500ff".
    QVariantMap params{{QStringLiteral("k"), QStringLiteral("%") + keyword + QStringLiteral("%")}};
    // User 0 stands for the unrestricted list. The parameter u is bound only when kVisibleTo, the
    // condition that names it, is part of the statement.
    if (user != 0)
        params.insert(QStringLiteral("u"), user);
    return idsBy(definedOrderSql(kLikeCondition + (user != 0 ? kVisibleTo : QString())), params);
}

// The keyword index's rows and the patients' searched columns, row by row.
QStringList keywordIndexRows()
{
    // Joins the rowid and the four searched columns into one text, because idsBy reads a single
    // column. The table name goes in through arg, since SQL parameters can stand for values but
    // not for identifiers.
    return idsBy(QStringLiteral("SELECT rowid || '|' || first_name || '|' || last_name || '|' || gender || '|' || "
                                "external_id FROM %1 ORDER BY rowid")
                     .arg(quordb::patientKeywordIndexTable()));
}
// Has the same shape and order as keywordIndexRows, so the two lists are equal exactly when the
// index holds a matching entry under the same rowid for each patient. Deleted patients are
// included, because the index keeps them too.
QStringList patientSearchedColumns()
{
    return idsBy(QStringLiteral("SELECT rowid || '|' || first_name || '|' || last_name || '|' || gender || '|' || "
                                "external_id FROM patients ORDER BY rowid"));
}

// Patients whose names differ from the keywords below in letter case, hold
// the wildcard characters themselves, carry non-ASCII letters (whose case
// LIKE keeps apart and the index folds), or letters the index folds onto
// ASCII ones (the Kelvin sign onto k). Creator 7 or 12; some are visible to
// user 12, one is deleted, one is a reserved online create.
bool writeKeywordFixture()
{
    // UTF-16 literals keep the non-ASCII letters independent of the character set the compiler
    // uses for narrow strings.
    struct Row
    {
        const char16_t* externalId;
        const char16_t* first;
        const char16_t* last;
        const char16_t* gender;
        qint64 creator;
        bool visibleTo12;
    };
    // The rows come in near pairs, so that one keyword tells them apart or joins them. W-1 and W-2
    // both match "a_b", because the underscore also accepts the x of "axb". D-1 and R-1 share the
    // first name of K-2, so "kel" would list them if the deleted or reserved state were ignored.
    static const Row rows[] = {
        {u"P-00123", u"\u00d6lund", u"Berg", u"female", 7, true},
        {u"p-00124", u"\u00f6lund", u"berg", u"male", 12, false},
        {u"K-1", u"\u212aelvin", u"Smith", u"male", 7, true},
        {u"K-2", u"Kelvin", u"SMITH", u"other", 7, false},
        {u"S-1", u"Strau\u00df", u"Wei\u00df", u"male", 12, false},
        {u"S-2", u"STRASSE", u"weiss", u"F", 7, true},
        {u"J-1", u"Jos\u00e9", u"\u00c1lvarez", u"male", 7, true},
        {u"J-2", u"JOS\u00c9", u"alvarez", u"M", 7, false},
        {u"C-1", u"\u5f20\u4f1f", u"\u738b", u"female", 7, true},
        {u"W-1", u"50%off", u"a_b", u"other", 7, true},
        {u"W-2", u"500ff", u"axb", u"other", 12, false},
        {u"L-1", u"\u017ftar", u"Star", u"female", 7, false},
        {u"T-1", u"\u0130stanbul", u"istanbul", u"male", 7, true},
        {u"Q-1", u"O'Hara", u"Quote\"d", u"female", 7, true},
        {u"E-1", u"\U0001F600face", u"Zo\u00eb", u"female", 7, true},
        {u"D-1", u"Kelvin", u"Deleted", u"male", 7, true},
        {u"R-1", u"Kelvin", u"Reserved", u"male", 7, true},
        {u"N-12", u"Anna5", u"5th", u"F", 12, false},
    };
    // The order of steps within a row matters: the visibility row is written while the patient is
    // still live, and only then is D-1 deleted or R-1 reserved. User 12 thus has a visible row for
    // both, and their own state is what must keep them off the list.
    for (const Row& row : rows) {
        PatientEntity p = patient(QString::fromUtf16(row.externalId), QString::fromUtf16(row.first),
                                  QString::fromUtf16(row.last));
        p.setGender(QString::fromUtf16(row.gender));
        p.setCreatedById(row.creator);
        if (!PatientDao::instance().createWithSync(p))
            return false;
        if (row.visibleTo12 && !PatientDao::instance().upsertVisibility(p.id(), 12, 1))
            return false;
        if (p.externalId() == QLatin1String("D-1") && !PatientDao::instance().deleteWithSync(p.id()))
            return false;
        // Changes the registry row of the patient just created. Both columns are needed, since the
        // list leaves out a reserved create but keeps a reserved update.
        if (p.externalId() == QLatin1String("R-1")
            && !setRegistry(QStringLiteral("patients"), p.id(),
                            QStringLiteral("sync_status = 'online_reserved', request_status = 'pending_create'")))
            return false;
    }
    return true;
}

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it, and repeats
// this for each row of a _data slot. Tests therefore share no cache contents, only the
// process-wide singletons that cleanup puts back. The class is declared in a .cpp file, which is
// why the generated .moc file is included at the end.
class TestPatientStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void softDeleteFreesExternalId();
    void removeByIdCascadesToChildren();
    void pageOrderEqualsDefinedOrderOverMixedOffsets();
    void migrationFillsSortKeyOfExistingRows();
    void pageSkipsWholePagesAndBreaksTiesByExternalId();
    void reservedOnlineCreatesAreNeitherListedNorCounted();
    void keyword_data();
    void keyword();
    void keywordIndexGivesTheRowsOfLike_data();
    void keywordIndexGivesTheRowsOfLike();
    void keywordIndexFollowsEveryPatientChange();
    void visibilityOfNonAdministrator();
    void visibilityWrites();
    void userCountFollowsEveryPatientChange();
    void queryErrorsReportThroughOkFlag();
    void touchLastActivityOnlyMovesForward();
    void applyRemoteActivityTakesTheLaterTime_data();
    void applyRemoteActivityTakesTheLaterTime();
    void duplicatesAndExternalIdLookup();
    void olderTableGainsLastActivity();
    void bumpNumericSuffix_data();
    void bumpNumericSuffix();

private:
    // Owns the directory of the current test's cache. init replaces it, and cleanup deletes it
    // after the database is closed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs once, before the first cache is opened, so all time conversions of the run use the same
// zone. On systems that are not Unix the block is left out and the machine's own zone applies.
void TestPatientStore::initTestCase()
{
#ifdef Q_OS_UNIX
    // A zone west of UTC with summer time: texts without an offset are read
    // as local time, by SQLite and by Qt alike.
    qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
    // The C library reads TZ into its own state, and tzset makes it take up the changed variable.
    // In a POSIX zone text the 5 counts hours west of Greenwich, so 22:30 on 29 February 2024 is
    // 03:30 UTC on 1 March.
    tzset();
#endif
}

// Builds a new cache with all migrations applied for each test and each data row. The sync context
// is set last, on the open cache. If a check in here fails, Qt Test does not run the test itself.
void TestPatientStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    setContext();
}

void TestPatientStore::cleanup()
{
    // A failed QVERIFY returns from the test at once, which can leave a transaction open between
    // begin and commit. It is rolled back here so that the close does not meet unfinished work.
    if (db().isInTransaction())
        db().rollbackTransaction();
    db().close();
    // The registry store is a singleton that outlives the test, so its user context is cleared by
    // hand.
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

// The delete keeps the row but renames its external id to the old one plus "_deleted_" and a time
// stamp. The column is unique, so without the rename a new patient could not take the id again.
void TestPatientStore::softDeleteFreesExternalId()
{
    const QString id = createPatient(QStringLiteral("P-0042"));
    // The patient is marked as one the server has, the case in which the delete keeps the row with
    // its deleted flag set.
    QVERIFY(markSynced(QStringLiteral("patients"), id, 42));
    // The window is one millisecond wider on each side, so a stamp cut to three decimals cannot
    // fall just outside it.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    QVERIFY(dao().deleteWithSync(id));
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

    const PatientEntity stored = dao().findById(id);
    QVERIFY(stored.isDeleted());
    // An offset or a Z is required, because a stamp without one could not be tied to an instant.
    // The offset group does not capture, so captured(1) is the whole stamp, for example
    // 2024-05-01T10:00:00.000-04:00.
    static const QRegularExpression renamed(QStringLiteral(
        "^P-0042_deleted_(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(?:[+-]\\d\\d:\\d\\d|Z))$"));
    const QRegularExpressionMatch match = renamed.match(stored.externalId());
    QVERIFY2(match.hasMatch(), qPrintable(stored.externalId()));
    const QDateTime stamp = QDateTime::fromString(match.captured(1), Qt::ISODateWithMs);
    // QDateTime compares instants, so it makes no difference in which offset the stamp was
    // written.
    QVERIFY(stamp >= before && stamp <= after);

    // The old external id is free for a new patient; the lookup still finds
    // the deleted one under its new id.
    QVERIFY(!createPatient(QStringLiteral("P-0042")).isEmpty());
    QCOMPARE(dao().findByExternalId(stored.externalId()).id(), id);
}

// Two patients with the same kind of children are removed in the two ways removeById offers: false
// marks the patient, its exam and its item as deleted, true takes the rows out of the tables.
void TestPatientStore::removeByIdCascadesToChildren()
{
    const QString soft = createPatient(QStringLiteral("P-1"));
    const QString softExam = createExam(soft);
    const QString softItem = createItem(softExam, QStringLiteral("a.jpg"));
    const QString hard = createPatient(QStringLiteral("P-2"));
    const QString hardExam = createExam(hard);
    QVERIFY(!createItem(hardExam, QStringLiteral("b.jpg")).isEmpty());
    QVERIFY(!createFavorite(hardExam).isEmpty());
    QVERIFY(dao().upsertVisibility(hard, 9, 1));

    // Both removals run in one transaction opened by the caller, and the results are read after
    // the commit.
    QVERIFY(db().beginTransaction());
    QVERIFY(dao().removeById(soft, false));
    QVERIFY(dao().removeById(hard, true));
    QVERIFY(db().commitTransaction());

    QVERIFY(dao().findById(soft).isDeleted());
    QVERIFY(ExamDao::instance().findById(softExam).isDeleted());
    QVERIFY(ExamItemDao::instance().findById(softItem).isDeleted());
    QVERIFY(!rowExists(QStringLiteral("patients"), hard));
    QVERIFY(!rowExists(QStringLiteral("exams"), hardExam));
    // The item is looked up through its exam, so this also catches an item left behind by an exam
    // that is already gone.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items WHERE exam_id = :e"), {{QStringLiteral("e"), hardExam}}),
             0);
    QCOMPARE(cachefixture::rowCount(QStringLiteral("favorites")), 0);
    // The foreign key takes the visibility rows of a removed patient along.
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patient_visibility")), 0);
}

void TestPatientStore::pageOrderEqualsDefinedOrderOverMixedOffsets()
{
    // Three texts of one instant (02:00 UTC) in different offsets, one a
    // millisecond earlier, a text without offset (local time), the column's
    // default, a text that is no time at all, and writes that move times.
    struct Row
    {
        const char* externalId;
        const char* activity;
    };
    // In UTC, E01, E02, E03 and E09 are all 2024-03-01 02:00, E04 is a millisecond before that and
    // E05 is 03:30 the same day. E13 is 2023-12-31 09:59:59. The expected list is E12, E05, E01,
    // E02, E03, E09, E04, E13, E06, E07, E08. The rows are written in another order, so insertion
    // order cannot pass for sorting.
    const Row rows[] = {
        {"E02", "2024-03-01T02:00:00.000Z"},
        {"E01", "2024-03-01T10:00:00.000+08:00"},
        {"E03", "2024-02-29T21:00:00.000-05:00"},
        {"E09", "2024-03-01T02:00:00+00:00"},
        {"E04", "2024-03-01T09:59:59.999+08:00"},
        {"E05", "2024-02-29 22:30:00"},
        {"E07", "1970-01-01 00:00:00"},
        {"E06", "1970-01-01 00:00:00"},
        {"E08", "not a time"},
        {"E10", "2024-07-01T00:00:00.000Z"},
        {"E11", "2024-07-02T00:00:00.000Z"},
        {"E12", "2024-06-01T00:00:00.000Z"},
        {"E13", "2023-12-31T23:59:59.000+14:00"},
    };
    QMap<QString, QString> ids;
    for (const Row& row : rows) {
        const QString id = createWithActivity(QString::fromLatin1(row.externalId), QString::fromLatin1(row.activity));
        QVERIFY(!id.isEmpty());
        ids.insert(QString::fromLatin1(row.externalId), id);
    }
    // A deleted row, a reserved online create, and a reserved online update
    // (which stays listed).
    QVERIFY(markSynced(QStringLiteral("patients"), ids.value(QStringLiteral("E10")), 10));
    QVERIFY(dao().deleteWithSync(ids.value(QStringLiteral("E10"))));
    // E10 and E11 carry the two newest times on purpose: if the deleted or the reserved row
    // slipped into the list, it would stand at the very top.
    QVERIFY(setRegistry(QStringLiteral("patients"), ids.value(QStringLiteral("E11")),
                        QStringLiteral("sync_status = 'online_reserved', request_status = 'pending_create'")));
    QVERIFY(setRegistry(QStringLiteral("patients"), ids.value(QStringLiteral("E12")),
                        QStringLiteral("sync_status = 'online_reserved', request_status = 'pending_update'")));

    // Compares three readings with the defined order: one large page, the same rows in pages of
    // three, and the count. QVERIFY and QCOMPARE return from the lambda only, so after a failure
    // the test goes on but is still reported as failed.
    const auto compareWithDefinedOrder = [] {
        const QStringList expected = idsBy(definedOrderSql());
        bool ok = false;
        const QList<PatientEntity> page = dao().searchPage(0, 100, QString(), 0, &ok);
        QVERIFY(ok);
        // External ids are compared here so that a mismatch can be read against the table above.
        // The paged comparison below uses the internal ids.
        QCOMPARE(externalIdsOf(idsOf(page)), externalIdsOf(expected));
        QCOMPARE(pagedIds(3, QString(), 0), expected);
        // The cast is needed because QCOMPARE wants both sides to have the same type and the list
        // size is wider than int in Qt 6.
        QCOMPARE(dao().countVisible(QString(), 0, &ok), int(expected.size()));
        QVERIFY(ok);
    };
    compareWithDefinedOrder();
    // The instants, not the texts, decide: the local-time text sorts by its
    // UTC instant, ties go by external id, unreadable texts come last.
    const QStringList order = externalIdsOf(idsOf(dao().searchPage(0, 100, QString(), 0)));
    QCOMPARE(order.first(), QStringLiteral("E12"));
    // As text "2024-02-29 22:30:00" sorts before E01's "2024-03-01T10:00", but its instant is 90
    // minutes later, so under newest first it has to come earlier.
    QVERIFY(order.indexOf(QStringLiteral("E05")) < order.indexOf(QStringLiteral("E01")));
    // Taking four neighbours also shows that E04, one millisecond older, does not land among the
    // tied rows.
    QCOMPARE(order.mid(order.indexOf(QStringLiteral("E01")), 4),
             (QStringList{QStringLiteral("E01"), QStringLiteral("E02"), QStringLiteral("E03"), QStringLiteral("E09")}));
    QCOMPARE(order.last(), QStringLiteral("E08"));
    QVERIFY(!order.contains(QStringLiteral("E10")));
    QVERIFY(!order.contains(QStringLiteral("E11")));

    // Every write of the activity time keeps the order defined.
    QVERIFY(dao().touchLastActivity(ids.value(QStringLiteral("E06")), QStringLiteral("2024-03-01T02:00:00.000Z")));
    // The entity is saved with its unreadable activity text unchanged, yet it is expected at the
    // top below. updateWithSync therefore has to set a current activity time by itself.
    PatientEntity moved = dao().findById(ids.value(QStringLiteral("E08")));
    QVERIFY(dao().updateWithSync(moved));
    PatientEntity pulled = dao().findById(ids.value(QStringLiteral("E13")));
    // 07:00 at +05:00 is again 02:00 UTC, so E13 joins the tie. Unlike updateWithSync,
    // saveOrUpdate must keep the time it is given, as a pulled row carries its own.
    pulled.setLastActivityAt(QStringLiteral("2024-03-01T07:00:00.000+05:00"));
    // saveOrUpdate is called inside a transaction that the caller opens and commits.
    QVERIFY(db().beginTransaction());
    QVERIFY(dao().saveOrUpdate(pulled));
    QVERIFY(db().commitTransaction());
    compareWithDefinedOrder();
    const QStringList later = externalIdsOf(idsOf(dao().searchPage(0, 100, QString(), 0)));
    QCOMPARE(later.first(), QStringLiteral("E08"));
    // The tie has grown from four rows to six: E06 came in through touchLastActivity and E13
    // through saveOrUpdate, and both are sorted in by external id.
    QCOMPARE(later.mid(later.indexOf(QStringLiteral("E01")), 6),
             (QStringList{QStringLiteral("E01"), QStringLiteral("E02"), QStringLiteral("E03"), QStringLiteral("E06"),
                          QStringLiteral("E09"), QStringLiteral("E13")}));

    // The same holds for a user's filtered list and a keyword.
    QVERIFY(dao().upsertVisibility(ids.value(QStringLiteral("E04")), 9, 1));
    // The creator is changed by plain SQL, so the user's list must also be right for rows the DAO
    // did not write itself.
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET created_by_id = 9 WHERE external_id IN "
                                                     "('E01', 'E05')")));
    const QString visible = QStringLiteral(
        " AND (created_by_id = :u OR EXISTS (SELECT 1 FROM patient_visibility pv WHERE pv.owner_uid = :u AND "
        "pv.patient_id = patients.id AND pv.visible = 1))");
    const QStringList userExpected = idsBy(definedOrderSql(visible), {{QStringLiteral("u"), 9}});
    // User 9 sees E01 and E05 as their creator and E04 through its visibility row. In pages of
    // two, that is one full page and one with a single row.
    QCOMPARE(userExpected.size(), 3);
    QCOMPARE(pagedIds(2, QString(), 9), userExpected);
    QCOMPARE(dao().countVisible(QString(), 9), 3);
    // "E0" has two characters, too few for the keyword index to narrow, so this checks the order
    // when LIKE reads the rows. The expected statement names external_id alone, as the other
    // columns hold no such text.
    QCOMPARE(pagedIds(2, QStringLiteral("E0"), 0),
             idsBy(definedOrderSql(QStringLiteral(" AND external_id LIKE '%E0%'"))));
}

void TestPatientStore::migrationFillsSortKeyOfExistingRows()
{
    // A cache of a schema before the sort key whose rows were written
    // without it (one keeps the column's default time), with visibility rows
    // that predate their copy of the patient's state.
    db().close();
    // A second directory is needed because init has already brought the cache in m_dir to the
    // newest schema.
    QTemporaryDir older;
    QVERIFY(db().initialize(cachefixture::fileName(), older.path()));
    // All migrations are registered, but the run below stops at version 15. That leaves a cache
    // without the sort key column, which the hasColumn check confirms before any row is written.
    for (const quordb::SchemaMigration& migration : quordb::buildMigrationList())
        QVERIFY(db().addMigration(migration.version, migration.apply, migration.description));
    QVERIFY(db().runMigrations(15));
    QVERIFY(!db().hasColumn(QStringLiteral("patients"), QStringLiteral("activity_sort_key")));
    // The entries carry their own SQL quotes because they are pasted into the statement. The empty
    // one leaves the column out altogether, so p4 gets the column's default time. In UTC, p0 and
    // p1 are 02:00 on 1 March, p2 is 03:30 and p3 is 06:00.
    const QStringList activities{QStringLiteral("'2024-03-01T10:00:00.000+08:00'"),
                                 QStringLiteral("'2024-03-01T02:00:00.000Z'"), QStringLiteral("'2024-02-29 22:30:00'"),
                                 QStringLiteral("'2024-03-01T01:00:00.000-05:00'"), QString()};
    for (int i = 0; i < activities.size(); ++i) {
        const QString columns = activities.at(i).isEmpty() ? QString() : QStringLiteral(", last_activity_at");
        const QString value = activities.at(i).isEmpty() ? QString() : QStringLiteral(", ") + activities.at(i);
        // The placeholder %2 stands twice, and one arg call fills both, so row i gets the id p<i>
        // and the external id X<i>. The creator is 7 throughout, so user 9 can see a patient only
        // through a visibility row.
        QVERIFY(db().executeInTransaction(
            QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, "
                           "created_by, created_by_id, created_at, updated_at%1) VALUES ('p%2', 'X%2', 'a', 'b', 'F', "
                           "'d', 'doc', 7, 't', 't'%3)")
                .arg(columns)
                .arg(i)
                .arg(value)));
    }
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "INSERT INTO patient_visibility (owner_uid, patient_id, visible, sync_batch_id) VALUES (9, 'p0', 1, 1), (9, "
        "'p1', 1, 1), (9, 'p2', 0, 1)")));
    // p1 is deleted after its visibility row was written and before the newer schema exists. The
    // migration has to read the patient's state from the table, as nothing has passed it on to the
    // visibility row.
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET is_deleted = 1 WHERE id = 'p1'")));
    db().close();

    // Opening the same directory again runs the migrations after version 15 over the rows written
    // above.
    QVERIFY(cachefixture::openMigratedCache(older.path()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE activity_sort_key IS NULL")), 0);
    const QStringList expected = idsBy(definedOrderSql());
    // p1 is deleted, which leaves p3, p2, p0 and p4 in this order. p4 comes last with its default
    // time in 1970.
    QCOMPARE(expected.size(), 4);
    QCOMPARE(expected.last(), QStringLiteral("p4"));
    QCOMPARE(idsOf(dao().searchPage(0, 10, QString(), 0)), expected);
    QCOMPARE(dao().countVisible(QString(), 0), 4);
    // Of user 9's three visibility rows only p0 counts: p1 belongs to a deleted patient and p2 is
    // marked as not visible.
    QCOMPARE(dao().countVisible(QString(), 9), 1);
    // The cache is closed before the local directory object goes out of scope and deletes the
    // files. cleanup would come too late for that.
    db().close();
}

void TestPatientStore::pageSkipsWholePagesAndBreaksTiesByExternalId()
{
    // 45 patients; every five share one activity time.
    for (int i = 0; i < 45; ++i) {
        // The integer division i / 5 gives nine groups one minute apart, from 00:00 to 00:08. The
        // external ids run backwards, so the newest group is written as X04 down to X00 and the
        // oldest as X44 down to X40.
        const QString time = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(60 * (i / 5)).toString(Qt::ISODateWithMs);
        QVERIFY(!createWithActivity(QStringLiteral("X%1").arg(44 - i, 2, 10, QLatin1Char('0')), time).isEmpty());
    }
    bool ok = false;
    // Pages count from zero: page 2 of size 20 skips 40 of the 45 rows and returns the remaining
    // five.
    const QList<PatientEntity> third = dao().searchPage(2, 20, QString(), 0, &ok);
    QVERIFY(ok);
    QCOMPARE(third.size(), 5);
    // The oldest group, written as X44 ... X40, comes back by external id.
    QCOMPARE(third.first().externalId(), QStringLiteral("X40"));
    QCOMPARE(third.last().externalId(), QStringLiteral("X44"));
    const QList<PatientEntity> first = dao().searchPage(0, 20, QString(), 0);
    QCOMPARE(first.first().externalId(), QStringLiteral("X00"));
    QCOMPARE(first.at(4).externalId(), QStringLiteral("X04"));
    // The newest group ends with X04. X05 opens the next one, although it was written last of its
    // five.
    QCOMPARE(first.at(5).externalId(), QStringLiteral("X05"));
    QCOMPARE(dao().countVisible(QString(), 0, &ok), 45);
    QVERIFY(ok);
}

void TestPatientStore::reservedOnlineCreatesAreNeitherListedNorCounted()
{
    const QString listed = createPatient(QStringLiteral("P-1"));
    const QString reserved = createPatient(QStringLiteral("P-2"));
    // Only the registry row changes and the patient row stays as it is, so the list and the count
    // both have to consult the registry.
    QVERIFY(setRegistry(QStringLiteral("patients"), reserved,
                        QStringLiteral("sync_status = 'online_reserved', request_status = 'pending_create'")));
    QCOMPARE(idsOf(dao().searchPage(0, 10, QString(), 0)), QStringList{listed});
    QCOMPARE(dao().countVisible(QString(), 0), 1);
    QCOMPARE(dao().countVisible(QStringLiteral("P-"), 0), 1);
    // A user other than 0 is counted under the visibility rules, and the reserved row must stay
    // out there too, even for its creator.
    QCOMPARE(dao().countVisible(QString(), kOwner), 1);
    // Handed back to the push pass, it shows.
    QVERIFY(setRegistry(QStringLiteral("patients"), reserved, QStringLiteral("sync_status = 'pending_create'")));
    QCOMPARE(dao().countVisible(QString(), 0), 2);
}

void TestPatientStore::keyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("matches");
    QTest::newRow("letters in any ASCII case") << "ab" << QStringList{"AB", "xaby"};
    // The search pattern becomes "%5%%", which is any text holding a 5, so all three names match
    // whether the 5 is first, last or in the middle.
    QTest::newRow("percent sign acts as wildcard") << "5%" << QStringList{"Anna5", "5th", "x5y"};
    // The pattern needs exactly one character between a and b. "xa-b" has one, while "xaby" has
    // none there and does not match.
    QTest::newRow("underscore acts as wildcard") << "a_b" << QStringList{"xa-b"};
    QTest::newRow("external id and gender match too") << "Q-7" << QStringList{"AB"};
    // A quote pasted into the statement would end the SQL string early. Bound as a parameter, it
    // is an ordinary character to search for.
    QTest::newRow("quote is bound, not spliced") << "o'" << QStringList{"o'Hara"};
}

void TestPatientStore::keyword()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, matches);
    const QStringList names{"AB", "xaby", "Anna5", "5th", "x5y", "xa-b", "o'Hara", "plain"};
    for (int i = 0; i < names.size(); ++i) {
        // The first patient gets Q-7 and the others Kl to Kr. None of those contains one of the
        // keywords, so the external ids add no matches beyond the row that looks for Q-7.
        PatientEntity p = patient(i == 0 ? QStringLiteral("Q-7") : QStringLiteral("K") + QChar(u'k' + i), names.at(i),
                                  QStringLiteral("Smith"));
        QVERIFY(dao().createWithSync(p));
    }
    QStringList found;
    for (const PatientEntity& p : dao().searchPage(0, 50, keyword, 0))
        found << p.firstName();
    // Both lists are sorted, because this test is about which rows match and not about their
    // order.
    found.sort();
    matches.sort();
    QCOMPARE(found, matches);
    QCOMPARE(dao().countVisible(keyword, 0), int(matches.size()));
}

// Each row gives a keyword and whether keywordTrigramQuery can turn it into an index query. The
// length of the whole keyword does not decide that; one run of three characters without a wildcard
// is enough.
void TestPatientStore::keywordIndexGivesTheRowsOfLike_data()
{
    QTest::addColumn<QString>("keyword");
    // Whether the index can narrow the rows down (a run of three or more
    // characters between the wildcards); otherwise LIKE reads every row.
    QTest::addColumn<bool>("narrowed");
    const auto add = [](const char* name, const QString& keyword, bool narrowed) {
        QTest::newRow(name) << keyword << narrowed;
    };
    add("ASCII, as stored", QStringLiteral("Smith"), true);
    add("ASCII, other case", QStringLiteral("sMITH"), true);
    add("non-ASCII, as stored", QStringLiteral("\u00d6lu"), true);
    // The index folds both spellings of the umlaut and so offers P-00123 and p-00124. LIKE ignores
    // case for ASCII letters only and accepts just p-00124. The result must be the LIKE result, so
    // index hits have to be checked again.
    add("non-ASCII, other case", QStringLiteral("\u00f6LU"), true);
    // The index also offers K-1, whose name starts with the Kelvin sign, but LIKE does not take
    // that sign for a k. For user 0 only K-2 remains, as D-1 is deleted and R-1 is reserved.
    add("ASCII k, also folded from the Kelvin sign", QStringLiteral("kel"), true);
    add("the Kelvin sign", QStringLiteral("\u212aelv"), true);
    add("sharp s", QStringLiteral("strau\u00df"), true);
    add("double s", QStringLiteral("STRASS"), true);
    add("accented, other case", QStringLiteral("JOS\u00c9"), true);
    add("long s", QStringLiteral("\u017fta"), true);
    add("dotted capital I", QStringLiteral("\u0130st"), true);
    add("dotless form", QStringLiteral("ista"), true);
    // The limit counts characters, not bytes: these two take six bytes in UTF-8 and are still too
    // short for a trigram.
    add("Chinese, two characters", QStringLiteral("\u5f20\u4f1f"), false);
    add("Chinese, one character", QStringLiteral("\u738b"), false);
    add("outside the basic plane", QStringLiteral("\U0001F600fa"), true);
    add("one letter", QStringLiteral("a"), false);
    add("two letters", QStringLiteral("ZO"), false);
    add("two digits", QStringLiteral("12"), false);
    add("digits", QStringLiteral("00123"), true);
    // The percent sign splits the keyword into "50" and "ff", two runs of two characters, so
    // neither is long enough for the index.
    add("percent inside", QStringLiteral("50%ff"), false);
    add("percent between runs", QStringLiteral("stra%SSE"), true);
    add("percent alone", QStringLiteral("%"), false);
    add("underscore as one character", QStringLiteral("a_b"), false);
    // The runs are "kel" and "in". The first is long enough to narrow the rows, and LIKE then
    // checks the whole pattern.
    add("underscore between runs", QStringLiteral("kel_in"), true);
    add("underscores only", QStringLiteral("___"), false);
    add("literal percent sign", QStringLiteral("0%o"), false);
    add("wildcards around a run", QStringLiteral("_%off%_"), true);
    add("quote", QStringLiteral("o'ha"), true);
    add("double quote", QStringLiteral("te\"d"), true);
    add("gender", QStringLiteral("FEMALE"), true);
    // The index does hold this text, in the last name of R-1, but that patient is a reserved
    // create. The expected list is therefore empty although the index has a hit.
    add("deleted and reserved only", QStringLiteral("Reserv"), true);
    add("no match", QStringLiteral("zebra"), true);
}

void TestPatientStore::keywordIndexGivesTheRowsOfLike()
{
    QFETCH(QString, keyword);
    QFETCH(bool, narrowed);
    // The whole test depends on the index being present, so its absence is reported here and not
    // as a puzzling mismatch further down.
    QVERIFY(quordb::hasPatientKeywordIndex());
    QVERIFY(writeKeywordFixture());
    // Ties the flag to the code: an empty index query means that the keyword cannot be narrowed.
    QCOMPARE(!keywordTrigramQuery(keyword).isEmpty(), narrowed);

    // The lists are kept per user, because they are needed again after the index has been emptied.
    QHash<qint64, QStringList> expected;
    // User 0 reads the whole list, user 12 only own and visible patients, so the keyword is also
    // tried together with the visibility condition.
    for (const qint64 user : {qint64(0), qint64(12)}) {
        expected.insert(user, likeIds(keyword, user));
        bool pageOk = false;
        bool countOk = false;
        QCOMPARE(idsOf(dao().searchPage(0, 100, keyword, user, &pageOk)), expected.value(user));
        QCOMPARE(dao().countVisible(keyword, user, &countOk), int(expected.value(user).size()));
        QVERIFY(pageOk && countOk);
        // Paged in twos the same rows come back in the same order.
        QCOMPARE(pagedIds(2, keyword, user), expected.value(user));
    }

    // Emptied, the index answers no row: a keyword it narrows finds nothing
    // any more, one it cannot narrow is still read row by row.
    QVERIFY(db().execute(QStringLiteral("DELETE FROM ") + quordb::patientKeywordIndexTable()));
    for (const qint64 user : {qint64(0), qint64(12)}) {
        // The patients themselves are untouched, so the result shows which path was taken. "Smith"
        // now finds nothing because the index is asked first, while "a" still finds its rows
        // through LIKE.
        const QStringList rows = idsOf(dao().searchPage(0, 100, keyword, user));
        QCOMPARE(rows, narrowed ? QStringList() : expected.value(user));
        QCOMPARE(dao().countVisible(keyword, user), narrowed ? 0 : int(expected.value(user).size()));
    }
}

void TestPatientStore::keywordIndexFollowsEveryPatientChange()
{
    QVERIFY(quordb::hasPatientKeywordIndex());
    // After each step the index must mirror the searched columns row by row, and the search must
    // return the external ids given. These have to be passed in sorted order, because the found
    // ones are sorted before the comparison. The step name is the failure message.
    const auto check = [](const char* step, const QString& keyword, const QStringList& external) {
        QVERIFY2(keywordIndexRows() == patientSearchedColumns(), step);
        QStringList found = externalIdsOf(idsOf(dao().searchPage(0, 100, keyword, 0)));
        found.sort();
        QVERIFY2(found == external,
                 qPrintable(QStringLiteral("%1: \"%2\" finds %3").arg(QLatin1String(step), keyword,
                                                                      found.join(QLatin1Char(',')))));
        // Compares the number of hits with the plain LIKE statement as well, so a wrong
        // expectation in a step cannot go unnoticed.
        QCOMPARE(externalIdsOf(likeIds(keyword, 0)).size(), found.size());
    };

    const QString ada = createPatient(QStringLiteral("A-1"), QStringLiteral("Adalind"));
    const QString bert = createPatient(QStringLiteral("B-1"), QStringLiteral("Bertrand"));
    QVERIFY(!ada.isEmpty() && !bert.isEmpty());
    check("created", QStringLiteral("lind"), {QStringLiteral("A-1")});

    PatientEntity renamed = dao().findById(bert);
    // "Belinda" contains "lind" and no longer "rtran". The two checks that follow show that the
    // new text was added to the index and that the old one was taken out.
    renamed.setFirstName(QStringLiteral("Belinda"));
    QVERIFY(dao().updateWithSync(renamed));
    check("first name changed", QStringLiteral("lind"), {QStringLiteral("A-1"), QStringLiteral("B-1")});
    check("old name gone", QStringLiteral("rtran"), {});

    // Written past the DAO, so the index must follow a change that none of the DAO's methods made.
    QVERIFY(db().execute(QStringLiteral("UPDATE patients SET last_name = 'Nordlind', gender = 'male' WHERE id = '%1'")
                             .arg(ada)));
    check("last name and gender changed", QStringLiteral("ordli"), {QStringLiteral("A-1")});

    // Changes a column the index does not hold. The entries must come through unchanged, and the
    // patient must still be found.
    QVERIFY(dao().touchLastActivity(ada, QStringLiteral("2030-01-01T00:00:00.000Z")));
    check("activity moved", QStringLiteral("lind"), {QStringLiteral("A-1"), QStringLiteral("B-1")});

    // A soft delete (of a patient the server has) rewrites the external id;
    // the row stays but leaves the list.
    QVERIFY(markSynced(QStringLiteral("patients"), bert, 42));
    QVERIFY(dao().deleteWithSync(bert));
    QVERIFY(dao().findById(bert).isDeleted());
    check("soft deleted", QStringLiteral("lind"), {QStringLiteral("A-1")});
    // The index entry of the deleted patient must carry the rewritten external id, so it is the
    // live filter and not a missing entry that keeps the patient off the list.
    QVERIFY2(keywordIndexRows().join(QLatin1Char(' ')).contains(QStringLiteral("B-1_deleted_")), "renamed id");

    // "Z-9" has exactly three characters, the shortest keyword the index can narrow.
    QVERIFY(db().execute(QStringLiteral("UPDATE patients SET external_id = 'Z-9' WHERE id = '%1'").arg(ada)));
    check("external id changed", QStringLiteral("Z-9"), {QStringLiteral("Z-9")});

    // purgeLocal takes out the row that the soft delete had left behind, and its index entry has
    // to go with it.
    QVERIFY(dao().purgeLocal(bert));
    check("purged", QStringLiteral("lind"), {QStringLiteral("Z-9")});
    QVERIFY(db().execute(QStringLiteral("DELETE FROM patients WHERE id = '%1'").arg(ada)));
    check("hard deleted", QStringLiteral("lind"), {});
    QCOMPARE(keywordIndexRows(), QStringList());

    // SQLite starts its rowids over once the table is empty, so Carl gets a rowid that an earlier
    // patient had. An index entry left over from that patient would now show up under the new one.
    const QString carl = createPatient(QStringLiteral("C-1"), QStringLiteral("Carlind"));
    QVERIFY(!carl.isEmpty());
    check("created after deletes", QStringLiteral("lind"), {QStringLiteral("C-1")});
    // This is an FTS5 command and not a real insert: the text goes into a column named like the
    // table, no row is stored, and the statement fails if the index is inconsistent.
    QVERIFY(db().execute(QStringLiteral("INSERT INTO %1(%1) VALUES ('integrity-check')")
                             .arg(quordb::patientKeywordIndexTable())));
}

// A user other than 0 sees a patient as its creator or through a visible row of their own. The
// four patients cover both ways, a row of an older batch, and a row that belongs to another user.
void TestPatientStore::visibilityOfNonAdministrator()
{
    const QString own = createWithActivity(QStringLiteral("A1"), QStringLiteral("2024-01-03T00:00:00.000Z"), 9);
    const QString shown = createWithActivity(QStringLiteral("A2"), QStringLiteral("2024-01-02T00:00:00.000Z"));
    const QString hidden = createWithActivity(QStringLiteral("A3"), QStringLiteral("2024-01-01T00:00:00.000Z"));
    const QString stale = createWithActivity(QStringLiteral("A4"), QStringLiteral("2024-01-04T00:00:00.000Z"));
    QVERIFY(dao().upsertVisibility(shown, 9, 5));
    QVERIFY(dao().upsertVisibility(stale, 9, 4));
    // This row belongs to user 12, so it must not open the patient to user 9.
    QVERIFY(dao().upsertVisibility(hidden, 12, 5));
    // The user's own patient gets a row of the older batch too. The pull below hides that row, and
    // the patient has to stay listed all the same.
    QVERIFY(dao().upsertVisibility(own, 9, 4));
    // Newest first: the times are 4, 3 and 2 January.
    QCOMPARE(idsOf(dao().searchPage(0, 10, QString(), 9)), (QStringList{stale, own, shown}));

    // After a complete pull of batch 5 only its rows stay visible; the
    // user's own patient still shows through its creator.
    QVERIFY(dao().applyVisibilityBatch(9, 5));
    QCOMPARE(idsOf(dao().searchPage(0, 10, QString(), 9)), (QStringList{own, shown}));
    QCOMPARE(dao().countVisible(QString(), 9), 2);
    QCOMPARE(dao().countVisible(QString(), 0), 4);
    // The outdated row is kept and switched to not visible instead of being deleted, so a later
    // pull can switch it on again.
    QCOMPARE(count(QStringLiteral("SELECT visible FROM patient_visibility WHERE owner_uid = 9 AND patient_id = :p"),
                   {{QStringLiteral("p"), stale}}),
             0);
}

// Covers the arguments of the two visibility writers. Owner 0 succeeds without storing a row,
// while an empty patient id or a negative number is refused.
void TestPatientStore::visibilityWrites()
{
    const QString id = createPatient(QStringLiteral("P-1"));
    // Owner 0 (an administrator) stores nothing.
    QVERIFY(dao().upsertVisibility(id, 0, 3));
    QVERIFY(dao().applyVisibilityBatch(0, 3));
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patient_visibility")), 0);
    // Invalid arguments write nothing.
    QVERIFY(!dao().upsertVisibility(QString(), 9, 3));
    QVERIFY(!dao().upsertVisibility(id, -1, 3));
    QVERIFY(!dao().upsertVisibility(id, 9, -1));
    QVERIFY(dao().upsertVisibility(id, 9, 7));
    // A complete pull needs a real batch number, so 0 is refused here although upsertVisibility
    // accepts it.
    QVERIFY(!dao().applyVisibilityBatch(9, 0));
    QVERIFY(!dao().applyVisibilityBatch(-9, 7));
    // The row of batch 7 is still visible, which shows that the two refused calls changed nothing.
    QCOMPARE(count(QStringLiteral("SELECT visible FROM patient_visibility")), 1);
    // Batch 0 marks visible without moving the row to another batch.
    QVERIFY(dao().applyVisibilityBatch(9, 8));
    // The row belongs to batch 7, so completing batch 8 hides it. The upsert with batch 0 then has
    // a hidden row to bring back.
    QCOMPARE(count(QStringLiteral("SELECT visible FROM patient_visibility")), 0);
    QVERIFY(dao().upsertVisibility(id, 9, 0));
    QCOMPARE(count(QStringLiteral("SELECT visible FROM patient_visibility")), 1);
    QCOMPARE(count(QStringLiteral("SELECT sync_batch_id FROM patient_visibility")), 7);
}

void TestPatientStore::userCountFollowsEveryPatientChange()
{
    // The count of an ordinary user equals the count of the visible list as
    // it is defined (own patients or a visible row of the user), after every
    // kind of change to patients and visibility rows, whoever writes it.
    const auto definedCount = [](qint64 user) {
        // Wraps the defined list in a COUNT, so the expected number comes from the base tables and
        // from no stored copy or counter.
        return count(QStringLiteral("SELECT COUNT(*) FROM (") + definedOrderSql(QStringLiteral(
                         " AND (created_by_id = :u OR EXISTS (SELECT 1 FROM patient_visibility pv WHERE pv.owner_uid "
                         "= :u AND pv.patient_id = patients.id AND pv.visible = 1))"))
                         + QLatin1Char(')'),
                     {{QStringLiteral("u"), user}});
    };
    // Checks three users after each step, because one change can move the counts of several users
    // in different directions.
    const auto check = [&](const char* step) {
        for (const qint64 user : {qint64(9), qint64(12), kOwner}) {
            bool ok = false;
            const int counted = dao().countVisible(QString(), user, &ok);
            // The flag is checked first: a failed count returns 0, which could happen to equal the
            // expected number.
            QVERIFY2(ok, step);
            QVERIFY2(counted == definedCount(user),
                     qPrintable(QStringLiteral("%1: user %2 counts %3, the list holds %4")
                                    .arg(QLatin1String(step))
                                    .arg(user)
                                    .arg(counted)
                                    .arg(definedCount(user))));
        }
    };

    QStringList ids;
    // C0, C3 and C6 belong to user 9, the others to kOwner. Together with the visible C1, C2 and
    // C4, user 9 starts with six patients; C0 is both own and visible and counts once.
    for (int i = 0; i < 8; ++i)
        ids << createWithActivity(QStringLiteral("C%1").arg(i), QStringLiteral("2024-02-0%1T08:00:00.000+02:00").arg(i + 1),
                                  i % 3 == 0 ? 9 : kOwner);
    // createWithActivity returns an empty string on failure, so one look at the list covers all
    // eight creates.
    QVERIFY(!ids.contains(QString()));
    // Visible to 9: one of its own (counted once) and three of others; to 12:
    // two, one of them later hidden by a complete pull.
    for (const int i : {0, 1, 2, 4})
        QVERIFY(dao().upsertVisibility(ids.at(i), 9, 5));
    QVERIFY(dao().upsertVisibility(ids.at(5), 12, 5));
    QVERIFY(dao().upsertVisibility(ids.at(6), 12, 4));
    check("visibility written");
    // C6 was marked visible in batch 4, so completing batch 5 takes it from user 12 and leaves C5.
    QVERIFY(dao().applyVisibilityBatch(12, 5));
    check("complete pull of batch 5");
    QVERIFY(dao().deleteWithSync(ids.at(1)));
    check("soft delete of a visible patient");
    // Plain SQL again: no DAO method runs here that could adjust a count on the side.
    QVERIFY(db().execute(QStringLiteral("UPDATE patients SET is_deleted = 0 WHERE id = '%1'").arg(ids.at(1))));
    check("patient restored");
    // C2 is already visible to user 9 and now becomes that user's own as well, so the count must
    // not rise.
    QVERIFY(db().execute(QStringLiteral("UPDATE patients SET created_by_id = 9 WHERE id = '%1'").arg(ids.at(2))));
    check("visible patient now the user's own");
    // C0 leaves user 9's own patients but stays visible through its row, while user 12 gains it as
    // creator.
    QVERIFY(db().execute(QStringLiteral("UPDATE patients SET created_by_id = 12 WHERE id = '%1'").arg(ids.at(0))));
    check("own patient given to another creator");
    QVERIFY(db().execute(QStringLiteral("DELETE FROM patients WHERE id = '%1'").arg(ids.at(4))));
    check("visible patient removed");
    // C7 has had no visibility row so far. Batch 0 must create a visible one, not just switch an
    // existing one on.
    QVERIFY(dao().upsertVisibility(ids.at(7), 9, 0));
    check("another patient becomes visible");
}

void TestPatientStore::queryErrorsReportThroughOkFlag()
{
    QVERIFY(!createPatient(QStringLiteral("P-1")).isEmpty());
    // With the table gone, any statement that reads it fails, which gives a real SQL error without
    // faking one.
    QVERIFY(db().execute(QStringLiteral("DROP TABLE patient_visibility")));
    // Both flags start as true, so a false afterwards can only have been set by the call.
    bool pageOk = true;
    bool countOk = true;
    QVERIFY(dao().searchPage(0, 10, QString(), 9, &pageOk).isEmpty());
    // The return value after an error looks like an empty list, so the flag is the only way for a
    // caller to tell the two apart.
    QCOMPARE(dao().countVisible(QString(), 9, &countOk), 0);
    QVERIFY(!pageOk);
    QVERIFY(!countOk);
    // The administrator's list does not read the visibility table.
    QCOMPARE(dao().countVisible(QString(), 0, &countOk), 1);
    // The flag was false from the failed call, so success has to set it to true and not merely
    // leave it alone.
    QVERIFY(countOk);
}

void TestPatientStore::touchLastActivityOnlyMovesForward()
{
    const QString id = createWithActivity(QStringLiteral("P-1"), QStringLiteral("2024-05-01T10:00:00.000+02:00"));
    // Both values are taken before the first touch, so that the checks further down can show that
    // neither has moved.
    const QString updatedAt = dao().findById(id).updatedAt();
    const SyncRegistryRecord row = registryRow(QStringLiteral("patients"), id);

    // An older time (even written in another offset) is kept out.
    QVERIFY(dao().touchLastActivity(id, QStringLiteral("2024-05-01T08:30:00.000+01:00")));
    // The refused time was 07:30 UTC against the stored 08:00 UTC. The call still reports success,
    // because keeping the later time is the intended result and not an error.
    QCOMPARE(dao().findById(id).lastActivityAt(), QStringLiteral("2024-05-01T10:00:00.000+02:00"));
    // Here the call returns false: for a text that is no time, for an empty id and for an id that
    // no patient has.
    QVERIFY(!dao().touchLastActivity(id, QStringLiteral("soon")));
    QVERIFY(!dao().touchLastActivity(QString()));
    QVERIFY(!dao().touchLastActivity(QStringLiteral("no-such-patient")));

    // A text without an offset is local time, so in May this is 16:00 UTC and later than the
    // stored 08:00 UTC. It is stored as written, without being converted to another format.
    QVERIFY(dao().touchLastActivity(id, QStringLiteral("2024-05-01 12:00:00")));
    const PatientEntity stored = dao().findById(id);
    QCOMPARE(stored.lastActivityAt(), QStringLiteral("2024-05-01 12:00:00"));
    // A local ordering aid: neither updatedAt nor the registry moves.
    QCOMPARE(stored.updatedAt(), updatedAt);
    QCOMPARE(registryRow(QStringLiteral("patients"), id).localRevision, row.localRevision);
    // The key must equal what julianday gives for the new text. The statement needs no WHERE,
    // since this is the only patient in the table.
    QCOMPARE(scalar(QStringLiteral("SELECT activity_sort_key = julianday(last_activity_at, 'utc') FROM patients")).toInt(),
             1);

    // Deleted patients are not touched.
    QVERIFY(markSynced(QStringLiteral("patients"), id, 4));
    QVERIFY(dao().deleteWithSync(id));
    QVERIFY(!dao().touchLastActivity(id));
}

void TestPatientStore::applyRemoteActivityTakesTheLaterTime_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QJsonObject>("remote");
    QTest::addColumn<QString>("expected");
    // As text "10:00" is greater than "09:00", but the instants are 08:00 and 09:00 UTC. A
    // comparison of the texts would pick the wrong one in the first two rows.
    const QString early = QStringLiteral("2024-05-01T10:00:00.000+02:00");
    const QString late = QStringLiteral("2024-05-01T09:00:00.000Z");
    QTest::newRow("server later") << early << QJsonObject{{"lastActivityAt", late}} << late;
    QTest::newRow("local later") << late << QJsonObject{{"lastActivityAt", early}} << late;
    // Without lastActivityAt in the server's data, its updatedAt takes part in the comparison
    // instead.
    QTest::newRow("server's updatedAt when no activity") << early << QJsonObject{{"updatedAt", late}} << late;
    QTest::newRow("server time unreadable") << early << QJsonObject{{"lastActivityAt", "later"}} << early;
    QTest::newRow("local time unreadable") << QString("garbage") << QJsonObject{{"lastActivityAt", late}} << late;
    // "U" is no time but a marker that the test replaces with the entity's own updatedAt. This is
    // the last fallback, for when neither side has a usable time.
    QTest::newRow("neither: the entity's updatedAt") << QString() << QJsonObject() << QString("U");
}

void TestPatientStore::applyRemoteActivityTakesTheLaterTime()
{
    QFETCH(QString, local);
    QFETCH(QJsonObject, remote);
    QFETCH(QString, expected);
    PatientEntity p;
    p.setUpdatedAt(QStringLiteral("2020-01-01T00:00:00.000Z"));
    // The static method changes only the entity passed in, so no patient has to be stored. The
    // local time is a separate argument and is not read from the entity.
    PatientDao::applyRemoteActivity(p, remote, local);
    QCOMPARE(p.lastActivityAt(), expected == QLatin1String("U") ? p.updatedAt() : expected);
    QCOMPARE(p.updatedAt(), QStringLiteral("2020-01-01T00:00:00.000Z"));
}

// Duplicates are matched on first name, last name and birth date and come back with the newest
// first. Both lookups distinguish letter case: "ann" is no duplicate of "Ann", and "d2" does not
// find D2.
void TestPatientStore::duplicatesAndExternalIdLookup()
{
    const QString older = createWithActivity(QStringLiteral("D1"), QStringLiteral("2024-01-01T00:00:00.000Z"));
    const QString newer = createWithActivity(QStringLiteral("D2"), QStringLiteral("2024-02-01T00:00:00.000Z"));
    PatientEntity other = patient(QStringLiteral("D3"), QStringLiteral("ann"));
    QVERIFY(dao().createWithSync(other));
    QCOMPARE(idsOf(dao().findDuplicate(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("1980-04-05"))),
             (QStringList{newer, older}));
    QCOMPARE(dao().findByExternalId(QStringLiteral("D2")).id(), newer);
    // A lookup that finds nothing returns an entity with an empty id.
    QVERIFY(dao().findByExternalId(QStringLiteral("d2")).id().isEmpty());
}

void TestPatientStore::olderTableGainsLastActivity()
{
    // The tables that refer to patients are dropped before patients itself, so the foreign keys do
    // not stand in the way.
    QVERIFY(db().execute(QStringLiteral("DROP TABLE patient_visibility")));
    QVERIFY(db().execute(QStringLiteral("DROP TABLE exam_items")));
    QVERIFY(db().execute(QStringLiteral("DROP TABLE favorites")));
    QVERIFY(db().execute(QStringLiteral("DROP TABLE exams")));
    QVERIFY(db().execute(QStringLiteral("DROP TABLE patients")));
    // An older form of the table without last_activity_at. createTable meets a table that already
    // exists with a row in it, so it has to add the column and keep the row.
    QVERIFY(db().execute(QStringLiteral(
        "CREATE TABLE patients (id TEXT PRIMARY KEY, external_id TEXT NOT NULL UNIQUE, first_name TEXT NOT NULL, "
        "last_name TEXT NOT NULL, gender TEXT NOT NULL, birth_date TEXT NOT NULL, created_by TEXT NOT NULL, "
        "created_by_id INTEGER NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, notes TEXT, "
        "is_deleted INTEGER NOT NULL DEFAULT 0, is_shared INTEGER NOT NULL DEFAULT 0, sync_batch_id INTEGER NOT NULL "
        "DEFAULT 0)")));
    QVERIFY(db().execute(QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at) VALUES ('old', 'O-1', 'a', 'b', 'F', 'd', 'doc', 7, 't', 't')")));
    QVERIFY(db().beginTransaction());
    QVERIFY(dao().createTable());
    QVERIFY(db().commitTransaction());
    // The old row never had an activity time, so it takes the column's default.
    QCOMPARE(dao().findById(QStringLiteral("old")).lastActivityAt(), QStringLiteral("1970-01-01 00:00:00"));
    QVERIFY(cachefixture::tableExists(QStringLiteral("patient_visibility")));
}

void TestPatientStore::bumpNumericSuffix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no suffix") << "P001" << 100 << "P001_2";
    QTest::newRow("suffix counts up") << "P001_2" << 100 << "P001_3";
    QTest::newRow("last group only") << "A_1_9" << 100 << "A_1_10";
    // The 0 is raised to 1 before counting up, so the result is 2, the same as for a text without
    // a suffix.
    QTest::newRow("zero counts as one") << "X_0" << 100 << "X_2";
    QTest::newRow("blank") << "   " << 100 << "";
    QTest::newRow("trimmed first") << "  P7 " << 100 << "P7_2";
    // A length of 0 leaves no room for a suffix, and the text comes back as it was.
    QTest::newRow("no length") << "P001" << 0 << "P001";
    QTest::newRow("full length gives way to the suffix") << QString(100, QLatin1Char('a')) << 100
                                                          << QString(98, QLatin1Char('a')) + "_2";
    // This is the largest signed 64-bit number. Adding one would overflow, so the count starts
    // again at 2; the next row is one smaller and still counts up.
    QTest::newRow("number too large starts again") << "P_9223372036854775807" << 100 << "P_2";
    QTest::newRow("largest number that still counts") << "P_9223372036854775806" << 100 << "P_9223372036854775807";
    // Counting up gives the suffix "_124", four characters where three are allowed. The base is
    // dropped and the last three characters remain.
    QTest::newRow("suffix longer than allowed") << "P_123" << 3 << "124";
}

void TestPatientStore::bumpNumericSuffix()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    // The leading :: is needed because this test method has the same name as the function under
    // test and would otherwise hide it.
    QCOMPARE(::bumpNumericSuffix(text, maxLength), expected);
}

TESSARA_TEST_MAIN(TestPatientStore)
#include "test_patient_store.moc"
