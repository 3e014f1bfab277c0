// The "Device Binding" window offscreen: the tabs, the table's cells and
// buttons as the binding host feeds it.
#include "modules/binding/DeviceBindingWidget.h"

#include "support/ShippedLanguages.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>

// Feeds hand-built device lists to a DeviceBindingWidget and checks what its table then shows and
// which requests its buttons emit. The free functions build a device or reach into one table cell
// by row and fixed column: 0 for the SSID, 1 for the status, 3 for the action. Each test makes its
// own dialog, so no state passes between tests. A new dialog is on the light tab, so tests about
// cameras call showNmbTab before they read rows. The metatype declaration lets a whole
// ProbedDevice be a column of a data-driven test.
Q_DECLARE_METATYPE(ProbedDevice)

namespace {

// Kind 1 is what puts a device on the PLX-100 tab. The id is also used as the address, and the
// name goes into ssid, the text by which tests tell rows apart. Fields not set here keep the
// defaults of ProbedDevice.
ProbedDevice light(const QString& id, const QString& name = QStringLiteral("PLX-100"))
{
    ProbedDevice device;
    device.kind = 1;
    device.deviceId = id;
    device.model = QStringLiteral("PLX-100");
    device.ssid = name;
    device.connType = QStringLiteral("bt");
    device.address = id;
    device.bindState = QStringLiteral("unbound");
    return device;
}

// Kind 0 marks a camera. The model is a parameter so that a test can give one that contradicts the
// kind. The address is a host and port, not an id as it is for a light.
ProbedDevice camera(const QString& id, const QString& model = QStringLiteral("NMB-100"))
{
    ProbedDevice device;
    device.kind = 0;
    device.deviceId = id;
    device.model = model;
    device.ssid = QStringLiteral("SN-CAM");
    device.connType = QStringLiteral("usb");
    device.address = QStringLiteral("127.0.0.1:8080");
    device.bindState = QStringLiteral("unbound");
    return device;
}

QTableWidget* tableOf(const DeviceBindingWidget& dialog)
{
    return dialog.ui().deviceTable;
}

// The button sits inside a container widget in column 3, hence the child search. The result is
// null when the row has no such cell or the cell has no button. Fetch it again after each state
// change, since the dialog may have replaced the button.
QPushButton* actionButton(const DeviceBindingWidget& dialog, int row)
{
    QWidget* cell = tableOf(dialog)->cellWidget(row, 3);
    return cell ? cell->findChild<QPushButton*>() : nullptr;
}

// Joins the texts of the cell's labels with spaces, so labels "Bound" and "Online" read as "Bound
// Online". Labels without text are skipped, as they would add stray spaces to the result.
QString statusText(const DeviceBindingWidget& dialog, int row)
{
    QWidget* cell = tableOf(dialog)->cellWidget(row, 1);
    if (!cell)
        return {};
    QStringList texts;
    for (QLabel* label : cell->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char(' '));
}

// Finds the label by its object name. A missing cell or label gives an empty string, so a colour
// check on it fails instead of crashing.
QString boundLabelStyle(const DeviceBindingWidget& dialog, int row)
{
    QWidget* cell = tableOf(dialog)->cellWidget(row, 1);
    QLabel* label = cell ? cell->findChild<QLabel*>(QStringLiteral("boundLabel")) : nullptr;
    return label ? label->styleSheet() : QString();
}

// A failed QCOMPARE returns from this helper only. The calling test is marked as failed but runs
// on, still reading whichever tab is current.
void showNmbTab(DeviceBindingWidget& dialog)
{
    QTest::mouseClick(dialog.ui().tabNmb100, Qt::LeftButton);
    QCOMPARE(dialog.currentModel(), QStringLiteral("NMB-100"));
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data isn't a test itself: it supplies
// the rows for the slot of the same name, which then runs once per row.
class TestDeviceBindingWidget : public QObject
{
    Q_OBJECT
private slots:
    void newDialogShowsTheEmptyLightTab();
    void equalListDoesNotRebuild();
    void camerasAndLightsGoToTheirTabs();
    void ssidToolTipIsTheId();
    void stateCells_data();
    void stateCells();
    void busyDisablesTabsAndActions();
    void enabledButtonsEmitTheirRequest();
    void lastConnected_data();
    void lastConnected();
    void actionTextsAreNotCut_data();
    void actionTextsAreNotCut();
};

void TestDeviceBindingWidget::newDialogShowsTheEmptyLightTab()
{
    DeviceBindingWidget dialog;
    QCOMPARE(dialog.currentModel(), QStringLiteral("PLX-100"));
    QVERIFY(dialog.ui().tabPlx100->isChecked());
    QVERIFY(!dialog.ui().tabNmb100->isChecked());
    QTableWidget* table = tableOf(dialog);
    QCOMPARE(table->columnCount(), 4);
    // An empty list still gives one row, a placeholder spanning all four columns, so a row count
    // of 1 alone doesn't mean that a device is listed.
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(table->item(0, 0));
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("No device available"));
    QCOMPARE(table->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table->columnSpan(0, 0), 4);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Device SSID"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Action"));
    QCOMPARE(dialog.ui().titleLabel->text(), QStringLiteral("Device Binding"));
}

