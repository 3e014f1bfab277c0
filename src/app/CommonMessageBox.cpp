/*
 * Shows modal message and question boxes and answers with the button that ended them. The public
 * helpers differ in icon, text lines and button set, and all of them end in showMessage, which
 * builds a fresh box on the stack, fills it, sizes it and blocks in exec. The order there matters:
 * the button mask sets default texts that custom texts then replace, and the layout step measures
 * what is visible by then. While a box waits, it also listens for the back-to-main event, which
 * closes it, and watches the application's events to stay above windows shown later. The shown
 * hook is shared by all boxes of the process.
 */
#include "app/CommonMessageBox.h"

#include "app/EventManager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char kBackToMainEvent[] = "EVENT_BACKTO_MAIN";

// The hook lives in a function-local static, so it is constructed on first use and works whatever
// the order of static initialisation. The reference returned lets setShownHook replace it in
// place.
CommonMessageBox::ShownHook& shownHook()
{
    static CommonMessageBox::ShownHook hook;
    return hook;
}

// Rounds just the outer bottom corners, with the same 10px radius as rootView, so that the buttons
// do not paint square corners over the frame. A single button is both leftmost and rightmost and
// gets both corners.
QString buttonStyle(bool leftmost, bool rightmost)
{
    QString sheet = QStringLiteral(
        "QPushButton { border: 1px solid #cccccc; color: #333333; background: transparent; font-size: 18px;");
    if (leftmost)
        sheet += QStringLiteral(" border-bottom-left-radius: 10px;");
    if (rightmost)
        sheet += QStringLiteral(" border-bottom-right-radius: 10px;");
    sheet += QStringLiteral("}QPushButton:hover { background: rgba(0,0,0,0.1); color: #3185C7; }");
    return sheet;
}
}  // namespace

// Pointers to the box's widgets, which Qt owns through their parents. The struct itself is created
// and deleted by the box.
struct CommonMessageBox::Form
{
    QVBoxLayout* mainLayout = nullptr;
    QWidget* rootView = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* titleWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* logoLabel = nullptr;
    QLabel* titleLabel = nullptr;
    QWidget* contentWidget = nullptr;
    QHBoxLayout* contentLayout = nullptr;
    QLabel* modeIconLabel = nullptr;
    QVBoxLayout* messageColumnLayout = nullptr;
    QLabel* headlineLabel = nullptr;
    QLabel* descriptionLabel = nullptr;
    QLabel* detailLabel = nullptr;
    QWidget* bottomWidget = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnMiddle = nullptr;
    QPushButton* btnOk = nullptr;

