#pragma once

#include "app/ports/ToolTipsActionType.h"

#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QVBoxLayout;

// One menu row.
struct TitleMenuItem
{
    QString text;
    bool showLine = false;
    bool enabled = true;
    ToolTipsActionType actionType = ToolTipsActionType::NewPatient;
};

// The row lists of the four menus; the server-dependent rows are disabled
// while offline, and only administrators get the server-side settings.
QList<TitleMenuItem> patientMenuItems();
QList<TitleMenuItem> devicesMenuItems(bool online);
QList<TitleMenuItem> settingsMenuItems(bool administrator, bool online);
QList<TitleMenuItem> helpMenuItems(bool online);

// Runs the action of a menu choice through the module ports; a missing
// composition root or port makes it do nothing.
void dispatchTitleMenuAction(ToolTipsActionType actionType);

// One row of a menu popup.
class ToolTipsItem : public QWidget
{
    Q_OBJECT
public:
    explicit ToolTipsItem(QWidget* parent = nullptr);
    void setItem(const TitleMenuItem& item);
    const TitleMenuItem& item() const { return m_item; }

signals:
    void itemClicked(ToolTipsActionType actionType);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    TitleMenuItem m_item;
    bool m_hovered = false;
    QWidget* m_rootView = nullptr;
    QLabel* m_label = nullptr;
    QFrame* m_line = nullptr;
};

// The popup of a menu button.
class TitleToolTips : public QWidget
{
    Q_OBJECT
public:
    explicit TitleToolTips(QWidget* parent = nullptr);
    void setItems(const QList<TitleMenuItem>& items);
    const QList<ToolTipsItem*>& rows() const { return m_rows; }

signals:
    void itemClicked(ToolTipsActionType actionType);
    void hidden();

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout = nullptr;
    QList<ToolTipsItem*> m_rows;
};

// A title-bar menu button: checked while its popup is shown.
class CustomButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomButton(QWidget* parent = nullptr);
    ~CustomButton() override;

    void setMenuItems(const QList<TitleMenuItem>& items);
    const QList<TitleMenuItem>& menuItems() const { return m_items; }
    TitleToolTips* popup() const { return m_popup; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showMenu();
    void hidePopup();

    TitleToolTips* m_popup = nullptr;
    QList<TitleMenuItem> m_items;
};