void TestDeviceBindingWidget::equalListDoesNotRebuild()
{
    DeviceBindingWidget dialog;
    const QList<ProbedDevice> list{light(QStringLiteral("0a:00:00:00:00:0a"))};
    dialog.setDevices(list);
    // QPointer turns null when the cell is deleted. A plain pointer could compare equal by chance
    // if a rebuilt cell landed at the same address.
    QPointer<QWidget> ssidCell = tableOf(dialog)->cellWidget(0, 0);
    QVERIFY(ssidCell);
    dialog.setDevices(list);
    QCOMPARE(tableOf(dialog)->cellWidget(0, 0), ssidCell.data());

    // Any one field differing rebuilds, here the last of them.
    QList<ProbedDevice> changed = list;
    changed[0].temporaryId = true;
    dialog.setDevices(changed);
    QVERIFY(tableOf(dialog)->cellWidget(0, 0) != ssidCell.data());
}

void TestDeviceBindingWidget::camerasAndLightsGoToTheirTabs()
{
    DeviceBindingWidget dialog;
    // A camera whatever its model text, even a light module's.
    dialog.setDevices({camera(QStringLiteral("A4:5E:60:C2:10:01"), QStringLiteral("PLX-100")),
                       light(QStringLiteral("0A:00:00:00:00:0A"), QStringLiteral("PLX-A")),
                       light(QStringLiteral("0B:00:00:00:00:0B"), QStringLiteral("PLX-B"))});
    // Three devices went in, but only the two lights count here, and they keep the order of the
    // list.
    QCOMPARE(tableOf(dialog)->rowCount(), 2);
    // Looks the cell up on each call, because switching tabs fills the table with other rows.
    auto ssid = [&](int row) {
        return tableOf(dialog)->cellWidget(row, 0)->findChild<QLabel*>()->text();
    };
    QCOMPARE(ssid(0), QStringLiteral("PLX-A"));
    QCOMPARE(ssid(1), QStringLiteral("PLX-B"));
    showNmbTab(dialog);
    QCOMPARE(tableOf(dialog)->rowCount(), 1);
    QCOMPARE(ssid(0), QStringLiteral("SN-CAM"));
}

void TestDeviceBindingWidget::ssidToolTipIsTheId()
{
    DeviceBindingWidget dialog;
    ProbedDevice lamp = light(QStringLiteral("plx-id"));
    // The address differs from the device id here, which shows that a light's tip comes from its
    // address, while the camera's comes from its deviceId. Both are trimmed and put in upper case.
    lamp.address = QStringLiteral(" 0a:bc:00:00:00:0d ");
    ProbedDevice cam = camera(QStringLiteral(" a4:5e:60:c2:10:01 "));
    dialog.setDevices({lamp, cam});
    auto tip = [&] { return tableOf(dialog)->cellWidget(0, 0)->findChild<QLabel*>()->toolTip(); };
    QCOMPARE(tip(), QStringLiteral("0A:BC:00:00:00:0D"));
    showNmbTab(dialog);
    QCOMPARE(tip(), QStringLiteral("A4:5E:60:C2:10:01"));
}

