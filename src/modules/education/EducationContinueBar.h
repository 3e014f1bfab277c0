#pragma once

#include <QWidget>

class QPushButton;

// A small floating bar with Cancel and Continue, kept centred 16 pixels
// above the bottom of its parent while it is visible. Created hidden.
class EducationContinueBar : public QWidget
{
    Q_OBJECT
public:
    explicit EducationContinueBar(QWidget* parent = nullptr);
    ~EducationContinueBar() override;

    void reposition();

signals:
    void cancelled();
    void continued();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* btnCancel = nullptr;
    QPushButton* btnContinue = nullptr;
};
