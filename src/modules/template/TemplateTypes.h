#pragma once

#include "database/entities/TemplateEntity.h"

#include <QList>
#include <QString>

// One request for a page of the signed-in user's diagnosis templates.
struct TemplateListQuery
{
    int page = 0;  // from 0
    int pageSize = 10;
    QString sortBy = QStringLiteral("created_at");
    QString sortOrder = QStringLiteral("desc");
    QString keyword;
};

// The three texts of a template as the editor submits them.
struct TemplateFields
{
    QString type;
    QString code;
    QString description;
};

// One page of templates; total counts every matching template.
struct TemplateListPage
{
    QList<TemplateEntity> items;
    int total = 0;
};

struct TemplateListState
{
    bool loading = false;
    QString errorMessage;
};
