/*
 * Asks the user, field by field, whose value to keep after two workstations changed the same data.
 * ask() builds the dialog, runs it modally and turns the checked buttons into a list of choices in
 * the order of the conflicts. Each conflict gets a button group, and a toggle there runs
 * refreshSave, which keeps Save disabled until each group has an answer. Besides Save, a close
 * request or "EVENT_BACKTO_MAIN" can end the dialog; closeEvent sets a flag by which ask() tells
 * these two apart. keptBoth joins two texts into one.
 */
#include "app/EditConflictDialog.h"

#include "app/DialogTitleBar.h"
#include "app/EventManager.h"
#include "app/ScreenMetrics.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QSize kDialogSize(640, 700);
const char kBackToMainEvent[] = "EVENT_BACKTO_MAIN";

const char kStyleSheet[] = R"(
#rootView { background: #FFFFFF; border: 1px solid #CCCCCC; border-radius: 10px; }
#introLabel { color: #333333; font-size: 14px; }
#fieldLabel { color: #333333; font-size: 14px; font-weight: bold; }
#sideLabel { color: #666666; font-size: 13px; }
#valueLabel { color: #333333; font-size: 13px; background: #F5F5F5; border: 1px solid #E0E0E0; padding: 4px; }
#emptyValueLabel { color: #999999; font-size: 13px; font-style: italic; background: #F5F5F5;
    border: 1px solid #E0E0E0; padding: 4px; }
QRadioButton { color: #333333; font-size: 13px; }
#saveButton { background: #3498db; color: white; font-weight: bold; font-size: 15px; border-radius: 15px;
    padding: 6px 24px; }
#saveButton:disabled { background: #9ccbea; }
)";

