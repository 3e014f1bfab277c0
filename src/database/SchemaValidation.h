#pragma once

#include <QString>

namespace quordb {

// The text without any white space, in lower case: the form in which
// stored SQL is compared with the SQL the program would write.
QString normalizeSqlText(const QString& text);

// Checks that the open cache has exactly the layout this program relies on:
// version, columns, clinical foreign keys, indexes, the change-clock token
// row, clock rows and triggers, and the integrity of the file. Changes
// nothing. Only a missing column is logged ("Schema version does not match
// column:" with table and column).
bool validateSchema();

}  // namespace quordb