    // Makes one of the three message lines. Word wrap makes a label's height depend on its width,
    // which is why adjustLayout has to measure the text at the final width.
    static QLabel* textLabel(QWidget* parent, const char* name, const char* sheet)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setStyleSheet(QString::fromLatin1(sheet));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }

    static QPushButton* button(QWidget* parent, const char* name, const QString& text)
    {
        auto* btn = new QPushButton(parent);
        btn->setObjectName(QString::fromLatin1(name));
        // Expanding with an equal stretch of 1 lets the visible buttons share the width of the
        // bottom bar evenly.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        policy.setHorizontalStretch(1);
        btn->setSizePolicy(policy);
        btn->setMinimumHeight(40);
        btn->setText(text);
        // No default button: Return and Enter must not click the focused one.
        btn->setAutoDefault(false);
        return btn;
    }

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("CommonMessageBox"));
        dialog->resize(400, 186);
        dialog->setMinimumSize(400, 186);
        dialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        dialog->setWindowTitle(CommonMessageBox::tr("Message"));

        mainLayout = new QVBoxLayout(dialog);
        mainLayout->setObjectName(QStringLiteral("mainLayout"));
        mainLayout->setSpacing(0);
        mainLayout->setContentsMargins(0, 0, 0, 0);

        rootView = new QWidget(dialog);
        rootView->setObjectName(QStringLiteral("rootView"));
        rootView->setStyleSheet(QStringLiteral(
            "#rootView{\n\tbackground: #FFFFFF;\n\tborder-radius : 10px;\n\tborder : 1px solid #cccccc;\n}"));
        mainLayout->addWidget(rootView);
        verticalLayout = new QVBoxLayout(rootView);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        titleWidget = new QWidget(rootView);
        titleWidget->setObjectName(QStringLiteral("titleWidget"));
        titleWidget->setFixedHeight(40);
        titleWidget->setStyleSheet(QStringLiteral(
            "#titleWidget{\n\tbackground : rgba(49, 133, 199, 1);\n\tborder-top-left-radius: 10px;\n"
            "\tborder-top-right-radius: 10px;\n\tborder-bottom-left-radius: 0px;\n\tborder-bottom-right-radius: 0px;\n}"));
        horizontalLayout = new QHBoxLayout(titleWidget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(10);
        horizontalLayout->setContentsMargins(12, 0, 0, 0);
        logoLabel = new QLabel(titleWidget);
        logoLabel->setObjectName(QStringLiteral("logoLabel"));
        logoLabel->setFixedSize(24, 24);
        logoLabel->setStyleSheet(QStringLiteral("border-image : url(:/images/icon_main_logo.png);"));
        horizontalLayout->addWidget(logoLabel);
        titleLabel = new QLabel(titleWidget);
        titleLabel->setObjectName(QStringLiteral("titleLabel"));
        QFont titleFont = titleLabel->font();
        titleFont.setWeight(QFont::Bold);
        titleLabel->setFont(titleFont);
        titleLabel->setStyleSheet(QStringLiteral("\nfont-weight: bold;\nfont-size: 14px;\ncolor: #FFFFFF;\n"));
        titleLabel->setText(CommonMessageBox::tr("Exit"));
        horizontalLayout->addWidget(titleLabel);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addWidget(titleWidget);

        contentWidget = new QWidget(rootView);
        contentWidget->setObjectName(QStringLiteral("contentWidget"));
        contentLayout = new QHBoxLayout(contentWidget);
        contentLayout->setObjectName(QStringLiteral("contentLayout"));
        contentLayout->setSpacing(16);
        // These margins, the 16 pixel spacing and the 48 pixel icon add up to the 104 pixels that
        // adjustLayout subtracts from the box width; change them together.
        contentLayout->setContentsMargins(20, 20, 20, 20);
        modeIconLabel = new QLabel(contentWidget);
        modeIconLabel->setObjectName(QStringLiteral("modeIconLabel"));
        modeIconLabel->setFixedSize(48, 48);
        modeIconLabel->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_msg_warning.png);"));
        contentLayout->addWidget(modeIconLabel, 0, Qt::AlignHCenter | Qt::AlignTop);
        messageColumnLayout = new QVBoxLayout;
        messageColumnLayout->setObjectName(QStringLiteral("messageColumnLayout"));
        messageColumnLayout->setSpacing(8);
        messageColumnLayout->setContentsMargins(0, 0, 0, 0);
        headlineLabel = textLabel(contentWidget, "headlineLabel", "color: #000000;\nfont-size: 18px;\nfont-weight: bold;");
        descriptionLabel = textLabel(contentWidget, "descriptionLabel", "color: #000000;\nfont-size: 16px;\nfont-weight: normal;");
        detailLabel = textLabel(contentWidget, "detailLabel", "color: #000000;\nfont-size: 16px;\nfont-weight: bold;");
        messageColumnLayout->addWidget(headlineLabel);
        messageColumnLayout->addWidget(descriptionLabel);
        messageColumnLayout->addWidget(detailLabel);
        // The expanding spacer takes up spare height below the text, so short messages stay at the
        // top, level with the icon.
        messageColumnLayout->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Expanding));
        contentLayout->addLayout(messageColumnLayout, 1);
        verticalLayout->addWidget(contentWidget);

        bottomWidget = new QWidget(rootView);
        bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
        bottomWidget->setFixedHeight(40);
        horizontalLayout_3 = new QHBoxLayout(bottomWidget);
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(0);
        horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
        btnCancel = button(bottomWidget, "btnCancel", CommonMessageBox::tr("Cancel"));
        btnMiddle = button(bottomWidget, "btnMiddle", CommonMessageBox::tr("Discard"));
        btnOk = button(bottomWidget, "btnOk", CommonMessageBox::tr("OK"));
        // The order of adding is the order on screen, left to right. shownButtons lists the
        // buttons in the same order, and the corner rounding relies on that.
        horizontalLayout_3->addWidget(btnCancel);
        horizontalLayout_3->addWidget(btnMiddle);
        horizontalLayout_3->addWidget(btnOk);
        verticalLayout->addWidget(bottomWidget);
    }
};

