// The control channel through which the end-to-end test drives the program:
// paths name the right widget, input reaches only what a user could reach,
// and clicks that open a modal dialog do not hold the reply back.

#include "test_host/TestControlChannel.h"
#include "support/TestMain.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using shell::TestControlChannel;

namespace {
// Builds one request for the channel. The extra fields come by value and "cmd" and "path" are
// inserted last, so they win over keys of the same name. For example, command("select",
// "Form/table", {{"row", 1}}) gives {"cmd":"select","path":"Form/table","row":1}; with an empty
// path the "path" key is left out.
QJsonObject command(const QString& cmd, const QString& path = QString(), QJsonObject extra = {})
{
    extra.insert(QStringLiteral("cmd"), cmd);
    if (!path.isEmpty())
        extra.insert(QStringLiteral("path"), path);
    return extra;
}

// A reply without a boolean "ok" counts as refused, because toBool() falls back to false. The
// empty object that an unparsable reply line turns into therefore reads as a failure too.
bool ok(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("ok")).toBool();
}

// A window with a few named widgets, like a program form.
class Form : public QWidget
{
public:
    Form()
    {
        // The object name and the title are both used as the first segment of paths below
        // ("Form/edit", "Form[A form]/button"), so changing either breaks those tests.
        setObjectName(QStringLiteral("Form"));
        setWindowTitle(QStringLiteral("A form"));
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit"));
        button = new QPushButton(QStringLiteral("Go"), this);
        button->setObjectName(QStringLiteral("button"));
        hiddenButton = new QPushButton(QStringLiteral("Hidden"), this);
        hiddenButton->setObjectName(QStringLiteral("hiddenButton"));
        disabledButton = new QPushButton(QStringLiteral("Off"), this);
        disabledButton->setObjectName(QStringLiteral("disabledButton"));
        disabledButton->setEnabled(false);
        // Both rows are named "row" and both labels "label" on purpose: only the shown text tells
        // them apart. Alpha has to be created first, because a path without brackets is expected
        // to find it.
        for (const char* text : {"Alpha", "Beta"}) {
            auto* row = new QWidget(this);
            row->setObjectName(QStringLiteral("row"));
            auto* rowLayout = new QVBoxLayout(row);
            auto* label = new QLabel(QString::fromLatin1(text), row);
            label->setObjectName(QStringLiteral("label"));
            rowLayout->addWidget(label);
            layout->addWidget(row);
        }
        table = new QTableView(this);
        table->setObjectName(QStringLiteral("table"));
        model = new QStandardItemModel(3, 2, this);
        // Each cell names its own position, so row 2, column 1 reads "r2c1". The model takes
        // ownership of the items. Valid rows are 0 to 2, which makes 3 the first index that must
        // be refused.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 2; ++c)
                model->setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        }
        table->setModel(model);
        action = new QAction(QStringLiteral("&Refresh"), this);
        action->setObjectName(QStringLiteral("refreshAction"));
        // Being the action's parent is not enough to have it in the form's actions() list;
        // addAction() puts it there.
        addAction(action);
        layout->addWidget(edit);
        layout->addWidget(button);
        layout->addWidget(hiddenButton);
        layout->addWidget(disabledButton);
        layout->addWidget(table);
        // An explicit hide() before the form is first shown keeps the button hidden when show()
        // makes the other children visible.
        hiddenButton->hide();
        resize(400, 500);
    }

    // The form owns these widgets as their Qt parent. The pointers are valid as long as the form
    // lives and must not be deleted separately.
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    QPushButton* hiddenButton = nullptr;
    QPushButton* disabledButton = nullptr;
    QTableView* table = nullptr;
    QStandardItemModel* model = nullptr;
    QAction* action = nullptr;
};
}  // namespace

