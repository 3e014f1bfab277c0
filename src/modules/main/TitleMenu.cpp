/*
 * Makes the drop-down menus of the title bar and carries the chosen row to the module that handles
 * it. A CustomButton keeps a list of items and hands it to its TitleToolTips popup at each
 * opening, which builds one ToolTipsItem per row. A press on an enabled row travels as itemClicked
 * through the popup to the button, which closes the popup and dispatches the action on a later
 * turn of the event loop. The button's checked state and the popup's visibility follow each other:
 * a change of either one brings the other along.
 */
#include "modules/main/TitleMenu.h"

#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "app/ports/PatientHostPort.h"
#include "app/ports/ToolsHostPort.h"
#include "app/ports/UserHostPort.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The text comes translated: the Patients and Help rows in the title bar's
// context, the Devices and Settings rows in the plain QObject context.
TitleMenuItem row(const QString& text, bool showLine, bool enabled, ToolTipsActionType type)
{
    return {text, showLine, enabled, type};
}
}  // namespace

// This and the other list functions translate and set the enabled state at the moment of the call.
// A change of language, user or connection shows only after a new list is given to setMenuItems.
QList<TitleMenuItem> patientMenuItems()
{
    return {row(QCoreApplication::translate("MainTitleWidget", "New Patient"),
                true, true, ToolTipsActionType::NewPatient),
            row(QCoreApplication::translate("MainTitleWidget", "Patient List"),
                true, true, ToolTipsActionType::PatientList),
            row(QCoreApplication::translate("MainTitleWidget", "Favorites"),
                false, true, ToolTipsActionType::Favorites)};
}

QList<TitleMenuItem> devicesMenuItems(bool online)
{
    // Offline, the firmware row stays in its place but is greyed out, so the menu keeps its
    // length.
    return {row(QObject::tr("Device Binding"), false, true, ToolTipsActionType::DeviceBinding),
            row(QObject::tr("Data Sync Settings"), true, true, ToolTipsActionType::DataSyncSettings),
            row(QObject::tr("Firmware Upgrade"), true, online, ToolTipsActionType::FirmwareUpgrade),
            row(QObject::tr("Nimbrel Drivers"), true, true, ToolTipsActionType::InstallDrivers)};
}

QList<TitleMenuItem> settingsMenuItems(bool administrator, bool online)
{
    QList<TitleMenuItem> items{row(QObject::tr("Preferences"), false, true, ToolTipsActionType::Preferences),
                               row(QObject::tr("Diagnostic Templates"), false, true,
                                   ToolTipsActionType::DiagnosticTemplates)};
    // Without administrator rights these three rows are left out altogether, giving 3 rows instead
    // of 6. For an administrator who is offline they are present but greyed.
    if (administrator) {
        items << row(QObject::tr("Report Settings"), true, online, ToolTipsActionType::ReportSettings)
              << row(QObject::tr("User Management"), true, online, ToolTipsActionType::UserManagement)
              << row(QObject::tr("Database Management"), true, online, ToolTipsActionType::DatabaseManagement);
    }
    // This PC's own network adapters; the status bar of a server PC opens
    // the same dialog.
    items << row(QObject::tr("IP Settings"), true, true, ToolTipsActionType::NetworkSettings);
    return items;
}

QList<TitleMenuItem> helpMenuItems(bool online)
{
    return {row(QCoreApplication::translate("MainTitleWidget", "Data Sync Guide"),
                true, true, ToolTipsActionType::DataSyncGuide),
            row(QCoreApplication::translate("MainTitleWidget", "Instruction For Use"),
                true, true, ToolTipsActionType::InstructionForUse),
            row(QCoreApplication::translate("MainTitleWidget", "Check For Update"),
                true, online, ToolTipsActionType::CheckForUpdate),
            row(QCoreApplication::translate("MainTitleWidget", "About Tessara"),
                false, true, ToolTipsActionType::About)};
}

// Does nothing while there is no module root, and skips an action whose port is not available. An
// action type without a case of its own goes to the tools module, so a new type that belongs
// elsewhere needs a case here.
void dispatchTitleMenuAction(ToolTipsActionType actionType)
{
    ModuleRoot* root = ModuleRoot::instance();
    if (!root)
        return;
    switch (actionType) {
    case ToolTipsActionType::NewPatient:
        if (PatientHostPort* patient = root->patientHostPort())
            patient->showAddPatient();
        break;
    case ToolTipsActionType::PatientList:
        if (PatientHostPort* patient = root->patientHostPort())
            patient->showPatientList(QString());
        break;
    case ToolTipsActionType::UserManagement:
        if (UserHostPort* user = root->userHostPort())
            user->openUserManagement();
        break;
    case ToolTipsActionType::MyAccount:
        if (UserHostPort* user = root->userHostPort())
            user->openAccountSettings();
        break;
    case ToolTipsActionType::QuickCapture:
        if (MainHostPort* main = root->mainHostPort())
            main->startQuickCapture();
        break;
    default:
        // Every feature window opens through the tools module.
        if (ToolsHostPort* tools = root->toolsHostPort())
            tools->openTool(actionType);
        break;
    }
}

