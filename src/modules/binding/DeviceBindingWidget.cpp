/*
 * Shows devices in a table with one tab per model and turns a click on a row's button into
 * bindRequested or unbindRequested; it does no binding itself. Its owner pushes state in through
 * setDevices, setBusy and setBindingActionsEnabled, which ignore unchanged values. A new device
 * list or a tab click rebuilds the whole table, while the two flags replace just the button
 * column. Both paths take their rows from devicesOfCurrentTab, so row n of the table belongs to
 * device n of that list.
 */
#include "modules/binding/DeviceBindingWidget.h"

#include "app/DateTimeText.h"
#include "modules/binding/DeviceKinds.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColor>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kPlxModel = QStringLiteral("PLX-100");
const QString kNmbModel = QStringLiteral("NMB-100");
const QString kGrey = QStringLiteral("#8C8C8C");
const QString kGreen = QStringLiteral("#52C41A");
const QString kDark = QStringLiteral("#333333");
const QString kOrange = QStringLiteral("#FA8C16");
// The column count is tied to the header labels in retranslate, the widths in applyTableSettings
// and the cells set in fillRow; a new column needs a change in all three.
constexpr int kColumns = 4;
constexpr int kRowHeight = 48;

// The rules starting with # match object names set in buildForm. Renaming an object there silently
// drops its style.
const char* const kDialogStyle =
    "QLabel { color: black; font-size: 14px; }\n"
    "QTableWidget, QHeaderView, QHeaderView::section { background: #F5F5F5; border: none; }\n"
    "QTableWidget { gridline-color: transparent; selection-background-color: transparent; outline: none; }\n"
    "QTableWidget::item { padding-right: 8px; color: #333333; font-weight: normal;"
    " border-bottom: 1px solid #E6E6E6; }\n"
    "QTableWidget::item:focus { outline: none; }\n"
    "QHeaderView::section { padding-top: 8px; padding-bottom: 8px; padding-right: 8px; padding-left: 0px;"
    " color: #333333; font-weight: normal; border: none; border-bottom: 1px solid #E6E6E6; }\n"
    "QPushButton { background: transparent; border: none; border-radius: 3px; }\n"
    "QPushButton:hover { background: #e8f0fe; }\n"
    "#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }\n"
    "#titleLabel { color: white; font-weight: bold; }\n"
    "#contentWidget, #hintWidget { background: #F5F5F5; }\n"
    "#hintLabel { color: #666666; }\n"
    "#listTitleLabel { color: #333333; }\n"
    "#tabPlx100, #tabNmb100 { border-top-left-radius: 4px; border-top-right-radius: 10px;"
    " background: #DDDDDD; color: black; }\n"
    "#tabPlx100:hover, #tabNmb100:hover { background: #DDDDDD; }\n"
    "#tabPlx100:checked, #tabNmb100:checked, #tabPlx100:checked:hover, #tabNmb100:checked:hover"
    " { background: #BBBBBB; }\n"
    "#tabBarWidget { border-bottom: 1px solid #E6E6E6; }\n";

// Set on each action button itself, where it overrides the dialog's borderless QPushButton rule.
// Its font size and padding are also counted in actionButtonWidth, so the two must change
// together.
const char* const kActionStyle =
    "QPushButton {  background: transparent;  border: 1px solid #CCCCCC;  border-radius: 4px;  color: #333333;"
    "  font-size: 12px;  padding: 0px 8px;}QPushButton:hover {  background: #E8F0FE;  border-color: #999999;}"
    "QPushButton:disabled {  color: #BBBBBB;  border-color: #E6E6E6;}";

// Labels inside cell widgets are not table items, so the QTableWidget::item rules do not reach
// them and they need their own colour and background.
const QString kCellTextStyle = QStringLiteral("color: #333333; font-size: 14px; background: transparent;");

// The action buttons are as wide as the longer of their two texts in the
// shown language needs (the style's 12 px font, 8 px padding each side and
// the border), at least 84 px, so that every row's button has one width.
int actionButtonWidth()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int text = std::max(metrics.horizontalAdvance(DeviceBindingWidget::tr("Bind")),
                              metrics.horizontalAdvance(DeviceBindingWidget::tr("Unbind")));
    // Adds 16 px of padding, 2 px of border and 6 px to spare. A text of 50 px needs 74 and is
    // raised to 84; one of 70 px gives 94.
    return std::max(84, text + 2 * 8 + 2 + 6);
}

