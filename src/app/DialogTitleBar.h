#pragma once

#include <QMargins>
#include <QString>

class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The title bar most windows put on top: the 24 x 24 program logo, the title
// label, a stretch and, unless left out, the 40 x 38 close button. Tests,
// style sheets and the control channel find the parts by their object names,
// so each window passes the names it has always used.
struct DialogTitleBarOptions
{
    enum class Logo {
        PixmapLabel,       // a QLabel showing the logo pixmap scaled to its size
        BorderImageLabel,  // a QLabel painting the logo as its border image
        BorderImageButton  // a flat QPushButton painting the logo as its border image
    };
    enum class Height {
        Fixed,    // exactly 40 px
        Minimum,  // at least 40 px
        Free      // left to the window's own style sheet and layout
    };

    QString barName = QStringLiteral("titleWidget");
    QString layoutName;  // empty: the layout keeps no name
    QString logoName;    // empty: the logo keeps no name
    QString titleName = QStringLiteral("titleLabel");
    QString closeName = QStringLiteral("btnClose");
    Logo logo = Logo::PixmapLabel;
    Height height = Height::Fixed;
    bool styledBackground = true;  // paint the bar's own style sheet background
    bool withClose = true;
    bool pointingHandClose = false;
    // True: the title label takes the free width instead of a stretch after it.
    bool titleTakesWidth = false;
    QMargins margins{12, 0, 0, 0};
    int spacing = 10;
    // Style sheets of the bar, the title and the close button; empty ones are not set.
    QString barStyle;
    QString titleStyle;
    QString closeStyle;
};

struct DialogTitleBar
{
    QWidget* bar = nullptr;
    QHBoxLayout* layout = nullptr;
    QWidget* logo = nullptr;  // a QLabel, or a QPushButton for Logo::BorderImageButton
    QLabel* title = nullptr;
    QPushButton* close = nullptr;  // null without a close button
};

// Builds the bar as a child of parent; the caller adds `bar` to its layout.
DialogTitleBar createDialogTitleBar(QWidget* parent, const QString& title,
                                    const DialogTitleBarOptions& options = {});

// The blue title bar of the rounded dialogs: white 14-px title, the white
// close icon on a transparent button, rounded top corners of 10 px.
DialogTitleBarOptions blueDialogTitleBarOptions();

// A window laid out as a title bar along its top edge over a body with
// margins of 12 px: both are built on `window`, which must have no layout yet.
struct TitledWindowLayout
{
    DialogTitleBar titleBar;
    QVBoxLayout* body = nullptr;
};
TitledWindowLayout layOutTitledWindow(QWidget* window, const QString& title, const DialogTitleBarOptions& options);
