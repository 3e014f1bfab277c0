#pragma once

#include <QLabel>
#include <QPixmap>

// A label that shows its picture as large as fits, keeping its shape, and
// sharp on high-density screens.
class AspectRatioPixmapLabel : public QLabel {
    Q_OBJECT
public:
    explicit AspectRatioPixmapLabel(QWidget* parent = nullptr);

    void setSourcePixmap(const QPixmap& pixmap);
    QPixmap sourcePixmap() const { return m_source; }
    void updateScaledPixmap();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPixmap m_source;
};
