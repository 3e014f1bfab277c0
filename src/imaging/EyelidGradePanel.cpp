/*
 * Shows five eyelid grades as picture cards beside a box with a grade list, a save button and a
 * status line. A left press on a card and a choice in the list both go through setSelectedGrade,
 * which restyles cards and list together, and gradeSelected follows for a real grade. A host that
 * calls setSelectedGrade itself gets no signal. The save button needs both grade selection and
 * saving to be allowed, and read-only mode switches selection off. Read-only, collapsible and
 * expanded flags together decide in updateCollapsedState whether the panel shrinks to a single
 * disc button.
 */
#include "imaging/EyelidGradePanel.h"

#include "imaging/RatioPixmapLabel.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The look of one grade: a title still to be passed through tr(), and two colours as style sheet
// text. The grade is the index into the table.
struct GradeLook {
    const char* title;
    const char* fill;
    const char* border;
};

// Titles are translated where they are shown; these are their sources.
const GradeLook kGrades[5] = {
    {QT_TRANSLATE_NOOP("EyelidGradePanel", "Grade 0 ≈0%"), "#00AF00", "#008C00"},
    {QT_TRANSLATE_NOOP("EyelidGradePanel", "Grade 1 1%~≤25%"), "#FFF700", "#CCC600"},
    {QT_TRANSLATE_NOOP("EyelidGradePanel", "Grade 2 26%~50%"), "#F2A900", "#C28700"},
    {QT_TRANSLATE_NOOP("EyelidGradePanel", "Grade 3 51%~75%"), "#F27100", "#C25A00"},
    {QT_TRANSLATE_NOOP("EyelidGradePanel", "Grade 4 >75%"), "#BF0000", "#990000"},
};

const char kSelectedBorder[] = "#F27100";
constexpr int kPanelHeight = 132;
constexpr int kDiscSize = 40;
constexpr int kConfirmWidth = 150;

// Grade 1 alone has a fill too light for white text.
QString gradeTextColour(int grade)
{
    return grade == 1 ? QStringLiteral("#1A1A1A") : QStringLiteral("#FFFFFF");
}

// Appended to each style the combo box is given, because setStyleSheet replaces the whole sheet
// and the open list would lose its look.
QString popupListStyle()
{
    return QStringLiteral(
        "QComboBox QAbstractItemView {  background-color: #2B2B2B;  color: #FFFFFF;"
        "  selection-background-color: #F27100;  selection-color: #FFFFFF;  border: 1px solid #666666;"
        "  outline: none;}"
        "QComboBox QAbstractItemView::item {  min-height: 28px;  padding: 4px 8px;}");
}

// The object name in the selector keeps the border off the labels inside the card. The grade
// indexes the table unchecked and must be 0 to 4.
QString cardStyle(const QString& name, int grade, bool selected)
{
    return QStringLiteral("QWidget#%1 {  background-color: %2;  border: %3px solid %4;  border-radius: 4px;}")
        .arg(name, QLatin1String(kGrades[grade].fill), QString::number(selected ? 3 : 1),
             QLatin1String(selected ? kSelectedBorder : kGrades[grade].border));
}

// The rows of the open grade list, each in its grade's own colours whatever
// the list's style sheet gives the row under the mouse or the chosen one:
// the style's highlight would put white text on grade 1's yellow, and the
// combo box's text colour (dark for grade 1) on every other row. The row
// under the mouse is framed in its own text colour instead.
class GradeRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Works on a copy, into which initStyleOption puts the row's text and font.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QColor fill = index.data(Qt::BackgroundRole).value<QColor>();
        const QColor text = index.data(Qt::ForegroundRole).value<QColor>();
        painter->save();
        painter->fillRect(opt.rect, fill);
        if (opt.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
            painter->setPen(QPen(text, 2));
            // Drawn one unit inside the row so that the frame, two wide, is not cut at its edges.
            painter->drawRect(QRectF(opt.rect).adjusted(1, 1, -1, -1));
        }
        painter->setPen(text);
        painter->setFont(opt.font);
        const QRect textRect = opt.rect.adjusted(8, 0, -8, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, textRect.width()));
        painter->restore();
    }
};

