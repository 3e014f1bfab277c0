#pragma once

#include "modules/template/TemplateDataSource.h"

#include <QObject>

// The template operations the coordinator calls; the same eight as the
// data source, with the same timing.
class TemplateUseCases : public QObject
{
    Q_OBJECT
public:
    using PageCallback = TemplateDataSource::PageCallback;
    using VoidCallback = TemplateDataSource::VoidCallback;
    using Completion = TemplateDataSource::Completion;
    using ChangeHandler = TemplateDataSource::ChangeHandler;

    explicit TemplateUseCases(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    virtual void fetchRemotePage(TemplateListQuery query, PageCallback callback) = 0;
    virtual void loadLocalPage(TemplateListQuery query, PageCallback callback) = 0;
    virtual void subscribeChanges(QObject* owner, ChangeHandler handler) = 0;
    virtual bool requestPull(QObject* owner, bool urgent) = 0;
    virtual bool codeExists(const QString& excludeId, const QString& type, const QString& code,
                            const QString& description) = 0;
    virtual void createTemplate(TemplateFields fields, VoidCallback callback) = 0;
    virtual void updateTemplate(QString id, TemplateFields fields, VoidCallback callback) = 0;
    virtual void deleteTemplate(QString id, VoidCallback callback) = 0;
};