// Leaves the box without texts or visible buttons; showMessage decides what appears. There is no
// parent widget, so the box is a top-level window of its own.
CommonMessageBox::CommonMessageBox()
    : CommonWidget<QDialog>(nullptr)
    , m_form(new Form)
{
    m_form->setupUi(this);
    setMovable(true);
    enableShadow(QColor(0, 0, 0, 100));

    // An explicit hide sets the state that isHidden reports, so a button or line stays out of the
    // layout and the measuring until showMessage makes it visible.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_form->btnOk, m_form->btnMiddle, m_form->btnCancel,
                                                           m_form->headlineLabel, m_form->descriptionLabel,
                                                           m_form->detailLabel})
        widget->hide();

    // The value given to done becomes the result of exec, so callers get the same constants back
    // that they use as bits of the button mask.
    connect(m_form->btnOk, &QPushButton::clicked, this, [this]() { done(AcceptButton); });
    connect(m_form->btnCancel, &QPushButton::clicked, this, [this]() { done(RejectButton); });
    connect(m_form->btnMiddle, &QPushButton::clicked, this, [this]() { done(DiscardButton); });

    addWindowFlag(Qt::FramelessWindowHint);
    if (m_agent) {
        m_agent->setCornerStyle(1);
        m_agent->setCornerRadius(10);
        m_agent->setRoundedCorners(15);
    }
    subscribeEvent(QString::fromLatin1(kBackToMainEvent), this, &CommonMessageBox::onBackToMain);
}

CommonMessageBox::~CommonMessageBox()
{
    // Mirrors the subscription in the constructor with the same event name and handler. Each box
    // lives for one showMessage call, so the pair must stay matched if either side changes.
    unsubscribeEvent(QString::fromLatin1(kBackToMainEvent), this, &CommonMessageBox::onBackToMain);
    delete m_form;
}

// Replaces the hook for all boxes opened from now on; an empty hook turns it off. A box that has
// already queued its call keeps the copy it took.
void CommonMessageBox::setShownHook(ShownHook hook)
{
    shownHook() = std::move(hook);
}

// Question and any unknown kind fall to the default and share the warning icon.
QString CommonMessageBox::iconForKind(int kind)
{
    switch (kind) {
    case Information: return QStringLiteral(":/images/icon_msg_info.png");
    case Error: return QStringLiteral(":/images/icon_msg_error.png");
    default: return QStringLiteral(":/images/icon_msg_warning.png");
    }
}

void CommonMessageBox::setKindIcon(int kind)
{
    m_kind = kind;
    m_form->modeIconLabel->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(iconForKind(kind)));
}

// Lists the visible buttons from left to right. It asks isHidden and not isVisible, because the
// box is laid out before it is shown, and until then isVisible is false for every child.
QList<QPushButton*> CommonMessageBox::shownButtons() const
{
    QList<QPushButton*> shown;
    for (QPushButton* button : {m_form->btnCancel, m_form->btnMiddle, m_form->btnOk}) {
        if (!button->isHidden())
            shown << button;
    }
    return shown;
}

