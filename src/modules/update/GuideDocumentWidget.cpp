#include "modules/update/GuideDocumentWidget.h"

#include "app/DialogTitleBar.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

GuideDocumentWidget::GuideDocumentWidget(const QString& objectName, const QString& title, const QString& pdfPath,
                                         QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_pdfPath(pdfPath)
{
    setObjectName(objectName);
    setRoundedFrame(1, 10, 15, true);
    setMovable(true);
    if (m_agent) {
        m_agent->setShadowMode(1);
        m_agent->setShadowSize(30);
        m_agent->setShadowColor(QColor(0, 0, 0, 50));
    }
    resize(870, 770);
    setStyleSheet(QStringLiteral(
        "QWidget#rootView { background: white; border-radius: 10px; }"
        "QWidget#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }"
        "QLabel#titleLabel { color: white; font-size: 14px; font-weight: bold; }"
        "QPushButton#btnClose { background: transparent; border: none; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("rootView"));
    root->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(root);
    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    DialogTitleBarOptions titleOptions;
    titleOptions.layoutName = QStringLiteral("horizontalLayout");
    titleOptions.logoName = QStringLiteral("logoLabel");
    titleOptions.pointingHandClose = true;
    const DialogTitleBar titleBar = createDialogTitleBar(root, title, titleOptions);
    QPushButton* close = titleBar.close;
    rootLayout->addWidget(titleBar.bar);

    auto* content = new QWidget(root);
    content->setObjectName(QStringLiteral("contentWidget"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("contentLayout"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(content, 1);

    m_view = new QWebEngineView(this);
    m_view->setStyleSheet(QStringLiteral(
        "QWebEngineView {     background-color: white;     margin: 0px;     padding: 0px;     border: none; }"));
    m_view->setContentsMargins(0, 0, 0, 0);
    QWebEngineSettings* settings = m_view->settings();
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    contentLayout->addWidget(m_view);

    connect(m_view->page(), &QWebEnginePage::navigationRequested, this,
            [this](QWebEngineNavigationRequest& request) { openExternalLink(request); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

GuideDocumentWidget::~GuideDocumentWidget() = default;

void GuideDocumentWidget::openExternalLink(QWebEngineNavigationRequest& request)
{
    const QString scheme = request.url().scheme().toLower();
    if (request.navigationType() == QWebEngineNavigationRequest::LinkClickedNavigation &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        request.reject();
        QDesktopServices::openUrl(request.url());
        return;
    }
    request.accept();
}

void GuideDocumentWidget::showEvent(QShowEvent* event)
{
    CommonWidget<QDialog>::showEvent(event);
    if (m_loaded || m_pdfPath.isEmpty())
        return;
    m_loaded = true;
    loadPdf(m_pdfPath);
}

void GuideDocumentWidget::loadPdf(const QString& path)
{
    if (path.isEmpty()) {
        qWarning() << "PDF path is empty";
        return;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        qWarning() << "PDF file does not exist:" << path;
        return;
    }
    if (!info.isReadable()) {
        qWarning() << "PDF file is not readable:" << path;
        return;
    }
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setFragment(QStringLiteral("toolbar=0&navpanes=0"));
    qDebug() << "Loading PDF:" << path << "URL:" << url.toString();
    m_view->load(url);
}
