/*
 * Builds the shell shared by the favourites dialogs: a layout without margins holds one styled
 * root view, whose vertical layout starts with the title bar. The caller gets the root view back,
 * and the title label and close button through the two out-pointers, so that it can set the text,
 * connect the button and add its content below the bar.
 */
#include "modules/favorite/FavoriteWindowFrame.h"

#include "app/DialogTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* kFrameStyle = R"(
#%1 { background: white; border: 1px solid #cccccc; border-radius: 10px; }
#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#titleLabel { color: white; font-size: 14px; }
#btnClose { background: transparent; border: none; border-top-right-radius: 10px; }
#btnClose:hover { background: rgba(0, 0, 0, 77); }
)";

}  // namespace

// Both out-pointers are written without a test and must not be null.
QWidget* favoritewindow::buildFrame(QWidget* window, const QString& rootName, QLabel** titleLabel,
                                    QPushButton** closeButton)
{
    auto* outer = new QVBoxLayout(window);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* rootView = new QWidget(window);
    rootView->setObjectName(rootName);
    rootView->setAttribute(Qt::WA_StyledBackground);
    // %1 becomes the root view's object name, so a rootName of "favRoot" gives the rule "#favRoot
    // { ... }". A name that differs from the one set above would leave the background and border
    // unmatched.
    rootView->setStyleSheet(QString::fromLatin1(kFrameStyle).arg(rootName));
    outer->addWidget(rootView);
    auto* rootLayout = new QVBoxLayout(rootView);
    rootLayout->setSpacing(10);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    DialogTitleBarOptions titleOptions;
    titleOptions.logoName = QStringLiteral("label_3");
    const DialogTitleBar titleBar = createDialogTitleBar(rootView, QString(), titleOptions);
    *titleLabel = titleBar.title;
    *closeButton = titleBar.close;
    rootLayout->addWidget(titleBar.bar);
    return rootView;
}
