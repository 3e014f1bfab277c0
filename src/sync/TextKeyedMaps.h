#pragma once

#include <QMap>
#include <QString>

// Whether two maps of table revisions hold the same keys with the same
// values; an empty map equals one that was never filled. The change observer
// compares its snapshots with it, and the exam views offer it beside their
// records. Stateless; any thread.
bool equalTextKeyedMaps(const QMap<QString, qint64>& left, const QMap<QString, qint64>& right);
