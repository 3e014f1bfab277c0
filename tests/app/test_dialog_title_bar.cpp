/*
 * Builds title bars with createDialogTitleBar and checks the returned pointers, the layout's items
 * and the styling. One test pins what the default options give, a data-driven one runs three
 * combinations of logo kind, height rule, close button and title width, and the last passes an
 * empty title with default options. The checks read the returned struct and the layout side by
 * side, so a widget that is returned but placed elsewhere is noticed. Each test makes its own
 * parent window, and no state passes between them.
 */
#include "app/DialogTitleBar.h"
#include "support/TestMain.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QTest>

// QTest::addColumn and QFETCH carry these values as QVariants, which needs them known as
// metatypes. The declarations have to stay at global scope, ahead of the test class that uses
// them.
Q_DECLARE_METATYPE(DialogTitleBarOptions::Logo)
Q_DECLARE_METATYPE(DialogTitleBarOptions::Height)

namespace {
// QImage's comparison takes the format into account, so both sides are brought to ARGB32 first and
// only the pixels decide.
QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

class TestDialogTitleBar : public QObject
{
    Q_OBJECT
private slots:
    void defaultsBuildTheStandardBar()
    {
        // The window is the bar's parent and deletes it with everything inside, so the pointers in
        // the returned struct are valid only while the window lives.
        QWidget window;
        DialogTitleBar bar = createDialogTitleBar(&window, QStringLiteral("About"));
        QVERIFY(bar.bar && bar.layout && bar.title && bar.close);
        QCOMPARE(bar.bar->parentWidget(), &window);
        QCOMPARE(bar.bar->objectName(), QStringLiteral("titleWidget"));
        // An equal minimum and maximum is how a fixed height shows on a widget.
        QCOMPARE(bar.bar->minimumHeight(), 40);
        QCOMPARE(bar.bar->maximumHeight(), 40);
        QVERIFY(bar.bar->testAttribute(Qt::WA_StyledBackground));
        QCOMPARE(bar.layout->contentsMargins(), QMargins(12, 0, 0, 0));
        QCOMPARE(bar.layout->spacing(), 10);
        QCOMPARE(bar.title->text(), QStringLiteral("About"));
        QCOMPARE(bar.title->objectName(), QStringLiteral("titleLabel"));
        QCOMPARE(bar.close->objectName(), QStringLiteral("btnClose"));
        QCOMPARE(bar.close->minimumSize(), QSize(40, 38));
        QCOMPARE(bar.close->maximumSize(), QSize(40, 38));
        QCOMPARE(bar.close->cursor().shape(), Qt::ArrowCursor);

        // logo, title, stretch, close — in that order, the close button at the right end
        QCOMPARE(bar.layout->count(), 4);
        auto* logo = qobject_cast<QLabel*>(bar.layout->itemAt(0)->widget());
        QVERIFY(logo);
        QCOMPARE(bar.logo, logo);
        QCOMPARE(logo->size(), QSize(24, 24));
        QCOMPARE(logo->minimumSize(), QSize(24, 24));
        QCOMPARE(logo->maximumSize(), QSize(24, 24));
        // The label is held at 24 x 24 whatever the artwork's size, so the pixmap has to scale to
        // it; the label still returns the unscaled pixmap, which the next comparison relies on.
        QVERIFY(logo->hasScaledContents());
        QCOMPARE(argb(logo->pixmap().toImage()), argb(QImage(QStringLiteral(":/images/icon_main_logo.png"))));
        QCOMPARE(bar.layout->itemAt(1)->widget(), bar.title);
        // The title has no stretch of its own here: the spacer after it takes the free width and
        // pushes the close button to the right end.
        QCOMPARE(bar.layout->stretch(1), 0);
        QVERIFY(bar.layout->itemAt(2)->spacerItem());
        QCOMPARE(bar.layout->itemAt(3)->widget(), bar.close);

        // The close button shows the close artwork, compared at the artwork's own size.
        const QImage closeArt = argb(QPixmap(QStringLiteral(":/images/icon_main_close.png")).toImage());
        // Two null images compare equal, so artwork that failed to load has to be ruled out before
        // the comparison means anything.
        QVERIFY(!closeArt.isNull());
        QVERIFY(!bar.close->icon().isNull());
        QCOMPARE(argb(bar.close->icon().pixmap(closeArt.size()).toImage()), closeArt);
    }

    void optionsChangeOnlyWhatTheyName_data()
    {
        QTest::addColumn<DialogTitleBarOptions::Logo>("logoKind");
        QTest::addColumn<DialogTitleBarOptions::Height>("height");
        QTest::addColumn<bool>("withClose");
        QTest::addColumn<bool>("titleTakesWidth");
        QTest::addColumn<int>("minHeight");
        QTest::addColumn<int>("maxHeight");
        using O = DialogTitleBarOptions;
        // A minimum height sets only the floor: 40 below, and QWIDGETSIZE_MAX, Qt's value for no
        // limit, above. The free height further down leaves both ends at Qt's defaults, 0 and
        // QWIDGETSIZE_MAX.
        QTest::newRow("border-image label, minimum height")
            << O::Logo::BorderImageLabel << O::Height::Minimum << true << false << 40 << QWIDGETSIZE_MAX;
        QTest::newRow("logo button, fixed, no close")
            << O::Logo::BorderImageButton << O::Height::Fixed << false << false << 40 << 40;
        QTest::newRow("pixmap label, free height, title takes the width")
            << O::Logo::PixmapLabel << O::Height::Free << true << true << 0 << QWIDGETSIZE_MAX;
    }

