/*
 * Builds a fixed-size window with one button per material in a row that the two arrows move along,
 * and reports which button was clicked. The widgets are created first, because the size limit, the
 * width of the strip, the arrows and the cards all work on them. Cards start with a placeholder
 * text, and the caller later supplies a picture or an unavailable notice by material id. The
 * hidden horizontal scroll bar holds the scroll position: the arrows write to it, and its signals
 * decide which arrow is enabled.
 */
#include "modules/education/EducationCatalogDialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The primary screen's available size, read once per process.
QSize availableScreenSize()
{
    // The first call fixes the answer, including the 1920 by 1080 fallback used when there is no
    // screen, so the application object must exist before then. A later change of screen or
    // resolution is not noticed.
    static const QSize size = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().size() : QSize(1920, 1080);
    }();
    return size;
}

// Serves both as the fixed button size and as the box the covers are scaled into, and its width is
// part of the scroll step.
const QSize cardSize(188, 106);
// The row layout and the scroll step must use this same gap, otherwise the arrows would stop
// partway through a card.
constexpr int kCardSpacing = 12;
// The content's margins left and right and the frame's border.
constexpr int kContentSideRoom = 2 * 20 + 2;

}  // namespace

EducationCatalogDialog::EducationCatalogDialog(const QList<EducationMaterial>& materials, QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    // Must come first: it sets the 750 by 300 size read below and creates the widgets used in the
    // rest of the constructor.
    buildForm();
    const QSize screen = availableScreenSize();
    const QSize formSize = size();
    // The form keeps its size unless 92 percent of the screen is smaller. On a screen 800 wide the
    // limit is 736, so the width becomes 736 instead of 750.
    setFixedSize(std::min(formSize.width(), int(screen.width() * 0.92)),
                 std::min(formSize.height(), int(screen.height() * 0.92)));
    setMovable(true);
    // Added to the flags already set. Without a system frame, the title strip from buildForm is
    // the only title bar and its button the visible way to close.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    if (RoundedWindow::RoundedWindowAgent* agent = roundedWindowAgent()) {
        agent->setCornerStyle(1);
        agent->setCornerRadius(10);
        agent->setRoundedCorners(15);
        agent->setShadowColor(QColor(0, 0, 0, 100));
        agent->setShadowMode(1);
        agent->setShadowSize(30);
    }

    // Whole cards only: the strip is as wide as the cards that fit, and the
    // arrows move it by that many cards, never by a part of one.
    const int step = cardSize.width() + kCardSpacing;
    // The last card needs no gap after it, so one gap is added before dividing. At width 750 this
    // is (750 - 42 + 12) / 200 = 3 cards, and the strip becomes 3 * 200 - 12 = 588 wide. The lower
    // bound of 1 keeps the strip usable in a very narrow window.
    const int visibleCards = std::max(1, (width() - kContentSideRoom + kCardSpacing) / step);
    cardScroll->setFixedWidth(visibleCards * step - kCardSpacing);
    if (QLayout* content = cardScroll->parentWidget()->layout())
        content->setAlignment(cardScroll, Qt::AlignHCenter);
    QScrollBar* bar = cardScroll->horizontalScrollBar();
    // The range changes when the layout learns how wide the row is, and the value when the strip
    // moves; either can change which arrows make sense.
    connect(bar, &QScrollBar::rangeChanged, this, &EducationCatalogDialog::updateNavButtons);
    connect(bar, &QScrollBar::valueChanged, this, &EducationCatalogDialog::updateNavButtons);
    const auto scrollByCards = [bar, step](int cards) {
        // Half a step is added to round to the nearest card: position 390 gives (390 + 100) / 200
        // = 2. The target is then held within the range. With ten cards and three visible the
        // maximum is 1400, so going forward visits 600, 1200 and 1400, still on a card edge.
        const int first = (bar->value() + step / 2) / step;
        bar->setValue(std::clamp((first + cards) * step, 0, bar->maximum()));
    };
    connect(btnPrev, &QPushButton::clicked, this, [scrollByCards, visibleCards] { scrollByCards(-visibleCards); });
    connect(btnNext, &QPushButton::clicked, this, [scrollByCards, visibleCards] { scrollByCards(visibleCards); });
    // Runs once control is back in the event loop. If all cards fit, the range stays at 0 to 0 and
    // sends no signal, so this call covers that case.
    QTimer::singleShot(0, this, &EducationCatalogDialog::updateNavButtons);

    QHBoxLayout* row = cardHost->findChild<QHBoxLayout*>(QStringLiteral("cardRow"));
    if (!row)
        row = qobject_cast<QHBoxLayout*>(cardHost->layout());
    if (row) {
        // An empty list gets a centred message that takes the whole row; no card exists then, so
        // the dialog can only be rejected.
        if (materials.isEmpty()) {
            emptyLabel = new QLabel(tr("No education materials."), cardHost);
            emptyLabel->setAlignment(Qt::AlignCenter);
            emptyLabel->setStyleSheet(QStringLiteral("color: #666666; font-size: 14px;"));
            row->addWidget(emptyLabel, 1);
        } else {
            for (const EducationMaterial& material : materials) {
                auto* button = new QToolButton(cardHost);
                button->setFixedSize(cardSize);
                button->setCursor(Qt::PointingHandCursor);
                button->setStyleSheet(QStringLiteral(
                    "QToolButton { border: none; border-radius: 0px; background: #FFFFFF; color: #333333; "
                    "font-size: 13px; font-weight: bold; padding: 0px;}QToolButton::hover{ background: "
                    "rgba(0,0,0,0.06); color: #3185C7; border: 1px solid #3185C7;}"));
                // A tool button in this style still draws its text while it has no icon. The
                // loading and unavailable texts depend on that.
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
                button->setAccessibleName(material.name);
                button->setToolTip(material.name);
                button->setText(tr("Loading..."));
                // With a repeated id the map keeps the later button. The earlier card stays in the
                // row and can be clicked, but cover updates no longer reach it.
                cards.insert(material.materialId, button);
                row->addWidget(button, 0);
                // The handler needs its own copy of the id, because it runs long after the loop's
                // reference has gone.
                const QString id = material.materialId;
                connect(button, &QToolButton::clicked, this, [this, id] {
                    // Stored before the signal, so a receiver that asks for the selected id
                    // already gets the new one. The dialog is accepted only after the receivers
                    // have run.
                    selectedId = id;
                    emit materialSelected(id);
                    accept();
                });
            }
            // Takes up the spare width, so a few cards stay together at the left instead of
            // spreading out.
            row->addStretch(1);
        }
    }
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

