#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One built-in tutorial video. Passed by value: the card, the player and the
// download each keep their own copy.
struct TutorialVideoEntry
{
    QString id;
    QString title;       // English source text, shown through translation in "TutorialVideoCatalog"
    QString coverImage;  // a resource path
    QString url;         // must be an HTTPS address
    QString fileName;    // name inside the cache folder
    qint64 size = 0;     // exact byte count of the published file
    QByteArray sha256;   // digest of the published file, 64 hexadecimal characters
};

// The three tutorials in dashboard order, built on the first call (the
// storage host is read then) and kept until the program exits.
const QList<TutorialVideoEntry>& buildTutorialVideoCatalog();

// "tutorial/v1" in the per-user cache location.
QString tutorialVideoCacheDir();
QString tutorialVideoCachePath(const TutorialVideoEntry& entry);
// A regular file of exactly the catalog size; the digest is not recomputed.
bool isTutorialVideoCached(const TutorialVideoEntry& entry);
// True when nothing is left at the cache path.
bool removeTutorialVideoCache(const TutorialVideoEntry& entry);
