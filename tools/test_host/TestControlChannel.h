#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace shell {

// Lets an end-to-end test drive this program from another process, through
// its real widgets only: the program listens on a local socket and answers
// one JSON object per line with one JSON object per line.
//
// Every command has "cmd"; the reply has "ok" (and "error" when false) and
// echoes an "id" given with the command. Widgets are named by a path: the
// first segment names a visible top-level window, each further one a
// descendant; a segment matches a widget's objectName or class name, and
// "name[text]" also requires the widget or one of its descendants to show
// that text. The window is the active modal or active one when it matches,
// else any visible match; below it, the first visible match in creation
// order is taken.
//
//   {"cmd":"windows"}                          visible windows: class, objectName, title, modal
//   {"cmd":"find","path":"..."}                found, class, visible, enabled
//   {"cmd":"get","path":"...","property":"text"}   a Qt property (text, checked, enabled, ...)
//   {"cmd":"setText","path":"...","text":"..."}    replaces a line edit's text as typing would
//   {"cmd":"type","path":"...","text":"..."}       the text as key presses, one per character
//   {"cmd":"key","path":"...","key":"Return"}      a key press (Return, Enter, Escape, Tab, F5)
//   {"cmd":"click","path":"..."}               a button's click, or a mouse click on any other widget
//   {"cmd":"rows","path":"..."}                the display texts of an item view or combo box
//   {"cmd":"select","path":"...","row":n[,"column":c][,"double":true]}
//                                              picks a combo item or clicks a view row
//   {"cmd":"trigger","path":"...","action":"name or text"}  an enabled action of that widget
//   {"cmd":"tree","path":"..."}                the visible widgets below: class, objectName, text
//   {"cmd":"grab","path":"...","file":"x.png"} writes what the screen shows of the widget as PNG
//
// Clicks, keys and actions are answered first and carried out right after,
// so that a modal dialog they open does not hold the reply back. Disabled or
// hidden widgets are refused, as a user could not reach them either. Text
// goes into the active window, as a user's typing does: setText and type
// activate the widget's window first (a tool window after the window it
// belongs to), so the field keeps the keyboard focus.
class TestControlChannel : public QObject
{
    Q_OBJECT
public:
    explicit TestControlChannel(QObject* parent = nullptr);
    ~TestControlChannel() override;

    // Listens on the name (a path, or a name in the runtime folder); a stale
    // socket file that nobody answers on is replaced.
    bool listen(const QString& name);
    QString serverName() const;

    // Runs one command and returns its reply.
    QJsonObject execute(const QJsonObject& command);

    // The widget a path names, or null.
    static QWidget* resolve(const QString& path, QString* error = nullptr);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};

// Starts the channel when TESSARA_TEST_CONTROL_SOCKET names a socket; does
// nothing otherwise.
void startTestControlChannel(QObject* parent);

}  // namespace shell
