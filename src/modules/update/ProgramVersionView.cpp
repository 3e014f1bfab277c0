/*
 * Builds the window shown when there is no update to offer, choosing its headline and text once in
 * the constructor from the two arguments. A confirmed latest version takes precedence over the
 * outcome of the last check. After that the window only waits to be closed, by OK or by the title
 * bar button.
 */
#include "modules/update/ProgramVersionView.h"

#include "app/GlobalConfig.h"
#include "modules/update/UpdateWindowFrame.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

ProgramVersionView::ProgramVersionView(bool confirmedLatest, GlobalConfig::VersionCheckOutcome lastCheck,
                                       QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 50));
    setFixedSize(790, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setAttribute(Qt::WA_StyledBackground, true);
    rootView->setStyleSheet(QStringLiteral("#rootView { background: white; border-radius: 10px;"
                                           " border: 1px solid #cccccc; }"));
    layout->addWidget(rootView);
    auto* rootLayout = new QVBoxLayout(rootView);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    // Set by buildTitleBar through the pointer passed to it, and connected at the end of the
    // constructor.
    QPushButton* close = nullptr;
    rootLayout->addWidget(updatewindow::buildTitleBar(rootView, tr("Tessara update"), &close));
    auto* body = new QWidget(rootView);
    rootLayout->addWidget(body, 1);

    auto* logo = new QLabel(body);
    logo->setObjectName(QStringLiteral("label_6"));
    logo->setGeometry(40, 38, 60, 60);
    logo->setScaledContents(true);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/about_logo.png")));
    // Both flags require that the version is not confirmed, so at most one of the three cases
    // holds. When none does, for example with NotChecked, or with Answered but an empty version,
    // the general text is used.
    const bool checkFailed = !confirmedLatest && lastCheck == GlobalConfig::VersionCheckOutcome::Failed;
    const bool nothingFound = !confirmedLatest && lastCheck == GlobalConfig::VersionCheckOutcome::NothingFound;
    // Has three forms where the text below has four: an empty search on the server and a missing
    // answer share "No update information", and the text tells them apart.
    auto* headline = new QLabel(confirmedLatest ? tr("You're up to date")
                                : checkFailed   ? tr("The update check failed")
                                                : tr("No update information"),
                                body);
    headline->setObjectName(QStringLiteral("labelVer"));
    headline->setGeometry(144, 30, 421, 31);
    headline->setStyleSheet(QStringLiteral("font-size: 18px; color: black;"));
    const QString text =
        confirmedLatest ? tr("Version %1 %2 is currently the latest version available")
        : checkFailed
            ? tr("This is version %1 %2. The update server could not be reached; please check the network "
                 "connection and try again later.")
        : nothingFound
            ? tr("This is version %1 %2. No update information was found on the update server; please try again "
                 "later.")
            : tr("This is version %1 %2. No update information is available; please try again later.");
    // Each of the four texts must contain %1 for the version and %2 for the build date, in
    // translations too, because they are filled in here together.
    auto* version =
        new QLabel(text.arg(GlobalConfig::clientVersion(), GlobalConfig::clientBuildDate()), body);
    version->setObjectName(QStringLiteral("labelVersion"));
    version->setGeometry(144, 74, 551, 71);
    version->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    version->setWordWrap(true);
    version->setStyleSheet(QStringLiteral("font-size: 16px; color: black;"));
    auto* ok = new QPushButton(tr("OK"), body);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setGeometry(470, 170, 263, 50);
    ok->setStyleSheet(QStringLiteral("background: #3185C7; color: white; font-size: 18px; border-radius: 25px;"));

    // The two ways of closing give different dialog results, Accepted and Rejected, although both
    // simply dismiss the notice.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

ProgramVersionView::~ProgramVersionView() = default;
