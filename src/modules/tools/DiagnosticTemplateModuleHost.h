#pragma once

#include <QObject>

// The diagnostic template module: the list of diagnosis templates.
// Its window is not part of this build yet: opening it says so.
class DiagnosticTemplateModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit DiagnosticTemplateModuleHost(QObject* parent = nullptr);
    ~DiagnosticTemplateModuleHost() override;

    void openTemplateList();
};
