#pragma once

#include <QObject>
#include <QPointer>

class ClinicMediaToolHost;

// Decides which light shines while the capture page is in use. This form
// carries the illumination choice that spoken commands make: slit (0),
// diffusion (1) or meibography (2), mirrored on the tool bar's selector.
class CaptureLightCoordinator : public QObject
{
    Q_OBJECT
public:
    explicit CaptureLightCoordinator(ClinicMediaToolHost* host, QObject* parent = nullptr);

    // Values outside 0..2 and calls without a tool bar are ignored.
    void requestIlluminationMode(int index);
    int illuminationMode() const { return m_mode; }

private:
    QPointer<ClinicMediaToolHost> m_host;
    int m_mode = 0;
};
