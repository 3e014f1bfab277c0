/*
 * Shows a small dialog with three exclusive choices and turns OK into the one signal that matches
 * the checked choice. The constructor sets the size first, then buildUi() fills the Ui struct, and
 * only after that can the button group and the connections use its pointers. The size comes from a
 * process-wide override when one is set, otherwise from the cached primary screen size. Cancel
 * closes the dialog without a choice signal, while onOk() emits first and accepts afterwards.
 */
#include "modules/capture/CaptureSaveChoiceDialog.h"

#include "app/DialogTitleBar.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>

// Borrowed pointers to widgets that belong to the dialog's widget tree. The destructor frees this
// struct alone, and Qt deletes the widgets with their parents. All of them are null until
// buildUi() has run.
struct CaptureSaveChoiceDialog::Ui
{
    QWidget* rootView = nullptr;
    QLabel* titleLabel = nullptr;
    QRadioButton* saveToNewPatient = nullptr;
    QRadioButton* pickFromPatients = nullptr;
    QRadioButton* discard = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOk = nullptr;
};

namespace {

const QSize kDialogSize(400, 188);

// A function-local static, created at first use and shared by all dialogs of the process. An empty
// optional means that the screen's size applies.
std::optional<QSize>& screenSizeOverride()
{
    static std::optional<QSize> size;
    return size;
}

QSize primaryAvailableSize()
{
    // Read once per process: the dialog keeps one size however the screens
    // change afterwards.
    static const QSize size = []() {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->availableSize();
        // This fallback is cached too: if the first call finds no primary screen, the value stays
        // for the rest of the process.
        return QSize(1920, 1080);
    }();
    return size;
}

QRadioButton* choiceButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setStyleSheet(QStringLiteral("QRadioButton{font-size:18px;color:#000000;}"));
    return button;
}

}  // namespace

CaptureSaveChoiceDialog::CaptureSaveChoiceDialog(QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_ui(new Ui)
{
    setWindowTitle(QString());
    setMovable(true);
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 100));
    // Worked out once per dialog, so an override set later affects only dialogs constructed after
    // it.
    setFixedSize(dialogSizeFor(availableScreenSize()));
    buildUi();

    m_choiceGroup = new QButtonGroup(this);
    m_choiceGroup->setExclusive(true);
    // The button ids are the Choice values, which onOk() reads back through checkedId().
    m_choiceGroup->addButton(m_ui->saveToNewPatient, SaveToNewPatient);
    m_choiceGroup->addButton(m_ui->pickFromPatients, PickFromPatients);
    m_choiceGroup->addButton(m_ui->discard, Discard);
    // With one button checked from the start in an exclusive group, a click can move the choice
    // but not clear it, so OK finds a valid id.
    m_ui->saveToNewPatient->setChecked(true);

    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &CaptureSaveChoiceDialog::onOk);
}

CaptureSaveChoiceDialog::~CaptureSaveChoiceDialog()
{
    delete m_ui;
}

// Multiplies before dividing, because 92 / 100 alone is 0 in integer arithmetic; the result is
// rounded down. For 320 × 240 available, the caps are 294 and 220, so the dialog becomes 294 ×
// 188.
QSize CaptureSaveChoiceDialog::dialogSizeFor(const QSize& available)
{
    return QSize(qMin(kDialogSize.width(), available.width() * 92 / 100),
                 qMin(kDialogSize.height(), available.height() * 92 / 100));
}

QSize CaptureSaveChoiceDialog::availableScreenSize()
{
    // Checked on each call and before the cached size, so an override works even after the screen
    // has been read.
    if (screenSizeOverride())
        return *screenSizeOverride();
    return primaryAvailableSize();
}

void CaptureSaveChoiceDialog::setAvailableScreenSizeOverride(const QSize& size)
{
    // QSize counts zero as valid: QSize(0, 0) is stored as an override, while a default QSize() of
    // -1 × -1 clears it.
    if (size.isValid())
        screenSizeOverride() = size;
    else
        screenSizeOverride().reset();
}

