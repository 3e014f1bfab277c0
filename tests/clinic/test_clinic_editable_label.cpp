// The workspace's editable name label, driven by real mouse and key events
// on the offscreen platform.

#include "modules/clinic/ClinicEditableLabel.h"

#include "support/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Each test works on a fresh window: init() builds it and cleanup() destroys it, so text, editing
// state and signal counts never carry over from one test or data row to the next.
class TestClinicEditableLabel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void returnWithoutChangeEmitsNothing();
    void commitByFocusLossEmitsOnceEach();
    void escapeRestoresTheTextWithoutSignal();
    void setTextWhileEditingThenEscape();
    void doubleClicksThatDoNotStartEditing_data();
    void doubleClicksThatDoNotStartEditing();
    void lineBreakShowsAsBlank();
    void longTextIsElidedAndComesBackWhole();

private:
    void startEditing();

    // Owns the label and the second line edit through Qt parentage; deleting it deletes them both.
    QWidget* m_window = nullptr;
    ClinicEditableLabel* m_label = nullptr;
    // Gives the focus somewhere to go, so that a test can take it away from the label's own line
    // edit.
    QLineEdit* m_other = nullptr;
    // The spies are bound to one label object, so they sit in pointers that init() can refill for
    // the next label.
    std::unique_ptr<QSignalSpy> m_changed;
    std::unique_ptr<QSignalSpy> m_finished;
    std::unique_ptr<QSignalSpy> m_doubleClicks;
};

void TestClinicEditableLabel::init()
{
    m_window = new QWidget;
    auto* layout = new QVBoxLayout(m_window);
    m_label = new ClinicEditableLabel(m_window);
    m_other = new QLineEdit(m_window);
    layout->addWidget(m_label);
    layout->addWidget(m_other);
    m_label->setText(QStringLiteral("Ann Lee"));
    m_window->resize(400, 120);
    m_window->show();
    // The tests send mouse and key events and check visibility, so the window has to be on screen
    // first. If this fails, Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    // The spies come after the setText() above, so the initial "Ann Lee" is not counted and the
    // counts start at zero.
    m_changed = std::make_unique<QSignalSpy>(m_label, &ClinicEditableLabel::textChanged);
    m_finished = std::make_unique<QSignalSpy>(m_label, &ClinicEditableLabel::editingFinished);
    m_doubleClicks = std::make_unique<QSignalSpy>(m_label, &ClinicEditableLabel::signalMouseDoubleClick);
}

// Drops the spies while the label they watch still exists, then deletes the window. m_label and
// m_other go with it and are set again by the next init().
void TestClinicEditableLabel::cleanup()
{
    m_changed.reset();
    m_finished.reset();
    m_doubleClicks.reset();
    delete m_window;
    m_window = nullptr;
}

// Enters editing by a double click in the middle of the label. It expects the text to be "Ann Lee"
// and the click to be the first of the test, so call it once per test, before changing the text. A
// failed check returns from this helper only; the calling test runs on but is still reported as
// failed.
void TestClinicEditableLabel::startEditing()
{
    QTest::mouseDClick(m_label, Qt::LeftButton, Qt::NoModifier, m_label->rect().center());
    QVERIFY(m_label->isEditing());
    QVERIFY(m_label->lineEdit()->isVisible());
    QVERIFY(!m_label->label()->isVisible());
    // The whole text is selected when editing starts, so typed keys replace it instead of adding
    // to it.
    QCOMPARE(m_label->lineEdit()->selectedText(), QStringLiteral("Ann Lee"));
    QCOMPARE(m_doubleClicks->count(), 1);
}

// Return ends the editing and swaps the label back in, but with the text untouched neither signal
// goes out.
void TestClinicEditableLabel::returnWithoutChangeEmitsNothing()
{
    startEditing();
    QTest::keyClick(m_label->lineEdit(), Qt::Key_Return);
    QVERIFY(!m_label->isEditing());
    QVERIFY(m_label->label()->isVisible());
    QVERIFY(!m_label->lineEdit()->isVisible());
    QCOMPARE(m_label->label()->text(), QStringLiteral("Ann Lee"));
    QCOMPARE(m_changed->count(), 0);
    QCOMPARE(m_finished->count(), 0);
}

void TestClinicEditableLabel::commitByFocusLossEmitsOnceEach()
{
    // Two spies can count their own signals but cannot tell which came first; one list filled from
    // both can.
    QList<QString> order;
    connect(m_label, &ClinicEditableLabel::textChanged, this, [&order] { order << QStringLiteral("changed"); });
    connect(m_label, &ClinicEditableLabel::editingFinished, this, [&order] { order << QStringLiteral("finished"); });
    startEditing();
    // Focus may arrive only through the event loop, hence the waiting check. Without focus there
    // would be no focus loss to commit on.
    QTRY_VERIFY(m_label->lineEdit()->hasFocus());
    QTest::keyClicks(m_label->lineEdit(), QStringLiteral("abc"));
    // Clicking elsewhere takes the focus away from the line edit.
    QTest::mouseClick(m_other, Qt::LeftButton);
    // Makes the focus move certain whether or not the click has already caused it; on a widget
    // that has the focus it changes nothing.
    m_other->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!m_label->isEditing());
    QCOMPARE(m_label->text(), QStringLiteral("abc"));
    QCOMPARE(m_label->label()->text(), QStringLiteral("abc"));
    QCOMPARE(m_changed->count(), 1);
    QCOMPARE(m_changed->at(0).at(0).toString(), QStringLiteral("abc"));
    QCOMPARE(m_finished->count(), 1);
    QCOMPARE(m_finished->at(0).at(0).toString(), QStringLiteral("abc"));
    QCOMPARE(order, (QList<QString>{QStringLiteral("changed"), QStringLiteral("finished")}));

    // A repeated notice of the line edit finds nothing to commit.
    emit m_label->lineEdit()->editingFinished();
    QCOMPARE(m_changed->count(), 1);
    QCOMPARE(m_finished->count(), 1);
}

