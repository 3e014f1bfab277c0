/*
 * Data-driven Qt Test suite for the entity classes built on QuorDBEntity: their meta-object
 * layout, default values, copying, setters, validation, and conversion to and from JSON and
 * variant maps. Two lists drive it: allKinds() can build, copy and assign an entity when a test
 * knows just its class name, and catalogue() holds the expected table, columns and defaults. A
 * data slot puts class names or values into rows, and the matching test slot looks the class up
 * and works on it through its meta-object. Tests about updatedAt first set it to a fixed old time,
 * so a later change to the present shows that the entity was touched. Warnings fail a test unless
 * announced beforehand, so quiet behaviour is checked as well.
 */
#include "database/entities/CaptureEntity.h"
#include "database/entities/EntityTime.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/FavoriteEntity.h"
#include "database/entities/HospitalInfoEntity.h"
#include "database/entities/PatientEntity.h"
#include "database/entities/QuorDBEntity.h"
#include "database/entities/QuorDBSyncTask.h"
#include "database/entities/SyncRegistryEntity.h"
#include "database/entities/SystemOperationEntity.h"
#include "database/entities/TemplateEntity.h"
#include "support/ScopedTimeZone.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSize>
#include <QUuid>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <time.h>

using quordb::QuorDBEntity;
using quordb::QuorDBSyncTask;

namespace {

// Well formed, but decades away from the clock, so isRecent() is false for it. A test that sets
// updatedAt to this value can tell "left alone" (still equal) from "touched" (recent), which two
// readings of the current time could not show reliably.
const QString kOldTime = QStringLiteral("2000-01-01T00:00:00.000Z");

// Turns the auto-touch switch on for a class that leaves it off, so the
// setter kinds (touching, compare-only, plain) become observable.
template <class T>
struct AutoTouch : T
{
    // The explicit this-> is needed because the base class depends on T, and an unqualified name
    // would not be looked up in it. AutoTouch has no Q_OBJECT, so metaObject() still answers with
    // the meta-object of T and properties are found as on the plain class.
    AutoTouch() { this->enableAutoTouch(); }
};

// Type-erased operations for one entity class. Tests hold entities as QuorDBEntity, but
// construction, copying and assignment need the concrete type, so each is stored as a function
// that knows it.
struct EntityKind
{
    QString className;
    std::function<std::unique_ptr<QuorDBEntity>()> make;
    std::function<std::unique_ptr<QuorDBEntity>()> makeAutoTouch;
    // Precondition for copy and assign: the entities passed must really be of this kind. The casts
    // behind them are unchecked, so an entity of another class would be undefined behaviour and
    // not a test failure.
    std::function<std::unique_ptr<QuorDBEntity>(const QuorDBEntity&)> copy;
    std::function<void(QuorDBEntity&, const QuorDBEntity&)> assign;
};

// Fills in the operations for T. The lambdas capture nothing, so an EntityKind can be copied
// freely and does not depend on the object it came from.
template <class T>
EntityKind kindOf()
{
    EntityKind kind;
    // moc writes the class name with its namespace, which is why the sync task is known as
    // "quordb::QuorDBSyncTask" in row names, lookups and comparisons throughout the tests.
    kind.className = QString::fromLatin1(T::staticMetaObject.className());
    kind.make = [] { return std::unique_ptr<QuorDBEntity>(new T); };
    kind.makeAutoTouch = [] { return std::unique_ptr<QuorDBEntity>(new AutoTouch<T>); };
    kind.copy = [](const QuorDBEntity& e) {
        return std::unique_ptr<QuorDBEntity>(new T(static_cast<const T&>(e)));
    };
    // Both sides are cast to T so that the assignment operator of T runs. Assigning through
    // QuorDBEntity references would pick the operator of the base and leave the columns of T
    // behind.
    kind.assign = [](QuorDBEntity& target, const QuorDBEntity& source) {
        static_cast<T&>(target) = static_cast<const T&>(source);
    };
    return kind;
}

const QList<EntityKind>& allKinds()
{
    // Built on the first call and shared afterwards. A new entity class needs an entry here and
    // one in catalogue(): the layout tests take their rows from this list and look up the table by
    // the same name, and a name without a table ends the run in tableOf().
    static const QList<EntityKind> kinds = {
        kindOf<CaptureEntity>(),         kindOf<ExamEntity>(),
        kindOf<ExamItemEntity>(),        kindOf<FavoriteEntity>(),
        kindOf<HospitalInfoEntity>(),    kindOf<PatientEntity>(),
        kindOf<SyncRegistryEntity>(),    kindOf<SystemOperationEntity>(),
        kindOf<TemplateEntity>(),        kindOf<QuorDBSyncTask>(),
    };
    return kinds;
}

EntityKind kindNamed(const QString& className)
{
    for (const EntityKind& kind : allKinds()) {
        if (kind.className == className)
            return kind;
    }
    // qFatal() ends the process, so no value has to be returned after it. A misspelt class name in
    // a data row therefore stops the whole run instead of failing one row.
    qFatal("unknown entity kind");
}

// Default markers beside plain values.
enum class Default { Value, NullText, CreatedAt, Timestamp };

// Expected state of one property: its name, the column name derived from it, and the default a
// newly built entity has.
struct Column
{
    const char* property;
    const char* column;
    QVariant value;
    // For kinds other than Value the expected value is left as an invalid QVariant and is not
    // looked at. The default then is a null text, the entity's own createdAt, or a current
    // timestamp, none of which can be compared with a fixed non-null constant.
    Default kind = Default::Value;
};

struct Table
{
    const char* className;
    const char* table;
    const char* primaryKey;
    QList<Column> columns;
};

const QString E = QStringLiteral("");
// The 64-bit type matters as much as the zero: the catalogue test compares meta types before
// values, so a plain int 0 in a qint64 column would fail.
const QVariant T0 = QVariant::fromValue<qint64>(0);

// Columns stand in the order in which the class declares its properties, because the test matches
// them by index and not by name. Inserting a property in the middle of a class means inserting its
// row at the same place here. Inside TestEntities the slot of the same name hides this function,
// so tests reach it through tableOf().
const QList<Table>& catalogue()
{
    static const QList<Table> tables = {
        {"CaptureEntity", "captures", "id",
         {{"filePath", "file_path", E}, {"oculus", "oculus", E}, {"eyelid", "eyelid", E},
          {"examId", "exam_id", E}, {"device", "device", E}, {"imageMode", "image_mode", E},
          {"captureId", "capture_id", E}, {"tbutCreatedAt", "tbut_created_at", E},
          {"tbut", "tbut", T0}, {"dropoutGrade", "dropout_grade", -1},
          {"isMeiboResult", "is_meibo_result", false}, {"parentCaptureId", "parent_capture_id", E},
          {"estimatedDropoutPercent", "estimated_dropout_percent", -1},
          {"renderSourcePath", "render_source_path", E},
          {"resultRenderVersion", "result_render_version", 0}}},
        {"ExamEntity", "exams", "id",
         {{"patientId", "patient_id", E}, {"device", "device", E}, {"diagnosis", "diagnosis", E},
          {"examDate", "exam_date", {}, Default::CreatedAt}}},
        {"ExamItemEntity", "exam_items", "id",
         {{"examId", "exam_id", E}, {"itemType", "item_type", 0}, {"itemUrl", "item_url", E},
          {"remoteFileId", "remote_file_id", T0}, {"itemLocalPath", "item_local_path", E},
          {"name", "name", E}, {"eyelid", "eyelid", E}, {"oculus", "oculus", E},
          {"tbutCreatedAt", "tbut_created_at", E}, {"tbut", "tbut", T0},
          {"dropoutGrade", "dropout_grade", -1}, {"imageMode", "image_mode", E},
          {"sourceType", "source_type", QStringLiteral("unknown")},
          {"captureOrientation", "capture_orientation", QStringLiteral("unknown")},
          {"isMeiboResult", "is_meibo_result", false}, {"parentItemId", "parent_item_id", E},
          {"estimatedDropoutPercent", "estimated_dropout_percent", -1},
          {"renderSourceFileId", "render_source_file_id", T0},
          {"renderSourceLocalPath", "render_source_local_path", E},
          {"renderSourceUrl", "render_source_url", E},
          {"resultRenderVersion", "result_render_version", 0}}},
        {"FavoriteEntity", "favorites", "id",
         {{"examId", "exam_id", E}, {"title", "title", E}, {"description", "description", E},
          {"createById", "create_by_id", T0}}},
        {"HospitalInfoEntity", "hospital_info", "id",
         {{"logo", "logo", E}, {"logoPath", "logo_path", E}, {"address1", "address1", E},
          {"address2", "address2", E}, {"tel", "tel", E}, {"website", "website", E},
          {"email", "email", E}, {"hospitalName", "hospital_name", E}, {"headline", "headline", E},
          {"remoteVersion", "remote_version", E}}},
        {"PatientEntity", "patients", "id",
         {{"firstName", "first_name", E}, {"lastName", "last_name", E}, {"gender", "gender", E},
          {"birthDate", "birth_date", E}, {"externalId", "external_id", E},
          {"createdBy", "created_by", E}, {"createdById", "created_by_id", T0},
          {"notes", "notes", E}, {"isShared", "is_shared", false},
          {"lastActivityAt", "last_activity_at", {}, Default::Timestamp}}},
        {"SyncRegistryEntity", "sync_registry", "local_id",
         {{"localId", "local_id", E}, {"entityType", "entity_type", E},
          {"remoteId", "remote_id", T0}, {"syncedAt", "synced_at", E}}},
        {"SystemOperationEntity", "system_operation", "id",
         {{"operationType", "operation_type", 0}, {"operationLog", "operation_log", E}}},
        {"TemplateEntity", "templates", "id",
         {{"type", "type", E}, {"code", "code", E}, {"description", "description", E},
          {"createdBy", "created_by", T0}}},
        {"quordb::QuorDBSyncTask", "quordb_sync_task", "id",
         {{"entityType", "entity_type", {}, Default::NullText},
          {"entityId", "entity_id", {}, Default::NullText}, {"operation", "operation", 1},
          {"status", "status", 1}, {"errorMessage", "error_message", {}, Default::NullText},
          {"retryCount", "retry_count", 0}, {"nextRetryAt", "next_retry_at", {}, Default::NullText},
          {"startedAt", "started_at", {}, Default::NullText},
          {"completedAt", "completed_at", {}, Default::NullText},
          {"userId", "user_id", T0}, {"priority", "priority", 3}}},
    };
    return tables;
}

// The reference points into the static list of catalogue() and stays valid for the rest of the
// run, so callers may keep it.
const Table& tableOf(const QString& className)
{
    for (const Table& table : catalogue()) {
        if (className == QLatin1String(table.className))
            return table;
    }
    qFatal("unknown table");
}

// Turns time text into epoch milliseconds, honouring an offset in the text:
// "1970-01-01T08:00:00.000+08:00" gives 0. Text that does not parse gives -1, which callers must
// test for before calculating with the result.
qint64 msecsOf(const QString& timeText)
{
    const QDateTime parsed = QDateTime::fromString(timeText, Qt::ISODateWithMs);
    return parsed.isValid() ? parsed.toMSecsSinceEpoch() : -1;
}

// The window is five seconds on both sides of now, so a slow test run or a small clock step does
// not fail a check. Text that does not parse counts as not recent, since msecsOf() returns a
// negative number for it.
bool isRecent(const QString& timeText)
{
    const qint64 at = msecsOf(timeText);
    return at >= 0 && qAbs(QDateTime::currentMSecsSinceEpoch() - at) < 5000;
}

// Demands exactly three millisecond digits and an explicit zone, either Z or an offset with a
// colon: "2024-05-06T14:03:27.123+08:00" matches, "2024-05-06T14:03:27" does not. It checks the
// shape alone, so month 13 would pass; tests pair it with isRecent() where the moment matters.
const QRegularExpression kTimestampShape(
    QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}(Z|[+-]\\d{2}:\\d{2})$"));

// A value of the property's type that differs from every default.
QVariant distinctValue(const QMetaProperty& property, int index)
{
    // The sourceType setter turns words it does not know into "unknown". A generated text would be
    // stored as the default and would not read back, so one of the accepted words is used.
    if (std::strcmp(property.name(), "sourceType") == 0)
        return QStringLiteral("imported");
    switch (property.metaType().id()) {
    case QMetaType::QString:
        // Property index and name make the text unique within a row, so two columns that were
        // swapped in a copy or conversion would show. For PatientEntity, firstName has index 5
        // (objectName is 0, the four base properties are 1 to 4) and gets "v5-firstName".
        return QStringLiteral("v%1-%2").arg(index).arg(QString::fromLatin1(property.name()));
    case QMetaType::Int:
        return 40 + index;
    case QMetaType::LongLong:
        // Too large for 32 bits, so a conversion that narrows the number on its way is caught. For
        // the tbut property of CaptureEntity, index 13, the value is 5000000013.
        return QVariant::fromValue<qint64>(5000000000LL + index);
    case QMetaType::Bool:
        // Distinct from the default because the bool columns in the catalogue, like isDeleted,
        // start as false.
        return true;
    default:
        return {};
    }
}

// Every column of the entity set to a value of its own (base columns included).
QVariantMap distinctRow(const QuorDBEntity& entity)
{
    QVariantMap row;
    const QMetaObject* meta = entity.metaObject();
    // Starting after the properties of QObject keeps objectName out of the row, as it is no
    // column. The base columns id, created_at, updated_at and is_deleted are included.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        row.insert(quordb::propertyNameToColumn(QString::fromLatin1(property.name())),
                   distinctValue(property, i));
    }
    // Replaces the generated texts for the two time columns with real times. One has an offset and
    // the other ends in Z, so a conversion that rewrote times to a common zone would no longer
    // compare equal.
    row.insert(QStringLiteral("created_at"), QStringLiteral("2023-02-03T04:05:06.007+02:00"));
    row.insert(QStringLiteral("updated_at"), QStringLiteral("2023-02-04T04:05:06.007Z"));
    return row;
}

} // namespace

