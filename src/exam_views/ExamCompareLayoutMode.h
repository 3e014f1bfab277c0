#pragma once

#include <QMetaType>

// How the compare viewer lays out its cells: two media in one row, or four
// in two rows.
enum ExamCompareLayoutMode
{
    OneByOne = 0,
    TwoByTwo = 1,
};

Q_DECLARE_METATYPE(ExamCompareLayoutMode)
