#pragma once

#include "modules/tools/ToolInfoDialog.h"

// The firmware update wizard of the streaming camera. The upload to the
// camera comes with the update module; until then the window says so.
class NimbrelUpgradeWidget : public ToolInfoDialog
{
    Q_OBJECT
public:
    explicit NimbrelUpgradeWidget(QWidget* parent = nullptr);
    ~NimbrelUpgradeWidget() override;
};
