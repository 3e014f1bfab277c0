/*
 * Shows one tutorial video in a modal window, downloading it first when the cache has no file of
 * the right size. setState() is the hub: it stores the state and picks either the cover page with
 * status text and buttons or the video page with the control bar. checkCacheAndStart() leads to
 * playFile() or startDownload(), whose task signals drive the next state; once a file plays,
 * signals from QMediaPlayer do. Buttons, keys and mouse events ask the player or the task to act,
 * and the state mostly follows from their answers. Every way of closing ends in
 * stopPlaybackAndDownload().
 */
#include "modules/update/TutorialVideoPlayerDialog.h"

#include "app/ShownNumbers.h"
#include "imaging/MediaSlider.h"
#include "modules/update/TutorialVideoDownloadTask.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <algorithm>
#include <limits>

namespace {
// Idle time before the control bar hides, which happens in full screen during playback and not in
// the normal window.
constexpr int kHideControlsMs = 2500;
constexpr qint64 kSeekStepMs = 5000;
const QString kFullScreenText = QStringLiteral("\u26F6");
const QString kExitFullScreenText = QStringLiteral("\u2922");

// Sliders hold an int while the player counts milliseconds in 64 bits. Values above 2147483647,
// about 24.8 days, are held at that limit; negative values pass through, so a caller that needs a
// lower bound sets it itself.
int clampToInt(qint64 value)
{
    return int(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

// The object name has to match the selectors in the style sheet of buildForm(). Without focus a
// button cannot take the keyboard, so Space and the arrow keys reach keyPressEvent() of the dialog
// after a click as well.
QPushButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
}  // namespace

// Drops the fraction of a second and adds the hours part from 3600 seconds on. 65400 ms gives 65
// seconds and "01:05"; 3725000 ms gives 3725 seconds and "01:02:05". A negative time shows as
// "00:00".
QString formatPlaybackTime(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(ms / 1000, 0);
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3").arg(two(seconds / 3600), two((seconds / 60) % 60), two(seconds % 60));
    return QStringLiteral("%1:%2").arg(two(seconds / 60), two(seconds % 60));
}

// Counts 1048576 bytes to the unit, so 133085110 bytes come to about 126.92 before decimal()
// formats the number. Negative counts are treated as 0.
QString formatMegabytes(qint64 bytes)
{
    // The unit as the shown language writes it ("Mo", "МБ").
    return TutorialVideoPlayerDialog::tr("%1 MB")
        .arg(ShownNumbers::decimal(double(std::max<qint64>(bytes, 0)) / 1048576.0, 1));
}

// Recolours an image to white and keeps its shape. The image is scaled to fit and centred: a
// square source in a 24 by 18 icon becomes 18 by 18 with 3 pixels free on the left and right. An
// image that cannot be loaded gives an empty icon.
QIcon makeWhiteIcon(const QString& path, const QSize& size)
{
    const QPixmap source(path);
    if (source.isNull())
        return QIcon();
    const QPixmap scaled = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    // SourceIn paints the white fill in proportion to the opacity already on the canvas, so
    // transparent areas stay transparent and soft edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(canvas.rect(), Qt::white);
    // Painting has to end before the canvas is copied into the icon.
    painter.end();
    return QIcon(canvas);
}

// The form comes first, because the player needs the video widget as its output and the
// connections below need the buttons and sliders. The first state is set after all of them exist.
TutorialVideoPlayerDialog::TutorialVideoPlayerDialog(const TutorialVideoEntry& entry, QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_entry(entry)
{
    setModal(true);
    setRoundedFrame(1, 10, 15, true);
    setMovable(true);
    if (m_agent) {
        m_agent->setShadowMode(1);
        m_agent->setShadowSize(30);
        m_agent->setShadowColor(QColor(0, 0, 0, 100));
    }
    buildForm();

    m_videoWidget->setAspectRatioMode(Qt::KeepAspectRatio);
    // Without tracking, Qt delivers mouse moves just while a button is held, and eventFilter()
    // could not bring the control bar back on a plain move.
    m_videoWidget->setMouseTracking(true);
    m_controlBar->setMouseTracking(true);
    m_videoWidget->installEventFilter(this);
    m_controlBar->installEventFilter(this);
    m_audioButton->setIcon(makeWhiteIcon(QStringLiteral(":/images/icon_audio.png"), QSize(24, 18)));
    m_audioButton->setIconSize(QSize(24, 18));

    m_player = new QMediaPlayer(this);
    m_audioOutput = new QAudioOutput(this);
    // Equals the slider's starting value of 80. That value was set in buildForm() before
    // valueChanged was connected, so it has not reached the audio output; change the two together.
    m_audioOutput->setVolume(0.8f);
    m_player->setAudioOutput(m_audioOutput);
    m_player->setVideoOutput(m_videoWidget);
    m_controlsHideTimer = new QTimer(this);
    m_controlsHideTimer->setSingleShot(true);
    m_controlsHideTimer->setInterval(kHideControlsMs);

    // reject() ends in done(), which stops the video and the download.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_primaryButton, &QPushButton::clicked, this, &TutorialVideoPlayerDialog::onPrimaryClicked);
    connect(m_secondaryButton, &QPushButton::clicked, this, &TutorialVideoPlayerDialog::onSecondaryClicked);
    connect(m_playButton, &QPushButton::clicked, this, [this]() { togglePlayPause(); });
    connect(m_fullScreenButton, &QPushButton::clicked, this, [this]() { toggleFullScreen(); });
    connect(m_audioButton, &QPushButton::clicked, this, [this](bool checked) { m_audioOutput->setMuted(checked); });
    // Maps 0 to 100 onto 0.0 to 1.0. Moving the slider above 0 while muted turns the sound back on
    // and clears the mute button to match; moving it to 0 leaves the mute setting alone.
    connect(m_volumeSlider, &QSlider::valueChanged, this, [this](int value) {
        m_audioOutput->setVolume(float(value) / 100.0f);
        if (value > 0 && m_audioOutput->isMuted()) {
            m_audioOutput->setMuted(false);
            const QSignalBlocker blocker(m_audioButton);
            m_audioButton->setChecked(false);
        }
    });
    // While the handle is held, the time label follows it as a preview. The player itself is moved
    // once, on release, and not for each step of the drag.
    connect(m_seekSlider, &QSlider::valueChanged, this, [this](int value) {
        if (m_seekSlider->isPressed())
            m_currentTime->setText(formatPlaybackTime(value));
    });
    connect(m_seekSlider, &QSlider::sliderReleased, this, [this]() { m_player->setPosition(m_seekSlider->value()); });
    // The state is tested again at timeout, since a pause, an error or leaving full screen may
    // have come after the timer was started.
    connect(m_controlsHideTimer, &QTimer::timeout, this, [this]() {
        if (m_fullScreen && m_state == TutorialVideoPlayerState::Playing)
            m_controlBar->hide();
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        // The slider works in milliseconds, so its value can go straight to setPosition(). An
        // unknown duration of 0 leaves it with an empty range.
        m_seekSlider->setRange(0, clampToInt(std::max<qint64>(duration, 0)));
        m_totalTime->setText(formatPlaybackTime(duration));
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        // Playback continues during a drag; without this return its position reports would pull
        // the handle away from the mouse.
        if (m_seekSlider->isPressed())
            return;
        {
            // Keeps a position that came from the player from being sent on as if the user had
            // moved the slider.
            const QSignalBlocker blocker(m_seekSlider);
            m_seekSlider->setValue(clampToInt(position));
        }
        m_currentTime->setText(formatPlaybackTime(position));
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &TutorialVideoPlayerDialog::onPlaybackStateChanged);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &TutorialVideoPlayerDialog::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &TutorialVideoPlayerDialog::onPlayerError);

    setState(TutorialVideoPlayerState::Checking);
    // The buttons made by makeButton() and both sliders refuse focus, so the dialog itself takes
    // it and receives the keys.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    // Once the modal loop runs, so that a download's first answer finds the
    // window shown.
    QTimer::singleShot(0, this, &TutorialVideoPlayerDialog::checkCacheAndStart);
}

// Covers a dialog destroyed without having been closed. The child widgets still exist at this
// point, so slots that run while the player stops find them in place.
TutorialVideoPlayerDialog::~TutorialVideoPlayerDialog()
{
    stopPlaybackAndDownload();
}

// Creates the title bar, the two-page stack and the control bar, from top to bottom. It connects
// nothing, so setting starting values here triggers none of the handlers. The object names are
// what the style sheet selects by, and renaming one silently drops its style.
void TutorialVideoPlayerDialog::buildForm()
{
    setObjectName(QStringLiteral("TutorialVideoPlayerDialog"));
    resize(960, 620);
    setMinimumSize(720, 460);
    setStyleSheet(QStringLiteral(
        "QFrame#rootFrame { background: white; border: 1px solid #CCCCCC; border-radius: 10px; }"
        "QFrame#titleBar { background: #3185C7; border-top-left-radius: 9px; border-top-right-radius: 9px; }"
        "QLabel#titleLabel { color: white; font-size: 14px; font-weight: bold; }"
        "QPushButton#closeButton { background: transparent; border: none; }"
        "QFrame#stage, QStackedWidget#contentStack { background: black; }"
        "QLabel#coverLabel { background: black; }"
        "QFrame#stateOverlay { background: rgba(0, 0, 0, 145); }"
        "QLabel#stateTitleLabel { color: white; font-size: 20px; font-weight: bold; }"
        "QLabel#stateDetailLabel { color: #E6E6E6; font-size: 14px; }"
        "QProgressBar#downloadProgress { border: none; background: rgba(255, 255, 255, 60); border-radius: 4px; }"
        "QProgressBar#downloadProgress::chunk { background: #2196F3; border-radius: 4px; }"
        "QPushButton#primaryButton { background: #3185C7; color: white; border: none; border-radius: 4px;"
        " min-width: 132px; min-height: 32px; }"
        "QPushButton#secondaryButton { background: transparent; color: white;"
        " border: 1px solid rgba(255, 255, 255, 190); border-radius: 4px; min-width: 134px; min-height: 34px; }"
        "QFrame#controlBar { background: #202020; }"
        "QFrame#controlBar QLabel { color: white; }"
        "QFrame#controlBar QPushButton { background: transparent; border: none; }"
        "QPushButton#fullScreenButton { color: white; font-size: 22px; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("outerLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_rootFrame = new QFrame(this);
    m_rootFrame->setObjectName(QStringLiteral("rootFrame"));
    outer->addWidget(m_rootFrame);
    auto* root = new QVBoxLayout(m_rootFrame);
    root->setObjectName(QStringLiteral("rootLayout"));
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);

    m_titleBar = new QFrame(m_rootFrame);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setFixedHeight(40);
    auto* titleLayout = new QHBoxLayout(m_titleBar);
    titleLayout->setObjectName(QStringLiteral("titleLayout"));
    titleLayout->setSpacing(10);
    titleLayout->setContentsMargins(12, 0, 4, 0);
    auto* logo = new QLabel(m_titleBar);
    logo->setObjectName(QStringLiteral("logoLabel"));
    logo->setFixedSize(24, 24);
    logo->setScaledContents(true);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/icon_main_logo.png")));
    // Mouse events pass through the logo, and likewise the title text, to the title bar beneath,
    // as if it were one surface.
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel = new QLabel(m_titleBar);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // The catalog text is the lookup key, and the context must be the one it was marked with
    // there. When no translation exists, translate() returns the English text.
    m_titleLabel->setText(QCoreApplication::translate("TutorialVideoCatalog", m_entry.title.toUtf8().constData()));
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_closeButton = makeButton(m_titleBar, "closeButton");
    m_closeButton->setFixedSize(36, 36);
    m_closeButton->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    m_closeButton->setIconSize(QSize(16, 16));
    titleLayout->addWidget(logo);
    titleLayout->addWidget(m_titleLabel, 1);
    titleLayout->addWidget(m_closeButton);
    root->addWidget(m_titleBar);

    auto* stage = new QFrame(m_rootFrame);
    stage->setObjectName(QStringLiteral("stage"));
    auto* stageLayout = new QVBoxLayout(stage);
    stageLayout->setObjectName(QStringLiteral("stageLayout"));
    stageLayout->setSpacing(0);
    stageLayout->setContentsMargins(0, 0, 0, 0);
    m_contentStack = new QStackedWidget(stage);
    m_contentStack->setObjectName(QStringLiteral("contentStack"));

    m_coverPage = new QWidget(m_contentStack);
    m_coverPage->setObjectName(QStringLiteral("coverPage"));
    // The cover and the overlay share cell 0,0. The overlay is created later and so lies on top,
    // and its half-transparent black keeps the white status text readable over the picture.
    auto* coverStack = new QGridLayout(m_coverPage);
    coverStack->setObjectName(QStringLiteral("coverStack"));
    coverStack->setContentsMargins(0, 0, 0, 0);
    auto* cover = new QLabel(m_coverPage);
    cover->setObjectName(QStringLiteral("coverLabel"));
    cover->setScaledContents(true);
    cover->setAlignment(Qt::AlignCenter);
    cover->setPixmap(QPixmap(m_entry.coverImage));
    coverStack->addWidget(cover, 0, 0);
    auto* overlay = new QFrame(m_coverPage);
    overlay->setObjectName(QStringLiteral("stateOverlay"));
    auto* overlayLayout = new QVBoxLayout(overlay);
    overlayLayout->setObjectName(QStringLiteral("overlayLayout"));
    overlayLayout->setSpacing(10);
    overlayLayout->setContentsMargins(80, 40, 80, 40);
    overlayLayout->addStretch(1);
    m_stateTitle = new QLabel(overlay);
    m_stateTitle->setObjectName(QStringLiteral("stateTitleLabel"));
    m_stateTitle->setAlignment(Qt::AlignCenter);
    m_stateDetail = new QLabel(overlay);
    m_stateDetail->setObjectName(QStringLiteral("stateDetailLabel"));
    m_stateDetail->setAlignment(Qt::AlignCenter);
    m_stateDetail->setWordWrap(true);
    m_progress = new QProgressBar(overlay);
    m_progress->setObjectName(QStringLiteral("downloadProgress"));
    m_progress->setFixedHeight(8);
    // The bar counts whole percent, as updateDownloadProgress() computes it, and not bytes, which
    // could exceed an int.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("stateButtonRow"));
    buttonRow->setSpacing(12);
    buttonRow->setContentsMargins(0, 6, 0, 0);
    m_primaryButton = makeButton(overlay, "primaryButton");
    m_primaryButton->setMinimumSize(132, 32);
    m_secondaryButton = makeButton(overlay, "secondaryButton");
    m_secondaryButton->setMinimumSize(134, 34);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_primaryButton);
    buttonRow->addWidget(m_secondaryButton);
    buttonRow->addStretch(1);
    overlayLayout->addWidget(m_stateTitle);
    overlayLayout->addWidget(m_stateDetail);
    overlayLayout->addWidget(m_progress);
    overlayLayout->addLayout(buttonRow);
    overlayLayout->addStretch(1);
    coverStack->addWidget(overlay, 0, 0);
    m_contentStack->addWidget(m_coverPage);

    m_videoWidget = new QVideoWidget(m_contentStack);
    m_videoWidget->setObjectName(QStringLiteral("videoWidget"));
    m_contentStack->addWidget(m_videoWidget);
    m_contentStack->setCurrentIndex(0);
    stageLayout->addWidget(m_contentStack, 1);

    // Placed below the stack and not over the picture, so the video area grows by the 56 pixels
    // when the bar is hidden.
    m_controlBar = new QFrame(stage);
    m_controlBar->setObjectName(QStringLiteral("controlBar"));
    m_controlBar->setFixedHeight(56);
    auto* controls = new QHBoxLayout(m_controlBar);
    controls->setObjectName(QStringLiteral("controlsLayout"));
    controls->setSpacing(10);
    controls->setContentsMargins(16, 0, 16, 0);
    m_playButton = makeButton(m_controlBar, "playButton");
    m_playButton->setFixedSize(30, 30);
    // A checkable button flips itself on each click, before the handler runs; updatePlayButton()
    // brings it back in line with the real state.
    m_playButton->setCheckable(true);
    m_playButton->setIconSize(QSize(18, 18));
    m_currentTime = new QLabel(QStringLiteral("00:00"), m_controlBar);
    m_currentTime->setObjectName(QStringLiteral("currentTimeLabel"));
    m_currentTime->setFixedWidth(44);
    m_currentTime->setAlignment(Qt::AlignCenter);
    m_seekSlider = new MediaSlider(m_controlBar);
    m_seekSlider->setObjectName(QStringLiteral("seekSlider"));
    m_seekSlider->setOrientation(Qt::Horizontal);
    // Stays empty until the player reports a duration, so there is nothing to seek to before then.
    m_seekSlider->setRange(0, 0);
    m_seekSlider->setFocusPolicy(Qt::NoFocus);
    m_totalTime = new QLabel(QStringLiteral("00:00"), m_controlBar);
    m_totalTime->setObjectName(QStringLiteral("totalTimeLabel"));
    m_totalTime->setFixedWidth(44);
    m_totalTime->setAlignment(Qt::AlignCenter);
    m_audioButton = makeButton(m_controlBar, "audioButton");
    m_audioButton->setFixedSize(30, 30);
    m_audioButton->setCheckable(true);
    m_volumeSlider = new MediaSlider(m_controlBar);
    m_volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    m_volumeSlider->setOrientation(Qt::Horizontal);
    m_volumeSlider->setFixedWidth(100);
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setValue(80);
    m_volumeSlider->setFocusPolicy(Qt::NoFocus);
    m_fullScreenButton = makeButton(m_controlBar, "fullScreenButton");
    m_fullScreenButton->setFixedSize(32, 32);
    m_fullScreenButton->setText(kFullScreenText);
    m_fullScreenButton->setToolTip(tr("Full screen"));
    controls->addWidget(m_playButton);
    controls->addWidget(m_currentTime);
    controls->addWidget(m_seekSlider, 1);
    controls->addWidget(m_totalTime);
    controls->addWidget(m_audioButton);
    controls->addWidget(m_volumeSlider);
    controls->addWidget(m_fullScreenButton);
    stageLayout->addWidget(m_controlBar);
    root->addWidget(stage, 1);
}

// A file of the right size is played at once, without a new digest check. Anything else at the
// path is removed; the result is not needed here, because startDownload() tries again and reports
// a failure.
void TutorialVideoPlayerDialog::checkCacheAndStart()
{
    if (isTutorialVideoCached(m_entry)) {
        playFile(tutorialVideoCachePath(m_entry));
        return;
    }
    removeTutorialVideoCache(m_entry);
    startDownload();
}

void TutorialVideoPlayerDialog::startDownload()
{
    // Keeps a second request from starting another task for the same cache file while one is
    // running.
    if (m_task && m_task->isRunning())
        return;
    if (!removeTutorialVideoCache(m_entry)) {
        // Set before setState(), which copies the text onto the page at once; the other failure
        // paths keep the same order.
        m_errorText = tr("The invalid video cache could not be removed.");
        setState(TutorialVideoPlayerState::Unavailable);
        return;
    }
    m_bytesReceived = 0;
    // The catalog size serves as the total until the server's first report, so the page can open
    // at 0% with the full size beside it.
    m_bytesTotal = m_entry.size;
    // Has to come before task->start(): a bad address or folder makes the task fail inside that
    // call, and setting the state afterwards would cover the error with a download page that never
    // moves.
    setState(TutorialVideoPlayerState::Downloading);

    // The dialog is the parent, so a task that stopPlaybackAndDownload() has let go of is still
    // deleted with the window.
    auto* task = new TutorialVideoDownloadTask(m_entry, this, nullptr);
    m_task = task;
    // Runs inside a signal of the task, which therefore must not be deleted on the spot;
    // deleteLater() waits until control is back in the event loop. m_task is cleared just when it
    // still names this task.
    const auto release = [this, task]() {
        if (m_task == task)
            m_task = nullptr;
        task->deleteLater();
    };
    connect(task, &TutorialVideoDownloadTask::progressChanged, this,
            &TutorialVideoPlayerDialog::updateDownloadProgress);
    connect(task, &TutorialVideoDownloadTask::verificationStarted, this,
            [this]() { setState(TutorialVideoPlayerState::Verifying); });
    // The task lets go of the file before it emits this, so the path can be opened for playing
    // right away.
    connect(task, &TutorialVideoDownloadTask::succeeded, this, [this, release](const QString& path) {
        release();
        playFile(path);
    });
    connect(task, &TutorialVideoDownloadTask::failed, this, [this, release](const QString& message) {
        release();
        m_errorText = message;
        setState(TutorialVideoPlayerState::Unavailable);
    });
    // Reached through the Cancel button. Closing the window disconnects the task first and does
    // not come here.
    connect(task, &TutorialVideoDownloadTask::cancelled, this, [this, release]() {
        release();
        setState(TutorialVideoPlayerState::NotDownloaded);
    });
    task->start();
}

// Starts playback from the beginning. Ready is a passing state: the player's own signals move it
// on to Playing, or to Unavailable when the file cannot be decoded.
void TutorialVideoPlayerDialog::playFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        m_errorText = tr("The cached video file is missing.");
        setState(TutorialVideoPlayerState::Unavailable);
        return;
    }
    setState(TutorialVideoPlayerState::Ready);
    m_contentStack->setCurrentWidget(m_videoWidget);
    m_controlBar->show();
    // A video played earlier in this window may have left the handle elsewhere.
    m_seekSlider->setValue(0);
    m_currentTime->setText(QStringLiteral("00:00"));
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

// Called for each progress signal and also by updateStatusPage(), so the counts are kept in
// members from which the page can be filled again at any time.
void TutorialVideoPlayerDialog::updateDownloadProgress(qint64 received, qint64 total)
{
    received = std::max<qint64>(received, 0);
    m_bytesReceived = received;
    if (total <= 0)
        total = m_entry.size;
    m_bytesTotal = total;
    int percent = 0;
    // Multiplies before dividing, as whole-number division would otherwise give 0 until the very
    // end: 12417053 of 24834106 bytes gives 50. The product needs 64 bits, since 133085110 * 100
    // does not fit in 32. The clamp holds the bar at 100 if the server sends more than announced.
    if (total > 0)
        percent = int(std::clamp<qint64>(received * 100 / total, 0, 100));
    m_progress->setValue(percent);
    m_stateDetail->setText(
        tr("%1% · %2 / %3").arg(percent).arg(formatMegabytes(received), formatMegabytes(total)));
}

// Tells the four states with a loaded video from those of the cover page. Play, seek and full
// screen do nothing outside them.
bool TutorialVideoPlayerDialog::videoPageShown() const
{
    return m_state == TutorialVideoPlayerState::Ready || m_state == TutorialVideoPlayerState::Playing ||
           m_state == TutorialVideoPlayerState::Paused || m_state == TutorialVideoPlayerState::Finished;
}

// Use this instead of writing m_state directly, or the visible page and the state drift apart. The
// state is stored first because the helpers called below read it.
void TutorialVideoPlayerDialog::setState(TutorialVideoPlayerState state)
{
    m_state = state;
    if (videoPageShown()) {
        m_contentStack->setCurrentWidget(m_videoWidget);
        m_controlBar->show();
        updatePlayButton();
        return;
    }
    m_contentStack->setCurrentWidget(m_coverPage);
    m_controlBar->hide();
    updateStatusPage();
}

// Hides the bar and both buttons first, so a case names just what it shows and nothing is left
// over from the state before.
void TutorialVideoPlayerDialog::updateStatusPage()
{
    m_progress->hide();
    m_primaryButton->hide();
    m_secondaryButton->hide();
    switch (m_state) {
    case TutorialVideoPlayerState::Checking:
        m_stateTitle->setText(tr("Checking video…"));
        m_stateDetail->setText(tr("Please wait."));
        break;
    case TutorialVideoPlayerState::Downloading:
        m_stateTitle->setText(tr("Downloading video…"));
        // Writes the detail line as well as the bar, which is why this case sets no detail text of
        // its own.
        updateDownloadProgress(m_bytesReceived, m_bytesTotal);
        m_progress->show();
        m_secondaryButton->setText(tr("Cancel"));
        m_secondaryButton->show();
        break;
    case TutorialVideoPlayerState::Verifying:
        m_stateTitle->setText(tr("Verifying video…"));
        m_stateDetail->setText(tr("Download complete. Checking file integrity."));
        // The last progress report may have stopped short of 100. This state offers no buttons, so
        // there is no Cancel during the check.
        m_progress->setValue(100);
        m_progress->show();
        break;
    case TutorialVideoPlayerState::NotDownloaded:
        m_stateTitle->setText(tr("Video not downloaded"));
        m_stateDetail->setText(tr("Download the video to play it on this device."));
        m_primaryButton->setText(tr("Download"));
        m_primaryButton->show();
        m_secondaryButton->setText(tr("Close"));
        m_secondaryButton->show();
        break;
    case TutorialVideoPlayerState::Unavailable:
        m_stateTitle->setText(tr("Video unavailable"));
        m_stateDetail->setText(m_errorText);
        m_primaryButton->setText(tr("Retry"));
        m_primaryButton->show();
        m_secondaryButton->setText(tr("Close"));
        m_secondaryButton->show();
        break;
    // The video states do not reach this page, since setState() returns before calling it for
    // them.
    default:
        break;
    }
}

// The button reads "Download" or "Retry", and both mean a fresh download.
void TutorialVideoPlayerDialog::onPrimaryClicked()
{
    if (m_state == TutorialVideoPlayerState::NotDownloaded || m_state == TutorialVideoPlayerState::Unavailable)
        startDownload();
}

// The same button is "Cancel" during a download and "Close" otherwise, so the state decides.
// Cancelling keeps the window open: the task answers with cancelled, and that handler offers the
// download again.
void TutorialVideoPlayerDialog::onSecondaryClicked()
{
    if (m_state != TutorialVideoPlayerState::Downloading) {
        reject();
        return;
    }
    if (m_task)
        m_task->cancel();
    else
        setState(TutorialVideoPlayerState::NotDownloaded);
}

// Each call starts the waiting time anew, so the bar stays as long as the mouse keeps moving. In a
// normal window, or when not playing, the timer is just stopped.
void TutorialVideoPlayerDialog::restartHideTimerIfNeeded()
{
    m_controlsHideTimer->stop();
    if (m_fullScreen && m_state == TutorialVideoPlayerState::Playing)
        m_controlsHideTimer->start();
}

// Turns the player's state into the dialog's. The buttons do not set Playing or Paused themselves,
// so the page shows what the player really does.
void TutorialVideoPlayerDialog::onPlaybackStateChanged(QMediaPlayer::PlaybackState state)
{
    if (state == QMediaPlayer::PlayingState) {
        setState(TutorialVideoPlayerState::Playing);
        m_controlBar->show();
        restartHideTimerIfNeeded();
    } else if (state == QMediaPlayer::PausedState) {
        setState(TutorialVideoPlayerState::Paused);
        m_controlBar->show();
        m_controlsHideTimer->stop();
    } else if (m_state != TutorialVideoPlayerState::Finished && videoPageShown()) {
        setState(TutorialVideoPlayerState::Ready);
    }
    updatePlayButton();
}

// The end of the video is taken from here, because the playback state reports a plain stop and
// cannot tell the end from other reasons.
void TutorialVideoPlayerDialog::onMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status != QMediaPlayer::EndOfMedia)
        return;
    setState(TutorialVideoPlayerState::Finished);
    m_controlBar->show();
    m_controlsHideTimer->stop();
    updatePlayButton();
}