// An entity whose middle property throws on read and on write, to show what
// the conversions keep when a property misbehaves.
class ThrowingEntity : public QuorDBEntity
{
    Q_OBJECT
    Q_PROPERTY(QString first READ first WRITE setFirst)
    Q_PROPERTY(QString boom READ boom WRITE setBoom)
    Q_PROPERTY(QString last READ last WRITE setLast)
public:
    // Chooses what raise() throws, so one class can drive both the handler for std::exception and
    // the one for everything else.
    bool throwStd = true;

    QString first() const { return m_first; }
    void setFirst(const QString& v) { m_first = v; }
    QString boom() const
    {
        raise("boom read");
        // Never reached, because raise() throws in both branches. The compiler is not told so, and
        // the function has to end in a return.
        return {};
    }
    void setBoom(const QString&) { raise("boom write"); }
    QString last() const { return m_last; }
    void setLast(const QString& v) { m_last = v; }

private:
    void raise(const char* what) const
    {
        if (throwStd)
            throw std::runtime_error(what);
        // An int is not derived from std::exception, so a handler for that type does not catch it
        // and there is no what() text to report.
        throw 42;
    }
    QString m_first;
    QString m_last;
};

// Source of signals that carry entities by const reference. With a queued connection Qt must copy
// the argument into an event, which works only for types the meta-type system can copy.
class EntitySender : public QObject
{
    Q_OBJECT
signals:
    void patientSent(const PatientEntity& patient);
    // moc records parameter types as they are written, so the namespace is spelled out here to
    // give the same name that the meta type carries.
    void taskSent(const quordb::QuorDBSyncTask& task);
};

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// _data. Functions under plain "private" are not run, which keeps addKindColumn() a helper.
class TestEntities : public QObject
{
    Q_OBJECT
private:
    // One row per entity class, tagged with the class name. qPrintable() yields a temporary, which
    // is fine because newRow() copies the tag.
    void addKindColumn()
    {
        QTest::addColumn<QString>("className");
        for (const EntityKind& kind : allKinds())
            QTest::newRow(qPrintable(kind.className)) << kind.className;
    }

private slots:
    // Qt Test calls init() before each row, and the warning rule lasts just for the current one,
    // so it has to be set again here and not once at the start.
    void init()
    {
        // Every warning a test expects is announced with ignoreMessage.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    // ---- meta-object layout -------------------------------------------------

    void baseMetaObject()
    {
        const QMetaObject& meta = QuorDBEntity::staticMetaObject;
        QCOMPARE(QString::fromLatin1(meta.classInfo(meta.indexOfClassInfo("ORM_TABLE")).value()), QString());
        QCOMPARE(QString::fromLatin1(meta.classInfo(meta.indexOfClassInfo("ORM_PRIMARY_KEY")).value()),
                 QStringLiteral("id"));

        // Counts in a meta-object include inherited entries, so QObject's count is the index of
        // the first property added by QuorDBEntity. The same arithmetic is used for methods below
        // and for the derived classes in catalogue().
        const int firstProperty = QObject::staticMetaObject.propertyCount();
        const QList<QByteArray> names = {"id", "createdAt", "updatedAt", "isDeleted"};
        const QList<QByteArray> notifiers = {"idChanged()", "createdAtChanged()", "updatedAtChanged()",
                                             "isDeletedChanged()"};
        QCOMPARE(meta.propertyCount() - firstProperty, 4);
        for (int i = 0; i < 4; ++i) {
            const QMetaProperty property = meta.property(firstProperty + i);
            QCOMPARE(QByteArray(property.name()), names.at(i));
            QVERIFY(property.isReadable() && property.isWritable() && property.isStored()
                    && property.isDesignable() && property.isScriptable());
            QVERIFY(property.hasNotifySignal());
            // Pairs each property with its own notifier; a NOTIFY that named the signal of a
            // neighbouring property would pass the check above and fail here.
            QCOMPARE(property.notifySignal().methodSignature(), notifiers.at(i));
        }
        QCOMPARE(meta.property(firstProperty + 3).metaType(), QMetaType::fromType<bool>());

        // The four signals are the only meta-methods, in this order.
        const int firstMethod = QObject::staticMetaObject.methodCount();
        QCOMPARE(meta.methodCount() - firstMethod, 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(meta.method(firstMethod + i).methodSignature(), notifiers.at(i));
            QCOMPARE(meta.method(firstMethod + i).methodType(), QMetaMethod::Signal);
        }
    }

    void catalogue_data() { addKindColumn(); }
    // Compares one class with its catalogue entry: names, table, primary key, then the columns one
    // by one. The entity is newly built and not changed, so the values read are the defaults.
    void catalogue()
    {
        QFETCH(QString, className);
        const Table& table = tableOf(className);
        const std::unique_ptr<QuorDBEntity> entity = kindNamed(className).make();
        const QMetaObject* meta = entity->metaObject();

        QCOMPARE(QString::fromLatin1(meta->className()), className);
        QCOMPARE(meta->superClass(), &QuorDBEntity::staticMetaObject);
        QCOMPARE(QString::fromLatin1(meta->classInfo(meta->indexOfClassInfo("ORM_TABLE")).value()),
                 QString::fromLatin1(table.table));
        QCOMPARE(QString::fromLatin1(meta->classInfo(meta->indexOfClassInfo("ORM_PRIMARY_KEY")).value()),
                 QString::fromLatin1(table.primaryKey));
        // Only properties: no signals, slots or invokables of its own.
        QCOMPARE(meta->methodCount(), QuorDBEntity::staticMetaObject.methodCount());

        const int first = QuorDBEntity::staticMetaObject.propertyCount();
        // The counts are compared before the loop, because the loop walks the catalogue's columns:
        // a property added to the class but not to the catalogue would otherwise go unnoticed, and
        // a missing one would be read past the end.
        QCOMPARE(meta->propertyCount() - first, int(table.columns.size()));
        const QVariantMap row = entity->toVariantMap();
        for (int i = 0; i < table.columns.size(); ++i) {
            const Column& column = table.columns.at(i);
            const QMetaProperty property = meta->property(first + i);
            QCOMPARE(QByteArray(property.name()), QByteArray(column.property));
            // Columns of derived classes have no change signal; of the columns, just the four base
            // properties announce changes. This agrees with the method count checked above.
            QVERIFY2(!property.hasNotifySignal(), column.property);
            QCOMPARE(quordb::propertyNameToColumn(QString::fromLatin1(property.name())),
                     QString::fromLatin1(column.column));

            const QVariant value = property.read(entity.get());
            QVERIFY2(row.contains(QString::fromLatin1(column.column)), column.column);
            switch (column.kind) {
            case Default::Value:
                // The type needs its own check. QVariant compares numbers by value across numeric
                // types, so an int 0 and a qint64 0 are equal in the next comparison.
                QCOMPARE(value.metaType(), column.value.metaType());
                QCOMPARE(value, column.value);
                // Empty texts are empty, not null: a null would be stored as SQL NULL.
                if (value.metaType() == QMetaType::fromType<QString>())
                    QVERIFY2(!value.toString().isNull(), column.property);
                break;
            case Default::NullText:
                QVERIFY2(value.toString().isNull(), column.property);
                break;
            case Default::CreatedAt:
                QCOMPARE(value.toString(), entity->createdAt());
                break;
            case Default::Timestamp:
                QVERIFY2(kTimestampShape.match(value.toString()).hasMatch(), qPrintable(value.toString()));
                // The shape check alone would accept a fixed date; this one ties the default to
                // the moment of construction.
                QVERIFY(isRecent(value.toString()));
                break;
            }
        }
    }

    void metaTypesByName_data() { addKindColumn(); }
    void metaTypesByName()
    {
        QFETCH(QString, className);
        // Lookup by name succeeds only for a type that has been registered, under exactly this
        // spelling, namespace included.
        const QMetaType type = QMetaType::fromName(className.toLatin1());
        QVERIFY2(type.isValid(), qPrintable(className));
        QCOMPARE(QString::fromLatin1(type.name()), className);
        // The registered type builds the right class with its defaults.
        auto* made = static_cast<QuorDBEntity*>(type.create());
        QCOMPARE(QString::fromLatin1(made->metaObject()->className()), className);
        QVERIFY(isRecent(made->createdAt()));
        // create() allocates and constructs through the type-erased description, so the object
        // goes back through destroy() of the same type.
        type.destroy(made);
    }

    // ---- column names -------------------------------------------------------

    void propertyNameToColumn_data()
    {
        // The rows spell out the rule: a capital becomes its lower-case letter with an underscore
        // before it, except at the start of the name. Digits get no underscore, so "address1"
        // stays as it is, and runs of capitals are split letter by letter, "URL" giving "u_r_l".
        // These names are keys in JSON and maps, so a change in the rule renames columns.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("column");
        QTest::newRow("createdAt") << "createdAt" << "created_at";
        QTest::newRow("isMeiboResult") << "isMeiboResult" << "is_meibo_result";
        QTest::newRow("tbutCreatedAt") << "tbutCreatedAt" << "tbut_created_at";
        QTest::newRow("createById") << "createById" << "create_by_id";
        QTest::newRow("createdById") << "createdById" << "created_by_id";
        QTest::newRow("address1") << "address1" << "address1";
        QTest::newRow("address2") << "address2" << "address2";
        QTest::newRow("acronym") << "URL" << "u_r_l";
        QTest::newRow("single capital") << "X" << "x";
        QTest::newRow("leading capital") << "Name" << "name";
        QTest::newRow("lower only") << "id" << "id";
        // The underscore in the name is kept and the capital adds its own, which gives two in a
        // row.
        QTest::newRow("underscore kept") << "a_B" << "a__b";
        QTest::newRow("digit before capital") << "v2Name" << "v2_name";
        QTest::newRow("non-latin capital") << QString::fromUtf8("maßÄrger") << QString::fromUtf8("maß_ärger");
        QTest::newRow("empty") << "" << "";
    }
    void propertyNameToColumn()
    {
        QFETCH(QString, name);
        QFETCH(QString, column);
        QCOMPARE(quordb::propertyNameToColumn(name), column);
    }

    // ---- time text and ids --------------------------------------------------

    void currentTimestamp_data()
    {
        // POSIX zone strings count the hours to be added to local time to reach UTC, so their sign
        // is the reverse of an ISO offset: "XXX-8" lies east and prints "+08:00", "XXX+5:30"
        // prints "-05:30".
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("utc") << QByteArray("UTC0") << "Z";
        QTest::newRow("east") << QByteArray("XXX-8") << "+08:00";
        QTest::newRow("west half hour") << QByteArray("XXX+5:30") << "-05:30";
    }
    void currentTimestamp()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, suffix);
        tessara::test::ScopedTimeZone zone(tz);
        const QString text = quordb::currentTimestamp();
        // The old zone is back before the text is checked. isRecent() then has to take the instant
        // from the offset in the text, so a wrong offset shows up as a wrong time instead of being
        // hidden by the same local zone.
        zone.restore();

