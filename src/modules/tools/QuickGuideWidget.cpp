#include "modules/tools/QuickGuideWidget.h"

QuickGuideWidget::QuickGuideWidget(QWidget* parent)
    : ToolInfoDialog(parent)
{
    setTexts(tr("Data Sync Guide"), tr("Data sync guide"),
             tr("The data sync guide is not installed with this version of Tessara. Please contact your distributor for the document."));
}

QuickGuideWidget::~QuickGuideWidget() = default;
