// The session's capture strip over the real exam list: the pseudo exam, the
// item mapping, the header title and the three signals.
#include "modules/capture/CaptureSessionMediaList.h"

#include "exam_views/CommonExamList.h"
#include "exam_views/CommonExamListModel.h"

#include "support/TestMain.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {

// Eye and lid are fixed because the tests vary only id, path and mode. Without a mode the entity
// gets an empty one.
CaptureEntity capture(const QString& id, const QString& path, const QString& mode = QString())
{
    CaptureEntity entity;
    entity.setId(id);
    entity.setFilePath(path);
    entity.setImageMode(mode);
    entity.setOculus(QStringLiteral("OD"));
    entity.setEyelid(QStringLiteral("U"));
    return entity;
}

// Gives model row numbers, not positions in the capture list: the exam header takes a row of its
// own, and toggleChecked needs the model's numbering.
QList<int> mediaRows(const CommonExamList* list)
{
    QList<int> rows;
    const CommonExamListModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row).data(RowTypeRole).toInt() != int(CommonExamListRowType::ExamHeader))
            rows.append(row);
    }
    return rows;
}

}  // namespace

// Each test builds its own strip, feeds it through setCaptures, setSessionHeader or
// setCurrentCapture, and reads the outcome back from the exam list inside it. The strip presents
// the whole session as one current exam record with a fixed id, whose media items are the
// captures. The title functions of that list are tested directly as well.
class TestCaptureSessionMediaList : public QObject
{
    Q_OBJECT
private slots:
    void noCapturesNoRows()
    {
        CaptureSessionMediaList strip;
        // The header is set although there are no captures, to show that a header alone creates
        // neither a record nor a row.
        strip.setSessionHeader(QStringLiteral("2025-03-05 10:00:00"), QStringLiteral("Nimbrel"));
        strip.setCaptures({}, {});
        QCOMPARE(strip.list()->model()->rowCount(), 0);
        QVERIFY(strip.list()->examRecords().isEmpty());
    }

