/*
 * Drives the eyelid grading panel through its public calls, through clicks on its cards and
 * through signals of its combo box, then checks what it shows and emits. Child widgets are reached
 * by object name, so renaming one in the panel breaks these tests. Two numberings meet here:
 * grades run from 0 to 4 with -1 for none, while combo rows run from 0 to 5 with "Select Grade"
 * first, so a grade is at row grade + 1. Tests that measure pixels, geometry or visibility first
 * show the panel and wait until it is exposed, because layout and isVisible() depend on that.
 */
#include "imaging/RatioPixmapLabel.h"
#include "imaging/EyelidGradePanel.h"
#include "support/RenderedContrast.h"
#include "support/ShippedLanguages.h"
#include "support/TestMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Returns null for an unknown grade or a renamed card, and the callers use the result unchecked.
QWidget* card(EyelidGradePanel& panel, int grade)
{
    return panel.findChild<QWidget*>(QStringLiteral("gradeCard%1").arg(grade));
}

// Takes the source pixmap, not the one scaled to the label, so the result does not depend on the
// panel's size. Converting to the same format as resource() leaves only the pixels to compare. A
// missing label gives a null image.
QImage pictureOf(EyelidGradePanel& panel, int grade)
{
    auto* label = panel.findChild<AspectRatioPixmapLabel*>(QStringLiteral("labelGrade%1Image").arg(grade));
    return label ? label->sourcePixmap().toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
}

