/*
 * Builds the bar of media tools and turns clicks into signals, while setters let the workspace
 * show state without echoing it. applyToolState() picks the page of the stack for the current
 * mode; the shared compare, upload and download buttons stand beside it. Capture and recording
 * pass a blocker check before they are requested, and two clocks drive the recording time and the
 * TBUT display. Eye and eyelid exist as one box per page and are moved together by the index
 * setters, with at most one signal for the group.
 */
#include "modules/clinic/ClinicMediaToolHost.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/ShownNumbers.h"
#include "app/utils/Clock.h"
#include "imaging/MediaSlider.h"
#include "modules/clinic/ClinicPenColorPicker.h"

#include <algorithm>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolButton>

namespace {

// Posted with true when a recording starts and with false when it ends, from setRecording() and,
// for a bar destroyed while recording, from the destructor.
const QString kIdleSuspendEvent = QStringLiteral("EVENT_IDLE_SUSPEND");
const QString kMaxRecordMinutesKey = QStringLiteral("user_nimbrel_max_record_minutes");
// Five refreshes a second, so a shown second is late by about a fifth of a second at most.
constexpr int kClockIntervalMs = 200;
// Used when the setting is absent, not a number or below one.
constexpr int kDefaultRecordMinutes = 10;

// The background rule goes by object name and is painted because buildForm() sets that name and
// WA_StyledBackground; without the attribute a plain QWidget subclass ignores it.
const QString kHostStyle = QStringLiteral(
    "#ClinicMediaToolHost { background: #E8E8E8; }"
    "QPushButton, QToolButton { background: transparent; border: none; }"
    "QToolButton, QToolButton:checked, QToolButton:pressed { padding: 0px; margin: 0px; }"
    "QPushButton:disabled, QToolButton:disabled { opacity: 0.45; }"
    // The open list highlights its row in the selection colours; without
    // them it would use the box's white, with white text.
    "QComboBox { border: 1px solid black; border-radius: 4px; padding: 2px 22px 2px 8px; background: white; "
    "min-height: 24px; selection-background-color: #3185C7; selection-color: white; }"
    "QComboBox::drop-down { width: 20px; border: none; }"
    "QComboBox::down-arrow { image: url(:/images/icon_checkbox_down.png); width: 12px; height: 12px; }"
    "QComboBox:on { border-color: #0078D4; }"
    "QLabel { color: #1d252d; }");

const QString kRecordTimerStyle = QStringLiteral(
    "QPushButton { border: 1px solid #F0831A; border-radius: 6px; background: transparent; color: #F0831A; "
    "font-size: 14px; padding: 0 10px; text-align: center; }"
    "QPushButton:hover { background: rgba(240, 131, 26, 0.08); }");
const QString kWhiteLightSliderStyle = QStringLiteral(
    "QSlider::groove:horizontal { height: 2px; background: #BDBDBD; margin: 5px 0; }"
    "QSlider::sub-page:horizontal { background: #F5A623; }"
    "QSlider::handle:horizontal { width: 6px; height: 6px; margin: -2px 0; border-radius: 3px; background: #F5A623; }");
const QString kProgressStyle = QStringLiteral(
    "QSlider::groove:horizontal { height: 6px; background: white; border-radius: 3px; }"
    "QSlider::handle:horizontal { width: 0px; background: transparent; }"
    "QSlider::sub-page:horizontal { background: #2196F3; border-radius: 2px; }");
// The picture follows the checked state, so setPlaying() has only to check or uncheck the button.
const QString kPlayStyle = QStringLiteral(
    "QPushButton { border: none; background: transparent; image: url(:/images/icon_capture_play.png); }"
    "QPushButton:checked { image: url(:/images/icon_capture_pause.png); }");
const QString kGradeStyle = QStringLiteral(
    "QPushButton { background: #2F80ED; color: white; font-weight: bold; font-size: 13px; border: none; "
    "border-radius: 4px; padding: 4px 10px; }"
    "QPushButton:hover:enabled { background: #2569C7; }"
    "QPushButton:checked { background: #1F5AA8; }");
// The marker takes the pen colour as a hex name in paintColorButton().
const QString kColorStyle =
    QStringLiteral("QPushButton{border : 2px solid #bbbbbb;border-radius : 3px;background : %1;}");
const QString kTbutLongStyle = QStringLiteral("QLabel{font-size:14px;color:green;font-weight:normal;}");
const QString kTbutShortStyle = QStringLiteral("QLabel{font-size:14px;color:red;font-weight:normal;}");

// Off and On carry the unchecked and checked pictures. No Disabled picture is given, so Qt derives
// a greyed one unless the caller adds its own, as the compare tools button does.
QIcon twoStateIcon(const QString& plain, const QString& checked)
{
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
        icon.addFile(plain, {}, mode, QIcon::Off);
        icon.addFile(checked, {}, mode, QIcon::On);
    }
    return icon;
}

// A transfer button shows when it cannot be used (nothing ticked, say): its
// disabled picture is the light grey of the other disabled icons.
QString transferStyle(const QString& name)
{
    // One arg() call fills all three markers, so a name needs three pictures: plain, _hover and
    // _disable.
    return QStringLiteral(
               "QPushButton { border: none; background-image: url(:/images/%1.png); background-position: center; "
               "background-repeat: no-repeat; }"
               "QPushButton:hover:enabled { background-image: url(:/images/%1_hover.png); }"
               "QPushButton:disabled { background-image: url(:/images/%1_disable.png); }")
        .arg(name);
}

QString hoverImageStyle(const QString& name)
{
    return QStringLiteral(
               "QToolButton { border: none; background: transparent; image: url(:/images/%1.png); }"
               "QToolButton:hover:enabled, QToolButton:pressed:enabled { image: url(:/images/%1_hover.png); }")
        .arg(name);
}

// A gap between two controls of a tool bar page: the page's spacing while
// the bar has the room, less, down to none, where the screen is too narrow
// for every control of the page at that spacing (as on a 1366-pixel screen
// with the longer texts of some languages). Like the spacing of a box
// layout it is absent when the control after it is hidden or no control
// before it is shown.
class PageGap : public QSpacerItem
{
public:
    // The Maximum policy makes the width an upper bound with a least size of zero, which is what
    // lets the gap shrink where a layout's fixed spacing could not.
    PageGap(int width, QLayoutItem* next, QList<QLayoutItem*> before)
        : QSpacerItem(width, 0, QSizePolicy::Maximum, QSizePolicy::Minimum)
        , m_next(next)
        , m_before(std::move(before))
    {
    }

    bool isEmpty() const override
    {
        return m_next->isEmpty()
               || std::all_of(m_before.cbegin(), m_before.cend(), [](QLayoutItem* item) { return item->isEmpty(); });
    }

private:
    // Plain pointers to items the page's layout owns. Taking one of those items out of the layout
    // and deleting it would leave the gaps pointing at nothing.
    QLayoutItem* m_next;
    QList<QLayoutItem*> m_before;
};

// Gives the spacing of a page's layout to gaps that yield when room is short.
void letGapsYield(QBoxLayout* layout)
{
    const int gap = layout->spacing();
    // The items are copied first because the insertions below shift the layout's indexes; position
    // follows the place of the current item in the growing layout.
    QList<QLayoutItem*> items;
    for (int i = 0; i < layout->count(); ++i)
        items << layout->itemAt(i);
    layout->setSpacing(0);
    QList<QLayoutItem*> before;
    int position = 0;
    for (QLayoutItem* item : std::as_const(items)) {
        // No spacing goes before a spacer, which is always empty.
        if (!item->spacerItem() && !before.isEmpty()) {
            layout->insertItem(position, new PageGap(gap, item, before));
            ++position;
        }
        before << item;
        ++position;
    }
}

constexpr int kComboMinimumWidth = 95;
constexpr int kGradeButtonMinimumWidth = 100;

// A control's least width: its usual one, or what its texts need in the
// language of the moment (the style sheet's font and padding included).
void fitToTexts(QWidget* widget, int usual)
{
    widget->ensurePolished();
    widget->setMinimumWidth(std::max(usual, widget->sizeHint().width()));
}

// The items' texts are set by retranslate(), in the language of the moment.
QComboBox* makeCombo(QWidget* parent, const QString& name, int itemCount)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (int i = 0; i < itemCount; ++i)
        combo->addItem(QString());
    // As wide as its longest choice in the language of the moment (see
    // fitToTexts), never narrower than the bar's usual 95.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumWidth(kComboMinimumWidth);
    combo->setCursor(Qt::PointingHandCursor);
    return combo;
}