// Decides whether setDevices rebuilds the table. A field that a row shows or uses must be compared
// here, or a change in it alone would not reach the screen.
bool sameDevice(const ProbedDevice& a, const ProbedDevice& b)
{
    return a.kind == b.kind && a.deviceId == b.deviceId && a.model == b.model && a.ssid == b.ssid
           && a.connType == b.connType && a.address == b.address && a.version == b.version
           && a.bindState == b.bindState && a.boundAt == b.boundAt && a.lastConnectedAt == b.lastConnectedAt
           && a.online == b.online && a.identified == b.identified && a.temporaryId == b.temporaryId;
}

// A radius of half the 8 px side turns the square label into a round dot.
QLabel* makeDot(const QString& colour, QWidget* parent)
{
    auto* dot = new QLabel(parent);
    dot->setObjectName(QStringLiteral("statusDot"));
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 4px;").arg(colour));
    return dot;
}

}  // namespace

// The order matters: buildForm creates the widgets the later calls use, and retranslate creates
// the header items that applyTableSettings aligns.
DeviceBindingWidget::DeviceBindingWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_ui(std::make_unique<Ui>())
    , m_currentModel(kPlxModel)
{
    buildForm();
    retranslate();
    setMinimumSize(800, 420);
    resize(1000, 520);
    setMovable(true);
    setRoundedFrame(1, 10, 3, true);
    enableShadow(QColor(0, 0, 0, 100));
    applyTableSettings();

    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    m_tabs->addButton(m_ui->tabPlx100);
    m_tabs->addButton(m_ui->tabNmb100);
    // Matches the initial m_currentModel. setChecked does not emit clicked, so the table is filled
    // by the explicit rebuildTable call at the end.
    m_ui->tabPlx100->setChecked(true);

    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->tabPlx100, &QPushButton::clicked, this, [this] {
        m_currentModel = kPlxModel;
        rebuildTable();
    });
    connect(m_ui->tabNmb100, &QPushButton::clicked, this, [this] {
        m_currentModel = kNmbModel;
        rebuildTable();
    });
    // Puts the "No device available" row in place before the first setDevices call.
    rebuildTable();
}

DeviceBindingWidget::~DeviceBindingWidget() = default;

