/*
 * Offers a new program version, downloads its installer and then the signature beside it, and
 * hands over to an installation that outlives the window. The download half belongs to the dialog:
 * its requests are children of the view and report to its slots. Once a download ends, the dialog
 * closes first and a timer on the application object continues in static functions, which use no
 * view. From there the signature check decides whether anything is started, and a package takes a
 * separate path with a worker thread. EVENT_QUIT_APP is posted only after an installer has started
 * or a package's installed version has changed.
 */
#include "modules/update/ProgramUpdateView.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/LanguageManager.h"
#include "app/SessionTypes.h"
#include "modules/update/CloudStorage.h"
#include "modules/update/UpdateWindowFrame.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "platform/ElevatedLauncher.h"
#include "platform/InstallerSignature.h"
#include "platform/PackageDatabase.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// Downloads "<base><name>" to the destination; the signature comes next.
RestRequest* download(QObject* owner, const QString& base, const QString& name, const QString& destination)
{
    // Only the name is percent-encoded, as the base is already part of an address: "Setup 2.exe"
    // is requested as "Setup%202.exe". The encoded form is plain ASCII, so fromLatin1 loses
    // nothing. The destination keeps the name unencoded.
    RestRequest* request = RestApi::downloadFromUrl(base, QString::fromLatin1(QUrl::toPercentEncoding(name)),
                                                    destination);
    // As a child of the owner the request is deleted with it, so closing and destroying the view
    // also ends its downloads.
    request->setParent(owner);
    return request;
}

// On Linux the program's installer is its Debian package.
bool isProgramPackage(const QString& filePath)
{
    // The name alone decides, in any letter case: "tessara.DEB" counts as a package. The content
    // has been checked by signature before this is asked.
    return filePath.endsWith(QLatin1String(".deb"), Qt::CaseInsensitive);
}

// The package's own installer beside the program: run as root, it copies
// the file and its signature into a folder of root's, checks the copy again
// and installs that copy with apt-get (the file checked here stays the
// user's, which any of the user's programs could swap meanwhile).
QString updateInstallerProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TessaraUpdateInstaller"));
}

}  // namespace

ProgramUpdateView::ProgramUpdateView(QWidget* parent) : CommonWidget<QDialog>(parent)
{
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 50));
    setFixedSize(800, 400);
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
    // Filled in by buildTitleBar through the pointer passed to it; the connection at the end of
    // the constructor relies on that.
    QPushButton* close = nullptr;
    rootLayout->addWidget(updatewindow::buildTitleBar(rootView, tr("Tessara Update"), &close));
    auto* body = new QWidget(rootView);
    rootLayout->addWidget(body, 1);

    const VersionInfo info = GlobalConfig::instance().versionInfo();
    auto* logo = new QLabel(body);
    logo->setObjectName(QStringLiteral("label_6"));
    // The body has no layout, so its children are placed by fixed coordinates. They fit the fixed
    // window size of 800 by 400; a change of that size means moving them by hand.
    logo->setGeometry(40, 9, 60, 60);
    logo->setScaledContents(true);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/about_logo.png")));
    auto* offer = new QLabel(tr("New version %1 is available. You have %2 %3.")
                                 .arg(info.version, GlobalConfig::clientVersion(), GlobalConfig::clientBuildDate()),
                             body);
    offer->setObjectName(QStringLiteral("labelVer"));
    offer->setGeometry(124, 19, 631, 31);
    // Only the exact code "zh_CN" selects the Chinese notes; every other language shows the
    // English ones.
    const bool chinese = LanguageManager::instance()->currentLanguage() == QLatin1String("zh_CN");
    auto* notes = new QLabel((chinese ? info.zhCNchanges : info.enUSchanges).join(QLatin1Char('\n')), body);
    notes->setObjectName(QStringLiteral("labelVersionInfo"));
    notes->setGeometry(120, 70, 650, 175);
    notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notes->setStyleSheet(QStringLiteral("font-size: 12px; color: black; border: 1px solid black; border-radius: 3px;"));
    m_progressBar = new QProgressBar(body);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setGeometry(120, 270, 331, 16);
    // The bar counts in thousandths for finer steps, while %p in its format still shows percent: a
    // value of 250 reads 25%.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setValue(0);
    m_progressBar->setFormat(tr("download %p%"));
    m_progressBar->setAlignment(Qt::AlignCenter);
    m_progressBar->setStyleSheet(QStringLiteral("QProgressBar { background: #E0E0E0; border-radius: 8px; }"
                                                " QProgressBar::chunk { background: #3185C7; border-radius: 8px; }"));
    // Stays hidden until the first progress report, so a window with no download running shows no
    // empty bar.
    m_progressBar->hide();
    m_install = new QPushButton(tr("Install"), body);
    m_install->setObjectName(QStringLiteral("btnInstall"));
    m_install->setGeometry(500, 280, 263, 50);
    m_install->setStyleSheet(QStringLiteral("background: #3185C7; color: white; font-size: 18px; border-radius: 25px;"));

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_install, &QPushButton::clicked, this, &ProgramUpdateView::startUpdate);
}

