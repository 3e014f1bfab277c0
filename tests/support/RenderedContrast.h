#pragma once

// Legibility of rendered text: the colour most of an area shows is taken as
// its background, the pixel farthest from it as the ink of its text, and the
// two are compared by their contrast ratio (1 for the same colour, 21 for
// black on white).
#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace tessara::test {

inline double relativeLuminance(const QColor& color)
{
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline QColor backgroundOf(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return QColor::fromRgb(best);
}

inline QColor inkOf(const QImage& image, const QRect& area)
{
    const QColor background = backgroundOf(image, area);
    const QRect clipped = area.intersected(image.rect());
    QColor ink = background;
    double farthest = 1.0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor pixel = QColor::fromRgb(image.pixel(x, y) | 0xff000000u);
            const double ratio = contrastRatio(pixel, background);
            if (ratio > farthest) {
                farthest = ratio;
                ink = pixel;
            }
        }
    }
    return ink;
}

// The contrast of the text drawn in the area against the area's background.
inline double textContrast(const QImage& image, const QRect& area)
{
    return contrastRatio(inkOf(image, area), backgroundOf(image, area));
}

// Opens the combo box, highlights the row as the mouse over it does, and
// gives the contrast of that row's text as the open list shows it.
inline double highlightedRowContrast(QComboBox* combo, int row)
{
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(combo->model()->index(row, combo->modelColumn()));
    QCoreApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    const QRect rect = view->visualRect(view->currentIndex());
    const double contrast = textContrast(image, rect.adjusted(1, 1, -1, -1));
    combo->hidePopup();
    QCoreApplication::processEvents();
    return contrast;
}

}  // namespace tessara::test
