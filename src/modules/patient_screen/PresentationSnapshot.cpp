/*
 * Decides whether a snapshot is consistent enough to present, and converts between the viewers'
 * media states and the items a snapshot carries. toPresentationItem() clamps numbers into the
 * ranges that validItem() checks, while toMediaPresentationState() copies them back as they are.
 * The two compare functions build on that pair and add the focus, layout and sync option for the
 * grid. isValid() checks the snapshot's own fields first, then the number of items for the kind,
 * then the items themselves.
 */
#include "modules/patient_screen/PresentationSnapshot.h"

#include <QSet>

#include <cmath>

namespace {

bool finite(double value)
{
    return std::isfinite(value);
}

bool finiteNonNegative(double value)
{
    return std::isfinite(value) && value >= 0.0;
}

// Widths and sizes may be zero but not negative; points may lie anywhere as long as both
// coordinates are finite.
bool validAnnotation(const AnnotationData& annotation)
{
    if (!finiteNonNegative(annotation.penWidth) || !finiteNonNegative(annotation.fontSize)
        || !finiteNonNegative(annotation.pointSize))
        return false;
    for (const QPointF& point : annotation.points) {
        if (!finite(point.x()) || !finite(point.y()))
            return false;
    }
    return true;
}

bool validItem(const PresentationItem& item)
{
    if (item.key.isEmpty() || item.revision == 0)
        return false;
    if (item.state > 3 || item.playbackState > 3)
        return false;
    // finite() has to be asked as well: NaN < 1.0 is false, so a NaN zoom would pass the range
    // test alone.
    if (!finite(item.zoom) || item.zoom < 1.0 || !finite(item.centreX) || !finite(item.centreY))
        return false;
    if (item.duration < 0 || item.position < 0 || item.playbackClock < 0)
        return false;
    // A duration of 0 sets no limit: position 500 passes with duration 0 but fails with duration
    // 400.
    if (item.duration > 0 && item.position > item.duration)
        return false;
    // Only state 2 needs its media present, a path for a video or an image for a still; the other
    // states may come without.
    if (item.state == 2) {
        if (item.isVideo ? item.mediaPath.isEmpty() : item.image.isNull())
            return false;
    }
    for (const AnnotationData& annotation : item.annotations) {
        if (!validAnnotation(annotation))
            return false;
    }
    return true;
}

// Idle and education snapshots must carry no leftovers of a media scene.
bool emptyOfMedia(const PresentationSnapshot& s)
{
    return s.items.isEmpty() && s.focusKey.isEmpty() && s.compareLayout == 0;
}

}  // namespace

bool PresentationSnapshot::isValid() const
{
    // Zero counts as unset for these four, so a default or half-filled snapshot is refused.
    if (generation == 0 || epoch == 0 || scene == 0 || sequence == 0)
        return false;
    switch (PresentationKind(kind)) {
    case PresentationKind::Idle:
        return emptyOfMedia(*this);
    case PresentationKind::Education:
        return source == 3 && educationId != 0 && educationRevision != 0 && !educationImage.isNull()
            && emptyOfMedia(*this);
    case PresentationKind::Image:
    case PresentationKind::Video:
    case PresentationKind::Compare:
        break;
    default:
        return false;
    }
    if (source != 1 && source != 2)
        return false;
    if (PresentationKind(kind) == PresentationKind::Compare) {
        // Layout 1 takes exactly two items, layout 2 three or four. Two items with layout 2 are
        // refused, as is a single item.
        const bool pair = compareLayout == 1 && items.size() == 2;
        const bool grid = compareLayout == 2 && (items.size() == 3 || items.size() == 4);
        if (!pair && !grid)
            return false;
    } else if (items.size() != 1 || compareLayout != 0) {
        return false;
    }
    QSet<QString> keys;
    bool focusFound = false;
    for (const PresentationItem& item : items) {
        // Keys must be unique, otherwise focusKey could mean two items.
        if (!validItem(item) || keys.contains(item.key))
            return false;
        keys.insert(item.key);
        focusFound = focusFound || item.key == focusKey;
    }
    // first() is allowed here because Image and Video have already been held to exactly one item.
    if (PresentationKind(kind) == PresentationKind::Image && items.first().isVideo)
        return false;
    if (PresentationKind(kind) == PresentationKind::Video && !items.first().isVideo)
        return false;
    // The focus must name one of the items, even when there is only one. An empty focusKey fails,
    // since validItem() refuses empty keys.
    return focusFound;
}

