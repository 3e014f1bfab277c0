#pragma once

#include <QObject>

// The program update module: the update views of the version check.
class VersionModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit VersionModuleHost(QObject* parent = nullptr);
    ~VersionModuleHost() override;
};
