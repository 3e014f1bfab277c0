// The pen colour dialog's custom colours as a most-recent-first list kept in
// "clinic_pen_custom_colors": defaults, moving a chosen colour to the front,
// dropping the oldest, unparsable entries, and the dialog's button styles.
#include "app/AppSettings.h"
#include "modules/clinic/ClinicPenColorPicker.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// The tests seed and read this setting directly, so the name has to match the one the picker loads
// and saves under; otherwise they would check a list the picker never touches.
const QString kKey = QStringLiteral("clinic_pen_custom_colors");

// Reads the settings instead of the dialog's slots, so a comparison with it proves that the list
// was really saved.
QStringList stored()
{
    return AppSettings::instance().value(kKey).toStringList();
}

// QColor::name() gives lower-case #rrggbb, so QColor(0x12, 0x34, 0x56) becomes "#123456". Expected
// values are written in the same form.
QStringList names(const QList<QColor>& colors)
{
    QStringList out;
    for (const QColor& color : colors)
        out.append(color.name());
    return out;
}

// Answers the next colour dialog once it runs: with a colour to accept, or
// cancelled when the colour is invalid. `seen` gets the slots it showed.
void answerNextDialog(const QColor& choose, QStringList* seen = nullptr, bool* styled = nullptr)
{
    // The colour dialog blocks its caller in a nested event loop, so the answer is queued
    // beforehand and runs inside that loop. `seen` and `styled` are captured as pointers and must
    // outlive the dialog call.
    QTimer::singleShot(0, [choose, seen, styled] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // The active modal widget may be missing or of another type; a visible colour dialog
            // among the top-level windows is then taken instead.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<QColorDialog*>(widget); found && found->isVisible())
                    dialog = found;
        }
        // Going on without a dialog would leave a later one waiting for an answer that never
        // comes, so the run is aborted.
        if (!dialog)
            qFatal("no colour dialog open");
        if (seen) {
            // The slots are read before the dialog is answered, because accepting a colour
            // reorders them.
            for (int i = 0; i < QColorDialog::customCount(); ++i)
                seen->append(QColorDialog::customColor(i).name());
        }
        if (styled) {
            // A missing button box or button makes `styled` false: the null checks come first in
            // the condition, so nothing is dereferenced after them.
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QPushButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
            QPushButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
            *styled = ok && cancel && ok->styleSheet().contains(QStringLiteral("background: #0078D4;")) &&
                      cancel->styleSheet().contains(QStringLiteral("border: 1px solid #CCCCCC;")) &&
                      ok->cursor().shape() == Qt::PointingHandCursor &&
                      cancel->cursor().shape() == Qt::PointingHandCursor && ok->minimumWidth() >= 52 &&
                      ok->minimumHeight() >= 24 && box->layout()->spacing() == 6 &&
                      box->layout()->contentsMargins() == QMargins(8, 4, 8, 8);
        }
        if (choose.isValid()) {
            // The colour has to be current before accept(), which takes the current colour as the
            // selected one.
            dialog->setCurrentColor(choose);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

}  // namespace

class TestClinicPenColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // An empty list stands for nothing stored.
        AppSettings::instance().setValue(kKey, QStringList());
        // The slots are process-wide: start every case from another state.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, QColor(1, 2, 3));
    }

    void nothingStoredShowsDefaultsAndStoresThemEvenOnCancel()
    {
        QStringList seen;
        bool styled = false;
        answerNextDialog(QColor(), &seen, &styled);
        const QColor result = pickPenColor(nullptr, QColor(), QStringLiteral("Select Color"));
        QVERIFY(!result.isValid());
        QCOMPARE(seen, names(defaultPenPalette()));
        QVERIFY(styled);
        const QStringList saved = stored();
        QCOMPARE(saved.size(), 16);
        // The comparison with defaultPenPalette() would hold for whatever palette that function
        // returns; this literal pins its first entry to red.
        QCOMPARE(saved.first(), QStringLiteral("#ff0000"));
        QCOMPARE(saved, names(defaultPenPalette()));
    }

    void chosenColourMovesToTheFront_data()
    {
        QTest::addColumn<QColor>("choice");
        QTest::addColumn<QStringList>("expected");
        const QStringList palette = names(defaultPenPalette());
        QStringList fromSlot5 = palette;
        // Moving slot 5 to the front shifts slots 0 to 4 to 1 to 5, while slots 6 to 15 stay where
        // they are.
        fromSlot5.move(5, 0);
        QTest::newRow("slot 5") << defaultPenPalette().at(5) << fromSlot5;
        QTest::newRow("slot 0 stays") << defaultPenPalette().at(0) << palette;
        QStringList fresh = palette;
        // The last entry goes before the new one is added, so the list keeps its 16 entries.
        fresh.removeLast();
        fresh.prepend(QStringLiteral("#123456"));
        QTest::newRow("new colour drops slot 15") << QColor(0x12, 0x34, 0x56) << fresh;
    }

    void chosenColourMovesToTheFront()
    {
        QFETCH(QColor, choice);
        QFETCH(QStringList, expected);
        AppSettings::instance().setValue(kKey, names(defaultPenPalette()));
        answerNextDialog(choice);
        const QColor result = pickPenColor(nullptr, Qt::red, QStringLiteral("Select Color"));
        QCOMPARE(result, choice);
        QCOMPARE(stored(), expected);
        // The process-wide slots must follow the new order as well, not just the stored list.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(QColorDialog::customColor(i).name(), expected.at(i));
    }

    void unparsableEntryKeepsItsSlot()
    {
        // A colour unlike the one from init(): 10, 20, 30 is #0a141e in hex, which slot 3 must
        // still show after the load.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, QColor(10, 20, 30));
        QStringList list = names(defaultPenPalette());
        list[3] = QStringLiteral("not a colour");
        AppSettings::instance().setValue(kKey, list);
        loadCustomPenColors();
        QCOMPARE(QColorDialog::customColor(3).name(), QStringLiteral("#0a141e"));
        QCOMPARE(QColorDialog::customColor(2).name(), names(defaultPenPalette()).at(2));
        // Saving writes the slots back, so the unreadable text is replaced by the colour that held
        // its place.
        saveCustomPenColors();
        QCOMPARE(stored().at(3), QStringLiteral("#0a141e"));
    }

    void wrongLengthGivesTheDefaults()
    {
        // The single entry is a readable colour, yet it must not reach slot 0: with the wrong
        // number of entries the list is dropped as a whole.
        AppSettings::instance().setValue(kKey, QStringList{QStringLiteral("#000000")});
        loadCustomPenColors();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QCOMPARE(QColorDialog::customColor(i), defaultPenPalette().at(i));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it.
TESSARA_TEST_MAIN(TestClinicPenColorPicker)
#include "test_clinic_pen_color_picker.moc"
