/*
 * Checks the program's bundled pictures from two sides that share one table. One test loads each
 * listed picture from the compiled-in resources and compares its pixel size, and that of its @2x
 * twin, with the row. The other reads the .cpp and .h files under src/ and fails when a full
 * picture path written there has no row. The first finds rows without a picture, the second finds
 * names without a row, so neither is enough alone. They pass no state to each other and can run in
 * either order.
 */
#include "support/TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

// Every picture the windows name must be in the bundle: a missing one draws
// an empty button or label without any error. The table holds each name the
// code uses (names built from a prefix or a %1 argument written out), with
// the size the widget shows it at; the @2x twin must be exactly twice that.
namespace {

// One expected picture. The table fills the fields by position, so changing their order here means
// changing the rows as well; swapping width and height would still compile, as both are int.
struct Artwork
{
    // Relative to :/images/, with subfolder and extension. It is also the row's tag in the test
    // output, so a failure names its picture. Case counts, because the source scan compares names
    // exactly.
    const char* name;
    // Pixels of the base file; the @2x size is worked out from these and is not stored.
    int width;
    int height;
    // When false, the test ends after the base picture and says nothing about a twin. Only the GIF
    // row uses that.
    bool hasDoubleSize;
};

const Artwork kArtwork[] = {
    {"Velosk.gif", 100, 63, false},
    {"about_logo.png", 60, 60, true},
    {"clinic/exam_list/icon_exam_list_delete.png", 24, 24, true},
    {"clinic/exam_list/icon_exam_list_delete_hover.png", 24, 24, true},
    {"clinic/exam_list/icon_exam_list_item_check.png", 22, 22, true},
    {"clinic/exam_list/icon_exam_list_item_check_selected.png", 22, 22, true},
    {"clinic/exam_list/icon_exam_list_select_all.png", 24, 24, true},
    {"clinic/exam_list/icon_exam_list_select_all_checked.png", 24, 24, true},
    {"clinic/exam_list/icon_exam_list_select_all_disable.png", 24, 24, true},
    {"clinic/icon_compare_tools.png", 25, 25, true},
    {"clinic/icon_compare_tools_checked.png", 25, 25, true},
    {"clinic/icon_compare_tools_disable.png", 25, 25, true},
    {"clinic/icon_refresh.png", 24, 24, true},
    {"clinic/icon_refresh_checked.png", 24, 24, true},
    {"clinic/icon_refresh_disable.png", 24, 24, true},
    {"clinic/icon_nimbrel.png", 59, 42, true},
    {"clinic/icon_nimbrel_checked.png", 59, 42, true},
    {"clinic/icon_nimbrel_disable.png", 59, 42, true},
    {"clinic/icon_add_file.png", 40, 38, true},
    {"clinic/icon_add_file_checked.png", 40, 38, true},
    {"clinic/icon_add_file_disable.png", 40, 38, true},
    {"clinic/icon_exam_list.png", 40, 40, true},
    {"clinic/icon_exam_list_checked.png", 40, 40, true},
    {"clinic/icon_exam_list_disable.png", 40, 40, true},
    {"clinic/icon_text_diagnosis.png", 40, 40, true},
    {"clinic/icon_text_diagnosis_checked.png", 40, 40, true},
    {"clinic/icon_text_diagnosis_disable.png", 40, 40, true},
    {"clinic/icon_voice_diagnosis.png", 40, 40, true},
    {"clinic/icon_voice_diagnosis_checked.png", 40, 40, true},
    {"clinic/icon_voice_diagnosis_disable.png", 40, 40, true},
    {"clinic/icon_curve.png", 34, 32, true},
    {"clinic/icon_curve_checked.png", 34, 32, true},
    {"clinic/icon_curve_disable.png", 34, 32, true},
    {"clinic/icon_print.png", 34, 33, true},
    {"clinic/icon_print_checked.png", 34, 33, true},
    {"clinic/icon_print_disable.png", 34, 33, true},
    {"clinic/icon_favorite.png", 34, 30, true},
    {"clinic/icon_favorite_checked.png", 34, 30, true},
    {"clinic/icon_favorite_disable.png", 34, 30, true},
    {"device_corbelle.png", 161, 143, true},
    {"device_nimbrel.png", 161, 143, true},
    {"device_orvanta.png", 131, 127, true},
    {"eyelid_grade/grade_lower_0.png", 200, 100, true},
    {"eyelid_grade/grade_lower_1.png", 200, 100, true},
    {"eyelid_grade/grade_lower_2.png", 200, 100, true},
    {"eyelid_grade/grade_lower_3.png", 200, 100, true},
    {"eyelid_grade/grade_lower_4.png", 200, 100, true},
    {"eyelid_grade/grade_upper_0.png", 200, 100, true},
    {"eyelid_grade/grade_upper_1.png", 200, 100, true},
    {"eyelid_grade/grade_upper_2.png", 200, 100, true},
    {"eyelid_grade/grade_upper_3.png", 200, 100, true},
    {"eyelid_grade/grade_upper_4.png", 200, 100, true},
    {"eyelid_grade/icon_grade_collapse.png", 24, 24, true},
    {"eyelid_grade/icon_grade_expand.png", 24, 24, true},
    {"icon_app_theme.png", 80, 80, true},
    {"icon_archive_folder.png", 120, 120, true},
    {"icon_archive_password_hide.png", 16, 16, true},
    {"icon_archive_password_show.png", 16, 16, true},
    {"icon_arrow.png", 25, 20, true},
    {"icon_arrow_checked.png", 25, 20, true},
    {"icon_audio.png", 26, 20, true},
    {"icon_audio_desc_delete.png", 20, 20, true},
    {"icon_audio_desc_mic.png", 24, 24, true},
    {"icon_audio_desc_pause.png", 20, 20, true},
    {"icon_audio_desc_play.png", 20, 20, true},
    {"icon_backup_failed.png", 20, 20, true},
    {"icon_backup_ok.png", 20, 20, true},
    {"icon_btn_close.png", 24, 24, true},
    {"icon_capture_img.png", 32, 32, true},
    {"icon_capture_img_checked.png", 32, 32, true},
    {"icon_capture_light_off.png", 62, 25, true},
    {"icon_capture_light_on.png", 62, 25, true},
    {"icon_capture_pause.png", 30, 30, true},
    {"icon_capture_play.png", 30, 30, true},
    {"icon_capture_record.png", 42, 25, true},
    {"icon_capture_record_checked.png", 42, 25, true},
    {"icon_capture_record_dot.png", 18, 18, true},
    {"icon_capture_time.png", 25, 25, true},
    {"icon_capture_time_checked.png", 25, 25, true},
    {"icon_checkbox_down.png", 16, 16, true},
    {"icon_chizi.png", 35, 10, true},
    {"icon_chizi_checked.png", 35, 10, true},
    {"icon_circle.png", 35, 20, true},
    {"icon_circle_checked.png", 35, 20, true},
    {"icon_color.png", 16, 20, true},
    {"icon_color_checked.png", 16, 20, true},
    {"icon_database_restore.png", 22, 22, true},
    {"icon_device_wlan.png", 240, 252, true},
    {"icon_eraser.png", 24, 24, true},
    {"icon_eraser_checked.png", 24, 24, true},
    {"icon_exam_delete.png", 24, 24, true},
    {"icon_exam_descadd.png", 24, 24, true},
    {"icon_exam_download.png", 25, 25, true},
    {"icon_exam_download_hover.png", 25, 25, true},
    {"icon_exam_upload.png", 25, 25, true},
    {"icon_exam_upload_hover.png", 25, 25, true},
    {"icon_home_new_patient_black.png", 96, 96, true},
    {"icon_jiaodu.png", 24, 24, true},
    {"icon_jiaodu_checked.png", 24, 24, true},
    {"icon_leading_capture.png", 72, 62, true},
    {"icon_leading_patient.png", 64, 67, true},
    {"icon_leading_server.png", 26, 23, true},
    {"icon_leading_server_gray.png", 26, 23, true},
    {"icon_leading_tutorial.png", 24, 21, true},
    {"icon_leading_update.png", 20, 20, true},
    {"icon_leading_update_checked.png", 20, 20, true},
    {"icon_line.png", 42, 10, true},
    {"icon_line_checked.png", 42, 10, true},
    {"icon_login_down_arrow.png", 16, 16, true},
    {"icon_login_eye.png", 20, 20, true},
    {"icon_login_eye_off.png", 20, 20, true},
    {"icon_login_tips.png", 16, 16, true},
    {"icon_main_close.png", 24, 24, true},
    {"icon_main_logo.png", 24, 24, true},
    {"icon_main_min.png", 24, 24, true},
    {"icon_main_quit.png", 24, 24, true},
    {"icon_main_search.png", 16, 16, true},
    {"icon_main_store.png", 20, 20, true},
    {"icon_main_user.png", 24, 24, true},
    {"icon_main_user_disabled.png", 24, 24, true},
    {"icon_move.png", 15, 20, true},
    {"icon_move_checked.png", 15, 20, true},
    {"icon_msg_error.png", 48, 48, true},
    {"icon_msg_info.png", 48, 48, true},
    {"icon_msg_warning.png", 48, 48, true},
    {"icon_next.png", 16, 16, true},
    {"icon_nimbrel_light.png", 41, 41, true},
    {"icon_patient_add.png", 20, 20, true},
    {"icon_patient_delete.png", 20, 20, true},
    {"icon_patient_modify.png", 20, 20, true},
    {"icon_patient_search.png", 20, 20, true},
    {"icon_add_logo.png", 60, 60, true},
    {"icon_dropdown.png", 12, 12, true},
    {"icon_pdf.png", 25, 30, true},
    {"icon_patient_edit.png", 24, 24, true},
    {"patientscreen/icon_patient_screen.png", 27, 24, true},
    {"patientscreen/icon_patient_screen_available.png", 27, 24, true},
    {"patientscreen/icon_patient_screen_active.png", 27, 24, true},
    {"pe/icon_pe_entry.png", 53, 30, true},
    {"tutorial/tutorial_orvanta_data_sync.png", 240, 140, true},
    {"tutorial/tutorial_eyelid_eversion.png", 240, 140, true},
    {"tutorial/tutorial_orvanta_capture.png", 240, 140, true},
    {"icon_report_setting_close.png", 24, 24, true},
    {"icon_pre_mic.png", 20, 25, true},
    {"icon_pre_speaker.png", 20, 15, true},
    {"icon_pref_export.png", 24, 24, true},
    {"icon_pref_eyes.png", 24, 24, true},
    {"icon_pref_folder.png", 24, 24, true},
    {"icon_pref_home.png", 24, 24, true},
    {"icon_pref_image.png", 24, 24, true},
    {"icon_pref_language.png", 24, 24, true},
    {"icon_pref_mic.png", 24, 24, true},
    {"icon_pref_monitors.png", 24, 24, true},
    {"icon_pref_settings.png", 24, 24, true},
    {"icon_pref_speaker.png", 24, 24, true},
    {"icon_pref_time.png", 24, 24, true},
    {"icon_prev.png", 16, 16, true},
    {"icon_rect.png", 30, 20, true},
    {"icon_rect_checked.png", 30, 20, true},
    {"icon_redo.png", 40, 40, true},
    {"icon_redo_hover.png", 40, 40, true},
    {"icon_save.png", 24, 24, true},
    {"icon_setup_logo.png", 591, 131, true},
    {"icon_share_from.png", 24, 24, true},
    {"icon_share_to.png", 24, 24, true},
    {"icon_share_to_checked.png", 24, 24, true},
    {"icon_tab.png", 150, 30, true},
    {"icon_tab_checked.png", 150, 30, true},
    {"icon_text.png", 24, 24, true},
    {"icon_text_checked.png", 24, 24, true},
    {"icon_undo.png", 40, 40, true},
    {"icon_undo_hover.png", 40, 40, true},
    {"icon_video_play.png", 32, 32, true},
    {"logo.png", 64, 64, true},
};

QString doubleSizeName(const QString& name)
{
    // The last dot is taken so that an earlier dot in the path or name stays in the first part.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

} // namespace

// Qt Test pairs the slot ending in _data with the test of the same name: it runs the _data slot
// first, then the test once for each row.
class TestUiArtwork : public QObject
{
    Q_OBJECT
private slots:
    void pictureLoadsAtItsSize_data()
    {
        // These column names must match the QFETCH names in the test, and the values streamed
        // below must follow the same order and types.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("hasDoubleSize");
        // Each picture becomes a row of its own, so one bad picture does not stop the others from
        // being checked.
        for (const Artwork& art : kArtwork)
            QTest::newRow(art.name) << QString::fromLatin1(art.name) << QSize(art.width, art.height)
                                    << art.hasDoubleSize;
    }

