#include "modules/tools/NimbrelUpgradeWidget.h"

NimbrelUpgradeWidget::NimbrelUpgradeWidget(QWidget* parent)
    : ToolInfoDialog(parent)
{
    setTexts(tr("Firmware Upgrade"), tr("Nimbrel firmware upgrade"),
             tr("Firmware upgrades of the camera are not available in this version of Tessara."));
}

NimbrelUpgradeWidget::~NimbrelUpgradeWidget() = default;
