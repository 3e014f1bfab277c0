#include "app/AppConstants.h"
#include "app/DateTimeText.h"
#include "database/ClinicalSchema.h"
#include "database/QuorDBManager.h"
#include "services/HospitalInfoService.h"
#include "support/TestMain.h"

#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimeZone>

// The shared constants as their users see them: the sync engine's kind test,
// the clinical table names against the tables the real migrations create,
// the hospital information keys against what the hospital information
// service accepts, and the viewer status style by what it does to a label.
class TestAppConstants : public QObject
{
    Q_OBJECT
private slots:
    void knownEntityKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("known");
        QTest::newRow("patient") << "patient" << true;
        QTest::newRow("exam") << "exam" << true;
        QTest::newRow("favorite") << "favorite" << true;
        QTest::newRow("template") << "template" << true;
        QTest::newRow("capital first letter") << "Patient" << false;
        QTest::newRow("all capitals") << "EXAM" << false;
        QTest::newRow("plural") << "patients" << false;
        QTest::newRow("table name") << "exam_items" << false;
        QTest::newRow("british spelling") << "favourite" << false;
        QTest::newRow("trailing blank") << "template " << false;
        QTest::newRow("empty") << "" << false;
    }
    void knownEntityKinds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, known);
        QCOMPARE(AppConstants::isKnownEntityKind(kind), known);
    }

    void clinicalTableNamesAreTablesOfTheMigratedCache()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        quordb::QuorDBManager& db = quordb::QuorDBManager::instance();
        QVERIFY(db.initialize(QStringLiteral("cache.db"), folder.path()));
        QVERIFY(quordb::initializeClinicalSchema());
        const QStringList tables = db.database().tables();
        db.close();
        for (const QString& name : AppConstants::kClinicalTableNames)
            QVERIFY2(tables.contains(name), qPrintable(name + QStringLiteral(" is not a table: ") + tables.join(' ')));
        for (const QString& name : {AppConstants::kExamItemsTable, AppConstants::kExamsTable,
                                    AppConstants::kFavoritesTable, AppConstants::kPatientsTable,
                                    AppConstants::kTemplatesTable})
            QVERIFY2(AppConstants::kClinicalTableNames.contains(name), qPrintable(name));
        const QStringList& names = AppConstants::kClinicalTableNames;
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    }

    void hospitalInfoKeysAreTheMembersTheServiceRequires()
    {
        QJsonObject info;
        for (const QString& key : AppConstants::kHospitalInfoKeys)
            info.insert(key, QStringLiteral("text"));
        QVERIFY(HospitalInfoService::isValidHospitalInfo(info));
        for (const QString& key : AppConstants::kHospitalInfoKeys) {
            QJsonObject without = info;
            without.remove(key);
            QVERIFY2(!HospitalInfoService::isValidHospitalInfo(without), qPrintable(key));
        }
    }

    void viewerStatusStyleSetsFontColourAndPaddings()
    {
        QLabel label(QStringLiteral("Grade: 2"));
        label.setStyleSheet(AppConstants::kViewerStatusStyle);
        label.ensurePolished();
        QCOMPARE(label.font().pixelSize(), 14);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(QStringLiteral("#FFF100")));
        // 8 px above and below, 12 px right and none left of the text.
        QCOMPARE(label.contentsMargins(), QMargins(0, 8, 12, 8));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime local(QDate(2024, 3, 5), QTime(8, 9, 10));
        QTest::newRow("database form") << "2024-03-05 08:09:10" << local;
        QTest::newRow("iso with ms and offset")
            << "2024-03-05T08:09:10.123+08:00"
            << QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10, 123), QTimeZone(8 * 3600));
        QTest::newRow("iso utc") << "2024-03-05T08:09:10Z" << QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10), Qt::UTC);
        QTest::newRow("iso local") << "2024-03-05T08:09:10" << local;
        QTest::newRow("date alone") << "2024-03-05" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        QTest::newRow("leading blank") << " 2024-03-05" << QDateTime();
        QTest::newRow("day first") << "05/03/2024" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("invalid month") << "2024-13-05" << QDateTime();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime value = parseDateTimeText(text);
        QCOMPARE(value.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(value, expected);
            QCOMPARE(value.offsetFromUtc(), expected.offsetFromUtc());
        }
    }
};

TESSARA_TEST_MAIN(TestAppConstants)
#include "test_app_constants.moc"
