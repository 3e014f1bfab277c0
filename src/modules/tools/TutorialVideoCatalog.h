#pragma once

#include <QList>
#include <QString>

// One built-in tutorial video: what the card shows and where the player
// fetches the file from.
struct TutorialVideoEntry
{
    QString id;
    QString title;
    QString coverImage;   // a resource path
    QString downloadUrl;  // empty until the storage address is configured
    QString fileName;
    qint64 size = 0;
    QString sha256;
};

// The built-in tutorial videos in display order. Their download address,
// size and checksum come with the help module's video storage.
QList<TutorialVideoEntry> buildTutorialVideoCatalog();
