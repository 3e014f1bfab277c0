#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;
class QFrame;

namespace wifi_wizard {
// The wizard's title bar: blue, 40 px high, the logo and a white title;
// `closeButton`, when given, gets the close button at the right end.
QWidget* makeTitleBar(QWidget* parent, const QString& title, QPushButton** closeButton, bool boldTitle = false);
// A 1 px rule in the given colour.
QFrame* makeRule(QWidget* parent, const QString& colour);
}  // namespace wifi_wizard

// One selectable device row of the reset page's list. The row takes the
// clicks (its radio button ignores the mouse); the owning page selects.
class DeviceWifiItem : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceWifiItem(QWidget* parent = nullptr);

    void setSsid(const QString& ssid);
    QString ssid() const { return m_ssid; }
    void setDeviceInfo(const QVariantMap& info) { m_deviceInfo = info; }
    QVariantMap deviceInfo() const { return m_deviceInfo; }
    void setSelected(bool selected);
    bool isSelected() const;

    QWidget* backgroundWidget() const { return m_background; }
    QRadioButton* radioButton() const { return m_radio; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_ssid;
    QVariantMap m_deviceInfo;
    QWidget* m_background;
    QRadioButton* m_radio;
};

// The overlay the reset page lays over itself while it works (busy form, no
// "OK") and to show an outcome (result form with "OK").
class DeviceWifiMessage : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceWifiMessage(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;
    void setBusy(bool busy);

    QPushButton* okButton() const { return m_ok; }
    QFrame* rule() const { return m_rule; }
    QWidget* messageBox() const { return m_box; }
    QLabel* messageLabel() const { return m_label; }

signals:
    void onMessageSubmitted();

private:
    void fitHeight();

    bool m_busy = false;
    QWidget* m_box;
    QLabel* m_label;
    QFrame* m_rule;
    QPushButton* m_ok;
};
