/*
 * Feeds firmware texts and raw file bytes to the three parsing functions and compares what comes
 * out. The table rows pass through parseFirmwareVersion() and then readFirmwareInfo() with the
 * same text, so both must agree on success or failure. The decoding tests go one step earlier:
 * they build the bytes by hand, run decodeTextFile(), and hand its text on to readFirmwareInfo().
 */
#include "modules/wifi/DeviceFirmwareInfo.h"
#include "support/TestMain.h"

#include <QTest>

class TestWifiFirmwareInfo : public QObject
{
    Q_OBJECT
private slots:
    void readsTheFile_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("buildTime");  // "yyyy-MM-dd HH:mm:ss", empty when invalid
        QTest::addColumn<QString>("displayName");

        QTest::newRow("full") << "Firmware version: ORX100V1.2.3.4.20240315" << true << "ORX100" << "1.2.3.4"
                              << "2024-03-15 00:00:00" << "ORX-100 Orvanta";
        // The last piece, 12, does not form a date, so it counts as the fourth part of the version
        // and the build time stays invalid.
        QTest::newRow("prefix any case, no blank") << "firmware VERSION:NMB100V1.0.0.12" << true << "NMB100"
                                                   << "1.0.0.12" << "" << "NMB-100 Nimbrel";
        // Two pieces here: 20240315 is taken off as the date, which leaves 2 as a complete
        // version. The same single piece without a date fails in the next row.
        QTest::newRow("one piece with date") << "ORX100V2.20240315" << true << "ORX100" << "2" << "2024-03-15 00:00:00"
                                             << "ORX-100 Orvanta";
        QTest::newRow("one piece without date") << "ORX100V7" << false << "ORX100" << "" << "" << "";
        QTest::newRow("three pieces") << "ORX100V1.2.3" << false << "ORX100" << "" << "" << "";
        QTest::newRow("not a number") << "ORX100V1.2.x.4" << false << "ORX100" << "" << "" << "";
        QTest::newRow("later pieces ignored") << "ORX100V1.0.0.0.5.6" << true << "ORX100" << "1.0.0.0" << ""
                                              << "ORX-100 Orvanta";
        // 20241399 has month 13, yet it is still removed as the date piece. That leaves 1.0.0, and
        // three pieces are refused.
        QTest::newRow("invalid date removed") << "ORX100V1.0.0.20241399" << false << "ORX100" << "" << "" << "";
        // The blank before the V stays in the model, so parsing succeeds but the display name
        // lookup finds no match.
        QTest::newRow("model keeps its blank") << "NMB100 V1.0.0.0" << true << "NMB100 " << "1.0.0.0" << ""
                                               << "Unknown Device";
        QTest::newRow("V at index 0") << "V1.0.0.0" << false << "" << "" << "" << "";
        QTest::newRow("lower-case v") << "ORX100v1.0.0.1" << true << "ORX100" << "1.0.0.1" << "" << "ORX-100 Orvanta";
        QTest::newRow("empty") << "   " << false << "" << "" << "" << "";
        QTest::newRow("prefix only") << "Firmware version:  " << false << "" << "" << "" << "";
        QTest::newRow("nothing after V") << "ORX100V" << false << "ORX100" << "" << "" << "";
        QTest::newRow("blank lines around") << "\n\n  ORX100V1.2.3.4  \r\n" << true << "ORX100" << "1.2.3.4" << ""
                                            << "ORX-100 Orvanta";
        QTest::newRow("trailing dots") << "ORX100V1.2.3.4.." << true << "ORX100" << "1.2.3.4" << "" << "ORX-100 Orvanta";
    }
    void readsTheFile()
    {
        QFETCH(QString, content);
        QFETCH(bool, ok);
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QString, buildTime);
        QFETCH(QString, displayName);

        // The outputs start with leftover values. The model is compared on failure too, so the
        // parser must overwrite it in either case; version and time are checked after a success.
        QString parsedModel = QStringLiteral("stale");
        QVersionNumber parsedVersion(9);
        QDateTime parsedTime = QDateTime::currentDateTime();
        QCOMPARE(parseFirmwareVersion(content, &parsedModel, &parsedVersion, &parsedTime), ok);
        QCOMPARE(parsedModel, model);
        if (ok) {
            QCOMPARE(parsedVersion.toString(), version);
            QCOMPARE(parsedTime.isValid() ? parsedTime.toString("yyyy-MM-dd HH:mm:ss") : QString(), buildTime);
        }

        DeviceFirmwareInfo info;
        // A failed readFirmwareInfo() must leave the caller's display name as it was.
        info.displayName = QStringLiteral("untouched");
        QCOMPARE(readFirmwareInfo(content, &info), ok);
        QCOMPARE(info.displayName, ok ? displayName : QStringLiteral("untouched"));
        if (ok) {
            QCOMPARE(info.model, model);
            QCOMPARE(info.version.toString(), version);
        }
    }

    // The same text in UTF-16 with either byte-order mark and in UTF-8 with
    // and without its mark decodes alike.
    void decodesEveryEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("\r\n Firmware version: ORX100V1.2.3.4.20240315 \n");
        QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
        // Splits each UTF-16 unit into two bytes by hand: V, U+0056, becomes 56 00 in the
        // little-endian array and 00 56 in the other.
        for (QChar c : text) {
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        }
        QTest::newRow("utf-16le") << le;
        QTest::newRow("utf-16be") << be;
        // A trailing half unit must not add a character or spoil the rest.
        QTest::newRow("utf-16le odd byte") << le + 'x';
        QTest::newRow("utf-8") << text.toUtf8();
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    void decodesEveryEncoding()
    {
        QFETCH(QByteArray, bytes);
        const QString decoded = decodeTextFile(bytes);
        // Decoding also trims: the line breaks and blanks around the text are gone.
        QCOMPARE(decoded, QStringLiteral("Firmware version: ORX100V1.2.3.4.20240315"));
        DeviceFirmwareInfo info;
        QVERIFY(readFirmwareInfo(decoded, &info));
        QCOMPARE(info.displayName, QStringLiteral("ORX-100 Orvanta"));
        // The date piece carries no time of day, so the build time is midnight local time.
        QCOMPARE(info.buildTime, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    }

    void decodesNonAscii()
    {
        QByteArray le("\xFF\xFE", 2);
        for (QChar c : QStringLiteral("固件"))
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        QCOMPARE(decodeTextFile(le), QStringLiteral("固件"));
        QCOMPARE(decodeTextFile(QByteArray()), QString());
    }
};

TESSARA_TEST_MAIN(TestWifiFirmwareInfo)
#include "test_wifi_firmware_info.moc"
