/*
 * Fills the speaker and microphone lists of an audio settings page, ties them and the two test
 * buttons to a CommonAudioManager, and builds the standalone dialog that shows them. User choices
 * and clicks go to the manager; its signals lead back to refreshAudioSettingControls, which
 * redraws the controls from a snapshot, so the widgets keep no audio state of their own. The
 * dialog creates its controls first, then the manager, then the connections, because connecting
 * also does the first fill. Level data takes a separate path, straight from the manager to the
 * wave widget.
 */
#include "audio/AudioSettingWidget.h"

#include "app/CommonMessageBox.h"
#include "audio/AudioWaveWidget.h"
#include "audio/CommonAudioManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kListStyle =
    "QComboBox { border: 1px solid #999999; border-radius: 2px; padding: 5px; background: white; color: #333333;"
    " font-size: 14px; }"
    "QComboBox:hover { border: 1px solid #666666; }"
    "QComboBox::drop-down { width: 30px; border: none; }"
    "QComboBox::down-arrow { image: url(:/images/icon_checkbox_down.png); width: 12px; height: 12px; }"
    "QComboBox QAbstractItemView { border: 1px solid #999999; selection-background-color: #E6E6E6;"
    " selection-color: #333333; background: white; outline: none; }";

const char* const kTestButtonStyle =
    "QPushButton { border-radius: 3px; border: 1px solid #000000; font-size: 18px; }";

}  // namespace

// Rebuilds the list from nothing and picks the row by device id, not by name or old position. With
// devices A and B, a selected id of B gives row 2, since row 0 is the system default; an unlisted
// id C is appended as row 3 and picked there. A null list is ignored.
void fillAudioDeviceList(QComboBox* list, const QList<AudioDeviceInfo>& devices, const QByteArray& selectedId)
{
    if (!list)
        return;
    // Clearing, adding and picking a row all change the current index; without the block,
    // listeners would take the rebuild for a change of selection. The blocker restores the former
    // signal state when the function returns.
    const QSignalBlocker blocker(list);
    list->clear();
    // The empty id stored here matches an empty selectedId in the search below, so having no
    // explicit choice ends on this row.
    list->addItem(QCoreApplication::translate("AudioSettingWidget", "System default"), QByteArray());
    for (const AudioDeviceInfo& device : devices) {
        QString text = device.name;
        if (device.isDefault)
            text += QCoreApplication::translate("AudioSettingWidget", " [Default]");
        list->addItem(text, device.id);
    }
    int found = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemData(i).toByteArray() == selectedId) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        // The placeholder carries the missing id as its data, so the row still stands for that
        // device and picking it hands the same id to the manager.
        list->addItem(QCoreApplication::translate("AudioSettingWidget", "Selected device unavailable"), selectedId);
        found = list->count() - 1;
    }
    list->setCurrentIndex(found);
}

// Brings the controls in line with the manager's present state. Each control may be null and is
// then skipped, so a page can have just some of them.
void refreshAudioSettingControls(CommonAudioManager* manager, QComboBox* microphoneList, QComboBox* speakerList,
                                 QPushButton* microphoneTest, QPushButton* speakerTest)
{
    if (!manager)
        return;
    // Selection, notices, error text and recording state come from this one snapshot, so they
    // belong to the same moment even if the service moves on meanwhile.
    const CaptureSnapshot state = manager->snapshot();
    const QList<AudioDeviceInfo> microphones = manager->microphones();
    const QList<AudioDeviceInfo> speakers = manager->speakers();
    fillAudioDeviceList(microphoneList, microphones, state.selectedMicrophoneId);
    fillAudioDeviceList(speakerList, speakers, state.selectedSpeakerId);
    if (speakerList)
        speakerList->setToolTip(state.speakerNotice);
    if (microphoneList) {
        // The microphone can't be changed while a recording runs or capture is starting. The
        // speaker list has no such lock.
        microphoneList->setEnabled(!state.recordingActive && state.state != int(audio_capture::CaptureState::Starting));
        // The tooltip shows the most pressing text: the error first, then the microphone notice,
        // and the active device name when both are empty.
        QString tip = state.errorText;
        if (tip.isEmpty())
            tip = state.microphoneNotice;
        if (tip.isEmpty())
            tip = QCoreApplication::translate("AudioSettingWidget", "Active microphone: %1").arg(state.activeDeviceName);
        microphoneList->setToolTip(tip);
    }
    // A running test keeps the button enabled even after the last microphone has gone; otherwise
    // the user could no longer stop it.
    if (microphoneTest)
        microphoneTest->setEnabled(!microphones.isEmpty() || manager->isMicrophoneTestRunning());
    if (speakerTest)
        speakerTest->setEnabled(!speakers.isEmpty() || manager->isSpeakerTestPlaying());
}

