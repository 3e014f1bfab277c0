#pragma once

#include <QString>

#include <functional>

class QPdfWriter;

// Writes a PDF file through a save file: `paint` sets the writer's page up
// and paints every page, ending its painter; the pages go to a temporary
// file beside `path`, every write is checked, and only a complete file then
// replaces `path`. On any failure (a full disk, a refused write, `paint`
// returning false) the temporary file is removed and an earlier file of that
// name stays as it was. An existing target that is not a regular file (a
// device) is written directly, its errors checked all the same.
bool savePdfFile(const QString& path, const std::function<bool(QPdfWriter&)>& paint);
