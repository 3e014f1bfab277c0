// The backup data source against a scripted server, where a reply must take
// a shape the local server never gives: request shapes, reading rules,
// verification of downloads, refused upload sessions, texts.

#include "modules/backup/BackupReplies.h"
#include "modules/backup/BackupServiceDataSource.h"
#include "network/RequestSessionContext.h"
#include "network/RestBuilder.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace tessara::test;

namespace {

// Builds the reply body that the tests serve. The code in this JSON is separate from the HTTP
// status, so a body with code 500 can travel in an HTTP 200 reply, as
// serverErrorWithReadableDataFails() does. The message key is left out when the text is empty, so
// plain replies have no such key at all.
QByteArray envelope(const QJsonValue& data, int code = 200, const QString& message = QString())
{
    QJsonObject reply{{"code", code}, {"data", data}};
    if (!message.isEmpty())
        reply.insert("message", message);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Reports success on both levels, HTTP status 200 and body code 200. When a test that uses it sees
// a failure, the cause lies in how the data was read.
ScriptedReply ok(const QJsonValue& data)
{
    return ScriptedReply::json(200, envelope(data));
}

}  // namespace

// Runs one data source against one scripted server and a temporary folder, all shared by every
// test function in the class. A test installs its handler, calls the source with an Answer
// callback, waits, then checks both the answer and the recorded request. Qt Test calls init()
// before each of them to reset the shared request settings, but init() installs no handler, so a
// test that expects a particular reply must set its own first.
class TestBackupDataSource : public QObject
{
    Q_OBJECT

    ScriptedHttpServer m_server;
    // Gets no address here. The source is pointed at a server through the RestBuilder singleton,
    // which is why settingsTransportFailureReportsDefaults() can redirect it without touching this
    // object.
    BackupServiceDataSource m_source;
    // Shared by all tests and data rows, so a file written by one row is still there for the next.
    // Tests use distinct names or remove the old file first.
    QTemporaryDir m_dir;

private slots:
    // Has to come before the first init(), which asks the listening server for its base URL.
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        QVERIFY(m_dir.isValid());
    }

    // Runs before each test function and again before each data row. The address and token live in
    // a singleton and outlast a test, so the closed port set by one test must be replaced here
    // before the next. Clearing the requests lets tests read requests().first() as their own.
    void init()
    {
        QVERIFY(RestBuilder::instance().initialize(m_server.baseUrl()));
        RestBuilder::instance().setToken(QStringLiteral("token"));
        m_server.clearRequests();
        // A failing check returns from the test at once and skips the rest of its body. The
        // generation source set in pollAnsweredAcrossGenerationChange() holds a local by
        // reference, so it is dropped here too in case that test ended early.
        RequestSessionContext::setDatabaseGenerationSource({});
    }

    // The records that travel in queued signals are known by these names.
    void recordsRegistered()
    {
        // Registration must precede the lookup, because QMetaType::fromName() gives an invalid
        // type for a name that is not registered.
        registerBackupMetaTypes();
        for (const char* name : {"BackupSettingsData", "ArchivePreviewData", "ArchiveExportParams", "ArchiveExportResult"})
            QVERIFY2(QMetaType::fromName(name).isValid(), name);
        // The settings tests below build on these values: an entry missing from the reply must
        // leave its field at true, 168 or 1.
        const BackupSettingsData defaults;
        QCOMPARE(defaults.autoBackupEnabled, true);
        QCOMPARE(defaults.fullBackupInterval, 168);
        QCOMPARE(defaults.incrementalBackupInterval, 1);
        const ArchiveExportParams params;
        QVERIFY(params.includeVideos && params.cleanupAfterSuccess);
        QCOMPARE(params.months, 3);
    }

