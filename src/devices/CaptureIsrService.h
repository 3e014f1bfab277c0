#pragma once

#include <QObject>
#include <QString>

class RestRequest;

// Mode-name helpers shared with the light policy. Modes as text: "meibo",
// "diffusion", "slit"; as codes: 0 slit, 1 diffusion, 2 meibo.
// "meibo" when the text contains "meibo" or "ir", else "diffusion" when it
// contains "diffusion", else "slit" (case-insensitive substring tests).
QString normalizeIsrMode(const QString& mode);
int isrModeCode(const QString& mode);
QString isrModeName(int code);
// "http://<active camera address>/"; the host is empty without a camera.
QString cameraCgiBaseUrl();

// Switches the camera's illumination (infrared for meibography, diffusion,
// slit) through its CGI page. A request carries no credentials and ends in
// one of the signals below. One is in flight at a time: the camera takes
// modes in the order they reach it, and requests sent side by side can
// overtake one another, leaving it in a mode chosen before the last. A mode
// asked for meanwhile waits, and only the latest of those is sent; a
// superseded request that fails reports nothing. GUI thread only.
class CaptureIsrService : public QObject
{
    Q_OBJECT
public:
    explicit CaptureIsrService(QObject* parent = nullptr);

    void setStatus(const QString& mode);

signals:
    // The caller's text of the request the camera answered, unchanged.
    void statusSetCompleted(const QString& status);
    // Reserved for a reading of the camera's current mode; nothing here
    // reads it back yet.
    void statusReceived(const QString& normalizedStatus);
    void requestFailed(int errorCode, const QString& errorMessage);

private:
    void send(const QString& mode);
    void onSuccess(RestRequest* request);
    void onFailure(RestRequest* request, int code, const QString& message);
    // Sends the mode that waited for the answer just received; false when
    // none did.
    bool sendWaiting();

    bool m_inFlight = false;
    QString m_waiting;
    bool m_hasWaiting = false;
};

// One camera CGI request: a child of the owner with a 5000 ms time-out, the
// camera's base URL and the given attributes, sent as a plain GET of the
// page path (a query written into the path reaches the camera unchanged).
RestRequest* makeCameraCgiRequest(QObject* owner);