void TestDeviceBindingWidget::stateCells_data()
{
    QTest::addColumn<ProbedDevice>("device");
    QTest::addColumn<bool>("nmbTab");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("colour");  // of "Bound", or empty
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");

    // An unidentified camera reads "Unavailable". The unidentified light below still reads
    // "Available", yet neither can be bound.
    ProbedDevice fallback = camera(QStringLiteral("NMB-FALLBACK-00112233"));
    fallback.identified = false;
    QTest::newRow("fallback camera") << fallback << true << "Unavailable" << "" << "Bind" << false;
    QTest::newRow("unbound camera") << camera(QStringLiteral("A4:5E:60:C2:10:01")) << true << "Available" << ""
                                    << "Bind" << true;
    ProbedDevice unidentifiedLight = light(QStringLiteral("0A:00:00:00:00:0A"));
    unidentifiedLight.identified = false;
    QTest::newRow("unbound light") << unidentifiedLight << false << "Available" << "" << "Bind" << false;
    // A device bound to someone else keeps the "Bind" text, but disabled.
    ProbedDevice other = camera(QStringLiteral("A4:5E:60:C2:10:01"));
    other.bindState = QStringLiteral("other");
    QTest::newRow("other") << other << true << "Bound Online" << "#fa8c16" << "Bind" << false;
    ProbedDevice self = camera(QStringLiteral("A4:5E:60:C2:10:01"));
    self.bindState = QStringLiteral("self");
    // Being offline changes the status text only: one's own device can still be unbound.
    self.online = false;
    QTest::newRow("self") << self << true << "Bound Offline" << "#333333" << "Unbind" << true;
}

void TestDeviceBindingWidget::stateCells()
{
    QFETCH(ProbedDevice, device);
    QFETCH(bool, nmbTab);
    QFETCH(QString, status);
    QFETCH(QString, colour);
    QFETCH(QString, button);
    QFETCH(bool, enabled);

    DeviceBindingWidget dialog;
    // Without this call every button would be disabled, and the rows expecting an enabled one
    // would fail.
    dialog.setBindingActionsEnabled(true);
    dialog.setDevices({device});
    if (nmbTab)
        showNmbTab(dialog);
    QCOMPARE(statusText(dialog, 0), status);
    if (!colour.isEmpty())
        QVERIFY2(boundLabelStyle(dialog, 0).contains(QStringLiteral("color: ") + colour), qPrintable(boundLabelStyle(dialog, 0)));
    QPushButton* action = actionButton(dialog, 0);
    QVERIFY(action);
    QCOMPARE(action->text(), button);
    QCOMPARE(action->isEnabled(), enabled);

    // A disabled button emits nothing, even when clicked by code.
    QSignalSpy binds(&dialog, &DeviceBindingWidget::bindRequested);
    QSignalSpy unbinds(&dialog, &DeviceBindingWidget::unbindRequested);
    if (!enabled) {
        action->click();
        QCOMPARE(binds.count() + unbinds.count(), 0);
    }
}

void TestDeviceBindingWidget::busyDisablesTabsAndActions()
{
    DeviceBindingWidget dialog;
    dialog.setBindingActionsEnabled(true);
    ProbedDevice bound = light(QStringLiteral("0B:00:00:00:00:0B"));
    bound.bindState = QStringLiteral("self");
    dialog.setDevices({light(QStringLiteral("0A:00:00:00:00:0A")), bound});
    // Kept to prove after the busy phase that the SSID cell is still the same widget.
    QPointer<QWidget> ssidCell = tableOf(dialog)->cellWidget(0, 0);
    QVERIFY(actionButton(dialog, 0)->isEnabled());
    QVERIFY(actionButton(dialog, 1)->isEnabled());

    dialog.setBusy(true);
    QVERIFY(!dialog.ui().tabPlx100->isEnabled());
    QVERIFY(!dialog.ui().tabNmb100->isEnabled());
    QSignalSpy binds(&dialog, &DeviceBindingWidget::bindRequested);
    QSignalSpy unbinds(&dialog, &DeviceBindingWidget::unbindRequested);
    for (int row = 0; row < 2; ++row) {
        QVERIFY(!actionButton(dialog, row)->isEnabled());
        actionButton(dialog, row)->click();
    }
    QCOMPARE(binds.count() + unbinds.count(), 0);

    // Clearing busy rebuilds only the buttons.
    dialog.setBusy(false);
    QVERIFY(dialog.ui().tabPlx100->isEnabled());
    QVERIFY(dialog.ui().tabNmb100->isEnabled());
    QCOMPARE(tableOf(dialog)->cellWidget(0, 0), ssidCell.data());
    QVERIFY(actionButton(dialog, 0)->isEnabled());

    // Without the server's binding state no action is offered.
    dialog.setBindingActionsEnabled(false);
    QVERIFY(!actionButton(dialog, 0)->isEnabled());
    QVERIFY(!actionButton(dialog, 1)->isEnabled());
}

