#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

class QTimer;
class QVBoxLayout;

// The start-up card: a frameless, always-on-top, rounded white dialog with
// the program's logo, shown while the program starts its services. It
// announces with signalInitialized, once, 3000 ms after its construction,
// that it has been up for its minimum time.
class ApplicationSetupView : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    static constexpr int kMinimumShowMs = 3000;

    explicit ApplicationSetupView(QWidget* parent = nullptr);
    ~ApplicationSetupView() override;

signals:
    void signalInitialized();

private:
    struct Form;
    Form* m_form = nullptr;
    QTimer* m_timer = nullptr;
};
