/*
 * Draws a white bubble whose arrow points at an anchor widget and fills it with the state of the
 * connection. setConnectionStatus sets the texts, their order and a width that fits them;
 * showForAnchor uses that size to choose a side, keep the bubble on the screen and place it.
 * m_arrowSide ties the layout to the painting: both leave the wider margin on the edge that
 * carries the arrow. The constructor fixes the height alone, so a status should be set before the
 * bubble is shown.
 */
#include "modules/main/ServerConnectionPopup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

ServerConnectionPopup::ServerConnectionPopup(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setObjectName(QStringLiteral("ServerConnectionPopup"));
    resize(369, 96);
    setWindowTitle(tr("Server connection status"));
    setStyleSheet(QStringLiteral(
        "#ServerConnectionPopup, #popupFrame { background: transparent; border: none; }"
        "#labelServerIp { color: #888888; font-size: 12px; }"
        "#labelStatus { color: #222222; font-size: 14px; font-weight: 600; }"
        "#labelDescription { color: #888888; font-size: 12px; }"
        "#statusIndicator { min-width: 10px; max-width: 10px; min-height: 10px; max-height: 10px;"
        " border-radius: 5px; background: #888888; }"
        "#statusIndicator[connected=\"true\"] { background: #22C55E; }"));
    m_outer = new QVBoxLayout(this);
    m_outer->setObjectName(QStringLiteral("verticalLayout"));
    m_outer->setSpacing(0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("popupFrame"));
    m_outer->addWidget(frame);
    m_popupLayout = new QVBoxLayout(frame);
    m_popupLayout->setObjectName(QStringLiteral("verticalLayoutPopup"));
    m_popupLayout->setSpacing(2);
    m_popupLayout->setContentsMargins(12, 8, 12, 8);
    m_statusRow = new QHBoxLayout;
    m_statusRow->setObjectName(QStringLiteral("horizontalLayout_status"));
    m_statusRow->setSpacing(8);
    m_indicator = new QWidget(frame);
    m_indicator->setObjectName(QStringLiteral("statusIndicator"));
    m_indicator->setAttribute(Qt::WA_StyledBackground);
    m_indicator->setFixedSize(10, 10);
    m_labelStatus = new QLabel(tr("Disconnected"), frame);
    m_labelStatus->setObjectName(QStringLiteral("labelStatus"));
    m_statusRow->addWidget(m_indicator);
    m_statusRow->addWidget(m_labelStatus);
    m_statusRow->addSpacerItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_popupLayout->addLayout(m_statusRow);
    m_labelDescription = new QLabel(tr("This client computer is not connected to the server."), frame);
    m_labelDescription->setObjectName(QStringLiteral("labelDescription"));
    m_labelDescription->setWordWrap(false);
    m_popupLayout->addWidget(m_labelDescription);
    m_labelServerIp = new QLabel(tr("Last known Server IP: —"), frame);
    m_labelServerIp->setObjectName(QStringLiteral("labelServerIp"));
    m_popupLayout->addWidget(m_labelServerIp);

    // Keeps the corners and the margin around the painted shape see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the bubble must not take the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    applyMargins();
    setFixedHeight(96);
}

void ServerConnectionPopup::applyMargins()
{
    // The arrow's edge gets 20 pixels and the opposite one 12. The sum is 32 on either side, so
    // the fixed height of 96 leaves the same 64 for the content wherever the arrow is.
    const bool arrowAtBottom = m_arrowSide == 1;
    m_outer->setContentsMargins(12, arrowAtBottom ? 12 : 20, 12, arrowAtBottom ? 20 : 12);
}

void ServerConnectionPopup::setConnectionStatus(const QString& serverAddress, bool connected)
{
    // An address of nothing but spaces counts as missing and is shown as a dash.
    const QString address = serverAddress.trimmed();
    const QString shown = address.isEmpty() ? QStringLiteral("—") : address;
    m_labelServerIp->setText(connected ? tr("Server IP: %1").arg(shown) : tr("Last known Server IP: %1").arg(shown));
    m_indicator->setProperty("connected", connected);
    // Style sheet rules that test a property are matched when the widget is polished. Without this
    // pair the dot would keep its former colour.
    m_indicator->style()->unpolish(m_indicator);
    m_indicator->style()->polish(m_indicator);
    m_indicator->update();
    m_labelStatus->setText(connected ? tr("Connected") : tr("Disconnected"));
    m_labelDescription->setText(connected ? tr("This client computer is connected to the server.")
                                          : tr("This client computer is not connected to the server."));
    // Taking both labels out and adding them again sets their order: connected shows the address
    // first, disconnected the description first. removeWidget does not delete a label, which stays
    // a child of the frame.
    m_popupLayout->removeWidget(m_labelDescription);
    m_popupLayout->removeWidget(m_labelServerIp);
    if (connected) {
        m_popupLayout->addWidget(m_labelServerIp);
        m_popupLayout->addWidget(m_labelDescription);
    } else {
        m_popupLayout->addWidget(m_labelDescription);
        m_popupLayout->addWidget(m_labelServerIp);
    }
    applyMargins();
    updateWidth();
}

