#pragma once

#include "modules/tools/ToolInfoDialog.h"
#include "modules/tools/TutorialVideoCatalog.h"

// The player of one tutorial video. Downloading, checking and playing the
// video come with the help module (this build has no media player); until
// then the window names the video and says that it cannot be played here.
class TutorialVideoPlayerDialog : public ToolInfoDialog
{
    Q_OBJECT
public:
    TutorialVideoPlayerDialog(const TutorialVideoEntry& entry, QWidget* parent = nullptr);
    ~TutorialVideoPlayerDialog() override;

    const TutorialVideoEntry& entry() const { return m_entry; }

private:
    TutorialVideoEntry m_entry;
};
