/*
 * Shows a dialog that displays an adapter's address and lets the user switch it between DHCP and a
 * static IP. It opens with the quick adapter list and replaces that with the helper's detailed
 * list once a pool thread has fetched it. The adapters list, in the same order as the combo box,
 * together with the loading and applying flags decides what is enabled and which hint is shown.
 * Apply builds a request from the selected adapter and the typed address, checks it and passes it
 * to NetworkIpConfigService. Flags have to be changed before the update methods run, as those only
 * read them.
 */
#include "modules/network/NetworkIpSettingsDialog.h"

#include "app/CommonMessageBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {
NetworkIpSettingsDialogRunner g_runner;
// Shown in place of an address the adapter does not have; it is display text and never goes into a
// request.
const QString kNoAddress = QStringLiteral("\u2014");
const QString kDefaultMask = QStringLiteral("255.255.255.0");

// The selectors match the object names given through named() in buildForm. Renaming a widget on
// one side only makes it lose its style without any error.
const char* const kStyle = R"(
#rootView { background: #F5F5F5; border-radius: 10px; border: 1px solid #cccccc; }
#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#logoLabel { border-image: url(:/images/icon_main_logo.png); }
#titleLabel { color: white; font-size: 14px; }
#btnClose { border: none; background: transparent; }
#btnClose:hover { background: rgba(0, 0, 0, 40); }
#contentWidget QLabel, #contentWidget QLineEdit, #contentWidget QRadioButton { font-size: 14px; color: #333333; }
#contentWidget QLineEdit, #contentWidget QComboBox { min-height: 30px; max-height: 30px; border: 1px solid black; }
#labelCurrentIp { font-size: 14px; font-weight: 600; color: black; }
#labelHint { color: grey; font-size: 12px; }
)";

constexpr int kDialogWidth = 480;
constexpr int kDialogHeight = 300;

quint32 ipv4Value(const QString& text)
{
    return QHostAddress(text).toIPv4Address();
}

QString ipv4Text(quint32 value)
{
    return QHostAddress(value).toString();
}

// Hands the widget back with its own type, so it can be created, named and stored in one
// expression.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The layout and the widgets may have no parent yet; adding the layout to one that is installed on
// a widget gives them their owner.
QHBoxLayout* row(QWidget* label, QWidget* field)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(10);
    label->setFixedWidth(120);
    layout->addWidget(label);
    layout->addWidget(field, 1);
    return layout;
}
}  // namespace

NetworkIpSettingsDialog::NetworkIpSettingsDialog(QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , ui(new Form)
{
    // Has to come first, because everything below works on the widgets it creates. It also checks
    // the automatic button before any signal is connected, so no slot runs on a half-built form.
    buildForm();

    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 100));
    setMovable(true);
    setFixedSize(kDialogWidth, kDialogHeight);
    setWindowTitle(QString());

    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnApply, &QPushButton::clicked, this, &NetworkIpSettingsDialog::onApplyClicked);
    connect(ui->comboAdapter, &QComboBox::currentIndexChanged, this, &NetworkIpSettingsDialog::onAdapterChanged);
    connect(ui->radioAutomatic, &QRadioButton::toggled, this, &NetworkIpSettingsDialog::onModeChanged);
    connect(ui->radioStatic, &QRadioButton::toggled, this, &NetworkIpSettingsDialog::onModeChanged);

    // The quick list fills the form without waiting for the helper. Loading starts afterwards, so
    // that its hint is the one left standing and the entries are already there to fall back on.
    setAdapters(NetworkIpConfigService::listBasicAdapters());
    startLoadingDetails();
}

NetworkIpSettingsDialog::~NetworkIpSettingsDialog()
{
    // A listing still running on the pool completes on its own; its result
    // is dropped with the watcher.
    if (detailsWatcher)
        detailsWatcher->disconnect(this);
    // The widgets are not released here: buildForm gives them Qt parents, which delete them after
    // this body has ended.
    delete ui;
    ui = nullptr;
}

