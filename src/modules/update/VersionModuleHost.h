#pragma once

#include <QObject>

// The program update feature: its presence tells the tools module that the
// update windows are there.
class VersionModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit VersionModuleHost(QObject* parent = nullptr);
    ~VersionModuleHost() override;
};
