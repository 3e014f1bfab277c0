#pragma once

// Makes the process-wide thumbnail service the thumbnail source of every
// exam list (which cannot reach this module itself). Once per process, on
// the GUI thread, before the first exam list is made.
void registerExamListThumbnailSource();
