#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// The administrator's data care calls, with their own tables beside the
// clinic's data and files of their own under the storage root:
// - server backups ("api/v1/admin/system/backup", ".../backups"): a task
//   writes an online snapshot of the database and the uploaded files into
//   one ".qrdb" file (a ZIP) in the backup folder;
// - import uploads ("api/v1/files/import-uploads"): a file sent in chunks,
//   each at the offset the server holds and with its SHA-256, resumable
//   after a restart, checked as a whole at completion;
// - data import ("api/v1/admin/system/data-import"): a task replaces the
//   clinic's data and files by those of a backup or an uploaded file and
//   sets a new data version. Accounts, sign-ins and the tasks themselves are
//   kept, so the caller can follow the task to its end, also across a
//   restart of the server;
// - archive exports ("api/v1/admin/system/archive-export..."): exams older
//   than a number of months go into an AES-256 encrypted ZIP with an index
//   page, and leave the server when asked.
// Task progress: "api/v1/admin/system/tasks/{id}/progress". No path of a
// request ever reaches the disk: files are found by their ids, and the
// backup folder setting must lie inside the storage root.
void registerBackupRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
