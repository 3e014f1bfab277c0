#pragma once

#include "modules/tools/ToolInfoDialog.h"

// The about box: the program, its version and its maker.
class AboutWidget : public ToolInfoDialog
{
    Q_OBJECT
public:
    explicit AboutWidget(QWidget* parent = nullptr);
    ~AboutWidget() override;
};
