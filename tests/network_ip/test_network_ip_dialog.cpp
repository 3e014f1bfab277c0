// The IP settings dialog offscreen: the quick list while the details load, a
// choice that survives the detailed list, the derived static values, the
// refusals that start nothing, and the end-to-end apply through the real
// helper on the NetworkManager mock.

#include "FakeHelper.h"
#include "NetworkManagerMock.h"

#include "app/CommonMessageBox.h"
#include "modules/network/NetworkIpSettingsDialog.h"

#include "support/ShippedLanguages.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>

namespace {
// Fills in the names and the in-use mark and leaves the addresses at their defaults. The quick
// list's entries pass an empty id, the helper's listing a real one.
NetworkAdapterConfig adapter(const QString& id, const QString& alias, const QString& description = QString(),
                             bool inUse = false)
{
    NetworkAdapterConfig a;
    a.adapterId = id;
    a.alias = alias;
    a.description = description;
    a.isDefaultRoute = inUse;
    return a;
}

// Builds the JSON the helper would print for these adapters. The values go in unescaped, so a test
// must not use quotes or backslashes in them.
QByteArray listing(const QList<NetworkAdapterConfig>& list)
{
    QByteArray out = "{\"adapters\":[";
    for (qsizetype i = 0; i < list.size(); ++i) {
        const NetworkAdapterConfig& a = list.at(i);
        // All nine values go in with one arg() call, so a percent sign inside a value is not taken
        // for a place marker. "dhcp" is the opposite of isStatic: an adapter left at its default
        // mode is listed as automatic.
        out += (i ? "," : "") + QStringLiteral(R"({"adapterId":"%1","alias":"%2","description":"%3","ip":"%4",)"
                                                R"("subnetMask":"%5","gateway":"%6","dns":"%7","dhcp":%8,"isDefaultRoute":%9})")
                                     .arg(a.adapterId, a.alias, a.description, a.ip, a.subnetMask, a.gateway, a.dns,
                                          a.isStatic ? "false" : "true", a.isDefaultRoute ? "true" : "false")
                                     .toUtf8();
    }
    return out + "],\"protocolVersion\":1}";
}

// Answers message boxes in place of a user and keeps what they said, one entry per box, so
// texts.size() is the number of boxes shown.
struct Boxes
{
    QStringList texts;
    void install()
    {
        // The hook holds a pointer to this object, so it has to be cleared while the object still
        // exists; cleanupTestCase() does that.
        CommonMessageBox::setShownHook([this](CommonMessageBox* box) {
            // The texts are read before done(), while the box is still open. Title, message and
            // other labels are joined with '|', so tests look for a part of the entry rather than
            // compare the whole.
            QStringList lines;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->text().isEmpty())
                    lines << label->text();
            }
            texts << lines.join(QLatin1Char('|'));
            box->done(CommonMessageBox::AcceptButton);
        });
    }
    bool anyContains(const QString& text) const
    {
        for (const QString& t : texts) {
            if (t.contains(text))
                return true;
        }
        return false;
    }
};

// Finds a widget by object name and type. It returns null when either differs, and the tests use
// the result unchecked, so renaming a widget in the dialog means renaming it here too.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QLatin1String(name));
}

// The untranslated text. It can be compared with the hint only while the dialog speaks the source
// language; the test over all languages translates the text itself.
const QString kLoading = QStringLiteral("Loading network details…");
}  // namespace

// A test sets two sources before it builds the dialog: the basic adapter source gives the quick
// list, and the program at helperPath() gives the details. It then drives the widgets by object
// name and waits with QTRY macros, because the details arrive later, through the event loop.
class TestNetworkIpDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void quickListFirstThenAChoiceSurvivesTheDetails();
    void withoutAChoiceTheFirstAdapterStaysOrTheOneInUse_data();
    void withoutAChoiceTheFirstAdapterStaysOrTheOneInUse();
    void itemTexts();
    void modeSwitchingEnablesTheAddress();
    void derivesStaticValues_data();
    void derivesStaticValues();
    void staticApplySendsTheDerivedValues();
    void emptyAddressStartsNothing();
    void failedApplyKeepsTheDialogOpen();
    void missingHelperLeavesApplyDisabled();
    void withoutNetworkManagerTheHintSaysSo();
    void choicesAndHintReadWholeInEveryLanguage_data();
    void choicesAndHintReadWholeInEveryLanguage();
    void appliesThroughTheRealHelperOnTheMock();

