#pragma once

#include "app/CommonWidget.h"
#include "modules/binding/ProbedDevice.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

// The "Device Binding" window: one tab per device model (PLX-100 light
// modules, NMB-100 cameras), each a table of the devices near this PC with
// their binding and presence state, the time they last connected and a Bind
// or Unbind button. Presentation only: the binding module host feeds it the
// devices, says when a request runs and whether the server's binding state
// is known, and carries out the requests it signals.
class DeviceBindingWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    struct Ui
    {
        QWidget* rootView = nullptr;
        QWidget* titleWidget = nullptr;
        QLabel* logoLabel = nullptr;
        QLabel* titleLabel = nullptr;
        QPushButton* closeButton = nullptr;
        QWidget* contentWidget = nullptr;
        QWidget* hintWidget = nullptr;
        QLabel* hintLabel = nullptr;
        QWidget* tabBarWidget = nullptr;
        QPushButton* tabPlx100 = nullptr;
        QPushButton* tabNmb100 = nullptr;
        QWidget* sectionHeaderWidget = nullptr;
        QLabel* listTitleLabel = nullptr;
        QFrame* line = nullptr;
        QTableWidget* deviceTable = nullptr;
    };

    explicit DeviceBindingWidget(QWidget* parent = nullptr);
    ~DeviceBindingWidget() override;

    void setDevices(const QList<ProbedDevice>& devices);
    void setBusy(bool busy);
    void setBindingActionsEnabled(bool enabled);

    QList<ProbedDevice> devices() const { return m_devices; }
    bool isBusy() const { return m_busy; }
    bool bindingActionsEnabled() const { return m_actionsEnabled; }
    QString currentModel() const { return m_currentModel; }
    const Ui& ui() const { return *m_ui; }

    // How a last-connected time is shown: "-" when empty, a date-time as
    // local "yyyy-MM-dd HH:mm:ss", any other text as it is.
    static QString formatLastConnected(const QString& text);

signals:
    void bindRequested(const QString& model, const QString& deviceId, const QString& connType);
    void unbindRequested(const QString& model, const QString& deviceId);

private:
    void buildForm();
    void retranslate();
    void applyTableSettings();
    QList<ProbedDevice> devicesOfCurrentTab() const;
    void rebuildTable();
    void fillRow(int row, const ProbedDevice& device);
    void rebuildActionButtons();
    QWidget* makeSsidCell(const ProbedDevice& device) const;
    QWidget* makeBoundCell(bool online, const QString& colour) const;
    QWidget* makeAvailabilityCell(const QString& text) const;
    QWidget* makeActionCell(const ProbedDevice& device);

    std::unique_ptr<Ui> m_ui;
    QButtonGroup* m_tabs = nullptr;
    QList<ProbedDevice> m_devices;
    bool m_busy = false;
    bool m_actionsEnabled = false;
    QString m_currentModel;
};
