#include "devices/bluetooth/SimulatedLightModule.h"

#include <utility>

SimulatedLightModule::SimulatedLightModule(QString name, QString address)
    : m_name(std::move(name))
    , m_address(std::move(address))
{
}

QByteArray SimulatedLightModule::frame(quint8 code, quint8 status, const QByteArray& payload)
{
    QByteArray bytes;
    bytes.append(char(0x55));
    bytes.append(char(0xAA));
    bytes.append(char(code));
    bytes.append(char(status));
    bytes.append(char((payload.size() >> 8) & 0xff));
    bytes.append(char(payload.size() & 0xff));
    bytes.append(payload);
    quint8 sum = 0;
    for (const char c : std::as_const(bytes))
        sum = quint8(sum + quint8(c));
    bytes.append(char(sum));
    while (bytes.size() < 10)
        bytes.append(char(0));
    return bytes;
}

QByteArray SimulatedLightModule::timeoutResetRequest()
{
    return frame(0x82, 0, {});
}

QByteArray SimulatedLightModule::lowBatteryRequest(quint8 status)
{
    return frame(0x85, status, {});
}

QByteArray SimulatedLightModule::lightState() const
{
    // Byte 6 is 1 for the red light, byte 7 1 when on, byte 8 the percent.
    QByteArray payload;
    payload.append(char(m_lastWasRed ? 1 : 0));
    payload.append(char((m_lastWasRed ? m_redOn : m_whiteOn) ? 1 : 0));
    payload.append(char(m_lastWasRed ? 0 : m_whitePercent));
    return frame(0x83, 0, payload);
}

QByteArray SimulatedLightModule::versionReply() const
{
    return frame(0x84, 0, firmwareVersion.toLatin1());
}

QList<QByteArray> SimulatedLightModule::handleWrite(const QByteArray& bytes)
{
    m_written.append(bytes);
    if (bytes.size() < 5 || quint8(bytes.at(0)) != 0x55 || quint8(bytes.at(1)) != 0xAA)
        return {};
    const quint8 code = quint8(bytes.at(2));
    const quint8 sub = quint8(bytes.at(3));
    const int length = quint8(bytes.at(4));
    switch (code) {
    case 0x00: // white light
        m_lastWasRed = false;
        m_whiteOn = sub == 1;
        m_whitePercent = (m_whiteOn && length >= 1 && bytes.size() > 5) ? quint8(bytes.at(5)) : 0;
        if (m_whiteOn)
            m_redOn = false;
        return {lightState()};
    case 0x01: // red light
        m_lastWasRed = true;
        m_redOn = sub == 1;
        if (m_redOn)
            m_whiteOn = false;
        return {lightState()};
    case 0x03: // read work state
        return {lightState()};
    case 0x04: // read firmware version
        return {versionReply()};
    default: // answers to the module's own requests and anything else
        return {};
    }
}