// Needs a manager and a context; without either it connects nothing. The lists and buttons are
// optional. With the context as receiver, the connections end when the manager or the context is
// destroyed, whichever goes first.
void connectAudioSettingWidget(CommonAudioManager* manager, QComboBox* microphoneList, QComboBox* speakerList,
                               QPushButton* microphoneTest, QPushButton* speakerTest, QWidget* context)
{
    if (!manager || !context)
        return;
    // The lambdas can outlive single controls, so they hold guarded pointers, which turn null when
    // the object is deleted. Raw pointers would dangle here.
    const QPointer<QComboBox> mics(microphoneList);
    const QPointer<QComboBox> spks(speakerList);
    const QPointer<QPushButton> micTest(microphoneTest);
    const QPointer<QPushButton> spkTest(speakerTest);
    const QPointer<CommonAudioManager> owner(manager);
    // Captures by value, because the copies held by the connections run long after this function
    // has returned.
    auto refresh = [owner, mics, spks, micTest, spkTest] {
        if (owner)
            refreshAudioSettingControls(owner, mics, spks, micTest, spkTest);
    };
    QObject::connect(manager, &CommonAudioManager::settingsChanged, context, refresh);
    if (microphoneList) {
        // The activated signal comes from user action alone, so a refill through refresh can't
        // loop back into selectMicrophone.
        QObject::connect(microphoneList, &QComboBox::activated, context, [owner, mics, refresh](int index) {
            if (!owner || !mics)
                return;
            owner->selectMicrophone(mics->itemData(index).toByteArray());
            // Redraws at once from the snapshot, so the list shows the selection the manager
            // reports and not merely the row that was clicked.
            refresh();
        });
    }
    if (speakerList) {
        // Needs no refresh of its own: an id that is no longer listed makes selectSpeaker emit
        // error, and the error handler below redraws the list.
        QObject::connect(speakerList, &QComboBox::activated, context, [owner, spks](int index) {
            if (owner && spks)
                owner->selectSpeaker(spks->itemData(index).toByteArray());
        });
    }
    if (microphoneTest) {
        QObject::connect(microphoneTest, &QPushButton::clicked, context, [owner] {
            if (!owner)
                return;
            // The manager decides whether a click starts or stops the test. The button text is not
            // consulted, as it changes later than the click.
            if (owner->isMicrophoneTestRunning())
                owner->stopMicrophoneTest();
            else
                owner->startMicrophoneTest();
        });
        // The caption follows the manager's signals because the test counts as started when the
        // first audio arrives, not on the click, and it can also end by itself after a capture
        // error or when the page is hidden.
        QObject::connect(manager, &CommonAudioManager::microphoneTestStarted, context,
                         [micTest] { if (micTest) micTest->setText(QCoreApplication::translate("AudioSettingWidget", "Stop Test")); });
        QObject::connect(manager, &CommonAudioManager::microphoneTestStopped, context,
                         [micTest] { if (micTest) micTest->setText(QCoreApplication::translate("AudioSettingWidget", "Test")); });
    }
    if (speakerTest) {
        QObject::connect(speakerTest, &QPushButton::clicked, context, [owner] {
            if (!owner)
                return;
            if (owner->isSpeakerTestPlaying())
                owner->stopSpeakerTest();
            else
                owner->startSpeakerTest();
        });
        // A speaker test also ends without a click, when the sound has run out, so its caption
        // follows the signals too.
        QObject::connect(manager, &CommonAudioManager::speakerTestStarted, context,
                         [spkTest] { if (spkTest) spkTest->setText(QCoreApplication::translate("AudioSettingWidget", "Stop Test")); });
        QObject::connect(manager, &CommonAudioManager::speakerTestStopped, context,
                         [spkTest] { if (spkTest) spkTest->setText(QCoreApplication::translate("AudioSettingWidget", "Test")); });
    }
    const QPointer<QWidget> host(context);
    // The refresh after the warning returns the lists to the selection the manager still holds,
    // which matters when a choice was refused.
    QObject::connect(manager, &CommonAudioManager::error, context, [host, refresh](const QString& text) {
        CommonMessageBox::warning(host, QCoreApplication::translate("AudioSettingWidget", "Audio device"), text);
        refresh();
    });
    // First fill; without it the lists would stay empty until the next settingsChanged.
    refresh();
}