void TutorialVideoPlayerDialog::onPlayerError(QMediaPlayer::Error error, const QString& text)
{
    if (error == QMediaPlayer::NoError)
        return;
    // Stopped before the state is set: the stop can come back through onPlaybackStateChanged() and
    // select Ready, which Unavailable then has to replace.
    m_player->stop();
    // A file that cannot be played is fetched again on "Retry".
    removeTutorialVideoCache(m_entry);
    // The player's own message is preferred, with a general one when it gives none.
    m_errorText = text.isEmpty() ? tr("The video could not be played.") : text;
    setState(TutorialVideoPlayerState::Unavailable);
}

// Derives both the checked mark and the icon from m_state, never from the button, whose mark a
// click has already flipped. The blocker keeps this correction from sending signals of its own.
void TutorialVideoPlayerDialog::updatePlayButton()
{
    const bool playing = m_state == TutorialVideoPlayerState::Playing;
    const QSignalBlocker blocker(m_playButton);
    m_playButton->setChecked(playing);
    m_playButton->setIcon(makeWhiteIcon(playing ? QStringLiteral(":/images/icon_capture_pause.png")
                                                : QStringLiteral(":/images/icon_capture_play.png"),
                                        QSize(18, 18)));
}

// Serves the button and the Space key. On the cover page it just puts the button back, as there is
// nothing to play.
void TutorialVideoPlayerDialog::togglePlayPause()
{
    if (!videoPageShown()) {
        updatePlayButton();
        return;
    }
    if (m_state == TutorialVideoPlayerState::Playing) {
        m_player->pause();
    } else if (m_state == TutorialVideoPlayerState::Finished) {
        // At the end the position is still that of the last frame, so playing again needs the jump
        // to the start first.
        m_player->setPosition(0);
        m_player->play();
    } else {
        m_player->play();
    }
}