ToolTipsItem::ToolTipsItem(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolTipsItem"));
    resize(160, 35);
    setMinimumSize(160, 35);
    setWindowTitle(QStringLiteral("Form"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("rootView"));
    m_rootView->setAttribute(Qt::WA_StyledBackground);
    // A style sheet cannot colour a child by its parent's hover state (an
    // ":hover" on the ancestor of a descendant selector matches always), so
    // the row marks itself "hovered" from its enter and leave events and the
    // sheet follows that property.
    m_rootView->setStyleSheet(QStringLiteral(
        "#rootView { background: rgba(245, 245, 245, 1); color: #000000; }"
        "#rootView[hovered=\"true\"] { background: #3185C7; color: white; }"
        "QLabel { font-family: \"Source Han Sans CN\"; font-weight: normal; font-size: 13px; color: #000000;"
        " padding-left: 10px; padding-right: 10px; }"
        "QLabel[hovered=\"true\"] { color: white; }"
        "QLabel:disabled { color: #cccccc; }"));
    outer->addWidget(m_rootView);
    auto* column = new QVBoxLayout(m_rootView);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(m_rootView);
    m_label->setObjectName(QStringLiteral("label"));
    // A stand-by text that setItem replaces.
    m_label->setText(tr("Preference"));
    column->addWidget(m_label);
    m_line = new QFrame(m_rootView);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFixedHeight(1);
    m_line->setMaximumWidth(16777215);
    m_line->setStyleSheet(QStringLiteral("border: none; background: #DDDDDD;"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    column->addWidget(m_line);
}

void ToolTipsItem::setItem(const TitleMenuItem& item)
{
    // Stored first, because setHovered at the end reads the enabled state from it.
    m_item = item;
    m_label->setText(item.text);
    m_line->setVisible(item.showLine);
    m_label->setEnabled(item.enabled);
    m_rootView->setEnabled(item.enabled);
    // Works the highlight out again, since a row may become enabled or disabled while the mouse
    // rests on it.
    setHovered(m_hovered);
}

void ToolTipsItem::setHovered(bool hovered)
{
    // Keeps where the mouse really is, apart from the look shown. Over a disabled row m_hovered is
    // true while the property stays false; when setItem then enables the row, it lights up without
    // the mouse moving.
    m_hovered = hovered;
    // A greyed-out row keeps its plain look under the mouse.
    const bool shown = hovered && m_item.enabled;
    for (QWidget* widget : {m_rootView, static_cast<QWidget*>(m_label)}) {
        // A property never set reads as false, so a fresh row skips the costly repolish until it
        // is first highlighted.
        if (widget->property("hovered").toBool() == shown)
            continue;
        widget->setProperty("hovered", shown);
        // The sheet's hovered rules take effect only when the widget is polished again. The label
        // has a rule of its own and needs this as well as the background.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }
}

void ToolTipsItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void ToolTipsItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ToolTipsItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // A greyed-out row (a server-side action while offline) does nothing.
    if (!m_item.enabled)
        return;
    // The row acts on the press, without waiting for the release.
    emit itemClicked(m_item.actionType);
}

// As a Qt::Popup the window is closed by Qt itself on a press outside it. The button learns of
// that through the hidden signal.
TitleToolTips::TitleToolTips(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TitleToolTips"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(5);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TitleToolTips::setItems(const QList<TitleMenuItem>& items)
{
    // takeAt hands over the layout item but not the widget, so both are released here. The old
    // rows are hidden at once because deleteLater leaves them alive until the event loop runs, and
    // they would otherwise show among the new ones.
    while (QLayoutItem* layoutItem = m_layout->takeAt(0)) {
        if (QWidget* widget = layoutItem->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete layoutItem;
    }
    m_rows.clear();
    for (const TitleMenuItem& item : items) {
        auto* rowWidget = new ToolTipsItem(this);
        rowWidget->setItem(item);
        m_layout->addWidget(rowWidget);
        m_rows << rowWidget;
        connect(rowWidget, &ToolTipsItem::itemClicked, this, &TitleToolTips::itemClicked);
    }
    // Fits the popup to its new rows; without it a shorter list would keep the size of a longer
    // one before it.
    adjustSize();
}

void TitleToolTips::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Sent however the popup was hidden, by code, by Escape or by a press outside, so the button
    // need not tell these cases apart.
    emit hidden();
}

void TitleToolTips::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TitleToolTips::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 100), 1));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRoundedRect(rect(), 2, 2);
}

