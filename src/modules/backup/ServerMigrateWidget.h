#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The small window shown while an older installation's data are packed,
// uploaded and imported: a title, the logo, one message and "OK", which
// closes it. The migration flow writes the message and enables "OK".
class ServerMigrateWidget : public CommonWidget<QDialog>
{
    Q_OBJECT

public:
    explicit ServerMigrateWidget(QWidget* parent = nullptr);
    ~ServerMigrateWidget() override;

    void setMessage(const QString& text);
    void setOkEnabled(bool enabled);

    QLabel* messageLabel() const { return m_message; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLabel* m_message = nullptr;
    QPushButton* m_ok = nullptr;
};
