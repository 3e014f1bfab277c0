#include "modules/tools/AboutWidget.h"

#include "app/GlobalConfig.h"

AboutWidget::AboutWidget(QWidget* parent)
    : ToolInfoDialog(parent)
{
    setTexts(tr("About Tessara"), QStringLiteral("Tessara"),
             tr("Version: %1\nClinic workstation software for ophthalmic imaging devices.").arg(GlobalConfig::clientVersion()));
}

AboutWidget::~AboutWidget() = default;
