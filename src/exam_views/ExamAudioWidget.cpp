/*
 * Shows one note as a row and holds its display state: the note, play state, position and length.
 * It plays nothing itself; a click just emits the note, and the icon changes when the owner
 * answers with setPlaying(). The setters for state, length and progress store their value and then
 * rebuild the duration text from the stored fields, so their calls can come in any order.
 */
#include "exam_views/ExamAudioWidget.h"

#include "app/DateTimeText.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const PlayIcon = ":/images/icon_audio_desc_play.png";
const char* const PauseIcon = ":/images/icon_audio_desc_pause.png";
const char* const LabelStyle = "font-size: 14px; color: #000000; background: transparent;";
const char* const ButtonStyle = "QPushButton { background: transparent; border: none; }";

QPushButton* iconButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(24, 24);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QLatin1String(ButtonStyle));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(20, 20));
    return button;
}

}  // namespace

ExamAudioWidget::ExamAudioWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExamAudioWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(700, 40);
    setFixedHeight(40);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(12);
    layout->setContentsMargins(0, 0, 0, 0);

    m_playButton = iconButton(this, "playButton", PlayIcon);
    layout->addWidget(m_playButton);
    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setMinimumWidth(160);
    m_timeLabel->setStyleSheet(QLatin1String(LabelStyle));
    layout->addWidget(m_timeLabel);
    m_durationLabel = new QLabel(this);
    m_durationLabel->setObjectName(QStringLiteral("durationLabel"));
    m_durationLabel->setFixedWidth(100);
    m_durationLabel->setStyleSheet(QLatin1String(LabelStyle));
    m_durationLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_durationLabel->setText(QStringLiteral("00:00"));
    layout->addWidget(m_durationLabel);
    layout->addStretch(1);
    m_deleteButton = iconButton(this, "deleteButton", ":/images/icon_audio_desc_delete.png");
    layout->addWidget(m_deleteButton);

    // m_item is read at the moment of the click, so the note given later by setItem() is the one
    // sent.
    connect(m_playButton, &QPushButton::clicked, this, [this] { emit playClicked(m_item); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { emit deleteClicked(m_item); });
}

// 65500 ms is 65 whole seconds and gives "01:05"; 3725000 ms gives "62:05". Negative input is
// raised to "00:00", and from 100 minutes on the first part grows to three digits.
QString ExamAudioWidget::formatMinutesSeconds(qint64 ms)
{
    qint64 seconds = ms / 1000;
    if (seconds < 1)
        seconds = 0;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A creation time that can't be parsed is shown as the stored text instead of a blank. The
// position starts over, while the length and play state are kept.
void ExamAudioWidget::setItem(const ExamItemEntity& item)
{
    m_item = item;
    const QDateTime time = parseDateTimeText(item.createdAt());
    m_timeLabel->setText(time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                        : item.createdAt());
    m_position = 0;
    updateDurationLabel();
}

// Any value other than 1 counts as not playing and clears the position, so the next play does not
// begin with an old one.
void ExamAudioWidget::setPlaying(int state)
{
    m_state = state;
    if (m_state != 1)
        m_position = 0;
    updatePlayIcon();
    updateDurationLabel();
}

void ExamAudioWidget::setDuration(qint64 ms)
{
    m_duration = std::max<qint64>(0, ms);
    updateDurationLabel();
}

void ExamAudioWidget::setProgress(qint64 positionMs, qint64 durationMs)
{
    m_position = std::max<qint64>(0, positionMs);
    // A length of 0 means the player does not know it yet; the value already known is kept.
    if (durationMs > 0)
        m_duration = durationMs;
    updateDurationLabel();
}

void ExamAudioWidget::setDeleteEnabled(bool enabled)
{
    m_deleteButton->setEnabled(enabled);
}

void ExamAudioWidget::updatePlayIcon()
{
    m_playButton->setIcon(QIcon(QLatin1String(m_state == 1 ? PauseIcon : PlayIcon)));
}

// The position appears only while playing and once the length is known: 12000 of 65000 ms reads
// "00:12/01:05", and the same row when stopped reads "01:05".
void ExamAudioWidget::updateDurationLabel()
{
    if (m_state == 1 && m_duration > 0)
        m_durationLabel->setText(formatMinutesSeconds(m_position) + QLatin1Char('/') + formatMinutesSeconds(m_duration));
    else
        m_durationLabel->setText(formatMinutesSeconds(m_duration));
}