void NetworkIpSettingsDialog::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ui->rootView = named(new QWidget(this), "rootView");
    ui->rootView->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(ui->rootView);
    auto* rootLayout = new QVBoxLayout(ui->rootView);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    ui->titleWidget = named(new QWidget(ui->rootView), "titleWidget");
    ui->titleWidget->setAttribute(Qt::WA_StyledBackground);
    ui->titleWidget->setFixedHeight(40);
    auto* titleLayout = new QHBoxLayout(ui->titleWidget);
    titleLayout->setContentsMargins(10, 0, 0, 0);
    ui->logoLabel = named(new QLabel(ui->titleWidget), "logoLabel");
    ui->logoLabel->setFixedSize(24, 24);
    ui->titleLabel = named(new QLabel(tr("IP Settings"), ui->titleWidget), "titleLabel");
    ui->btnClose = named(new QPushButton(ui->titleWidget), "btnClose");
    ui->btnClose->setFixedSize(40, 38);
    ui->btnClose->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    titleLayout->addWidget(ui->logoLabel);
    titleLayout->addWidget(ui->titleLabel, 1);
    titleLayout->addWidget(ui->btnClose);
    rootLayout->addWidget(ui->titleWidget);

    ui->contentWidget = named(new QWidget(ui->rootView), "contentWidget");
    auto* content = new QVBoxLayout(ui->contentWidget);
    content->setContentsMargins(20, 22, 20, 16);
    content->setSpacing(14);
    ui->labelAdapter = named(new QLabel(tr("Adapter")), "labelAdapter");
    ui->comboAdapter = named(new QComboBox, "comboAdapter");
    content->addLayout(row(ui->labelAdapter, ui->comboAdapter));
    ui->labelCurrentIpTitle = named(new QLabel(tr("Current IP")), "labelCurrentIpTitle");
    ui->labelCurrentIp = named(new QLabel(kNoAddress), "labelCurrentIp");
    content->addLayout(row(ui->labelCurrentIpTitle, ui->labelCurrentIp));
    ui->labelMode = named(new QLabel(tr("IP Assignment")), "labelMode");
    auto* modes = new QWidget;
    auto* modeLayout = new QHBoxLayout(modes);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    ui->radioAutomatic = named(new QRadioButton(tr("Automatic (DHCP)")), "radioAutomatic");
    ui->radioStatic = named(new QRadioButton(tr("Static")), "radioStatic");
    ui->radioAutomatic->setChecked(true);
    modeLayout->addWidget(ui->radioAutomatic);
    modeLayout->addWidget(ui->radioStatic);
    modeLayout->addStretch(1);
    ui->modeGroup = new QButtonGroup(this);
    ui->modeGroup->setExclusive(true);
    ui->modeGroup->addButton(ui->radioAutomatic);
    ui->modeGroup->addButton(ui->radioStatic);
    content->addLayout(row(ui->labelMode, modes));
    ui->labelIp = named(new QLabel(tr("IP Address")), "labelIp");
    ui->editIp = named(new QLineEdit, "editIp");
    content->addLayout(row(ui->labelIp, ui->editIp));
    ui->labelHint = named(new QLabel, "labelHint");
    ui->labelHint->setWordWrap(true);
    // Equals the label width of 120 plus the spacing of 10 set in row(), so the hint lines up with
    // the fields. Change the three numbers together.
    ui->labelHint->setIndent(130);
    content->addWidget(ui->labelHint);

    ui->labelMask = named(new QLabel(tr("Subnet Mask")), "labelMask");
    ui->editMask = named(new QLineEdit, "editMask");
    ui->labelGateway = named(new QLabel(tr("Default Gateway")), "labelGateway");
    ui->editGateway = named(new QLineEdit, "editGateway");
    ui->labelDns = named(new QLabel(tr("Preferred DNS")), "labelDns");
    ui->editDns = named(new QLineEdit, "editDns");
    // These rows stay hidden. showAdapter fills them, but buildStaticRequest takes mask, gateway
    // and DNS from the adapter and not from these fields.
    for (auto [label, edit] : {std::pair<QLabel*, QLineEdit*>{ui->labelMask, ui->editMask},
                               {ui->labelGateway, ui->editGateway},
                               {ui->labelDns, ui->editDns}}) {
        content->addLayout(row(label, edit));
        label->hide();
        edit->hide();
    }
    content->addStretch(1);
    rootLayout->addWidget(ui->contentWidget, 1);

    auto* bottom = new QWidget(ui->rootView);
    bottom->setFixedHeight(40);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    ui->btnCancel = named(new QPushButton(tr("Cancel")), "btnCancel");
    ui->btnApply = named(new QPushButton(tr("Apply")), "btnApply");
    ui->btnCancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->btnApply->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bottomLayout->addWidget(ui->btnCancel, 1);
    bottomLayout->addWidget(ui->btnApply, 1);
    rootLayout->addWidget(bottom);

    setStyleSheet(QLatin1String(kStyle));
}