// A file that is not in the resources gives a null image instead of an error, so callers must
// check for that before comparing.
QImage resource(const QString& name)
{
    return QImage(QStringLiteral(":/images/eyelid_grade/") + name).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class EyelidGradePanelTest : public QObject {
    Q_OBJECT

private slots:
    void cardTitlesKeepTheirColourOnTheirCard_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<QColor>("text");
        QTest::newRow("Grade 0") << 0 << QColor(Qt::white);
        QTest::newRow("Grade 1, on yellow") << 1 << QColor(0x1A, 0x1A, 0x1A);
        QTest::newRow("Grade 4") << 4 << QColor(Qt::white);
    }

    void cardTitlesKeepTheirColourOnTheirCard()
    {
        QFETCH(int, grade);
        QFETCH(QColor, text);
        EyelidGradePanel panel;
        panel.resize(1490, 132);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* title = panel.findChild<QLabel*>(QStringLiteral("labelGrade%1Title").arg(grade));
        QVERIFY(title);
        const QImage image = card(panel, grade)->grab().toImage();
        // geometry() is relative to the title's parent, yet it is applied to a grab of the card,
        // so the title has to be a direct child of the card. The 4 px inset leaves out the left
        // and right edges.
        const QRect area = title->geometry().adjusted(4, 0, -4, 0);
        const QColor ink = tessara::test::inkOf(image, area);
        // The three channel differences are added up; below 40 allows for smoothed glyph edges.
        // Ink of #202020 against #1A1A1A adds up to 18 and passes, while white against it adds up
        // to 687.
        QVERIFY2(qAbs(ink.red() - text.red()) + qAbs(ink.green() - text.green()) + qAbs(ink.blue() - text.blue()) < 40,
                 qPrintable(ink.name()));
        // 4.5 to 1 is the WCAG AA minimum contrast for text of normal size.
        if (grade == 1)
            QVERIFY(tessara::test::textContrast(image, area) > 4.5);
    }

    // The open grade list shows every row in its grade's own colours, the
    // one under the mouse included, whichever grade is chosen: the highlight
    // must not put white text on grade 1's yellow, nor the chosen grade's
    // text colour on the other rows; the row under the mouse still shows
    // that it is.
    void gradeListRowsStayLegible_data()
    {
        // Covers 36 combinations: six choices, -1 for none and the grades 0 to 4, each with six
        // rows under the mouse.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("hovered");
        for (int chosen = -1; chosen < 5; ++chosen) {
            for (int hovered = 0; hovered < 6; ++hovered)
                QTest::addRow("grade %d chosen, row %d under the mouse", chosen, hovered) << chosen << hovered;
        }
    }

    void gradeListRowsStayLegible()
    {
        QFETCH(int, chosen);
        QFETCH(int, hovered);
        EyelidGradePanel panel;
        panel.resize(1490, 132);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setSelectedGrade(chosen);
        auto* combo = panel.findChild<QComboBox*>(QStringLiteral("confirmCombo"));
        QVERIFY(combo);
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // The row as it looks while the mouse is over another one.
        view->setCurrentIndex(combo->model()->index((hovered + 1) % combo->count(), combo->modelColumn()));
        // Handles the events posted by opening the list and moving the current row, so that the
        // grab shows the settled state.
        QCoreApplication::processEvents();
        const QImage plain = view->viewport()->grab().toImage();
        // The current index stands in for the mouse, since no mouse is moved. Both pictures show
        // the same open list and differ only in which row is current.
        view->setCurrentIndex(combo->model()->index(hovered, combo->modelColumn()));
        QCoreApplication::processEvents();
        const QImage image = view->viewport()->grab().toImage();
        // Both pictures are already copies, so the list can close here, and a failing check below,
        // which returns at once, does not leave it open.
        combo->hidePopup();
        // "Select Grade" light on dark grey; each grade's text on its fill,
        // dark only on grade 1's yellow.
        const QList<QColor> fills{QColor(0x2B, 0x2B, 0x2B), QColor(0x00, 0xAF, 0x00), QColor(0xFF, 0xF7, 0x00),
                                  QColor(0xF2, 0xA9, 0x00), QColor(0xF2, 0x71, 0x00), QColor(0xBF, 0x00, 0x00)};
        const auto near = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40;
        };
        // Also guards fills.at(row) in the loop, which must not be asked for a row beyond the
        // list.
        QCOMPARE(combo->count(), int(fills.size()));
        for (int row = 0; row < combo->count(); ++row) {
            // The 3 px inset keeps a row's border and its neighbours out of the colour
            // measurement.
            const QRect rect = view->visualRect(combo->model()->index(row, combo->modelColumn())).adjusted(3, 3, -3, -3);
            const QColor background = tessara::test::backgroundOf(image, rect);
            const QColor ink = tessara::test::inkOf(image, rect);
            // Row 2 is grade 1, because row 0 is "Select Grade".
            const QColor text = row == 2 ? QColor(0x1A, 0x1A, 0x1A) : QColor(Qt::white);
            QVERIFY2(near(background, fills.at(row)) && near(ink, text),
                     qPrintable(QStringLiteral("row %1: %2 on %3").arg(row).arg(ink.name(), background.name())));
        }
        // Uses the whole row without the inset, so a highlight that consists only of a border
        // counts as a difference too.
        const QRect rect = view->visualRect(combo->model()->index(hovered, combo->modelColumn()));
        QVERIFY2(image.copy(rect) != plain.copy(rect), "the row under the mouse looks as the others");
    }

    // At the width the capture viewer gives the panel on a 1440-pixel
    // screen, and narrower, in every shipped language, every card shows its
    // whole title, and the grade box its title, its choices and its button.
    void cardTitlesAreNotCut_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("width");
        for (const QString& locale : tessara::test::shippedLocales()) {
            QTest::addRow("%s, capture viewer, 1440 screen", qPrintable(locale)) << locale << 1090;
            QTest::addRow("%s, narrow", qPrintable(locale)) << locale << 900;
            QTest::addRow("%s, full width", qPrintable(locale)) << locale << 1490;
        }
    }

    void cardTitlesAreNotCut()
    {
        // Stands before the panel is constructed, so that texts set during construction are
        // already in the row's language.
        TESSARA_SHOW_ROW_LANGUAGE(language);
        QFETCH(int, width);
        EyelidGradePanel panel;
        panel.resize(width, 132);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCoreApplication::processEvents();
        for (int grade = 0; grade < 5; ++grade) {
            auto* title = panel.findChild<QLabel*>(QStringLiteral("labelGrade%1Title").arg(grade));
            QVERIFY(title);
            // The text is measured the way the label lays it out: wrapping counts only if the
            // label wraps, otherwise a long title has to fit on one line.
            const int flags = Qt::AlignCenter | (title->wordWrap() ? Qt::TextWordWrap : 0);
            const QString cut =
                tessara::test::textOverflow(QFontMetrics(title->font()), title->contentsRect(), flags, title->text());
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
            // The reference picture keeps a useful height below it.
            auto* picture = panel.findChild<QWidget*>(QStringLiteral("labelGrade%1Image").arg(grade));
            // A title that wraps takes its extra lines from the same 132 px of panel height, so it
            // could fit and still squeeze the picture.
            QVERIFY(picture->height() >= 50);
        }
        auto* confirmTitle = panel.findChild<QLabel*>(QStringLiteral("labelConfirmTitle"));
        QVERIFY(confirmTitle);
        const QString titleCut = tessara::test::textOverflow(QFontMetrics(confirmTitle->font()),
                                                             confirmTitle->contentsRect(), Qt::AlignCenter,
                                                             confirmTitle->text());
        QVERIFY2(titleCut.isEmpty(), qPrintable(titleCut));
        auto* combo = panel.findChild<QComboBox*>(QStringLiteral("confirmCombo"));
        const QStringList choicesCut = tessara::test::comboOverflow(combo);
        QVERIFY2(choicesCut.isEmpty(), qPrintable(choicesCut.join(QStringLiteral("; "))));
        const QString buttonCut = tessara::test::buttonOverflow(panel.findChild<QPushButton*>("btnSaveAnalysis"));
        QVERIFY2(buttonCut.isEmpty(), qPrintable(buttonCut));
    }

    // setSelectedGrade() is the call for program code: it updates cards and combo box but leaves
    // gradeSelected to the user's own choices, so a caller reacting to that signal does not
    // trigger itself.
    void selectingAGradeRestylesWithoutASignal()
    {
        EyelidGradePanel panel;
        QSignalSpy selected(&panel, &EyelidGradePanel::gradeSelected);
        panel.setSelectedGrade(3);
        // Matches the style sheet text literally, including the two spaces between the
        // declarations, so reformatting it in the panel fails here. The chosen card has a 3 px
        // border in its fill colour, the others a 1 px border.
        QVERIFY(card(panel, 3)->styleSheet().contains(QStringLiteral("background-color: #F27100;  border: 3px solid #F27100;")));
        QVERIFY(card(panel, 2)->styleSheet().contains(QStringLiteral("border: 1px solid #C28700;")));
        auto* combo = panel.findChild<QComboBox*>(QStringLiteral("confirmCombo"));
        // The item data holds the grade, not the row: grade 3 is at row 4.
        QCOMPARE(combo->currentData().toInt(), 3);
        QCOMPARE(selected.count(), 0);

        panel.setSelectedGrade(-1);
        for (int grade = 0; grade < 5; ++grade)
            QVERIFY(card(panel, grade)->styleSheet().contains(QStringLiteral("border: 1px solid")));
        QCOMPARE(combo->currentText(), QStringLiteral("Select Grade"));
        QCOMPARE(selected.count(), 0);
    }

    void comboAndCardsSelect()
    {
        EyelidGradePanel panel;
        panel.resize(1490, 132);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy selected(&panel, &EyelidGradePanel::gradeSelected);
        auto* combo = panel.findChild<QComboBox*>(QStringLiteral("confirmCombo"));
        QCOMPARE(combo->count(), 6);

        // activated is what QComboBox emits for a choice by the user, not for a change by code.
        // Emitting it by hand does not move the combo's current row, so the panel must work from
        // the index it is passed.
        emit combo->activated(3);  // "Grade 2"
        // takeFirst() also removes the entry, so the later counts start from zero again.
        QCOMPARE(selected.takeFirst().at(0).toInt(), 2);
        QCOMPARE(panel.selectedGrade(), 2);
        emit combo->activated(0);  // "Select Grade" clears without a signal
        QCOMPARE(panel.selectedGrade(), -1);
        QCOMPARE(selected.count(), 0);

        QTest::mouseClick(card(panel, 4), Qt::LeftButton);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(panel.selectedGrade(), 4);

        // With selection disabled a press changes nothing and goes nowhere.
        panel.setGradeSelectionEnabled(false);
        QVERIFY(!combo->isEnabled());
        // A local class cannot contain Q_OBJECT, but overriding the virtual eventFilter() does not
        // need it. Returning false lets the event continue, so the watch changes nothing.
        class PressWatch : public QObject {
        public:
            int presses = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                presses += e->type() == QEvent::MouseButtonPress;
                return false;
            }
        } watch;
        // Qt passes a mouse press that a widget ignores on to its parent. A press that the
        // disabled card let through would therefore arrive at this filter.
        panel.installEventFilter(&watch);
        QTest::mouseClick(card(panel, 1), Qt::LeftButton);
        QCOMPARE(panel.selectedGrade(), 4);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(watch.presses, 0);  // the card consumed it; the panel never saw it
    }

    // The code is trimmed and compared without regard to case, so " U " and "u" both mean the
    // upper lid. The other codes tried here, "L" and an empty one, give the lower lid.
    void eyelidChoosesTheReferencePictures_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("upper");
        QTest::newRow("U") << "U" << true;
        QTest::newRow("u") << "u" << true;
        QTest::newRow(" U ") << " U " << true;
        QTest::newRow("L") << "L" << false;
        QTest::newRow("empty") << "" << false;
    }

    void eyelidChoosesTheReferencePictures()
    {
        QFETCH(QString, code);
        QFETCH(bool, upper);
        EyelidGradePanel panel;
        // Before any setEyelid() call the panel already shows the lower lid's pictures.
        QCOMPARE(pictureOf(panel, 2), resource(QStringLiteral("grade_lower_2.png")));
        panel.setEyelid(code);
        QCOMPARE(panel.isUpperLid(), upper);
        for (int grade = 0; grade < 5; ++grade) {
            const QString name = QStringLiteral("grade_%1_%2.png").arg(upper ? "upper" : "lower").arg(grade);
            // Needed before the comparison: if the resource and the label's picture were both
            // missing, two null images would compare equal.
            QVERIFY(!resource(name).isNull());
            QCOMPARE(pictureOf(panel, grade), resource(name));
        }
    }

    // cacheKey() identifies the pixmap's data, so an unchanged key shows that the label still
    // holds the same pixmap, which comparing pixels could not tell. " u" counts as the lid already
    // set, while "L" changes the picture.
    void sameLidDoesNotReload()
    {
        EyelidGradePanel panel;
        panel.setEyelid(QStringLiteral("U"));
        auto* label = panel.findChild<AspectRatioPixmapLabel*>(QStringLiteral("labelGrade0Image"));
        const qint64 key = label->sourcePixmap().cacheKey();
        panel.setEyelid(QStringLiteral(" u"));
        QCOMPARE(label->sourcePixmap().cacheKey(), key);
        panel.setEyelid(QStringLiteral("L"));
        QVERIFY(label->sourcePixmap().cacheKey() != key);
    }

    void readOnlyCollapsesToADisc()
    {
        EyelidGradePanel panel;
        panel.setReadOnly(true);
        panel.setCollapsible(true);
        QSignalSpy expanded(&panel, &EyelidGradePanel::cardsExpandedChanged);
        panel.setCardsExpanded(false);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.isCollapsed());
        // Hint, minimum and maximum all agree, so a surrounding layout can neither stretch nor
        // squeeze the disc.
        QCOMPARE(panel.sizeHint(), QSize(40, 40));
        QCOMPARE(panel.minimumSize(), QSize(40, 40));
        QCOMPARE(panel.maximumSize(), QSize(40, 40));
        auto* expand = panel.findChild<QToolButton*>(QStringLiteral("btnGradeExpand"));
        auto* collapse = panel.findChild<QToolButton*>(QStringLiteral("btnGradeCollapse"));
        QVERIFY(expand->isVisible());
        QVERIFY(!collapse->isVisible());
        QVERIFY(!card(panel, 0)->isVisible());
        // Drops whatever the setup above emitted, so the count below belongs to the click alone.
        expanded.clear();

        QTest::mouseClick(expand, Qt::LeftButton);
        QCOMPARE(expanded.count(), 1);
        QCOMPARE(expanded.first().at(0).toBool(), true);
        QVERIFY(!panel.isCollapsed());
        QVERIFY(card(panel, 0)->isVisible());
        QVERIFY(collapse->isVisible());
        QVERIFY(!expand->isVisible());
        // Expanding brings back the cards but not the save button, which read-only mode keeps
        // hidden.
        QVERIFY(!panel.findChild<QPushButton*>(QStringLiteral("btnSaveAnalysis"))->isVisible());
    }

    // Read-only alone does not make the panel collapsible: the cards stay and neither toggle
    // button appears. The test does not resize the panel, so the height of 132 is the panel's own.
    void readOnlyWithoutCollapsing()
    {
        EyelidGradePanel panel;
        panel.setReadOnly(true);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(card(panel, 0)->isVisible());
        QVERIFY(!panel.findChild<QToolButton*>(QStringLiteral("btnGradeExpand"))->isVisible());
        QVERIFY(!panel.findChild<QToolButton*>(QStringLiteral("btnGradeCollapse"))->isVisible());
        QVERIFY(!panel.findChild<QPushButton*>(QStringLiteral("btnSaveAnalysis"))->isVisible());
        QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("labelSaveHint"))->isVisible());
        QCOMPARE(panel.height(), 132);
    }

    // Saving needs both setGradeSelectionEnabled(true) and setSaveAllowed(true). The permission
    // given while selection is off is remembered and takes effect once selection is on again.
    // After setSaveAllowed(true) the earlier status text is gone, even though the button is still
    // disabled.
    void saveButtonFollowsBothFlags()
    {
        EyelidGradePanel panel;
        auto* save = panel.findChild<QPushButton*>(QStringLiteral("btnSaveAnalysis"));
        auto* hint = panel.findChild<QLabel*>(QStringLiteral("labelSaveHint"));
        QVERIFY(!save->isEnabled());
        panel.setGradeSelectionEnabled(false);
        panel.setStatusText(QStringLiteral("Saving failed"));
        panel.setSaveAllowed(true);
        QVERIFY(!save->isEnabled());
        QCOMPARE(hint->text(), QString());
        panel.setGradeSelectionEnabled(true);
        QVERIFY(save->isEnabled());
        QSignalSpy saves(&panel, &EyelidGradePanel::saveAnalysisRequested);
        save->click();
        QCOMPARE(saves.count(), 1);
        // Read-only switches the button off, and leaving it does not restore the earlier state, so
        // a caller has to enable saving again.
        panel.setReadOnly(true);
        QVERIFY(!save->isEnabled());
        panel.setReadOnly(false);  // enables nothing by itself
        QVERIFY(!save->isEnabled());
    }

    // 302 is the top of a 40 px disc centred on a 132 px panel that ends 12 px above the bottom:
    // 400 - 12 - 132 = 256, plus (132 - 40) / 2 = 46. In a very low area the result can be
    // negative, as the last row shows.
    void collapsedPanelTop_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("top");
        QTest::newRow("400") << 400 << 302;
        QTest::newRow("30") << 30 << 12;
        QTest::newRow("0") << 0 << -12;
    }

    void collapsedPanelTop()
    {
        QFETCH(int, height);
        QFETCH(int, top);
        QCOMPARE(EyelidGradePanel::collapsedPanelTop(height, 12), top);
    }

    // The source is 2 to 1. In 200 x 200 it grows to 200 x 100, and in 40 x 200 the width limits
    // it to 40 x 20. The label must be shown, because Qt holds back resize events for hidden
    // widgets. A null source clears the scaled picture as well.
    void pixmapLabelKeepsTheShape()
    {
        AspectRatioPixmapLabel label;
        label.resize(200, 200);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QPixmap source(100, 50);
        source.fill(Qt::red);
        label.setSourcePixmap(source);
        QCOMPARE(label.pixmap().size(), QSize(200, 100));
        label.resize(40, 200);
        QCOMPARE(label.pixmap().size(), QSize(40, 20));
        label.setSourcePixmap(QPixmap());
        QVERIFY(label.pixmap().isNull());
    }
};

TESSARA_TEST_MAIN(EyelidGradePanelTest)
#include "test_eyelid_grade_panel.moc"