    void itemMapping_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("kind");
        // An empty path falls back to a generic name, and the mode "ir" becomes the kind "meibo".
        // The MOV row shows that a video gets no kind even when its mode says "meibo".
        QTest::newRow("empty path") << "" << "ir" << "Captured image" << false << "meibo";
        QTest::newRow("MOV") << "clinic/capture/s/videos/a.MOV" << "meibo" << "a.MOV" << true << "";
        QTest::newRow("mp4") << "clinic/capture/s/videos/b.mp4" << "" << "b.mp4" << true << "";
        QTest::newRow("avi is an image row") << "/x/c.avi" << "" << "c.avi" << false << "";
        QTest::newRow("jpg") << "clinic/capture/s/images/d.jpg" << "visible" << "d.jpg" << false << "";
    }

    void itemMapping()
    {
        QFETCH(QString, path);
        QFETCH(QString, mode);
        QFETCH(QString, name);
        QFETCH(bool, video);
        QFETCH(QString, kind);
        CaptureSessionMediaList strip;
        CaptureEntity entity = capture(QStringLiteral("c1"), path, mode);
        entity.setDropoutGrade(2);
        // Only the url is filled in here, and the entity is given none. The url in the result must
        // come from this item, looked up by capture id, while path, grade and eye come from the
        // entity.
        CommonExamListMediaItem stored;
        stored.url = QStringLiteral("https://127.0.0.1/c1.jpg");
        strip.setCaptures({entity}, {{QStringLiteral("c1"), stored}});
        const QList<CommonExamListExamRecord> records = strip.list()->examRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).examId, QStringLiteral("capture-session"));
        QVERIFY(records.at(0).isCurrent);
        QCOMPARE(records.at(0).mediaItems.size(), 1);
        const CommonExamListMediaItem item = records.at(0).mediaItems.at(0);
        QCOMPARE(item.itemId, QStringLiteral("c1"));
        QCOMPARE(item.displayName, name);
        QCOMPARE(item.isVideo, video);
        QCOMPARE(item.captureKind, kind);
        QCOMPARE(item.localPath, path);
        QCOMPARE(item.url, QStringLiteral("https://127.0.0.1/c1.jpg"));
        QCOMPARE(item.dropoutGrade, 2);
        QCOMPARE(item.oculus, QStringLiteral("OD"));
    }

    void headerTitle_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("title");
        // An empty date adds no line, and an empty device is replaced by the default name. The
        // next row keeps a date that cannot be parsed as it stands.
        QTest::newRow("empty device") << "" << "" << "Device: Nimbrel";
        QTest::newRow("unreadable date") << "soon" << "Orvanta" << "soon\nDevice: Orvanta";
    }

    void headerTitle()
    {
        QFETCH(QString, date);
        QFETCH(QString, device);
        QFETCH(QString, title);
        CaptureSessionMediaList strip;
        strip.setCaptures({capture(QStringLiteral("c1"), QStringLiteral("a.jpg"))}, {});
        // Set after the captures, so the title of a record that is already listed has to follow
        // the header.
        strip.setSessionHeader(date, device);
        QCOMPARE(strip.list()->examRecords().at(0).title, title);
    }

    void examListTitleLines()
    {
        // The function puts in no default device itself: two empty inputs give an empty title,
        // whereas the strip shows its default device for them.
        QCOMPARE(examListTitle(QString(), QString()), QString());
        const QDateTime utc(QDate(2025, 3, 5), QTime(14, 3, 7), Qt::UTC);
        // The expected text is computed with toLocalTime rather than written out, so the test
        // holds in whatever time zone it runs.
        QCOMPARE(examListTitle(utc.toString(Qt::ISODate), QString()),
                 utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }

    // The header of the strip is in the user's language, like the
    // examinations list.
    void examListTitleIsTranslated()
    {
        struct Marking : QTranslator
        {
            QString translate(const char*, const char* source, const char*, int) const override
            {
                // The brackets mark what went through translation. Expecting them around the whole
                // line shows that the label is not joined on from untranslated text.
                return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
            }
        } marking;
        QCoreApplication::installTranslator(&marking);
        const QString title = examListTitle(QString(), QStringLiteral("Nimbrel"));
        // Removed before the check, since a failing QCOMPARE returns at once and would skip this
        // call.
        QCoreApplication::removeTranslator(&marking);
        QCOMPARE(title, QStringLiteral("<Device: Nimbrel>"));
    }

    void deleteSkipsRowsWithoutId()
    {
        CaptureSessionMediaList strip;
        strip.setCaptures({capture(QString(), QStringLiteral("a.jpg")), capture(QStringLiteral("c2"), QStringLiteral("b.jpg"))},
                          {});
        QSignalSpy deleted(&strip, &CaptureSessionMediaList::capturesDeleteRequested);
        QSignalSpy selection(&strip, &CaptureSessionMediaList::selectionChanged);
        const QList<int> rows = mediaRows(strip.list());
        QCOMPARE(rows.size(), 2);
        for (int row : rows)
            strip.list()->model()->toggleChecked(row);
        // How many signals two toggles give is left open; there must be at least one.
        QVERIFY(selection.count() >= 1);
        // The capture without an id still counts as checked. It is left out only when the delete
        // request is put together, which then names c2 alone.
        QCOMPARE(strip.checkedMediaItems().size(), 2);
        strip.list()->deleteButton()->click();
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toStringList(), QStringList{QStringLiteral("c2")});
    }

    void currentCaptureOutsideTheListChangesNothing()
    {
        CaptureSessionMediaList strip;
        strip.setCaptures({capture(QStringLiteral("c1"), QStringLiteral("a.jpg"))}, {});
        strip.setCurrentCapture(QStringLiteral("c1"));
        QCOMPARE(strip.list()->currentMediaId(), QStringLiteral("c1"));
        const QList<CommonExamListExamRecord> before = strip.list()->examRecords();
        // An unknown id leaves the records equal to before, whereas the empty id below clears the
        // current item.
        strip.setCurrentCapture(QStringLiteral("elsewhere"));
        QCOMPARE(strip.list()->examRecords(), before);
        strip.setCurrentCapture(QString());
        QCOMPARE(strip.list()->currentMediaId(), QString());
    }
};

TESSARA_TEST_MAIN(TestCaptureSessionMediaList)
#include "test_capture_session_media_list.moc"