// Escape puts the old text back in three places: the stored text, the shown label and the line
// edit. The last matters because the next editing starts from it.
void TestClinicEditableLabel::escapeRestoresTheTextWithoutSignal()
{
    startEditing();
    QTest::keyClicks(m_label->lineEdit(), QStringLiteral("xyz"));
    QTest::keyClick(m_label->lineEdit(), Qt::Key_Escape);
    QVERIFY(!m_label->isEditing());
    QCOMPARE(m_label->text(), QStringLiteral("Ann Lee"));
    QCOMPARE(m_label->label()->text(), QStringLiteral("Ann Lee"));
    QCOMPARE(m_label->lineEdit()->text(), QStringLiteral("Ann Lee"));
    // The focus leaving the hidden line edit commits nothing either.
    m_other->setFocus();
    QCOMPARE(m_changed->count(), 0);
    QCOMPARE(m_finished->count(), 0);
}

// A setText() during editing reaches the open line edit and emits textChanged at once, but not
// editingFinished. Escape then goes back to the text from before the editing, "Ann Lee" and not
// "Bob Ray", and does so silently: the textChanged count stays at 1.
void TestClinicEditableLabel::setTextWhileEditingThenEscape()
{
    startEditing();
    m_label->setText(QStringLiteral("Bob Ray"));
    QCOMPARE(m_label->lineEdit()->text(), QStringLiteral("Bob Ray"));
    QCOMPARE(m_changed->count(), 1);
    QCOMPARE(m_finished->count(), 0);
    QTest::keyClick(m_label->lineEdit(), Qt::Key_Escape);
    QCOMPARE(m_label->text(), QStringLiteral("Ann Lee"));
    QCOMPARE(m_label->label()->text(), QStringLiteral("Ann Lee"));
    QCOMPARE(m_changed->count(), 1);
}

void TestClinicEditableLabel::doubleClicksThatDoNotStartEditing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("editable");
    // Each row breaks one condition and keeps the other, so a failure points at one rule. The
    // button travels as an int to match its column and is cast back in the test.
    QTest::newRow("right button") << int(Qt::RightButton) << true;
    QTest::newRow("editing forbidden") << int(Qt::LeftButton) << false;
}

void TestClinicEditableLabel::doubleClicksThatDoNotStartEditing()
{
    QFETCH(int, button);
    QFETCH(bool, editable);
    m_label->setEditable(editable);
    QTest::mouseDClick(m_label, Qt::MouseButton(button), Qt::NoModifier, m_label->rect().center());
    QVERIFY(!m_label->isEditing());
    QVERIFY(!m_label->lineEdit()->isVisible());
    // The double click is still announced, even though no editing follows.
    QCOMPARE(m_doubleClicks->count(), 1);
    QCOMPARE(m_changed->count(), 0);
    QCOMPARE(m_finished->count(), 0);
}

void TestClinicEditableLabel::lineBreakShowsAsBlank()
{
    m_label->setText(QStringLiteral("Ann\nLee\r\nJr"));
    // Each break character becomes one blank of its own, so "\n" gives one blank and "\r\n" gives
    // two. Only the display is changed; text() keeps the breaks.
    QCOMPARE(m_label->label()->text(), QStringLiteral("Ann Lee  Jr"));
    QCOMPARE(m_label->text(), QStringLiteral("Ann\nLee\r\nJr"));
    // A null string must clear the display and leave nothing of the former text.
    m_label->setText(QString());
    QVERIFY(m_label->label()->text().isEmpty());
}

void TestClinicEditableLabel::longTextIsElidedAndComesBackWhole()
{
    const QString text = QStringLiteral("Maximiliana Theodora Wolkenstein-Rodenegg");
    m_label->setText(text);
    // Too narrow for the name. The resize reaches the label through the layout, so the checks wait
    // for it; the shown text must then end in the ellipsis character 0x2026.
    m_window->resize(90, 120);
    QTRY_VERIFY(m_label->label()->text() != text);
    QVERIFY(m_label->label()->text().endsWith(QChar(0x2026)));
    m_window->resize(1200, 120);
    // The wide window brings back the full name, which works only if eliding starts from the
    // stored text and not from the shortened one.
    QTRY_COMPARE(m_label->label()->text(), text);
    QCOMPARE(m_label->text(), text);
}

TESSARA_TEST_MAIN(TestClinicEditableLabel)

#include "test_clinic_editable_label.moc"