private:
    // One bus serves the whole run; the NetworkManager mock on it is started by the one test that
    // needs it and stopped after each test.
    NetworkManagerMock m_mock;
    // A member rather than a local, because the installed hook points to it from the first test to
    // the last.
    Boxes m_boxes;
};

// Starts the bus but not the mock, so a real helper finds a bus without NetworkManager unless a
// test calls startMock(). An empty text from startBus() means success.
void TestNetworkIpDialog::initTestCase()
{
    const QString error = m_mock.startBus();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_boxes.install();
}

// Qt Test runs this after each test, also after one that failed halfway, so it must cope with a
// helper that is still waiting. The order counts: release, wait, then remove. If the files went
// first, the script would look for fake-release in vain and the wait would run to its ten-second
// limit.
void TestNetworkIpDialog::cleanup()
{
    NetworkIpConfigService::setBasicAdapterSource({});
    FakeHelper::release();  // a listing left waiting ends
    QThreadPool::globalInstance()->waitForDone(10000);
    FakeHelper::remove();
    m_mock.stopMock();
    // Tests check the number of boxes, so the texts of the last one must not carry over.
    m_boxes.texts.clear();
}

void TestNetworkIpDialog::cleanupTestCase()
{
    CommonMessageBox::setShownHook({});
}

// Follows one dialog through both stages. Quick entries have no id, so the choice has to be
// carried over by name. The position would not do: "Wired connection 2" is chosen at index 1,
// where the helper's listing has "Wired connection 1".
void TestNetworkIpDialog::quickListFirstThenAChoiceSurvivesTheDetails()
{
    NetworkIpConfigService::setBasicAdapterSource([] {
        return QList<NetworkAdapterConfig>{adapter({}, "Wired connection 1", "enp0s3"),
                                           adapter({}, "Wired connection 2", "enp0s8")};
    });
    NetworkAdapterConfig second = adapter("{B}", "Wired connection 2", "Realtek");
    second.ip = QStringLiteral("10.0.0.7");
    // The last argument makes the script wait for release(), which keeps the dialog in its loading
    // state for as long as the checks below need. The address is set on the second adapter alone,
    // so seeing it later proves that this adapter's details are shown.
    QVERIFY(FakeHelper::install(listing({adapter("{C}", "Office LAN", "Intel", true), adapter("{A}", "Wired connection 1"),
                                         second}),
                                0, true));
    NetworkIpSettingsDialog dialog;
    dialog.show();
    auto* combo = child<QComboBox>(&dialog, "comboAdapter");
    auto* apply = child<QPushButton>(&dialog, "btnApply");
    auto* hint = child<QLabel>(&dialog, "labelHint");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(hint->text(), kLoading);
    QVERIFY(!apply->isEnabled());

    // Stands in for the user's choice while the details are still on their way.
    combo->setCurrentIndex(1);
    QVERIFY(!apply->isEnabled());  // quick entries cannot be applied
    FakeHelper::release();
    // Two entries become three when the detailed list replaces the quick one, so the count tells
    // that the details have arrived.
    QTRY_COMPARE(combo->count(), 3);
    QCOMPARE(combo->currentData().toString(), QStringLiteral("Wired connection 2"));
    QCOMPARE(child<QLabel>(&dialog, "labelCurrentIp")->text(), QStringLiteral("10.0.0.7"));
    QVERIFY(apply->isEnabled());
    QCOMPARE(hint->text(), QStringLiteral("Switch to Static to enter an IP address. Apply needs admin permission."));
}

// In the first row the quick list's first adapter is also in the listing and stays selected,
// although "Office LAN" is the one in use. In the second row "usb0" is not in the listing, so the
// selection moves to the adapter in use.
void TestNetworkIpDialog::withoutAChoiceTheFirstAdapterStaysOrTheOneInUse_data()
{
    QTest::addColumn<QString>("quickFirst");
    QTest::addColumn<QString>("selected");
    QTest::newRow("first quick adapter is listed") << "Wired connection 1" << "Wired connection 1";
    QTest::newRow("first quick adapter is gone") << "usb0" << "Office LAN";
}

