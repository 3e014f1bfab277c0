/*
 * Lets a test drive the application's Qt widgets over a local socket, one JSON object per line
 * each way. onReadyRead() parses a line, and execute() resolves its path to a widget, answers
 * queries at once and puts input behind a check that a user could reach the widget. Clicks, keys,
 * selections and triggered actions are queued with a zero timer, so the reply leaves before they
 * run; a click that opens a modal dialog would otherwise hold it back until the dialog closes.
 * Text entry runs before its reply. startTestControlChannel() opens the channel only when an
 * environment variable names its socket.
 */
#include "test_host/TestControlChannel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace shell {
namespace {
// A command line longer than this is no command of a test.
constexpr qint64 kMaxLineBytes = 64 * 1024;

// One step of a path. The flag sets "list[]", which asks for an empty text, apart from "list",
// which asks for none.
struct Segment
{
    QString name;
    QString text;
    bool hasText = false;
};

// Splits "a/b[x/y]/c" at the slashes outside brackets.
QList<Segment> parsePath(const QString& path, QString* error)
{
    // An empty list means failure, with *error set, since even an empty path ends in finish() and
    // fails there. For "dialog/list[a/b]/ok" the slash in the brackets is passed over, which gives
    // "dialog", "list" with the text "a/b", and "ok".
    QList<Segment> segments;
    QString current;
    int depth = 0;
    const auto finish = [&]() {
        Segment segment;
        const int open = current.indexOf(QLatin1Char('['));
        if (open >= 0) {
            if (!current.endsWith(QLatin1Char(']'))) {
                *error = QStringLiteral("unclosed bracket in \"%1\"").arg(current);
                return false;
            }
            segment.name = current.left(open);
            segment.text = current.mid(open + 1, current.size() - open - 2);
            segment.hasText = true;
        } else {
            segment.name = current;
        }
        if (segment.name.isEmpty()) {
            *error = QStringLiteral("empty path segment in \"%1\"").arg(path);
            return false;
        }
        segments << segment;
        current.clear();
        return true;
    };
    for (const QChar c : path) {
        // Brackets nest, and a stray closing one keeps the depth at 0, so later slashes still
        // split.
        if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']'))
            depth = qMax(0, depth - 1);
        if (c == QLatin1Char('/') && depth == 0) {
            if (!finish())
                return {};
            continue;
        }
        current += c;
    }
    if (!finish())
        return {};
    return segments;
}

QString shownText(const QWidget* widget)
{
    // Read through the property system, so labels, buttons and line edits need no casts. A widget
    // without a "text" property looks the same as one whose text is empty.
    const QVariant text = widget->property("text");
    return text.isValid() ? text.toString() : QString();
}

// The text has to be equal in full, with the "&" of a mnemonic included. Visible descendants count
// too, so "QDialog[Delete this?]" finds a dialog by the label it shows.
bool showsText(const QWidget* widget, const QString& text)
{
    if (shownText(widget) == text || (widget->isWindow() && widget->windowTitle() == text))
        return true;
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        if (child->isVisible() && shownText(child) == text)
            return true;
    }
    return false;
}

bool matches(const QWidget* widget, const Segment& segment)
{
    // inherits() accepts base classes, so "QDialog" also finds a QMessageBox and "QAbstractButton"
    // finds a push button.
    if (widget->objectName() != segment.name && !widget->inherits(segment.name.toLatin1().constData()))
        return false;
    return !segment.hasText || showsText(widget, segment.text);
}

QJsonObject failure(const QString& error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QJsonObject success(QJsonObject reply = {})
{
    reply.insert(QStringLiteral("ok"), true);
    return reply;
}

// An empty result means reachable. Hidden or disabled parents count as well, since Qt derives both
// states from them.
QString reachabilityError(const QWidget* widget)
{
    if (!widget->isVisible())
        return QStringLiteral("%1 is not visible").arg(widget->objectName());
    if (!widget->isEnabled())
        return QStringLiteral("%1 is disabled").arg(widget->objectName());
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A modal window blocks input to every window but itself and the
        // windows it owns (its popups and child dialogs).
        bool owned = false;
        // parentWidget() crosses from a window to the widget that owns it, so the popup of a combo
        // box inside the modal dialog climbs up to the dialog and is allowed.
        for (const QWidget* w = widget->window(); w && !owned; w = w->parentWidget())
            owned = w == modal;
        if (!owned)
            return QStringLiteral("%1 is blocked by the modal window %2")
                .arg(widget->objectName(), QString::fromLatin1(modal->metaObject()->className()));
    }
    return QString();
}

