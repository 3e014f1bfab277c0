#pragma once

#include "app/CommonWidget.h"
#include "app/SessionTypes.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class QComboBox;
class QCompleter;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QToolButton;

// The server settings dialog of the login window: whether this PC is the
// server computer or a client, and for a client the server's address and
// port. It stores nothing: "Connect" asks the login window to test the
// choice, which stores a working one and closes the dialog.
class ServerSettingWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ServerSettingWidget(QWidget* parent = nullptr);
    ~ServerSettingWidget() override;

    void setServerSettings(int role, const QStringList& addresses);
    void setTesting(bool testing);

    struct Ui
    {
        QWidget* rootView = nullptr;
        QPushButton* btnClose = nullptr;
        QComboBox* comboComputerRole = nullptr;
        QLabel* labelRole = nullptr;
        QLabel* labelRoleHint = nullptr;
        QLabel* labelAddress = nullptr;
        QFrame* serverAddressField = nullptr;
        QLineEdit* lineServerAddress = nullptr;
        QToolButton* btnServerAddressDropdown = nullptr;
        QLabel* label_2 = nullptr;
        QLineEdit* portLineEdit = nullptr;
        QPushButton* btnCancel = nullptr;
        QPushButton* btnConnect = nullptr;
    };
    const Ui& form() const { return *ui; }
    QCompleter* completer() const { return addressCompleter; }
    QStandardItemModel* model() const { return historyModel; }

signals:
    void signalConnectionTest(ComputerRole role, const QString& address, const QString& port);

public slots:
    void onConnectionTest();
    void onComputerRoleChanged(int index);
    void onServerAddressChosen(const QString& host);
    void showAddressHistoryPopup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void applyComputerRole();
    void rebuildAddressHistory(const QString& text);

    Ui* ui = nullptr;
    QStringList serverAddressList;
    QStandardItemModel* historyModel = nullptr;
    QCompleter* addressCompleter = nullptr;
    QHash<QString, QString> portByHost;
};