// Builds the widget tree without its texts, which retranslate adds. Each widget gets a parent or
// goes into a layout of one, so Qt deletes it with the dialog.
void DeviceBindingWidget::buildForm()
{
    Ui& ui = *m_ui;
    setObjectName(QStringLiteral("DeviceBindingWidget"));
    setStyleSheet(QString::fromLatin1(kDialogStyle));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);

    // Draws the rounded frame and background. The title bar and the close button repeat its 10 px
    // corner radius, as their own backgrounds would otherwise cover the round corners.
    ui.rootView = new QWidget(this);
    ui.rootView->setObjectName(QStringLiteral("rootView"));
    ui.rootView->setStyleSheet(QStringLiteral(
        "#rootView{\n    background: #F5F5F5;\n    border-radius: 10px;\n    border: 1px solid #cccccc;\n}"));
    verticalLayout->addWidget(ui.rootView);
    auto* rootLayout = new QVBoxLayout(ui.rootView);
    rootLayout->setObjectName(QStringLiteral("verticalLayoutRoot"));
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    ui.titleWidget = new QWidget(ui.rootView);
    ui.titleWidget->setObjectName(QStringLiteral("titleWidget"));
    ui.titleWidget->setFixedHeight(40);
    auto* titleLayout = new QHBoxLayout(ui.titleWidget);
    titleLayout->setObjectName(QStringLiteral("horizontalLayoutTitle"));
    titleLayout->setSpacing(10);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    ui.logoLabel = new QLabel(ui.titleWidget);
    ui.logoLabel->setObjectName(QStringLiteral("logoLabel"));
    ui.logoLabel->setFixedSize(24, 24);
    ui.logoLabel->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
    ui.titleLabel = new QLabel(ui.titleWidget);
    ui.titleLabel->setObjectName(QStringLiteral("titleLabel"));
    ui.closeButton = new QPushButton(ui.titleWidget);
    ui.closeButton->setObjectName(QStringLiteral("closeButton"));
    ui.closeButton->setFixedSize(40, 38);
    ui.closeButton->setFocusPolicy(Qt::NoFocus);
    ui.closeButton->setStyleSheet(QStringLiteral(
        "QPushButton {\n    border-top-right-radius: 10px;\n    border: none;\n    background: transparent;\n"
        "    qproperty-icon: url(:/images/icon_main_close.png);\n}\nQPushButton::hover{\n"
        "    background: rgba(0,0,0,0.3);\n}"));
    titleLayout->addWidget(ui.logoLabel);
    titleLayout->addWidget(ui.titleLabel);
    // The expanding spacer takes up the free width and pushes the close button to the right edge.
    titleLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    titleLayout->addWidget(ui.closeButton);
    rootLayout->addWidget(ui.titleWidget);

    ui.contentWidget = new QWidget(ui.rootView);
    ui.contentWidget->setObjectName(QStringLiteral("contentWidget"));
    auto* contentLayout = new QVBoxLayout(ui.contentWidget);
    contentLayout->setObjectName(QStringLiteral("verticalLayoutContent"));
    contentLayout->setSpacing(20);
    contentLayout->setContentsMargins(0, 12, 0, 12);
    rootLayout->addWidget(ui.contentWidget);

    ui.hintWidget = new QWidget(ui.contentWidget);
    ui.hintWidget->setObjectName(QStringLiteral("hintWidget"));
    auto* hintLayout = new QVBoxLayout(ui.hintWidget);
    hintLayout->setObjectName(QStringLiteral("verticalLayoutHint"));
    hintLayout->setContentsMargins(20, 0, 0, 0);
    ui.hintLabel = new QLabel(ui.hintWidget);
    ui.hintLabel->setObjectName(QStringLiteral("hintLabel"));
    ui.hintLabel->setWordWrap(true);
    hintLayout->addWidget(ui.hintLabel);
    contentLayout->addWidget(ui.hintWidget);

    ui.tabBarWidget = new QWidget(ui.contentWidget);
    ui.tabBarWidget->setObjectName(QStringLiteral("tabBarWidget"));
    ui.tabBarWidget->setStyleSheet(QStringLiteral("font-size : 14px;"));
    auto* tabLayout = new QHBoxLayout(ui.tabBarWidget);
    tabLayout->setObjectName(QStringLiteral("horizontalLayoutTabs"));
    tabLayout->setSpacing(4);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    // Goes through pointers to the members, so both tabs are created here with the same size and
    // behaviour.
    for (QPushButton** tab : {&ui.tabPlx100, &ui.tabNmb100}) {
        *tab = new QPushButton(ui.tabBarWidget);
        (*tab)->setFixedSize(160, 40);
        (*tab)->setCheckable(true);
        (*tab)->setCursor(Qt::PointingHandCursor);
        tabLayout->addWidget(*tab);
    }
    // These names select the tab rules in kDialogStyle, including the checked colour that shows
    // the current tab.
    ui.tabPlx100->setObjectName(QStringLiteral("tabPlx100"));
    ui.tabNmb100->setObjectName(QStringLiteral("tabNmb100"));
    tabLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    contentLayout->addWidget(ui.tabBarWidget);

    auto* listWidget = new QWidget(ui.contentWidget);
    listWidget->setObjectName(QStringLiteral("widget"));
    auto* listLayout = new QVBoxLayout(listWidget);
    listLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    listLayout->setSpacing(0);
    listLayout->setContentsMargins(20, 0, 0, 0);
    ui.sectionHeaderWidget = new QWidget(listWidget);
    ui.sectionHeaderWidget->setObjectName(QStringLiteral("sectionHeaderWidget"));
    ui.sectionHeaderWidget->setMinimumHeight(30);
    auto* sectionLayout = new QHBoxLayout(ui.sectionHeaderWidget);
    sectionLayout->setObjectName(QStringLiteral("horizontalLayoutSection"));
    sectionLayout->setSpacing(8);
    sectionLayout->setContentsMargins(0, 0, 60, 0);
    ui.listTitleLabel = new QLabel(ui.sectionHeaderWidget);
    ui.listTitleLabel->setObjectName(QStringLiteral("listTitleLabel"));
    sectionLayout->addWidget(ui.listTitleLabel);
    sectionLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    listLayout->addWidget(ui.sectionHeaderWidget);
    ui.line = new QFrame(listWidget);
    ui.line->setObjectName(QStringLiteral("line"));
    ui.line->setFrameShape(QFrame::HLine);
    ui.line->setFrameShadow(QFrame::Sunken);
    ui.line->setLineWidth(1);
    ui.line->setMaximumHeight(1);
    ui.line->setStyleSheet(QStringLiteral("border : none;\nbackground-color : #cccccc;\n"));
    listLayout->addWidget(ui.line);
    // Starts without rows; rebuildTable sets their number. Focus, editing and selection are all
    // turned off, so the table only displays and the user acts through the buttons in the last
    // column.
    ui.deviceTable = new QTableWidget(0, kColumns, listWidget);
    ui.deviceTable->setObjectName(QStringLiteral("deviceTable"));
    ui.deviceTable->setFocusPolicy(Qt::NoFocus);
    ui.deviceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.deviceTable->setAlternatingRowColors(true);
    ui.deviceTable->setSelectionMode(QAbstractItemView::NoSelection);
    ui.deviceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui.deviceTable->setShowGrid(false);
    ui.deviceTable->verticalHeader()->setVisible(false);
    ui.deviceTable->horizontalHeader()->setStretchLastSection(false);
    listLayout->addWidget(ui.deviceTable);
    contentLayout->addWidget(listWidget);
}

