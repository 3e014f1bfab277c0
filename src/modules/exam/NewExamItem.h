#pragma once

#include <QString>

// An exam item to be created from a file: what the media import and the
// analysis save hand to the exam data source. Every field after sourcePath
// becomes the stored item's property of the same name.
struct NewExamItem
{
    // The file to copy into the media store; not stored on the item.
    QString sourcePath;
    // The stored file, relative to the media store root.
    QString itemLocalPath;
    QString name;
    // 0 image, 1 video.
    int itemType = 0;
    // ISO 8601 with milliseconds.
    QString createdAt;
    // "meibo" for gland images; stored only when not empty.
    QString imageMode;
    // "captured", "imported" or "unknown" (normalised when stored).
    QString sourceType = QStringLiteral("unknown");
    QString oculus;
    QString eyelid;
    int dropoutGrade = -1;
    bool isMeiboResult = false;
    QString parentItemId;
    int estimatedDropoutPercent = -1;
    QString renderSourceLocalPath;
    qint64 renderSourceFileId = 0;
    QString renderSourceUrl;
    int resultRenderVersion = 0;
};