void TestNetworkIpDialog::withoutAChoiceTheFirstAdapterStaysOrTheOneInUse()
{
    QFETCH(QString, quickFirst);
    QFETCH(QString, selected);
    // The name is captured by value, because the source stays set until cleanup(), after this
    // function's variables are gone.
    NetworkIpConfigService::setBasicAdapterSource([quickFirst] {
        return QList<NetworkAdapterConfig>{adapter({}, quickFirst, "x")};
    });
    QVERIFY(FakeHelper::install(listing({adapter("{A}", "Wired connection 1"), adapter("{C}", "Office LAN", "Intel", true)}),
                                0));
    NetworkIpSettingsDialog dialog;
    auto* combo = child<QComboBox>(&dialog, "comboAdapter");
    // One quick entry becomes two detailed ones; checking the selection before that would only
    // test the quick list.
    QTRY_COMPARE(combo->count(), 2);
    QCOMPARE(combo->currentData().toString(), selected);
}

// With the helper missing the quick entries stay, so their texts can be read without a race
// against the details. A description follows the name after a dash, but is left out when it equals
// the name, as for "eth1", or is a device path name like "pci_0000_00_1f".
void TestNetworkIpDialog::itemTexts()
{
    NetworkIpConfigService::setBasicAdapterSource([] {
        return QList<NetworkAdapterConfig>{adapter({}, "Office LAN", "Intel Ethernet", true),
                                           adapter({}, "eth1", "eth1"), adapter({}, "Wired", "pci_0000_00_1f")};
    });
    FakeHelper::remove();
    NetworkIpSettingsDialog dialog;
    auto* combo = child<QComboBox>(&dialog, "comboAdapter");
    QCOMPARE(combo->itemText(0), QStringLiteral("Office LAN (In use) \u2014 Intel Ethernet"));
    QCOMPARE(combo->itemText(1), QStringLiteral("eth1"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Wired"));
    // The quick list is there at once, but the failure is reported later, so this one check polls.
    QTRY_COMPARE(child<QLabel>(&dialog, "labelHint")->text(),
                 QStringLiteral("Network adapter details could not be loaded. TessaraNetworkHelper is missing. Please "
                                "reinstall the complete client."));
    QVERIFY(!child<QPushButton>(&dialog, "btnApply")->isEnabled());
}

void TestNetworkIpDialog::modeSwitchingEnablesTheAddress()
{
    // With an empty quick list, the first entry to appear must come from the helper.
    NetworkIpConfigService::setBasicAdapterSource([] { return QList<NetworkAdapterConfig>{}; });
    QVERIFY(FakeHelper::install(listing({adapter("{A}", "Wired connection 1")}), 0));
    NetworkIpSettingsDialog dialog;
    auto* edit = child<QLineEdit>(&dialog, "editIp");
    auto* hint = child<QLabel>(&dialog, "labelHint");
    QTRY_COMPARE(child<QComboBox>(&dialog, "comboAdapter")->count(), 1);
    QVERIFY(!edit->isEnabled());
    // Changing the mode has to act at once: the field and the hint are checked without waiting.
    child<QRadioButton>(&dialog, "radioStatic")->setChecked(true);
    QVERIFY(edit->isEnabled());
    QCOMPARE(hint->text(), QStringLiteral("Mask / gateway / DNS are filled automatically. Apply needs admin permission."));
    child<QRadioButton>(&dialog, "radioAutomatic")->setChecked(true);
    QVERIFY(!edit->isEnabled());
    for (const char* hidden : {"editMask", "editGateway", "editDns"})
        QVERIFY(!child<QLineEdit>(&dialog, hidden)->isVisible());
}

void TestNetworkIpDialog::derivesStaticValues_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("adapterMask");
    QTest::addColumn<QString>("adapterGateway");
    QTest::addColumn<QString>("adapterDns");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("dns");
    QTest::newRow("keeps a fitting gateway") << "192.168.1.50" << "255.255.255.0" << "192.168.1.1" << "8.8.8.8"
                                             << "255.255.255.0" << "192.168.1.1" << "8.8.8.8";
    QTest::newRow("dns falls back to the gateway") << "192.168.1.50" << "255.255.255.0" << "192.168.1.1" << ""
                                                   << "255.255.255.0" << "192.168.1.1" << "192.168.1.1";
    QTest::newRow("first host is the address") << "10.0.0.1" << "" << "" << "" << "255.255.255.0" << "10.0.0.254"
                                               << "10.0.0.254";
    QTest::newRow("other subnet gateway replaced") << "10.0.0.9" << "255.255.255.0" << "192.168.1.1" << ""
                                                   << "255.255.255.0" << "10.0.0.1" << "10.0.0.1";
    // A /31 holds two addresses, and no gateway is derived for it. DNS then has nothing to fall
    // back to and stays empty as well.
    QTest::newRow("/31 leaves no gateway") << "10.0.0.1" << "255.255.255.254" << "" << "" << "255.255.255.254" << ""
                                           << "";
    // The adapter's gateway is dropped too, since without a valid address its subnet cannot be
    // checked; the mask is kept.
    QTest::newRow("invalid address derives nothing") << "10.0.0" << "255.255.255.0" << "10.0.0.1" << "" << "255.255.255.0"
                                                     << "" << "";
}

// Calls the static function directly, without a dialog or a helper.
void TestNetworkIpDialog::derivesStaticValues()
{
    QFETCH(QString, ip);
    QFETCH(QString, adapterMask);
    QFETCH(QString, adapterGateway);
    QFETCH(QString, adapterDns);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, dns);
    // The id, and below the alias and the address, are padded with spaces, which must be gone from
    // the request.
    NetworkAdapterConfig a = adapter(" {A} ", "Wired");
    a.subnetMask = adapterMask;
    a.gateway = adapterGateway;
    a.dns = adapterDns;
    const IpConfigurationRequest r = NetworkIpSettingsDialog::buildStaticRequest(" Wired ", " " + ip + " ", a);
    QCOMPARE(r.adapterId, QStringLiteral("{A}"));
    QCOMPARE(r.alias, QStringLiteral("Wired"));
    QCOMPARE(r.isStatic, 1);
    QCOMPARE(r.ip, ip);
    QCOMPARE(r.mask, mask);
    QCOMPARE(r.gateway, gateway);
    QCOMPARE(r.dns, dns);
    // An empty text from validateIpPolicy() means that the request passes, so what the dialog
    // derives must also satisfy the check. "10.0.0" is not an address and is left out.
    if (ip != QLatin1String("10.0.0"))
        QCOMPARE(validateIpPolicy(r), QString());
}

