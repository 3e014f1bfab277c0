#pragma once

#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The shared form of the exam page's popup panels: a rounded root view, a
// 40 px blue title bar with the logo, the title and a close button that
// hides the panel; the content goes below the title bar.
struct ExamPopupForm
{
    QWidget* rootView = nullptr;
    QVBoxLayout* rootLayout = nullptr;
    QWidget* titleWidget = nullptr;
    QLabel* titleLabel = nullptr;
    QPushButton* closeButton = nullptr;
};

ExamPopupForm buildExamPopupForm(QWidget* panel, const QString& background, const QString& title);
// The form's size with each side capped at 92 % of the primary screen's
// available size (1920 x 1080 without a screen), read once per process.
QSize cappedExamPopupSize(const QSize& formSize);
