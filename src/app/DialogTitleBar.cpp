/*
 * Assembles title bars from an options value: the options decide on names, sizes, styles and the
 * kind of widget that shows the logo, and the returned struct hands the parts to the caller, who
 * places the bar and connects the close button. blueDialogTitleBarOptions supplies a ready set of
 * options to adjust, and layOutTitledWindow puts a bar made by createDialogTitleBar over an empty
 * body layout. Nothing is kept between calls; Qt's parent links own the widgets.
 */
#include "app/DialogTitleBar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kLogoPath = ":/images/icon_main_logo.png";
const char* const kClosePath = ":/images/icon_main_close.png";
constexpr int kBarHeight = 40;
constexpr int kLogoSide = 24;
}  // namespace

DialogTitleBar createDialogTitleBar(QWidget* parent, const QString& title, const DialogTitleBarOptions& options)
{
    using Options = DialogTitleBarOptions;
    DialogTitleBar result;
    result.bar = new QWidget(parent);
    result.bar->setObjectName(options.barName);
    if (options.styledBackground)
        result.bar->setAttribute(Qt::WA_StyledBackground, true);
    if (options.height == Options::Height::Fixed)
        result.bar->setFixedHeight(kBarHeight);
    else if (options.height == Options::Height::Minimum)
        result.bar->setMinimumHeight(kBarHeight);
    if (!options.barStyle.isEmpty())
        result.bar->setStyleSheet(options.barStyle);

    result.layout = new QHBoxLayout(result.bar);
    if (!options.layoutName.isEmpty())
        result.layout->setObjectName(options.layoutName);
    result.layout->setSpacing(options.spacing);
    result.layout->setContentsMargins(options.margins);

    const QString borderImage = QStringLiteral("border-image: url(%1);").arg(QLatin1String(kLogoPath));
    if (options.logo == Options::Logo::BorderImageButton) {
        auto* button = new QPushButton(result.bar);
        button->setStyleSheet(borderImage);
        result.logo = button;
    } else {
        auto* label = new QLabel(result.bar);
        if (options.logo == Options::Logo::PixmapLabel) {
            label->setScaledContents(true);
            label->setPixmap(QPixmap(QString::fromLatin1(kLogoPath)));
        } else {
            label->setStyleSheet(borderImage);
        }
        result.logo = label;
    }
    if (!options.logoName.isEmpty())
        result.logo->setObjectName(options.logoName);
    result.logo->setFixedSize(kLogoSide, kLogoSide);
    result.layout->addWidget(result.logo);

    result.title = new QLabel(title, result.bar);
    result.title->setObjectName(options.titleName);
    if (!options.titleStyle.isEmpty())
        result.title->setStyleSheet(options.titleStyle);
    // Both branches send the spare width to the left of the close button, which so stays at the
    // right edge; only in the first does the label itself grow into it.
    if (options.titleTakesWidth) {
        result.layout->addWidget(result.title, 1);
    } else {
        result.layout->addWidget(result.title);
        result.layout->addStretch(1);
    }

    // No click is connected here, and without the button result.close stays null, so a caller that
    // switches it off must not use the pointer.
    if (options.withClose) {
        result.close = new QPushButton(result.bar);
        result.close->setObjectName(options.closeName);
        result.close->setFixedSize(40, 38);
        if (options.pointingHandClose)
            result.close->setCursor(Qt::PointingHandCursor);
        result.close->setIcon(QIcon(QString::fromLatin1(kClosePath)));
        if (!options.closeStyle.isEmpty())
            result.close->setStyleSheet(options.closeStyle);
        result.layout->addWidget(result.close);
    }
    return result;
}

DialogTitleBarOptions blueDialogTitleBarOptions()
{
    DialogTitleBarOptions options;
    // The selector is fixed here from the default name, giving "#titleWidget". A caller that
    // changes barName afterwards must replace barStyle as well, or the rule no longer matches the
    // bar.
    options.barStyle = QStringLiteral("#%1 { background: #3185C7; border-top-left-radius: 10px;"
                                      " border-top-right-radius: 10px; }")
                           .arg(options.barName);
    options.titleStyle = QStringLiteral("color: white; font-size: 14px;");
    options.closeStyle = QStringLiteral("QPushButton { background: transparent; border: none; }"
                                        "QPushButton:hover { background: rgba(0, 0, 0, 0.3); }");
    return options;
}

TitledWindowLayout layOutTitledWindow(QWidget* window, const QString& title, const DialogTitleBarOptions& options)
{
    TitledWindowLayout result;
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    result.titleBar = createDialogTitleBar(window, title, options);
    outer->addWidget(result.titleBar.bar);
    // Made without a parent: addLayout below hands it to the outer layout, and the stretch of 1
    // gives it the height that the bar leaves.
    result.body = new QVBoxLayout;
    result.body->setContentsMargins(12, 12, 12, 12);
    outer->addLayout(result.body, 1);
    return result;
}
