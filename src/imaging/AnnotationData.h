#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>

// One annotation as a value. Every length is relative to the scene size
// (points as fractions of width and height, pen width and dot diameter per
// scene width, font size per scene height), so a list taken from one display
// size redraws in place on any other. The records live only in memory.
struct AnnotationData
{
    int tool = 0;             // DrawingTool: 1-4 or 6-9
    QList<QPointF> points;    // each (x / scene width, y / scene height)
    QColor color;             // pen colour; for text the text colour
    double penWidth = 0.0;    // pen width / scene width; 0 for text
    QString text;             // text annotations only
    double fontSize = 0.0;    // point size / scene height; text only
    double pointSize = 0.0;   // pencil dot diameter / scene width; pencil only
};

using AnnotationDataList = QList<AnnotationData>;

Q_DECLARE_METATYPE(AnnotationData)

// Registers AnnotationDataList under that name, so that queued signals can
// carry it. Safe to call often; the canvas calls it on construction.
void registerAnnotationDataMetaType();
