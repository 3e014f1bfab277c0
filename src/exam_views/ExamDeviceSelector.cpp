/*
 * Builds a frameless dialog with three device tiles and reports the picked one through a signal.
 * buildForm lays out the title bar and fills m_tiles with the help of makeTile; the constructor
 * then wires what it finds there, so buildForm has to run first. A click reaches choose by one of
 * two routes, the picture button's clicked signal or the event filter on the tile around it.
 * choose emits the device name and then has the dialog closed.
 */
#include "exam_views/ExamDeviceSelector.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Turns a size in screen pixels into the logical size that covers as many pixels at the given
// ratio: 74 at 1.5 gives 49.33 and so 49, 131 at 2 gives 65.5 and so 66. The ratio must not be
// zero; the constructor calls this only with one above 1.
int scaledDown(int size, qreal ratio)
{
    // std::lround rounds halves away from zero.
    return int(std::lround(size / ratio));
}

}  // namespace

ExamDeviceSelector::ExamDeviceSelector(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    // Creates m_closeButton and the tiles, which the connections further down dereference.
    buildForm();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Without an agent the dialog just keeps its plain frame. The style is read, changed and
    // written back, so the fields not named here keep the values they had.
    if (RoundedWindow::RoundedWindowAgent* agent = roundedWindowAgent()) {
        RoundedWindowStyle style = agent->windowStyle();
        style.cornerStyle = 1;
        style.cornerRadius = 10;
        style.roundedCorners = 15;
        style.shadowMode = 1;
        style.shadowSize = 30;
        style.shadowColor = QColor(0, 0, 0, 100);
        agent->setWindowStyle(style);
    }

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    for (const Tile& tile : std::as_const(m_tiles)) {
        // The lambda below keeps its own copy of the name and so does not depend on the list
        // element the loop refers to.
        const QString device = tile.device;
        connect(tile.button, &QPushButton::clicked, this, [this, device] { choose(device); });
        // The button handles clicks on the picture itself. The rest of the tile goes through
        // eventFilter, and the label lets the mouse through, so that a click on the name lands on
        // the tile widget as well.
        tile.widget->installEventFilter(this);
        tile.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    const QScreen* screen = QGuiApplication::primaryScreen();
    // On a scaled screen the icon sizes given in buildForm are replaced by smaller logical ones.
    // The indexes follow the order in which buildForm appends the tiles, so a reordering there has
    // to be repeated here. At a ratio of 2 the third tile's 161 x 143 becomes 81 x 72.
    if (screen && screen->devicePixelRatio() > 1.0) {
        const qreal r = screen->devicePixelRatio();
        m_tiles[0].button->setIconSize(QSize(scaledDown(74, r), scaledDown(132, r)));
        m_tiles[1].button->setIconSize(QSize(scaledDown(131, r), scaledDown(127, r)));
        m_tiles[2].button->setIconSize(QSize(scaledDown(161, r), scaledDown(143, r)));
    }
}

ExamDeviceSelector::~ExamDeviceSelector() = default;

void ExamDeviceSelector::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ExamDeviceSelector"));
    resize(611, 280);
    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setObjectName(QStringLiteral("verticalLayoutRoot"));
    rootLayout->setSpacing(0);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("rootView"));
    // The selector names the object, so the border and the radius stay on this widget and are not
    // passed on to the widgets inside it.
    m_rootView->setStyleSheet(
        QStringLiteral("#rootView {\n    background: #F5F5F5;\n    border-radius: 10px;\n    border: 1px solid #cccccc;\n}"));
    rootLayout->addWidget(m_rootView);
    auto* layout = new QVBoxLayout(m_rootView);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_titleWidget = new QWidget(m_rootView);
    m_titleWidget->setObjectName(QStringLiteral("titleWidget"));
    m_titleWidget->setFixedHeight(40);
    m_titleWidget->setStyleSheet(QStringLiteral("#titleWidget {\n    background-color: #3185C7;\n"
                                                "    border-top-left-radius: 10px;\n    border-top-right-radius: 10px;\n}"));
    auto* titleLayout = new QHBoxLayout(m_titleWidget);
    titleLayout->setObjectName(QStringLiteral("titleLayout"));
    titleLayout->setSpacing(10);
    // No right margin, so that the close button reaches the edge of the title bar; its own 10px
    // corner radius then follows the rounded corner of the bar.
    titleLayout->setContentsMargins(12, 0, 0, 0);
    auto* logo = new QLabel(m_titleWidget);
    logo->setObjectName(QStringLiteral("logoLabel"));
    logo->setFixedSize(24, 24);
    logo->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
    titleLayout->addWidget(logo);
    auto* title = new QLabel(m_titleWidget);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setStyleSheet(QStringLiteral("font-size: 14px; color: #FFFFFF;"));
    title->setText(tr("Device select"));
    titleLayout->addWidget(title);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_closeButton = new QPushButton(m_titleWidget);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFixedSize(40, 38);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton {\n    border-top-right-radius: 10px;\n    border: none;\n    background: transparent;\n"
        "    qproperty-icon: url(:/images/icon_main_close.png);\n}\nQPushButton:hover {\n"
        "    background: rgba(0, 0, 0, 0.3);\n}"));
    titleLayout->addWidget(m_closeButton);
    layout->addWidget(m_titleWidget);

    auto* content = new QWidget(m_rootView);
    content->setObjectName(QStringLiteral("contentWidget"));
    // This sheet reaches down to the tiles: their labels take the 22px font from here and their
    // buttons lose their border, which is why makeTile sets neither.
    content->setStyleSheet(QStringLiteral(
        "QWidget {\n    font-size: 22px;\n    color: #000000;\n    background: transparent;\n    border: none;\n}\n"
        "QWidget:disabled {\n    color: #cccccc;\n}\nQPushButton {\n    border: none;\n    background: transparent;\n}"));
    auto* devices = new QHBoxLayout(content);
    devices->setObjectName(QStringLiteral("deviceLayout"));
    devices->setSpacing(0);
    devices->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);

    // The order of these calls is the order of the tiles from left to right. last() is the tile
    // just appended; its label is set here, with a literal in tr, so that each name can be
    // translated.
    m_tiles.append(makeTile(content, QStringLiteral("nimbrel"), QStringLiteral(":/images/device_nimbrel.png"),
                            QSize(161, 143)));
    m_tiles.last().label->setText(tr("Nimbrel"));
    m_tiles.append(makeTile(content, QStringLiteral("orvanta"), QStringLiteral(":/images/device_orvanta.png"),
                            QSize(131, 127)));
    m_tiles.last().label->setText(tr("Orvanta"));
    m_tiles.append(makeTile(content, QStringLiteral("corbelle"), QStringLiteral(":/images/device_corbelle.png"),
                            QSize(161, 143)));
    m_tiles.last().label->setText(tr("Corbelle"));
    for (const Tile& tile : std::as_const(m_tiles))
        devices->addWidget(tile.widget);
}

