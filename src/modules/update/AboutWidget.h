#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

class QLabel;

// The About window: product name, client version with its build date, the
// maker's web address and rights notice, and for administrators a link that
// opens the folder of the program's log files.
class AboutWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit AboutWidget(QWidget* parent = nullptr);
    ~AboutWidget() override;

    // The maker's web page that the information label opens.
    static QString makerWebAddress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_labelLogs = nullptr;
    QLabel* m_labelInfo = nullptr;
};
