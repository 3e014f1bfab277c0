// The capture page over the real live panel, strip and viewers: which page a
// capture goes to, annotated saves, leaving compare, analysis overrides and
// when an analysis may be saved.
#include "modules/capture/CapturePageWidget.h"

#include "TestClips.h"
#include "exam_views/ExamImageViewer.h"
#include "modules/capture/CaptureLivePanel.h"

#include "imaging/EyelidGradePanel.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a meibography still or clip of the right upper lid unless told otherwise. A test that
// needs another image mode has to change it on the result.
CaptureEntity capture(const QString& id, const QString& path, const QString& oculus = QStringLiteral("OD"),
                      const QString& eyelid = QStringLiteral("U"))
{
    CaptureEntity entity;
    entity.setId(id);
    entity.setFilePath(path);
    entity.setOculus(oculus);
    entity.setEyelid(eyelid);
    entity.setImageMode(QStringLiteral("meibo"));
    return entity;
}

}  // namespace

// The image, result and clip files are written once and shared by the tests, so a test must not
// change them. suffixChoosesThePage() works on copies for that reason.
class TestCapturePageWidget : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot by its name before the others, and a failure here keeps them from
    // running.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        m_image = m_dir.filePath("still.jpg");
        QVERIFY(image.save(m_image));
        image.fill(Qt::darkRed);
        m_result = m_dir.filePath("result.jpg");
        QVERIFY(image.save(m_result));
        mediatest::ClipFormat format;
        m_clip = m_dir.filePath("clip.mp4");
        // A real clip is needed, because the video rows hand this file to the actual video view.
        QVERIFY(mediatest::writeClip(m_clip, format));
    }

    void suffixChoosesThePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("video");
        // The choice goes by suffix alone and ignores case: "mov" and "mp4" in any of these
        // spellings go to the video page. Everything else here, "avi" and a name without suffix
        // included, goes to the image page.
        QTest::newRow("mov") << "a.mov" << true;
        QTest::newRow("MOV") << "b.MOV" << true;
        QTest::newRow("Mp4") << "c.Mp4" << true;
        QTest::newRow("mp4") << "d.mp4" << true;
        QTest::newRow("avi") << "e.avi" << false;
        QTest::newRow("jpg") << "f.jpg" << false;
        QTest::newRow("no suffix") << "g" << false;
    }

    void suffixChoosesThePage()
    {
        QFETCH(QString, name);
        QFETCH(bool, video);
        const QString path = m_dir.filePath(name);
        // QFile::copy() does not overwrite, so a leftover file of that name would make the next
        // line fail.
        QFile::remove(path);
        // The content follows the expected page, so "e.avi" holds a still that the image viewer
        // can load.
        QVERIFY(QFile::copy(video ? m_clip : m_image, path));
        CapturePageWidget page;
        page.showCapture(capture(QStringLiteral("c1"), path));
        QCOMPARE(page.livePanel()->currentView(), video ? CaptureLiveViewVideo : CaptureLiveViewImage);
        QCOMPARE(page.livePanel()->currentMediaItem().isVideo, video);
        QCOMPARE(page.livePanel()->currentMediaItem().itemId, QStringLiteral("c1"));
    }

    void emptyPathChangesOnlyThePageState()
    {
        CapturePageWidget page;
        // The message puts the panel on a view that is neither live, image nor video. Finding that
        // view again at the end shows that the capture without a file left the panel alone, while
        // the page's id and eye moved on.
        page.livePanel()->showMessage(QStringLiteral("kept"));
        page.showCapture(capture(QStringLiteral("c9"), QString(), QStringLiteral("OS"), QStringLiteral("L")));
        QCOMPARE(page.currentCaptureId(), QStringLiteral("c9"));
        QCOMPARE(page.currentOculus(), QStringLiteral("OS"));
        QCOMPARE(page.livePanel()->currentView(), CaptureLiveViewOther);
    }

    void annotatedSaveComesBackAsAnAnnotatedCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("eyelid");
        // The eyelid goes with a copy of a meibography still only: on any
        // other still the tool bar's lid is none of the picture's.
        QTest::newRow("meibography still") << "meibo" << "L";
        // The source capture has lid "L" in both rows; only the image mode differs, and with an
        // empty one the copy has to report no lid.
        QTest::newRow("colour still") << "" << "";
    }

    void annotatedSaveComesBackAsAnAnnotatedCopy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, eyelid);
        CapturePageWidget page;
        page.resize(800, 600);
        page.show();
        // The session supplies the folder that the annotated copy is written to, so it must be
        // started before saving.
        page.startSession(QStringLiteral("annotated"));
        const QString folder = page.livePanel()->sessionFolder();
        QVERIFY(!folder.isEmpty());
        // Connected before showCapture(), so the load result cannot slip by unseen.
        QSignalSpy loaded(page.livePanel()->imageViewer(), &ExamImageViewer::imageLoadFinished);
        // Left eye and lower lid differ from the helper's defaults, so a save that lost the
        // source's values would be noticed.
        CaptureEntity source = capture(QStringLiteral("c1"), m_image, QStringLiteral("OS"), QStringLiteral("L"));
        source.setImageMode(kind);
        source.setCreatedAt(QStringLiteral("2026-03-04T10:11:12.345"));
        page.showCapture(source);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 5000);
        QVERIFY(loaded.last().at(0).toBool());
        // A finished load is not yet a picture on screen; saving waits until the viewer reports
        // that the image is shown.
        QTRY_VERIFY_WITH_TIMEOUT(page.livePanel()->imageViewer()->imageShown(), 5000);
        QSignalSpy captured(&page, &CapturePageWidget::annotatedImageSaved);
        // Watches the signal for fresh camera captures. An annotated copy must come through
        // annotatedImageSaved alone, or it would be taken for a new picture as well.
        QSignalSpy camera(&page, &CapturePageWidget::imageCaptured);
        page.saveAnnotatedImage();
        QCOMPARE(captured.count(), 1);
        QCOMPARE(camera.count(), 0);
        const QString path = captured.at(0).at(0).toString();
        // The signal carries path, eye, lid and creation time, in that order. The file belongs in
        // the "images" folder directly under the session folder.
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(folder).filePath("images"));
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(captured.at(0).at(1).toString(), QStringLiteral("OS"));
        QCOMPARE(captured.at(0).at(2).toString(), eyelid);
        // Dated with the still it was drawn on.
        QCOMPARE(captured.at(0).at(3).toString(), QStringLiteral("2026-03-04T10:11:12.345"));
    }

    void examineLineStaysAboveTheGradePanel()
    {
        CapturePageWidget page;
        page.resize(1000, 700);
        page.show();
        CaptureEntity still = capture(QStringLiteral("c1"), m_image);
        still.setCreatedAt(QStringLiteral("2026-03-04 20:07:09"));
        page.showCapture(still);
        ExamImageViewer* viewer = page.livePanel()->imageViewer();
        QTRY_VERIFY_WITH_TIMEOUT(viewer->imageShown(), 5000);
        QLabel* line = nullptr;
        // The label is found by the start of its English text, so this test depends on running
        // without a translation.
        for (QLabel* label : viewer->findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("Examine on")))
                line = label;
        }
        QVERIFY(line);
        QVERIFY(line->isVisible());
        page.setGradePanelVisible(true);
        // The search starts at the viewer's parent because the panel is looked for beside the
        // viewer and not inside it.
        EyelidGradePanel* panel = viewer->parentWidget()->findChild<EyelidGradePanel*>();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        // The panel and the line have different parents, so both are mapped to the page before
        // they are compared.
        const QRect panelRect(panel->mapTo(&page, QPoint(0, 0)), panel->size());
        const QRect lineRect(line->mapTo(&page, QPoint(0, 0)), line->size());
        // QRect::bottom() is the last row inside the rectangle. A line ending at row 99 and a
        // panel starting at row 100 therefore pass, while sharing a single row fails.
        QVERIFY2(lineRect.bottom() < panelRect.top(), qPrintable(QStringLiteral("line %1..%2, panel from %3")
                                                                     .arg(lineRect.top())
                                                                     .arg(lineRect.bottom())
                                                                     .arg(panelRect.top())));
    }

    void exitCompareMode_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        // A compared cell wins if the session knows it: "c2" replaces "c1". The unknown "x" falls
        // back to the capture shown before, and with none before, to the live view.
        QTest::newRow("cell outside the session: back to the capture before") << "c1" << "x" << "c1";
        QTest::newRow("no capture before: live") << "" << "x" << "";
        QTest::newRow("cell of the session") << "c1" << "c2" << "c2";
    }

    void exitCompareMode()
    {
        QFETCH(QString, before);
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        CapturePageWidget page;
        const QList<CaptureEntity> captures{capture(QStringLiteral("c1"), m_image), capture(QStringLiteral("c2"), m_image)};
        // The session holds c1 and c2 only, which is what makes the cell "x" foreign to it.
        page.setSessionCaptures(captures, {});
        if (!before.isEmpty())
            page.showCapture(captures.at(0));
        CommonExamListMediaItem item;
        item.itemId = cell;
        item.localPath = m_image;
        page.enterCompareMode({item}, OneByOne);
        QVERIFY(page.isCompareMode());
        QSignalSpy exited(&page, &CapturePageWidget::compareModeExited);
        page.exitCompareMode();
        QCOMPARE(exited.count(), 1);
        // The signal names the compared cell even when it is outside the session, so a receiver
        // cannot assume that it matches the capture now shown.
        QCOMPARE(exited.at(0).at(0).value<CommonExamListMediaItem>().itemId, cell);
        QVERIFY(!page.isCompareMode());
        if (shown.isEmpty()) {
            // An empty expected id stands for the live view, where there is no media item to
            // compare.
            QCOMPARE(page.livePanel()->currentView(), CaptureLiveViewLive);
        } else {
            QCOMPARE(page.livePanel()->currentView(), CaptureLiveViewImage);
            QCOMPARE(page.livePanel()->currentMediaItem().itemId, shown);
        }
    }

    void analysisResultImage_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("resultShown");
        // Both rows pass the same result file, so only the state decides whether it replaces the
        // capture on screen.
        QTest::newRow("state 2 shows the result") << 2 << true;
        QTest::newRow("state 1 keeps the capture") << 1 << false;
    }

    void analysisResultImage()
    {
        QFETCH(int, state);
        QFETCH(bool, resultShown);
        CapturePageWidget page;
        const CaptureEntity shown = capture(QStringLiteral("c1"), m_image);
        page.setSessionCaptures({shown}, {});
        page.showCapture(shown);
        bool done = false;
        page.applyAnalysisResult(shown, 37, state, m_result, [&done] { done = true; });
        // The path changes within the call, though the image itself loads later. The percentage
        // and the state are stored in both rows, also when the picture stays the same.
        QCOMPARE(page.livePanel()->currentMediaPath(), resultShown ? m_result : m_image);
        QCOMPARE(page.livePanel()->currentMediaItem().estimatedDropoutPercent, 37);
        QCOMPARE(page.estimatedPercentFor(QStringLiteral("c1")), 37);
        QCOMPARE(page.analysisStateFor(QStringLiteral("c1")), state);
        // The callback runs on the image's load result.
        QVERIFY(!done);
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    }

    void resultForACaptureNotShownCallsBackAtOnce()
    {
        CapturePageWidget page;
        page.showCapture(capture(QStringLiteral("c1"), m_image));
        bool done = false;
        // The id differs from the capture on the page, so no image load will follow. The callback
        // must run within the call, or a caller waiting for it would never go on.
        page.applyAnalysisResult(capture(QStringLiteral("other"), m_image), 10, 2, m_result, [&done] { done = true; });
        QVERIFY(done);
        QCOMPARE(page.livePanel()->currentMediaPath(), m_image);
        // An unknown id gives -1 for the percentage, which keeps it apart from a measured 0, and 0
        // for the state.
        QCOMPARE(page.estimatedPercentFor(QStringLiteral("none")), -1);
        QCOMPARE(page.analysisStateFor(QStringLiteral("none")), 0);
    }

    void canSaveAnalysis_data()
    {
        QTest::addColumn<bool>("hasCapture");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("grade");
        QTest::addColumn<bool>("canSave");
        // Saving needs a shown capture that is not itself a result. At state 2 it may then be
        // saved without a grade; at state 1 it needs one. Grade -1 means none was given, while 0
        // is a real grade, and at state 0 even grade 3 does not help.
        QTest::newRow("no capture") << false << false << 2 << 1 << false;
        QTest::newRow("result capture at state 2") << true << true << 2 << 1 << false;
        QTest::newRow("state 2 without grade") << true << false << 2 << -1 << true;
        QTest::newRow("state 1 without grade") << true << false << 1 << -1 << false;
        QTest::newRow("state 1 grade 0") << true << false << 1 << 0 << true;
        QTest::newRow("state 0 with grade") << true << false << 0 << 3 << false;
    }

    void canSaveAnalysis()
    {
        QFETCH(bool, hasCapture);
        QFETCH(bool, result);
        QFETCH(int, state);
        QFETCH(int, grade);
        QFETCH(bool, canSave);
        CapturePageWidget page;
        CaptureEntity entity = capture(QStringLiteral("c1"), m_image);
        entity.setIsMeiboResult(result);
        page.setSessionCaptures({entity}, {});
        // The result arrives before the capture is shown, so the page has to keep the state by
        // capture id and find it again. No result image and no callback are given here.
        page.applyAnalysisResult(entity, 20, state, QString());
        // Without this step the page holds the result for c1 but has no current capture, which is
        // the case of the first row.
        if (hasCapture) {
            page.showCapture(entity);
            // The setter takes no id and works on the capture being shown, so it has to follow
            // showCapture().
            page.setCurrentDropoutGrade(grade);
        }
        QCOMPARE(page.canSaveAnalysis(), canSave);
    }

    void stopSessionEmptiesThePage()
    {
        CapturePageWidget page;
        const CaptureEntity entity = capture(QStringLiteral("c1"), m_image);
        page.startSession(QStringLiteral("stop"));
        page.setSessionCaptures({entity}, {});
        page.showCapture(entity);
        // Ending the session has to clear the capture list, the current id, the session folder and
        // the checked items together. Anything left over would carry into the next session.
        page.stopSession();
        QVERIFY(page.sessionCaptures().isEmpty());
        QCOMPARE(page.currentCaptureId(), QString());
        QVERIFY(page.livePanel()->sessionFolder().isEmpty());
        QVERIFY(page.checkedMediaItems().isEmpty());
    }

private:
    // The directory and everything in it are removed when the test object is destroyed, so the
    // paths below are valid only as long as this member lives.
    QTemporaryDir m_dir;
    QString m_image;
    QString m_result;
    QString m_clip;
};

TESSARA_TEST_MAIN(TestCapturePageWidget)
#include "test_capture_page_widget.moc"
