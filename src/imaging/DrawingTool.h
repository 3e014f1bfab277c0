#pragma once

// The tool the annotation scene applies to a left-button press. Passed as an
// int between the tool bar, the canvas and the scene; each shape item reports
// its own value through DrawingItem::kind.
enum DrawingTool {
    Move = 0,       // no drawing; the wheel zooms
    Arrow = 1,
    Rectangle = 2,
    Ellipse = 3,
    Text = 4,
    Eraser = 5,
    Pencil = 6,
    Angle = 7,
    Measure = 8,
    Line = 9,
    ViewOnly = 10,  // locked for viewing; the scene starts with it
};
