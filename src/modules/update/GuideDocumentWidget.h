#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

class QLabel;
class QWebEngineNavigationRequest;
class QWebEngineView;

// One help document of the "guide" folder beside the program, shown in an
// embedded web view with the PDF viewer's tool bar and navigation pane
// hidden. The document loads once, on the first show; a link to a web
// address opens in the system browser and leaves the view on the document.
class GuideDocumentWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    ~GuideDocumentWidget() override;

    QString pdfPath() const { return m_pdfPath; }
    QWebEngineView* webView() const { return m_view; }

public slots:
    void loadPdf(const QString& path);

protected:
    GuideDocumentWidget(const QString& objectName, const QString& title, const QString& pdfPath, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void openExternalLink(QWebEngineNavigationRequest& request);

    QWebEngineView* m_view = nullptr;
    QString m_pdfPath;
    bool m_loaded = false;
};