// Uses the helper twice: once for the listing that enables Apply, then as a second script that
// stands for the apply run.
void TestNetworkIpDialog::staticApplySendsTheDerivedValues()
{
    NetworkIpConfigService::setBasicAdapterSource([] { return QList<NetworkAdapterConfig>{}; });
    QVERIFY(FakeHelper::install(listing({adapter("{A}", "Wired connection 1")}), 0));
    auto* dialog = new NetworkIpSettingsDialog;
    // The pointer turns null if the dialog is deleted on the way, and deleting null does nothing,
    // so the last line is right in both cases.
    QPointer<NetworkIpSettingsDialog> guard(dialog);
    dialog->show();
    QTRY_VERIFY(child<QPushButton>(dialog, "btnApply")->isEnabled());
    child<QRadioButton>(dialog, "radioStatic")->setChecked(true);
    child<QLineEdit>(dialog, "editIp")->setText(QStringLiteral("10.0.0.1"));
    // Must come after Apply is enabled, when the listing has been read. Installing again also
    // removes fake-args, so the arguments checked below are those of the apply run.
    QVERIFY(FakeHelper::install("", 0));  // the apply run succeeds
    child<QPushButton>(dialog, "btnApply")->click();
    QCOMPARE(FakeHelper::arguments().mid(8),
             (QStringList{"static", "--ip", "10.0.0.1", "--mask", "255.255.255.0", "--gateway", "10.0.0.254", "--dns",
                          "10.0.0.254"}));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_boxes.texts.size(), 1);
    QVERIFY(m_boxes.anyContains(
        QStringLiteral("IP settings applied. Please update the server IP to 10.0.0.1 on the APP and other clients.")));
    delete guard.data();
}