void NetworkIpSettingsDialog::startLoadingDetails()
{
    // Allows one listing at a time; onDetailedAdaptersFinished clears the pointer, after which
    // another could be started.
    if (detailsWatcher)
        return;
    // Set before the calls below, since updateApplyEnabled reads it to keep Apply disabled while
    // the details are on their way.
    loading = true;
    showHint(tr("Loading network details…"));
    updateApplyEnabled();
    detailsWatcher = new QFutureWatcher<QList<NetworkAdapterConfig>>(this);
    // Connected before setFuture, so that the end of a very quick listing cannot be missed.
    connect(detailsWatcher, &QFutureWatcherBase::finished, this, &NetworkIpSettingsDialog::onDetailedAdaptersFinished);
    // Shared between the dialog and the worker. The task captures this pointer and not the dialog,
    // so it can still write its reason after the dialog is gone. The dialog reads the text only
    // once the listing has finished.
    auto failure = std::make_shared<QString>();
    detailsFailure = failure;
    detailsWatcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                                [failure] { return NetworkIpConfigService::listAdapters(failure.get()); }));
}

void NetworkIpSettingsDialog::showHint(const QString& text)
{
    ui->labelHint->setText(text);
    // The width stays; a hint of more lines than the form leaves room for
    // makes the dialog taller instead of being cut.
    // The layouts up to the dialog forget the label's old height at once,
    // not only when their deferred update comes.
    for (QWidget* widget = ui->labelHint->parentWidget(); widget; widget = widget->parentWidget()) {
        if (QLayout* own = widget->layout())
            own->invalidate();
        if (widget == this)
            break;
    }
    // The dialog never gets lower than kDialogHeight: a layout that needs 280 gives 300, one that
    // needs 340 gives 340. A later, shorter hint shrinks it again.
    if (QLayout* outer = layout())
        setFixedHeight(std::max(kDialogHeight, outer->totalHeightForWidth(kDialogWidth)));
}

void NetworkIpSettingsDialog::onDetailedAdaptersFinished()
{
    if (!detailsWatcher)
        return;
    // Taken before the watcher is given up. The watcher is the sender of the signal being handled,
    // so it is released with deleteLater instead of being deleted on the spot.
    const QList<NetworkAdapterConfig> list = detailsWatcher->result();
    detailsWatcher->deleteLater();
    detailsWatcher = nullptr;
    // Must precede updateModeUi, which leaves the hint alone while loading. The branches below
    // come later, so their failure text replaces the mode hint and not the other way round.
    loading = false;
    updateModeUi();
    updateApplyEnabled();
    if (!list.isEmpty()) {
        // The user's choice survives the exchange, because setAdapters looks up the previously
        // selected alias in the new list.
        setAdapters(list);
    } else if (!adapters.isEmpty()) {
        // The quick list stays visible in this case. Its entries have no adapterId, so
        // updateApplyEnabled keeps Apply disabled and the hint gives the reason.
        const QString reason = detailsFailure ? *detailsFailure : QString();
        showHint(tr("Network adapter details could not be loaded. %1")
                     .arg(reason.isEmpty() ? NetworkIpConfigService::describeExitCode(
                                                 NetworkIpConfigService::kUnexpectedExitCode)
                                           : reason));
    } else {
        showHint(tr("No configurable network adapter was found."));
    }
    updateApplyEnabled();
}