// The style's radius of 20 is half of kDiscSize, which makes the square button round; the two must
// change together.
QToolButton* discButton(QWidget* parent, const char* objectName, const QString& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(kDiscSize, kDiscSize);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton {  background-color: #000000;  border: none;  border-radius: 20px;}"));
    return button;
}

}  // namespace

EyelidGradePanel::EyelidGradePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EyelidGradePanel"));
    resize(1490, kPanelHeight);
    // Holds only during construction: updateCollapsedState sets the height limits from then on.
    setFixedHeight(kPanelHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("#EyelidGradePanel { background: transparent; }"
                                 "QLabel { color: #FFFFFF; font-size: 16px; border: none; background: transparent; }"));

    auto* root = new QHBoxLayout(this);
    root->setObjectName(QStringLiteral("rootLayout"));
    root->setSpacing(20);
    root->setContentsMargins(0, 0, 0, 0);

    for (int grade = 0; grade < 5; ++grade) {
        auto* card = new QWidget(this);
        const QString name = QStringLiteral("gradeCard%1").arg(grade);
        card->setObjectName(name);
        // With equal stretch the cards share the free width evenly, each between 100 and 240 wide.
        card->setMinimumSize(100, kPanelHeight);
        card->setMaximumSize(240, kPanelHeight);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        policy.setHorizontalStretch(1);
        card->setSizePolicy(policy);
        card->setCursor(Qt::PointingHandCursor);
        card->setAttribute(Qt::WA_StyledBackground, true);
        card->setStyleSheet(cardStyle(name, grade, false));
        auto* layout = new QVBoxLayout(card);
        layout->setObjectName(QStringLiteral("grade%1Layout").arg(grade));
        layout->setSpacing(4);
        auto* title = new QLabel(card);
        title->setObjectName(QStringLiteral("labelGrade%1Title").arg(grade));
        title->setAlignment(Qt::AlignCenter);
        // A card narrower than its title (five cards beside the grade box
        // in the capture viewer) shows it on two lines rather than cut.
        title->setWordWrap(true);
        // Title and picture let the mouse through, so a press anywhere on the card arrives at the
        // card itself, where the panel's event filter picks it up.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Dark on the yellow card, where white would not read.
        title->setStyleSheet(QStringLiteral("color: %1;").arg(gradeTextColour(grade)));
        auto* picture = new AspectRatioPixmapLabel(card);
        picture->setObjectName(QStringLiteral("labelGrade%1Image").arg(grade));
        picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        picture->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(title);
        layout->addWidget(picture);
        card->installEventFilter(this);
        root->addWidget(card, 1);
        // The three lists grow in grade order, and the rest of the class uses an index into them
        // as the grade.
        m_cards.append(card);
        m_cardTitles.append(title);
        m_pictures.append(picture);
    }

    m_confirmWidget = new QWidget(this);
    m_confirmWidget->setObjectName(QStringLiteral("confirmWidget"));
    m_confirmWidget->setFixedWidth(kConfirmWidth);
    auto* confirm = new QVBoxLayout(m_confirmWidget);
    confirm->setObjectName(QStringLiteral("confirmLayout"));
    confirm->setSpacing(4);
    confirm->setContentsMargins(0, 4, 0, 4);
    auto* confirmTitle = new QLabel(m_confirmWidget);
    m_confirmTitle = confirmTitle;
    confirmTitle->setObjectName(QStringLiteral("labelConfirmTitle"));
    confirmTitle->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: bold; border: none;"));
    confirmTitle->setAlignment(Qt::AlignCenter);
    m_combo = new QComboBox(m_confirmWidget);
    m_combo->setObjectName(QStringLiteral("confirmCombo"));
    m_combo->setMinimumWidth(140);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->setMaximumHeight(28);
    m_saveButton = new QPushButton(m_confirmWidget);
    m_saveButton->setObjectName(QStringLiteral("btnSaveAnalysis"));
    m_saveButton->setMinimumSize(140, 28);
    m_saveButton->setMaximumHeight(28);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->setStyleSheet(QStringLiteral(
        "QPushButton {  background-color: #2F80ED;  color: #FFFFFF;  font-weight: bold;  font-size: 12px;"
        "  border: none;  border-radius: 4px;  padding: 2px 8px;}"
        "QPushButton:disabled {  background-color: #7AA7E8;  color: #E8E8E8;}"
        "QPushButton:hover:enabled {  background-color: #2569C7;}"));
    m_statusLabel = new QLabel(m_confirmWidget);
    m_statusLabel->setObjectName(QStringLiteral("labelSaveHint"));
    m_statusLabel->setMaximumHeight(28);
    m_statusLabel->setStyleSheet(QStringLiteral("font-size: 10px; color: #FFFFFF; border: none;"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setWordWrap(true);
    confirm->addWidget(confirmTitle);
    confirm->addWidget(m_combo);
    confirm->addWidget(m_saveButton);
    confirm->addWidget(m_statusLabel);
    confirm->addSpacerItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    root->addWidget(m_confirmWidget);
    root->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Needs the picture labels made in the loop above, as it fills whatever m_pictures holds.
    loadReferencePictures();

    // Combo items with the grades' own colours.
    m_combo->addItem(QString(), -1);
    m_combo->setItemData(0, QColor(QStringLiteral("#2B2B2B")), Qt::BackgroundRole);
    m_combo->setItemData(0, QColor(QStringLiteral("#FFFFFF")), Qt::ForegroundRole);
    for (int grade = 0; grade < 5; ++grade) {
        m_combo->addItem(QString(), grade);
        m_combo->setItemData(grade + 1, QColor(QLatin1String(kGrades[grade].fill)), Qt::BackgroundRole);
        m_combo->setItemData(grade + 1, QColor(gradeTextColour(grade)), Qt::ForegroundRole);
    }
    m_combo->setAttribute(Qt::WA_StyledBackground, true);
    // Without this delegate the list's style sheet would decide the colours of the highlighted
    // row, whatever the item roles say.
    m_combo->setItemDelegate(new GradeRowDelegate(m_combo));
    m_combo->view()->setAlternatingRowColors(false);
    m_combo->view()->installEventFilter(this);
    if (QWidget* popup = m_combo->view()->window()) {
        // A press outside the open list closes it. This attribute keeps that press from being
        // replayed to the widget below, where a card would take it as a choice of grade.
        popup->setAttribute(Qt::WA_NoMouseReplay);
        popup->installEventFilter(this);
    }

    m_expandButton = discButton(this, "btnGradeExpand", QStringLiteral(":/images/eyelid_grade/icon_grade_expand.png"));
    m_collapseButton = discButton(this, "btnGradeCollapse",
                                  QStringLiteral(":/images/eyelid_grade/icon_grade_collapse.png"));
    // Both go in at the front, so the one inserted last comes first: expand, collapse, then the
    // cards. updateCollapsedState shows at most one of the two.
    root->insertWidget(0, m_collapseButton);
    root->insertWidget(0, m_expandButton);

    // activated comes only from the user's choice, so setCurrentIndex in setSelectedGrade does not
    // lead back here.
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, &EyelidGradePanel::onComboActivated);
    connect(m_saveButton, &QPushButton::clicked, this, &EyelidGradePanel::saveAnalysisRequested);
    connect(m_expandButton, &QToolButton::clicked, this, [this] { setCardsExpanded(true); });
    connect(m_collapseButton, &QToolButton::clicked, this, [this] { setCardsExpanded(false); });

    retranslate();
    m_saveButton->setEnabled(false);
    m_statusLabel->clear();
    // Starts without a grade, which also gives the combo box its first style sheet.
    setSelectedGrade(-1);
    // Measured again because that style adds padding and so changes the width the combo box asks
    // for.
    fitConfirmWidth();
    updateCollapsedState();
}