    void pictureLoadsAtItsSize()
    {
        // QFETCH looks the column up by the variable's name and checks the type at run time, so a
        // mismatch with the _data slot shows up as a test failure and not as a compile error.
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, hasDoubleSize);
        // The ":/" prefix sends QFile and QImage to Qt's resource system. A picture that lies on
        // disk but was not added to the resources therefore fails here.
        const QString path = QStringLiteral(":/images/") + name;
        // Existence, decoding and size are checked one after the other, so the failure tells a
        // missing file from an unreadable one and from one of the wrong size.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const QImage image(path);
        // A null image means the file is there but could not be decoded. The GIF row therefore
        // also needs Qt's GIF support to be available when the test runs.
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
        // Returning early counts as a pass for this row.
        if (!hasDoubleSize)
            return;
        // Works on the full resource path, so the twin must lie in the same folder as its base
        // picture.
        const QString doublePath = doubleSizeName(path);
        QVERIFY2(QFile::exists(doublePath), qPrintable(doublePath));
        const QImage doubleImage(doublePath);
        QVERIFY2(!doubleImage.isNull(), qPrintable(doublePath));
        // Both sides are doubled and compared exactly: 25x20 requires 50x40, and 51x40 fails.
        QCOMPARE(doubleImage.size(), size * 2);
    }