    void optionsChangeOnlyWhatTheyName()
    {
        QFETCH(DialogTitleBarOptions::Logo, logoKind);
        QFETCH(DialogTitleBarOptions::Height, height);
        QFETCH(bool, withClose);
        QFETCH(bool, titleTakesWidth);
        QFETCH(int, minHeight);
        QFETCH(int, maxHeight);

        // Apart from the four values taken from the row, each option is set to something the
        // default bar does not have (margin 10 against 12, spacing 6 against 10, other names), so
        // an option that is ignored fails its check.
        DialogTitleBarOptions options;
        options.barName = QStringLiteral("titleBar");
        options.layoutName = QStringLiteral("horizontalLayout_8");
        options.logoName = QStringLiteral("labelLogo");
        options.titleName = QStringLiteral("caption");
        options.closeName = QStringLiteral("closeButton");
        options.logo = logoKind;
        options.height = height;
        options.withClose = withClose;
        options.titleTakesWidth = titleTakesWidth;
        options.pointingHandClose = true;
        options.styledBackground = false;
        options.margins = QMargins(10, 0, 0, 0);
        options.spacing = 6;
        options.barStyle = QStringLiteral("#titleBar { background: #3185C7; }");
        options.titleStyle = QStringLiteral("color: white; font-weight: bold;");
        options.closeStyle = QStringLiteral("border: none;");

        QWidget window;
        DialogTitleBar bar = createDialogTitleBar(&window, QStringLiteral("Backup"), options);
        QCOMPARE(bar.bar->objectName(), QStringLiteral("titleBar"));
        QCOMPARE(bar.layout->objectName(), QStringLiteral("horizontalLayout_8"));
        QCOMPARE(bar.title->objectName(), QStringLiteral("caption"));
        QCOMPARE(bar.bar->minimumHeight(), minHeight);
        QCOMPARE(bar.bar->maximumHeight(), maxHeight);
        QVERIFY(!bar.bar->testAttribute(Qt::WA_StyledBackground));
        QCOMPARE(bar.layout->contentsMargins(), QMargins(10, 0, 0, 0));
        QCOMPARE(bar.layout->spacing(), 6);
        QCOMPARE(bar.bar->styleSheet(), options.barStyle);
        QCOMPARE(bar.title->styleSheet(), options.titleStyle);

        QWidget* logo = bar.layout->itemAt(0)->widget();
        QVERIFY(logo);
        QCOMPARE(bar.logo, logo);
        QCOMPARE(logo->objectName(), QStringLiteral("labelLogo"));
        QCOMPARE(logo->maximumSize(), QSize(24, 24));
        const bool isButton = qobject_cast<QPushButton*>(logo) != nullptr;
        QCOMPARE(isButton, logoKind == DialogTitleBarOptions::Logo::BorderImageButton);
        // The pixmap label holds its picture as a pixmap and needs no style sheet, while the other
        // two kinds draw it through border-image and are checked by their style text.
        if (logoKind == DialogTitleBarOptions::Logo::PixmapLabel) {
            QVERIFY(logo->styleSheet().isEmpty());
            QVERIFY(!qobject_cast<QLabel*>(logo)->pixmap().isNull());
        } else {
            QCOMPARE(logo->styleSheet(), QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
        }

        QCOMPARE(bar.layout->stretch(1), titleTakesWidth ? 1 : 0);
        // Logo and title are always there. The spacer goes when the title takes the width, and the
        // close button is optional: the rows give 2+1+1 = 4, 2+1+0 = 3 and 2+0+1 = 3 items.
        const int expectedItems = 2 + (titleTakesWidth ? 0 : 1) + (withClose ? 1 : 0);
        QCOMPARE(bar.layout->count(), expectedItems);
        QCOMPARE(bar.close != nullptr, withClose);
        // Searching the bar's children also finds a button that was created but never put in the
        // layout. The name keeps a logo that is itself a QPushButton out of the count.
        QCOMPARE(bar.bar->findChildren<QPushButton*>(QStringLiteral("closeButton")).size(), withClose ? 1 : 0);
        // Without a close button the pointer is null, so its properties may be read only in this
        // branch.
        if (withClose) {
            QCOMPARE(bar.layout->itemAt(bar.layout->count() - 1)->widget(), bar.close);
            QCOMPARE(bar.close->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(bar.close->styleSheet(), options.closeStyle);
        }
    }

    // With default options the layout and logo get no object name, unlike the bar, title and close
    // button, and no style sheet is set on the bar, title or close button.
    void emptyNamesLeaveTheLayoutAndLogoUnnamed()
    {
        QWidget window;
        DialogTitleBar bar = createDialogTitleBar(&window, QString());
        QVERIFY(bar.layout->objectName().isEmpty());
        QVERIFY(bar.layout->itemAt(0)->widget()->objectName().isEmpty());
        QVERIFY(bar.bar->styleSheet().isEmpty());
        QVERIFY(bar.title->styleSheet().isEmpty());
        QVERIFY(bar.close->styleSheet().isEmpty());
    }
};

TESSARA_TEST_MAIN(TestDialogTitleBar)
#include "test_dialog_title_bar.moc"
