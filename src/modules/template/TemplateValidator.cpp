#include "modules/template/TemplateValidator.h"

TemplateValidator::Result TemplateValidator::validate(const TemplateFields& fields, bool duplicate) const
{
    if (fields.type.isEmpty() && fields.code.isEmpty() && fields.description.isEmpty())
        return {false, tr("Template fields are empty")};
    if (duplicate)
        return {false, tr("The code is duplicated, please re-input")};
    return {true, QString()};
}
