#include "modules/tools/TutorialVideoPlayerDialog.h"

TutorialVideoPlayerDialog::TutorialVideoPlayerDialog(const TutorialVideoEntry& entry, QWidget* parent)
    : ToolInfoDialog(parent)
    , m_entry(entry)
{
    setTexts(tr("Tutorial"), entry.title,
             tr("Tutorial videos cannot be played in this version of Tessara."));
}

TutorialVideoPlayerDialog::~TutorialVideoPlayerDialog() = default;
