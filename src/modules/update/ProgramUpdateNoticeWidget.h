#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

class QLabel;

// Announces a new program version once per run: "Update Now" ends the
// dialog with 1, "Later" (or any other way of closing it) with 0.
class ProgramUpdateNoticeWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ProgramUpdateNoticeWidget(QWidget* parent = nullptr);
    ~ProgramUpdateNoticeWidget() override;

    void setVersion(const QString& version);

private:
    QLabel* m_label = nullptr;
};