    // A picture named by a new literal in the code must join the table above,
    // so that its presence and size are checked too.
    void everyNamedPictureIsInTheTable()
    {
        // A set gives an exact lookup for each name found in the sources, and a name listed twice
        // in the table does no harm here.
        QSet<QString> listed;
        for (const Artwork& art : kArtwork)
            listed.insert(QString::fromLatin1(art.name));
        // Captures what follows :/images/, so ":/images/pe/icon_pe_entry.png" gives
        // "pe/icon_pe_entry.png", the form the table uses. The character class has no percent
        // sign, so ":/images/icon_%1.png" does not match, and a bare prefix has no extension to
        // match; such names depend on rows added by hand. Quotes are not required, so a path
        // inside a style sheet or a comment counts too. Other extensions need adding here before
        // they are seen.
        const QRegularExpression literal(QStringLiteral(":/images/([A-Za-z0-9_/]+\\.(?:png|gif))"));
        // TESSARA_SOURCE_DIR has to be a string literal, as it is joined to "/src" at compile
        // time. The source tree must still be at that place when the test runs.
        QDirIterator files(QStringLiteral(TESSARA_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        int seen = 0;
        QStringList unlisted;
        while (files.hasNext()) {
            QFile file(files.next());
            // A source file that cannot be read fails the test at once; skipping it could hide a
            // name that is not listed.
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QString text = QString::fromUtf8(file.readAll());
            // One file can name many pictures, so all matches are walked and not just the first.
            for (auto it = literal.globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured(1);
                // Counts each match, listed or not and repeats included; it only serves the check
                // after the loop.
                ++seen;
                // The file is noted with the name, and a name used in several places is reported
                // once for each.
                if (!listed.contains(name))
                    unlisted << name + QStringLiteral(" (") + file.fileName() + QLatin1Char(')');
            }
        }
        // With a wrong source folder or a pattern that no longer fits, nothing would be found and
        // the list of unlisted names would be empty. This check keeps that from passing.
        QVERIFY2(seen > 0, "no picture names found under src/");
        // Names are collected first and reported together, so one run shows all the rows to add.
        QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.join(QStringLiteral(", "))));
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this .cpp; the
// include must come after the class.
TESSARA_TEST_MAIN(TestUiArtwork)
#include "test_ui_artwork.moc"
