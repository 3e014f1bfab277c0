#pragma once

#include "app/CommonWidget.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The small modal dialog in which the examiner picks the device of a new
// exam: three tiles with a picture and a name. A left click on a tile (its
// picture, its name or anywhere on it) chooses that device and closes the
// dialog; every other way of closing it chooses nothing.
class ExamDeviceSelector : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ExamDeviceSelector(QWidget* parent = nullptr);
    ~ExamDeviceSelector() override;

    QWidget* rootView() const { return m_rootView; }
    QWidget* titleWidget() const { return m_titleWidget; }

signals:
    void deviceSelected(const QString& device);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tile
    {
        QWidget* widget = nullptr;
        QPushButton* button = nullptr;
        QLabel* label = nullptr;
        QString device;
    };

    void buildForm();
    Tile makeTile(QWidget* parent, const QString& name, const QString& picture, QSize iconSize);
    void choose(const QString& device);

    QWidget* m_rootView = nullptr;
    QWidget* m_titleWidget = nullptr;
    QPushButton* m_closeButton = nullptr;
    QList<Tile> m_tiles;
};
