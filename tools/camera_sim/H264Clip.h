#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An H.264 elementary stream (Annex B byte stream) cut into access units, so
// the streamer can hand out one picture at a time at the clip's frame rate.
class H264Clip
{
public:
    bool load(const QString& path, QString* error);

    qsizetype frameCount() const { return m_units.size(); }
    const QByteArray& frame(qsizetype index) const { return m_units.at(index); }
    bool isKeyFrame(qsizetype index) const;

    // Splits a byte stream into access units. A unit starts at an access
    // unit delimiter, or at a parameter set, SEI or the first slice of a
    // picture once the unit being built already holds a slice.
    static QList<QByteArray> splitAccessUnits(const QByteArray& stream);

private:
    QList<QByteArray> m_units;
};