CustomButton::CustomButton(QWidget* parent)
    : QPushButton(parent)
{
    // The filter sits on the application because the presses it must see while a popup is open are
    // delivered to other objects than this button.
    qApp->installEventFilter(this);
    setStyleSheet(QStringLiteral("QPushButton { font-weight: normal; }QPushButton:checked { font-weight: bold; }"));
    // toggled also fires when code unchecks the button, as showMenu of a neighbouring button does,
    // whereas clicked reports the user's clicks.
    connect(this, &QPushButton::toggled, this, [this](bool checked) {
        if (!checked)
            hidePopup();
    });
    // clicked passes the new state, so a first click opens the menu and a second closes it. This
    // constructor does not make the button checkable; until that is done the state stays false and
    // no menu opens.
    connect(this, &QPushButton::clicked, this, [this](bool checked) {
        if (checked)
            showMenu();
        else
            hidePopup();
    });
}

CustomButton::~CustomButton()
{
    // The popup is a child of the window and not of the button, so it would outlive a button that
    // is destroyed alone.
    delete m_popup;
}

// Hiding the popup unchecks the button through the hidden signal, and unchecking calls this method
// again through toggled. The two tests end that circle, since by then the popup is no longer
// visible and the button no longer checked.
void CustomButton::hidePopup()
{
    if (m_popup && m_popup->isVisible())
        m_popup->hide();
    if (isChecked())
        setChecked(false);
}

void CustomButton::setMenuItems(const QList<TitleMenuItem>& items)
{
    // Takes effect at the next opening; a popup already on the screen keeps its rows.
    m_items = items;
}

void CustomButton::showMenu()
{
    // With nothing to show, the check mark the click has just set is taken back.
    if (m_items.isEmpty()) {
        setChecked(false);
        return;
    }
    // Unchecking the neighbours closes their popups through toggled. The group must not be
    // exclusive: Qt refuses to uncheck the checked button of an exclusive group, and closing a
    // menu relies on that.
    if (QButtonGroup* buttons = group()) {
        for (QAbstractButton* other : buttons->buttons()) {
            if (other != this)
                other->setChecked(false);
        }
    }
    // Built at the first opening and used again afterwards, which is why closing must not delete
    // it.
    if (!m_popup) {
        m_popup = new TitleToolTips(window());
        m_popup->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(m_popup, &TitleToolTips::itemClicked, this, [this](ToolTipsActionType actionType) {
            // The popup closes before the action runs: a modal window the
            // action opens must not leave it standing, or the next press of
            // this button would only close it.
            hidePopup();
            // The action is copied into the lambda, so it does not depend on the row that sent it.
            // With the button as context, the call is dropped if the button is destroyed before
            // the timer fires.
            QTimer::singleShot(0, this, [actionType] { dispatchTitleMenuAction(actionType); });
        });
        connect(m_popup, &TitleToolTips::hidden, this, [this] {
            if (isChecked())
                setChecked(false);
        });
    }
    // The rows are rebuilt at each opening and set before the popup is shown, so it appears with
    // the current items and at its final size.
    m_popup->setItems(m_items);
    setChecked(true);
    // Places the popup 5 pixels below the button: for one 30 pixels high, its top is 35 below the
    // button's top.
    m_popup->move(mapToGlobal(QPoint(0, height() + 5)));
    m_popup->show();
}

bool CustomButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_popup && m_popup->isVisible()) {
        auto* press = static_cast<QMouseEvent*>(event);
        // The press may belong to any widget, so its global position is converted before it is
        // compared with this button.
        const QPoint local = mapFromGlobal(press->globalPosition().toPoint());
        // Qt closes a popup on a press outside it and then replays the press to the widget
        // underneath. On this button the replay would open the menu again right after closing it,
        // so it is switched off there. Elsewhere it stays on, and one click can close this menu
        // and open the next.
        m_popup->setAttribute(Qt::WA_NoMouseReplay, rect().contains(local));
    }
    return QPushButton::eventFilter(watched, event);
}

// Reserves room for the wider of the normal and the bold text, because the checked button turns
// bold and would otherwise shift its neighbours. With 52 pixels normal and 57 bold the content is
// 57 + 12 = 69 wide, to which the style adds its frame.
QSize CustomButton::sizeHint() const
{
    // The style sheet has to be applied before the font is read, or the wrong font is measured.
    ensurePolished();
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    const QFontMetrics normalMetrics(normal);
    const QFontMetrics boldMetrics(bold);
    const int width = qMax(normalMetrics.horizontalAdvance(text()), boldMetrics.horizontalAdvance(text())) + 12;
    const int height = qMax(normalMetrics.height(), boldMetrics.height());
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(width, height), this);
}

QSize CustomButton::minimumSizeHint() const
{
    // A layout short of space therefore cannot squeeze the button below its bold text.
    return sizeHint();
}

void CustomButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // Layouts keep the last size hint until told otherwise, and each of these changes can alter
    // the width of the text.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange
        || event->type() == QEvent::StyleChange)
        updateGeometry();
}