// Sets every text the panel owns; the status line is its host's.
void EyelidGradePanel::retranslate()
{
    for (int grade = 0; grade < m_cardTitles.size(); ++grade)
        m_cardTitles.at(grade)->setText(tr(kGrades[grade].title));
    m_confirmTitle->setText(tr("Confirm Grade"));
    m_saveButton->setText(tr("Save Analysis"));
    // Item texts change in place: the chosen grade stays chosen.
    m_combo->setItemText(0, tr("Select Grade"));
    for (int grade = 0; grade < 5; ++grade)
        m_combo->setItemText(grade + 1, tr("Grade %1").arg(grade));
    m_expandButton->setToolTip(tr("Show grading reference"));
    m_collapseButton->setToolTip(tr("Hide grading reference"));
    fitConfirmWidth();
}

// The grade box is as wide as its widest text needs in the language of the
// moment (title, choices, button), never narrower than its usual width.
void EyelidGradePanel::fitConfirmWidth()
{
    int width = kConfirmWidth;
    // Polishing applies the style sheet's font first; otherwise the text could be measured in a
    // different one.
    m_confirmTitle->ensurePolished();
    width = std::max(width, m_confirmTitle->fontMetrics().horizontalAdvance(m_confirmTitle->text()) + 8);
    m_combo->ensurePolished();
    width = std::max(width, m_combo->sizeHint().width());
    m_saveButton->ensurePolished();
    width = std::max(width, m_saveButton->sizeHint().width());
    m_confirmWidget->setFixedWidth(width);
}

void EyelidGradePanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Shows a grade on the cards and in the list without emitting gradeSelected. A negative grade
// means none: it matches no card, so all of them get the thin border.
void EyelidGradePanel::setSelectedGrade(int grade)
{
    m_selectedGrade = grade;
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards.at(i)->setStyleSheet(cardStyle(m_cards.at(i)->objectName(), i, i == grade));

    // Holds back the combo box's own change signals until this method returns.
    const QSignalBlocker blocker(m_combo);
    if (grade < 0) {
        m_combo->setCurrentIndex(0);
        m_combo->setStyleSheet(QStringLiteral("QComboBox {  color: #FFFFFF;  background-color: rgba(0, 0, 0, 0.55);"
                                              "  border: 1px solid #CCCCCC;  padding: 2px 6px;}"
                                              "QComboBox::drop-down {  border: none;  width: 20px;}")
                               + popupListStyle());
        return;
    }
    // Searches by the stored grade instead of the row: grade 3 is found in row 4. A grade the list
    // does not hold leaves the current row as it is.
    const int index = m_combo->findData(grade);
    if (index >= 0)
        m_combo->setCurrentIndex(index);
    // Guards the reads from the table of five grades.
    if (grade < 5) {
        m_combo->setStyleSheet(QStringLiteral("QComboBox {  color: %1;  background-color: %2;  border: 1px solid %3;"
                                              "  padding: 2px 6px;}QComboBox::drop-down {  border: none;  width: 20px;}")
                                   .arg(gradeTextColour(grade), QLatin1String(kGrades[grade].fill),
                                        QLatin1String(kGrades[grade].border))
                               + popupListStyle());
    }
}

void EyelidGradePanel::setCardsExpanded(bool expanded)
{
    // Asking for the present state emits nothing, so a host that answers the signal by setting the
    // same state does not start a loop.
    if (expanded == m_cardsExpanded)
        return;
    m_cardsExpanded = expanded;
    updateCollapsedState();
    // Emitted after the size limits have changed, so a host that repositions the panel in response
    // reads the new size hint.
    emit cardsExpandedChanged(expanded);
}

void EyelidGradePanel::setCollapsible(bool collapsible)
{
    m_collapsible = collapsible;
    updateCollapsedState();
}

void EyelidGradePanel::setEyelid(const QString& eyelid)
{
    // Case and surrounding spaces do not matter, so " u " counts as upper. Any other text, the
    // empty one included, selects the lower lid's pictures.
    const bool upper = eyelid.trimmed().compare(QLatin1String("U"), Qt::CaseInsensitive) == 0;
    // Spares loading the five pictures again when the lid stays the same.
    if (upper == m_upperLid)
        return;
    m_upperLid = upper;
    loadReferencePictures();
}

void EyelidGradePanel::setGradeSelectionEnabled(bool enabled)
{
    // Read-only mode wins: a request to enable is stored as disabled while it lasts.
    m_gradeSelectionEnabled = enabled && !m_readOnly;
    m_combo->setEnabled(m_gradeSelectionEnabled);
    updateSaveButton();
}

// Leaving read-only mode brings back the save button and status line, but the selection stays off
// until setGradeSelectionEnabled(true) is called.
void EyelidGradePanel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (readOnly) {
        m_gradeSelectionEnabled = false;
        m_combo->setEnabled(false);
        m_saveButton->setEnabled(false);
    }
    updateCollapsedState();
}