// Sets the fixed texts. The header labels must keep the column order of fillRow. Texts inside the
// rows are made when the rows are built, so this call does not alter them.
void DeviceBindingWidget::retranslate()
{
    Ui& ui = *m_ui;
    setWindowTitle(QString());
    ui.titleLabel->setText(tr("Device Binding"));
    ui.closeButton->setToolTip(tr("Close"));
    ui.closeButton->setText(QString());
    ui.hintLabel->setText(
        tr("Manage devices bound to this Tessara. Bound devices will be connected automatically when available."));
    ui.tabPlx100->setText(tr("PLX-100 Pellix"));
    ui.tabNmb100->setText(tr("NMB-100 Nimbrel"));
    ui.listTitleLabel->setText(tr("Available Devices"));
    ui.deviceTable->setHorizontalHeaderLabels({tr("Device SSID"), tr("Status"), tr("Last connected"), tr("Action")});
}

void DeviceBindingWidget::applyTableSettings()
{
    QTableWidget* table = m_ui->deviceTable;
    QHeaderView* header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(80);
    header->setCascadingSectionResizes(false);
    QFont headerFont = header->font();
    headerFont.setWeight(QFont::Normal);
    headerFont.setPixelSize(16);
    header->setFont(headerFont);
    QFont tableFont = table->font();
    tableFont.setWeight(QFont::Normal);
    tableFont.setPixelSize(14);
    table->setFont(tableFont);
    // Header items exist only once retranslate has set the labels; a missing one is skipped.
    for (int column = 0; column < kColumns; ++column) {
        if (QTableWidgetItem* item = table->horizontalHeaderItem(column))
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The SSID column takes the width that the three fixed columns leave over.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Widths of columns 1 to 3, hence the index column - 1 below. The action column leaves 26 px
    // beside the button: a button of 84 px gives 110, one of 100 px gives 126.
    const int widths[] = {200, 190, std::max(110, actionButtonWidth() + 26)};
    for (int column = 1; column < kColumns; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        table->setColumnWidth(column, widths[column - 1]);
    }
    QHeaderView* rows = table->verticalHeader();
    // Minimum and default are both 48 px, which leaves room for the 32 px action button.
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    table->setTextElideMode(Qt::ElideNone);
    table->setWordWrap(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// An unchanged list leaves the table alone, so repeated updates do not replace a button under the
// pointer or reset the scroll position. The order counts: the same devices in another order are a
// change.
void DeviceBindingWidget::setDevices(const QList<ProbedDevice>& devices)
{
    // The size check comes first and stops the loop on a mismatch, so index i exists in both
    // lists.
    bool same = devices.size() == m_devices.size();
    for (qsizetype i = 0; same && i < devices.size(); ++i)
        same = sameDevice(devices[i], m_devices[i]);
    if (same)
        return;
    m_devices = devices;
    rebuildTable();
}

// While busy the tabs are disabled, so the user cannot switch the list, and no action button can
// be clicked. The buttons are rebuilt because makeActionCell fixes their enabled state and click
// handler on creation.
void DeviceBindingWidget::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    m_ui->tabPlx100->setEnabled(!busy);
    m_ui->tabNmb100->setEnabled(!busy);
    rebuildActionButtons();
}

// Blocks or allows the row actions independently of busy; a button works only if both flags permit
// it. The tabs stay usable.
void DeviceBindingWidget::setBindingActionsEnabled(bool enabled)
{
    if (enabled == m_actionsEnabled)
        return;
    m_actionsEnabled = enabled;
    rebuildActionButtons();
}

QList<ProbedDevice> DeviceBindingWidget::devicesOfCurrentTab() const
{
    const bool lights = m_currentModel == kPlxModel;
    QList<ProbedDevice> rows;
    for (const ProbedDevice& device : m_devices) {
        // Kind 1 belongs to the PLX-100 tab and every other kind to the NMB-100 tab. For kind 0
        // the left side is false, so the device is skipped when lights is true and kept when it is
        // false.
        if ((device.kind == 1) == lights)
            rows.append(device);
    }
    return rows;
}

void DeviceBindingWidget::rebuildTable()
{
    QTableWidget* table = m_ui->deviceTable;
    // Qt deletes removed cell widgets on a later event loop turn, so they are hidden first;
    // otherwise old cells could show over the new rows for a moment.
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (QWidget* cell = table->cellWidget(row, column))
                cell->hide();
        }
    }
    table->clearContents();
    // The placeholder row spans all four columns. If its span stayed, the first device row would
    // show only its first cell.
    table->clearSpans();
    table->setRowCount(0);

    const QList<ProbedDevice> rows = devicesOfCurrentTab();
    if (rows.isEmpty()) {
        // The placeholder makes the row count 1 while the device list is empty;
        // rebuildActionButtons checks for the empty list so that it puts no button here.
        table->setRowCount(1);
        auto* item = new QTableWidgetItem(tr("No device available"));
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(0, 0, item);
        table->setSpan(0, 0, 1, kColumns);
        return;
    }
    // The rows must exist before fillRow, as setCellWidget and setItem need a valid row.
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        fillRow(row, rows[row]);
}