// Sets the look and, if there is a manager, connects the level signals. The wave must not be null,
// while a null manager leaves a display that gets no data.
void setUpAudioWaveWidget(AudioWaveWidget* wave, CommonAudioManager* manager)
{
    wave->setMinimumSize(310, 30);
    wave->setMaximumSize(310, 30);
    // Alpha 0 lets the page behind show through between the bars.
    wave->setBackgroundColor(QColor(0, 0, 0, 0));
    wave->setWaveColor(QColor(0, 0, 0, 255));
    wave->setSampleCount(80);
    wave->setFrameRate(30);
    // Width 2 plus spacing 3 puts bar i at x = 5 * i, so bar 10 starts at pixel 50.
    wave->setBarWidth(2);
    wave->setBarSpacing(3);
    // The lower bound keeps silence visible: at 30 pixels height a level of 0 still draws a bar 3
    // pixels high, and a level of 1 fills all 30.
    wave->setLevelRange(0.1, 1.0);
    if (manager) {
        // These values are what the bars draw. The single volume connected next feeds the idle
        // animation and doesn't alter drawn bars by itself.
        QObject::connect(manager, &CommonAudioManager::audioDataUpdated, wave, &AudioWaveWidget::setLevels);
        QObject::connect(manager, &CommonAudioManager::audioVolumeLevelChanged, wave, &AudioWaveWidget::setLevel);
    }
}

namespace {

// Builds one captioned section with a device list and a test button, and hands the list, button
// and column layout back through the last three pointers, which are written unchecked and so must
// not be null. The column lets the caller add more rows below. The caller still has to place the
// returned section in a layout.
QWidget* deviceSection(QWidget* parent, const char* name, const char* iconName, const char* iconFile,
                       const QSize& iconSize,
                       const char* captionName, const QString& caption, const char* listName,
                       const char* buttonName, int buttonMinWidth, QComboBox** list, QPushButton** button,
                       QVBoxLayout** column)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(section);
    layout->setSpacing(0);
    layout->setContentsMargins(20, 0, 0, 0);
    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(10);
    auto* icon = new QPushButton(section);
    icon->setObjectName(QLatin1String(iconName));
    icon->setFixedSize(iconSize);
    // The name is completed to a resource path: icon_pre_mic becomes :/images/icon_pre_mic.png.
    icon->setStyleSheet(QStringLiteral("border-image: url(:/images/%1.png);").arg(QLatin1String(iconFile)));
    auto* label = new QLabel(caption, section);
    label->setObjectName(QLatin1String(captionName));
    captionRow->addWidget(icon);
    captionRow->addWidget(label);
    captionRow->addStretch();
    // The row was created without a parent; adding it here gives its ownership to the section's
    // layout.
    layout->addLayout(captionRow);
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    *list = new QComboBox(section);
    (*list)->setObjectName(QLatin1String(listName));
    (*list)->setMinimumSize(310, 30);
    (*list)->setMaximumSize(310, 25);
    (*list)->setStyleSheet(QLatin1String(kListStyle));
    *button = new QPushButton(QCoreApplication::translate("AudioSettingWidget", "Test"), section);
    (*button)->setObjectName(QLatin1String(buttonName));
    (*button)->setMinimumSize(buttonMinWidth, 30);
    (*button)->setMaximumSize(300, 30);
    (*button)->setStyleSheet(QLatin1String(kTestButtonStyle));
    row->addWidget(*list);
    row->addWidget(*button);
    // The expanding spacer takes up the spare width, so list and button stay together on the left.
    // The layout owns it.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    *column = layout;
    return section;
}

}  // namespace

