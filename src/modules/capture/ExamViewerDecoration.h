#pragma once

// Makes this module's picture reader (EXIF orientation, HEIC) and its eye
// side and eyelid labels the ones of every exam viewer (which cannot reach
// this module itself). Once per process, on the GUI thread, before the first
// viewer is made.
void registerExamViewerServices();