// Most tests call execute() or resolve() directly in this process, so the test and the form share
// one thread. Whatever the channel delivers later arrives only when the test lets the event loop
// run, hence the QTRY_ macros and processEvents() calls.
class TestControlChannelTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so no test sees text, selection or flags
    // changed by another one.
    void init()
    {
        m_form = std::make_unique<Form>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // Runs after failed tests as well. Without it a second window named "Form" could exist and
    // make the paths ambiguous.
    void cleanup() { m_form.reset(); }

    void commandsAndRepliesTravelAsJsonLines()
    {
        // A fresh folder gives a socket name no other run uses. Declared before the channel, it is
        // removed only after the channel is gone.
        QTemporaryDir dir;
        TestControlChannel channel;
        QVERIFY(channel.listen(dir.filePath(QStringLiteral("control"))));
        QLocalSocket socket;
        socket.connectToServer(dir.filePath(QStringLiteral("control")));
        QVERIFY(socket.waitForConnected(2000));
        // Three requests in one write: the channel has to split them at the line ends and answer
        // in order. The line that is not JSON must get its own refusal and must not stop the third
        // one from being answered.
        socket.write("{\"cmd\":\"windows\",\"id\":7}\nnot json\n{\"cmd\":\"fly\"}\n");
        QList<QJsonObject> replies;
        // Takes complete lines only and adds them to those already read, so it can be polled: a
        // reply that has arrived in part is left for the next call.
        const auto readReplies = [&]() {
            while (socket.canReadLine())
                replies << QJsonDocument::fromJson(socket.readLine()).object();
            return replies.size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(readReplies(), 3, 5000);
        QVERIFY(ok(replies.at(0)));
        QCOMPARE(replies.at(0).value(QStringLiteral("id")).toInt(), 7);
        const QJsonArray windows = replies.at(0).value(QStringLiteral("windows")).toArray();
        // Other windows may be listed as well, so one entry with both the right name and the right
        // title is enough.
        bool listed = false;
        for (const QJsonValue& window : windows)
            listed |= window.toObject().value(QStringLiteral("objectName")).toString() == QLatin1String("Form") &&
                      window.toObject().value(QStringLiteral("title")).toString() == QLatin1String("A form");
        QVERIFY(listed);
        QVERIFY(!ok(replies.at(1)));
        QVERIFY(!ok(replies.at(2)));
        QVERIFY(replies.at(2).value(QStringLiteral("error")).toString().contains(QStringLiteral("fly")));
    }

    void pathsNameTheWidget_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");  // objectName:text of the widget; empty: none
        // "edit:" means a widget found with no text, whereas an empty string means no widget at
        // all.
        QTest::newRow("by name") << "Form/edit" << "edit:";
        // Form has no Q_OBJECT macro, so its meta object reports the class name QWidget; adding
        // the macro would change what this path finds.
        QTest::newRow("window by class") << "QWidget/button" << "button:Go";
        QTest::newRow("window by title") << "Form[A form]/button" << "button:Go";
        // The row itself has no text; the bracket matches what the label inside it shows. The
        // first row shows Alpha and is passed over.
        QTest::newRow("row by the text it shows") << "Form/row[Beta]/label" << "label:Beta";
        QTest::newRow("first row") << "Form/row/label" << "label:Alpha";
        QTest::newRow("text nobody shows") << "Form/row[Gamma]" << "";
        QTest::newRow("missing child") << "Form/nothing" << "";
        QTest::newRow("missing window") << "Nothing/edit" << "";
        // A malformed path finds nothing and reports an error, even though a row showing Beta
        // exists.
        QTest::newRow("unclosed bracket") << "Form/row[Beta" << "";
        QTest::newRow("empty segment") << "Form//edit" << "";
    }
    void pathsNameTheWidget()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QString error;
        QWidget* widget = TestControlChannel::resolve(path, &error);
        if (expected.isEmpty()) {
            QVERIFY(!widget);
            // A failed lookup has to say why, not just return null.
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(widget, qPrintable(error));
        // Reading "text" as a property works for line edits, buttons and labels alike, with no
        // cast to the concrete class.
        QCOMPARE(widget->objectName() + QLatin1Char(':') + widget->property("text").toString(), expected);
    }

    void typingReplacesTheTextAsAUserWould()
    {
        TestControlChannel channel;
        m_form->edit->setText(QStringLiteral("old"));
        // textEdited is emitted for user input but not for QLineEdit::setText(), so it proves the
        // text came in the way a user's would. One signal for ten characters shows that the text
        // is replaced in a single edit.
        QSignalSpy edited(m_form->edit, &QLineEdit::textEdited);
        QVERIFY(ok(channel.execute(command("setText", "Form/edit", {{"text", "Mira Olsen"}}))));
        QCOMPARE(m_form->edit->text(), QStringLiteral("Mira Olsen"));
        QCOMPARE(edited.size(), 1);
        // An empty text is a valid request that clears the field; it is not treated as a missing
        // argument.
        QVERIFY(ok(channel.execute(command("setText", "Form/edit", {{"text", ""}}))));
        QCOMPARE(m_form->edit->text(), QString());
        m_form->edit->setReadOnly(true);
        QVERIFY(!ok(channel.execute(command("setText", "Form/edit", {{"text", "x"}}))));
        QCOMPARE(m_form->edit->text(), QString());
        const QJsonObject reply = channel.execute(command("get", "Form/button", {{"property", "text"}}));
        QCOMPARE(reply.value(QStringLiteral("value")).toString(), QStringLiteral("Go"));
        QVERIFY(!ok(channel.execute(command("get", "Form/button", {{"property", "noSuchProperty"}}))));
    }

    // Nothing a user could not reach: hidden, disabled, behind a modal window.
    void inputReachesOnlyReachableWidgets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("modalInFront");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("reachable") << "Form/button" << false << true;
        QTest::newRow("hidden") << "Form/hiddenButton" << false << false;
        QTest::newRow("disabled") << "Form/disabledButton" << false << false;
        // Same path as the first row, so only the dialog in front can cause the refusal.
        QTest::newRow("behind a modal dialog") << "Form/button" << true << false;
    }
    void inputReachesOnlyReachableWidgets()
    {
        QFETCH(QString, path);
        QFETCH(bool, modalInFront);
        QFETCH(bool, accepted);
        // Declared outside the condition so that it stays open during the click. show() returns at
        // once, unlike exec(), and the test can go on while the dialog blocks the form.
        QDialog modal;
        if (modalInFront) {
            modal.setModal(true);
            modal.show();
            QVERIFY(QTest::qWaitForWindowExposed(&modal));
        }
        TestControlChannel channel;
        auto* target = qobject_cast<QPushButton*>(TestControlChannel::resolve(path));
        // Hidden and disabled buttons are still found by resolve(); refusing them is the job of
        // execute().
        QVERIFY(target);
        QSignalSpy clicked(target, &QPushButton::clicked);
        QCOMPARE(ok(channel.execute(command("click", path))), accepted);
        // A click may be delivered after the reply, so pending events run before counting.
        // Otherwise a click that slipped through to a refused widget would go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(clicked.size(), accepted ? 1 : 0);
    }

    // The reply to a click comes before the modal dialog the click opens,
    // and the dialog can then be driven too.
    void aClickThatOpensAModalDialogIsAnsweredFirst()
    {
        TestControlChannel channel;
        // Neither QDialog::Rejected (0) nor QDialog::Accepted (1), so -1 means that exec() has not
        // returned yet.
        int result = -1;
        bool blocked = false;
        connect(m_form->button, &QPushButton::clicked, m_form.get(), [&]() {
            QDialog dialog(m_form.get());
            dialog.setObjectName(QStringLiteral("Confirm"));
            auto* yes = new QPushButton(QStringLiteral("Yes"), &dialog);
            yes->setObjectName(QStringLiteral("yes"));
            connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
            // Inside the dialog's own loop: the test finds and answers it.
            QTimer::singleShot(50, &dialog, [&]() {
                // The form lies behind the modal dialog now, so this click must be refused. The
                // outcome is kept and checked once the dialog has closed.
                blocked = !ok(channel.execute(command("click", "Form/edit")));
                channel.execute(command("click", "Confirm/yes"));
            });
            result = dialog.exec();
        });
        QVERIFY(ok(channel.execute(command("click", "Form/button"))));
        // Had the click run inside execute(), the call would have returned only after the dialog
        // closed, with result already 1.
        QCOMPARE(result, -1);
        // Waiting runs the event loop: the click opens the dialog, the timer fires 50 ms later
        // inside exec(), "yes" accepts it and result becomes 1.
        QTRY_COMPARE(result, int(QDialog::Accepted));
        QVERIFY(blocked);
    }

    void rowsAreReadAndClicked()
    {
        TestControlChannel channel;
        const QJsonObject rows = channel.execute(command("rows", "Form/table"));
        QVERIFY(ok(rows));
        QCOMPARE(rows.value(QStringLiteral("rows")).toArray().size(), 3);
        QCOMPARE(rows.value(QStringLiteral("rows")).toArray().at(2).toArray().at(1).toString(), QStringLiteral("r2c1"));

        QSignalSpy clicked(m_form->table, &QTableView::clicked);
        QSignalSpy doubleClicked(m_form->table, &QTableView::doubleClicked);
        QVERIFY(ok(channel.execute(command("select", "Form/table", {{"row", 1}}))));
        QTRY_COMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(m_form->table->currentIndex().row(), 1);
        // A plain select must not count as a double click, which programs often bind to a
        // different step.
        QCOMPARE(doubleClicked.size(), 0);
        QVERIFY(ok(channel.execute(command("select", "Form/table", {{"row", 2}, {"double", true}}))));
        QTRY_COMPARE(doubleClicked.size(), 1);
        QCOMPARE(doubleClicked.at(0).at(0).toModelIndex().row(), 2);
        // Refused are a row past the end and a widget that is not an item view.
        QVERIFY(!ok(channel.execute(command("select", "Form/table", {{"row", 3}}))));
        QVERIFY(!ok(channel.execute(command("select", "Form/edit", {{"row", 0}}))));
    }

    void actionsAreTriggeredByNameOrText()
    {
        TestControlChannel channel;
        QSignalSpy triggered(m_form->action, &QAction::triggered);
        // The action's text is "&Refresh"; the request names it without the mnemonic mark.
        QVERIFY(ok(channel.execute(command("trigger", "Form", {{"action", "Refresh"}}))));
        QVERIFY(ok(channel.execute(command("trigger", "Form", {{"action", "refreshAction"}}))));
        QTRY_COMPARE(triggered.size(), 2);
        m_form->action->setEnabled(false);
        QVERIFY(!ok(channel.execute(command("trigger", "Form", {{"action", "Refresh"}}))));
        QVERIFY(!ok(channel.execute(command("trigger", "Form", {{"action", "Print"}}))));
        // Gives a wrongly queued trigger the chance to show up before the count is compared again.
        QCoreApplication::processEvents();
        QCOMPARE(triggered.size(), 2);
    }

    void typingSendsOneKeyPerCharacter()
    {
        TestControlChannel channel;
        int presses = 0;
        // Counts key presses on their way to the field. It returns false so that the field still
        // receives each key, and it needs no Q_OBJECT since it only overrides a virtual function.
        struct Counter : QObject
        {
            int* count;
            explicit Counter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::KeyPress)
                    ++*count;
                return false;
            }
        } counter(&presses);
        m_form->edit->installEventFilter(&counter);
        QVERIFY(ok(channel.execute(command("type", "Form/edit", {{"text", "1980-0a B"}}))));
        // "1980-0a B" has nine characters, the space included. The capital B counts once, so no
        // separate press of Shift is sent.
        QCOMPARE(presses, 9);
        QCOMPARE(m_form->edit->text(), QStringLiteral("1980-0a B"));
        m_form->edit->removeEventFilter(&counter);
    }

    void keysReachTheField()
    {
        TestControlChannel channel;
        QSignalSpy returned(m_form->edit, &QLineEdit::returnPressed);
        QVERIFY(ok(channel.execute(command("key", "Form/edit", {{"key", "Return"}}))));
        QTRY_COMPARE(returned.size(), 1);
        // An unknown key name is refused instead of being ignored.
        QVERIFY(!ok(channel.execute(command("key", "Form/edit", {{"key", "Hyper"}}))));
    }

    // A tour learns the names below a window and writes pictures of windows.
    void treeListsVisibleNamesAndGrabWritesThePicture()
    {
        TestControlChannel channel;
        const QJsonObject tree = channel.execute(command("tree", "Form"));
        QVERIFY(ok(tree));
        QStringList listed;
        for (const QJsonValue& entry : tree.value(QStringLiteral("widgets")).toArray()) {
            const QJsonObject widget = entry.toObject();
            listed << widget.value(QStringLiteral("objectName")).toString() + QLatin1Char(':')
                          + widget.value(QStringLiteral("text")).toString();
        }
        QVERIFY2(listed.contains(QStringLiteral("button:Go")), qPrintable(listed.join(QLatin1Char(' '))));
        QVERIFY(listed.contains(QStringLiteral("label:Beta")));
        // The tree shows what a user sees, so the hidden button is left out.
        QVERIFY(!listed.contains(QStringLiteral("hiddenButton:Hidden")));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("form.png"));
        const QJsonObject grabbed = channel.execute(command("grab", "Form/table", {{"file", file}}));
        QVERIFY(ok(grabbed));
        const QImage picture(file);
        QVERIFY(!picture.isNull());
        // The picture covers just the widget named by the path, not the whole form.
        QCOMPARE(picture.size(), m_form->table->size());
        QVERIFY(!ok(channel.execute(command("grab", "Form/table"))));
        // The folder does not exist, so the picture cannot be written, and the reply has to report
        // that.
        QVERIFY(!ok(channel.execute(command("grab", "Form/table", {{"file", dir.filePath("no/such/x.png")}}))));
    }

    // Without the variable there is no channel at all.
    void theChannelRunsOnlyWhenTheVariableNamesASocket()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("seam"));
        QObject owner;
        // The variable may be inherited from the environment the test was started in.
        qunsetenv("TESSARA_TEST_CONTROL_SOCKET");
        shell::startTestControlChannel(&owner);
        QVERIFY(!owner.findChild<TestControlChannel*>());

        qputenv("TESSARA_TEST_CONTROL_SOCKET", name.toLocal8Bit());
        shell::startTestControlChannel(&owner);
        // Cleared before the checks below, since a failing QVERIFY leaves the function at once and
        // the variable would stay set for the rest of the process.
        qunsetenv("TESSARA_TEST_CONTROL_SOCKET");
        QVERIFY(owner.findChild<TestControlChannel*>());
        QLocalSocket socket;
        socket.connectToServer(name);
        // Finding the object is not enough; a connection proves that it listens under the given
        // name.
        QVERIFY(socket.waitForConnected(2000));

        // Another program with the same name does not take a live socket over.
        TestControlChannel second;
        QVERIFY(!second.listen(name));
    }

private:
    std::unique_ptr<Form> m_form;
};

TESSARA_TEST_MAIN(TestControlChannelTest)
#include "test_control_channel.moc"