// Fills one existing row. The table takes ownership of the cell widgets and items, so those of an
// earlier build are not kept anywhere else.
void DeviceBindingWidget::fillRow(int row, const ProbedDevice& device)
{
    QTableWidget* table = m_ui->deviceTable;
    table->setCellWidget(row, 0, makeSsidCell(device));
    table->setRowHeight(row, kRowHeight);

    QWidget* status = nullptr;
    // A device bound here is shown in dark text and one bound elsewhere in orange. Any other state
    // counts as not bound: it reads "Unavailable" only for an unidentified device of kind 0, and
    // "Available" for an identified one or for another kind.
    if (device.bindState == QLatin1String("self"))
        status = makeBoundCell(device.online, kDark);
    else if (device.bindState == QLatin1String("other"))
        status = makeBoundCell(device.online, kOrange);
    else
        status = makeAvailabilityCell(device.identified || device.kind != 0 ? tr("Available") : tr("Unavailable"));
    table->setCellWidget(row, 1, status);

    auto* time = new QTableWidgetItem(formatLastConnected(device.lastConnectedAt));
    time->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setItem(row, 2, time);

    table->setCellWidget(row, 3, makeActionCell(device));
}

// Shows the SSID as the text and the device's identity as the tooltip. The cell is made without a
// parent, because setCellWidget adopts it.
QWidget* DeviceBindingWidget::makeSsidCell(const ProbedDevice& device) const
{
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(device.ssid.trimmed(), cell);
    label->setObjectName(QStringLiteral("ssidLabel"));
    QString id;
    // Kind 1 is identified by its address, or by its device id when the address is blank, in upper
    // case; other kinds use the normalized device id. If nothing is left, the tooltip falls back
    // to the SSID.
    if (device.kind == 1) {
        const QString address = device.address.trimmed();
        id = (address.isEmpty() ? device.deviceId.trimmed() : address).toUpper();
    } else {
        id = normalizeNmbDeviceId(device.deviceId);
    }
    label->setToolTip(id.isEmpty() ? device.ssid : id);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    // An SSID is free text from outside the program. With the automatic format, a name such as
    // "<b>x</b>" would be rendered as markup instead of being shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setMinimumWidth(0);
    label->setStyleSheet(kCellTextStyle);
    layout->addWidget(label, 1);
    return cell;
}

