#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QString>

class QTimer;

// The stable key of a display ("v2:" and the SHA-256 of its identity:
// serial number, else device path, else manufacturer, model and screen
// name; each trimmed and lower-cased) and its label for lists
// ("name (WxH)"). The patient screen keeps its monitor choice under this
// key.
QString displayKey(const QString& manufacturer, const QString& model, const QString& serialNumber,
                   const QString& devicePath, const QString& screenName);
QString displayLabel(const QScreen* screen, const QString& friendlyName);

struct PatientScreenDisplay
{
    QString key;
    QString label;
    // "name|WxH@x,y" of the screen geometry.
    QString geometrySignature;
    QPointer<QScreen> screen;
    bool primary = false;
};

struct PatientScreenMonitor
{
    QString key;
    QString label;
};

// Keeps a current picture of the attached displays, gives each a stable
// key and resolves the display the patient screen should use (never the
// primary one). Qt's screen signals mark a change; the picture is rebuilt
// 250 ms after the last of a burst. GUI thread only.
class PatientScreenDisplayWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int debounceMs = 250;

    explicit PatientScreenDisplayWatcher(QObject* parent = nullptr);
    ~PatientScreenDisplayWatcher() override;

    bool isAvailable() const { return m_available; }
    bool isExtendMode() const { return m_extendMode; }
    bool isDisplayModeKnown() const { return m_displayModeKnown; }
    bool isChanging() const { return m_changing; }
    quint64 generation() const { return m_generation; }
    QList<PatientScreenDisplay> displays() const { return m_displays; }

    void setTargetKey(const QString& key);
    QString targetKey() const { return m_targetKey; }
    QScreen* targetScreen() const { return m_targetScreen.data(); }
    int indexForKey(const QString& key) const;
    QScreen* screenForKey(const QString& key) const;
    QString canonicalKey(const QString& key) const;
    QList<PatientScreenMonitor> secondaryDisplays() const;

signals:
    void topologyChanging(quint64 generation);
    void snapshotChanged();
    void availabilityChanged(bool available);
    void targetScreenChanged(QScreen* screen);

public slots:
    void refresh();
    void scheduleTopologyRefresh();

private:
    void resolveTarget();

    QTimer* m_debounce = nullptr;
    QList<PatientScreenDisplay> m_displays;
    QPointer<QScreen> m_targetScreen;
    QString m_targetKey = QStringLiteral("auto");
    bool m_available = false;
    bool m_extendMode = false;
    bool m_displayModeKnown = false;
    bool m_changing = false;
    quint64 m_generation = 0;
};