void TestDeviceBindingWidget::enabledButtonsEmitTheirRequest()
{
    DeviceBindingWidget dialog;
    dialog.setBindingActionsEnabled(true);
    ProbedDevice bound = light(QStringLiteral("0B:00:00:00:00:0B"));
    bound.bindState = QStringLiteral("self");
    // Row 0 is unbound and offers "Bind", row 1 is bound to "self" and offers "Unbind".
    dialog.setDevices({light(QStringLiteral("0A:00:00:00:00:0A")), bound});
    QSignalSpy binds(&dialog, &DeviceBindingWidget::bindRequested);
    QSignalSpy unbinds(&dialog, &DeviceBindingWidget::unbindRequested);
    QTest::mouseClick(actionButton(dialog, 0), Qt::LeftButton);
    QTest::mouseClick(actionButton(dialog, 1), Qt::LeftButton);
    QCOMPARE(binds.count(), 1);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. A bind request also carries the connection type, an unbind request doesn't.
    QCOMPARE(binds.first(), (QList<QVariant>{QStringLiteral("PLX-100"), QStringLiteral("0A:00:00:00:00:0A"),
                                             QStringLiteral("bt")}));
    QCOMPARE(unbinds.count(), 1);
    QCOMPARE(unbinds.first(), (QList<QVariant>{QStringLiteral("PLX-100"), QStringLiteral("0B:00:00:00:00:0B")}));
}

void TestDeviceBindingWidget::lastConnected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The expected text goes through toLocalTime, so the row passes in whatever zone the test
    // runs. On a machine set to UTC, 05:06:07.890 at +08:00 is shown as "2026-03-03 21:06:07",
    // with the milliseconds dropped.
    const QDateTime instant(QDate(2026, 3, 4), QTime(5, 6, 7, 890), QTimeZone(8 * 3600));
    QTest::newRow("empty") << "" << "-";
    QTest::newRow("blank") << "   " << "-";
    QTest::newRow("iso with ms and offset")
        << "2026-03-04T05:06:07.890+08:00" << instant.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Text that doesn't parse as a date is shown unchanged.
    QTest::newRow("no date") << "yesterday" << "yesterday";
}

void TestDeviceBindingWidget::lastConnected()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    DeviceBindingWidget dialog;
    ProbedDevice device = light(QStringLiteral("0A:00:00:00:00:0A"));
    device.lastConnectedAt = text;
    dialog.setDevices({device});
    // This column holds a plain table item, not a cell widget like the other three.
    QTableWidgetItem* item = tableOf(dialog)->item(0, 2);
    QVERIFY(item);
    QCOMPARE(item->text(), shown);
}

void TestDeviceBindingWidget::actionTextsAreNotCut_data()
{
    tessara::test::addLocaleRows();
}

// In every shipped language, "Bind" and "Unbind" read whole on the table's
// buttons.
void TestDeviceBindingWidget::actionTextsAreNotCut()
{
    TESSARA_SHOW_ROW_LANGUAGE(language);
    DeviceBindingWidget dialog;
    dialog.setBindingActionsEnabled(true);
    ProbedDevice bound = camera(QStringLiteral("A4:5E:60:C2:10:01"));
    bound.bindState = QStringLiteral("self");
    // One bound and one unbound camera put both button texts in the same table.
    dialog.setDevices({bound, camera(QStringLiteral("A4:5E:60:C2:10:02"))});
    showNmbTab(dialog);
    dialog.show();
    // The button sizes are settled only once the window has been shown and laid out, so measuring
    // waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Collects the overflow of both rows before failing, so that one run reports each text that is
    // cut.
    QStringList cut;
    for (int row = 0; row < 2; ++row) {
        QPushButton* action = actionButton(dialog, row);
        QVERIFY(action);
        const QString overflow = tessara::test::buttonOverflow(action);
        if (!overflow.isEmpty())
            cut << overflow;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
TESSARA_TEST_MAIN(TestDeviceBindingWidget)
#include "test_device_binding_widget.moc"