void TestNetworkIpDialog::emptyAddressStartsNothing()
{
    NetworkIpConfigService::setBasicAdapterSource([] { return QList<NetworkAdapterConfig>{}; });
    QVERIFY(FakeHelper::install(listing({adapter("{A}", "Wired connection 1")}), 0));
    NetworkIpSettingsDialog dialog;
    dialog.show();
    QTRY_VERIFY(child<QPushButton>(&dialog, "btnApply")->isEnabled());
    // The listing run left its arguments here; without this, ran() would be true before Apply is
    // clicked. The helper itself stays in place, so a start would leave a new file.
    QFile::remove(FakeHelper::file("fake-args"));
    child<QRadioButton>(&dialog, "radioStatic")->setChecked(true);
    child<QLineEdit>(&dialog, "editIp")->clear();
    child<QPushButton>(&dialog, "btnApply")->click();
    QCOMPARE(m_boxes.texts.size(), 1);
    QVERIFY(m_boxes.anyContains(QStringLiteral("Invalid IP address format.")));
    QVERIFY(!FakeHelper::ran());
    // A refused input leaves the dialog open for a correction.
    QVERIFY(dialog.isVisible());
}

void TestNetworkIpDialog::failedApplyKeepsTheDialogOpen()
{
    NetworkIpConfigService::setBasicAdapterSource([] { return QList<NetworkAdapterConfig>{}; });
    QVERIFY(FakeHelper::install(listing({adapter("{A}", "Wired connection 1")}), 0));
    NetworkIpSettingsDialog dialog;
    dialog.show();
    QTRY_VERIFY(child<QPushButton>(&dialog, "btnApply")->isEnabled());
    // The exit status repeats the first byte of the printed code, here 3 in both; the service
    // takes the line only if the two agree.
    QVERIFY(FakeHelper::install("0x03000000\n", 3));
    child<QPushButton>(&dialog, "btnApply")->click();
    QVERIFY(m_boxes.anyContains(QStringLiteral("Administrator permission is required to change IP settings.")));
    QVERIFY(dialog.isVisible());
    // Button states and caption must be back to where they were before the click, so that the user
    // can try again or cancel.
    QVERIFY(child<QPushButton>(&dialog, "btnApply")->isEnabled());
    QCOMPARE(child<QPushButton>(&dialog, "btnApply")->text(), QStringLiteral("Apply"));
    QVERIFY(child<QPushButton>(&dialog, "btnCancel")->isEnabled());
}

// The same missing helper as in itemTexts(), but with no quick entries either. The hint then
// speaks of the adapter that was not found and not of the helper.
void TestNetworkIpDialog::missingHelperLeavesApplyDisabled()
{
    NetworkIpConfigService::setBasicAdapterSource([] { return QList<NetworkAdapterConfig>{}; });
    FakeHelper::remove();
    NetworkIpSettingsDialog dialog;
    QTRY_COMPARE(child<QLabel>(&dialog, "labelHint")->text(), QStringLiteral("No configurable network adapter was found."));
    QVERIFY(!child<QPushButton>(&dialog, "btnApply")->isEnabled());
    // A lone dash stands for an address that is not known.
    QCOMPARE(child<QLabel>(&dialog, "labelCurrentIp")->text(), QStringLiteral("\u2014"));
}

