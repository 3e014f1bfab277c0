#pragma once

#include "app/ports/MainHostPort.h"

#include <QObject>
#include <QPointer>

class MainView;

// The main window module as the rest of the program reaches it. This is the
// least host the start-up and the quit handler need until the main module
// proper replaces it: the main view is a placeholder built on first show.
class MainModuleHost : public QObject, public MainHostPort
{
    Q_OBJECT
public:
    explicit MainModuleHost(QObject* parent = nullptr);
    ~MainModuleHost() override;

    void showMainWindow() override;
    void hideMainWindow() override;
    void goHome() override;
    void openExamInClinic(const QString& localExamId, qint64 remoteExamId, const QString& localPatientId,
                          qint64 remotePatientId) override;
    void allowMainViewClose() override;

    // The main view while it exists.
    MainView* mainView() const;

private:
    QPointer<MainView> m_view;
};
