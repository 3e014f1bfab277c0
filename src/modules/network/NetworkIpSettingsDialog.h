#pragma once

#include "app/CommonWidget.h"
#include "modules/network/NetworkIpConfigService.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QList>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The "IP Settings" dialog: one adapter of this PC gets an automatic (DHCP)
// or a static IPv4 address through the network helper. Only the address is
// typed; mask, gateway and DNS are derived from the adapter's current
// configuration.
class NetworkIpSettingsDialog : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit NetworkIpSettingsDialog(QWidget* parent = nullptr);
    ~NetworkIpSettingsDialog() override;

    // The widgets of the dialog, named as the style rules refer to them.
    struct Form
    {
        QWidget* rootView = nullptr;
        QWidget* titleWidget = nullptr;
        QLabel* logoLabel = nullptr;
        QLabel* titleLabel = nullptr;
        QPushButton* btnClose = nullptr;
        QWidget* contentWidget = nullptr;
        QLabel* labelAdapter = nullptr;
        QComboBox* comboAdapter = nullptr;
        QLabel* labelCurrentIpTitle = nullptr;
        QLabel* labelCurrentIp = nullptr;
        QLabel* labelMode = nullptr;
        QRadioButton* radioAutomatic = nullptr;
        QRadioButton* radioStatic = nullptr;
        QButtonGroup* modeGroup = nullptr;
        QLabel* labelIp = nullptr;
        QLineEdit* editIp = nullptr;
        QLabel* labelHint = nullptr;
        QLabel* labelMask = nullptr;
        QLineEdit* editMask = nullptr;
        QLabel* labelGateway = nullptr;
        QLineEdit* editGateway = nullptr;
        QLabel* labelDns = nullptr;
        QLineEdit* editDns = nullptr;
        QPushButton* btnCancel = nullptr;
        QPushButton* btnApply = nullptr;
    };

    // The static request for the typed address on this adapter: the mask
    // and gateway are kept when they fit, else derived from the address.
    static IpConfigurationRequest buildStaticRequest(const QString& alias, const QString& ipText,
                                                     const NetworkAdapterConfig& adapter);

private slots:
    void onAdapterChanged(int index);
    void onModeChanged();
    void onApplyClicked();
    void onDetailedAdaptersFinished();

private:
    void buildForm();
    void setAdapters(const QList<NetworkAdapterConfig>& list);
    void showAdapter(const NetworkAdapterConfig& adapter);
    IpConfigurationRequest buildRequest() const;
    void setApplying(bool applying);
    void updateApplyEnabled();
    void updateModeUi();
    void startLoadingDetails();
    // Shows the text in labelHint and lets the dialog grow to keep it whole.
    void showHint(const QString& text);

    Form* ui = nullptr;
    QList<NetworkAdapterConfig> adapters;
    QFutureWatcher<QList<NetworkAdapterConfig>>* detailsWatcher = nullptr;
    // Why the detailed list came back empty; written by the loading task
    // before it finishes.
    std::shared_ptr<QString> detailsFailure;
    bool applying = false;
    bool loading = false;
};

// Runs the IP settings dialog modally and destroys it when it closes.
void showNetworkIpSettingsDialog();

// Tests drive the dialog with a runner of their own in place of its modal
// loop; null restores the modal loop.
using NetworkIpSettingsDialogRunner = std::function<void(NetworkIpSettingsDialog*)>;
void setNetworkIpSettingsDialogRunner(NetworkIpSettingsDialogRunner runner);
