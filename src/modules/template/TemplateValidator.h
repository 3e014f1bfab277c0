#pragma once

#include "modules/template/TemplateTypes.h"

#include <QCoreApplication>

// The checks before a template is created or changed.
class TemplateValidator
{
    Q_DECLARE_TR_FUNCTIONS(TemplateValidator)
public:
    struct Result
    {
        bool ok = false;
        QString message;
    };

    // Not ok when all three fields are empty, or when the code is taken.
    Result validate(const TemplateFields& fields, bool duplicate) const;
};
