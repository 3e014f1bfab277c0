// Device kinds, the camera id prefixes, the normalisation of camera ids and
// the reading of the camera's device-information reply.
#include "modules/binding/DeviceKinds.h"

#include "support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Qt Test calls each _data slot first and then runs the slot of the same name once per row, so a
// new case is a new row and the checking slots stay as they are.
class TestDeviceKinds : public QObject
{
    Q_OBJECT
private slots:
    void kindOfModel_data();
    void kindOfModel();
    void prefixTests_data();
    void prefixTests();
    void normalize_data();
    void normalize();
    void deviceInfo_data();
    void deviceInfo();
};

void TestDeviceKinds::kindOfModel_data()
{
    // An empty expected kind means the model is not recognised. The rows fix a case-sensitive
    // match from the first character, hyphen included: "NMB100" and "corbelle-S2" both give "".
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("kind");
    QTest::newRow("light") << "PLX-100" << "plx";
    QTest::newRow("camera") << "NMB-100" << "nmb";
    QTest::newRow("phone") << "ORX-100" << "mobile";
    QTest::newRow("corbelle") << "Corbelle-S2" << "mobile";
    // Nothing has to follow the hyphen for the phone kind to be chosen.
    QTest::newRow("corbelle prefix only") << "Corbelle-" << "mobile";
    QTest::newRow("lower case light") << "plx-100" << "";
    QTest::newRow("camera without hyphen") << "NMB100" << "";
    QTest::newRow("lower case corbelle") << "corbelle-S2" << "";
    // The model is matched untrimmed, unlike the ids given to normalizeNmbDeviceId, where blanks
    // at the ends are dropped.
    QTest::newRow("padded") << " NMB-100" << "";
    QTest::newRow("empty") << "" << "";
}

void TestDeviceKinds::kindOfModel()
{
    QFETCH(QString, model);
    QFETCH(QString, kind);
    QCOMPARE(deviceKindForModel(model), kind);
}

// Both predicates are asked about each id, so a row also proves that the two prefixes exclude one
// another and that an ordinary MAC has neither.
void TestDeviceKinds::prefixTests_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("temporary");
    QTest::newRow("fallback") << "NMB-FALLBACK-01" << true << false;
    QTest::newRow("temporary") << "NMB-TEMP-7" << false << true;
    QTest::newRow("lower case fallback") << "nmb-fallback-01" << false << false;
    QTest::newRow("lower case temporary") << "nmb-temp-7" << false << false;
    QTest::newRow("leading blank") << " NMB-TEMP-7" << false << false;
    QTest::newRow("mac") << "A4:5E:60:C2:10:01" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestDeviceKinds::prefixTests()
{
    QFETCH(QString, id);
    QFETCH(bool, fallback);
    QFETCH(bool, temporary);
    QCOMPARE(isFallbackNmbId(id), fallback);
    QCOMPARE(isTemporaryNmbId(id), temporary);
}

// The text is trimmed first. A text that then starts with one of the upper-case markers keeps the
// case of its remainder, and any other text is upper-cased as a whole.
void TestDeviceKinds::normalize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("lower-case mac") << " a4:5e:60:c2:10:0f " << "A4:5E:60:C2:10:0F";
    QTest::newRow("fallback kept") << " NMB-FALLBACK-ab " << "NMB-FALLBACK-ab";
    QTest::newRow("temporary kept") << "NMB-TEMP-xy" << "NMB-TEMP-xy";
    QTest::newRow("unidentified kept") << "UNIDENTIFIED-NMB@127.0.0.1:8080" << "UNIDENTIFIED-NMB@127.0.0.1:8080";
    // The lower-case marker is not recognised, so the whole text is upper-cased, the tail "xy"
    // included, where the row "temporary kept" leaves that tail alone.
    QTest::newRow("lower-case prefix upper-cased") << "nmb-temp-xy" << "NMB-TEMP-XY";
    QTest::newRow("lower-case unidentified upper-cased") << "unidentified-nmb@host" << "UNIDENTIFIED-NMB@HOST";
    QTest::newRow("blank") << "   " << "";
    QTest::newRow("empty") << "" << "";
}

void TestDeviceKinds::normalize()
{
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QCOMPARE(normalizeNmbDeviceId(text), normalized);
}

// The id comes from the first of macid, macId and mac that is not blank after trimming, and it is
// then normalised. The two spellings macid and macId are separate JSON keys.
void TestDeviceKinds::deviceInfo_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("sn");
    QTest::newRow("all keys, macid first")
        << QByteArray(R"({"model":" NMB100 ","version":" V1 ","sn":" S1 ","macid":"aa:01","macId":"bb","mac":"cc"})")
        << "NMB100" << "V1" << "AA:01" << "S1";
    QTest::newRow("blank macid falls to macId")
        << QByteArray(R"({"macid":"  ","macId":"b4:c2","mac":"cc"})") << "" << "" << "B4:C2" << "";
    QTest::newRow("empty macid and macId fall to mac")
        << QByteArray(R"({"macid":"","macId":" ","mac":"d0:0d"})") << "" << "" << "D0:0D" << "";
    QTest::newRow("no id key") << QByteArray(R"({"model":"NMB100"})") << "NMB100" << "" << "" << "";
    // The number under macid counts as empty and does not end the search, so "ee" from macId is
    // taken and becomes "EE".
    QTest::newRow("non-string values read empty")
        << QByteArray(R"({"model":7,"version":true,"sn":null,"macid":12,"macId":"ee"})") << "" << "" << "EE" << "";
    QTest::newRow("temporary id keeps its case") << QByteArray(R"({"mac":" NMB-TEMP-ab "})") << "" << "" << "NMB-TEMP-ab"
                                                 << "";
}

void TestDeviceKinds::deviceInfo()
{
    QFETCH(QByteArray, reply);
    // A reply that is not a JSON object would arrive here as an empty object. QTEST below looks up
    // the expected value by column name, so those columns need no QFETCH.
    const NmbDeviceInfo info = parseNmbDeviceInfo(QJsonDocument::fromJson(reply).object());
    QTEST(info.model, "model");
    QTEST(info.version, "version");
    QTEST(info.mac, "mac");
    QTEST(info.sn, "sn");
}

TESSARA_TEST_MAIN(TestDeviceKinds)
#include "test_device_kinds.moc"