void EyelidGradePanel::setSaveAllowed(bool allowed)
{
    m_saveAllowed = allowed;
    updateSaveButton();
    // Allowing a save wipes the status line, so a text meant to stay must be set after this call.
    if (allowed)
        m_statusLabel->clear();
}

void EyelidGradePanel::setStatusText(const QString& text)
{
    m_statusLabel->setText(text);
}

bool EyelidGradePanel::isCollapsed() const
{
    // An editable panel is never collapsed, whatever the other two flags say.
    return m_readOnly && m_collapsible && !m_cardsExpanded;
}

// Places the disc so that its middle is level with the middle of the open panel, which sits a
// margin above the host's bottom edge. For a host 800 high and a margin of 20, the open panel runs
// from 648 to 780 and the disc from 694 to 734, both centred on 714. In a host too low for the
// panel, both heights are cut to what the margins leave.
int EyelidGradePanel::collapsedPanelTop(int hostHeight, int margin)
{
    const int available = qMax(hostHeight - 2 * margin, 0);
    const int expanded = qMin(available, kPanelHeight);
    const int collapsed = qMin(available, kDiscSize);
    return (expanded - collapsed) / 2 + hostHeight - expanded - margin;
}

// While collapsed, the hint is the disc alone, so that the panel takes up no more room than its
// button.
QSize EyelidGradePanel::sizeHint() const
{
    return isCollapsed() ? QSize(kDiscSize, kDiscSize) : QWidget::sizeHint();
}

QSize EyelidGradePanel::minimumSizeHint() const
{
    return isCollapsed() ? QSize(kDiscSize, kDiscSize) : QWidget::minimumSizeHint();
}

bool EyelidGradePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The pointer is only compared with the cards. The combo list and its popup use this
        // filter too; they give -1 and go on to the default handling.
        const int grade = m_cards.indexOf(static_cast<QWidget*>(watched));
        if (grade >= 0) {
            // A press on a card never reaches what lies below the panel.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_gradeSelectionEnabled) {
                setSelectedGrade(grade);
                emit gradeSelected(grade);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EyelidGradePanel::loadReferencePictures()
{
    // The grade completes the name: grade 3 of the upper lid loads grade_upper_3.png.
    const QString prefix = m_upperLid ? QStringLiteral(":/images/eyelid_grade/grade_upper_")
                                      : QStringLiteral(":/images/eyelid_grade/grade_lower_");
    for (int grade = 0; grade < m_pictures.size(); ++grade)
        m_pictures.at(grade)->setSourcePixmap(QPixmap(prefix + QString::number(grade) + QStringLiteral(".png")));
}

void EyelidGradePanel::updateCollapsedState()
{
    const bool collapsed = isCollapsed();
    // At most one of collapsed and open is true. Outside read-only or collapsible mode both are
    // false, so neither disc shows and the cards stay visible.
    const bool open = m_readOnly && m_collapsible && m_cardsExpanded;
    m_expandButton->setVisible(collapsed);
    m_collapseButton->setVisible(open);
    for (QWidget* card : std::as_const(m_cards))
        card->setVisible(!collapsed);
    m_confirmWidget->setVisible(!collapsed);
    m_saveButton->setVisible(!m_readOnly);
    m_statusLabel->setVisible(!m_readOnly);
    if (collapsed) {
        // Equal limits pin the panel to the disc's size, so that it does not cover what lies
        // beside the button.
        setMinimumSize(kDiscSize, kDiscSize);
        setMaximumSize(kDiscSize, kDiscSize);
    } else {
        setMinimumSize(0, kPanelHeight);
        // The width given here is Qt's largest widget size, so only the height stays fixed.
        setMaximumSize(16777215, kPanelHeight);
    }
    // Makes a surrounding layout read the size hints again, since they depend on the collapsed
    // state.
    updateGeometry();
}

void EyelidGradePanel::updateSaveButton()
{
    // Both setters end up here, so the order in which the host calls them does not matter.
    m_saveButton->setEnabled(m_gradeSelectionEnabled && m_saveAllowed);
}

void EyelidGradePanel::onComboActivated(int index)
{
    // Choosing the first row gives -1, which clears the selection without emitting gradeSelected.
    const int grade = m_combo->itemData(index).toInt();
    setSelectedGrade(grade);
    if (grade >= 0)
        emit gradeSelected(grade);
}
