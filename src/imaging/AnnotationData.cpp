/*
 * Registers both annotation types by name in a static initialiser, which runs once even across
 * threads.
 */
#include "imaging/AnnotationData.h"

void registerAnnotationDataMetaType()
{
    static const int id = [] {
        qRegisterMetaType<AnnotationData>("AnnotationData");
        return qRegisterMetaType<AnnotationDataList>("AnnotationDataList");
    }();
    Q_UNUSED(id);
}
