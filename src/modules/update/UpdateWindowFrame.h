#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace updatewindow {

// The title bar of the update windows: logo, title label "titleLabel" and,
// when asked, the close button "btnClose" (returned through closeButton).
QWidget* buildTitleBar(QWidget* parent, const QString& title, QPushButton** closeButton);

}  // namespace updatewindow
