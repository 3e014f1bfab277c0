/*
 * Fills a set of title bar options with fixed colours and passes them to createDialogTitleBar,
 * which builds the widgets.
 */
#include "modules/update/UpdateWindowFrame.h"

#include "app/DialogTitleBar.h"

namespace updatewindow {

QWidget* buildTitleBar(QWidget* parent, const QString& title, QPushButton** closeButton)
{
    DialogTitleBarOptions options;
    // The one argument both asks for the button and receives it, so null gives a bar without one.
    options.withClose = closeButton != nullptr;
    options.barStyle = QStringLiteral("#titleWidget { background: #3185C7; border-top-left-radius: 10px;"
                                      " border-top-right-radius: 10px; }");
    options.titleStyle = QStringLiteral("color: white; font-size: 14px;");
    options.closeStyle = QStringLiteral("background: transparent; border: none;");
    const DialogTitleBar bar = createDialogTitleBar(parent, title, options);
    if (closeButton)
        *closeButton = bar.close;
    return bar.bar;
}

}  // namespace updatewindow
