/*
 * Builds the dialog by hand and keeps its address and port fields in step with the chosen computer
 * role. Settings come in through setServerSettings(), which stores the address list and sets the
 * role. That path and a role change by the user both end in applyComputerRole(), which fills the
 * fields and, for a client, rebuilds the address history. The history model supplies the
 * drop-down's rows, while a hash remembers the port belonging to each host, so choosing a row can
 * fill in both fields. Connect emits the entered values as a signal and leaves the dialog open.
 */
#include "modules/login/ServerSettingWidget.h"

#include "app/AppSettings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Stands in wherever no port is known: at construction, for a client whose first list entry gives
// no usable port, and for a server whose port field is blank.
const QString kDefaultPort = QStringLiteral("1234");

QPair<QString, QString> splitAddress(const QString& entry)
{
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {entry, QString()};
    return {entry.left(colon), entry.mid(colon + 1)};
}
}  // namespace

ServerSettingWidget::ServerSettingWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , ui(new Ui)
{
    addWindowFlag(Qt::FramelessWindowHint);
    setMovable(true);
    // The corner styling goes through the agent of the base class and is skipped when there is
    // none.
    if (m_agent) {
        m_agent->setCornerStyle(1);
        m_agent->setCornerRadius(10);
        m_agent->setRoundedCorners(15);
    }
    enableShadow(QColor(0, 0, 0, 100));
    // Has to run before the completer and the connections below, because both use widgets that it
    // creates.
    setupUi();

    historyModel = new QStandardItemModel(this);
    addressCompleter = new QCompleter(historyModel, this);
    // Unfiltered, so the popup offers the whole history whatever the address field already
    // contains.
    addressCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    addressCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    addressCompleter->setMaxVisibleItems(8);
    addressCompleter->popup()->setStyleSheet(QStringLiteral(
        "QListView{ border: 1px solid black; background: white; color: #333333; }"
        "QListView::item:selected{ background: #3185C7; color: white; }"));
    // Attached to the address field but opened only by the drop-down
    // button: as the field's own completer it opened the whole list on
    // every key, over the port field, and kept the keys for the address.
    addressCompleter->setWidget(ui->lineServerAddress);

    connect(ui->btnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->btnConnect, &QPushButton::clicked, this, &ServerSettingWidget::onConnectionTest);
    // Connected only after setupUi(): adding the first combo item there already moves the index
    // from -1 to 0, which would otherwise run applyComputerRole() on a half-built dialog. The
    // role-dependent texts and states therefore appear with setServerSettings() or the first role
    // change.
    connect(ui->comboComputerRole, &QComboBox::currentIndexChanged, this,
            &ServerSettingWidget::onComputerRoleChanged);
    connect(ui->btnServerAddressDropdown, &QToolButton::clicked, this,
            &ServerSettingWidget::showAddressHistoryPopup);
    // The completer is not installed on the line edit itself, so nothing else writes a chosen row
    // into the field; the slot has to do it. QCompleter also has an activated signal carrying a
    // model index, hence the explicit overload.
    connect(addressCompleter, qOverload<const QString&>(&QCompleter::activated), this,
            &ServerSettingWidget::onServerAddressChosen);
}

ServerSettingWidget::~ServerSettingWidget()
{
    // Frees only the struct of pointers. The widgets belong to their Qt parents and are deleted
    // with the dialog.
    delete ui;
}

