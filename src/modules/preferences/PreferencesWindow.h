#pragma once

#include "app/AppDialog.h"

#include <QVariant>

#include <functional>

class AudioWaveWidget;
class CommonAudioManager;
class PrefToggleSwitch;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The user's preferences: General (language, idle time before the return to
// the home screen, default patient screen monitor), Audio, Imaging and
// Download pages in a navigation column. Every control is stored the moment
// it changes; there is no OK or Cancel, closing only closes the window.
// Building the window writes nothing except the normalised idle time.
class PreferencesWindow : public AppDialog
{
    Q_OBJECT
public:
    explicit PreferencesWindow(QWidget* parent = nullptr);
    ~PreferencesWindow() override;

    // Rebuilds the monitor items, the selection, their enabled state and the
    // hint; never writes the setting.
    void refreshMonitorList();

    // Trimmed decimal text; not a number, or not 5, 10, 15 or 30, gives 5.
    static int normalizeRestoreMinutes(const QString& text);

    // The language codes of the language list, in list order.
    static QStringList languageCodes();

    // Test seam for the folder choice of the Download page (caption, start
    // folder) -> chosen folder or empty; null restores the system dialog.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;
    static void setFolderPicker(FolderPicker picker);

    AudioWaveWidget* waveDisplay() const { return m_wave; }
    CommonAudioManager* audioManager() const { return m_audioManager; }

signals:
    // The new idle time in minutes as decimal text ("5", "10", "15", "30").
    void onRestoreScreenTimeChanged(const QString& minutes);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslate();
    void setUpNavigation();
    void setUpLanguage();
    void setUpIdleTime();
    void setUpMonitor();
    void setUpImagingPage();
    void setUpDownloadPage();
    void setUpAudioPage();
    void saveExportSetting(const QString& key, const QVariant& value);
    void chooseExportFolder();

    struct Form;
    Form* m_form = nullptr;
    AudioWaveWidget* m_wave = nullptr;
    CommonAudioManager* m_audioManager = nullptr;
    QButtonGroup* m_navGroup = nullptr;
};