        QVERIFY2(kTimestampShape.match(text).hasMatch(), qPrintable(text));
        QVERIFY2(text.endsWith(suffix), qPrintable(text));
        // The wall-clock part belongs to the offset: the text is "now".
        QVERIFY2(isRecent(text), qPrintable(text));
    }

    void generateEntityId()
    {
        const QString a = quordb::generateEntityId();
        const QString b = quordb::generateEntityId();
        // 32 hexadecimal digits and four hyphens, without the braces that QUuid adds by default.
        QCOMPARE(a.size(), 36);
        QVERIFY(!a.contains(QLatin1Char('{')) && !a.contains(QLatin1Char('}')));
        const QUuid uuid = QUuid::fromString(a);
        QVERIFY(!uuid.isNull());
        QCOMPARE(uuid.version(), QUuid::Random);
        // Parsing and printing again must give the same text, which pins the spelling too: QUuid
        // prints lower-case digits, so an id in capitals would fail here.
        QCOMPARE(uuid.toString(QUuid::WithoutBraces), a);
        QVERIFY(a != b);
    }

    // ---- construction, copy, move -------------------------------------------

    void freshEntity_data() { addKindColumn(); }
    void freshEntity()
    {
        QFETCH(QString, className);
        const std::unique_ptr<QuorDBEntity> entity = kindNamed(className).make();
        QVERIFY(entity->id().isEmpty());
        QVERIFY(!entity->id().isNull());
        QVERIFY2(kTimestampShape.match(entity->createdAt()).hasMatch(), qPrintable(entity->createdAt()));
        QVERIFY(isRecent(entity->createdAt()));
        // Exact equality means both times come from one reading of the clock; two separate
        // readings could differ by a millisecond.
        QCOMPARE(entity->updatedAt(), entity->createdAt());
        QVERIFY(!entity->isDeleted());
        QVERIFY(entity->parent() == nullptr);
        // The qualified call skips the virtual override and asks the base rules alone. That
        // matters for the sync task, whose own rules reject a new task because entityType and
        // entityId are not filled in.
        QVERIFY(entity->QuorDBEntity::isValid());
        QVERIFY(entity->QuorDBEntity::validationErrors().isEmpty());
        if (className != QLatin1String("quordb::QuorDBSyncTask")) {
            QVERIFY(entity->isValid());
            QVERIFY(entity->validationErrors().isEmpty());
            // Auto-touch is off: a change through a setter leaves updatedAt alone.
            entity->setUpdatedAt(kOldTime);
            // Changes the other columns in one go through their setters. updated_at is taken out
            // of the row because reading it in would itself overwrite the old time that the check
            // relies on.
            QVariantMap row = distinctRow(*entity);
            row.remove(QStringLiteral("updated_at"));
            entity->fromVariantMap(row);
            QCOMPARE(entity->updatedAt(), kOldTime);
        }
    }

    void parentIsTaken()
    {
        // Both entities belong to owner, which deletes them as its children when the function
        // ends, so there is no delete here.
        QObject owner;
        PatientEntity* patient = new PatientEntity(&owner);
        QCOMPARE(patient->parent(), &owner);
        QuorDBSyncTask* task = new QuorDBSyncTask(&owner);
        QCOMPARE(task->parent(), &owner);
        QCOMPARE(owner.children().size(), 2);
    }

    // Copies carry every field (through the copy constructor, the copy
    // assignment and QVariant), and the JSON and map forms read back whole.
    void roundTrip_data() { addKindColumn(); }
    void roundTrip()
    {
        QFETCH(QString, className);
        const EntityKind kind = kindNamed(className);
        const std::unique_ptr<QuorDBEntity> source = kind.make();
        // Each column gets a value away from its default, so a field forgotten in a copy or
        // conversion shows up as a default in the comparison.
        const QVariantMap row = distinctRow(*source);
        source->fromVariantMap(row);

        QVariantMap expected = row;
        const bool autoTouches = className == QLatin1String("quordb::QuorDBSyncTask");
        if (autoTouches) {
            // Its touching setters run after updated_at was read in.
            QVERIFY(isRecent(source->updatedAt()));
            // A sync task has auto-touch on, and its own columns are written after the base ones,
            // so the time from the row is replaced by the present. The expected row takes over the
            // actual value, and the copies must then carry precisely that one.
            expected.insert(QStringLiteral("updated_at"), source->updatedAt());
        }
        QCOMPARE(source->toVariantMap(), expected);

        const std::unique_ptr<QuorDBEntity> copied = kind.copy(*source);
        QCOMPARE(copied->toVariantMap(), expected);

        const std::unique_ptr<QuorDBEntity> assigned = kind.make();
        QSignalSpy idSpy(assigned.get(), &QuorDBEntity::idChanged);
        kind.assign(*assigned, *source);
        QCOMPARE(assigned->toVariantMap(), expected);
        // Assignment changes the id from empty to a value without emitting idChanged, so listeners
        // on the target are not told about it.
        QCOMPARE(idSpy.count(), 0);

        const QMetaType type = QMetaType::fromName(className.toLatin1());
        QVERIFY(type.isValid());
        // Builds the QVariant from a type and a raw pointer, which copies the entity through the
        // meta type. constData() below then points at the copy held by boxed, not at source.
        const QVariant boxed(type, source.get());
        QCOMPARE(boxed.metaType(), type);
        const auto* unboxed = static_cast<const QuorDBEntity*>(boxed.constData());
        QCOMPARE(unboxed->toVariantMap(), expected);

        // JSON keeps 64-bit numbers and types; a fresh entity reads it back.
        const QJsonObject json = source->toJson();
        const std::unique_ptr<QuorDBEntity> read = kind.make();
        read->fromJson(json);
        QVariantMap readBack = read->toVariantMap();
        // The entity that reads the JSON touches itself at a slightly later moment than source
        // did. Its updated_at is replaced before comparing, so this one column is not compared
        // here for the sync task.
        if (autoTouches)
            readBack.insert(QStringLiteral("updated_at"), source->updatedAt());
        QCOMPARE(readBack, expected);
    }

    // Separates what belongs to the record from what belongs to the QObject: id and isDeleted are
    // copied, while parent and object name are not. Copying a parent would hand the copy to an
    // owner that never created it.
    void copyIdentity()
    {
        QObject owner;
        PatientEntity* original = new PatientEntity(&owner);
        original->setObjectName(QStringLiteral("original"));
        original->setId(QStringLiteral("p-1"));
        original->setIsDeleted(true);

        const PatientEntity copy(*original);
        QVERIFY(copy.parent() == nullptr);
        QVERIFY(copy.objectName().isEmpty());
        QCOMPARE(copy.id(), QStringLiteral("p-1"));
        QVERIFY(copy.isDeleted());

        QObject otherOwner;
        PatientEntity* target = new PatientEntity(&otherOwner);
        target->setObjectName(QStringLiteral("target"));
        QSignalSpy deletedSpy(target, &QuorDBEntity::isDeletedChanged);
        *target = *original;
        // Assignment leaves the target where it was in the object tree and under its own name, and
        // it replaces the record fields without a signal.
        QCOMPARE(target->parent(), &otherOwner);
        QCOMPARE(target->objectName(), QStringLiteral("target"));
        QCOMPARE(target->id(), QStringLiteral("p-1"));
        QVERIFY(target->isDeleted());
        QCOMPARE(deletedSpy.count(), 0);
    }

    void patientAssignmentTouchesWhenEnabled_data()
    {
        QTest::addColumn<bool>("sourceAutoTouches");
        QTest::newRow("auto-touch off") << false;
        QTest::newRow("auto-touch on") << true;
    }
    void patientAssignmentTouchesWhenEnabled()
    {
        // The target is a plain PatientEntity with auto-touch off, yet the row with a touching
        // source ends with a recent updatedAt. The outcome of an assignment thus follows the
        // switch of the source, and updatedAt is not always a plain copy.
        QFETCH(bool, sourceAutoTouches);
        std::unique_ptr<PatientEntity> source(sourceAutoTouches ? new AutoTouch<PatientEntity>
                                                                : new PatientEntity);
        source->setFirstName(QStringLiteral("Ada"));
        // Must come after setFirstName(): with auto-touch on, that setter moves updatedAt to the
        // present and would overwrite the old time.
        source->setUpdatedAt(kOldTime);
        PatientEntity target;
        target = *source;
        QCOMPARE(target.firstName(), QStringLiteral("Ada"));
        if (sourceAutoTouches)
            QVERIFY2(isRecent(target.updatedAt()), qPrintable(target.updatedAt()));
        else
            QCOMPARE(target.updatedAt(), kOldTime);
    }

    // Moves the base class itself. Fields go to the new object and the source is cleared, times
    // included, which differs from a newly built entity, where both times are set.
    void moveConstructor()
    {
        QuorDBEntity source;
        source.setId(QStringLiteral("m-1"));
        source.setCreatedAt(QStringLiteral("2024-01-01T00:00:00.000Z"));
        source.setUpdatedAt(QStringLiteral("2024-01-02T00:00:00.000Z"));
        source.setIsDeleted(true);

        QuorDBEntity moved(std::move(source));
        QCOMPARE(moved.id(), QStringLiteral("m-1"));
        QCOMPARE(moved.createdAt(), QStringLiteral("2024-01-01T00:00:00.000Z"));
        QCOMPARE(moved.updatedAt(), QStringLiteral("2024-01-02T00:00:00.000Z"));
        QVERIFY(moved.isDeleted());
        QVERIFY(moved.parent() == nullptr);

        // The moved-from entity is left empty.
        QVERIFY(source.id().isEmpty());
        QVERIFY(source.createdAt().isEmpty());
        QVERIFY(source.updatedAt().isEmpty());
        QVERIFY(!source.isDeleted());
    }

    void travelsInQueuedSignals()
    {
        EntitySender sender;
        QList<PatientEntity> patients;
        QList<QuorDBSyncTask> tasks;
        // Queued delivery needs a receiver whose thread runs the lambda, so the test object is
        // passed as context. The lambdas capture the local lists by reference, which holds as long
        // as both events are delivered before the function returns.
        connect(&sender, &EntitySender::patientSent, this,
                [&](const PatientEntity& p) { patients.append(p); }, Qt::QueuedConnection);
        connect(&sender, &EntitySender::taskSent, this,
                [&](const QuorDBSyncTask& t) { tasks.append(t); }, Qt::QueuedConnection);

        PatientEntity patient;
        patient.setId(QStringLiteral("p-7"));
        patient.setLastName(QStringLiteral("Lovelace"));
        QuorDBSyncTask task;
        task.setEntityId(QStringLiteral("e-1"));
        task.setPriority(5);
        emit sender.patientSent(patient);
        emit sender.taskSent(task);
        // Changes after the emit must not reach the receiver: it got a copy.
        patient.setLastName(QStringLiteral("changed"));
        // Nothing has arrived yet because no event loop has run since the emit. QTRY_COMPARE then
        // processes events until the size matches or its timeout passes.
        QVERIFY(patients.isEmpty());

        QTRY_COMPARE(patients.size(), 1);
        QTRY_COMPARE(tasks.size(), 1);
        QCOMPARE(patients.first().id(), QStringLiteral("p-7"));
        QCOMPARE(patients.first().lastName(), QStringLiteral("Lovelace"));
        QCOMPARE(tasks.first().entityId(), QStringLiteral("e-1"));
        QCOMPARE(tasks.first().priority(), 5);

        const QVariant boxed = QVariant::fromValue(patient);
        QVERIFY(boxed.canConvert<PatientEntity>());
        // Boxed after the last name was changed, so the value is "changed", while the copy
        // delivered by the signal still has "Lovelace".
        QCOMPARE(boxed.value<PatientEntity>().lastName(), QStringLiteral("changed"));
    }

    // ---- base setters, touch, delete/restore --------------------------------

    void baseSetters_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("id") << QByteArray("id") << QVariant(QStringLiteral("abc"));
        QTest::newRow("createdAt") << QByteArray("createdAt") << QVariant(kOldTime);
        QTest::newRow("updatedAt") << QByteArray("updatedAt") << QVariant(kOldTime);
        QTest::newRow("isDeleted") << QByteArray("isDeleted") << QVariant(true);
    }
    // Writes the same value twice through the meta-object: the first write changes the property
    // and signals once, the second finds it unchanged and stays silent, so the count remains 1.
    void baseSetters()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        // A sync task has auto-touch on; base setters still never touch.
        QuorDBSyncTask entity;
        const QString updatedBefore = entity.updatedAt();
        const QMetaProperty meta = entity.metaObject()->property(entity.metaObject()->indexOfProperty(property));
        QSignalSpy own(&entity, meta.notifySignal());
        QSignalSpy updated(&entity, &QuorDBEntity::updatedAtChanged);

        QVERIFY(meta.write(&entity, value));
        QCOMPARE(own.count(), 1);
        QCOMPARE(meta.read(&entity), value);
        QVERIFY(meta.write(&entity, value));
        QCOMPARE(own.count(), 1);
        // For the updatedAt row both spies watch the same signal and the value is meant to change,
        // so the check for an untouched time applies to the other three properties.
        if (property != "updatedAt") {
            QCOMPARE(updated.count(), 0);
            QCOMPARE(entity.updatedAt(), updatedBefore);
        }
    }

    // touch() moves updatedAt regardless of the switch, while touchIfEnabled() does so only with
    // auto-touch on. TemplateEntity has it off and the sync task has it on, which shows both
    // sides.
    void touch()
    {
        TemplateEntity entity;
        entity.setUpdatedAt(kOldTime);
        QSignalSpy updated(&entity, &QuorDBEntity::updatedAtChanged);
        entity.touchIfEnabled();
        QCOMPARE(entity.updatedAt(), kOldTime);
        QCOMPARE(updated.count(), 0);

        entity.touch();
        QVERIFY(isRecent(entity.updatedAt()));
        QVERIFY(kTimestampShape.match(entity.updatedAt()).hasMatch());
        QCOMPARE(updated.count(), 1);

        QuorDBSyncTask task;
        task.setUpdatedAt(kOldTime);
        task.touchIfEnabled();
        QVERIFY(isRecent(task.updatedAt()));
    }

    void markDeletedAndRestore_data()
    {
        // The last column is the expected number of isDeletedChanged signals: 1 when the flag
        // flips, 0 when it already has the wanted value.
        QTest::addColumn<bool>("deletedBefore");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("deletedSignals");
        QTest::newRow("delete live") << false << false << 1;
        QTest::newRow("delete deleted") << true << false << 0;
        QTest::newRow("restore deleted") << true << true << 1;
        QTest::newRow("restore live") << false << true << 0;
    }
    void markDeletedAndRestore()
    {
        QFETCH(bool, deletedBefore);
        QFETCH(bool, restore);
        QFETCH(int, deletedSignals);
        ExamEntity entity;
        entity.setIsDeleted(deletedBefore);
        // Set after the flag and before the spies are attached, so the counts below belong to the
        // call under test alone.
        entity.setUpdatedAt(kOldTime);
        QSignalSpy deleted(&entity, &QuorDBEntity::isDeletedChanged);
        QSignalSpy updated(&entity, &QuorDBEntity::updatedAtChanged);

        if (restore)
            entity.restore();
        else
            entity.markDeleted();

        QCOMPARE(entity.isDeleted(), !restore);
        QCOMPARE(deleted.count(), deletedSignals);
        // The time moves in every case.
        QVERIFY2(isRecent(entity.updatedAt()), qPrintable(entity.updatedAt()));
        // ExamEntity has auto-touch off, so the move of updatedAt comes from markDeleted() and
        // restore() themselves, even when the flag was already right.
        QCOMPARE(updated.count(), 1);
    }

    // ---- validation ---------------------------------------------------------

    void validation_data()
    {
        // Empty times are accepted, and so are times without milliseconds or zone, so validation
        // is looser than kTimestampShape. A text is rejected when it names no real date and time:
        // "2024-02-30T10:00:00" has the right form but no such day.
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("updatedAt");
        QTest::addColumn<QStringList>("errors");
        // The messages are compared character for character and in order, the one for createdAt
        // before the one for updatedAt, so rewording a message or swapping the checks in the
        // entity breaks these rows.
        const QString created = QStringLiteral("创建时间格式无效");
        const QString updated = QStringLiteral("更新时间格式无效");
        QTest::newRow("stored form") << "2024-05-06T14:03:27.123+08:00" << "2024-05-06T14:03:27.123Z" << QStringList();
        QTest::newRow("no milliseconds") << "2024-05-06T14:03:27" << "2024-05-06T14:03:27+01:00" << QStringList();
        QTest::newRow("both empty") << "" << "" << QStringList();
        QTest::newRow("no date created") << "2024-13-40" << "" << QStringList{created};
        QTest::newRow("no date updated") << "" << "2024-13-40T00:00:00" << QStringList{updated};
        QTest::newRow("words") << "yesterday" << "2024-05-06T14:03:27.123Z" << QStringList{created};
        QTest::newRow("both bad in order") << "2024-02-30T10:00:00" << "25:00" << QStringList{created, updated};
    }
    void validation()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, updatedAt);
        QFETCH(QStringList, errors);
        FavoriteEntity entity;
        entity.setCreatedAt(createdAt);
        entity.setUpdatedAt(updatedAt);
        QCOMPARE(entity.validationErrors(), errors);
        QCOMPARE(entity.isValid(), errors.isEmpty());
    }

    void syncTaskValidation_data()
    {
        // Bounds shown by the rows: operation accepts 1 and 3 and rejects 0 and 4, status and
        // priority accept 1 and 5 and reject 0 and 6, and retryCount may be 0 but not -1. A null
        // text and an empty one are both rejected for entityType and entityId.
        QTest::addColumn<QString>("entityType");
        QTest::addColumn<QString>("entityId");
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("retryCount");
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QStringList>("errors");
        const QString type = QStringLiteral("实体类型不能为空");
        const QString id = QStringLiteral("实体ID不能为空");
        const QString op = QStringLiteral("无效的操作类型");
        const QString st = QStringLiteral("无效的状态");
        const QString retry = QStringLiteral("重试次数不能为负数");
        const QString prio = QStringLiteral("优先级必须在1-5之间");
        const QString ok = QStringLiteral("2024-05-06T14:03:27.123Z");
        QTest::newRow("defaults") << QString() << QString() << 1 << 1 << 0 << 3 << ok << QStringList{type, id};
        QTest::newRow("empty type") << "" << "e" << 1 << 1 << 0 << 3 << ok << QStringList{type};
        QTest::newRow("valid") << "patient" << "e" << 1 << 1 << 0 << 3 << ok << QStringList();
        QTest::newRow("upper bounds") << "patient" << "e" << 3 << 5 << 9 << 5 << ok << QStringList();
        QTest::newRow("lower bounds") << "patient" << "e" << 1 << 1 << 0 << 1 << ok << QStringList();
        QTest::newRow("priority 0") << "patient" << "e" << 1 << 1 << 0 << 0 << ok << QStringList{prio};
        QTest::newRow("priority 6") << "patient" << "e" << 1 << 1 << 0 << 6 << ok << QStringList{prio};
        QTest::newRow("status 0") << "patient" << "e" << 1 << 0 << 0 << 3 << ok << QStringList{st};
        QTest::newRow("status 6") << "patient" << "e" << 1 << 6 << 0 << 3 << ok << QStringList{st};
        QTest::newRow("operation 0") << "patient" << "e" << 0 << 1 << 0 << 3 << ok << QStringList{op};
        QTest::newRow("operation 4") << "patient" << "e" << 4 << 1 << 0 << 3 << ok << QStringList{op};
        QTest::newRow("retry -1") << "patient" << "e" << 1 << 1 << -1 << 3 << ok << QStringList{retry};
        // Breaks each rule at once to fix the order of messages: those of the base class come
        // first, then the task's own in the order of its fields. Checking also goes on after the
        // first error instead of stopping there.
        QTest::newRow("base message first")
            << "" << "" << 4 << 6 << -1 << 0 << "2024-13-40"
            << QStringList{QStringLiteral("创建时间格式无效"), type, id, op, st, retry, prio};
        QTest::newRow("only base invalid") << "patient" << "e" << 1 << 1 << 0 << 3 << "2024-13-40"
                                           << QStringList{QStringLiteral("创建时间格式无效")};
    }
    void syncTaskValidation()
    {
        QFETCH(QString, entityType);
        QFETCH(QString, entityId);
        QFETCH(int, operation);
        QFETCH(int, status);
        QFETCH(int, retryCount);
        QFETCH(int, priority);
        QFETCH(QString, createdAt);
        QFETCH(QStringList, errors);
        QuorDBSyncTask task;
        // The setters store out-of-range numbers such as priority 6 without complaint; the ranges
        // are judged when validationErrors() is asked.
        task.setEntityType(entityType);
        task.setEntityId(entityId);
        task.setOperation(operation);
        task.setStatus(status);
        task.setRetryCount(retryCount);
        task.setPriority(priority);
        task.setCreatedAt(createdAt);
        QCOMPARE(task.validationErrors(), errors);
        QCOMPARE(task.isValid(), errors.isEmpty());
        // Through the base interface the override answers the same.
        const QuorDBEntity& base = task;
        QCOMPARE(base.validationErrors(), errors);
        QCOMPARE(base.isValid(), errors.isEmpty());
    }

    // ---- setter kinds -------------------------------------------------------

    // With auto-touch switched on, only touching setters move updatedAt, and
    // only when the value really changes.
    void setterKinds_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("touches");
        const QVariant text(QStringLiteral("new"));
        for (const char* p : {"firstName", "lastName", "gender", "birthDate", "externalId", "createdBy", "notes"})
            QTest::addRow("patient %s", p) << "PatientEntity" << QByteArray(p) << text << true;
        QTest::newRow("patient createdById") << "PatientEntity" << QByteArray("createdById")
                                             << QVariant::fromValue<qint64>(9) << true;
        QTest::newRow("patient isShared") << "PatientEntity" << QByteArray("isShared") << QVariant(true) << true;
        // The setter stores a new value but leaves updatedAt alone, unlike the other setters of
        // PatientEntity. Routing it through the touching kind would mark the patient as modified
        // whenever activity is noted.
        QTest::newRow("patient lastActivityAt compare-only")
            << "PatientEntity" << QByteArray("lastActivityAt") << QVariant(kOldTime) << false;
        for (const char* p : {"localId", "entityType", "syncedAt"})
            QTest::addRow("registry %s", p) << "SyncRegistryEntity" << QByteArray(p) << text << true;
        QTest::newRow("registry remoteId") << "SyncRegistryEntity" << QByteArray("remoteId")
                                           << QVariant::fromValue<qint64>(12) << true;
        QTest::newRow("operation type") << "SystemOperationEntity" << QByteArray("operationType") << QVariant(3)
                                        << true;
        QTest::newRow("operation log") << "SystemOperationEntity" << QByteArray("operationLog") << text << true;
        QTest::newRow("capture plain") << "CaptureEntity" << QByteArray("filePath") << text << false;
        QTest::newRow("exam plain") << "ExamEntity" << QByteArray("diagnosis") << text << false;
        // Uses "captured" instead of the common text "new", because an unknown word would be
        // stored as "unknown" and the read-back check would fail.
        QTest::newRow("exam item plain") << "ExamItemEntity" << QByteArray("sourceType") << QVariant(QStringLiteral("captured"))
                                         << false;
        QTest::newRow("favorite plain") << "FavoriteEntity" << QByteArray("title") << text << false;
        QTest::newRow("hospital plain") << "HospitalInfoEntity" << QByteArray("tel") << text << false;
        QTest::newRow("template plain") << "TemplateEntity" << QByteArray("createdBy")
                                        << QVariant::fromValue<qint64>(4) << false;
    }
    void setterKinds()
    {
        QFETCH(QString, className);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(bool, touches);
        const std::unique_ptr<QuorDBEntity> entity = kindNamed(className).makeAutoTouch();
        // The index comes from the entity's own meta-object. A misspelt property name gives index
        // -1 and an invalid property, which the next check turns into a clear failure.
        const QMetaProperty meta = entity->metaObject()->property(entity->metaObject()->indexOfProperty(property));
        QVERIFY(meta.isValid());

        // The same value again: nothing moves, whatever the setter kind.
        entity->setUpdatedAt(kOldTime);
        QVERIFY(meta.write(entity.get(), meta.read(entity.get())));
        QCOMPARE(entity->updatedAt(), kOldTime);

        // Attached after the write of the unchanged value, so the count covers the real change
        // alone. One signal, not two, means that a setter touches once per change.
        QSignalSpy updated(entity.get(), &QuorDBEntity::updatedAtChanged);
        QVERIFY(meta.write(entity.get(), value));
        QCOMPARE(meta.read(entity.get()), value);
        QCOMPARE(updated.count(), touches ? 1 : 0);
        if (touches)
            QVERIFY(isRecent(entity->updatedAt()));
        else
            QCOMPARE(entity->updatedAt(), kOldTime);

        // With auto-touch off (the classes as they are) nothing moves at all.
        const std::unique_ptr<QuorDBEntity> plain = kindNamed(className).make();
        plain->setUpdatedAt(kOldTime);
        QVERIFY(meta.write(plain.get(), value));
        QCOMPARE(plain->updatedAt(), kOldTime);
    }

    void syncTaskTouchesOnEveryChange_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        const QuorDBSyncTask task;
        const QMetaObject* meta = task.metaObject();
        // Walks the task's own properties instead of a fixed list, so a property added later gets
        // a row by itself. distinctValue() supplies something away from the default, for example
        // 47 for operation at index 7; the setter stores it though validation would reject it.
        for (int i = QuorDBEntity::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            QTest::newRow(property.name()) << QByteArray(property.name()) << distinctValue(property, i);
        }
    }
    void syncTaskTouchesOnEveryChange()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QuorDBSyncTask original;
        // A copy keeps the switch on.
        QuorDBSyncTask task(original);
        const QMetaProperty meta = task.metaObject()->property(task.metaObject()->indexOfProperty(property));

        task.setUpdatedAt(kOldTime);
        // Writing back the value just read must not touch. For the text columns of a new task this
        // means that writing null over null counts as no change.
        QVERIFY(meta.write(&task, meta.read(&task)));
        QCOMPARE(task.updatedAt(), kOldTime);

        QSignalSpy updated(&task, &QuorDBEntity::updatedAtChanged);
        QVERIFY(meta.write(&task, value));
        QCOMPARE(updated.count(), 1);
        QVERIFY2(isRecent(task.updatedAt()), qPrintable(task.updatedAt()));
    }

    // ---- catalogue specials -------------------------------------------------

    void sourceType_data()
    {
        // Input is trimmed and lower-cased, then kept if it is "captured" or "imported"; anything
        // else becomes "unknown". "  Captured " is therefore stored as "captured", while a blank
        // inside the word is not removed and leads to "unknown".
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Captured with blanks") << "  Captured " << "captured";
        QTest::newRow("IMPORTED") << "IMPORTED" << "imported";
        QTest::newRow("imported") << "imported" << "imported";
        QTest::newRow("tab and newline") << "\tcaptured\n" << "captured";
        QTest::newRow("other word") << "scanned" << "unknown";
        QTest::newRow("inner blank") << "cap tured" << "unknown";
        QTest::newRow("unknown") << "Unknown" << "unknown";
        QTest::newRow("empty") << "" << "unknown";
    }
    void sourceType()
    {
        QFETCH(QString, input);
        QFETCH(QString, stored);
        ExamItemEntity item;
        // Starting from "imported" makes the fallback visible: a setter that ignored bad input
        // would leave "imported" here, whereas a new item already holds "unknown".
        item.setSourceType(QStringLiteral("imported"));
        item.setSourceType(input);
        QCOMPARE(item.sourceType(), stored);

        // JSON and row input go through the same setter.
        ExamItemEntity fromJson;
        fromJson.fromJson(QJsonObject{{QStringLiteral("source_type"), input}});
        QCOMPARE(fromJson.sourceType(), stored);
        ExamItemEntity fromMap;
        fromMap.fromVariantMap(QVariantMap{{QStringLiteral("source_type"), input}});
        QCOMPARE(fromMap.sourceType(), stored);
    }

    void captureOrientation_data()
    {
        // Unlike sourceType, this text is stored as given, with blanks and capitals kept. The one
        // exception is an empty text, which becomes "unknown"; a single blank is not empty and
        // stays.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "" << "unknown";
        QTest::newRow("leading blank kept") << " landscape" << " landscape";
        QTest::newRow("case kept") << "Portrait" << "Portrait";
        QTest::newRow("blank only kept") << " " << " ";
    }
    void captureOrientation()
    {
        QFETCH(QString, input);
        QFETCH(QString, stored);
        ExamItemEntity item;
        item.setCaptureOrientation(QStringLiteral("portrait"));
        item.setCaptureOrientation(input);
        QCOMPARE(item.captureOrientation(), stored);

        ExamItemEntity fromJson;
        // The starting value differs from the default, so the empty row proves that reading an
        // empty text from JSON resets the field instead of skipping it.
        fromJson.setCaptureOrientation(QStringLiteral("portrait"));
        fromJson.fromJson(QJsonObject{{QStringLiteral("capture_orientation"), input}});
        QCOMPARE(fromJson.captureOrientation(), stored);
    }

    // While no exam date is set, the getter answers with createdAt, and so do the map and the
    // JSON, which means the row to be stored already has the fallback filled in.
    void examDateFallsBackToCreatedAt()
    {
        ExamEntity exam;
        QCOMPARE(exam.examDate(), exam.createdAt());
        QCOMPARE(exam.toVariantMap().value(QStringLiteral("exam_date")).toString(), exam.createdAt());
        QCOMPARE(exam.toJson().value(QStringLiteral("exam_date")).toString(), exam.createdAt());

        exam.setCreatedAt(QStringLiteral("2022-03-04T05:06:07.008Z"));
        // The fallback is worked out on each read and not copied at construction, so the exam date
        // follows a later change of createdAt.
        QCOMPARE(exam.examDate(), QStringLiteral("2022-03-04T05:06:07.008Z"));

        exam.setExamDate(QStringLiteral("2024-06-01T09:00:00.000+08:00"));
        QCOMPARE(exam.toVariantMap().value(QStringLiteral("exam_date")).toString(),
                 QStringLiteral("2024-06-01T09:00:00.000+08:00"));
        QCOMPARE(exam.createdAt(), QStringLiteral("2022-03-04T05:06:07.008Z"));

        // Clearing the date brings the fallback back; the earlier exam date is not remembered.
        exam.setExamDate(QString());
        QCOMPARE(exam.examDate(), exam.createdAt());
    }

    void patientLastActivityKeptWithoutKey()
    {
        PatientEntity patient;
        const QString constructed = patient.lastActivityAt();
        QVERIFY(!constructed.isEmpty());
        QVERIFY(kTimestampShape.match(constructed).hasMatch());
        // Separate from createdAt, but taken at the same moment.
        QVERIFY(qAbs(msecsOf(constructed) - msecsOf(patient.createdAt())) < 1000);

        // A key absent from the JSON leaves its property alone, so partial input updates just what
        // it names. Here lastActivityAt keeps the time from construction until a later input
        // carries last_activity_at.
        patient.fromJson(QJsonObject{{QStringLiteral("first_name"), QStringLiteral("Ada")},
                                     {QStringLiteral("id"), QStringLiteral("p-1")}});
        QCOMPARE(patient.firstName(), QStringLiteral("Ada"));
        QCOMPARE(patient.lastActivityAt(), constructed);

        patient.fromJson(QJsonObject{{QStringLiteral("last_activity_at"), kOldTime}});
        QCOMPARE(patient.lastActivityAt(), kOldTime);
    }

    // ---- conversions --------------------------------------------------------

    void toJsonShape_data() { addKindColumn(); }
    void toJsonShape()
    {
        QFETCH(QString, className);
        const std::unique_ptr<QuorDBEntity> entity = kindNamed(className).make();
        // Gives objectName a value, so its absence from the output is a real exclusion. Both the
        // property spelling and the column spelling are looked for.
        entity->setObjectName(QStringLiteral("named"));
        const QJsonObject json = entity->toJson();
        const QVariantMap map = entity->toVariantMap();
        for (const QString& key : {QStringLiteral("objectName"), QStringLiteral("object_name")}) {
            QVERIFY(!json.contains(key));
            QVERIFY(!map.contains(key));
        }
        for (const char* key : {"id", "created_at", "updated_at", "is_deleted"}) {
            QVERIFY2(json.contains(QLatin1String(key)), key);
            QVERIFY2(map.contains(QLatin1String(key)), key);
        }
        QVERIFY(json.value(QStringLiteral("is_deleted")).isBool());
        QCOMPARE(json.value(QStringLiteral("is_deleted")).toBool(), false);

        const Table& table = tableOf(className);
        // Four base columns plus the class's own, and nothing else: an ExamEntity with its four
        // columns gives eight keys. Together with the presence checks this rules out stray keys.
        QCOMPARE(json.size(), 4 + int(table.columns.size()));
        QCOMPARE(map.size(), json.size());
        const QMetaObject* meta = entity->metaObject();
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QJsonValue value = json.value(quordb::propertyNameToColumn(QString::fromLatin1(property.name())));
            switch (property.metaType().id()) {
            case QMetaType::QString:
                // Null texts come out as strings or JSON null, never as numbers.
                QVERIFY2(value.isString() || value.isNull(), property.name());
                break;
            case QMetaType::Bool:
                QVERIFY2(value.isBool(), property.name());
                break;
            // What remains are the int and 64-bit columns. JSON has one number type, and
            // QJsonValue reports it as double even when it holds an integer.
            default:
                QVERIFY2(value.isDouble(), property.name());
                break;
            }
        }
    }

    void fromJsonIsDeleted_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("after");
        // The flag may come as a JSON bool or as a number. The before column is the opposite of
        // the result in each row, so a value that was ignored would be noticed.
        QTest::newRow("number 1") << false << QJsonValue(1) << true;
        QTest::newRow("true") << false << QJsonValue(true) << true;
        QTest::newRow("number 0") << true << QJsonValue(0) << false;
        QTest::newRow("false") << true << QJsonValue(false) << false;
    }
    void fromJsonIsDeleted()
    {
        QFETCH(bool, before);
        QFETCH(QJsonValue, value);
        QFETCH(bool, after);
        HospitalInfoEntity entity;
        entity.setIsDeleted(before);
        entity.setUpdatedAt(kOldTime);
        QSignalSpy deleted(&entity, &QuorDBEntity::isDeletedChanged);
        entity.fromJson(QJsonObject{{QStringLiteral("is_deleted"), value}, {QStringLiteral("id"), QStringLiteral("h")}});
        QCOMPARE(entity.isDeleted(), after);
        QCOMPARE(deleted.count(), before == after ? 0 : 1);
        // updated_at was absent: kept.
        QCOMPARE(entity.updatedAt(), kOldTime);
        QCOMPARE(entity.id(), QStringLiteral("h"));
    }

    // Neither call announces a warning, and init() makes warnings fail the test, so unknown keys
    // must be passed over silently. Only column names count as keys: "filePath" is the property
    // name and is ignored.
    void fromJsonIgnoresUnknownKeys()
    {
        CaptureEntity entity;
        entity.setObjectName(QStringLiteral("kept"));
        const QVariantMap before = entity.toVariantMap();
        entity.fromJson(QJsonObject{{QStringLiteral("objectName"), QStringLiteral("x")},
                                    {QStringLiteral("object_name"), QStringLiteral("y")},
                                    {QStringLiteral("filePath"), QStringLiteral("camel case is no key")},
                                    {QStringLiteral("no_such_column"), 1}});
        QCOMPARE(entity.objectName(), QStringLiteral("kept"));
        QCOMPARE(entity.toVariantMap(), before);
        entity.fromVariantMap(QVariantMap{{QStringLiteral("object_name"), QStringLiteral("y")},
                                          {QStringLiteral("extra"), 2}});
        QCOMPARE(entity.objectName(), QStringLiteral("kept"));
        QCOMPARE(entity.toVariantMap(), before);
    }

    // A value that cannot become the property's type is skipped with a
    // warning; the old value stays and the walk goes on.
    void failedWriteKeepsOldValue_data()
    {
        QTest::addColumn<bool>("viaJson");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("bad");
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("json text into 64-bit") << true << "tbut" << QVariant(QStringLiteral("abc")) << QByteArray("tbut");
        QTest::newRow("json object into text") << true << "file_path"
                                               << QVariant(QVariantMap{{QStringLiteral("a"), 1}}) << QByteArray("filePath");
        QTest::newRow("json text into int") << true << "dropout_grade" << QVariant(QStringLiteral("x1"))
                                            << QByteArray("dropoutGrade");
        QTest::newRow("map size into text") << false << "oculus" << QVariant(QSize(1, 2)) << QByteArray("oculus");
        QTest::newRow("map text into bool") << false << "is_deleted" << QVariant(QSize(3, 4)) << QByteArray("isDeleted");
    }
    void failedWriteKeepsOldValue()
    {
        QFETCH(bool, viaJson);
        QFETCH(QString, key);
        QFETCH(QVariant, bad);
        QFETCH(QByteArray, property);
        CaptureEntity entity;
        entity.setFilePath(QStringLiteral("old.jpg"));
        entity.setOculus(QStringLiteral("OS"));
        // Starting values other than the defaults tell a kept value from one that was reset: after
        // a failed write tbut must still be 7, not 0.
        entity.setTbut(7);
        entity.setDropoutGrade(2);
        const QVariant before = entity.property(property.constData());

        // Good values surround the bad one. id is the first property and result_render_version the
        // last of CaptureEntity, so both arriving shows that the walk passed over the failure.
        QVariantMap input{{key, bad},
                          {QStringLiteral("id"), QStringLiteral("before-it")},
                          {QStringLiteral("result_render_version"), 9}};
        // Exempts this one message from the rule in init(), and also demands it: Qt Test fails the
        // test if an announced message does not appear.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("设置属性失败: ") + QString::fromLatin1(property)));
        if (viaJson) {
            QJsonObject json = QJsonObject::fromVariantMap(input);
            if (bad.metaType() == QMetaType::fromType<QVariantMap>())
                json.insert(key, QJsonObject::fromVariantMap(bad.toMap()));
            entity.fromJson(json);
        } else {
            entity.fromVariantMap(input);
        }
        QCOMPARE(entity.property(property.constData()), before);
        QCOMPARE(entity.id(), QStringLiteral("before-it"));
        QCOMPARE(entity.resultRenderVersion(), 9);
    }

    void conversionExceptions_data()
    {
        // The conversions catch what a property throws and report it as a warning, with the what()
        // text if it is a std::exception and a fixed text otherwise. Reading fails in the two
        // to... conversions, writing in the two from... ones.
        QTest::addColumn<QString>("conversion");
        QTest::addColumn<bool>("throwStd");
        QTest::addColumn<QString>("message");
        QTest::newRow("toJson std") << "toJson" << true << QStringLiteral("转换为JSON时发生异常: boom read");
        QTest::newRow("toJson other") << "toJson" << false << QStringLiteral("转换为JSON时发生未知异常");
        QTest::newRow("toMap std") << "toVariantMap" << true << QStringLiteral("转换为Map时发生异常: boom read");
        QTest::newRow("toMap other") << "toVariantMap" << false << QStringLiteral("转换为Map时发生未知异常");
        QTest::newRow("fromJson std") << "fromJson" << true << QStringLiteral("从JSON设置属性时发生异常: boom write");
        QTest::newRow("fromJson other") << "fromJson" << false << QStringLiteral("从JSON设置属性时发生未知异常");
        QTest::newRow("fromMap std") << "fromVariantMap" << true << QStringLiteral("从Map设置属性时发生异常: boom write");
        QTest::newRow("fromMap other") << "fromVariantMap" << false << QStringLiteral("从Map设置属性时发生未知异常");
    }
    void conversionExceptions()
    {
        QFETCH(QString, conversion);
        QFETCH(bool, throwStd);
        QFETCH(QString, message);
        // Its properties come in the order first, boom, last, after those of the base class, so
        // there is something on both sides of the failure to look at.
        ThrowingEntity entity;
        entity.throwStd = throwStd;
        entity.setFirst(QStringLiteral("a"));
        entity.setLast(QStringLiteral("z"));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));

        if (conversion == QLatin1String("toJson") || conversion == QLatin1String("toVariantMap")) {
            const QVariantMap out = conversion == QLatin1String("toJson") ? entity.toJson().toVariantMap()
                                                                          : entity.toVariantMap();
            // What was built before the failing property is returned.
            QCOMPARE(out.value(QStringLiteral("first")).toString(), QStringLiteral("a"));
            // Base properties are handled before the entity's own, so is_deleted is already in the
            // output when boom throws. The exception ends the walk and last is missing, whereas a
            // value that merely does not convert is skipped.
            QVERIFY(out.contains(QStringLiteral("is_deleted")));
            QVERIFY(!out.contains(QStringLiteral("boom")));
            QVERIFY(!out.contains(QStringLiteral("last")));
        } else {
            // QVariantMap sorts its keys, which puts "boom" ahead of "first" and "id". Since those
            // two are still written before the failure, the walk must follow the declaration order
            // of the properties and not the order of the keys.
            const QVariantMap in{{QStringLiteral("id"), QStringLiteral("t-1")},
                                 {QStringLiteral("first"), QStringLiteral("b")},
                                 {QStringLiteral("boom"), QStringLiteral("x")},
                                 {QStringLiteral("last"), QStringLiteral("y")}};
            if (conversion == QLatin1String("fromJson"))
                entity.fromJson(QJsonObject::fromVariantMap(in));
            else
                entity.fromVariantMap(in);
            // Written before the failure: kept; after it: never reached.
            QCOMPARE(entity.id(), QStringLiteral("t-1"));
            QCOMPARE(entity.first(), QStringLiteral("b"));
            QCOMPARE(entity.last(), QStringLiteral("z"));
        }
    }

    // ---- equality -----------------------------------------------------------

    void equals_data()
    {
        // Ids are compared exactly, case included. Two entities without an id count as equal, so
        // records that have not been given one yet cannot be told apart with equals().
        QTest::addColumn<QString>("leftId");
        QTest::addColumn<QString>("rightId");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same id") << "a1" << "a1" << true;
        QTest::newRow("both new") << "" << "" << true;
        QTest::newRow("different ids") << "a1" << "a2" << false;
        QTest::newRow("case differs") << "A1" << "a1" << false;
        QTest::newRow("one new") << "" << "a1" << false;
    }
    void equals()
    {
        QFETCH(QString, leftId);
        QFETCH(QString, rightId);
        QFETCH(bool, equal);
        PatientEntity left;
        left.setId(leftId);
        // Name, delete flag and creation time differ on purpose, so the rows expecting true show
        // that these fields play no part.
        left.setFirstName(QStringLiteral("Ada"));
        left.setIsDeleted(true);
        PatientEntity right;
        right.setId(rightId);
        right.setFirstName(QStringLiteral("Grace"));
        right.setCreatedAt(kOldTime);
        QCOMPARE(left.equals(right), equal);
        QCOMPARE(right.equals(left), equal);
        // Only identity counts, not the kind of record.
        ExamEntity exam;
        exam.setId(rightId);
        QCOMPARE(left.equals(exam), equal);
    }
};

// The moc output is included at the end because the Q_OBJECT classes are defined in a .cpp file;
// the generated code needs their full definitions in the same translation unit.
TESSARA_TEST_MAIN(TestEntities)
#include "test_entities.moc"