void ServerSettingWidget::setupUi()
{
    resize(500, 280);
    setWindowTitle(QString());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ui->rootView = new QWidget(this);
    ui->rootView->setObjectName(QStringLiteral("rootView"));
    ui->rootView->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background on this widget; a bare declaration would be
    // inherited by the child widgets too.
    ui->rootView->setStyleSheet(QStringLiteral(
        "#rootView{ background: #F5F5F5; border-radius: 10px; border: 1px solid #cccccc; }"));
    outer->addWidget(ui->rootView);
    auto* root = new QVBoxLayout(ui->rootView);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* title = new QWidget(ui->rootView);
    title->setObjectName(QStringLiteral("titleWidget"));
    title->setAttribute(Qt::WA_StyledBackground);
    title->setFixedHeight(40);
    title->setStyleSheet(QStringLiteral(
        "#titleWidget{ background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }"));
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    titleLayout->setSpacing(10);
    auto* logo = new QLabel(title);
    logo->setObjectName(QStringLiteral("logoLabel_2"));
    logo->setFixedSize(24, 24);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/icon_main_logo.png")));
    logo->setScaledContents(true);
    auto* titleLabel = new QLabel(tr("Server setting"), title);
    titleLabel->setObjectName(QStringLiteral("titleLabel_2"));
    titleLabel->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    ui->btnClose = new QPushButton(title);
    ui->btnClose->setObjectName(QStringLiteral("btnClose"));
    ui->btnClose->setFixedSize(40, 38);
    ui->btnClose->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    ui->btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{ border: none; background: transparent; border-top-right-radius: 10px; }"
        "QPushButton:hover{ background: rgba(0,0,0,0.3); }"));
    titleLayout->addWidget(logo);
    titleLayout->addWidget(titleLabel);
    titleLayout->addStretch(1);
    titleLayout->addWidget(ui->btnClose);
    root->addWidget(title);

    auto* content = new QWidget(ui->rootView);
    content->setObjectName(QStringLiteral("contentWidget"));
    content->setStyleSheet(QStringLiteral("QLabel{ color: #333333; font-size: 18px; }"
                                          "QLineEdit{ color: #333333; font-size: 14px; }"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(20, 35, 20, 20);
    contentLayout->setSpacing(10);
    // Each call appends one more horizontal row to the content area, so the order of the calls
    // below is the order on screen. addLayout() gives the new layout its owner.
    auto row = [content, contentLayout]() {
        auto* layout = new QHBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        contentLayout->addLayout(layout);
        Q_UNUSED(content);
        return layout;
    };

    QHBoxLayout* roleRow = row();
    ui->labelRole = new QLabel(tr("Computer role"), content);
    ui->labelRole->setObjectName(QStringLiteral("labelRole"));
    ui->labelRole->setMinimumWidth(155);
    ui->comboComputerRole = new QComboBox(content);
    ui->comboComputerRole->setObjectName(QStringLiteral("comboComputerRole"));
    ui->comboComputerRole->setFixedSize(220, 30);
    ui->comboComputerRole->setStyleSheet(QStringLiteral(
        "QComboBox{ border: 1px solid black; background: white; font-size: 14px; selection-background-color: #3185C7; }"
        "QComboBox::down-arrow{ image: url(:/images/icon_checkbox_down.png); }"));
    // The order of the items is a contract: index 0 means server computer and the rest of the
    // class treats every other index as client.
    ui->comboComputerRole->addItem(tr("Server computer"));
    ui->comboComputerRole->addItem(tr("Client computer"));
    roleRow->addWidget(ui->labelRole);
    roleRow->addWidget(ui->comboComputerRole);
    roleRow->addStretch(1);

    QHBoxLayout* hintRow = row();
    // Equals the starting minimum width of the labels, so that the hint sits below the input
    // column and not below the captions.
    hintRow->addSpacing(155);
    ui->labelRoleHint = new QLabel(content);
    ui->labelRoleHint->setObjectName(QStringLiteral("labelRoleHint"));
    ui->labelRoleHint->setStyleSheet(QStringLiteral("color: #888888; font-size: 12px;"));
    ui->labelRoleHint->setWordWrap(false);
    hintRow->addWidget(ui->labelRoleHint);
    hintRow->addStretch(1);

    QHBoxLayout* addressRow = row();
    ui->labelAddress = new QLabel(tr("Server address"), content);
    ui->labelAddress->setObjectName(QStringLiteral("labelServerAddress"));
    ui->labelAddress->setMinimumWidth(155);
    // One frame draws the border around the line edit and the drop-down button, which have none of
    // their own and so look like a single field. Disabling the frame also disables both of them.
    ui->serverAddressField = new QFrame(content);
    ui->serverAddressField->setObjectName(QStringLiteral("serverAddressField"));
    ui->serverAddressField->setFixedSize(220, 30);
    // Naming the disabled state as well keeps the frame's look unchanged when the server role
    // disables it.
    ui->serverAddressField->setStyleSheet(QStringLiteral(
        "#serverAddressField, #serverAddressField:disabled{ border: 1px solid black; background: white; }"));
    auto* fieldLayout = new QHBoxLayout(ui->serverAddressField);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    fieldLayout->setSpacing(0);
    ui->lineServerAddress = new QLineEdit(ui->serverAddressField);
    ui->lineServerAddress->setObjectName(QStringLiteral("lineServerAddress"));
    ui->lineServerAddress->setFrame(false);
    ui->lineServerAddress->setMaxLength(100);
    ui->lineServerAddress->setStyleSheet(QStringLiteral(
        "QLineEdit{ border: none; background: white; font-size: 14px; padding-left: 8px; }"));
    ui->btnServerAddressDropdown = new QToolButton(ui->serverAddressField);
    ui->btnServerAddressDropdown->setObjectName(QStringLiteral("btnServerAddressDropdown"));
    ui->btnServerAddressDropdown->setFixedSize(30, 30);
    ui->btnServerAddressDropdown->setIcon(QIcon(QStringLiteral(":/images/icon_checkbox_down.png")));
    ui->btnServerAddressDropdown->setIconSize(QSize(12, 12));
    ui->btnServerAddressDropdown->setAutoRaise(true);
    // Clicking the arrow leaves the keyboard focus where it was instead of moving it to the
    // button.
    ui->btnServerAddressDropdown->setFocusPolicy(Qt::NoFocus);
    fieldLayout->addWidget(ui->lineServerAddress);
    fieldLayout->addWidget(ui->btnServerAddressDropdown);
    addressRow->addWidget(ui->labelAddress);
    addressRow->addWidget(ui->serverAddressField);
    addressRow->addStretch(1);

    QHBoxLayout* portRow = row();
    ui->label_2 = new QLabel(tr("Server port"), content);
    ui->label_2->setObjectName(QStringLiteral("label_2"));
    ui->label_2->setMinimumWidth(155);
    ui->label_2->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; color: #333333;"));
    ui->portLineEdit = new QLineEdit(kDefaultPort, content);
    ui->portLineEdit->setObjectName(QStringLiteral("portLineEdit"));
    ui->portLineEdit->setMaxLength(8);
    ui->portLineEdit->setStyleSheet(QStringLiteral(
        "QLineEdit{ background: transparent; border: none; border-bottom: 1px solid #aaaaaa; font-size: 14px; }"));
    portRow->addWidget(ui->label_2);
    portRow->addWidget(ui->portLineEdit);
    portRow->addStretch(1);
    root->addWidget(content, 1);

    auto* bottom = new QWidget(ui->rootView);
    bottom->setObjectName(QStringLiteral("bottomWidget"));
    bottom->setMinimumHeight(40);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    ui->btnCancel = new QPushButton(tr("Cancel"), bottom);
    ui->btnCancel->setObjectName(QStringLiteral("btnCancel"));
    ui->btnCancel->setStyleSheet(QStringLiteral(
        "QPushButton{ font-size: 18px; border: 1px solid #cccccc; border-bottom-left-radius: 10px; background: transparent; }"
        "QPushButton:hover{ background: rgba(0,0,0,0.1); }"));
    ui->btnConnect = new QPushButton(tr("Connect"), bottom);
    ui->btnConnect->setObjectName(QStringLiteral("btnConnect"));
    ui->btnConnect->setStyleSheet(QStringLiteral(
        "QPushButton{ font-size: 18px; border: 1px solid #cccccc; border-bottom-right-radius: 10px; background: transparent; }"
        "QPushButton:hover{ background: rgba(0,0,0,0.1); }"));
    bottomLayout->addWidget(ui->btnCancel, 1);
    bottomLayout->addWidget(ui->btnConnect, 1);
    root->addWidget(bottom);

    // The captions report their resizes to eventFilter(), which keeps the three equally large.
    for (QLabel* label : {ui->labelRole, ui->labelAddress, ui->label_2})
        label->installEventFilter(this);
}

// Gives all three captions the size of the largest, so the input fields line up even when a
// translated text needs more room. With widths of 155, 170 and 155, each gets a minimum width of
// 170. The resizes this causes come back here but yield the same maximum, so the process settles.
// The event is still passed on to the base class and not consumed here.
bool ServerSettingWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize
        && (watched == ui->labelRole || watched == ui->labelAddress || watched == ui->label_2)) {
        int width = 0;
        int height = 0;
        for (QLabel* label : {ui->labelRole, ui->labelAddress, ui->label_2}) {
            width = std::max(width, label->width());
            height = std::max(height, label->height());
        }
        for (QLabel* label : {ui->labelRole, ui->labelAddress, ui->label_2})
            label->setMinimumSize(width, height);
    }
    return CommonWidget<QDialog>::eventFilter(watched, event);
}

