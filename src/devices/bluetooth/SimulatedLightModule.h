#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A stand-in for one PLX light module: it answers the light protocol's
// requests the way the module does and keeps a log of the frames written to
// it. The simulated backend routes writes here and delivers the answers as
// notifications of the light characteristic.
class SimulatedLightModule
{
public:
    enum class ConnectOutcome { Succeed, Fail, Silent };
    enum class SubscribeOutcome { Succeed, Fail, Silent };

    SimulatedLightModule(QString name, QString address);

    QString name() const { return m_name; }
    QString address() const { return m_address; }

    // Script of the module's behaviour.
    bool present = true;               // advertises during scans
    ConnectOutcome connectOutcome = ConnectOutcome::Succeed;
    bool hasLightService = true;       // offers service fff0
    bool characteristicsReadable = true; // its characteristics can be read
    SubscribeOutcome subscribeOutcome = SubscribeOutcome::Succeed;
    bool writesFail = false;           // every write is refused
    QString firmwareVersion = QStringLiteral("V12");

    // The frames the module sends back for one written frame.
    QList<QByteArray> handleWrite(const QByteArray& frame);
    QList<QByteArray> writtenFrames() const { return m_written; }

    // Frames the module sends on its own.
    static QByteArray timeoutResetRequest();
    static QByteArray lowBatteryRequest(quint8 status);

    bool whiteOn() const { return m_whiteOn; }
    bool redOn() const { return m_redOn; }
    quint8 whitePercent() const { return m_whitePercent; }

    // A frame of the module's own form: header, code, status byte, payload
    // length in two bytes (high first), payload, checksum, padded to 10 bytes.
    static QByteArray frame(quint8 code, quint8 status, const QByteArray& payload);

private:
    QByteArray lightState() const;
    QByteArray versionReply() const;

    QString m_name;
    QString m_address;
    QList<QByteArray> m_written;
    bool m_whiteOn = false;
    bool m_redOn = false;
    quint8 m_whitePercent = 0;
    bool m_lastWasRed = false;
};
