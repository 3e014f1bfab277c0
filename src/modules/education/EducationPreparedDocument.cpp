/*
 * Sorts exam photos into pages of at most two and works out the order in which template and photo
 * pages are shown. A page reference names either a template page or a photo page, with -1 in the
 * field that does not apply. When the sequence is rebuilt, a viewer's position can be carried over
 * to the matching page of the new one.
 */
#include "modules/education/EducationPreparedDocument.h"

#include <algorithm>

namespace {

const int documentMetaType = [] {
    qRegisterMetaType<EducationPreparedDocument>("EducationPreparedDocument");
    return 0;
}();

// Pairs photos in the order given, so five photos make pages of 2, 2 and 1. Within a pair the
// right eye is moved to the front, but photos are never exchanged between pairs: left, left,
// right, right stays two one-sided pages.
void appendPages(QList<EducationPhotoPageGroup>& pages, const QList<EducationPhoto>& photos, int kind)
{
    for (qsizetype i = 0; i < photos.size(); i += 2) {
        EducationPhotoPageGroup page;
        page.kind = kind;
        page.photos.append(photos.at(i));
        if (i + 1 < photos.size()) {
            page.photos.append(photos.at(i + 1));
            if (page.photos.at(0).eyeSide == QLatin1String("LeftEye")
                && page.photos.at(1).eyeSide == QLatin1String("RightEye"))
                page.photos.swapItemsAt(0, 1);
        }
        pages.append(page);
    }
}

}  // namespace

quint64 EducationPageRef::toStorageValue() const
{
    // The casts through quint32 stop a -1 from being sign-extended over the other half. Photo page
    // -1 with template page 3 is stored as 0xFFFFFFFF00000003, and fromStorageValue() gets both
    // numbers back.
    return (quint64(quint32(photoPage)) << 32) | quint64(quint32(templatePage));
}

EducationPageRef EducationPageRef::fromStorageValue(quint64 value)
{
    EducationPageRef ref;
    ref.templatePage = qint32(quint32(value & 0xffffffffu));
    ref.photoPage = qint32(quint32(value >> 32));
    return ref;
}

QList<EducationPhotoPageGroup> groupPhotosIntoPages(const QList<EducationPhoto>& photos)
{
    QList<EducationPhoto> upper;
    QList<EducationPhoto> lower;
    QList<EducationPhoto> general;
    for (const EducationPhoto& photo : photos) {
        const bool sided = photo.eyeSide == QLatin1String("RightEye") || photo.eyeSide == QLatin1String("LeftEye");
        const QString eyelid = normalizeEyelid(photo.eyelid);
        if (photo.meibography && sided && eyelid == QLatin1String("U")) {
            upper.append(photo);
        } else if (photo.meibography && sided && eyelid == QLatin1String("L")) {
            lower.append(photo);
        } else {
            // A photo lacking the meibography mark, a known side or a known eyelid is treated as a
            // general one; the copy loses both marks so that it agrees with its page kind.
            EducationPhoto plain = photo;
            plain.meibography = false;
            plain.eyelid.clear();
            general.append(plain);
        }
    }
    QList<EducationPhotoPageGroup> pages;
    appendPages(pages, upper, EducationPhotoPageGroup::UpperEyelid);
    appendPages(pages, lower, EducationPhotoPageGroup::LowerEyelid);
    appendPages(pages, general, EducationPhotoPageGroup::General);
    return pages;
}

// With photos included, the photo pages take the place of template pages 5 to 7. Eleven template
// pages and three photo pages give 0 to 4, photo pages 0 to 2, then 8 to 10. A template with five
// pages or fewer never reaches index 5 and gets no photo pages.
EducationPageSequence buildEducationPageSequence(int pageCount, int photoPageCount, bool photosIncluded)
{
    EducationPageSequence sequence;
    for (int i = 0; i < pageCount; ++i) {
        if (photosIncluded && i == 5) {
            for (int j = 0; j < photoPageCount; ++j)
                sequence.append(EducationPageRef{-1, j});
            continue;
        }
        if (photosIncluded && (i == 6 || i == 7))
            continue;
        sequence.append(EducationPageRef{i, -1});
    }
    return sequence;
}

// Looks for the same page first. A photo page that no longer exists falls back to the last photo
// page, then to template page 8, which follows the photo block. If nothing matches, the old
// position is limited to the new length; an invalid old position or an empty new sequence gives 0.
int mapEducationPagePosition(const EducationPageSequence& oldSequence, int oldPosition,
                             const EducationPageSequence& newSequence)
{
    if (newSequence.isEmpty() || oldPosition < 0 || oldPosition >= oldSequence.size())
        return 0;
    const EducationPageRef old = oldSequence.at(oldPosition);
    if (!old.isPhotoPage()) {
        for (int i = 0; i < newSequence.size(); ++i) {
            if (!newSequence.at(i).isPhotoPage() && newSequence.at(i).templatePage == old.templatePage)
                return i;
        }
    } else {
        int lastPhoto = -1;
        for (int i = 0; i < newSequence.size(); ++i) {
            if (newSequence.at(i).photoPage == old.photoPage)
                return i;
            if (newSequence.at(i).isPhotoPage())
                lastPhoto = i;
        }
        if (lastPhoto >= 0)
            return lastPhoto;
        for (int i = 0; i < newSequence.size(); ++i) {
            if (!newSequence.at(i).isPhotoPage() && newSequence.at(i).templatePage == 8)
                return i;
        }
    }
    return std::clamp(oldPosition, 0, int(newSequence.size()) - 1);
}

// The results 5, 6 and 7 are the template pages that buildEducationPageSequence() leaves out when
// photos are included, so the two functions must stay in step.
int photoPageTemplateIndex(int kind)
{
    switch (kind) {
    case EducationPhotoPageGroup::UpperEyelid:
        return 5;
    case EducationPhotoPageGroup::LowerEyelid:
        return 6;
    default:
        return 7;
    }
}