// Builds the frame, title bar and both sections, then creates the manager and connects it. The
// connecting step needs the finished lists and buttons, so new controls belong before it.
AudioSettingWidget::AudioSettingWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("AudioSettingWidget"));
    resize(800, 200);
    setWindowTitle(QCoreApplication::translate("AudioSettingWidget", "Form"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("rootView"));
    root->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits background and border to this panel; without it the children would
    // get a border as well. The label rule is meant to reach the captions in both sections.
    root->setStyleSheet(QStringLiteral("#rootView { background: white; border-radius: 10px; border: 1px solid #cccccc; }"
                                       "#rootView QLabel { font-size: 18px; color: #000000; }"));
    outer->addWidget(root);
    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setSpacing(0);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    auto* title = new QWidget(root);
    title->setObjectName(QStringLiteral("titleWidget"));
    title->setAttribute(Qt::WA_StyledBackground);
    title->setFixedHeight(40);
    // The upper corners repeat the panel's radius of 10, so the coloured bar doesn't stick out of
    // the rounded outline.
    title->setStyleSheet(QStringLiteral("#titleWidget { background: #3185C7; border-top-left-radius: 10px;"
                                        " border-top-right-radius: 10px; border-bottom-left-radius: 0;"
                                        " border-bottom-right-radius: 0; }"));
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setSpacing(10);
    titleRow->setContentsMargins(12, 0, 0, 0);
    auto* logo = new QPushButton(title);
    logo->setObjectName(QStringLiteral("pushButton"));
    logo->setFixedSize(24, 24);
    logo->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
    auto* titleLabel = new QLabel(QCoreApplication::translate("AudioSettingWidget", "Audio Setting"), title);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // Overrides the panel's rule of 18px black labels for the title.
    titleLabel->setStyleSheet(QStringLiteral("font-size: 14px; color: #FFFFFF;"));
    auto* close = new QPushButton(title);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setFixedSize(40, 38);
    close->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent;"
                                        " border-top-right-radius: 10px; }"
                                        "QPushButton:hover { background: rgba(0,0,0,0.3); }"));
    titleRow->addWidget(logo);
    titleRow->addWidget(titleLabel);
    titleRow->addStretch();
    titleRow->addWidget(close);
    rootLayout->addWidget(title);

    // Filled in by deviceSection and passed to connectAudioSettingWidget at the end.
    QComboBox* speakerList = nullptr;
    QPushButton* speakerTest = nullptr;
    QVBoxLayout* speakerColumn = nullptr;
    rootLayout->addWidget(deviceSection(root, "speakerWidget", "pushButton_4", "icon_pre_speaker", QSize(20, 15), "label_4",
                                        QCoreApplication::translate("AudioSettingWidget", "Speaker"), "speakerCombox", "btnSpeakerTest", 90, &speakerList,
                                        &speakerTest, &speakerColumn));
    QComboBox* micList = nullptr;
    QPushButton* micTest = nullptr;
    QVBoxLayout* micColumn = nullptr;
    QWidget* micSection = deviceSection(root, "micWidget", "pushButton_6", "icon_pre_mic", QSize(20, 25), "label_6",
                                        QCoreApplication::translate("AudioSettingWidget", "Microphone"), "micphoneCombox", "btnMicphoneTest", 95, &micList,
                                        &micTest, &micColumn);
    rootLayout->addWidget(micSection);

    auto* levelRow = new QWidget(micSection);
    levelRow->setObjectName(QStringLiteral("horizontalWidget_14"));
    levelRow->setMinimumHeight(30);
    auto* levelLayout = new QHBoxLayout(levelRow);
    levelLayout->setSpacing(14);
    levelLayout->setContentsMargins(0, 0, 30, 0);
    auto* gap = new QWidget(levelRow);
    gap->setMinimumWidth(135);
    auto* holder = new QWidget(levelRow);
    holder->setObjectName(QStringLiteral("waveWidget"));
    holder->setMinimumSize(310, 30);
    auto* waveLayout = new QHBoxLayout(holder);
    waveLayout->setObjectName(QStringLiteral("waveLayout"));
    waveLayout->setSpacing(0);
    waveLayout->setContentsMargins(0, 0, 0, 0);
    levelLayout->addWidget(gap);
    levelLayout->addWidget(holder);
    // Appended to the microphone section's own column, which puts the wave under the microphone
    // list.
    micColumn->addWidget(levelRow);

    m_wave = new AudioWaveWidget(holder);
    waveLayout->addWidget(m_wave);

    // Without a system frame the window has no title bar of its own, hence the one built above
    // with its close button.
    addWindowFlag(Qt::FramelessWindowHint);
    // The agent may be null, and the window then keeps its plain outline. The radius matches the
    // panel's 10 pixels.
    if (RoundedWindow::RoundedWindowAgent* agent = roundedWindowAgent()) {
        agent->setCornerStyle(1);
        agent->setCornerRadius(10);
        agent->setRoundedCorners(15);
        agent->setShadowMode(1);
        agent->setShadowSize(30);
        agent->setShadowColor(QColor(0, 0, 0, 100));
    }
    // As parent, the dialog owns the manager and is also the object whose Hide event makes it stop
    // running tests.
    m_manager = new CommonAudioManager(this);
    connectAudioSettingWidget(m_manager, micList, speakerList, micTest, speakerTest, this);
    setUpAudioWaveWidget(m_wave, m_manager);
    // Once closing hides the dialog, the manager's event filter ends both tests, so nothing has to
    // be stopped here.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}
