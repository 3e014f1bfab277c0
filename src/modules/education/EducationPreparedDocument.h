#pragma once

#include "modules/education/EducationPhoto.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

// One photo page: one or two photos in drawing order, over the template
// page of its kind.
struct EducationPhotoPageGroup
{
    enum Kind { UpperEyelid = 0, LowerEyelid = 1, General = 2 };

    QList<EducationPhoto> photos;
    int kind = General;
};

// A document ready to page through: the content PDF, and for a deck with
// photos the photo pages and what the cover prints.
struct EducationPreparedDocument
{
    QByteArray content;
    int pageCount = 0;
    bool includePhotos = false;
    QImage logo;
    QString patientName;
    // "yyyy-MM-dd", empty when no date applies.
    QString examDate;
    QList<EducationPhotoPageGroup> photoPages;
};

Q_DECLARE_METATYPE(EducationPreparedDocument)

// One page of a document's sequence: a PDF page or a photo page; exactly one
// of the two is not -1.
struct EducationPageRef
{
    qint32 templatePage = -1;
    qint32 photoPage = -1;

    bool isPhotoPage() const { return photoPage >= 0; }
    // The template page in the low 32 bits, the photo page in the high ones.
    quint64 toStorageValue() const;
    static EducationPageRef fromStorageValue(quint64 value);

    bool operator==(const EducationPageRef& other) const = default;
};

using EducationPageSequence = QList<EducationPageRef>;

// Meibography photos with an eye side go to upper or lower eyelid pages by
// their eyelid, everything else to general pages (as a plain photo); pages of
// two, the right eye first where a pair is left then right; upper pages,
// then lower, then general.
QList<EducationPhotoPageGroup> groupPhotosIntoPages(const QList<EducationPhoto>& photos);
// Every PDF page in order; with photos, template page 5 is replaced by the
// photo pages and pages 6 and 7 are left out.
EducationPageSequence buildEducationPageSequence(int pageCount, int photoPageCount, bool photosIncluded);
// The position in the new sequence that shows the same page as the old
// position did in the old one.
int mapEducationPagePosition(const EducationPageSequence& oldSequence, int oldPosition,
                             const EducationPageSequence& newSequence);
// The template page behind a photo page: 5 upper eyelid, 6 lower, 7 general.
int photoPageTemplateIndex(int kind);
