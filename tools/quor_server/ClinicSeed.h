#pragma once

#include "quor_server/ServerConfig.h"

#include <QString>

namespace quorserver {

class ServerDatabase;

// Fills a database without patients with a clinic of the first
// administrator in one transaction: the patients, each with the same number
// of exams, each exam with the same number of stored images (the files are
// written under filesRoot). For tests and benchmarks that need a large data
// set faster than thousands of API calls would make it; the rows are those
// the API would have made. False with a message when the database already
// holds patients, has no administrator yet or a write fails (nothing is
// kept then).
bool seedClinic(ServerDatabase& db, const QString& filesRoot, const ServerConfig::ClinicSeed& shape,
                QString* summary, QString* error);

}  // namespace quorserver
