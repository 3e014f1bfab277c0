#pragma once

#include <QWidget>

class QVBoxLayout;

// The two-column frame of both workspace pages (kept beside the exam page,
// which sits below the workspace and builds on it): the media area on the left
// takes all the room the fixed side panel on the right leaves. The pages put
// their viewer into contentLayout and their list into sidePanelLayout.
class ClinicMediaWorkspaceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ClinicMediaWorkspaceWidget(QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    QVBoxLayout* sidePanelLayout() const { return m_sidePanelLayout; }
    QWidget* sidePanelWidget() const { return m_sidePanel; }

    // 180 px on a compact screen, else 224 px; the same for the whole run.
    static int sidePanelWidth();

private:
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_sidePanel = nullptr;
    QVBoxLayout* m_sidePanelLayout = nullptr;
};