void ProgramUpdateView::onLanguageChanged()
{
    // tr() translates at the moment of the call, so these texts have to be set again after a
    // language change. %p must survive translation, as the bar replaces it itself.
    m_progressBar->setFormat(tr("download %p%"));
    m_install->setText(tr("Install"));
}

ProgramUpdateView::~ProgramUpdateView() = default;

void ProgramUpdateView::startUpdate()
{
    const QString address = GlobalConfig::instance().versionInfo().path;
    const QString name = safeDownloadFileName(address);
    if (name.isEmpty()) {
        // A name that is no single file name could point outside the
        // temporary folder.
        onDownloadFailed(-1, QStringLiteral("unsafe installer name"));
        return;
    }
    // Keeps everything up to and including the last slash, so a name can be appended directly:
    // "files/pkg/setup.exe" gives "files/pkg/". The signature is fetched from the same base.
    const QString base = address.left(address.lastIndexOf(QLatin1Char('/')) + 1);
    const QString folder = AppSettings::instance().ensureDirectory(AppSettings::instance().tempPath());
    const QString destination = folder + QLatin1Char('/') + name;
    // A failed signature download still leads on to the installer check. A signature left from an
    // earlier download would then lie beside the new installer, so it is removed before anything
    // is fetched.
    QFile::remove(destination + QStringLiteral(".sig"));

    RestRequest* request = download(this, base, name, destination);
    connect(request, &RestRequest::downloadProgress, this, &ProgramUpdateView::onDownloadProgress);
    connect(request, &RestRequest::downloadFailed, this, &ProgramUpdateView::onDownloadFailed);
    // The strings are captured by value because startUpdate has long returned when this runs. With
    // the view as context object the connection ends when the view is destroyed. The signature is
    // requested only after the installer is complete, and its progress is not connected, so the
    // bar keeps showing the installer's.
    connect(request, &RestRequest::downloadFinished, this,
            [this, base, name, destination](const QString& filePath, const RestRequest::TextPairs&) {
                // The signature travels beside the installer; without it the
                // installer is refused at the start, not here.
                RestRequest* signature = download(this, base, name + QStringLiteral(".sig"), destination + ".sig");
                // Success and failure both continue with the installer's path; the path reported
                // for the signature is ignored.
                connect(signature, &RestRequest::downloadFinished, this,
                        [this, filePath](const QString&, const RestRequest::TextPairs&) { onDownloadFinished(filePath); });
                connect(signature, &RestRequest::downloadFailed, this,
                        [this, filePath](int, const QString&) { onDownloadFinished(filePath); });
            });
}