// The real helper on a system bus without NetworkManager: the quick list
// stays, Apply stays off, and the hint says why, whole, inside the dialog.
void TestNetworkIpDialog::withoutNetworkManagerTheHintSaysSo()
{
    FakeHelper::remove();
    // QFile::copy() does not replace an existing file, so remove() has to come first.
    QVERIFY(QFile::copy(QStringLiteral(TESSARA_NETWORK_HELPER_PATH), NetworkIpConfigService::helperPath()));
    NetworkIpConfigService::setBasicAdapterSource([] {
        return QList<NetworkAdapterConfig>{adapter({}, "Wired connection 1", "enp0s3")};
    });
    NetworkIpSettingsDialog dialog;
    dialog.show();
    // The geometry checks below mean something only once the window is up and has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* hint = child<QLabel>(&dialog, "labelHint");
    // A real program has to start and give up on the bus, so the wait is longer than the five
    // seconds QTRY macros allow by default.
    QTRY_VERIFY_WITH_TIMEOUT(hint->text() != kLoading, 15000);
    QCOMPARE(hint->text(), QStringLiteral("Network adapter details could not be loaded. NetworkManager is not "
                                          "running or does not answer."));
    QVERIFY(!child<QPushButton>(&dialog, "btnApply")->isEnabled());
    QCOMPARE(child<QComboBox>(&dialog, "comboAdapter")->count(), 1);
    // Not clipped: the label is as high as its wrapped text needs, and it
    // lies inside the dialog above the buttons.
    QCoreApplication::processEvents();
    // For wrapped text the height needed depends on the width, so it is asked for at the width the
    // label really has.
    const QRect text = hint->contentsRect();
    QVERIFY2(hint->heightForWidth(hint->width()) <= hint->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(hint->heightForWidth(hint->width())).arg(hint->height())));
    // The label's coordinates are relative to itself; they are mapped to the dialog's before being
    // compared with its area and the button's position.
    const QRect inDialog(hint->mapTo(&dialog, text.topLeft()), text.size());
    const QWidget* apply = child<QPushButton>(&dialog, "btnApply");
    QVERIFY(dialog.rect().contains(inDialog));
    // QRect::bottom() is the last row inside: a hint at 200 with a height of 40 ends at 239, so a
    // button starting at 240 just passes.
    QVERIFY(inDialog.bottom() < apply->mapTo(&dialog, QPoint(0, 0)).y());
}

void TestNetworkIpDialog::choicesAndHintReadWholeInEveryLanguage_data()
{
    tessara::test::addLocaleRows();
}

