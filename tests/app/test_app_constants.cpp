#include "app/AppConstants.h"
#include "app/DateTimeText.h"
#include "support/TestMain.h"

#include <QTimeZone>

class TestAppConstants : public QObject
{
    Q_OBJECT
private slots:
    void entityKindsAreCaseSensitive()
    {
        QVERIFY(AppConstants::isKnownEntityKind("patient"));
        QVERIFY(AppConstants::isKnownEntityKind("template"));
        QVERIFY(!AppConstants::isKnownEntityKind("Patient"));
        QVERIFY(!AppConstants::isKnownEntityKind("patients"));
        QCOMPARE(AppConstants::kEntityKinds, (QStringList{"patient", "exam", "favorite", "template"}));
    }

    void orderedLists()
    {
        QCOMPARE(AppConstants::kHospitalInfoKeys.first(), QStringLiteral("report_title"));
        QCOMPARE(AppConstants::kHospitalInfoKeys.size(), 7);
        QCOMPARE(AppConstants::kClinicalTableNames,
                 (QStringList{"exam_items", "exams", "favorites", "patients", "templates"}));
        QCOMPARE(AppConstants::kUsbGadgets.size(), 2);
        QCOMPARE(AppConstants::kUsbGadgets.at(0).vendorId, QStringLiteral("0525"));
        QCOMPARE(AppConstants::kUsbGadgets.at(1).productId, QStringLiteral("0104"));
        QCOMPARE(AppConstants::kSingleInstanceServerName, QStringLiteral("Tessara_Instance"));
    }

    void viewerStatusStyleIsFilled()
    {
        QCOMPARE(AppConstants::kViewerStatusStyle,
                 QStringLiteral("font-size: 14px; color: #FFF100; background-color: rgba(0, 0, 0, 70%); "
                                "padding: 8px 12px 8px 0px;"));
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