// The colour of "Bound" tells who holds the binding, while the dot and the last word tell whether
// the device is online.
QWidget* DeviceBindingWidget::makeBoundCell(bool online, const QString& colour) const
{
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* bound = new QLabel(tr("Bound"), cell);
    bound->setObjectName(QStringLiteral("boundLabel"));
    // QColor turns the text into the "#rrggbb" form, so "#FA8C16" becomes "#fa8c16"; a colour it
    // cannot read becomes black instead of breaking the style sheet.
    bound->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; background: transparent;")
                             .arg(QColor(colour).name()));
    layout->addWidget(bound, 0, Qt::AlignVCenter);
    layout->addSpacing(4);
    layout->addWidget(makeDot(online ? kGreen : kGrey, cell), 0, Qt::AlignVCenter);
    auto* presence = new QLabel(online ? tr("Online") : tr("Offline"), cell);
    presence->setObjectName(QStringLiteral("presenceLabel"));
    presence->setStyleSheet(kCellTextStyle);
    layout->addWidget(presence, 0, Qt::AlignVCenter);
    layout->addStretch();
    return cell;
}

// The dot is grey for both texts, as green is kept for a bound device that is online.
QWidget* DeviceBindingWidget::makeAvailabilityCell(const QString& text) const
{
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(makeDot(kGrey, cell), 0, Qt::AlignVCenter);
    auto* label = new QLabel(text, cell);
    label->setObjectName(QStringLiteral("availabilityLabel"));
    label->setStyleSheet(kCellTextStyle);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    layout->addStretch();
    return cell;
}

QWidget* DeviceBindingWidget::makeActionCell(const ProbedDevice& device)
{
    const bool self = device.bindState == QLatin1String("self");
    const bool other = device.bindState == QLatin1String("other");
    // A device bound here can be unbound even when it is not identified, whereas binding requires
    // an identified one. A device bound elsewhere shows "Bind" but stays disabled, whatever the
    // two flags say.
    const bool enabled = !m_busy && m_actionsEnabled && !other && (self || device.identified);

    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignVCenter);
    auto* button = new QPushButton(self ? tr("Unbind") : tr("Bind"), cell);
    button->setObjectName(QStringLiteral("actionButton"));
    button->setFixedSize(actionButtonWidth(), 32);
    button->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    button->setEnabled(enabled);
    button->setStyleSheet(QString::fromLatin1(kActionStyle));
    // A disabled button gets no click handler, so it cannot be revived with setEnabled alone; the
    // cell has to be built again.
    if (enabled) {
        // Copied for the handlers below, since the device reference belongs to a list that is gone
        // by the time of the click.
        const QString model = device.model;
        const QString deviceId = device.deviceId;
        const QString connType = device.connType;
        if (self) {
            connect(button, &QPushButton::clicked, this,
                    [this, model, deviceId] { emit unbindRequested(model, deviceId); });
        } else {
            connect(button, &QPushButton::clicked, this,
                    [this, model, deviceId, connType] { emit bindRequested(model, deviceId, connType); });
        }
    }
    layout->addWidget(button, 0, Qt::AlignVCenter);
    layout->addStretch();
    return cell;
}

// Replaces column 3 and leaves the other cells as they are. It does nothing for an empty tab, or
// when the row count differs from the device list, because rows and devices would then not match.
void DeviceBindingWidget::rebuildActionButtons()
{
    const QList<ProbedDevice> rows = devicesOfCurrentTab();
    QTableWidget* table = m_ui->deviceTable;
    if (rows.isEmpty() || table->rowCount() != rows.size())
        return;
    for (int row = 0; row < rows.size(); ++row) {
        // Hidden at once because Qt deletes the replaced widget later. That delay also matters
        // when a click leads to setBusy: the clicked button is replaced while its own signal is
        // still being handled.
        if (QWidget* old = table->cellWidget(row, 3))
            old->hide();
        table->setCellWidget(row, 3, makeActionCell(rows[row]));
    }
}

// Gives "-" for a blank text and returns a text that cannot be parsed unchanged, so the user still
// sees what was received.
QString DeviceBindingWidget::formatLastConnected(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("-");
    const QDateTime parsed = parseDateTimeText(text);
    if (!parsed.isValid())
        return text;
    // Shown in the time zone of this PC: a value parsed as 10:00 UTC appears as 12:00:00 at UTC+2.
    return parsed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
