#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The speech bubble beside the server address on the dashboard: whether
// this computer is connected to the server. It takes no input.
class ServerConnectionPopup : public QWidget
{
    Q_OBJECT
public:
    explicit ServerConnectionPopup(QWidget* parent = nullptr);

    void setConnectionStatus(const QString& serverAddress, bool connected);
    void showForAnchor(QWidget* anchor);
    // 0: arrow at the top edge (below the anchor); 1: at the bottom (above).
    int arrowSide() const { return m_arrowSide; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyMargins();
    void updateWidth();

    int m_arrowSide = 0;
    QVBoxLayout* m_outer = nullptr;
    QVBoxLayout* m_popupLayout = nullptr;
    QHBoxLayout* m_statusRow = nullptr;
    QWidget* m_indicator = nullptr;
    QLabel* m_labelStatus = nullptr;
    QLabel* m_labelDescription = nullptr;
    QLabel* m_labelServerIp = nullptr;
};