// Serves the button, a double click on the video and Escape.
void TutorialVideoPlayerDialog::toggleFullScreen()
{
    if (!videoPageShown())
        return;
    if (!m_fullScreen) {
        // Read before showFullScreen(), after which geometry() would describe the whole screen and
        // the way back would be lost.
        m_normalGeometry = geometry();
        // Set before restartHideTimerIfNeeded(), which starts the timer just when this flag is on.
        m_fullScreen = true;
        m_titleBar->hide();
        m_fullScreenButton->setText(kExitFullScreenText);
        m_fullScreenButton->setToolTip(tr("Exit full screen"));
        showFullScreen();
        m_controlBar->show();
        restartHideTimerIfNeeded();
        return;
    }
    m_fullScreen = false;
    // Otherwise a timer still running from full screen would fire after the change.
    m_controlsHideTimer->stop();
    m_controlBar->show();
    showNormal();
    // Puts the window back where it was, once showNormal() has ended the full-screen state.
    if (m_normalGeometry.isValid())
        setGeometry(m_normalGeometry);
    m_titleBar->show();
    m_fullScreenButton->setText(kFullScreenText);
    m_fullScreenButton->setToolTip(tr("Full screen"));
}

// Keeps the target between 0 and the duration. In a video of 12000 ms, a step of +5000 from 9000
// gives 12000 and not 14000; a step of -5000 from 3000 gives 0 and not -2000. The lower bound is
// applied last, so the result is never negative.
void TutorialVideoPlayerDialog::seekBy(qint64 deltaMs)
{
    if (!videoPageShown())
        return;
    const qint64 target = std::max<qint64>(std::min(m_player->duration(), m_player->position() + deltaMs), 0);
    m_player->setPosition(target);
}

void TutorialVideoPlayerDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        togglePlayPause();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (m_fullScreen)
            toggleFullScreen();
        else
            reject();
        event->accept();
        return;
    case Qt::Key_Left:
        seekBy(-kSeekStepMs);
        event->accept();
        return;
    case Qt::Key_Right:
        seekBy(kSeekStepMs);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The base class is skipped on purpose: QDialog answers Enter by clicking a default
        // button, and push buttons in a dialog can become that without being asked to.
        event->ignore();
        return;
    default:
        // Other keys keep the behaviour of the base class.
        CommonWidget<QDialog>::keyPressEvent(event);
    }
}

// Watches the video and the control bar, because mouse events over them go to those widgets and
// not to the dialog. While the bar is hidden, a move over the video brings it back. Moves are
// passed on, so the sliders and buttons still work.
bool TutorialVideoPlayerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_videoWidget || watched == m_controlBar) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseMove || type == QEvent::Enter) {
            m_controlBar->show();
            restartHideTimerIfNeeded();
        } else if (type == QEvent::MouseButtonDblClick && watched == m_videoWidget) {
            toggleFullScreen();
            // The double click is used up here and does not reach the video widget.
            return true;
        }
    }
    return CommonWidget<QDialog>::eventFilter(watched, event);
}

// Covers a close from the window system. The base class may go on to reject(), so the cleanup can
// run twice; the second run finds the player stopped and m_task empty.
void TutorialVideoPlayerDialog::closeEvent(QCloseEvent* event)
{
    stopPlaybackAndDownload();
    CommonWidget<QDialog>::closeEvent(event);
}

void TutorialVideoPlayerDialog::done(int result)
{
    // Reject and Escape end the modal loop without a close event; the video
    // and a download in flight stop with the window all the same.
    stopPlaybackAndDownload();
    CommonWidget<QDialog>::done(result);
}

// Can be called repeatedly and from any state, which done(), closeEvent() and the destructor rely
// on.
void TutorialVideoPlayerDialog::stopPlaybackAndDownload()
{
    if (m_controlsHideTimer)
        m_controlsHideTimer->stop();
    if (m_player) {
        m_player->stop();
        // An empty source makes the player let go of the cached file, so the file is not kept open
        // by a window that has been closed.
        m_player->setSource(QUrl());
    }
    if (m_task) {
        TutorialVideoDownloadTask* task = m_task;
        // Disconnected before cancel(), which can emit cancelled during the call; its handler
        // would switch a closing window to the "Video not downloaded" page. The release step is
        // skipped as well, so the task stays a child of the dialog and is deleted with it.
        task->disconnect(this);
        m_task = nullptr;
        task->cancel();
    }
}