// Replaces the list and the combo box together, then selects one entry: the alias chosen before,
// else the first default route, else the first entry. With "Wired" and "Wi-Fi", the latter being
// the default route, a first fill selects index 1; if "Wired" was selected before, it remains so.
void NetworkIpSettingsDialog::setAdapters(const QList<NetworkAdapterConfig>& list)
{
    // Read before clear(), which would lose it. The alias serves as the key because quick entries
    // have no adapterId to compare.
    const QString remembered = ui->comboAdapter->currentData().toString();
    adapters = list;

    {
        // Clearing and filling change the current index, and without the blocker each change would
        // run onAdapterChanged on a combo box that does not yet match the list. The inner scope
        // ends the blocking before the final selection.
        const QSignalBlocker blocker(ui->comboAdapter);
        ui->comboAdapter->clear();
        for (const NetworkAdapterConfig& a : std::as_const(adapters)) {
            QString text = a.alias;
            if (a.isDefaultRoute)
                text += tr(" (In use)");
            // A description is added only if it says something new and contains no underscore.
            // Alias "Wired" with description "eth0" on the default route reads "Wired (In use) —
            // eth0".
            if (!a.description.isEmpty() && a.description != a.alias && !a.description.contains(QLatin1Char('_')))
                text += QStringLiteral(" \u2014 ") + a.description;
            ui->comboAdapter->addItem(text, a.alias);
        }
    }

    if (adapters.isEmpty()) {
        ui->labelCurrentIp->setText(kNoAddress);
        ui->btnApply->setEnabled(false);
        // While details are loading, an empty quick list proves nothing yet, so the loading hint
        // stays.
        if (!loading)
            showHint(tr("No configurable network adapter was found."));
        updateModeUi();
        return;
    }

    qsizetype chosen = -1;
    if (!remembered.isEmpty()) {
        for (qsizetype i = 0; i < adapters.size() && chosen < 0; ++i) {
            if (adapters.at(i).alias == remembered)
                chosen = i;
        }
    }
    // The condition on chosen skips this loop if the remembered alias was found, and stops it at
    // the first default route otherwise.
    for (qsizetype i = 0; i < adapters.size() && chosen < 0; ++i) {
        if (adapters.at(i).isDefaultRoute)
            chosen = i;
    }
    if (chosen < 0)
        chosen = 0;
    ui->comboAdapter->setCurrentIndex(int(chosen));
    // Called directly because setCurrentIndex emits nothing when the index is already right. After
    // filling, the combo box stands at 0, so choosing entry 0 would otherwise leave the fields
    // showing old values.
    showAdapter(adapters.at(chosen));
    updateApplyEnabled();
}

// Overwrites all fields with the adapter's values, including an address the user has typed.
void NetworkIpSettingsDialog::showAdapter(const NetworkAdapterConfig& adapter)
{
    ui->labelCurrentIp->setText(adapter.ip.isEmpty() ? kNoAddress : adapter.ip);
    if (adapter.isStatic == 1)
        ui->radioStatic->setChecked(true);
    else
        ui->radioAutomatic->setChecked(true);
    ui->editIp->setText(adapter.ip);
    ui->editMask->setText(adapter.subnetMask.isEmpty() ? kDefaultMask : adapter.subnetMask);
    ui->editGateway->setText(adapter.gateway);
    ui->editDns->setText(adapter.dns);
    // The radio buttons signal only when their state changes; this call brings the form up to date
    // when the mode stays the same.
    updateModeUi();
}

