#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

class QLabel;
class QPushButton;

// A small framed information window of the Help and Devices menus: a blue
// title bar, a picture, a heading, a body text and one "OK" button. Made anew
// each time and run modally by its caller.
class ToolInfoDialog : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ToolInfoDialog(QWidget* parent = nullptr);
    ~ToolInfoDialog() override;

    QString heading() const;
    QString bodyText() const;

protected:
    void setTexts(const QString& windowTitle, const QString& heading, const QString& body);

private:
    QLabel* m_title = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_body = nullptr;
    QPushButton* m_ok = nullptr;
};