void ProgramUpdateView::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    m_progressBar->show();
    // Without a known total there is no percentage to show. A range of 0 to 0 turns the bar into a
    // busy indicator.
    if (bytesTotal <= 0) {
        m_progressBar->setRange(0, 0);
        return;
    }
    // Brings back the normal scale in case an earlier report had no total and switched the bar to
    // busy.
    m_progressBar->setRange(0, 1000);
    // Clamps the count to 0 and the total, so the value stays inside the bar's range even when
    // more arrives than was announced.
    const qint64 received = qMax<qint64>(0, qMin(bytesReceived, bytesTotal));
    // Dividing as double keeps the fraction that integer division would drop: 512 of 2048 bytes
    // gives 0.25 and so 250.
    m_progressBar->setValue(int(double(received) / double(bytesTotal) * 1000.0));
}

void ProgramUpdateView::onDownloadFinished(const QString& filePath)
{
    // Closing comes first so that the question does not appear over this window. The view may be
    // destroyed before the 100 ms are over, so the timer hangs on the application object and the
    // lambda carries a copy of the path instead of this.
    done(QDialog::Accepted);
    QTimer::singleShot(100, QCoreApplication::instance(), [filePath] { confirmAndStartInstaller(filePath); });
}

void ProgramUpdateView::onDownloadFailed(int code, const QString& message)
{
    // Reached for a refused file name, with code -1, and for a failed installer request, but not
    // for a failed signature request. The details go to the log and the user gets a general
    // message.
    qDebug() << "ProgramUpdateView::onDownloadFailed" << code << message;
    done(QDialog::Rejected);
    QTimer::singleShot(100, QCoreApplication::instance(), [] { warnDownloadFailed(); });
}

void ProgramUpdateView::warnDownloadFailed()
{
    // Also shown when the signature check refuses the installer or the installer does not start;
    // the log tells these cases apart.
    CommonMessageBox::warning(nullptr, tr("Download failed"), tr("Program Download failed, please try again later."),
                              QString(), CommonMessageBox::AcceptButton);
}