// The object name picks the style rule, so an empty value shows as a grey italic "(empty)" and
// looks different from a value that really reads "(empty)".
QLabel* valueLabel(const QString& value, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const bool empty = value.isEmpty();
    label->setObjectName(empty ? QStringLiteral("emptyValueLabel") : QStringLiteral("valueLabel"));
    // Plain text: a note may hold anything, also what looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(empty ? EditConflictDialog::tr("(empty)") : value);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QRadioButton* choiceButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

EditConflictDialog::EditConflictDialog(const QList<EditConflict>& conflicts, QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("EditConflictDialog"));
    setWindowTitle(tr("Changed on another workstation"));
    // The radius of 10 equals the border-radius of rootView and of the blue bar, so change the
    // three together. The last argument makes the window frameless, and dragging is therefore
    // switched on below.
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 100));
    setMovable(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(rootView);
    auto* root = new QVBoxLayout(rootView);
    root->setContentsMargins(0, 0, 0, 14);
    root->setSpacing(10);

    DialogTitleBarOptions titleOptions = blueDialogTitleBarOptions();
    titleOptions.withClose = false;
    titleOptions.titleTakesWidth = true;
    const DialogTitleBar titleBar = createDialogTitleBar(rootView, windowTitle(), titleOptions);
    root->addWidget(titleBar.bar);

    auto* intro = new QLabel(tr("Another workstation saved a change while you were editing. Choose what to keep."),
                             rootView);
    intro->setObjectName(QStringLiteral("introLabel"));
    intro->setWordWrap(true);
    intro->setContentsMargins(20, 0, 20, 0);
    root->addWidget(intro);

    auto* scroll = new QScrollArea(rootView);
    scroll->setObjectName(QStringLiteral("conflictArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("conflictList"));
    list->setStyleSheet(QStringLiteral("#conflictList { background: #FFFFFF; }"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(20, 0, 20, 0);
    listLayout->setSpacing(16);
    for (const EditConflict& conflict : conflicts) {
        auto* group = new QWidget(list);
        group->setObjectName(conflict.key);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(6);
        auto* field = new QLabel(conflict.label, group);
        field->setObjectName(QStringLiteral("fieldLabel"));
        grid->addWidget(field, 0, 0, 1, 2);
        const auto addSide = [group, grid](int row, const QString& name, const QString& side, const QString& value) {
            auto* sideLabel = new QLabel(name, group);
            sideLabel->setObjectName(QStringLiteral("sideLabel"));
            grid->addWidget(sideLabel, row, 0, Qt::AlignTop);
            QLabel* shown = valueLabel(value, group);
            shown->setProperty("side", side);
            grid->addWidget(shown, row, 1);
        };
        addSide(1, tr("Other workstation"), QStringLiteral("theirs"), conflict.theirs);
        addSide(2, tr("Yours"), QStringLiteral("mine"), conflict.mine);
        grid->setColumnStretch(1, 1);

        auto* choicesRow = new QHBoxLayout;
        choicesRow->setSpacing(18);
        // No button starts checked, so checkedId() is -1 until the user picks one. The Choice
        // values serve as ids and must not be negative, as refreshSave takes a negative id for a
        // missing answer.
        auto* buttons = new QButtonGroup(group);
        buttons->setExclusive(true);
        buttons->addButton(choiceButton("keepMine", tr("Keep mine"), group), KeepMine);
        buttons->addButton(choiceButton("takeTheirs", tr("Take theirs"), group), TakeTheirs);
        if (conflict.canKeepBoth)
            buttons->addButton(choiceButton("keepBoth", tr("Keep both"), group), KeepBoth);
        for (QAbstractButton* button : buttons->buttons())
            choicesRow->addWidget(button);
        choicesRow->addStretch(1);
        // Under both columns: the choices take the whole width, which the
        // longer languages need.
        grid->addLayout(choicesRow, 3, 0, 1, 2);
        // m_save is not created yet at this point. That works because no button is toggled before
        // it exists; preselecting a choice after this connection would call refreshSave too early.
        connect(buttons, &QButtonGroup::idToggled, this, &EditConflictDialog::refreshSave);
        m_groups.append(buttons);
        listLayout->addWidget(group);
    }
    listLayout->addStretch(1);
    scroll->setWidget(list);
    root->addWidget(scroll, 1);

    auto* saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(0, 0, 20, 0);
    saveRow->addStretch(1);
    m_save = new QPushButton(tr("Save"), rootView);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setCursor(Qt::PointingHandCursor);
    // With autoDefault off, Return on a focused Save does not click it, in line with the base
    // class, which ignores Return in dialogs.
    m_save->setAutoDefault(false);
    saveRow->addWidget(m_save);
    root->addLayout(saveRow);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);

    setStyleSheet(QString::fromLatin1(kStyleSheet));
    refreshSave();
    subscribeEvent(QString::fromLatin1(kBackToMainEvent), this, &EditConflictDialog::onBackToMain);

    // As tall as the values need, within the screen.
    const QSize bounds = clampToScreen(kDialogSize);
    // Leaves out the 1 px border on the left and right, so 640 gives 638, the width at which the
    // wrapped labels are measured.
    const int listWidth = bounds.width() - 2;
    const int listHeight =
        listLayout->hasHeightForWidth() ? listLayout->heightForWidth(listWidth) : list->sizeHint().height();
    // The height of everything but the scroll area: bar, intro, Save row and spacing. With 150
    // here and a list of 300, the dialog becomes 150 + 300 + 40 = 490 high; a list of 900 would
    // need 1090, is cut to bounds.height() and scrolls.
    const int chrome = sizeHint().height() - scroll->sizeHint().height();
    // Some room for the wrapped lines that the size hints do not foresee.
    resize(bounds.width(), qBound(240, chrome + listHeight + 40, bounds.height()));
    setMaximumSize(bounds);
}

EditConflictDialog::~EditConflictDialog()
{
    // Must name the same event, receiver and method as the subscription in the constructor.
    unsubscribeEvent(QString::fromLatin1(kBackToMainEvent), this, &EditConflictDialog::onBackToMain);
}

void EditConflictDialog::onBackToMain(const QString&, const QVariant&)
{
    // The return home (idle time, another sign-in) leaves nobody to answer.
    done(QDialog::Rejected);
}

// Entry i belongs to conflict i, because the constructor appends one group per conflict in their
// order; an unanswered group gives -1.
QList<int> EditConflictDialog::choices() const
{
    QList<int> chosen;
    for (const QButtonGroup* group : m_groups)
        chosen.append(group->checkedId());
    return chosen;
}

// Reads all groups anew, so it does no harm that switching from one button to another reports two
// toggles. A single -1 among the ids keeps Save disabled.
void EditConflictDialog::refreshSave()
{
    const QList<int> chosen = choices();
    m_save->setEnabled(std::none_of(chosen.cbegin(), chosen.cend(), [](int id) { return id < 0; }));
}

void EditConflictDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is no answer: the question stays until Save.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CommonWidget<QDialog>::keyPressEvent(event);
}

void EditConflictDialog::closeEvent(QCloseEvent* event)
{
    // Only a request from outside arrives here: done() closes the dialog
    // without a close event.
    CommonWidget<QDialog>::closeEvent(event);
    // A request refused through setCloseBlocked comes back ignored and must not set the flag.
    // QDialog has already called reject() by now, yet exec() returns only after this handler, so
    // ask() still reads the flag in time.
    if (event->isAccepted())
        m_closeRequested = true;
}

std::optional<QList<EditConflictDialog::Choice>> EditConflictDialog::ask(QWidget* parent,
                                                                        const QList<EditConflict>& conflicts,
                                                                        Ending* ending)
{
    const auto end = [ending](Ending how) {
        if (ending)
            *ending = how;
    };
    // Nothing to ask counts as answered and gives an empty list; nullopt is kept for a question
    // that ended without an answer.
    if (conflicts.isEmpty()) {
        end(Answered);
        return QList<Choice>();
    }
    QPointer<EditConflictDialog> dialog = new EditConflictDialog(conflicts, parent);
    dialog->setWindowModality(Qt::ApplicationModal);
    const int result = dialog->exec();
    // The owner may have gone while the question ran, taking the dialog.
    if (!dialog) {
        end(NobodyLeft);
        return std::nullopt;
    }
    std::optional<QList<Choice>> answer;
    if (result == QDialog::Accepted) {
        QList<Choice> chosen;
        // Save is enabled only once each group has an answer, so no -1 reaches the cast.
        for (const int id : dialog->choices())
            chosen.append(Choice(id));
        answer = chosen;
        end(Answered);
    } else {
        // onBackToMain rejects without a close event, so the flag stays false and the ending is
        // NobodyLeft.
        end(dialog->m_closeRequested ? CloseRequested : NobodyLeft);
    }
    delete dialog;
    return answer;
}

// Theirs comes first: "a" and "b" give "a", a line break and "b". An empty side adds no blank
// line, and two equal texts are not merged.
QString EditConflictDialog::keptBoth(const QString& theirs, const QString& mine)
{
    if (theirs.isEmpty())
        return mine;
    if (mine.isEmpty())
        return theirs;
    return theirs + QLatin1Char('\n') + mine;
}