QList<QLabel*> CommonMessageBox::textLabels() const
{
    return {m_form->headlineLabel, m_form->descriptionLabel, m_form->detailLabel};
}

// Shows the buttons whose bits are set and resets all three texts to their defaults, so custom
// texts must be set after this call.
void CommonMessageBox::applyButtonMask()
{
    m_form->btnOk->setVisible(m_buttonMask & AcceptButton);
    m_form->btnMiddle->setVisible(m_buttonMask & DiscardButton);
    m_form->btnCancel->setVisible(m_buttonMask & RejectButton);
    m_form->btnOk->setText(CommonMessageBox::tr("Yes"));
    m_form->btnMiddle->setText(CommonMessageBox::tr("Discard"));
    m_form->btnCancel->setText(CommonMessageBox::tr("No"));

    // Styles come after visibility, since the ends of the row depend on it: with accept and reject
    // set, btnCancel gets the left corner and btnOk the right one, while btnMiddle is skipped.
    const QList<QPushButton*> shown = shownButtons();
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->setStyleSheet(buttonStyle(i == 0, i == shown.size() - 1));
}

// Sizes the box for its present texts and visible buttons: first one common button width, then the
// box width, then the text height against the screen limit, and last the real height. Call it
// after texts and visibility are set, because hidden parts are left out.
void CommonMessageBox::adjustLayout()
{
    QFont buttonFont = m_form->btnOk->font();
    buttonFont.setPixelSize(18);
    const QFontMetrics buttonMetrics(buttonFont);

    const QList<QPushButton*> shown = shownButtons();
    int buttonWidth = 0;
    for (QPushButton* button : shown) {
        // Polishing applies the style sheet first, so that the size hint reflects the styled font
        // and border.
        button->ensurePolished();
        // The larger of the style's own hint and the text width plus 64 pixels wins; a text 90
        // pixels wide asks for at least 154.
        const int candidate = qMax(button->sizeHint().width(), buttonMetrics.horizontalAdvance(button->text()) + 64);
        buttonWidth = qMax(buttonWidth, candidate);
    }
    for (QPushButton* button : {m_form->btnCancel, m_form->btnMiddle, m_form->btnOk}) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        policy.setHorizontalStretch(1);
        button->setSizePolicy(policy);
        const bool isShown = shown.contains(button);
        // The widest candidate becomes the minimum for each visible button, so all of them are
        // equally wide. Hidden ones get 0 and no stretch.
        button->setMinimumWidth(isShown ? buttonWidth : 0);
        m_form->horizontalLayout_3->setStretchFactor(button, isShown ? 1 : 0);
    }

    // Three buttons of 150 pixels need 450, which leaves 346 for the text; two of them need just
    // 300, so the 400 pixel minimum applies and the text gets 296. Counting at least one button
    // keeps the product meaningful for an empty mask.
    const int dialogWidth = qMax(400, buttonWidth * qMax<qsizetype>(1, shown.size()));
    const int textWidth = dialogWidth - 104;
    int textHeight = 0;
    QLabel* lastShown = nullptr;
    for (QLabel* label : textLabels()) {
        if (label->isHidden())
            continue;
        label->ensurePolished();
        label->setMaximumWidth(textWidth);
        const QFontMetrics metrics(label->font());
        // Measures the wrapped height at the width the text will really have; the huge rectangle
        // height means the result is not limited vertically.
        textHeight += metrics.boundingRect(QRect(0, 0, textWidth, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::TextWordWrap,
                                           label->text())
                          .height();
        lastShown = label;
    }

    const QScreen* screen = QGuiApplication::primaryScreen();
    // The box may take 80 % of the primary screen's height. At 1080 pixels the limit is 864 and
    // the text room 764. Without a screen the limit is Qt's maximum widget size, so nothing is
    // capped.
    const int screenLimit = screen ? int(0.8 * screen->geometry().height()) : QWIDGETSIZE_MAX;
    const int textRoom = screenLimit - 100;
    if (lastShown && textHeight > textRoom) {
        // Just the last visible line is capped, here to 382 pixels for a room of 764 and never
        // below 40; the lines above it keep their full height. Its text can then be selected with
        // the mouse.
        lastShown->setMaximumHeight(qMax(40, textRoom / 2));
        lastShown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    } else {
        for (QLabel* label : textLabels())
            label->setMaximumHeight(QWIDGETSIZE_MAX);
    }

    // The minimum has to be set before adjustSize, which otherwise could choose a width too small
    // for the buttons.
    setMinimumWidth(dialogWidth);
    adjustSize();
    const int finalWidth = qMax(width(), dialogWidth);
    // adjustSize measures wrapped text at the natural width of the labels;
    // measure again at the width the box really gets.
    int finalHeight = height();
    if (layout() && layout()->hasHeightForWidth())
        finalHeight = qMax(minimumHeight(), layout()->totalHeightForWidth(finalWidth));
    resize(finalWidth, finalHeight);
    // Last step, because the height computed for the final width can exceed the limit again.
    if (height() > screenLimit)
        resize(finalWidth, screenLimit);
}