// Sends the events straight to the target without asking which child lies at the point, so the
// caller has to pass the widget that handles the mouse. A double click is press, release, double
// click, release, the order Qt gives a real one.
void sendClick(QWidget* target, const QPoint& at, bool doubleClick)
{
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    if (!doubleClick)
        return;
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &twice);
    QMouseEvent again(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &again);
}

int keyFor(const QString& name)
{
    static const QHash<QString, int> keys{
        {QStringLiteral("Return"), Qt::Key_Return}, {QStringLiteral("Enter"), Qt::Key_Enter},
        {QStringLiteral("Escape"), Qt::Key_Escape}, {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Space"), Qt::Key_Space},   {QStringLiteral("F5"), Qt::Key_F5},
        {QStringLiteral("Delete"), Qt::Key_Delete}, {QStringLiteral("Backspace"), Qt::Key_Backspace},
    };
    return keys.value(name, 0);
}

// Takes out every ampersand: "&Save" becomes "Save", and the doubled one in "Cut && Paste" goes
// too, leaving two spaces.
QString stripMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Asks for the window's activation and waits a little for the window
// system's answer.
void activate(QWidget* window)
{
    window->activateWindow();
    // Bounded, because a window system may refuse the activation: at most 20 rounds of about 10
    // ms, ended early once the window is active. The command goes on either way.
    for (int i = 0; i < 20 && QApplication::activeWindow() != window; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void activateWindowOf(QWidget* widget)
{
    QWidget* window = widget->window();
    if (QApplication::activeWindow() == window)
        return;
    // A tool window (a popup panel) becomes active from the window it
    // belongs to, as after the click that opened it.
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible() && QApplication::activeWindow() != owner)
        activate(owner);
    activate(window);
}

// Runs fn once the current reply is on its way, if the widget still exists.
void afterReply(QObject* context, QWidget* widget, std::function<void(QWidget*)> fn)
{
    // The widget can be destroyed between the reply and the timer, so only a guarded pointer is
    // kept. The "ok" sent before therefore means that the input was accepted, not that it has
    // taken effect.
    QPointer<QWidget> guard(widget);
    QTimer::singleShot(0, context, [guard, fn = std::move(fn)]() {
        if (guard)
            fn(guard.data());
    });
}
}  // namespace

TestControlChannel::TestControlChannel(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // Limits the socket to the user running the application; it has to be set before listen() to
    // count.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TestControlChannel::onNewConnection);
}

TestControlChannel::~TestControlChannel() = default;

bool TestControlChannel::listen(const QString& name)
{
    // A live channel of another process keeps its name; a socket file left
    // behind by a run that was killed is replaced.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
        qWarning().noquote() << "Test control channel" << name << "is in use by another process";
        return false;
    }
    // The probe has to come before this call, which would take the name from a live channel as
    // well. Without the removal, a leftover socket file makes listen() fail on Unix.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString TestControlChannel::serverName() const
{
    return m_server->fullServerName();
}

void TestControlChannel::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
    }
}

void TestControlChannel::onReadyRead(QLocalSocket* socket)
{
    // Only whole lines are taken; a partial one stays in the socket's buffer until more arrives.
    // Lines that came together are handled in one go, so a queued click may run after the next
    // command.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxLineBytes).trimmed();
        if (line.isEmpty())
            continue;
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
        QJsonObject reply;
        if (!document.isObject()) {
            reply = failure(QStringLiteral("not a JSON object: %1").arg(parseError.errorString()));
        } else {
            reply = execute(document.object());
            // Handed back as it came, whatever its JSON type, so that a client can match replies
            // to commands. A line that is no JSON object gets a reply without it.
            if (document.object().contains(QStringLiteral("id")))
                reply.insert(QStringLiteral("id"), document.object().value(QStringLiteral("id")));
        }
        socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        // Sends the reply now, ahead of a queued input that may close the application.
        socket->flush();
    }
    // What is left here is an unfinished line. Past 65536 bytes the client is dropped, or its line
    // could grow in memory without limit.
    if (socket->bytesAvailable() > kMaxLineBytes)
        socket->disconnectFromServer();
}

