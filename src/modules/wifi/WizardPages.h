#pragma once

#include "app/CommonWidget.h"

#include <QDialog>
#include <QString>

class QLabel;
class QMovie;
class QPushButton;

// The passphrases with which the PC joins a device's own access point, one
// per model; keys of the program settings file with the factory defaults.
QString deviceApPassphraseOrx100();
QString deviceApPassphraseNmb100();
// The passphrase of a model's access point ("ORX100" or "NMB100"); empty
// for any other model.
QString deviceApPassphrase(const QString& model);

// The wizard's first page: "Cable Data Sync (Android only)". Ends with 0
// (closed) or 3 (cable data sync confirmed).
class CableDataSyncWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit CableDataSyncWidget(QWidget* parent = nullptr);

    QPushButton* cableButton() const { return m_cable; }
    QPushButton* closeButton() const { return m_close; }

private:
    void onCableClicked();

    QPushButton* m_cable;
    QPushButton* m_close = nullptr;
};

// Shown after a device was switched to local mode through its cable: how to
// join its network from the phone.
class DeviceWifiLocalSuccessWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit DeviceWifiLocalSuccessWidget(QWidget* parent = nullptr);

    // The model whose network the page names ("ORX100" or "NMB100"); the
    // page starts with the ORX100's.
    void setDeviceModel(const QString& model);
    QString instructionText() const;
    QMovie* movie() const { return m_movie; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLabel* m_instruction;
    QLabel* m_animation;
    QMovie* m_movie;
    QPushButton* m_ok;
};