// Derives all names of a tile from the lower-case one: "nimbrel" gives nimbrelWidget,
// nimbrelLayout, btnNimbrel and labelNimbrel, and "Nimbrel" as the device that choose emits. The
// widgets belong to the parent through Qt's ownership; the returned Tile only points to them.
ExamDeviceSelector::Tile ExamDeviceSelector::makeTile(QWidget* parent, const QString& name, const QString& picture,
                                                      QSize iconSize)
{
    Tile tile;
    const QString capitalised = name.left(1).toUpper() + name.mid(1);
    tile.device = capitalised;
    tile.widget = new QWidget(parent);
    tile.widget->setObjectName(name + QStringLiteral("Widget"));
    tile.widget->setAttribute(Qt::WA_StyledBackground);
    tile.widget->setStyleSheet(QStringLiteral("#%1Widget:hover { background : #cccccc; }").arg(name));
    auto* layout = new QVBoxLayout(tile.widget);
    layout->setObjectName(name + QStringLiteral("Layout"));
    layout->setSpacing(5);
    tile.button = new QPushButton(tile.widget);
    tile.button->setObjectName(QStringLiteral("btn") + capitalised);
    tile.button->setIcon(QIcon(picture));
    tile.button->setIconSize(iconSize);
    layout->addWidget(tile.button);
    tile.label = new QLabel(tile.widget);
    tile.label->setObjectName(QStringLiteral("label") + capitalised);
    tile.label->setAlignment(Qt::AlignCenter);
    layout->addWidget(tile.label);
    return tile;
}

// Makes the tile area around the button act like a button. The left press is swallowed, and the
// choice is made on the release, provided the pointer is still inside the tile; dragging off
// before letting go chooses nothing. Other buttons and other events leave the loop and go to the
// base class.
bool ExamDeviceSelector::eventFilter(QObject* watched, QEvent* event)
{
    for (const Tile& tile : std::as_const(m_tiles)) {
        if (watched != tile.widget)
            continue;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            break;
        // The cast relies on the type check just above, which lets only mouse presses and releases
        // through.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (type == QEvent::MouseButtonRelease && tile.widget->rect().contains(mouse->position().toPoint()))
            choose(tile.device);
        return true;
    }
    return CommonWidget<QDialog>::eventFilter(watched, event);
}

void ExamDeviceSelector::choose(const QString& device)
{
    // The emitted value is the device's own name, whatever the language.
    emit deviceSelected(device);
    // The close waits for the next turn of the event loop, so the mouse handling that led here is
    // over before the dialog goes. If the dialog is destroyed before that, the timer call is
    // dropped with it.
    QTimer::singleShot(0, this, &QDialog::close);
}