// Role 0 selects the server computer, any other value the client. The list is stored first because
// applyComputerRole() reads it.
void ServerSettingWidget::setServerSettings(int role, const QStringList& addresses)
{
    serverAddressList = addresses;
    {
        // Without the blocker, a changed index would run applyComputerRole() through the slot and
        // then a second time below. The direct call is needed anyway, since an unchanged index
        // emits nothing although the address list may be new.
        const QSignalBlocker blocker(ui->comboComputerRole);
        ui->comboComputerRole->setCurrentIndex(role == 0 ? 0 : 1);
    }
    applyComputerRole();
}

// Locks only the Connect button, so no second test can be started from it; Cancel, the close
// button and the input fields stay usable during a test.
void ServerSettingWidget::setTesting(bool testing)
{
    ui->btnConnect->setEnabled(!testing);
}

// The address loses surrounding spaces, while the port is sent exactly as typed. In the server
// role the address is the text that applyComputerRole() put into the read-only field.
void ServerSettingWidget::onConnectionTest()
{
    const ComputerRole role = ui->comboComputerRole->currentIndex() != 0 ? ComputerRole::ClientComputer
                                                                         : ComputerRole::ServerComputer;
    emit signalConnectionTest(role, ui->lineServerAddress->text().trimmed(), ui->portLineEdit->text());
}

