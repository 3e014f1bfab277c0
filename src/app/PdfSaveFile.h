#pragma once

#include <QByteArray>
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

// The PDF engine gives each embedded glyph the lowest code point the font
// maps to it. CJK fonts map a Kangxi radical (U+2F00...) to the glyph of its
// ideograph, so the text layer of a Chinese report reads "⽇" for "日" and a
// search for 日 finds nothing. Given one ToUnicode CMap as the engine writes
// it, this returns it with every such radical replaced by the ideograph it
// stands for (its compatibility form), each entry keeping its length so that
// the file's offsets still hold; anything else is returned unchanged.
QByteArray unifyToUnicodeIdeographs(const QByteArray& cmap);