    // Callers count pages from 0 and the server from 1. Page 0 goes out as page=1, and the result
    // reports 0 again.
    void listBackupsAsksOneBasedPage()
    {
        // The size comes as text and the date has a space where ISO 8601 has a T; both must still
        // be read. The pagination gives a total but no totalPages.
        m_server.setHandler([](const RecordedRequest&) {
            return ok(QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 3}, {"fileSize", "42"}, {"fullBackup", true},
                                                                   {"createdAt", "2024-05-06 07:08:09"}}}},
                                  {"pagination", QJsonObject{{"total", 7}}}});
        });
        Answer<BackupListData> answer;
        m_source.listBackups(0, 5, answer.callback());
        QVERIFY(answer.wait());
        QCOMPARE(m_server.requests().size(), 1);
        const RecordedRequest& request = m_server.requests().first();
        QCOMPARE(request.path(), QStringLiteral("/api/v1/admin/system/backups"));
        QCOMPARE(request.query().queryItemValue("page"), QStringLiteral("1"));
        QCOMPARE(request.query().queryItemValue("limit"), QStringLiteral("5"));
        QVERIFY(answer.result().success);
        QCOMPARE(answer.result().value.page, 0);
        QCOMPARE(answer.result().value.totalPages, 0);  // absent: no lower bound
        QCOMPARE(answer.result().value.total, 7);
        QCOMPARE(answer.result().value.items.size(), 1);
        QCOMPARE(answer.result().value.items.first().fileSize, qint64(42));
        QVERIFY(answer.result().value.items.first().fullBackup);
        QCOMPARE(answer.result().value.items.first().createdAt.date(), QDate(2024, 5, 6));
    }

    // The HTTP status is 200, so the code 500 in the body alone makes this a failure. The list in
    // the reply could be read, yet none of it may reach the caller: items stays empty, totalPages
    // is 0 rather than 3, and page is 0 rather than the requested 2.
    void serverErrorWithReadableDataFails()
    {
        m_server.setHandler([](const RecordedRequest&) {
            return ScriptedReply::json(200, envelope(QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 1}}}},
                                                                 {"pagination", QJsonObject{{"totalPages", 3}}}},
                                                     500, QStringLiteral("disk gone")));
        });
        Answer<BackupListData> answer;
        m_source.listBackups(2, 5, answer.callback());
        QVERIFY(answer.wait());
        QVERIFY(!answer.result().success);
        QCOMPARE(answer.result().errorMessage, QStringLiteral("disk gone"));
        QVERIFY(answer.result().value.items.isEmpty());
        QCOMPARE(answer.result().value.totalPages, 0);
        QCOMPARE(answer.result().value.page, 0);
    }

    // Unlike the backup list, the history has a lower bound of one page, so a total of 0 and a
    // missing pagination both give 1, while 4 is passed on as it is.
    void historyPages_data()
    {
        QTest::addColumn<QJsonValue>("pagination");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << QJsonValue(QJsonObject{{"totalPages", 0}}) << 1;
        QTest::newRow("absent") << QJsonValue() << 1;
        QTest::newRow("four") << QJsonValue(QJsonObject{{"totalPages", 4}}) << 4;
    }

    void historyPages()
    {
        QFETCH(QJsonValue, pagination);
        QFETCH(int, expected);
        m_server.setHandler([pagination](const RecordedRequest&) {
            // The completion time is sent as an empty string, not left out, so the fallback to the
            // creation time must also treat empty text as no time.
            QJsonObject data{{"items", QJsonArray{QJsonObject{{"taskId", "9"}, {"completedAt", ""},
                                                              {"createdAt", "2024-01-02T03:04:05Z"}}}}};
            // A null in the row stands for a reply without the key; it is not sent as a JSON null.
            if (!pagination.isUndefined() && !pagination.isNull())
                data.insert("pagination", pagination);
            return ok(data);
        });
        Answer<ArchiveHistoryData> answer;
        // Page 2 counted from 0 must be asked for as page=3, and come back in the result as 2.
        m_source.listArchiveHistory(2, 5, answer.callback());
        QVERIFY(answer.wait());
        QVERIFY(answer.result().success);
        QCOMPARE(m_server.requests().first().query().queryItemValue("page"), QStringLiteral("3"));
        QCOMPARE(answer.result().value.page, 2);
        QCOMPARE(answer.result().value.totalPages, expected);
        // No completion time: the creation time, in local time.
        QCOMPARE(answer.result().value.items.first().timeText,
                 QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC).toLocalTime().toString("yyyy-MM-dd HH:mm:ss"));
    }

    // Each row sends just the entries it is about and expects the defaults for the others. The
    // switch is on for "true" in any tested case, and a present value such as "1" or "yes" turns
    // it off. A missing switch leaves it on.
    void settingsReading_data()
    {
        QTest::addColumn<QJsonArray>("entries");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("full");
        QTest::addColumn<int>("incremental");
        QTest::addColumn<QString>("path");
        // Values are text, including the numbers, as the settings are a list of key and value
        // strings.
        auto entry = [](const char* key, const char* value) { return QJsonObject{{"key", key}, {"value", value}}; };
        QTest::newRow("capital TRUE enables") << QJsonArray{entry("auto_backup_enabled", "TRUE")} << true << 168 << 1 << "";
        QTest::newRow("1 disables") << QJsonArray{entry("auto_backup_enabled", "1")} << false << 168 << 1 << "";
        QTest::newRow("yes disables") << QJsonArray{entry("auto_backup_enabled", "yes")} << false << 168 << 1 << "";
        // The spaces around the path are kept when reading. They are cut when saving, see
        // saveSettingsSendsTrimmedPath().
        QTest::newRow("no incremental stays 1")
            << QJsonArray{entry("full_backup_interval", "24"), entry("backup_storage_path", " d ")} << true << 24 << 1
            << " d ";
        // The default of 1 covers a missing entry only. An entry that is present but unreadable
        // gives 0.
        QTest::newRow("no number gives 0") << QJsonArray{entry("incremental_backup_interval", "soon")} << true << 168
                                           << 0 << "";
        // The entries are taken in order, so 5 is replaced by 6. The upper-case key with 9 in
        // between matches no setting and changes nothing.
        QTest::newRow("later entry wins, keys exact")
            << QJsonArray{entry("full_backup_interval", "5"), entry("FULL_BACKUP_INTERVAL", "9"),
                          entry("full_backup_interval", "6")}
            << true << 6 << 1 << "";
    }

    void settingsReading()
    {
        QFETCH(QJsonArray, entries);
        m_server.setHandler([entries](const RecordedRequest&) { return ok(entries); });
        Answer<BackupSettingsData> answer;
        m_source.loadBackupSettings(answer.callback());
        QVERIFY(answer.wait());
        QVERIFY(answer.result().success);
        QTEST(answer.result().value.autoBackupEnabled, "enabled");
        QTEST(answer.result().value.fullBackupInterval, "full");
        QTEST(answer.result().value.incrementalBackupInterval, "incremental");
        QTEST(answer.result().value.backupStoragePath, "path");
    }

    // Nothing listens on the port, so the request fails before there is any reply to read. The
    // failed answer must still carry the default settings, not zeros, besides a non-empty error
    // text. The next init() points the builder back at the server.
    void settingsTransportFailureReportsDefaults()
    {
        QVERIFY(RestBuilder::instance().initialize(QStringLiteral("http://127.0.0.1:%1/").arg(closedLoopbackPort())));
        Answer<BackupSettingsData> answer;
        m_source.loadBackupSettings(answer.callback());
        QVERIFY(answer.wait());
        QVERIFY(!answer.result().success);
        QVERIFY(!answer.result().errorMessage.isEmpty());
        QCOMPARE(answer.result().value.autoBackupEnabled, true);
        QCOMPARE(answer.result().value.fullBackupInterval, 168);
        QCOMPARE(answer.result().value.incrementalBackupInterval, 1);
        QCOMPARE(answer.result().value.backupStoragePath, QString());
    }

    void saveSettingsSendsTrimmedPath()
    {
        m_server.setHandler([](const RecordedRequest&) { return ok(QJsonArray()); });
        Answer<UseCaseVoid> answer;
        // The braces fill the record in field order: switch, full interval, incremental interval,
        // path.
        m_source.saveBackupSettings({false, 12, 3, QStringLiteral("  backups  ")}, answer.callback());
        QVERIFY(answer.wait());
        QVERIFY(answer.result().success);
        const QJsonArray configs =
            QJsonDocument::fromJson(m_server.requests().first().body).object().value("configs").toArray();
        // The order of the four entries is part of what is checked: the switch is at index 0 and
        // the path at index 3. The switch travels as the text "false", not as a JSON boolean.
        QCOMPARE(configs.size(), 4);
        QCOMPARE(configs.at(0).toObject().value("value").toString(), QStringLiteral("false"));
        QCOMPARE(configs.at(3).toObject().value("key").toString(), QStringLiteral("backup_storage_path"));
        QCOMPARE(configs.at(3).toObject().value("value").toString(), QStringLiteral("backups"));
    }

    // The reply offers both a task id and a number 5 under id. The restore result must pass on the
    // task id and leave id at 0.
    void restoreReportsNoId()
    {
        m_server.setHandler([](const RecordedRequest&) { return ok(QJsonObject{{"taskId", "77"}, {"id", 5}}); });
        Answer<BackupTaskResult> answer;
        m_source.restoreBackup(4, answer.callback());
        QVERIFY(answer.wait());
        QCOMPARE(answer.result().value.taskId, QStringLiteral("77"));
        QCOMPARE(answer.result().value.id, qint64(0));
        const QJsonObject body = QJsonDocument::fromJson(m_server.requests().first().body).object();
        QCOMPARE(body.value("sourceType").toString(), QStringLiteral("backup"));
        // toInteger() gives 0 for a JSON string, so this also demands that the id is sent as a
        // number.
        QCOMPARE(body.value("sourceId").toInteger(), qint64(4));
    }

    // An import replaces the server's data and so the local cache's
    // generation changes while the task is followed; every poll must still
    // be answered, or the import would stay busy for ever.
    void pollAnsweredAcrossGenerationChange()
    {
        // Both lambdas share this counter by reference. The handler raises it from 1 to 2 after
        // the request has left, so the answer arrives under another generation than the one it was
        // asked in.
        quint64 generation = 1;
        RequestSessionContext::setDatabaseGenerationSource([&generation] { return generation; });
        m_server.setHandler([&generation](const RecordedRequest&) {
            ++generation;  // the cache is reopened while the reply is on its way
            return ok(QJsonObject{{"status", "running"}, {"progress", 40}, {"messageCode", "import.media"},
                                  {"targetCleared", true}});
        });
        Answer<BackupTaskProgress> answer;
        m_source.getTaskProgress(QStringLiteral("12"), answer.callback());
        QVERIFY(answer.wait());
        // Leaves time for a wrongly repeated callback to arrive, so that the count below can
        // notice it.
        QTest::qWait(50);
        QCOMPARE(answer.calls(), 1);
        QVERIFY(answer.result().success);
        QCOMPARE(answer.result().value.progress, 40);
        QCOMPARE(answer.result().value.messageCode, QStringLiteral("import.media"));
        QVERIFY(answer.result().value.targetCleared);
        QCOMPARE(m_server.requests().first().path(), QStringLiteral("/api/v1/admin/system/tasks/12/progress"));
        // The source must be removed before the counter it refers to goes out of scope.
        RequestSessionContext::setDatabaseGenerationSource({});
    }

    // A month count of 0 means no months key at all, and the archive directory stays out of the
    // request even when it is set. The result does not hand back the password from the parameters.
    void startArchiveSendsOnlyPresentKeys()
    {
        m_server.setHandler([](const RecordedRequest&) { return ok(QJsonObject{{"taskId", "5"}}); });
        ArchiveExportParams params;
        params.months = 0;
        params.password = QStringLiteral("pw");
        params.archiveDirectory = QStringLiteral("/somewhere");
        Answer<ArchiveExportResult> answer;
        m_source.startArchive(params, answer.callback());
        QVERIFY(answer.wait());
        QVERIFY(answer.result().value.password.isEmpty());
        const QJsonObject body = QJsonDocument::fromJson(m_server.requests().first().body).object();
        // Counting the keys catches an extra key that the two checks below do not name.
        QCOMPARE(body.keys().size(), 5);
        QVERIFY(!body.contains("months"));
        QVERIFY(!body.contains("archiveDirectory"));
    }

    // The day is expected as it stands in the text. Converting the timestamp to local time first
    // would turn it into 2022-12-31 west of Greenwich. The size is sent as text and does not fit
    // in 32 bits.
    void previewCutsDates()
    {
        m_server.setHandler([](const RecordedRequest&) {
            return ok(QJsonObject{{"cutoffDate", "2023-01-01T00:00:00.000Z"}, {"estimatedSizeBytes", "123456789012"}});
        });
        Answer<ArchivePreviewData> answer;
        m_source.previewArchive(3, true, answer.callback());
        QVERIFY(answer.wait());
        QCOMPARE(answer.result().value.cutoffDate, QStringLiteral("2023-01-01"));
        QCOMPARE(answer.result().value.estimatedSizeBytes, qint64(123456789012));
    }

    // Sizes and ids as the server may spell them; a number outside the
    // 64-bit range reads as none instead of an undefined conversion.
    void replyIntegers_data()
    {
        // Nothing readable gives 0, so a caller cannot tell a real 0 from a bad value.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("number") << QJsonValue(123456789012.0) << qint64(123456789012);
        // Spaces around the digits are allowed, but digits followed by letters are not: "12ab"
        // gives 0, not 12.
        QTest::newRow("text") << QJsonValue(" 42 ") << qint64(42);
        QTest::newRow("negative") << QJsonValue(-3) << qint64(-3);
        QTest::newRow("not a number") << QJsonValue("12ab") << qint64(0);
        QTest::newRow("text past 64 bits") << QJsonValue("99999999999999999999") << qint64(0);
        QTest::newRow("far too large") << QJsonValue(1e300) << qint64(0);
        QTest::newRow("far too small") << QJsonValue(-1e300) << qint64(0);
        // The largest qint64 is 9223372036854775807, which a double cannot hold; it rounds up to 2
        // to the 63, the very value used here. An upper bound written as "not greater than the
        // maximum" in doubles would let it through, so the limit itself must be refused.
        QTest::newRow("two to the 63") << QJsonValue(9223372036854775808.0) << qint64(0);
        QTest::newRow("boolean") << QJsonValue(true) << qint64(0);
    }

    void replyIntegers()
    {
        QFETCH(QJsonValue, value);
        QTEST(backupReplyInt64(value), "expected");
    }

    // The month count appears only when both dates are present and it is not 0. With just an end
    // date the 3 is ignored and the text says "Before"; without an end date the text is a dash,
    // even if a start is known.
    void rangeTexts_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("expected");
        QTest::newRow("months") << "2021-01-01" << "2023-01-01" << 24 << "24 months: 2021-01-01 - 2023-01-01";
        QTest::newRow("no months") << "2021-01-01" << "2023-01-01" << 0 << "2021-01-01 - 2023-01-01";
        QTest::newRow("end only") << "" << "2023-01-01" << 3 << "Before 2023-01-01";
        QTest::newRow("start only") << "2021-01-01" << "" << 3 << "-";
        QTest::newRow("neither") << "" << "" << 0 << "-";
    }

    void rangeTexts()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, months);
        QTEST(BackupServiceDataSource::archiveRangeText(start, end, months), "expected");
    }

    // An empty result means that the header gives no usable name. Names with a path in them are
    // refused whole, not shortened: "../../etc/passwd" gives nothing rather than "passwd".
    void contentDisposition_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted with =") << "attachment; filename=\"a=b.qrdb\"" << "a=b.qrdb";
        QTest::newRow("token") << "attachment; filename=x.qrdb" << "x.qrdb";
        // The extended parameter wins over the plain one although it comes second. Its percent
        // codes are UTF-8 bytes, three for each of the two characters here.
        QTest::newRow("extended first") << "attachment; filename=\"plain.qrdb\"; filename*=UTF-8''%E5%A4%87%E4%BB%BD.qrdb"
                                        << QString::fromUtf8("备份.qrdb");
        QTest::newRow("escaped quote") << "attachment; filename=\"a\\\"b.qrdb\"" << "a\"b.qrdb";
        QTest::newRow("semicolon inside quotes") << "attachment; filename=\"a;b.qrdb\"; size=3" << "a;b.qrdb";
        QTest::newRow("no parameter") << "attachment" << "";
        QTest::newRow("empty") << "attachment; filename=\"\"" << "";
        QTest::newRow("dot") << "attachment; filename=." << "";
        QTest::newRow("dot dot") << "attachment; filename=\"..\"" << "";
        QTest::newRow("climbs") << "attachment; filename=\"../../etc/passwd\"" << "";
        QTest::newRow("folder") << "attachment; filename=dir/x.qrdb" << "";
        // The separator is hidden as %5C, and in the next row a line feed as %0A. Both show up
        // only after decoding, so the name has to be checked in its decoded form.
        QTest::newRow("back slash") << "attachment; filename*=UTF-8''a%5Cb.qrdb" << "";
        QTest::newRow("control") << "attachment; filename*=UTF-8''a%0Ab.qrdb" << "";
    }

    void contentDisposition()
    {
        QFETCH(QString, value);
        QTEST(BackupServiceDataSource::fileNameFromContentDisposition(value), "expected");
    }

    // An empty error column means that the download must succeed. Backups and archives have their
    // own header names and their own rules: a backup digest may have a "sha256:" prefix,
    // upper-case letters and outer spaces, while an archive digest with the prefix is refused.
    void backupDownloadVerification_data()
    {
        const QByteArray body("snapshot bytes");
        // Taken from the very bytes that are served, so a failing row fails because of the header
        // it changes or leaves out.
        const QByteArray digest = sha256Hex(body);
        using Headers = QList<QPair<QByteArray, QByteArray>>;
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("fileName");
        const QByteArray size = QByteArray::number(body.size());
        const QString backupFailed = "Database backup verification failed; the incomplete file was discarded.";
        const QString archiveFailed = "Archive verification failed. Please retry the download from archive history.";
        QTest::newRow("prefixed upper-case digest")
            << body << Headers{{"X-Backup-Size", size}, {"x-backup-sha256", " sha256:" + digest.toUpper() + " "},
                               {"Content-Disposition", "attachment; filename=x.qrdb"}}
            << false << "" << "x.qrdb";
        QTest::newRow("no disposition") << body << Headers{{"X-Backup-Size", size}, {"X-Backup-SHA256", digest}}
                                        << false << "" << "";
        QTest::newRow("no size") << body << Headers{{"X-Backup-SHA256", digest}} << false << backupFailed << "";
        QTest::newRow("size 0") << body << Headers{{"X-Backup-Size", "0"}, {"X-Backup-SHA256", digest}} << false
                                << backupFailed << "";
        // The digest is well formed but belongs to other content, so the comparison itself must
        // refuse it, not a check of its form.
        QTest::newRow("wrong digest") << body << Headers{{"X-Backup-Size", size}, {"X-Backup-SHA256", sha256Hex("x")}}
                                      << false << backupFailed << "";
        // An empty backup has a message of its own. An empty archive is reported with the general
        // archive message, as the last row shows.
        QTest::newRow("empty backup") << QByteArray() << Headers{{"X-Backup-Size", "0"}} << false
                                      << "Downloaded database backup is empty." << "";
        // Without a Content-Disposition header an archive is reported under the name of the target
        // file, whereas a backup in the same case has an empty name.
        QTest::newRow("archive") << body << Headers{{"X-Archive-Size", size}, {"X-Archive-SHA256", digest}} << true
                                 << "" << "target.bin";
        QTest::newRow("archive with prefix")
            << body << Headers{{"X-Archive-Size", size}, {"X-Archive-SHA256", "sha256:" + digest}} << true
            << archiveFailed << "";
        QTest::newRow("empty archive") << QByteArray() << Headers{{"X-Archive-Size", "0"}} << true << archiveFailed
                                       << "";
    }

    void backupDownloadVerification()
    {
        using Headers = QList<QPair<QByteArray, QByteArray>>;
        QFETCH(QByteArray, served);
        QFETCH(Headers, headers);
        QFETCH(bool, archive);
        QFETCH(QString, error);
        QFETCH(QString, fileName);
        // The row data is captured by value, because the handler stays installed after this
        // function has returned.
        m_server.setHandler([served, headers](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = served;
            reply.headers = headers;
            reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
            return reply;
        });
        const QString target = m_dir.filePath(QStringLiteral("target.bin"));
        // An earlier row that succeeded leaves its file in the shared folder, and a download
        // refuses a target that exists.
        QFile::remove(target);
        // A leftover of an earlier attempt is not carried into this one.
        QVERIFY(writeFile(target + ".part", "left over from before"));
        Answer<BackupDownloadResult> answer;
        QList<int> progress;
        auto onProgress = [&progress](int percent) { progress.append(percent); };
        if (archive)
            m_source.downloadArchive(QStringLiteral("8"), target, onProgress, answer.callback());
        else
            m_source.downloadBackup(QStringLiteral("8"), target, onProgress, answer.callback());
        QVERIFY(answer.wait());
        QCOMPARE(answer.calls(), 1);
        // Holds for both outcomes: the partial file is gone after a success as well as after a
        // failed verification.
        QVERIFY(!QFileInfo::exists(target + ".part"));
        if (error.isEmpty()) {
            QVERIFY2(answer.result().success, qPrintable(answer.result().errorMessage));
            QCOMPARE(readFile(target), served);
            QCOMPARE(answer.result().value.filePath, target);
            QCOMPARE(answer.result().value.fileName, fileName);
        } else {
            QVERIFY(!answer.result().success);
            QCOMPARE(answer.result().errorMessage, error);
            // A download that fails verification must not leave a file under the final name, where
            // it could pass for a complete one.
            QVERIFY(!QFileInfo::exists(target));
        }
        const QString expectedPath = archive ? "/api/v1/admin/system/archive-export/8/download"
                                             : "/api/v1/admin/system/backups/8/download";
        QCOMPARE(m_server.requests().last().path(), expectedPath);
    }

    // Body, size and digest all match, so the existing file is the one reason left for refusing.
    // Its content must survive, and no partial file may remain beside it.
    void existingTargetStaysUntouched()
    {
        const QByteArray body("new backup");
        m_server.setHandler([body](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = body;
            reply.headers = {{"X-Backup-Size", QByteArray::number(body.size())}, {"X-Backup-SHA256", sha256Hex(body)}};
            return reply;
        });
        const QString target = m_dir.filePath(QStringLiteral("existing.qrdb"));
        QVERIFY(writeFile(target, "precious"));
        Answer<BackupDownloadResult> answer;
        m_source.downloadBackup(QStringLiteral("1"), target, {}, answer.callback());
        QVERIFY(answer.wait());
        QVERIFY(!answer.result().success);
        QCOMPARE(answer.result().errorMessage, QStringLiteral("The selected backup target already exists."));
        QCOMPARE(readFile(target), QByteArray("precious"));
        QVERIFY(!QFileInfo::exists(target + ".part"));
    }

    void emptyImportFileSendsNothing()
    {
        const QString empty = m_dir.filePath(QStringLiteral("empty.qrdb"));
        QVERIFY(writeFile(empty, QByteArray()));
        // An empty file and a missing one are refused with the same message.
        for (const QString& path : {empty, m_dir.filePath(QStringLiteral("missing.qrdb"))}) {
            Answer<BackupUploadResult> answer;
            QList<int> progress;
            m_source.uploadImportFile(path, [&progress](int p) { progress.append(p); }, answer.callback());
            // There is no wait before this check: the refusal must have reached the callback by
            // the time uploadImportFile() returns.
            QCOMPARE(answer.calls(), 1);
            QVERIFY(!answer.result().success);
            QCOMPARE(answer.result().errorMessage, QString::fromUtf8("待导入文件不存在或为空"));
            QVERIFY(progress.isEmpty());
        }
        // Gives a request sent by mistake time to reach the server before the list is checked.
        QTest::qWait(50);
        QVERIFY(m_server.requests().isEmpty());
    }

    // The rows with an empty chunk reply must fail on the session itself, before that reply
    // matters. The error text tells the stages apart: one for a bad session, one for a bad offset,
    // or the server's own message.
    void refusedUploadReplies_data()
    {
        QTest::addColumn<QJsonObject>("session");
        QTest::addColumn<QByteArray>("chunkReply");
        QTest::addColumn<QString>("error");
        const QString badSession = QString::fromUtf8("服务器返回了无效的上传会话");
        QTest::newRow("chunk size 0") << QJsonObject{{"sessionId", "1"}, {"chunkSize", 0}, {"uploadedBytes", 0}}
                                      << QByteArray() << badSession;
        // 64 MiB is 67108864 bytes, so this is the first size above the limit.
        QTest::newRow("chunk size above 64 MiB")
            << QJsonObject{{"sessionId", "1"}, {"chunkSize", 67108865}, {"uploadedBytes", 0}} << QByteArray()
            << badSession;
        QTest::newRow("no session id") << QJsonObject{{"chunkSize", 4}, {"uploadedBytes", 0}} << QByteArray()
                                       << badSession;
        // The uploaded file has ten bytes, so an offset of 11 lies one past its end.
        QTest::newRow("offset beyond the file")
            << QJsonObject{{"sessionId", "1"}, {"chunkSize", 4}, {"uploadedBytes", 11}} << QByteArray() << badSession;
        // The session starts at 0 with chunks of 4 bytes. A chunk reply that still says 0 means no
        // progress, and going on from there would send the same bytes again and again.
        QTest::newRow("repeated offset") << QJsonObject{{"sessionId", "1"}, {"chunkSize", 4}, {"uploadedBytes", 0}}
                                         << envelope(QJsonObject{{"uploadedBytes", 0}})
                                         << QString::fromUtf8("服务器返回了无效的上传偏移");
        // The refusal comes as code 409 inside an HTTP 200 reply. The empty messageCn counts as
        // missing, so the text of message is reported.
        QTest::newRow("message without messageCn")
            << QJsonObject{{"sessionId", "1"}, {"chunkSize", 4}, {"uploadedBytes", 0}}
            << QByteArray("{\"code\":409,\"message\":\"offset moved\",\"messageCn\":\"\"}") << "offset moved";
    }

    void refusedUploadReplies()
    {
        QFETCH(QJsonObject, session);
        QFETCH(QByteArray, chunkReply);
        m_server.setHandler([session, chunkReply](const RecordedRequest& request) {
            // The POST opens the upload session; a request with another method is taken as a chunk
            // and gets the row's chunk reply.
            if (request.method == "POST")
                return ok(session);
            return ScriptedReply::json(200, chunkReply);
        });
        const QString file = m_dir.filePath(QStringLiteral("ten.qrdb"));
        QVERIFY(writeFile(file, "0123456789"));
        Answer<BackupUploadResult> answer;
        m_source.uploadImportFile(file, {}, answer.callback());
        QVERIFY(answer.wait());
        // A refused session must end the upload with a single answer; the pause would let a second
        // one show up.
        QTest::qWait(50);
        QCOMPARE(answer.calls(), 1);
        QVERIFY(!answer.result().success);
        QTEST(answer.result().errorMessage, "error");
        QCOMPARE(answer.result().value.fileId, qint64(0));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated moc code has to be included
// below it, where the full class is known.
TESSARA_TEST_MAIN(TestBackupDataSource)
#include "test_backup_data_source.moc"