EducationCatalogDialog::~EducationCatalogDialog() = default;

// Creates the widget tree and its styles without any material data. Several style rules select by
// object name, so a renamed widget needs the same change in its style sheet.
void EducationCatalogDialog::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EducationCatalogDialog"));
    resize(750, 300);
    setWindowTitle(QString());

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setAttribute(Qt::WA_StyledBackground);
    rootView->setStyleSheet(QStringLiteral(
        "#rootView { background: #FFFFFF; border-radius: 10px; border: 1px solid #cccccc; }"));
    mainLayout->addWidget(rootView);

    auto* verticalLayout = new QVBoxLayout(rootView);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto* titleWidget = new QWidget(rootView);
    titleWidget->setObjectName(QStringLiteral("titleWidget"));
    titleWidget->setFixedHeight(40);
    titleWidget->setAttribute(Qt::WA_StyledBackground);
    titleWidget->setStyleSheet(QStringLiteral(
        "#titleWidget { background: rgba(49, 133, 199, 1); border-top-left-radius: 10px; "
        "border-top-right-radius: 10px; border-bottom-left-radius: 0px; border-bottom-right-radius: 0px; }"));
    auto* horizontalLayout = new QHBoxLayout(titleWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(12, 0, 0, 0);
    auto* logoLabel = new QLabel(titleWidget);
    logoLabel->setObjectName(QStringLiteral("logoLabel"));
    logoLabel->setFixedSize(24, 24);
    logoLabel->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
    auto* titleLabel = new QLabel(tr("Patient Education"), titleWidget);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; color: #FFFFFF;"));
    btnClose = new QPushButton(titleWidget);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(40, 38);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setToolTip(tr("Close"));
    btnClose->setStyleSheet(QStringLiteral(
        "QPushButton { image: url(:/images/icon_main_close.png); border: none; background: transparent; "
        "border-top-right-radius: 10px; } QPushButton:hover { background: rgba(0,0,0,0.3); }"));
    horizontalLayout->addWidget(logoLabel);
    horizontalLayout->addWidget(titleLabel);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(btnClose);
    verticalLayout->addWidget(titleWidget);

    auto* contentWidget = new QWidget(rootView);
    contentWidget->setObjectName(QStringLiteral("contentWidget"));
    auto* contentLayout = new QVBoxLayout(contentWidget);
    contentLayout->setObjectName(QStringLiteral("contentLayout"));
    contentLayout->setSpacing(8);
    contentLayout->setContentsMargins(20, 12, 20, 8);
    auto* topRow = new QHBoxLayout();
    topRow->setObjectName(QStringLiteral("topRow"));
    topRow->setSpacing(10);
    topRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    contentLayout->addLayout(topRow);
    auto* categoryLabel = new QLabel(tr("Dry Eye"), contentWidget);
    categoryLabel->setObjectName(QStringLiteral("categoryLabel"));
    categoryLabel->setStyleSheet(QStringLiteral("color: #000000; font-size: 14px; font-weight: bold;"));
    contentLayout->addWidget(categoryLabel);

    cardScroll = new QScrollArea(contentWidget);
    cardScroll->setObjectName(QStringLiteral("cardScroll"));
    cardScroll->setFrameShape(QFrame::NoFrame);
    // Lets the host fill the strip, which centres the empty message, but never shrinks it below
    // the width its fixed-size cards need; the surplus becomes the scroll range.
    cardScroll->setWidgetResizable(true);
    // Only hides the bar. It still keeps the range and value that the arrows use.
    cardScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cardScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cardScroll->setMinimumHeight(132);
    cardScroll->setStyleSheet(
        QStringLiteral("QScrollArea#cardScroll, QWidget#cardHost { background: #FFFFFF; border: none; }"));
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it. As a descendant it also picks up the cardHost rule from the style sheet set on the
    // area.
    cardHost = new QWidget();
    cardHost->setObjectName(QStringLiteral("cardHost"));
    auto* cardRow = new QHBoxLayout(cardHost);
    cardRow->setObjectName(QStringLiteral("cardRow"));
    cardRow->setSpacing(kCardSpacing);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardScroll->setWidget(cardHost);
    contentLayout->addWidget(cardScroll);
    contentLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* navRow = new QHBoxLayout();
    navRow->setObjectName(QStringLiteral("navRow"));
    const auto navButton = [contentWidget](const QString& name, const QString& icon) {
        auto* button = new QPushButton(contentWidget);
        button->setObjectName(name);
        button->setFixedSize(30, 30);
        // Both arrows start disabled and stay so until updateNavButtons sees a range to move in.
        button->setEnabled(false);
        button->setIcon(QIcon(icon));
        button->setIconSize(QSize(16, 30));
        button->setStyleSheet(QStringLiteral(
            "QPushButton { border: none; background: transparent; } QPushButton:disabled { opacity: 0.4; }"));
        return button;
    };
    btnPrev = navButton(QStringLiteral("btnPrev"), QStringLiteral(":/images/icon_prev.png"));
    btnNext = navButton(QStringLiteral("btnNext"), QStringLiteral(":/images/icon_next.png"));
    navRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    navRow->addWidget(btnPrev);
    navRow->addItem(new QSpacerItem(90, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    navRow->addWidget(btnNext);
    navRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    contentLayout->addLayout(navRow);
    verticalLayout->addWidget(contentWidget);
}

// Each arrow is enabled only while there is something left on its side. When all cards fit, value
// and maximum are both 0 and both arrows are disabled.
void EducationCatalogDialog::updateNavButtons()
{
    const QScrollBar* bar = cardScroll->horizontalScrollBar();
    btnPrev->show();
    btnNext->show();
    btnPrev->setEnabled(bar->value() > 0);
    btnNext->setEnabled(bar->value() < bar->maximum());
}

void EducationCatalogDialog::setCover(const QString& materialId, const QImage& image)
{
    // An unknown id yields a null button and is ignored. A null image leaves the card as it was,
    // so a failed load has to be reported through setCoverUnavailable.
    QToolButton* button = cards.value(materialId);
    if (!button || image.isNull())
        return;
    // The proportions are kept, so a square picture of 400 by 400 becomes 106 by 106 and leaves
    // room at both sides.
    const QPixmap pixmap =
        QPixmap::fromImage(image).scaled(cardSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    button->setText(QString());
    button->setIcon(QIcon(pixmap));
    // Without this the button would draw the cover at the style's small default icon size.
    button->setIconSize(pixmap.size());
}

void EducationCatalogDialog::setCoverUnavailable(const QString& materialId)
{
    if (QToolButton* button = cards.value(materialId)) {
        // The icon has to go, since the text is drawn only without one. A later setCover can still
        // replace the notice.
        button->setIcon(QIcon());
        button->setText(tr("File temporarily unavailable"));
    }
}
