/*
 * Lets the user pick a pen colour in Qt's colour dialog and remembers its custom colours in the
 * settings. The custom slots belong to QColorDialog itself and are shared by the whole
 * application, so pickPenColor loads them before the dialog opens and saves them after it closes.
 */
#include "modules/clinic/ClinicPenColorPicker.h"

#include "app/AppSettings.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace {

const QString kCustomColorsKey = QStringLiteral("clinic_pen_custom_colors");

const QString kOkStyle = QStringLiteral(
    "QPushButton {  min-width: 52px;  min-height: 24px;  padding: 2px 10px;  font-size: 12px;  border: none;  "
    "border-radius: 4px;  background: #0078D4;  color: #FFFFFF;}QPushButton:hover {  background: #106EBE;}"
    "QPushButton:pressed {  background: #005A9E;}");
const QString kCancelStyle = QStringLiteral(
    "QPushButton {  min-width: 52px;  min-height: 24px;  padding: 2px 10px;  font-size: 12px;  border: 1px solid "
    "#CCCCCC;  border-radius: 4px;  background: #FFFFFF;  color: #333333;}QPushButton:hover {  background: #F5F5F5;  "
    "border-color: #999999;}QPushButton:pressed {  background: #EEEEEE;}");

void styleButton(QPushButton* button, const QString& style)
{
    // QDialogButtonBox::button returns null for a button the box does not have.
    if (!button)
        return;
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(52, 24);
    button->setStyleSheet(style);
}

// Puts the chosen colour first: from its own slot when it has one, else
// pushing the oldest colour out of slot 15.
void promoteToFirstSlot(const QColor& chosen)
{
    const int count = QColorDialog::customCount();
    // Stays at the last slot when the colour is not found, so the shift below drops that one.
    int found = count - 1;
    for (int i = 0; i < count; ++i) {
        if (QColorDialog::customColor(i) == chosen) {
            found = i;
            break;
        }
    }
    // Runs downwards so that each slot is copied before it is overwritten. With A B C D and C
    // chosen, the result is C A B D.
    for (int i = found; i > 0; --i)
        QColorDialog::setCustomColor(i, QColorDialog::customColor(i - 1));
    QColorDialog::setCustomColor(0, chosen);
}

}  // namespace

QList<QColor> defaultPenPalette()
{
    return {QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(0, 0, 255),     QColor(255, 255, 0),
            QColor(255, 128, 0),   QColor(0, 255, 255),   QColor(255, 0, 255),   QColor(0, 0, 0),
            QColor(255, 105, 180), QColor(128, 0, 128),   QColor(0, 128, 128),   QColor(128, 128, 128),
            QColor(139, 69, 19),   QColor(255, 165, 0),   QColor(0, 100, 0),     QColor(255, 255, 255)};
}

void loadCustomPenColors()
{
    const QStringList stored = AppSettings::instance().value(kCustomColorsKey).toStringList();
    const int count = QColorDialog::customCount();
    // A missing list or one of another length is discarded whole in favour of the default palette.
    if (stored.size() != count) {
        const QList<QColor> palette = defaultPenPalette();
        for (int i = 0; i < count && i < palette.size(); ++i)
            QColorDialog::setCustomColor(i, palette.at(i));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const QColor color = QColor::fromString(stored.at(i));
        // An unreadable entry leaves its slot as it was.
        if (color.isValid())
            QColorDialog::setCustomColor(i, color);
    }
}

void saveCustomPenColors()
{
    QStringList names;
    const int count = QColorDialog::customCount();
    // Writes every slot, because loading accepts only a list of exactly that length. HexRgb drops
    // the alpha value.
    for (int i = 0; i < count; ++i)
        names.append(QColorDialog::customColor(i).name(QColor::HexRgb));
    AppSettings::instance().setValue(kCustomColorsKey, names);
}

void styleDialogButtons(QDialog* dialog)
{
    if (!dialog)
        return;
    auto* box = dialog->findChild<QDialogButtonBox*>();
    if (!box)
        return;
    if (QLayout* layout = box->layout()) {
        layout->setContentsMargins(8, 4, 8, 8);
        layout->setSpacing(6);
    }
    styleButton(box->button(QDialogButtonBox::Ok), kOkStyle);
    styleButton(box->button(QDialogButtonBox::Cancel), kCancelStyle);
}

// Returns an invalid colour when the user cancels, so callers must check isValid. An invalid
// current colour starts the dialog at red.
QColor pickPenColor(QWidget* parent, const QColor& current, const QString& title)
{
    loadCustomPenColors();
    QPointer<QColorDialog> dialog = new QColorDialog(current.isValid() ? current : QColor(Qt::red), parent);
    // Must come before styleDialogButtons: a native dialog would not show the Qt button box styled
    // there.
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(title);
    styleDialogButtons(dialog);
    const int result = dialog->exec();
    // The dialog may have gone with its parent while it ran.
    const QColor selected = dialog ? dialog->selectedColor() : QColor();
    delete dialog.data();
    // Also runs after a cancel, so custom colours edited in the dialog are kept.
    saveCustomPenColors();
    if (result != QDialog::Accepted)
        return {};
    if (selected.isValid())
        promoteToFirstSlot(selected);
    // Saves again because the promotion has changed the slot order.
    saveCustomPenColors();
    return selected;
}