PresentationItem toPresentationItem(const MediaPresentationState& state)
{
    PresentationItem item;
    item.key = state.key;
    // A revision of 0 is invalid, so generations 0 and below become 1.
    item.revision = quint64(qMax<qint64>(1, state.generation));
    item.isVideo = state.isVideo;
    item.image = state.image;
    item.mediaPath = state.filePath;
    // Out-of-range values are pulled to the nearest end: -1 becomes 0 and 7 becomes 3. In the same
    // way a scale of 0.5 becomes zoom 1.0, and negative times become 0.
    item.state = quint32(qBound(0, state.loadState, 3));
    item.eye = state.oculusText;
    item.eyelid = state.eyelidText;
    item.overlayText = state.overlayHtml;
    item.overlayVisible = state.overlayVisible;
    item.zoom = qMax(1.0, state.scale);
    item.centreX = state.centre.x();
    item.centreY = state.centre.y();
    item.annotations = state.annotations;
    item.annotationRevision = state.annotationRevision;
    item.playbackState = quint32(qBound(0, state.playbackState, 3));
    item.position = qMax<qint64>(0, state.position);
    item.duration = qMax<qint64>(0, state.duration);
    item.playbackClock = qMax<qint64>(0, state.timestamp);
    // Follows the revision for a video and stays 0 for a still. It has no counterpart in the media
    // state, so it is not carried back.
    item.loadCounter = state.isVideo ? item.revision : 0;
    item.seekSerial = state.seekSerial;
    item.gradeText = state.infoText;
    item.gradeTextVisible = state.infoVisible;
    item.gradePanelVisible = state.gradeVisible;
    item.grade = state.grade;
    return item;
}

// Undoes toPresentationItem() field by field but cannot restore clamped values: generation 0 comes
// back as 1.
MediaPresentationState toMediaPresentationState(const PresentationItem& item)
{
    MediaPresentationState state;
    state.key = item.key;
    state.generation = qint64(item.revision);
    state.isVideo = item.isVideo;
    state.image = item.image;
    state.filePath = item.mediaPath;
    state.loadState = int(item.state);
    state.oculusText = item.eye;
    state.eyelidText = item.eyelid;
    state.infoText = item.gradeText;
    state.infoVisible = item.gradeTextVisible;
    state.scale = item.zoom;
    state.centre = QPointF(item.centreX, item.centreY);
    state.annotations = item.annotations;
    state.annotationRevision = item.annotationRevision;
    state.playbackState = int(item.playbackState);
    state.position = item.position;
    state.duration = item.duration;
    state.timestamp = item.playbackClock;
    state.seekSerial = item.seekSerial;
    state.overlayHtml = item.overlayText;
    state.overlayVisible = item.overlayVisible;
    state.gradeVisible = item.gradePanelVisible;
    state.grade = item.grade;
    return state;
}

// Fills just the compare part; generation, epoch, scene, sequence and source are the caller's to
// set. For a mode other than 3 the items, layout and focus are emptied and kind is left as it was.
void fillComparePresentation(PresentationSnapshot& snapshot, const PatientScreenPresentation& compare)
{
    snapshot.items.clear();
    if (compare.mode != 3) {
        snapshot.compareLayout = 0;
        snapshot.focusKey.clear();
        return;
    }
    snapshot.kind = quint32(PresentationKind::Compare);
    for (const MediaPresentationState& state : compare.compareStates)
        snapshot.items.append(toPresentationItem(state));
    snapshot.focusKey = compare.compareActiveKey;
    // A negative layout wraps to a large unsigned number, which isValid() then refuses.
    snapshot.compareLayout = quint32(compare.compareLayout);
    snapshot.compareOption = compare.compareSync;
}

// A snapshot of another kind gives a default presentation. Otherwise the items keep their order,
// and mode 3 is the value fillComparePresentation() expects.
PatientScreenPresentation toComparePresentation(const PresentationSnapshot& snapshot)
{
    PatientScreenPresentation compare;
    if (snapshot.kind != quint32(PresentationKind::Compare))
        return compare;
    compare.mode = 3;
    for (const PresentationItem& item : snapshot.items)
        compare.compareStates.append(toMediaPresentationState(item));
    compare.compareActiveKey = snapshot.focusKey;
    compare.compareLayout = int(snapshot.compareLayout);
    compare.compareSync = snapshot.compareOption;
    return compare;
}
