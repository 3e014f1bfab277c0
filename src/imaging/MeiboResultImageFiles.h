#pragma once

#include <QString>

// The files a gland analysis leaves for one capture: the rendered result
// image (the picture with the graded glands drawn in), which the capture
// session keeps as a capture of its own.
struct MeiboResultImageFiles
{
    QString resultImagePath;
};
