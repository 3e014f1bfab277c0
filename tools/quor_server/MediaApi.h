#pragma once

#include <QString>

namespace quorserver {

class ApiRouter;
struct ServerConfig;
struct ServerContext;

// How this server treats media records, from the section "media" of the
// configuration file:
//   media:
//     source_type_capability: true   # advertise and keep media source types
//     keep_source_type: true         # store the given source type (false:
//                                    # every record is "unknown"); defaults
//                                    # to source_type_capability
//     sequence_conflicts: 0          # the first n binds of every exam are
//                                    # answered with a sequence-number
//                                    # conflict (lets a client's retry of
//                                    # that race be exercised)
// A missing file or section gives the defaults; a value that cannot be read
// is reported in `problem` and the default is kept.
struct MediaSettings
{
    bool sourceTypeCapability = true;
    bool keepSourceType = true;
    int sequenceConflicts = 0;

    static MediaSettings load(const ServerConfig& config, QString* problem = nullptr);
};

// Uploaded files ("api/v1/files/upload", downloads under "storage/") and the
// media records of exams ("api/v1/media").
void registerMediaRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