// The index is not needed because applyComputerRole() reads the combo box itself, which lets
// setServerSettings() share it.
void ServerSettingWidget::onComputerRoleChanged(int index)
{
    Q_UNUSED(index);
    applyComputerRole();
}

// Rewrites the fields for the role now selected. Switching to client replaces the address and port
// shown with those of the first list entry, so earlier typing is lost; switching to server
// replaces the address but keeps a port that is already there.
void ServerSettingWidget::applyComputerRole()
{
    const bool client = ui->comboComputerRole->currentIndex() != 0;
    qInfo().noquote() << "ServerSettingWidget role changed:" << (client ? "Client" : "Server");
    if (client) {
        ui->serverAddressField->setEnabled(true);
        ui->lineServerAddress->setReadOnly(false);
        ui->labelRoleHint->setText(tr("Input the server computer IP address below."));
        QString host;
        QString port;
        if (!serverAddressList.isEmpty()) {
            const auto parts = splitAddress(serverAddressList.first());
            host = parts.first;
            port = parts.second;
        }
        const bool remote = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
        rebuildAddressHistory(remote ? host : QString());
        ui->portLineEdit->setText(remote && !port.isEmpty() ? port : kDefaultPort);
        return;
    }
    const QString ip = AppSettings::instance().localIpv4Address();
    // A long dash is shown when no local IPv4 address is available.
    ui->lineServerAddress->setText(ip.isEmpty() ? QString(QChar(0x2014)) : ip);
    ui->lineServerAddress->setReadOnly(true);
    ui->serverAddressField->setEnabled(false);
    ui->labelRoleHint->setText(tr("This computer stores the main Tessara database."));
    // Only a blank port is replaced, spaces counting as blank, so a port of 8080 taken over from
    // the client role survives the switch.
    if (ui->portLineEdit->text().trimmed().isEmpty())
        ui->portLineEdit->setText(kDefaultPort);
}

// Refills the popup rows and the port lookup together, so that each row has its entry in the hash.
// The text is then put into the address field as given, whether or not it is among the rows.
void ServerSettingWidget::rebuildAddressHistory(const QString& text)
{
    historyModel->clear();
    portByHost.clear();
    for (const QString& entry : serverAddressList) {
        const auto parts = splitAddress(entry);
        if (portByHost.contains(parts.first))
            continue;
        portByHost.insert(parts.first, parts.second);
        historyModel->appendRow(new QStandardItem(parts.first));
    }
    ui->lineServerAddress->setText(text);
}

void ServerSettingWidget::showAddressHistoryPopup()
{
    // The line edit counts as disabled when its surrounding frame is, which is the case in the
    // server role. The slot is public, so it checks this itself and does not rely on the disabled
    // button.
    if (!ui->lineServerAddress->isEnabled() || historyModel->rowCount() == 0)
        return;
    addressCompleter->setCompletionPrefix(QString());
    // Makes the list at least as wide as the whole framed field, not just the line edit that the
    // completer is attached to.
    addressCompleter->popup()->setMinimumWidth(ui->serverAddressField->width());
    addressCompleter->complete();
}

// Ignored in the server role, where the address shown is this computer's own and must not be
// replaced by a history entry.
void ServerSettingWidget::onServerAddressChosen(const QString& host)
{
    if (ui->comboComputerRole->currentIndex() == 0 || host.isEmpty())
        return;
    ui->lineServerAddress->setText(host);
    // An unknown host and a host listed without a port both give an empty string here, and the
    // port field then keeps its content.
    const QString port = portByHost.value(host);
    if (!port.isEmpty())
        ui->portLineEdit->setText(port);
}