void NetworkIpSettingsDialog::onAdapterChanged(int index)
{
    // An empty combo box reports index -1, which must not reach the list.
    if (index < 0 || index >= adapters.size())
        return;
    showAdapter(adapters.at(index));
    updateApplyEnabled();
}

void NetworkIpSettingsDialog::onModeChanged()
{
    // Both radio buttons are connected here, so one switch arrives twice. That does no harm, as
    // updateModeUi works from the current state alone.
    updateModeUi();
}

void NetworkIpSettingsDialog::updateModeUi()
{
    const bool hasAdapters = !adapters.isEmpty();
    const bool isStatic = ui->radioStatic->isChecked();
    ui->editIp->setEnabled(isStatic && !applying && hasAdapters);
    // The mode hint is written only when idle, or it would replace the loading or applying text.
    if (hasAdapters && !applying && !loading) {
        showHint(isStatic
                                   ? tr("Mask / gateway / DNS are filled automatically. Apply needs admin permission.")
                                   : tr("Switch to Static to enter an IP address. Apply needs admin permission."));
    }
}

void NetworkIpSettingsDialog::updateApplyEnabled()
{
    const int index = ui->comboAdapter->currentIndex();
    // False for entries of the quick list, which keeps Apply disabled until the helper has
    // supplied ids.
    const bool hasId = index >= 0 && index < adapters.size() && !adapters.at(index).adapterId.trimmed().isEmpty();
    ui->btnApply->setEnabled(!applying && !loading && hasId && NetworkIpConfigService::isHelperAvailable());
}

void NetworkIpSettingsDialog::setApplying(bool value)
{
    // Assigned first, because the two update methods at the end read it. On the way back,
    // updateModeUi also replaces the applying text with the hint for the mode.
    applying = value;
    const bool hasAdapters = !adapters.isEmpty();
    ui->comboAdapter->setEnabled(!applying && hasAdapters);
    ui->radioAutomatic->setEnabled(!applying && hasAdapters);
    ui->radioStatic->setEnabled(!applying && hasAdapters);
    ui->btnCancel->setEnabled(!applying);
    ui->btnClose->setEnabled(!applying);
    ui->btnApply->setText(applying ? tr("Applying…") : tr("Apply"));
    if (applying)
        showHint(tr("Applying IP settings… Please approve the administrator prompt if shown."));
    updateApplyEnabled();
    updateModeUi();
}

IpConfigurationRequest NetworkIpSettingsDialog::buildRequest() const
{
    const int index = ui->comboAdapter->currentIndex();
    // With no valid selection an empty adapter stands in; its missing id makes applyConfiguration
    // refuse the request.
    const NetworkAdapterConfig adapter = index >= 0 && index < adapters.size() ? adapters.at(index) : NetworkAdapterConfig();
    const QString alias = adapter.alias.isEmpty() ? ui->comboAdapter->currentData().toString() : adapter.alias;
    // An automatic request carries no addresses. onApplyClicked relies on the empty ip to choose
    // its closing message.
    if (!ui->radioStatic->isChecked()) {
        IpConfigurationRequest request;
        request.adapterId = adapter.adapterId;
        request.alias = alias;
        request.isStatic = 0;
        return request;
    }
    return buildStaticRequest(alias, ui->editIp->text(), adapter);
}