void ProgramUpdateView::confirmAndStartInstaller(const QString& filePath)
{
    const int answer = CommonMessageBox::question(nullptr, tr("Update"),
                                                  tr("Tessara will be updated, do you want to continue?"), QString(),
                                                  QString(), CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
    // Any answer other than accepting ends the update here, including a message box closed without
    // a choice. The downloaded files stay where they are.
    if (answer != CommonMessageBox::AcceptButton)
        return;
    // The check comes after the question, so the time the user takes to answer does not lie
    // between check and start. It stands before the split into package and program because both
    // paths depend on it.
    const InstallerSignature::Result check = InstallerSignature::verifyFile(filePath);
    if (check != InstallerSignature::Result::Valid) {
        qWarning() << "Installer refused, signature check:" << int(check);
        warnDownloadFailed();
        return;
    }
    if (isProgramPackage(filePath)) {
        installProgramPackage(filePath);
        return;
    }
    // A downloaded file usually has no execute permission on Unix, and starting it would fail
    // there. The flag is added to the present permissions, which are otherwise kept.
    QFile::setPermissions(filePath, QFile::permissions(filePath) | QFileDevice::ExeOwner);
    // A detached process does not depend on this one, so the installer goes on running after the
    // client has quit.
    if (!QProcess::startDetached(filePath, {})) {
        // The client keeps running when the installer does not start.
        qWarning() << "Installer did not start:" << filePath;
        warnDownloadFailed();
        return;
    }
    EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP"), QVariant(true));
}

void ProgramUpdateView::installProgramPackage(const QString& filePath)
{
    // The installer runs with administrator rights (pkexec asks for them)
    // and apt-get may take minutes: it is waited for on a thread of its
    // own, behind a busy window without buttons, while the program stays
    // responsive.
    auto* busy = new QProgressDialog(tr("Installing the update..."), QString(), 0, 0);
    busy->setObjectName(QStringLiteral("updateInstallBusy"));
    busy->setWindowTitle(tr("Update"));
    busy->setCancelButton(nullptr);
    // Blocks input to the other windows while the installation runs; their painting and timers go
    // on.
    busy->setWindowModality(Qt::ApplicationModal);
    busy->setMinimumDuration(0);
    // The window can be closed from outside this code and then deletes itself, which is why the
    // handler below reaches it through a QPointer.
    busy->setAttribute(Qt::WA_DeleteOnClose);
    busy->show();

    // Both results are shared between the worker, which fills them, and the handler, which reads
    // them after this function has returned. No lock is needed, as the handler runs only after the
    // worker has finished.
    auto result = std::make_shared<platform::ElevatedLauncher::Result>();
    auto versions = std::make_shared<PackageVersions>();
    const QString program = updateInstallerProgram();
    const QStringList arguments{filePath};
    const QString folder = QFileInfo(filePath).absolutePath();
    qInfo().noquote() << "Installing the update package:" << program << arguments.join(QLatin1Char(' '));
    QThread* worker = QThread::create([result, versions, program, arguments, folder, filePath] {
        // The installer passes on apt-get's exit code, 0 also when it
        // installs nothing (the package's version is there already): only a
        // changed installed version of the file's package tells that the
        // update went in.
        platform::PackageDatabase& packages = platform::PackageDatabase::instance();
        const QString name = packages.readPackageFile(filePath).name;
        // Has to be read before the installer runs, as the comparison rests on it: "1.4" before
        // and "1.5" after is an update, "1.5" both times is not.
        versions->before = packages.installedVersion(name);
        *result = platform::ElevatedLauncher::instance().runAndWait(program, arguments, folder);
        versions->after = packages.installedVersion(name);
    });
    QPointer<QProgressDialog> guard(busy);
    // The application object as context brings the handler to the main thread, where widgets may
    // be used. It also keeps the handler independent of the view, which is closed by now.
    QObject::connect(worker, &QThread::finished, QCoreApplication::instance(), [worker, result, versions, guard] {
        worker->deleteLater();
        // Null when the busy window has already been closed and deleted. Otherwise it goes before
        // the outcome is shown, so it does not stay behind the message.
        if (guard)
            guard->close();
        finishPackageInstall(*result, *versions);
    });
    worker->start();
}

void ProgramUpdateView::finishPackageInstall(const platform::ElevatedLauncher::Result& result,
                                             const PackageVersions& versions)
{
    using Outcome = platform::ElevatedLauncher::Outcome;
    // The exit code counts only when the launcher reports that the program ran to its end.
    if (result.outcome == Outcome::Finished && result.exitCode == 0) {
        // An empty version before the install with "1.5" after it counts as installed, while an
        // empty version afterwards never does. The texts are compared for difference, not order,
        // so an older version going in counts too.
        if (!versions.after.isEmpty() && versions.after != versions.before) {
            qInfo().noquote() << "Update package installed:" << (versions.before.isEmpty() ? "-" : versions.before)
                              << "->" << versions.after << "; quitting";
            EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP"), QVariant(true));
            return;
        }
        qWarning().noquote() << "Update package not installed: apt-get ended well, the installed version stayed"
                             << (versions.after.isEmpty() ? "(none)" : versions.after);
        CommonMessageBox::warning(nullptr, tr("Update"),
                                  tr("Nothing was installed: the installed version did not change. Tessara keeps "
                                     "running."),
                                  QString(), CommonMessageBox::AcceptButton);
        return;
    }
    // The program keeps running with its installed version.
    if (result.outcome == Outcome::Cancelled) {
        qWarning() << "Update package not installed: the administrator prompt was dismissed";
        CommonMessageBox::warning(nullptr, tr("Update"), tr("The update was cancelled. Tessara keeps running."),
                                  QString(), CommonMessageBox::AcceptButton);
        return;
    }
    // Takes what remains: outcomes other than Finished and Cancelled, and a finished installer
    // with an exit code other than 0.
    qWarning().noquote() << "Update package not installed: outcome" << int(result.outcome) << "exit code"
                         << result.exitCode << result.error;
    CommonMessageBox::warning(nullptr, tr("Update"), tr("The update could not be installed. Tessara keeps running."),
                              QString(), CommonMessageBox::AcceptButton);
}
