#pragma once

#include <QObject>

// The device binding module: pairs devices with this PC.
// Its window is not part of this build yet: opening it says so.
class BindingModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit BindingModuleHost(QObject* parent = nullptr);
    ~BindingModuleHost() override;

    void openBindingDialog();
};