// Closes the box as if it had been rejected, whatever its buttons are. Even a box showing nothing
// but OK can therefore return RejectButton, and callers should not take it for an acceptance.
void CommonMessageBox::onBackToMain(const QString&, const QVariant&)
{
    done(RejectButton);
}

// Common end of all the helpers. It blocks in a nested event loop until the box is closed, so
// other events and timers of the program go on running meanwhile. The parent is ignored. The mask
// decides which buttons appear, while hasReject and hasDiscard affect texts alone: a mask with the
// reject bit but hasReject false still shows the default "No".
int CommonMessageBox::showMessage(QWidget* /*parent*/, int kind, const QString& title, const QString& line1,
                                  const QString& line2, const QString& line3, const QString& acceptText,
                                  const QString& rejectText, int buttonMask, bool hasReject,
                                  const QString& discardText, bool hasDiscard)
{
    CommonMessageBox box;
    box.setWindowTitle(title);
    box.m_form->titleLabel->setText(title);
    box.setKindIcon(kind);
    const QString lines[] = {line1, line2, line3};
    const QList<QLabel*> labels = box.textLabels();
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(lines[i]);
        // An empty or blank line hides its label, so it takes no space. The single-text helpers
        // pass empty first and third lines and leave the middle one in normal weight.
        labels[i]->setVisible(!lines[i].trimmed().isEmpty());
    }
    box.m_buttonMask = buttonMask;
    // Must precede the custom texts below, which it would otherwise overwrite with the defaults.
    box.applyButtonMask();
    // Without a given text, the accept button reads "Yes" when there is something to decline or
    // discard, and "OK" on a plain notice.
    if (!acceptText.isEmpty())
        box.m_form->btnOk->setText(acceptText);
    else
        box.m_form->btnOk->setText(hasReject || hasDiscard ? CommonMessageBox::tr("Yes")
                                                           : CommonMessageBox::tr("OK"));
    if (hasReject)
        box.m_form->btnCancel->setText(rejectText.isEmpty() ? CommonMessageBox::tr("No") : rejectText);
    if (hasDiscard)
        box.m_form->btnMiddle->setText(discardText.isEmpty() ? CommonMessageBox::tr("Discard") : discardText);
    box.adjustLayout();

    if (const ShownHook& hook = shownHook()) {
        // The zero timer fires once exec has shown the box and runs its event loop, so the hook
        // gets a visible box it can act on. The hook is captured by copy, and with the box as
        // context the call is dropped if the box is gone first.
        QTimer::singleShot(0, &box, [hook, &box]() { hook(&box); });
    }
    // Installed on the application so that eventFilter sees the show events of all windows, not
    // just the box's own. Qt drops the filter when the box is destroyed at the end of this call.
    qApp->installEventFilter(&box);
    return box.exec();
}