QWidget* TestControlChannel::resolve(const QString& path, QString* error)
{
    QString ignored;
    QString& message = error ? *error : ignored;
    const QList<Segment> segments = parsePath(path, &message);
    if (segments.isEmpty())
        return nullptr;

    // The window: the active modal one or the active one when they match,
    // else any visible match.
    QWidget* current = nullptr;
    const Segment& first = segments.first();
    // The modal window comes first because input to others is blocked while it is open, and two
    // windows may share a class name.
    for (QWidget* preferred : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (preferred && preferred->isVisible() && matches(preferred, first)) {
            current = preferred;
            break;
        }
    }
    if (!current) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (window->isVisible() && matches(window, first)) {
                current = window;
                break;
            }
        }
    }
    if (!current) {
        message = QStringLiteral("no visible window \"%1\"").arg(first.name);
        return nullptr;
    }

    // Each further segment: the first visible descendant in creation order
    // that matches, else the first hidden one (so that "find" can say so).
    for (int i = 1; i < segments.size(); ++i) {
        QWidget* visibleMatch = nullptr;
        QWidget* hiddenMatch = nullptr;
        // The search covers descendants at any depth, child windows included, so a path can leave
        // out the levels between.
        const QList<QWidget*> children = current->findChildren<QWidget*>();
        for (QWidget* child : children) {
            if (!matches(child, segments.at(i)))
                continue;
            if (child->isVisible()) {
                visibleMatch = child;
                break;
            }
            if (!hiddenMatch)
                hiddenMatch = child;
        }
        // The choice is final: later segments search only below this widget. "Main/QFrame/save"
        // fails when the first visible QFrame lacks "save", even if a second one has it.
        current = visibleMatch ? visibleMatch : hiddenMatch;
        if (!current) {
            message = QStringLiteral("no \"%1\" in \"%2\"").arg(segments.at(i).name, path);
            return nullptr;
        }
    }
    return current;
}