void CaptureSaveChoiceDialog::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_ui->rootView = new QWidget(this);
    m_ui->rootView->setObjectName(QStringLiteral("rootView"));
    m_ui->rootView->setAttribute(Qt::WA_StyledBackground);
    // The rules select by object name, so the names set below must stay in step with them. The
    // title bar and the two buttons repeat the 10 px radius to follow the root's rounded corners.
    m_ui->rootView->setStyleSheet(QStringLiteral(
        "#rootView{background:#ffffff;border:1px solid #cccccc;border-radius:10px;}"
        "#titleBar{background:#3185C7;border-top-left-radius:10px;border-top-right-radius:10px;}"
        "#titleLabel{font-weight:bold;font-size:14px;color:#ffffff;}"
        "QPushButton{border:1px solid #cccccc;color:#333333;font-size:18px;background:transparent;}"
        "QPushButton:hover{background:rgba(0,0,0,0.1);}"
        "#btnCancel{border-bottom-left-radius:10px;}"
        "#btnOk{border-bottom-right-radius:10px;}"));
    outer->addWidget(m_ui->rootView);
    auto* rootLayout = new QVBoxLayout(m_ui->rootView);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    DialogTitleBarOptions titleOptions;
    titleOptions.barName = QStringLiteral("titleBar");
    titleOptions.logoName = QStringLiteral("logoLabel");
    titleOptions.height = DialogTitleBarOptions::Height::Minimum;
    titleOptions.withClose = false;
    titleOptions.titleTakesWidth = true;
    const DialogTitleBar titleBar = createDialogTitleBar(m_ui->rootView, tr("Image process"), titleOptions);
    m_ui->titleLabel = titleBar.title;
    rootLayout->addWidget(titleBar.bar);

    auto* body = new QWidget(m_ui->rootView);
    body->setObjectName(QStringLiteral("bodyWidget"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(46, 10, 20, 10);
    m_ui->saveToNewPatient = choiceButton(body, "saveToNewPatient", tr("Save as new patient"));
    m_ui->pickFromPatients = choiceButton(body, "pickFromPatients", tr("Save to existing patient"));
    m_ui->discard = choiceButton(body, "discard", tr("Discard"));
    bodyLayout->addWidget(m_ui->saveToNewPatient);
    bodyLayout->addWidget(m_ui->pickFromPatients);
    bodyLayout->addWidget(m_ui->discard);
    // The stretch gives the choices all the height left between the title bar and the 40 px button
    // row.
    rootLayout->addWidget(body, 1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    m_ui->btnCancel = new QPushButton(tr("Cancel"), m_ui->rootView);
    m_ui->btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_ui->btnOk = new QPushButton(tr("OK"), m_ui->rootView);
    m_ui->btnOk->setObjectName(QStringLiteral("btnOk"));
    for (QPushButton* button : {m_ui->btnCancel, m_ui->btnOk}) {
        button->setFixedHeight(40);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // click one of them.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        buttonRow->addWidget(button, 1);
    }
    rootLayout->addLayout(buttonRow);
}

void CaptureSaveChoiceDialog::onOk()
{
    // A handler may run a dialog of its own (the patient editor, a notice),
    // under which the workspace, and this dialog with it, can go away.
    const QPointer<CaptureSaveChoiceDialog> self(this);
    // checkedId() is -1 when nothing is checked; that ends in the default branch, which closes the
    // dialog as a cancel without a choice signal.
    switch (m_choiceGroup->checkedId()) {
    case SaveToNewPatient:
        emit saveAsNewPatientRequested();
        break;
    case PickFromPatients:
        emit saveToExistingPatientRequested();
        break;
    case Discard:
        emit discardRequested();
        break;
    default:
        reject();
        return;
    }
    // The pointer turns null if the dialog was destroyed during the emit. No member may be used
    // between the emit and this check.
    if (self)
        accept();
}
