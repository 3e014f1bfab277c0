#pragma once

#include <QWidget>

class QLabel;

// The home dashboard page of the main window, in its least form until the
// dashboard with its quick actions takes its place.
class MainContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MainContentWidget(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_label = nullptr;
};