QJsonObject TestControlChannel::execute(const QJsonObject& command)
{
    const QString cmd = command.value(QStringLiteral("cmd")).toString();
    if (cmd == QLatin1String("windows")) {
        QJsonArray windows;
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        for (const QWidget* window : topLevels) {
            if (!window->isVisible())
                continue;
            windows.append(QJsonObject{
                {QStringLiteral("class"), QString::fromLatin1(window->metaObject()->className())},
                {QStringLiteral("objectName"), window->objectName()},
                {QStringLiteral("title"), window->windowTitle()},
                {QStringLiteral("modal"), window->isModal()},
            });
        }
        return success({{QStringLiteral("windows"), windows}});
    }

    // Checked before the path is resolved, so a misspelt command is reported as such and not as a
    // missing widget. A new widget command needs its name here as well as a branch below.
    static const QStringList widgetCommands{
        QStringLiteral("find"),  QStringLiteral("get"),    QStringLiteral("rows"),   QStringLiteral("setText"),
        QStringLiteral("key"),   QStringLiteral("click"),  QStringLiteral("select"), QStringLiteral("trigger"),
        QStringLiteral("type"),  QStringLiteral("tree"),   QStringLiteral("grab"),
    };
    if (!widgetCommands.contains(cmd))
        return failure(QStringLiteral("unknown command \"%1\"").arg(cmd));

    QString error;
    const QString path = command.value(QStringLiteral("path")).toString();
    QWidget* widget = resolve(path, &error);
    // A missing widget is an answer here, not a failure, so a test can ask again until a window
    // appears.
    if (cmd == QLatin1String("find")) {
        if (!widget)
            return success({{QStringLiteral("found"), false}, {QStringLiteral("error"), error}});
        return success({{QStringLiteral("found"), true},
                        {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
                        {QStringLiteral("visible"), widget->isVisible()},
                        {QStringLiteral("enabled"), widget->isEnabled()}});
    }
    if (!widget)
        return failure(error);

    if (cmd == QLatin1String("get")) {
        const QString name = command.value(QStringLiteral("property")).toString();
        const QVariant value = widget->property(name.toLatin1().constData());
        if (!value.isValid())
            return failure(QStringLiteral("%1 has no property \"%2\"").arg(path, name));
        return success({{QStringLiteral("value"), QJsonValue::fromVariant(value)}});
    }

    if (cmd == QLatin1String("tree")) {
        // The visible widgets below this one, to learn the names a path can use.
        QJsonArray widgets;
        const QList<QWidget*> children = widget->findChildren<QWidget*>();
        for (const QWidget* child : children) {
            if (!child->isVisible())
                continue;
            QJsonObject entry{{QStringLiteral("class"), QString::fromLatin1(child->metaObject()->className())},
                              {QStringLiteral("objectName"), child->objectName()}};
            const QString text = shownText(child);
            if (!text.isEmpty())
                entry.insert(QStringLiteral("text"), text);
            widgets.append(entry);
        }
        return success({{QStringLiteral("widgets"), widgets}});
    }

    if (cmd == QLatin1String("grab")) {
        // What the screen shows of this widget, popups and video included.
        const QString file = command.value(QStringLiteral("file")).toString();
        if (file.isEmpty())
            return failure(QStringLiteral("grab needs a \"file\""));
        if (!widget->isVisible())
            return failure(QStringLiteral("%1 is not visible").arg(path));
        QScreen* screen = widget->screen();
        const QRect area = widget->isWindow() ? widget->frameGeometry()
                                              : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        QPixmap picture = screen ? screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                 : QPixmap();
        // A window reaching past the screen is drawn by itself instead.
        if (picture.isNull() || picture.size() != area.size() || !screen->geometry().contains(area))
            picture = widget->grab();
        if (!picture.save(file, "PNG"))
            return failure(QStringLiteral("cannot write %1").arg(file));
        return success({{QStringLiteral("width"), picture.width()}, {QStringLiteral("height"), picture.height()}});
    }

    if (cmd == QLatin1String("rows")) {
        QJsonArray rows;
        int current = -1;
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                rows.append(QJsonArray{combo->itemText(i)});
            current = combo->currentIndex();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            const QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            // Only the rows directly below the view's root are listed; the children of a tree's
            // items are not. A view without a model gives an empty list.
            for (int r = 0; model && r < model->rowCount(root); ++r) {
                QJsonArray cells;
                for (int c = 0; c < model->columnCount(root); ++c)
                    cells.append(model->index(r, c, root).data(Qt::DisplayRole).toString());
                rows.append(cells);
            }
            current = view->currentIndex().row();
        } else {
            return failure(QStringLiteral("%1 is no item view or combo box").arg(path));
        }
        return success({{QStringLiteral("rows"), rows}, {QStringLiteral("current"), current}});
    }

    // Everything below is input, which a user can give only to a reachable widget.
    const QString unreachable = reachabilityError(widget);
    if (!unreachable.isEmpty())
        return failure(unreachable);

    if (cmd == QLatin1String("setText") || cmd == QLatin1String("type"))
        // A user types into a field of the window they work in: it is the
        // active one, so the field keeps the keyboard focus it is given.
        activateWindowOf(widget);

    if (cmd == QLatin1String("setText")) {
        const QString text = command.value(QStringLiteral("text")).toString();
        QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
        // A combo box that is not editable has no line edit; it falls through to "takes no text".
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            edit = combo->lineEdit();
        // A validator or length limit still applies to the insertion, and "ok" does not tell what
        // was kept; "get" on the text shows it.
        if (edit) {
            if (edit->isReadOnly())
                return failure(QStringLiteral("%1 is read-only").arg(path));
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            // Replaces the selection, like typing over it: textEdited is emitted.
            if (text.isEmpty())
                edit->del();
            else
                edit->insert(text);
            return success();
        }
        if (auto* textEdit = qobject_cast<QTextEdit*>(widget)) {
            textEdit->setFocus(Qt::OtherFocusReason);
            textEdit->selectAll();
            textEdit->insertPlainText(text);
            return success();
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            plain->setFocus(Qt::OtherFocusReason);
            plain->selectAll();
            plain->insertPlainText(text);
            return success();
        }
        // The spin box keeps its line edit to itself, so the text arrives as one key press
        // carrying all of it. selectAll() leaves out the prefix and suffix, which thus survive.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
            spin->setFocus(Qt::OtherFocusReason);
            spin->selectAll();
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(spin, &typed);
            return success();
        }
        return failure(QStringLiteral("%1 takes no text").arg(path));
    }

    if (cmd == QLatin1String("type")) {
        // Key by key, for fields that judge each key themselves.
        const QString text = command.value(QStringLiteral("text")).toString();
        // Unlike "setText" this selects nothing first, so the text joins what the field holds. The
        // keys go to the named widget even if one of them moves the focus elsewhere.
        widget->setFocus(Qt::OtherFocusReason);
        for (const QChar c : text) {
            // "b" becomes Key_A + 1, which is Key_B, and "7" becomes Key_0 + 7. Characters outside
            // the cases below keep Key_unknown and count through their text alone.
            int key = Qt::Key_unknown;
            if (c.isDigit())
                key = Qt::Key_0 + c.digitValue();
            else if (c.isLetter() && c.toUpper().unicode() >= 'A' && c.toUpper().unicode() <= 'Z')
                key = Qt::Key_A + (c.toUpper().unicode() - 'A');
            else if (c == QLatin1Char(' '))
                key = Qt::Key_Space;
            else if (c == QLatin1Char('-'))
                key = Qt::Key_Minus;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
        return success();
    }

    if (cmd == QLatin1String("key")) {
        const QString name = command.value(QStringLiteral("key")).toString();
        const int key = keyFor(name);
        if (!key)
            return failure(QStringLiteral("unknown key \"%1\"").arg(name));
        afterReply(this, widget, [key](QWidget* target) {
            target->setFocus(Qt::OtherFocusReason);
            // The events carry no text: "Space" presses a button but puts no blank into a line
            // edit, which is for "type".
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(target, &release);
        });
        return success();
    }

    if (cmd == QLatin1String("click")) {
        afterReply(this, widget, [](QWidget* target) {
            // click() does not depend on where the button is hit. The centre of a wide check box
            // can lie outside its indicator and label, where a mouse press does nothing.
            if (auto* button = qobject_cast<QAbstractButton*>(target))
                button->click();
            else
                sendClick(target, target->rect().center(), false);
        });
        return success();
    }

    if (cmd == QLatin1String("select")) {
        const int row = command.value(QStringLiteral("row")).toInt(-1);
        const int column = command.value(QStringLiteral("column")).toInt(0);
        const bool twice = command.value(QStringLiteral("double")).toBool();
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (row < 0 || row >= combo->count())
                return failure(QStringLiteral("%1 has no item %2").arg(path).arg(row));
            afterReply(this, combo, [row](QWidget* target) {
                auto* box = static_cast<QComboBox*>(target);
                // setCurrentIndex() signals only a change; activated goes out even when the same
                // item is picked again.
                box->setCurrentIndex(row);
                // What the box says when the user picks from its list.
                emit box->activated(row);
            });
            return success();
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            const QAbstractItemModel* model = view->model();
            // Counted from the view's root, as in "rows"; a row or column outside the model gives
            // an invalid index.
            const QModelIndex index = model ? model->index(row, column, view->rootIndex()) : QModelIndex();
            if (!index.isValid())
                return failure(QStringLiteral("%1 has no row %2").arg(path).arg(row));
            // The model may change before the timer fires. The persistent index follows its item:
            // if a row is inserted above row 3, the click lands on row 4; if the row is removed,
            // nothing is clicked.
            afterReply(this, view, [index = QPersistentModelIndex(index), twice](QWidget* target) {
                auto* itemView = static_cast<QAbstractItemView*>(target);
                if (!index.isValid())
                    return;
                // Scrolling comes first, because visualRect() gives the place in the viewport and
                // a row out of view has none that can be clicked.
                itemView->scrollTo(index);
                const QRect cell = itemView->visualRect(index);
                // A click on the viewport, where item views receive the mouse, lets the view apply
                // its own selection rules and signals, which setting the current index would pass
                // by.
                sendClick(itemView->viewport(), cell.center(), twice);
            });
            return success();
        }
        return failure(QStringLiteral("%1 is no item view or combo box").arg(path));
    }

    if (cmd == QLatin1String("trigger")) {
        const QString name = command.value(QStringLiteral("action")).toString();
        // Taken from the widget and from what lies below it, so the action of a closed menu is
        // found by the path of its window. The closed menu itself is hidden and would fail the
        // check above.
        QList<QAction*> actions = widget->actions();
        actions += widget->findChildren<QAction*>();
        for (QAction* action : std::as_const(actions)) {
            if (action->objectName() != name && stripMnemonic(action->text()) != name)
                continue;
            // The first match decides; a later action of the same name is not tried.
            if (!action->isEnabled() || !action->isVisible())
                return failure(QStringLiteral("action \"%1\" is disabled").arg(name));
            QPointer<QAction> guard(action);
            QTimer::singleShot(0, this, [guard]() {
                if (guard)
                    guard->trigger();
            });
            return success();
        }
        return failure(QStringLiteral("%1 has no action \"%2\"").arg(path, name));
    }

    return failure(QStringLiteral("unknown command \"%1\"").arg(cmd));
}

void startTestControlChannel(QObject* parent)
{
    const QString name = qEnvironmentVariable("TESSARA_TEST_CONTROL_SOCKET");
    if (name.isEmpty())
        return;
    auto* channel = new TestControlChannel(parent);
    if (!channel->listen(name)) {
        qWarning().noquote() << "Test control channel cannot listen on" << name;
        // Deleted at once, or the parent would keep an idle channel until its own end. The
        // application goes on without it.
        delete channel;
        return;
    }
    qInfo().noquote() << "Test control channel listening on" << channel->serverName();
}

}  // namespace shell