void ServerConnectionPopup::updateWidth()
{
    // The font sizes come from the style sheet and apply only once a label is polished; measuring
    // earlier would use the default font.
    for (QWidget* label : {static_cast<QWidget*>(m_labelStatus), static_cast<QWidget*>(m_labelDescription),
                           static_cast<QWidget*>(m_labelServerIp)})
        label->ensurePolished();
    // The widest of the three lines decides. With a status text of 70 pixels the first line needs
    // 10 + 70 + 8 = 88; if the description needs 260, the window becomes 260 + 24 + 24 = 308 wide.
    int width = qMax(m_indicator->minimumWidth(), 10)
                + QFontMetrics(m_labelStatus->font()).horizontalAdvance(m_labelStatus->text()) + m_statusRow->spacing();
    width = qMax(width, QFontMetrics(m_labelDescription->font()).horizontalAdvance(m_labelDescription->text()));
    width = qMax(width, QFontMetrics(m_labelServerIp->font()).horizontalAdvance(m_labelServerIp->text()));
    const QMargins inner = m_popupLayout->contentsMargins();
    const QMargins outer = m_outer->contentsMargins();
    setFixedWidth(width + inner.left() + inner.right() + outer.left() + outer.right());
}

void ServerConnectionPopup::showForAnchor(QWidget* anchor)
{
    if (!anchor)
        return;
    applyMargins();
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    const QPoint centre = anchor->mapToGlobal(anchor->rect().center());
    QRect area;
    // Prefers the screen under the anchor's centre, then the one Qt assigns to the anchor, and
    // last a rectangle at the anchor itself.
    if (QScreen* screen = QGuiApplication::screenAt(centre))
        area = screen->availableGeometry();
    else if (QScreen* own = anchor->screen())
        area = own->availableGeometry();
    else
        area = QRect(topLeft, size());

    // QRect::bottom() is one less than the true edge, hence the + 1. On an area from 0 to 1040, an
    // anchor at y 950 with height 30 would need 950 + 30 + 96 + 2 = 1078 below, so the bubble goes
    // above, at 950 - 96 - 2 = 852.
    const bool above = area.bottom() + 1 < topLeft.y() + anchor->height() + height() + 2;
    const int side = above ? 1 : 0;
    if (side != m_arrowSide) {
        m_arrowSide = side;
        applyMargins();
    }
    int y = above ? topLeft.y() - height() - 2 : topLeft.y() + anchor->height() + 2;
    // The upper limit is applied last, so a bubble taller than the area keeps its top edge
    // visible.
    y = qMax(qMin(y, area.bottom() - height() + 1), area.top());
    // 34 is the 12-pixel side margin plus the 22 pixels from the body's edge to the arrow tip,
    // which puts the tip on the anchor's centre line.
    int x = centre.x() - 34;
    x = qMax(qMin(x, area.right() + 1 - width()), area.left());
    move(x, y);
    show();
    raise();
}

void ServerConnectionPopup::paintEvent(QPaintEvent*)
{
    const bool arrowAtTop = m_arrowSide == 0;
    // The offsets repeat those of applyMargins and have to change together with them, or the
    // labels leave the painted body.
    const QRectF body(12, arrowAtTop ? 20 : 12, width() - 24, height() - 32);
    QPainterPath shape;
    shape.addRoundedRect(body, 10, 10);
    const qreal tipX = body.left() + 22;
    QPolygonF arrow;
    // The base of the arrow lies one pixel inside the body, so that uniting the two paths leaves
    // no seam; the tip reaches 8 pixels out into the wider margin.
    if (arrowAtTop)
        arrow << QPointF(tipX - 7, body.top() + 1) << QPointF(tipX, body.top() - 8) << QPointF(tipX + 7, body.top() + 1);
    else
        arrow << QPointF(tipX - 7, body.bottom() - 1) << QPointF(tipX, body.bottom() + 8)
              << QPointF(tipX + 7, body.bottom() - 1);
    QPainterPath triangle;
    triangle.addPolygon(arrow);
    triangle.closeSubpath();
    shape = shape.united(triangle);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Four faint copies, shifted down by 4 to 1 pixels, add up to a soft shadow that is darkest
    // next to the bubble. They are painted first so that the white body covers their inner part.
    for (int offset : {4, 3, 2, 1})
        painter.fillPath(shape.translated(0, offset), QColor(0, 0, 0, 8));
    painter.setPen(QPen(QColor(230, 230, 230), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(shape);
}
