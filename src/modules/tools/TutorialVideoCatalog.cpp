#include "modules/tools/TutorialVideoCatalog.h"

#include <QCoreApplication>

QList<TutorialVideoEntry> buildTutorialVideoCatalog()
{
    struct Item
    {
        const char* id;
        const char* title;
        const char* file;
    };
    static const Item items[] = {
        {"getting-started", QT_TRANSLATE_NOOP("TutorialVideoCatalog", "Getting started"), "getting_started.mp4"},
        {"capture", QT_TRANSLATE_NOOP("TutorialVideoCatalog", "Capturing images and videos"), "capture.mp4"},
        {"meibography", QT_TRANSLATE_NOOP("TutorialVideoCatalog", "Meibography analysis"), "meibography.mp4"},
        {"reports", QT_TRANSLATE_NOOP("TutorialVideoCatalog", "Reports and export"), "reports.mp4"},
    };
    QList<TutorialVideoEntry> entries;
    int n = 0;
    for (const Item& item : items) {
        TutorialVideoEntry entry;
        entry.id = QString::fromLatin1(item.id);
        entry.title = QCoreApplication::translate("TutorialVideoCatalog", item.title);
        entry.coverImage = QStringLiteral(":/images/tutorial_cover_%1.png").arg(++n);
        entry.fileName = QString::fromLatin1(item.file);
        entries.append(entry);
    }
    return entries;
}