QToolButton* makeToolButton(QWidget* parent, const QString& name, QSize size, bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setCheckable(checkable);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* makeIconButton(QWidget* parent, const QString& name, QSize size, const QString& plain,
                            const QString& checked)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setCheckable(true);
    button->setIcon(twoStateIcon(plain, checked));
    button->setIconSize(size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// An index of -1 leaves the box blank. Callers that want the change known must emit their own
// signal, which is how a group of three boxes reports once and not three times.
void setComboSilently(QComboBox* combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
}

// The blocked toggled signal also skips the slots that hang on it: whoever checks
// compareToolsButton this way has to show or hide compareToolsGroup itself.
void setCheckedSilently(QAbstractButton* button, bool checked)
{
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

// A style sheet does not look at a changed dynamic property until the widget is polished again,
// hence the unpolish and polish. The validity test lets the first call through even for false,
// when the property does not exist yet.
void setWorking(QPushButton* button, bool working)
{
    if (button->property("working").toBool() == working && button->property("working").isValid())
        return;
    button->setProperty("working", working);
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

}  // namespace

// Plain pointers to widgets that belong to their Qt parents; deleting the form frees the struct
// and leaves the widgets to the bar.
struct ClinicMediaToolHost::Form
{
    QHBoxLayout* bottomToolbarLayout = nullptr;
    QStackedWidget* toolStackedWidget = nullptr;
    QWidget* emptyPage = nullptr;
    QWidget* livePage = nullptr;
    QWidget* videoPage = nullptr;
    QWidget* imagePage = nullptr;
    QWidget* compareToolsGroup = nullptr;
    QPushButton* compareSyncButton = nullptr;
    QPushButton* compareOneByOneButton = nullptr;
    QPushButton* compareTwoByTwoButton = nullptr;
    QToolButton* compareToolsButton = nullptr;
    QPushButton* uploadButton = nullptr;
    QPushButton* downloadButton = nullptr;

    QPushButton* captureImageButton = nullptr;
    QPushButton* recordButton = nullptr;
    QPushButton* recordTimerButton = nullptr;
    QPushButton* whiteLightButton = nullptr;
    MediaSlider* whiteLightSlider = nullptr;
    QComboBox* diffusionModeCombo = nullptr;
    QComboBox* oculusCombobox = nullptr;
    QComboBox* eyelidCombobox = nullptr;

    QPushButton* btnPlay = nullptr;
    MediaSlider* progressTimer = nullptr;
    QLabel* labelCurTime = nullptr;
    QLabel* labelTotalTime = nullptr;
    QPushButton* audioButton = nullptr;
    MediaSlider* volumeSlider = nullptr;
    QPushButton* tbutButton = nullptr;
    QLabel* timerLabel = nullptr;
    QLabel* labelTbutTime = nullptr;
    QComboBox* videoOculusCombobox = nullptr;
    QComboBox* videoEyelidCombobox = nullptr;

    QToolButton* btnSave = nullptr;
    QList<QToolButton*> toolButtons;  // in id order
    QPushButton* btnColor = nullptr;
    QToolButton* btnUndo = nullptr;
    QToolButton* btnRedo = nullptr;
    QComboBox* imageOculusCombobox = nullptr;
    QComboBox* imageEyelidCombobox = nullptr;
    QPushButton* btnGrade = nullptr;

    // Live, image and video box stand for one choice of eye; the index setters move them as a
    // group.
    QList<QComboBox*> oculusCombos() const { return {oculusCombobox, imageOculusCombobox, videoOculusCombobox}; }
    QList<QComboBox*> eyelidCombos() const { return {eyelidCombobox, imageEyelidCombobox, videoEyelidCombobox}; }
};

ClinicMediaToolHost::ClinicMediaToolHost(QWidget* parent)
    : QWidget(parent)
    , m_form(new Form)
{
    // Comes first because everything after it reaches the widgets through m_form;
    // buildSharedActions() then moves three of the buttons built here.
    buildForm();
    buildSharedActions();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_recordClock = new QTimer(this);
    m_recordClock->setObjectName(QStringLiteral("recordClock"));
    m_recordClock->setInterval(kClockIntervalMs);
    m_tbutClock = new QTimer(this);
    m_tbutClock->setObjectName(QStringLiteral("tbutClock"));
    m_tbutClock->setInterval(kClockIntervalMs);

    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->setExclusive(true);
    // The group id is the position in toolButtons, which has to match the DrawingTool value:
    // connectControls() casts the id straight to that type.
    for (int id = 0; id < m_form->toolButtons.size(); ++id)
        m_toolGroup->addButton(m_form->toolButtons.at(id), id);
    m_form->toolButtons.first()->setChecked(true);

    m_layoutGroup = new QButtonGroup(this);
    m_layoutGroup->setExclusive(true);
    // The enum values serve as ids, so a clicked id can be cast back to the layout.
    m_layoutGroup->addButton(m_form->compareOneByOneButton, OneByOne);
    m_layoutGroup->addButton(m_form->compareTwoByTwoButton, TwoByTwo);
    m_form->compareOneByOneButton->setChecked(true);

    m_form->btnSave->setEnabled(false);
    // Before connectControls(), so that filling in texts cannot send signals from a bar that is
    // still being built.
    retranslate();
    paintColorButton();
    connectControls();
    // Runs for the bar's whole life; onTbutTick() does nothing unless a measurement is going on.
    m_tbutClock->start();
    m_form->tbutButton->setEnabled(false);

    m_form->eyelidCombobox->setVisible(false);
    m_form->compareToolsGroup->setVisible(false);
    m_form->compareToolsButton->setVisible(false);
    m_form->compareToolsButton->setEnabled(false);
    m_form->uploadButton->setVisible(true);
    m_form->downloadButton->setVisible(true);
    closeCompareTools();
    updateActionButtons();
    m_form->compareSyncButton->setEnabled(false);
    m_form->compareOneByOneButton->setEnabled(false);
    m_form->compareTwoByTwoButton->setEnabled(false);
    showTbutMs(0);
}

ClinicMediaToolHost::~ClinicMediaToolHost()
{
    // The idle service must not stay suspended by a bar that is gone.
    if (m_recording)
        EventManager::instance().postEvent(kIdleSuspendEvent, QVariant(false));
    delete m_form;
}

// Creates the widgets with their names, sizes and styles but leaves translated texts to
// retranslate() and signals to connectControls(). Start values such as 50 for the light and 80 for
// the volume therefore reach nobody yet.
void ClinicMediaToolHost::buildForm()
{
    Form& f = *m_form;
    setObjectName(QStringLiteral("ClinicMediaToolHost"));
    setAttribute(Qt::WA_StyledBackground, true);
    resize(1499, 50);
    setMinimumHeight(50);
    setStyleSheet(kHostStyle);

    f.bottomToolbarLayout = new QHBoxLayout(this);
    f.bottomToolbarLayout->setObjectName(QStringLiteral("bottomToolbarLayout"));
    f.bottomToolbarLayout->setSpacing(24);
    f.bottomToolbarLayout->setContentsMargins(90, 0, 30, 0);

    f.toolStackedWidget = new QStackedWidget(this);
    f.toolStackedWidget->setObjectName(QStringLiteral("toolStackedWidget"));
    f.toolStackedWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The stretch of 1 gives the pages the spare width and keeps the compare group and the shared
    // buttons at the right end.
    f.bottomToolbarLayout->addWidget(f.toolStackedWidget, 1);

    // Empty page.
    f.emptyPage = new QWidget(f.toolStackedWidget);
    f.emptyPage->setObjectName(QStringLiteral("emptyPage"));
    f.toolStackedWidget->addWidget(f.emptyPage);

    // Live page.
    f.livePage = new QWidget(f.toolStackedWidget);
    f.livePage->setObjectName(QStringLiteral("livePage"));
    auto* live = new QHBoxLayout(f.livePage);
    live->setObjectName(QStringLiteral("liveToolbarLayout"));
    live->setSpacing(24);
    live->setContentsMargins(0, 0, 0, 0);
    f.captureImageButton = makeIconButton(f.livePage, QStringLiteral("captureImageButton"), {32, 32},
                                          QStringLiteral(":/images/icon_capture_img.png"),
                                          QStringLiteral(":/images/icon_capture_img_checked.png"));
    f.recordButton = makeIconButton(f.livePage, QStringLiteral("recordButton"), {42, 25},
                                    QStringLiteral(":/images/icon_capture_record.png"),
                                    QStringLiteral(":/images/icon_capture_record_checked.png"));
    f.recordTimerButton = new QPushButton(QStringLiteral("00:00:00"), f.livePage);
    f.recordTimerButton->setObjectName(QStringLiteral("recordTimerButton"));
    // A fixed size keeps the controls after it still while the text changes. The button takes the
    // place of recordButton during a recording and works as the stop button.
    f.recordTimerButton->setFixedSize(110, 30);
    f.recordTimerButton->setIcon(QIcon(QStringLiteral(":/images/icon_capture_record_dot.png")));
    f.recordTimerButton->setIconSize({18, 18});
    f.recordTimerButton->setStyleSheet(kRecordTimerStyle);
    f.recordTimerButton->setCursor(Qt::PointingHandCursor);
    f.recordTimerButton->setFocusPolicy(Qt::NoFocus);
    f.recordTimerButton->setVisible(false);
    auto* light = new QHBoxLayout;
    light->setObjectName(QStringLiteral("lightLayout"));
    light->setSpacing(12);
    f.whiteLightButton = makeIconButton(f.livePage, QStringLiteral("whiteLightButton"), {62, 25},
                                        QStringLiteral(":/images/icon_capture_light_off.png"),
                                        QStringLiteral(":/images/icon_capture_light_on.png"));
    f.whiteLightButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    f.whiteLightSlider = new MediaSlider(f.livePage);
    f.whiteLightSlider->setObjectName(QStringLiteral("whiteLightSlider"));
    f.whiteLightSlider->setOrientation(Qt::Horizontal);
    f.whiteLightSlider->setFixedSize(68, 12);
    // whiteLightLevel() divides by this maximum, so the start value 50 reads as 0.5.
    f.whiteLightSlider->setRange(0, 100);
    f.whiteLightSlider->setValue(50);
    f.whiteLightSlider->setEnabled(false);
    f.whiteLightSlider->setStyleSheet(kWhiteLightSliderStyle);
    f.whiteLightSlider->setCursor(Qt::PointingHandCursor);
    light->addWidget(f.whiteLightButton);
    light->addWidget(f.whiteLightSlider);
    live->addWidget(f.captureImageButton);
    live->addWidget(f.recordButton);
    live->addWidget(f.recordTimerButton);
    live->addLayout(light);
    live->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* selectors = new QWidget(f.livePage);
    selectors->setObjectName(QStringLiteral("horizontalWidget"));
    auto* selectorLayout = new QHBoxLayout(selectors);
    selectorLayout->setObjectName(QStringLiteral("horizontalLayout"));
    selectorLayout->setSpacing(15);
    selectorLayout->setContentsMargins(0, 0, 0, 0);
    // Index 0 is OS and index 1 is OD in currentOculusCode(), and setOculusIndex() accepts just
    // these two. A further entry would need both changed.
    const int oculusItems = 2;
    // Index 0 is the lower lid with code L, index 1 the upper with code U.
    const int eyelidItems = 2;
    f.diffusionModeCombo = makeCombo(selectors, QStringLiteral("diffusionModeCombo"), 3);
    f.oculusCombobox = makeCombo(selectors, QStringLiteral("oculusCombobox"), oculusItems);
    f.eyelidCombobox = makeCombo(selectors, QStringLiteral("eyelidCombobox"), eyelidItems);
    selectorLayout->addWidget(f.diffusionModeCombo);
    selectorLayout->addWidget(f.oculusCombobox);
    selectorLayout->addWidget(f.eyelidCombobox);
    live->addWidget(selectors);
    // After the last item of the page, because the gaps are placed between the items present now.
    letGapsYield(live);
    f.toolStackedWidget->addWidget(f.livePage);

    // Video page.
    f.videoPage = new QWidget(f.toolStackedWidget);
    f.videoPage->setObjectName(QStringLiteral("videoPage"));
    f.videoPage->setStyleSheet(QStringLiteral("#videoPage { background: transparent; }"));
    auto* video = new QHBoxLayout(f.videoPage);
    video->setObjectName(QStringLiteral("videoToolbarLayout"));
    video->setSpacing(20);
    video->setContentsMargins(0, 0, 0, 0);
    auto* playGroup = new QWidget(f.videoPage);
    playGroup->setObjectName(QStringLiteral("playGroup"));
    auto* playLayout = new QHBoxLayout(playGroup);
    playLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    playLayout->setContentsMargins(0, 0, 0, 0);
    f.btnPlay = new QPushButton(playGroup);
    f.btnPlay->setObjectName(QStringLiteral("btnPlay"));
    f.btnPlay->setCheckable(true);
    f.btnPlay->setFixedSize(30, 30);
    f.btnPlay->setStyleSheet(kPlayStyle);
    f.btnPlay->setCursor(Qt::PointingHandCursor);
    f.btnPlay->setFocusPolicy(Qt::NoFocus);
    f.progressTimer = new MediaSlider(playGroup);
    f.progressTimer->setObjectName(QStringLiteral("progressTimer"));
    f.progressTimer->setOrientation(Qt::Horizontal);
    // Ten slider steps make one percent: setVideoPosition() multiplies by 10 and the release
    // handler divides by 10.
    f.progressTimer->setRange(0, 1000);
    f.progressTimer->setMinimumWidth(80);
    f.progressTimer->setMaximumWidth(200);
    f.progressTimer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    f.progressTimer->setStyleSheet(kProgressStyle);
    f.progressTimer->setCursor(Qt::PointingHandCursor);
    f.labelCurTime = new QLabel(QStringLiteral("00:00"), playGroup);
    f.labelCurTime->setObjectName(QStringLiteral("labelCurTime"));
    f.labelCurTime->setMinimumWidth(50);
    f.labelTotalTime = new QLabel(QStringLiteral("00:00"), playGroup);
    f.labelTotalTime->setObjectName(QStringLiteral("labelTotalTime"));
    f.labelTotalTime->setMinimumWidth(50);
    playLayout->addWidget(f.btnPlay);
    playLayout->addWidget(f.progressTimer);
    playLayout->addWidget(f.labelCurTime);
    playLayout->addWidget(f.labelTotalTime);
    auto* audioGroup = new QWidget(f.videoPage);
    audioGroup->setObjectName(QStringLiteral("audioGroup"));
    auto* audioLayout = new QHBoxLayout(audioGroup);
    audioLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    audioLayout->setSpacing(0);
    audioLayout->setContentsMargins(0, 0, 0, 0);
    f.audioButton = new QPushButton(audioGroup);
    f.audioButton->setObjectName(QStringLiteral("audioButton"));
    f.audioButton->setFixedSize(26, 20);
    f.audioButton->setIcon(QIcon(QStringLiteral(":/images/icon_audio.png")));
    f.audioButton->setIconSize({26, 20});
    f.audioButton->setCursor(Qt::PointingHandCursor);
    f.audioButton->setFocusPolicy(Qt::NoFocus);
    f.volumeSlider = new MediaSlider(audioGroup);
    f.volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    f.volumeSlider->setOrientation(Qt::Horizontal);
    f.volumeSlider->setRange(0, 100);
    f.volumeSlider->setValue(80);
    f.volumeSlider->setMinimumWidth(80);
    f.volumeSlider->setMaximumWidth(120);
    f.volumeSlider->setCursor(Qt::PointingHandCursor);
    audioLayout->addWidget(f.audioButton);
    audioLayout->addWidget(f.volumeSlider);
    auto* tbutWidget = new QWidget(f.videoPage);
    tbutWidget->setObjectName(QStringLiteral("tbutWidget"));
    auto* tbutLayout = new QHBoxLayout(tbutWidget);
    tbutLayout->setObjectName(QStringLiteral("tbutLayout"));
    tbutLayout->setSpacing(10);
    tbutLayout->setContentsMargins(0, 0, 0, 0);
    f.tbutButton = makeIconButton(tbutWidget, QStringLiteral("tbutButton"), {25, 25},
                                  QStringLiteral(":/images/icon_capture_time.png"),
                                  QStringLiteral(":/images/icon_capture_time_checked.png"));
    f.timerLabel = new QLabel(tbutWidget);
    f.timerLabel->setObjectName(QStringLiteral("timerLabel"));
    f.labelTbutTime = new QLabel(tbutWidget);
    f.labelTbutTime->setObjectName(QStringLiteral("labelTbutTime"));
    tbutLayout->addWidget(f.tbutButton);
    tbutLayout->addWidget(f.timerLabel);
    tbutLayout->addWidget(f.labelTbutTime);
    f.videoOculusCombobox = makeCombo(f.videoPage, QStringLiteral("videoOculusCombobox"), oculusItems);
    f.videoEyelidCombobox = makeCombo(f.videoPage, QStringLiteral("videoEyelidCombobox"), eyelidItems);
    video->addWidget(playGroup);
    video->addWidget(audioGroup);
    video->addWidget(tbutWidget);
    video->addWidget(f.videoOculusCombobox);
    video->addWidget(f.videoEyelidCombobox);
    video->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    letGapsYield(video);
    f.toolStackedWidget->addWidget(f.videoPage);

    // Image page.
    f.imagePage = new QWidget(f.toolStackedWidget);
    f.imagePage->setObjectName(QStringLiteral("imagePage"));
    auto* image = new QHBoxLayout(f.imagePage);
    image->setObjectName(QStringLiteral("imageToolbarLayout"));
    image->setSpacing(16);
    image->setContentsMargins(0, 0, 0, 0);
    f.btnSave = makeToolButton(f.imagePage, QStringLiteral("btnSave"), {40, 40}, false);
    f.btnSave->setIcon(QIcon(QStringLiteral(":/images/icon_save.png")));
    f.btnSave->setIconSize({24, 24});
    image->addWidget(f.btnSave);
    struct ToolButtonPlan
    {
        const char* name;
        const char* icon;
        QSize iconSize;
    };
    // In DrawingTool id order, as the tips retranslate() sets.
    const QList<ToolButtonPlan> tools{
        {"btnMove", "icon_move", {15, 20}},       {"btnArrow", "icon_arrow", {25, 20}},
        {"btnRect", "icon_rect", {30, 20}},       {"btnEllipse", "icon_circle", {35, 20}},
        {"btnText", "icon_text", {24, 24}},       {"btnEraser", "icon_eraser", {24, 24}},
        {"btnPoint", "icon_color", {16, 20}},     {"btnDegree", "icon_jiaodu", {24, 24}},
        {"btnMesure", "icon_chizi", {35, 10}},    {"btnLine", "icon_line", {42, 10}},
    };
    // Buttons are appended in id order here and put into the layout by the next loop, so the order
    // on screen can change without touching the ids.
    for (const ToolButtonPlan& plan : tools) {
        const QString name = QString::fromLatin1(plan.name);
        auto* button = makeToolButton(f.imagePage, name,
                                      name == QLatin1String("btnLine") ? QSize(50, 40) : QSize(40, 40), true);
        const QString icon = QString::fromLatin1(plan.icon);
        button->setIcon(twoStateIcon(QStringLiteral(":/images/%1.png").arg(icon),
                                     QStringLiteral(":/images/%1_checked.png").arg(icon)));
        button->setIconSize(plan.iconSize);
        f.toolButtons.append(button);
    }
    // The form shows them in this order; the ids stay those of DrawingTool.
    for (const char* name : {"btnMove", "btnArrow", "btnLine", "btnRect", "btnEllipse", "btnText", "btnEraser",
                             "btnPoint", "btnDegree", "btnMesure"}) {
        for (QToolButton* button : std::as_const(f.toolButtons)) {
            if (button->objectName() == QLatin1String(name))
                image->addWidget(button);
        }
    }
    f.btnColor = new QPushButton(f.imagePage);
    f.btnColor->setObjectName(QStringLiteral("btnColor"));
    f.btnColor->setFixedSize(20, 20);
    image->addWidget(f.btnColor);
    f.btnUndo = makeToolButton(f.imagePage, QStringLiteral("btnUndo"), {40, 40}, false);
    f.btnUndo->setStyleSheet(hoverImageStyle(QStringLiteral("icon_undo")));
    f.btnRedo = makeToolButton(f.imagePage, QStringLiteral("btnRedo"), {40, 40}, false);
    f.btnRedo->setStyleSheet(hoverImageStyle(QStringLiteral("icon_redo")));
    image->addWidget(f.btnUndo);
    image->addWidget(f.btnRedo);
    f.imageOculusCombobox = makeCombo(f.imagePage, QStringLiteral("imageOculusCombobox"), oculusItems);
    f.imageEyelidCombobox = makeCombo(f.imagePage, QStringLiteral("imageEyelidCombobox"), eyelidItems);
    image->addWidget(f.imageOculusCombobox);
    image->addWidget(f.imageEyelidCombobox);
    f.btnGrade = new QPushButton(f.imagePage);
    f.btnGrade->setObjectName(QStringLiteral("btnGrade"));
    f.btnGrade->setCheckable(true);
    f.btnGrade->setMinimumSize(kGradeButtonMinimumWidth, 32);
    f.btnGrade->setMaximumHeight(36);
    f.btnGrade->setStyleSheet(kGradeStyle);
    f.btnGrade->setCursor(Qt::PointingHandCursor);
    // Shown by setMeiboScaleVisible() when a grade is possible.
    f.btnGrade->setVisible(false);
    image->addWidget(f.btnGrade);
    image->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    letGapsYield(image);
    f.toolStackedWidget->addWidget(f.imagePage);
    f.toolStackedWidget->setCurrentWidget(f.emptyPage);

    // Compare group beside the pages.
    f.compareToolsGroup = new QWidget(this);
    f.compareToolsGroup->setObjectName(QStringLiteral("compareToolsGroup"));
    auto* compare = new QHBoxLayout(f.compareToolsGroup);
    compare->setObjectName(QStringLiteral("compareToolsLayout"));
    compare->setSpacing(10);
    compare->setContentsMargins(0, 0, 0, 0);
    auto makeCompareButton = [&](const char* name, const char* plain, const char* checked) {
        auto* button = makeIconButton(f.compareToolsGroup, QString::fromLatin1(name), {32, 32},
                                      QStringLiteral(":/images/%1.png").arg(QLatin1String(plain)),
                                      QStringLiteral(":/images/%1.png").arg(QLatin1String(checked)));
        // The helper makes the icon as large as the button; here it is reduced to leave a margin
        // of four pixels around it.
        button->setIconSize({24, 24});
        compare->addWidget(button);
        return button;
    };
    f.compareSyncButton = makeCompareButton("compareSyncButton", "icon_compare_link", "icon_compare_link_checked");
    f.compareOneByOneButton = makeCompareButton("compareOneByOneButton", "icon_compare_11", "icon_compare_11_checked");
    f.compareTwoByTwoButton = makeCompareButton("compareTwoByTwoButton", "icon_compare_22", "iocn_compare_22_checked");
    f.compareToolsGroup->setVisible(false);
    f.bottomToolbarLayout->addWidget(f.compareToolsGroup);

    f.compareToolsButton = makeToolButton(this, QStringLiteral("compareToolsButton"), {25, 25}, true);
    {
        QIcon icon = twoStateIcon(QStringLiteral(":/images/clinic/icon_compare_tools.png"),
                                  QStringLiteral(":/images/clinic/icon_compare_tools_checked.png"));
        const QString disabled = QStringLiteral(":/images/clinic/icon_compare_tools_disable.png");
        // The same picture for Off and On, so a disabled button looks alike whether or not it was
        // left checked.
        icon.addFile(disabled, {}, QIcon::Disabled, QIcon::Off);
        icon.addFile(disabled, {}, QIcon::Disabled, QIcon::On);
        f.compareToolsButton->setIcon(icon);
    }
    f.compareToolsButton->setIconSize({25, 25});
    f.compareToolsButton->setFocusPolicy(Qt::NoFocus);
    f.uploadButton = new QPushButton(this);
    f.uploadButton->setObjectName(QStringLiteral("uploadButton"));
    f.uploadButton->setFixedSize(25, 25);
    f.uploadButton->setStyleSheet(transferStyle(QStringLiteral("icon_exam_upload")));
    f.uploadButton->setCursor(Qt::PointingHandCursor);
    f.uploadButton->setFocusPolicy(Qt::NoFocus);
    f.downloadButton = new QPushButton(this);
    f.downloadButton->setObjectName(QStringLiteral("downloadButton"));
    f.downloadButton->setFixedSize(25, 25);
    f.downloadButton->setStyleSheet(transferStyle(QStringLiteral("icon_exam_download")));
    f.downloadButton->setCursor(Qt::PointingHandCursor);
    f.downloadButton->setFocusPolicy(Qt::NoFocus);
    f.bottomToolbarLayout->addWidget(f.compareToolsButton);
    f.bottomToolbarLayout->addWidget(f.uploadButton);
    f.bottomToolbarLayout->addWidget(f.downloadButton);

    for (QAbstractButton* button : {static_cast<QAbstractButton*>(f.captureImageButton),
                                    static_cast<QAbstractButton*>(f.recordButton),
                                    static_cast<QAbstractButton*>(f.whiteLightButton),
                                    static_cast<QAbstractButton*>(f.tbutButton)})
        button->setFocusPolicy(Qt::NoFocus);
}

// Runs once from the constructor and again at each language change, so it may set texts and sizes
// but must keep choices and modes as they are.
void ClinicMediaToolHost::retranslate()
{
    Form& f = *m_form;
    // Item texts change in place, so every choice keeps its index.
    const auto setItems = [](QComboBox* combo, const QStringList& texts) {
        for (int i = 0; i < texts.size() && i < combo->count(); ++i)
            combo->setItemText(i, texts.at(i));
    };
    setItems(f.diffusionModeCombo, {tr("Slit"), tr("Diffusion"), tr("Meibo")});
    for (QComboBox* combo : f.oculusCombos())
        setItems(combo, {tr("OS"), tr("OD")});
    for (QComboBox* combo : f.eyelidCombos())
        setItems(combo, {tr("Lower"), tr("Upper")});
    // After the texts are set, since the width comes from the longest of them. It is worked out
    // anew each time, so the boxes get narrower again in a language with shorter words.
    for (QComboBox* combo : QList<QComboBox*>{f.diffusionModeCombo} + f.oculusCombos() + f.eyelidCombos())
        fitToTexts(combo, kComboMinimumWidth);

    f.audioButton->setToolTip(tr("Volume"));
    f.timerLabel->setText(tr("TBUT:"));
    // Writes the last shown duration again, because its unit is part of a translated text.
    showTbutMs(m_tbutShownMs);
    f.btnSave->setToolTip(tr("Save"));
    // In DrawingTool id order, as the buttons.
    const QStringList toolTips{tr("Move"),   tr("Arrow"),  tr("Rectangle"), tr("Ellipse"), tr("Text"),
                               tr("Eraser"), tr("Pencil"), tr("Angle"),     tr("Measure"), tr("Line")};
    for (int id = 0; id < f.toolButtons.size() && id < toolTips.size(); ++id)
        f.toolButtons.at(id)->setToolTip(toolTips.at(id));
    f.btnColor->setToolTip(tr("Color"));
    f.btnUndo->setToolTip(tr("Undo"));
    f.btnRedo->setToolTip(tr("Redo"));
    showGradeButtonText();
    f.compareSyncButton->setToolTip(tr("Sync compare views"));
    f.compareOneByOneButton->setToolTip(tr("1x1 compare"));
    f.compareTwoByTwoButton->setToolTip(tr("2x2 compare"));
    f.compareToolsButton->setToolTip(tr("Compare tools"));
    f.uploadButton->setToolTip(tr("Upload"));
    f.downloadButton->setToolTip(tr("Download"));
}

void ClinicMediaToolHost::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Done before the signal, so a listener that sets its own tip finds the bar already in the
        // new language.
        retranslate();
        // The white light's tip is its coordinator's text.
        emit retranslated();
    }
    QWidget::changeEvent(event);
}

QString ClinicMediaToolHost::whiteLightToolTip() const
{
    return m_form->whiteLightButton->toolTip();
}

// Moves the compare tools, upload and download buttons from the bar's layout into one fixed area
// where they are placed by hand, so that alignSharedActions() can line them up with positions
// outside the bar.
void ClinicMediaToolHost::buildSharedActions()
{
    Form& f = *m_form;
    // Read before the buttons leave the layout. The order there is stack, compare group, then the
    // three buttons, so the index is 2 and the new area takes the place of the first button.
    const int index = f.bottomToolbarLayout->indexOf(f.compareToolsButton);
    m_sharedActions = new QWidget(this);
    m_sharedActions->setObjectName(QStringLiteral("sharedActionsWidget"));
    m_sharedActions->setFixedSize(224, 50);
    int x = 12;
    for (QWidget* button : {static_cast<QWidget*>(f.compareToolsButton), static_cast<QWidget*>(f.uploadButton),
                            static_cast<QWidget*>(f.downloadButton)}) {
        // removeWidget() only takes the button out of the layout's care; without the new parent
        // the bar would still contain it and the move below would be relative to the bar.
        f.bottomToolbarLayout->removeWidget(button);
        button->setParent(m_sharedActions);
        button->move(x, 12);
        // The buttons start at 12, 100 and 188, which fits the width of 224 until
        // alignSharedActions() sets the real places.
        x += 88;
    }
    f.bottomToolbarLayout->insertWidget(index, m_sharedActions);
    // The right margin becomes zero so that the shared area ends at the bar's right edge, which
    // the arithmetic of alignSharedActions() relies on.
    f.bottomToolbarLayout->setContentsMargins(90, 0, 0, 0);
}

void ClinicMediaToolHost::connectControls()
{
    Form& f = *m_form;
    connect(m_recordClock, &QTimer::timeout, this, &ClinicMediaToolHost::onRecordTick);
    // idClicked comes from a click and not from a check made in code, so selecting a tool by
    // program does not announce one.
    connect(m_toolGroup, &QButtonGroup::idClicked, this,
            [this](int id) { emit drawingToolSelected(static_cast<DrawingTool>(id)); });
    connect(f.btnSave, &QToolButton::clicked, this, &ClinicMediaToolHost::saveRequested);
    connect(f.btnUndo, &QToolButton::clicked, this, &ClinicMediaToolHost::undoRequested);
    connect(f.btnRedo, &QToolButton::clicked, this, &ClinicMediaToolHost::redoRequested);
    connect(f.btnColor, &QPushButton::clicked, this, &ClinicMediaToolHost::onColorClicked);

    connect(f.captureImageButton, &QPushButton::clicked, this, &ClinicMediaToolHost::onCaptureClicked);
    connect(f.recordButton, &QPushButton::clicked, this, &ClinicMediaToolHost::onRecordClicked);
    connect(f.recordTimerButton, &QPushButton::clicked, this, &ClinicMediaToolHost::onRecordTimerClicked);
    connect(f.diffusionModeCombo, &QComboBox::currentIndexChanged, this,
            &ClinicMediaToolHost::diffusionModeIndexChanged);
    connect(f.whiteLightButton, &QPushButton::clicked, this, &ClinicMediaToolHost::whiteLightButtonActivated);
    // Reported on release, so dragging the light's slider sends one request and not one for each
    // step.
    connect(f.whiteLightSlider, &QSlider::sliderReleased, this, &ClinicMediaToolHost::whiteLightSliderReleased);
    // The signal carries the index and not which of the three boxes it came from.
    for (QComboBox* combo : f.oculusCombos())
        connect(combo, &QComboBox::currentIndexChanged, this, &ClinicMediaToolHost::oculusIndexChanged);
    for (QComboBox* combo : f.eyelidCombos())
        connect(combo, &QComboBox::currentIndexChanged, this, &ClinicMediaToolHost::eyelidIndexChanged);

    // toggled covers a click; changes made through setCheckedSilently() do not come here, which
    // keeps the compare controller from being called back by its own updates.
    connect(f.compareToolsButton, &QToolButton::toggled, this, [this](bool checked) {
        m_form->compareToolsGroup->setVisible(checked);
        emit compareToolsToggled(checked);
    });
    connect(m_layoutGroup, &QButtonGroup::idClicked, this,
            [this](int id) { emit compareLayoutRequested(static_cast<ExamCompareLayoutMode>(id)); });
    connect(f.compareSyncButton, &QPushButton::toggled, this, &ClinicMediaToolHost::compareSyncToggled);
    connect(f.uploadButton, &QPushButton::clicked, this, &ClinicMediaToolHost::uploadRequested);
    connect(f.downloadButton, &QPushButton::clicked, this, &ClinicMediaToolHost::downloadRequested);
    connect(f.btnGrade, &QPushButton::clicked, this, &ClinicMediaToolHost::onMeiboScaleClicked);

    // The button has already flipped when clicked arrives, so checked is the state now wanted. Two
    // forms of the request go out: one signal with a flag, and one of the play and pause pair.
    connect(f.btnPlay, &QPushButton::clicked, this, [this](bool checked) {
        emit playVideoRequested(checked);
        if (checked)
            emit playRequested();
        else
            emit pauseRequested();
    });
    connect(f.progressTimer, &QSlider::sliderReleased, this, [this] {
        // Whole percents, rounded down: a slider at 456 seeks to 45.
        const int percent = m_form->progressTimer->value() / 10;
        emit videoSeekRequested(percent);
        emit seekRequested(percent);
    });
    connect(f.volumeSlider, &QSlider::valueChanged, this, &ClinicMediaToolHost::volumeChanged);
    connect(f.tbutButton, &QPushButton::clicked, this, &ClinicMediaToolHost::onTbutClicked);
    connect(m_tbutClock, &QTimer::timeout, this, &ClinicMediaToolHost::onTbutTick);
}

// Called with the full state after each workspace sync. The page part runs on a change of mode
// alone, so repeated syncs neither close an open grade panel nor send the volume again; the
// buttons below are set each time.
void ClinicMediaToolHost::applyToolState(const ClinicMediaToolState& state)
{
    Form& f = *m_form;
    if (state.mode != m_mode) {
        switch (state.mode) {
        case ClinicMediaToolEmpty:
            closeGradePanel();
            f.toolStackedWidget->setCurrentWidget(f.emptyPage);
            break;
        case ClinicMediaToolLive:
            closeGradePanel();
            f.eyelidCombobox->setVisible(m_liveEyelidShown);
            f.toolStackedWidget->setCurrentWidget(f.livePage);
            break;
        case ClinicMediaToolImage:
            // The grade button stands on this page, so this is the one known mode that is entered
            // without closing the grade panel.
            f.toolStackedWidget->setCurrentWidget(f.imagePage);
            break;
        case ClinicMediaToolVideo:
            closeGradePanel();
            f.toolStackedWidget->setCurrentWidget(f.videoPage);
            // The slider reports changes only, so whoever plays the video is told the present
            // value when the video tools appear.
            emit volumeChanged(f.volumeSlider->value());
            break;
        default:
            break;
        }
        // Stored after the switch: slots run by the signals sent above still see the old mode in
        // currentOculusCode() and currentEyelidCode().
        m_mode = state.mode;
    }
    f.compareToolsButton->setVisible(state.compareToolsVisible);
    f.uploadButton->setVisible(state.transferVisible);
    f.downloadButton->setVisible(state.transferVisible);
    // Closing is silent about the tools button but announces that sync went off, should it have
    // been on.
    if (!state.compareToolsVisible || !state.compareEnabled)
        closeCompareTools();
    // Kept as members because the buttons also depend on a running transfer, which changes between
    // two calls of this method.
    m_uploadEnabled = state.uploadEnabled;
    m_downloadEnabled = state.downloadEnabled;
    updateActionButtons();
    f.compareToolsButton->setEnabled(state.compareEnabled);
    f.compareSyncButton->setEnabled(state.compareEnabled);
    f.compareOneByOneButton->setEnabled(state.oneByOneEnabled);
    f.compareTwoByTwoButton->setEnabled(state.twoByTwoEnabled);
}

void ClinicMediaToolHost::setCaptureBlocker(CaptureBlocker blocker)
{
    m_blocker = std::move(blocker);
}

// An empty blocker means nothing is blocked. It is asked afresh for each capture or recording
// start.
bool ClinicMediaToolHost::isBlocked() const
{
    return m_blocker && m_blocker();
}

void ClinicMediaToolHost::onCaptureClicked()
{
    // The click has already unchecked the button of a capture still under way, so the check is put
    // back and no second request is sent.
    if (m_capturePending) {
        setCheckedSilently(m_form->captureImageButton, true);
        return;
    }
    if (isBlocked()) {
        emit captureBlocked();
        setCheckedSilently(m_form->captureImageButton, false);
        return;
    }
    // Set before the signal: a slot that finishes at once and calls setCapturePending(false) must
    // not be overruled afterwards.
    setCapturePending(true);
    emit captureImageRequested(currentOculusCode(), currentEyelidCode());
}

// The same request without a click, for instance from a key or pedal handler, so there is no
// flipped button to put right when it is refused.
void ClinicMediaToolHost::requestCaptureImage()
{
    if (m_capturePending)
        return;
    if (isBlocked()) {
        emit captureBlocked();
        return;
    }
    setCapturePending(true);
    emit captureImageRequested(currentOculusCode(), currentEyelidCode());
}

// The code here sets the flag only to true. The receiver of captureImageRequested has to clear it
// when the capture has ended or failed, or further captures stay ignored.
void ClinicMediaToolHost::setCapturePending(bool pending)
{
    m_capturePending = pending;
    setCheckedSilently(m_form->captureImageButton, pending);
}

void ClinicMediaToolHost::onRecordClicked()
{
    QPushButton* button = m_form->recordButton;
    // A click on a running recording does not stop it; the flipped check is put back. Stopping
    // belongs to the timer button.
    if (m_recording) {
        setCheckedSilently(button, true);
        return;
    }
    if (isBlocked()) {
        emit captureBlocked();
        setCheckedSilently(button, false);
        return;
    }
    const bool start = button->isChecked();
    // The state changes before the signal, so a slot that cannot record may call
    // requestRecordVideo(false) and find a recording to stop.
    if (start)
        setRecording(true);
    emit recordVideoRequested(start, currentOculusCode(), currentEyelidCode());
}

void ClinicMediaToolHost::onRecordTimerClicked()
{
    if (!m_recording)
        return;
    setRecording(false);
    emit recordVideoRequested(false, currentOculusCode(), currentEyelidCode());
}

// Start and stop by program, ending in the same state and signals as the two buttons. A start
// while recording and a stop while idle are ignored, and the blocker is asked for a start but
// cannot hold up a stop.
void ClinicMediaToolHost::requestRecordVideo(bool start)
{
    if (start) {
        if (m_recording)
            return;
        if (isBlocked()) {
            emit captureBlocked();
            return;
        }
        // A click would have checked the button; here it is done by hand so that both ways leave
        // the same state.
        setCheckedSilently(m_form->recordButton, true);
        setRecording(true);
        emit recordVideoRequested(true, currentOculusCode(), currentEyelidCode());
        return;
    }
    if (!m_recording)
        return;
    setRecording(false);
    emit recordVideoRequested(false, currentOculusCode(), currentEyelidCode());
}

// The one place where the recording state changes. It swaps the two buttons, runs the clock and
// posts the idle event, but leaves recordVideoRequested to the caller.
void ClinicMediaToolHost::setRecording(bool on)
{
    // Returning on an unchanged state keeps the idle events in pairs, one true and one false for
    // each recording.
    if (on == m_recording)
        return;
    m_recording = on;
    m_form->recordButton->setVisible(!on);
    m_form->recordTimerButton->setVisible(on);
    EventManager::instance().postEvent(kIdleSuspendEvent, QVariant(on));
    m_form->recordTimerButton->setText(QStringLiteral("00:00:00"));
    if (on) {
        m_recordStartMs = utils::Clock::nowMs();
        m_recordClock->start();
    } else {
        m_recordClock->stop();
        setCheckedSilently(m_form->recordButton, false);
    }
}

void ClinicMediaToolHost::onRecordTick()
{
    if (!m_recording || m_recordStartMs <= 0)
        return;
    const qint64 elapsed = utils::Clock::nowMs() - m_recordStartMs;
    // Bounded to one day less a millisecond, because QTime starts again at midnight; a clock set
    // back shows zero. An elapsed 3,725,000 ms reads 01:02:05.
    m_form->recordTimerButton->setText(
        QTime(0, 0).addMSecs(static_cast<int>(qBound(qint64(0), elapsed, qint64(86'399'999)))).toString(QStringLiteral("hh:mm:ss")));
    // Read at each tick, so a changed setting takes effect on the recording in progress. Text that
    // is no number becomes 0 and falls back to the default with the other values below one.
    int limitMinutes = AppSettings::instance().value(kMaxRecordMinutesKey, kDefaultRecordMinutes).toInt();
    if (limitMinutes < 1)
        limitMinutes = kDefaultRecordMinutes;
    // The default of 10 minutes gives a limit of 600,000 ms. A negative elapsed time is no reason
    // to stop.
    if (elapsed < 0 || elapsed < qint64(limitMinutes) * 60'000)
        return;
    // Stopped and announced before the message is shown, so the recording does not wait for
    // someone to read it.
    setRecording(false);
    emit recordVideoRequested(false, currentOculusCode(), currentEyelidCode());
    CommonMessageBox::information(
        this, tr("Recording"),
        tr("Recording stopped because the maximum duration of %1 minutes was reached.").arg(limitMinutes));
}

// Gives the eye for the current mode: the camera's code in a locked live view, otherwise the box
// of the page in use. The empty mode reads the live box.
QString ClinicMediaToolHost::currentOculusCode() const
{
    const Form& f = *m_form;
    // The code is returned as it was set and may be empty while no eye has been detected.
    if (m_mode == ClinicMediaToolLive && m_oculusLocked)
        return m_autoOculusCode;
    QComboBox* combo = f.oculusCombobox;
    if (m_mode == ClinicMediaToolImage)
        combo = f.imageOculusCombobox;
    else if (m_mode == ClinicMediaToolVideo)
        combo = f.videoOculusCombobox;
    // A blank box means no eye chosen and gives an empty code, not the first entry.
    if (combo->currentIndex() < 0)
        return {};
    return combo->currentIndex() == 0 ? QStringLiteral("OS") : QStringLiteral("OD");
}

QString ClinicMediaToolHost::currentEyelidCode() const
{
    const Form& f = *m_form;
    QComboBox* combo = nullptr;
    // The stored flags are asked and not the widget's isVisible(), which is false for a box on a
    // page that is not in front. A box that is not offered gives an empty code, so the hidden
    // choice cannot slip into a capture.
    if ((m_mode == ClinicMediaToolEmpty || m_mode == ClinicMediaToolLive) && m_liveEyelidShown)
        combo = f.eyelidCombobox;
    else if (m_mode == ClinicMediaToolImage && m_reviewEyelidShown)
        combo = f.imageEyelidCombobox;
    else if (m_mode == ClinicMediaToolVideo && m_reviewEyelidShown)
        combo = f.videoEyelidCombobox;
    if (!combo)
        return {};
    return combo->currentIndex() == 0 ? QStringLiteral("L") : QStringLiteral("U");
}

// True in exactly the cases in which currentEyelidCode() finds a box; the two must be changed
// together.
bool ClinicMediaToolHost::isEyelidVisible() const
{
    switch (m_mode) {
    case ClinicMediaToolEmpty:
    case ClinicMediaToolLive:
        return m_liveEyelidShown;
    case ClinicMediaToolImage:
    case ClinicMediaToolVideo:
        return m_reviewEyelidShown;
    default:
        return false;
    }
}

namespace {
// Sets every combo of the group to the index; true when one of them moved.
bool setGroupSilently(const QList<QComboBox*>& combos, int index)
{
    bool differs = false;
    for (QComboBox* combo : combos)
        differs = differs || combo->currentIndex() != index;
    if (!differs)
        return false;
    for (QComboBox* combo : combos)
        setComboSilently(combo, index);
    return true;
}
}  // namespace

QList<QComboBox*> ClinicMediaToolHost::steppedOculusCombos() const
{
    // While the camera decides the eye, the live box shows what it decided
    // and takes no part in the manual choice.
    if (m_oculusLocked)
        return {m_form->imageOculusCombobox, m_form->videoOculusCombobox};
    return m_form->oculusCombos();
}

void ClinicMediaToolHost::showAutoOculusCode()
{
    // Without the lock the live box belongs to the manual choice. The code stays stored and is
    // shown when the lock comes.
    if (!m_oculusLocked)
        return;
    int index = -1;  // no eye detected yet: the box is blank, as the capture's eye
    if (m_autoOculusCode == QLatin1String("OS"))
        index = 0;
    else if (m_autoOculusCode == QLatin1String("OD"))
        index = 1;
    if (m_form->oculusCombobox->currentIndex() != index)
        setComboSilently(m_form->oculusCombobox, index);
}

void ClinicMediaToolHost::setOculusIndex(int index)
{
    if (index < 0 || index > 1)
        return;
    // One signal for the group, and none when the boxes already stand at the index. Under the lock
    // the live box is left out of both the comparison and the change.
    if (setGroupSilently(steppedOculusCombos(), index))
        emit oculusIndexChanged(index);
}

void ClinicMediaToolHost::setEyelidIndex(int index)
{
    if (index < 0 || index > 1)
        return;
    if (setGroupSilently(m_form->eyelidCombos(), index))
        emit eyelidIndexChanged(index);
}

// Shows stored values without any signal. An index outside 0 and 1 leaves its group untouched, so
// (-1, 1) changes the eyelid alone. The result speaks of the eyelid only, also when the eye has
// moved.
bool ClinicMediaToolHost::setOculusAndEyelidIndex(int oculus, int eyelid)
{
    if (oculus >= 0 && oculus <= 1)
        setGroupSilently(steppedOculusCombos(), oculus);
    if (eyelid < 0 || eyelid > 1)
        return false;
    return setGroupSilently(m_form->eyelidCombos(), eyelid);
}

void ClinicMediaToolHost::setOculusLocked(bool locked)
{
    // Stored first, because showAutoOculusCode() and steppedOculusCombos() go by it.
    m_oculusLocked = locked;
    m_form->oculusCombobox->setEnabled(!locked);
    if (locked) {
        showAutoOculusCode();
    } else {
        // Back to the manual choice, in step with the other two boxes.
        const int manual = m_form->imageOculusCombobox->currentIndex();
        // The image box has followed the manual choice during the lock, so it holds the value to
        // return to.
        if (m_form->oculusCombobox->currentIndex() != manual)
            setComboSilently(m_form->oculusCombobox, manual);
    }
}

void ClinicMediaToolHost::setAutoOculusCode(const QString& code)
{
    m_autoOculusCode = code;
    showAutoOculusCode();
}

void ClinicMediaToolHost::setLiveEyelidVisible(bool visible)
{
    // Set on each call, ahead of the comparison, so the widget agrees with the request even when
    // the flag does; the signal below is for real changes.
    m_form->eyelidCombobox->setVisible(visible);
    if (visible == m_liveEyelidShown)
        return;
    m_liveEyelidShown = visible;
    emit liveEyelidVisibleChanged(visible);
}

void ClinicMediaToolHost::setReviewClassificationVisible(bool oculusVisible, bool eyelidVisible)
{
    m_form->imageOculusCombobox->setVisible(oculusVisible);
    m_form->videoOculusCombobox->setVisible(oculusVisible);
    m_form->imageEyelidCombobox->setVisible(eyelidVisible);
    m_form->videoEyelidCombobox->setVisible(eyelidVisible);
    // The flag remembers what the page offers, for the codes to be read without asking the
    // widgets.
    m_reviewEyelidShown = eyelidVisible;
}

// Concerns the boxes of the image and video pages. The live eye box is enabled and disabled by
// setOculusLocked().
void ClinicMediaToolHost::setMetadataEditable(bool eyeEditable, bool eyelidEditable)
{
    m_form->imageOculusCombobox->setEnabled(eyeEditable);
    m_form->videoOculusCombobox->setEnabled(eyeEditable);
    m_form->imageEyelidCombobox->setEnabled(eyelidEditable);
    m_form->videoEyelidCombobox->setEnabled(eyelidEditable);
}

void ClinicMediaToolHost::setDiffusionModeIndex(int index)
{
    // Outside the three modes, or already there: nothing to do. A change made here is silent and
    // does not send diffusionModeIndexChanged.
    if (index < 0 || index > 2 || m_form->diffusionModeCombo->currentIndex() == index)
        return;
    setComboSilently(m_form->diffusionModeCombo, index);
}

// Shows a state decided elsewhere. The check is silent, and whiteLightButtonActivated hangs on
// clicked, so showing the light as on does not ask for it to be switched.
void ClinicMediaToolHost::setWhiteLightControls(bool buttonEnabled, bool sliderEnabled, bool checked,
                                                const QString& toolTip)
{
    m_form->whiteLightButton->setEnabled(buttonEnabled);
    m_form->whiteLightSlider->setEnabled(sliderEnabled);
    setCheckedSilently(m_form->whiteLightButton, checked);
    m_form->whiteLightButton->setToolTip(toolTip);
    m_form->whiteLightSlider->setToolTip(toolTip);
}

bool ClinicMediaToolHost::isWhiteLightChecked() const
{
    return m_form->whiteLightButton->isChecked();
}

bool ClinicMediaToolHost::isWhiteLightButtonEnabled() const
{
    return m_form->whiteLightButton->isEnabled();
}

bool ClinicMediaToolHost::isWhiteLightSliderEnabled() const
{
    return m_form->whiteLightSlider->isEnabled();
}

// The slider's place as a share from 0 to 1: 50 of 100 gives 0.5. The guard avoids a division by
// zero.
float ClinicMediaToolHost::whiteLightLevel() const
{
    const int maximum = m_form->whiteLightSlider->maximum();
    if (maximum <= 0)
        return 0.0F;
    return float(m_form->whiteLightSlider->value()) / float(maximum);
}

int ClinicMediaToolHost::currentDrawingTool() const
{
    const int id = m_toolGroup->checkedId();
    // The group gives -1 when no button is checked; the first tool stands in for it.
    return id < 0 ? 0 : id;
}

void ClinicMediaToolHost::setSaveAvailable(bool available)
{
    m_saveAvailable = available;
    updateActionButtons();
}

// A second condition for saving, kept apart from setSaveAvailable() so that lifting the block does
// not make Save usable when there is nothing to save.
void ClinicMediaToolHost::setSaveBlocked(bool blocked)
{
    if (blocked == m_saveBlocked)
        return;
    m_saveBlocked = blocked;
    updateActionButtons();
}

void ClinicMediaToolHost::setTransferBusy(bool busy)
{
    if (busy == m_transferBusy)
        return;
    m_transferBusy = busy;
    updateActionButtons();
}

// Combines the separate flags into the state of the buttons; whoever changes one of the flags
// calls it. During a transfer with upload allowed and download not, both buttons are disabled but
// only upload is marked as working.
void ClinicMediaToolHost::updateActionButtons()
{
    Form& f = *m_form;
    f.uploadButton->setEnabled(m_uploadEnabled && !m_transferBusy);
    f.downloadButton->setEnabled(m_downloadEnabled && !m_transferBusy);
    f.btnSave->setEnabled(m_saveAvailable && !m_transferBusy && !m_saveBlocked);
    setWorking(f.uploadButton, m_transferBusy && m_uploadEnabled);
    setWorking(f.downloadButton, m_transferBusy && m_downloadEnabled);
}

// Puts the tools away without sending compareToolsToggled, so the compare controller can call it
// while leaving compare mode and not be called again for that.
void ClinicMediaToolHost::closeCompareTools()
{
    Form& f = *m_form;
    setCheckedSilently(f.compareToolsButton, false);
    // Read before the button is unchecked. Since the uncheck is silent, the signal below is what
    // tells the views to stop moving together, and it is sent once, when the tools are already
    // closed.
    const bool syncWasOn = f.compareSyncButton->isChecked();
    setCheckedSilently(f.compareSyncButton, false);
    f.compareToolsGroup->setVisible(false);
    if (syncWasOn)
        emit compareSyncToggled(false);
}

void ClinicMediaToolHost::setCompareToolsOpen(bool open)
{
    if (!open) {
        closeCompareTools();
        return;
    }
    setCheckedSilently(m_form->compareToolsButton, true);
    // Shown by hand because the silent check skips the toggled slot that would do it.
    m_form->compareToolsGroup->setVisible(true);
}

void ClinicMediaToolHost::setCompareLayoutMode(ExamCompareLayoutMode mode)
{
    setCheckedSilently(m_form->compareOneByOneButton, mode == OneByOne);
    // An exclusive group refuses to uncheck its checked button, so going from 1x1 to 2x2 the line
    // above has no effect and checking this button releases the other.
    setCheckedSilently(m_form->compareTwoByTwoButton, mode == TwoByTwo);
}

void ClinicMediaToolHost::clearCompareLayoutChecks()
{
    // While the group is exclusive its checked button cannot be unchecked, so the rule is lifted
    // for the two calls. It has to come back, or both layouts could be checked together.
    m_layoutGroup->setExclusive(false);
    setCheckedSilently(m_form->compareOneByOneButton, false);
    setCheckedSilently(m_form->compareTwoByTwoButton, false);
    m_layoutGroup->setExclusive(true);
}

void ClinicMediaToolHost::onMeiboScaleClicked()
{
    // In rescale mode the button asks for a new scaling and does not close the panel. The click
    // has unchecked it, so the check is put back to match the open panel.
    if (m_rescaleMode) {
        setCheckedSilently(m_form->btnGrade, true);
        emit meiboRescaleRequested();
        return;
    }
    emit gradePanelToggled(m_form->btnGrade->isChecked());
}

// Announces the closing even when the button was not checked, so receivers have to cope with a
// false that repeats the state they are in.
void ClinicMediaToolHost::closeGradePanel()
{
    if (m_form->btnGrade->isChecked())
        setCheckedSilently(m_form->btnGrade, false);
    emit gradePanelToggled(false);
}

void ClinicMediaToolHost::setMeiboRescaleMode(bool on)
{
    m_rescaleMode = on;
    showGradeButtonText();
}

void ClinicMediaToolHost::showGradeButtonText()
{
    const QString text = m_rescaleMode ? tr("Re-Scale!") : tr("MeiboScale");
    // Set before measuring: the size hint below belongs to the text now on the button.
    m_form->btnGrade->setText(text);
    m_form->btnGrade->setToolTip(text);
    // Room for the longer of its two texts in the language of the moment,
    // the style sheet's bold font and padding included.
    QPushButton* button = m_form->btnGrade;
    button->ensurePolished();
    const QFontMetrics metrics = button->fontMetrics();
    const QString other = m_rescaleMode ? tr("MeiboScale") : tr("Re-Scale!");
    // What the hint adds to the bare text is frame and padding. With a hint of 110 for a text of
    // 86 that is 24; if the other text needs 95, the least width becomes 119, and switching texts
    // does not shift the bar.
    const int padding = button->sizeHint().width() - metrics.horizontalAdvance(text);
    const int widest = std::max(metrics.horizontalAdvance(text), metrics.horizontalAdvance(other));
    button->setMinimumWidth(std::max(kGradeButtonMinimumWidth, widest + padding));
}

void ClinicMediaToolHost::setMeiboScaleVisible(bool visible)
{
    m_form->btnGrade->setVisible(visible);
    if (visible)
        return;
    // Hiding the button ends everything that hangs on it: the panel closes, the rescale request is
    // dropped and a block on saving is lifted, since no control would be left to resolve it.
    closeGradePanel();
    setMeiboRescaleMode(false);
    if (m_saveBlocked) {
        m_saveBlocked = false;
        updateActionButtons();
    }
}

void ClinicMediaToolHost::setTbutEnabled(bool enabled)
{
    m_form->tbutButton->setEnabled(enabled);
}

// The button has flipped already, so checked means a measurement begins; the second click ends and
// records it.
void ClinicMediaToolHost::onTbutClicked(bool checked)
{
    if (checked) {
        m_tbutStartMs = utils::Clock::nowMs();
        showTbutMs(0);
        return;
    }
    stopTbut();
}

void ClinicMediaToolHost::stopTbut()
{
    // A start time of zero means that nothing is being measured. The display is cleared and
    // nothing is recorded.
    if (m_tbutStartMs <= 0) {
        m_tbutStartMs = 0;
        setCheckedSilently(m_form->tbutButton, false);
        showTbutMs(0);
        return;
    }
    // Copied and cleared before the signal, so a slot that calls resetTbut() or finishTbut() finds
    // no measurement running. A start at 1,000,000 and a stop at 1,012,300 report a duration of
    // 12,300 ms.
    const qint64 start = m_tbutStartMs;
    const qint64 duration = utils::Clock::nowMs() - start;
    m_tbutStartMs = 0;
    setCheckedSilently(m_form->tbutButton, false);
    showTbutMs(duration);
    emit tbutRecorded(start, duration);
}

// Ends a running measurement with its result. When none runs, the time on display stays, which
// stopTbut() would have set to zero.
void ClinicMediaToolHost::finishTbut()
{
    if (m_tbutStartMs > 0)
        stopTbut();
}

// Drops a running measurement without tbutRecorded and clears the display.
void ClinicMediaToolHost::resetTbut()
{
    m_tbutStartMs = 0;
    setCheckedSilently(m_form->tbutButton, false);
    showTbutMs(0);
}

// Shows a duration measured earlier. A measurement still running is dropped unrecorded, as the
// clock would otherwise write over the shown value.
void ClinicMediaToolHost::showTbutResult(qint64 /*recordedAtMs*/, qint64 durationMs)
{
    m_tbutStartMs = 0;
    setCheckedSilently(m_form->tbutButton, false);
    showTbutMs(durationMs);
}

void ClinicMediaToolHost::onTbutTick()
{
    if (m_form->tbutButton->isChecked() && m_tbutStartMs > 0)
        showTbutMs(utils::Clock::nowMs() - m_tbutStartMs);
}

void ClinicMediaToolHost::showTbutMs(qint64 ms)
{
    // Kept so that retranslate() can write the same value again in another language.
    m_tbutShownMs = ms;
    m_form->labelTbutTime->setText(tr("%1S").arg(ShownNumbers::tbutText(ms)));
    // A break-up time under ten seconds is a finding: shown red, judged on
    // the value shown.
    m_form->labelTbutTime->setStyleSheet(ShownNumbers::tbutIsShort(ms) ? kTbutShortStyle : kTbutLongStyle);
}

void ClinicMediaToolHost::onColorClicked()
{
    const QColor chosen = pickPenColor(this, m_penColor, tr("Select Color"));
    // An invalid colour means the choice was given up; pen and button stay as they were.
    if (!chosen.isValid())
        return;
    m_penColor = chosen;
    paintColorButton();
    emit penColorChanged(chosen);
}

void ClinicMediaToolHost::paintColorButton()
{
    m_form->btnColor->setStyleSheet(kColorStyle.arg(m_penColor.name(QColor::HexRgb)));
}

// Minutes run on past the hour: 125,000 ms gives 02:05 and 3,725,000 ms gives 62:05. Parts of a
// second are cut off.
QString ClinicMediaToolHost::mediaTimeText(qint64 ms)
{
    const qint64 minutes = ms / 60'000;
    const qint64 seconds = ms / 1000 - minutes * 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

void ClinicMediaToolHost::setVideoDuration(qint64 ms)
{
    m_form->labelTotalTime->setText(mediaTimeText(ms));
}

void ClinicMediaToolHost::setVideoPosition(int percent, qint64 currentMs)
{
    // While the user holds the slider, playback must not pull it away; the time label goes on. A
    // position of 37 percent sets the slider to 370.
    if (!m_form->progressTimer->isPressed()) {
        const QSignalBlocker blocker(m_form->progressTimer);
        m_form->progressTimer->setValue(percent * 10);
    }
    m_form->labelCurTime->setText(mediaTimeText(currentMs));
}

void ClinicMediaToolHost::setPlaying(bool playing)
{
    // Silent, so that showing the player's state is not taken for a request to play or pause.
    setCheckedSilently(m_form->btnPlay, playing);
}

// Centres the three buttons on leftX, the middle and rightX, given in the coordinates of a
// container whose right edge the shared area touches.
void ClinicMediaToolHost::alignSharedActions(int containerWidth, int leftX, int rightX)
{
    Form& f = *m_form;
    const int w = f.compareToolsButton->width();
    // Puts the area's left edge half a button before leftX. With a container of 1500, leftX 1300
    // and a button of 25 the area is 212 wide and begins at 1288.
    const int areaWidth = containerWidth + w / 2 - leftX;
    m_sharedActions->setFixedWidth(areaWidth > 0 ? areaWidth : 0);
    const int targets[3] = {leftX, (leftX + rightX) / 2, rightX};
    QWidget* buttons[3] = {f.compareToolsButton, f.uploadButton, f.downloadButton};
    for (int i = 0; i < 3; ++i) {
        QWidget* button = buttons[i];
        // Turns a centre in the container into a left edge in the area. With rightX 1460 the
        // buttons land at 0, 80 and 160, so their centres are at 1300, 1380 and 1460.
        button->move(targets[i] + w / 2 - button->width() / 2 - leftX,
                     (m_sharedActions->height() - button->height()) / 2);
    }
}
