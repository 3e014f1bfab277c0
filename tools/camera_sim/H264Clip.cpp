/*
 * Cuts a raw H.264 byte stream into access units, one per picture, by finding the start codes and
 * reading the type of each NAL unit. load() accepts a clip only if its first unit is a key frame.
 */
#include "H264Clip.h"

#include <QFile>

namespace {

// Offsets of the NAL units' first byte after each start code, with the
// offset of the start code itself.
struct NalPosition
{
    qsizetype startCode;
    qsizetype payload;
};

QList<NalPosition> findNalUnits(const QByteArray& stream)
{
    QList<NalPosition> positions;
    const qsizetype size = stream.size();
    const auto* data = reinterpret_cast<const unsigned char*>(stream.constData());
    qsizetype i = 0;
    while (i + 3 <= size) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            // A zero before the three-byte code belongs to the four-byte form, so the unit starts
            // there and the zero does not trail the previous one.
            const qsizetype start = (i > 0 && data[i - 1] == 0) ? i - 1 : i;
            positions.append({start, i + 3});
            i += 3;
        } else {
            ++i;
        }
    }
    return positions;
}

}  // namespace

QList<QByteArray> H264Clip::splitAccessUnits(const QByteArray& stream)
{
    QList<QByteArray> units;
    const QList<NalPosition> nals = findNalUnits(stream);
    const auto* data = reinterpret_cast<const unsigned char*>(stream.constData());
    qsizetype unitStart = -1;
    bool unitHasSlice = false;
    for (const NalPosition& nal : nals) {
        if (nal.payload >= stream.size())
            break;
        const int type = data[nal.payload] & 0x1f;
        const bool slice = type == 1 || type == 5;
        // first_mb_in_slice is the first Exp-Golomb value of the slice
        // header; a leading 1 bit means 0, the first slice of a picture.
        const bool firstSlice = slice && nal.payload + 1 < stream.size() && (data[nal.payload + 1] & 0x80);
        // A delimiter (9) always opens a unit. SEI, parameter sets or a first slice do so only
        // after a slice has been seen, so types 7, 8, 5, 1, both slices first ones, give two
        // units: 7 8 5 and 1.
        const bool startsUnit =
            type == 9 || (unitHasSlice && (type == 6 || type == 7 || type == 8 || firstSlice));
        if (startsUnit && unitStart >= 0) {
            units.append(stream.mid(unitStart, nal.startCode - unitStart));
            unitStart = -1;
            unitHasSlice = false;
        }
        if (unitStart < 0)
            unitStart = nal.startCode;
        unitHasSlice = unitHasSlice || slice;
    }
    // The last unit has no successor to close it. It is kept only if it holds a slice, so trailing
    // parameter sets add no picture.
    if (unitStart >= 0 && unitHasSlice)
        units.append(stream.mid(unitStart));
    return units;
}

bool H264Clip::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open the clip %1: %2").arg(path, file.errorString());
        return false;
    }
    m_units = splitAccessUnits(file.readAll());
    // The empty test must come first, since isKeyFrame(0) reads the first unit.
    if (m_units.isEmpty() || !isKeyFrame(0)) {
        *error = QStringLiteral("the clip %1 holds no H.264 pictures starting with a key frame").arg(path);
        return false;
    }
    return true;
}

bool H264Clip::isKeyFrame(qsizetype index) const
{
    const QByteArray& unit = m_units.at(index);
    const QList<NalPosition> nals = findNalUnits(unit);
    for (const NalPosition& nal : nals) {
        if (nal.payload < unit.size() && (unit.at(nal.payload) & 0x1f) == 5)
            return true;
    }
    return false;
}