IpConfigurationRequest NetworkIpSettingsDialog::buildStaticRequest(const QString& alias, const QString& ipText,
                                                                   const NetworkAdapterConfig& adapter)
{
    IpConfigurationRequest request;
    request.adapterId = adapter.adapterId.trimmed();
    request.alias = alias.trimmed();
    request.isStatic = 1;
    request.ip = ipText.trimmed();
    const QString adapterMask = adapter.subnetMask.trimmed();
    request.mask = isValidSubnetMask(adapterMask) ? adapterMask : kDefaultMask;

    const bool ipValid = isIpv4Literal(request.ip);
    const bool maskValid = isValidSubnetMask(request.mask);
    const QString adapterGateway = adapter.gateway.trimmed();
    if (ipValid && maskValid) {
        const quint32 ip = ipv4Value(request.ip);
        const quint32 mask = ipv4Value(request.mask);
        const quint32 network = ip & mask;
        if (isIpv4Literal(adapterGateway) && (ipv4Value(adapterGateway) & mask) == network) {
            request.gateway = adapterGateway;
        } else {
            const quint32 hostBits = ~mask;
            quint32 gateway = network + 1;
            bool found = true;
            if (gateway == ip) {
                if (hostBits >= 2)
                    gateway = network + hostBits - 1;
                else
                    found = false;
            }
            if (found && gateway != ip)
                request.gateway = ipv4Text(gateway);
        }
    }
    const QString adapterDns = adapter.dns.trimmed();
    // Depends on the gateway settled above, so it has to come after it. If that is empty and the
    // adapter has no valid DNS, this is empty too.
    request.dns = isIpv4Literal(adapterDns) ? adapterDns : request.gateway;
    return request;
}

void NetworkIpSettingsDialog::onApplyClicked()
{
    const QString title = tr("IP Settings");
    const QString ok = tr("OK");
    // Asked again at the click, since the file may have disappeared after the button was last
    // enabled.
    if (!NetworkIpConfigService::isHelperAvailable()) {
        CommonMessageBox::information(this, title,
                                      tr("TessaraNetworkHelper is missing. Please reinstall the complete client."), ok,
                                      CommonMessageBox::AcceptButton);
        return;
    }
    const IpConfigurationRequest request = buildRequest();
    if (request.isStatic == 1) {
        // applyConfiguration makes the same check, but doing it here answers before the form is
        // locked.
        const QString message = validateIpPolicy(request);
        if (!message.isEmpty()) {
            CommonMessageBox::information(this, title, message, ok, CommonMessageBox::AcceptButton);
            return;
        }
    }

    // The request was built before this point, so locking the form cannot change it. Both calls
    // frame the run, and the form is usable again before any message appears.
    setApplying(true);
    const NetworkIpApplyResult result = NetworkIpConfigService::applyConfiguration(request);
    setApplying(false);

    if (result.ok) {
        // The dialog closes with accept(), so the message box gets the dialog's parent as its
        // owner. That is null when the dialog comes from showNetworkIpSettingsDialog.
        QWidget* owner = parentWidget();
        const QString ip = request.ip.trimmed();
        accept();
        const QString text =
            ip.isEmpty() ? tr("IP settings applied. Please update the server IP on the APP and other clients.")
                         : tr("IP settings applied. Please update the server IP to %1 on the APP and other clients.")
                               .arg(ip);
        CommonMessageBox::information(owner, title, text, ok, CommonMessageBox::AcceptButton);
        return;
    }
    // After a failure the dialog stays open with its entries, so the user can correct them and try
    // again.
    CommonMessageBox::information(this, title,
                                  result.message.isEmpty() ? tr("Failed to apply IP settings.") : result.message, ok,
                                  CommonMessageBox::AcceptButton);
}

// An empty runner brings back the normal modal exec().
void setNetworkIpSettingsDialogRunner(NetworkIpSettingsDialogRunner runner)
{
    g_runner = std::move(runner);
}

void showNetworkIpSettingsDialog()
{
    // QPointer turns null if something destroys the dialog while it runs, and the delete at the
    // end then does nothing. A runner only borrows the pointer: the dialog is deleted as soon as
    // the runner returns, so it must finish its work with it by then.
    QPointer<NetworkIpSettingsDialog> dialog = new NetworkIpSettingsDialog(nullptr);
    if (g_runner)
        g_runner(dialog.data());
    else
        dialog->exec();
    delete dialog.data();
}