// In every shipped language, on a PC whose system message bus cannot be
// reached (a long hint the loading can end with), both address choices read
// whole in the dialog's width, and the hint is shown whole above the
// buttons.
void TestNetworkIpDialog::choicesAndHintReadWholeInEveryLanguage()
{
    TESSARA_SHOW_ROW_LANGUAGE(language);
    FakeHelper::remove();
    QVERIFY(QFile::copy(QStringLiteral(TESSARA_NETWORK_HELPER_PATH), NetworkIpConfigService::helperPath()));
    NetworkIpConfigService::setBasicAdapterSource([] {
        return QList<NetworkAdapterConfig>{adapter({}, "Wired connection 1", "enp0s3")};
    });
    // The helper inherits this process's environment, so a bus address that leads nowhere reaches
    // it as well.
    const QByteArray bus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    // Runs on an early return from a failed check too. Without it, later tests would lose the bus
    // that initTestCase() started.
    auto restoreBus = qScopeGuard([bus] { qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus); });
    NetworkIpSettingsDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* hint = child<QLabel>(&dialog, "labelHint");
    // The hint is in the row's language. Compared with the untranslated text it would differ from
    // the start, and the wait would end before the loading did.
    const QString loading = QCoreApplication::translate("NetworkIpSettingsDialog", "Loading network details…");
    QTRY_VERIFY_WITH_TIMEOUT(hint->text() != loading, 15000);
    const QString unavailable =
        QCoreApplication::translate("NetworkIpConfigService", "The system message bus (D-Bus) is unavailable.");
    // The reason is one sentence within a longer hint, so it is searched for and not compared.
    QVERIFY2(hint->text().contains(unavailable), qPrintable(hint->text()));
    QCoreApplication::processEvents();

    // Collects all that does not fit, so a single run shows the whole list for a language instead
    // of stopping at the first.
    QStringList cut;
    // As wide as ever; taller only where the hint needs more lines, and
    // never beyond a 768-pixel screen.
    if (dialog.width() != 480 || dialog.height() < 300 || dialog.height() > 768)
        cut << QStringLiteral("the dialog is %1 x %2").arg(dialog.width()).arg(dialog.height());
    for (const char* name : {"radioAutomatic", "radioStatic"}) {
        auto* radio = child<QRadioButton>(&dialog, name);
        const QString overflow = tessara::test::buttonOverflow(radio, QStyle::SE_RadioButtonContents);
        if (!overflow.isEmpty())
            cut << overflow;
        const QRect shown(radio->mapTo(&dialog, QPoint(0, 0)), radio->size());
        // Keeps 20 pixels free on the right: in a dialog 480 wide, a button may reach x 459 at
        // most.
        if (!dialog.rect().adjusted(0, 0, -20, 0).contains(shown))
            cut << QStringLiteral("%1 reaches x %2").arg(QLatin1String(name)).arg(shown.right());
    }
    // The hint is indented to stand under the fields.
    const QRect room = hint->contentsRect().adjusted(std::max(hint->indent(), 0), 0, 0, 0);
    // Measures with the alignment and wrapping of the label itself, or the lines would break in
    // other places. QLabel reports an unset indent as -1, which the max() above turns into 0 so
    // that the room does not grow.
    const QString hintCut = tessara::test::textOverflow(QFontMetrics(hint->font()), room,
                                                        int(hint->alignment()) | Qt::TextWordWrap, hint->text());
    if (!hintCut.isEmpty())
        cut << hintCut;
    const QRect text(hint->mapTo(&dialog, hint->contentsRect().topLeft()), hint->contentsRect().size());
    // An equal value counts as touching, since bottom() is still a row of the hint.
    if (text.bottom() >= child<QPushButton>(&dialog, "btnApply")->mapTo(&dialog, QPoint(0, 0)).y())
        cut << QStringLiteral("the hint reaches the buttons");
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// The whole path: the mock's adapter is listed by the real helper, shown in the dialog, changed
// there, sent back through the helper and read again from the mock.
void TestNetworkIpDialog::appliesThroughTheRealHelperOnTheMock()
{
    // The bus is already running; the mock must be on it, with its adapter, before the dialog
    // starts the helper.
    const QString error = m_mock.startMock();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    NetworkManagerMock::Adapter a;
    a.name = QStringLiteral("eth0");
    a.iface = QStringLiteral("eth0");
    a.product = QStringLiteral("Intel Ethernet Connection I219-LM");
    a.uuid = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    a.connectionId = QStringLiteral("Wired connection 1");
    a.method = QStringLiteral("auto");
    // The prefix length has to survive the round trip: /24 is listed as a mask, returned with the
    // new address and stored as /24 again.
    a.addresses = {QStringLiteral("192.168.1.77/24")};
    a.gateway = QStringLiteral("192.168.1.1");
    a.dns = {QStringLiteral("192.168.1.1")};
    a.isDefault = true;
    QCOMPARE(m_mock.addAdapter(a), QString());

    FakeHelper::remove();
    QVERIFY(QFile::copy(QStringLiteral(TESSARA_NETWORK_HELPER_PATH), NetworkIpConfigService::helperPath()));
    // No quick entries, so all that the list shows has come through the helper.
    NetworkIpConfigService::setBasicAdapterSource([] { return QList<NetworkAdapterConfig>{}; });

    auto* dialog = new NetworkIpSettingsDialog;
    QPointer<NetworkIpSettingsDialog> guard(dialog);
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(dialog, "btnApply")->isEnabled(), 15000);
    auto* combo = child<QComboBox>(dialog, "comboAdapter");
    // The connection's name serves as the alias, the product as the description, and the default
    // route as the in-use mark.
    QCOMPARE(combo->itemText(0), QStringLiteral("Wired connection 1 (In use) \u2014 Intel Ethernet Connection I219-LM"));
    QCOMPARE(child<QLabel>(dialog, "labelCurrentIp")->text(), QStringLiteral("192.168.1.77"));
    child<QRadioButton>(dialog, "radioStatic")->setChecked(true);
    child<QLineEdit>(dialog, "editIp")->setText(QStringLiteral("192.168.1.50"));
    child<QPushButton>(dialog, "btnApply")->click();

    // On failure the box texts are printed, which shows the reason the helper gave.
    QVERIFY2(m_boxes.anyContains(QStringLiteral(
                 "IP settings applied. Please update the server IP to 192.168.1.50 on the APP and other clients.")),
             qPrintable(m_boxes.texts.join(QLatin1Char('\n'))));
    const NetworkManagerMock::Ipv4Profile p = m_mock.profile("eth0");
    QCOMPARE(p.method, QStringLiteral("manual"));
    QCOMPARE(p.addresses, QStringList{"192.168.1.50/24"});
    QCOMPARE(p.gateway, QStringLiteral("192.168.1.1"));
    delete guard.data();
}

TESSARA_TEST_MAIN(TestNetworkIpDialog)
#include "test_network_ip_dialog.moc"