// Looks on and never consumes an event itself; each one goes on to the base class. The cheap type
// test comes first, since the events of the whole program pass through here. With nested boxes,
// just the active modal one reacts.
bool CommonMessageBox::eventFilter(QObject* watched, QEvent* event)
{
    // A window the program shows while the box waits (a popup that was
    // waiting for what the box tells of) comes on top of the windows shown
    // before it, and would hide the box that holds the input. The box goes
    // back above it once it is on screen. A modal window opened meanwhile
    // is the newer question and stays on top; the box's own tool tips and
    // menus are its own.
    if (event->type() == QEvent::Show && isVisible() && QApplication::activeModalWidget() == this) {
        auto* shown = qobject_cast<QWidget*>(watched);
        bool own = false;
        // Walks up the parents, starting with the shown widget itself, so the box's own show event
        // counts as its own too. For an object that is not a widget, the pointer is null and the
        // loop does not run.
        for (QWidget* up = shown; up && !own; up = up->parentWidget())
            own = up == this;
        if (shown && !own && shown->isWindow() && !shown->isModal() && shown->windowType() != Qt::ToolTip
            && shown->windowType() != Qt::Popup) {
            QTimer::singleShot(0, this, [this] {
                // Checked again because the box may have been closed between the show event and
                // this delayed call.
                if (isVisible())
                    raise();
            });
        }
    }
    return CommonWidget<QDialog>::eventFilter(watched, event);
}

// Plain notice: the text goes to the middle line, and with no reject or discard text asked for, an
// empty acceptText gives "OK".
int CommonMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                                  const QString& acceptText, int buttonMask)
{
    return showMessage(parent, Information, title, QString(), text, QString(), acceptText, QString(), buttonMask,
                       false, QString(), false);
}

int CommonMessageBox::warning(QWidget* parent, const QString& title, const QString& text, const QString& acceptText,
                              int buttonMask)
{
    return showMessage(parent, Warning, title, QString(), text, QString(), acceptText, QString(), buttonMask, false,
                       QString(), false);
}

int CommonMessageBox::critical(QWidget* parent, const QString& title, const QString& text, const QString& acceptText,
                               int buttonMask)
{
    // Maps to the Error kind and thus the error icon; otherwise it behaves as warning does.
    return showMessage(parent, Error, title, QString(), text, QString(), acceptText, QString(), buttonMask, false,
                       QString(), false);
}

int CommonMessageBox::informationLines(QWidget* parent, const QString& title, const QString& line1,
                                       const QString& line2, const QString& line3, const QString& acceptText,
                                       int buttonMask)
{
    return showMessage(parent, Information, title, line1, line2, line3, acceptText, QString(), buttonMask, false,
                       QString(), false);
}

// Passing true for hasReject lets rejectText take effect and makes "Yes" the default accept text.
// The button itself still appears only if buttonMask holds RejectButton.
int CommonMessageBox::question(QWidget* parent, const QString& title, const QString& text, const QString& acceptText,
                               const QString& rejectText, int buttonMask)
{
    return showMessage(parent, Question, title, QString(), text, QString(), acceptText, rejectText, buttonMask, true,
                       QString(), false);
}

int CommonMessageBox::questionLines(QWidget* parent, const QString& title, const QString& line1,
                                    const QString& line2, const QString& line3, const QString& acceptText,
                                    const QString& rejectText, int buttonMask)
{
    return showMessage(parent, Question, title, line1, line2, line3, acceptText, rejectText, buttonMask, true,
                       QString(), false);
}

// Despite its name it fills no detail line; what it adds is the third choice. The mask is fixed to
// all three buttons, shown as reject, discard, accept from left to right, so callers must handle
// DiscardButton as a result too.
int CommonMessageBox::questionWithDetail(QWidget* parent, const QString& title, const QString& text,
                                         const QString& acceptText, const QString& discardText,
                                         const QString& rejectText)
{
    return showMessage(parent, Question, title, QString(), text, QString(), acceptText, rejectText,
                       AcceptButton | RejectButton | DiscardButton, true, discardText, true);
}
