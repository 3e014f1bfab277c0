<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AboutWidget</name>
    <message>
        <source>About Tessara</source>
        <translation>About Tessara</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Version: %1 %2</translation>
    </message>
    <message>
        <source>Open Logs Folder</source>
        <translation>Open Logs Folder</translation>
    </message>
    <message>
        <source>Copyright © Tessara Medical. All rights reserved.</source>
        <translation>Copyright © Tessara Medical. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>AccountSettingWidget</name>
    <message>
        <source>Account Setting</source>
        <translation>Account Setting</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Account name</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Permission</translation>
    </message>
    <message>
        <source>Access all patients</source>
        <translation>Access all patients</translation>
    </message>
    <message>
        <source>Users with this permission can view and manage all patients.</source>
        <translation>Users with this permission can view and manage all patients.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>My Account</translation>
    </message>
    <message>
        <source>Old password</source>
        <translation>Old password</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Add Account</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Update server failed, please restart the application.</source>
        <translation>Update server failed, please restart the application.</translation>
    </message>
    <message>
        <source>Tessara</source>
        <translation>Tessara</translation>
    </message>
</context>
<context>
    <name>ApplicationSetupView</name>
    <message>
        <source>Tessara</source>
        <translation>Tessara</translation>
    </message>
</context>
<context>
    <name>ArchiveFlowDialog</name>
    <message>
        <source>Confirm Archive</source>
        <translation>Confirm Archive</translation>
    </message>
    <message>
        <source>Archive Confirmation</source>
        <translation>Archive Confirmation</translation>
    </message>
    <message>
        <source>Selected examinations will be saved in a password-protected ZIP archive and removed from the active database. This action cannot be undone.</source>
        <translation>Selected examinations will be saved in a password-protected ZIP archive and removed from the active database. This action cannot be undone.</translation>
    </message>
    <message>
        <source>%1 ~ %2 (inclusive)</source>
        <translation>%1 ~ %2 (inclusive)</translation>
    </message>
    <message>
        <source>Archive Range: %1</source>
        <translation>Archive Range: %1</translation>
    </message>
    <message>
        <source>Keep examinations from %1 onward.</source>
        <translation>Keep examinations from %1 onward.</translation>
    </message>
    <message>
        <source>Examinations: %1</source>
        <translation>Examinations: %1</translation>
    </message>
    <message>
        <source>Images: %1</source>
        <translation>Images: %1</translation>
    </message>
    <message>
        <source>Videos: %1</source>
        <translation>Videos: %1</translation>
    </message>
    <message>
        <source>Archive File: %1</source>
        <translation>Archive File: %1</translation>
    </message>
    <message>
        <source>Archive Size: %1</source>
        <translation>Archive Size: %1</translation>
    </message>
    <message>
        <source>Archive Location: %1</source>
        <translation>Archive Location: %1</translation>
    </message>
    <message>
        <source>No examinations match this archive range. Choose a more recent cutoff or verify exam dates.</source>
        <translation>No examinations match this archive range. Choose a more recent cutoff or verify exam dates.</translation>
    </message>
    <message>
        <source>I understand that archived data cannot be imported back into the active database.</source>
        <translation>I understand that archived data cannot be imported back into the active database.</translation>
    </message>
    <message>
        <source>Please keep the archive file and password in a secure location. Archived data cannot be recovered if the archive file is lost, damaged, or deleted.</source>
        <translation>Please keep the archive file and password in a secure location. Archived data cannot be recovered if the archive file is lost, damaged, or deleted.</translation>
    </message>
    <message>
        <source>Archiving Data...</source>
        <translation>Archiving Data...</translation>
    </message>
    <message>
        <source>Please do not close Tessara or turn off the computer during archiving.</source>
        <translation>Please do not close Tessara or turn off the computer during archiving.</translation>
    </message>
    <message>
        <source>Archive completed successfully.</source>
        <translation>Archive completed successfully.</translation>
    </message>
    <message>
        <source>Archived examinations have been removed from the active database. Patient records and recent examinations are retained.</source>
        <translation>Archived examinations have been removed from the active database. Patient records and recent examinations are retained.</translation>
    </message>
    <message>
        <source>Use this archive password to extract the complete ZIP with a ZIP tool that supports AES encryption, then open index.html. The extracted files can be opened without a password.</source>
        <translation>Use this archive password to extract the complete ZIP with a ZIP tool that supports AES encryption, then open index.html. The extracted files can be opened without a password.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Start Archive</translation>
    </message>
    <message>
        <source>Copy Password</source>
        <translation>Copy Password</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>Incorrect password.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Archive File: %1
Password: %2
Examinations: %3
Archive Size: %4
Released Space: %5</source>
        <translation>Archive File: %1
Password: %2
Examinations: %3
Archive Size: %4
Released Space: %5</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
</context>
<context>
    <name>ArchivePasswordDialog</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Confirm Your Password</source>
        <translation>Confirm Your Password</translation>
    </message>
    <message>
        <source>Enter your current login password to authorize this archive.</source>
        <translation>Enter your current login password to authorize this archive.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Authorize</source>
        <translation>Authorize</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
</context>
<context>
    <name>AudioSettingWidget</name>
    <message>
        <source>System default</source>
        <translation>System default</translation>
    </message>
    <message>
        <source> [Default]</source>
        <translation> [Default]</translation>
    </message>
    <message>
        <source>Selected device unavailable</source>
        <translation>Selected device unavailable</translation>
    </message>
    <message>
        <source>Active microphone: %1</source>
        <translation>Active microphone: %1</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>Stop Test</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Audio device</source>
        <translation>Audio device</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Audio Setting</source>
        <translation>Audio Setting</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Speaker</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
</context>
<context>
    <name>BackupCoordinator</name>
    <message>
        <source>Backup failed!</source>
        <translation>Backup failed!</translation>
    </message>
    <message>
        <source>Creating database backup...</source>
        <translation>Creating database backup...</translation>
    </message>
    <message>
        <source>Database export could not be started.</source>
        <translation>Database export could not be started.</translation>
    </message>
    <message>
        <source>Unable to query database export progress.</source>
        <translation>Unable to query database export progress.</translation>
    </message>
    <message>
        <source>Database export failed on the server.</source>
        <translation>Database export failed on the server.</translation>
    </message>
    <message>
        <source>Database export download failed.</source>
        <translation>Database export download failed.</translation>
    </message>
    <message>
        <source>The server did not provide a valid backup file name.</source>
        <translation>The server did not provide a valid backup file name.</translation>
    </message>
    <message>
        <source>The exported database file could not be saved to the selected directory.</source>
        <translation>The exported database file could not be saved to the selected directory.</translation>
    </message>
    <message>
        <source>Failed to load automatic backup settings.</source>
        <translation>Failed to load automatic backup settings.</translation>
    </message>
    <message>
        <source>Failed to save automatic backup settings.</source>
        <translation>Failed to save automatic backup settings.</translation>
    </message>
    <message>
        <source>Database restore could not be started.</source>
        <translation>Database restore could not be started.</translation>
    </message>
    <message>
        <source>Database restore failed!</source>
        <translation>Database restore failed!</translation>
    </message>
    <message>
        <source>Please select a database backup file.</source>
        <translation>Please select a database backup file.</translation>
    </message>
    <message>
        <source>Uploading and validating the database backup...</source>
        <translation>Uploading and validating the database backup...</translation>
    </message>
    <message>
        <source>Uploading database backup %1%...</source>
        <translation>Uploading database backup %1%...</translation>
    </message>
    <message>
        <source>Database backup upload failed.</source>
        <translation>Database backup upload failed.</translation>
    </message>
    <message>
        <source>Validating the database backup...</source>
        <translation>Validating the database backup...</translation>
    </message>
    <message>
        <source>Database import could not be started.</source>
        <translation>Database import could not be started.</translation>
    </message>
    <message>
        <source>Import status is temporarily unavailable. Reconnecting...</source>
        <translation>Import status is temporarily unavailable. Reconnecting...</translation>
    </message>
    <message>
        <source>Checking the backup file and disk space</source>
        <translation>Checking the backup file and disk space</translation>
    </message>
    <message>
        <source>Extracting the backup file</source>
        <translation>Extracting the backup file</translation>
    </message>
    <message>
        <source>Restoring the database</source>
        <translation>Restoring the database</translation>
    </message>
    <message>
        <source>Updating the restored database</source>
        <translation>Updating the restored database</translation>
    </message>
    <message>
        <source>Restoring installation settings</source>
        <translation>Restoring installation settings</translation>
    </message>
    <message>
        <source>Restoring media files</source>
        <translation>Restoring media files</translation>
    </message>
    <message>
        <source>Updating patient timestamps</source>
        <translation>Updating patient timestamps</translation>
    </message>
    <message>
        <source>Cleaning up backup records</source>
        <translation>Cleaning up backup records</translation>
    </message>
    <message>
        <source>Validating the legacy backup</source>
        <translation>Validating the legacy backup</translation>
    </message>
    <message>
        <source>Identifying the legacy backup</source>
        <translation>Identifying the legacy backup</translation>
    </message>
    <message>
        <source>Clearing current business data</source>
        <translation>Clearing current business data</translation>
    </message>
    <message>
        <source>Migrating legacy data</source>
        <translation>Migrating legacy data</translation>
    </message>
    <message>
        <source>Database import failed while reading the backup.</source>
        <translation>Database import failed while reading the backup.</translation>
    </message>
    <message>
        <source>Database import failed because disk space is unavailable.</source>
        <translation>Database import failed because disk space is unavailable.</translation>
    </message>
    <message>
        <source>Legacy data migration failed.</source>
        <translation>Legacy data migration failed.</translation>
    </message>
    <message>
        <source>Database import completed before the server restarted.</source>
        <translation>Database import completed before the server restarted.</translation>
    </message>
    <message>
        <source>Database import was interrupted by a server restart.</source>
        <translation>Database import was interrupted by a server restart.</translation>
    </message>
    <message>
        <source>Legacy data migration completed.</source>
        <translation>Legacy data migration completed.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>Database restored successfully!</translation>
    </message>
    <message>
        <source>Database import failed. Check the data state before retrying.</source>
        <translation>Database import failed. Check the data state before retrying.</translation>
    </message>
    <message>
        <source>Importing the database backup</source>
        <translation>Importing the database backup</translation>
    </message>
    <message>
        <source>%1 irregular records skipped or repaired; see server logs.</source>
        <translation>%1 irregular records skipped or repaired; see server logs.</translation>
    </message>
    <message>
        <source>Current business data was cleared; original data was not restored automatically.</source>
        <translation>Current business data was cleared; original data was not restored automatically.</translation>
    </message>
    <message>
        <source>Archive preview is unavailable.</source>
        <translation>Archive preview is unavailable.</translation>
    </message>
    <message>
        <source>Archive preview failed.</source>
        <translation>Archive preview failed.</translation>
    </message>
    <message>
        <source>Password is required.</source>
        <translation>Password is required.</translation>
    </message>
    <message>
        <source>Archive failed!</source>
        <translation>Archive failed!</translation>
    </message>
    <message>
        <source>Archive location is required.</source>
        <translation>Archive location is required.</translation>
    </message>
    <message>
        <source>Cannot write to the selected archive directory: %1. Choose another location before archiving.</source>
        <translation>Cannot write to the selected archive directory: %1. Choose another location before archiving.</translation>
    </message>
    <message>
        <source>Creating archive package...</source>
        <translation>Creating archive package...</translation>
    </message>
    <message>
        <source>Archive progress failed.</source>
        <translation>Archive progress failed.</translation>
    </message>
    <message>
        <source>Archive failed on the server.</source>
        <translation>Archive failed on the server.</translation>
    </message>
    <message>
        <source>Archive download failed!</source>
        <translation>Archive download failed!</translation>
    </message>
    <message>
        <source>Archive completed successfully!</source>
        <translation>Archive completed successfully!</translation>
    </message>
    <message>
        <source>Archive download information is incomplete.</source>
        <translation>Archive download information is incomplete.</translation>
    </message>
    <message>
        <source>Retrying archive download...</source>
        <translation>Retrying archive download...</translation>
    </message>
    <message>
        <source>Backup completed successfully: %1</source>
        <translation>Backup completed successfully: %1</translation>
    </message>
    <message>
        <source>The backup folder must be a full path, starting at the root of a drive.</source>
        <translation>The backup folder must be a full path, starting at the root of a drive.</translation>
    </message>
    <message>
        <source>The backup folder is a file, not a folder. Choose another folder.</source>
        <translation>The backup folder is a file, not a folder. Choose another folder.</translation>
    </message>
    <message>
        <source>The backup folder cannot be created on the server. Choose another folder.</source>
        <translation>The backup folder cannot be created on the server. Choose another folder.</translation>
    </message>
    <message>
        <source>The server cannot write to the backup folder. Choose another folder.</source>
        <translation>The server cannot write to the backup folder. Choose another folder.</translation>
    </message>
    <message>
        <source>The backup folder path is too long. Choose a shorter one.</source>
        <translation>The backup folder path is too long. Choose a shorter one.</translation>
    </message>
    <message>
        <source>The backup interval must be a whole number of hours, 0 or more.</source>
        <translation>The backup interval must be a whole number of hours, 0 or more.</translation>
    </message>
    <message>
        <source>The file of this backup is missing on the server (moved or deleted), so it cannot be restored.</source>
        <translation>The file of this backup is missing on the server (moved or deleted), so it cannot be restored.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the backup may have been made all the same. Look for it in the backups list before exporting again.</source>
        <translation>The server&apos;s answer was lost, so the backup may have been made all the same. Look for it in the backups list before exporting again.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being downloaded. The backup is kept on the server and shown in the backups list; export again to save a copy on this PC.</source>
        <translation>The connection to the server was lost while the backup was being downloaded. The backup is kept on the server and shown in the backups list; export again to save a copy on this PC.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the restore may have started all the same. Wait a few minutes and check the patient data before restoring again.</source>
        <translation>The server&apos;s answer was lost, so the restore may have started all the same. Wait a few minutes and check the patient data before restoring again.</translation>
    </message>
    <message>
        <source>This file is an incremental backup; restore a full backup.</source>
        <translation>This file is an incremental backup; restore a full backup.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the import may have started all the same. Wait a few minutes and check the patient data before importing again.</source>
        <translation>The server&apos;s answer was lost, so the import may have started all the same. Wait a few minutes and check the patient data before importing again.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the archive may have been started all the same. Look in the archive history before archiving again.</source>
        <translation>The server&apos;s answer was lost, so the archive may have been started all the same. Look in the archive history before archiving again.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being downloaded. The archive is kept on the server: download it again from the archive history.</source>
        <translation>The connection to the server was lost while the archive was being downloaded. The archive is kept on the server: download it again from the archive history.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being made. Look in the backups list: once the server has made the backup, it is listed there. If the server was stopped or restarted meanwhile, the backup is listed as failed.</source>
        <translation>The connection to the server was lost while the backup was being made. Look in the backups list: once the server has made the backup, it is listed there. If the server was stopped or restarted meanwhile, the backup is listed as failed.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being made. Look in the archive history: once the server has made the archive, it can be downloaded from there. If the server was stopped or restarted meanwhile, the archive was not made.</source>
        <translation>The connection to the server was lost while the archive was being made. Look in the archive history: once the server has made the archive, it can be downloaded from there. If the server was stopped or restarted meanwhile, the archive was not made.</translation>
    </message>
    <message>
        <source>The backup folder cannot be one of the server&apos;s own folders (its media files folder, or the folders it keeps for uploads, archives and a restore&apos;s work) or lie inside one. Choose another folder.</source>
        <translation>The backup folder cannot be one of the server&apos;s own folders (its media files folder, or the folders it keeps for uploads, archives and a restore&apos;s work) or lie inside one. Choose another folder.</translation>
    </message>
</context>
<context>
    <name>BackupServiceDataSource</name>
    <message>
        <source>%1 months: %2 - %3</source>
        <translation>%1 months: %2 - %3</translation>
    </message>
    <message>
        <source>Before %1</source>
        <translation>Before %1</translation>
    </message>
    <message>
        <source>Downloaded database backup is empty.</source>
        <translation>Downloaded database backup is empty.</translation>
    </message>
    <message>
        <source>Database backup verification failed; the incomplete file was discarded.</source>
        <translation>Database backup verification failed; the incomplete file was discarded.</translation>
    </message>
    <message>
        <source>The selected backup target already exists.</source>
        <translation>The selected backup target already exists.</translation>
    </message>
    <message>
        <source>Unable to save database backup to the selected directory.</source>
        <translation>Unable to save database backup to the selected directory.</translation>
    </message>
    <message>
        <source>Archive verification failed. Please retry the download from archive history.</source>
        <translation>Archive verification failed. Please retry the download from archive history.</translation>
    </message>
    <message>
        <source>The selected archive target already exists.</source>
        <translation>The selected archive target already exists.</translation>
    </message>
    <message>
        <source>Unable to save archive file to the selected directory.</source>
        <translation>Unable to save archive file to the selected directory.</translation>
    </message>
    <message>
        <source>The database backup could not be stored on this PC. %1</source>
        <translation>The database backup could not be stored on this PC. %1</translation>
    </message>
    <message>
        <source>The archive could not be stored on this PC. %1</source>
        <translation>The archive could not be stored on this PC. %1</translation>
    </message>
</context>
<context>
    <name>BindingAutoPromptService</name>
    <message>
        <source>Device Pairing</source>
        <translation>Device Pairing</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: %3

Bind this device to this PC?</source>
        <translation>Product: %1
SSID / Device ID: %2
Connection: %3

Bind this device to this PC?</translation>
    </message>
    <message>
        <source>NMB-100 Eye Imaging Camera</source>
        <translation>NMB-100 Eye Imaging Camera</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Bind</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: Bluetooth

Bind this device to this PC?</source>
        <translation>Product: %1
SSID / Device ID: %2
Connection: Bluetooth

Bind this device to this PC?</translation>
    </message>
    <message>
        <source>PLX-100 Pellix Lighting Module</source>
        <translation>PLX-100 Pellix Lighting Module</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Device Binding</translation>
    </message>
    <message>
        <source>Device bound successfully.</source>
        <translation>Device bound successfully.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Device binding failed.</translation>
    </message>
</context>
<context>
    <name>BindingModuleHost</name>
    <message>
        <source>Device Binding</source>
        <translation>Device Binding</translation>
    </message>
    <message>
        <source>This NMB device does not provide a stable device ID. Update the device firmware before binding.</source>
        <translation>This NMB device does not provide a stable device ID. Update the device firmware before binding.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>This PC already has a device of this type bound. Unbind it first.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Device binding failed.</translation>
    </message>
    <message>
        <source>Unbind Device</source>
        <translation>Unbind Device</translation>
    </message>
    <message>
        <source>Are you sure you want to unbind device &quot;%1&quot;?</source>
        <translation>Are you sure you want to unbind device &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Unbind</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Device unbinding failed.</translation>
    </message>
</context>
<context>
    <name>BindingServiceDataSource</name>
    <message>
        <source>Another request is in progress. Please try again.</source>
        <translation>Another request is in progress. Please try again.</translation>
    </message>
    <message>
        <source>Failed to load bindings.</source>
        <translation>Failed to load bindings.</translation>
    </message>
    <message>
        <source>Failed to load devices.</source>
        <translation>Failed to load devices.</translation>
    </message>
    <message>
        <source>Failed to query binding status.</source>
        <translation>Failed to query binding status.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Device binding failed.</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Device unbinding failed.</translation>
    </message>
    <message>
        <source>Failed to update the last connected time.</source>
        <translation>Failed to update the last connected time.</translation>
    </message>
</context>
<context>
    <name>BirthDateEdit</name>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>YYYY-MM-DD</translation>
    </message>
</context>
<context>
    <name>CableDataSyncWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Data Sync Setting</translation>
    </message>
    <message>
        <source>Step 1</source>
        <translation>Step 1</translation>
    </message>
    <message>
        <source>Cable Data Sync (Android only)</source>
        <translation>Cable Data Sync (Android only)</translation>
    </message>
    <message>
        <source>Sync data via USB cable
Suitable for unstable or no Wi-Fi network
The phone connects directly to the device</source>
        <translation>Sync data via USB cable
Suitable for unstable or no Wi-Fi network
The phone connects directly to the device</translation>
    </message>
    <message>
        <source>Cable Data Sync</source>
        <translation>Cable Data Sync</translation>
    </message>
    <message>
        <source>Please turn on the device and connect it to the computer using the original data cable.</source>
        <translation>Please turn on the device and connect it to the computer using the original data cable.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CaptureCoordinator</name>
    <message>
        <source>Failed to prepare exam for capture.</source>
        <translation>Failed to prepare exam for capture.</translation>
    </message>
    <message>
        <source>Failed to prepare exam for description.</source>
        <translation>Failed to prepare exam for description.</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>No capture content to save.</translation>
    </message>
    <message>
        <source>The video could not be stored. Free some disk space and record it again.</source>
        <translation>The video could not be stored. Free some disk space and record it again.</translation>
    </message>
</context>
<context>
    <name>CaptureLightCoordinator</name>
    <message>
        <source>White light is unavailable in Meibo mode.</source>
        <translation>White light is unavailable in Meibo mode.</translation>
    </message>
    <message>
        <source>PLX-100 Unavailable</source>
        <translation>PLX-100 Unavailable</translation>
    </message>
</context>
<context>
    <name>CaptureLivePanel</name>
    <message>
        <source>Please bind the Nimbrel device before capture.</source>
        <translation>Please bind the Nimbrel device before capture.</translation>
    </message>
    <message>
        <source>The bound Nimbrel device is unavailable</source>
        <translation>The bound Nimbrel device is unavailable</translation>
    </message>
    <message>
        <source>Nimbrel preview unavailable</source>
        <translation>Nimbrel preview unavailable</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Preview unavailable</translation>
    </message>
    <message>
        <source>Video preview unavailable</source>
        <translation>Video preview unavailable</translation>
    </message>
</context>
<context>
    <name>CaptureMediaDecoration</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CapturePlxLightPolicy</name>
    <message>
        <source>Failed to connect to the PLX-100 lighting module. The infrared light cannot be turned on. Please turn on the PLX-100 and select Meibo mode again.</source>
        <translation>Failed to connect to the PLX-100 lighting module. The infrared light cannot be turned on. Please turn on the PLX-100 and select Meibo mode again.</translation>
    </message>
</context>
<context>
    <name>CaptureSaveChoiceDialog</name>
    <message>
        <source>Image process</source>
        <translation>Image process</translation>
    </message>
    <message>
        <source>Save as new patient</source>
        <translation>Save as new patient</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Save to existing patient</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CaptureSaveProgressDialog</name>
    <message>
        <source>Saving images</source>
        <translation>Saving images</translation>
    </message>
    <message>
        <source>Saving images...</source>
        <translation>Saving images...</translation>
    </message>
</context>
<context>
    <name>CaptureSessionMediaList</name>
    <message>
        <source>Captured image</source>
        <translation>Captured image</translation>
    </message>
</context>
<context>
    <name>CaptureUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>Are you sure you want to delete the selected media?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Select a grade to save.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Failed to save the analysis. Please try again.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Analysis saved successfully.</translation>
    </message>
    <message>
        <source>A Pellix lighting module is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>A Pellix lighting module is connected but not bound to this PC.

Open Device Binding to bind it?</translation>
    </message>
    <message>
        <source>A Nimbrel camera and a Pellix lighting module are connected but not bound to this PC.

Open Device Binding to bind them?</source>
        <translation>A Nimbrel camera and a Pellix lighting module are connected but not bound to this PC.

Open Device Binding to bind them?</translation>
    </message>
    <message>
        <source>A Nimbrel camera is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>A Nimbrel camera is connected but not bound to this PC.

Open Device Binding to bind it?</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Device Binding</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Bind</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Record Video</translation>
    </message>
    <message>
        <source>The video could not be recorded. Check the live picture of the camera and record again.</source>
        <translation>The video could not be recorded. Check the live picture of the camera and record again.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the recording for %1 started at %2. The recording was ended; the video up to then is stored.</source>
        <translation>The camera picture was lost during the recording for %1 started at %2. The recording was ended; the video up to then is stored.</translation>
    </message>
    <message>
        <source>Capture Image</source>
        <translation>Capture Image</translation>
    </message>
    <message>
        <source>The still could not be taken: the camera is not connected or does not answer. Check the camera&apos;s connection and try again.</source>
        <translation>The still could not be taken: the camera is not connected or does not answer. Check the camera&apos;s connection and try again.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the quick capture&apos;s recording started at %1. The recording was ended; the video up to then is stored.</source>
        <translation>The camera picture was lost during the quick capture&apos;s recording started at %1. The recording was ended; the video up to then is stored.</translation>
    </message>
    <message>
        <source>The still could not be stored on this PC&apos;s disk. Free some disk space and take it again.</source>
        <translation>The still could not be stored on this PC&apos;s disk. Free some disk space and take it again.</translation>
    </message>
    <message>
        <source>The video could not be stored on this PC&apos;s disk. Free some disk space and record it again.</source>
        <translation>The video could not be stored on this PC&apos;s disk. Free some disk space and record it again.</translation>
    </message>
</context>
<context>
    <name>ClinicMediaToolHost</name>
    <message>
        <source>OS</source>
        <translation>OS</translation>
    </message>
    <message>
        <source>OD</source>
        <translation>OD</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>TBUT:</source>
        <translation>TBUT:</translation>
    </message>
    <message>
        <source>%1S</source>
        <translation>%1S</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Pencil</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>MeiboScale</source>
        <translation>MeiboScale</translation>
    </message>
    <message>
        <source>Sync compare views</source>
        <translation>Sync compare views</translation>
    </message>
    <message>
        <source>1x1 compare</source>
        <translation>1x1 compare</translation>
    </message>
    <message>
        <source>2x2 compare</source>
        <translation>2x2 compare</translation>
    </message>
    <message>
        <source>Compare tools</source>
        <translation>Compare tools</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Recording stopped because the maximum duration of %1 minutes was reached.</source>
        <translation>Recording stopped because the maximum duration of %1 minutes was reached.</translation>
    </message>
    <message>
        <source>Re-Scale!</source>
        <translation>Re-Scale!</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Select Color</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Upper</translation>
    </message>
    <message>
        <source>Slit</source>
        <translation>Slit</translation>
    </message>
    <message>
        <source>Diffusion</source>
        <translation>Diffusion</translation>
    </message>
    <message>
        <source>Meibo</source>
        <translation>Meibo</translation>
    </message>
</context>
<context>
    <name>ClinicPatientHeaderController</name>
    <message>
        <source>Female</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Not Specified</translation>
    </message>
</context>
<context>
    <name>ClinicPopupOrchestrator</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Save the capture to a patient before adding it to favorites.</source>
        <translation>Save the capture to a patient before adding it to favorites.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Do you want to remove this case from favorites list?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>All data under this examination will be deleted permanently. Make sure you want to continue deleting?</source>
        <translation>All data under this examination will be deleted permanently. Make sure you want to continue deleting?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Please select a patient first.</source>
        <translation>Please select a patient first.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>There is no progression data.</source>
        <translation>There is no progression data.</translation>
    </message>
    <message>
        <source>There is no exam image to print.</source>
        <translation>There is no exam image to print.</translation>
    </message>
</context>
<context>
    <name>ClinicQuickCaptureFlow</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>No capture content to save.</translation>
    </message>
</context>
<context>
    <name>ClinicView</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Device connection failed</source>
        <translation>Device connection failed</translation>
    </message>
    <message>
        <source>Please try again after connecting Nimbrel.</source>
        <translation>Please try again after connecting Nimbrel.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Failed to save capture content. Please retry before leaving.</source>
        <translation>Failed to save capture content. Please retry before leaving.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Failed to load patient detail</source>
        <translation>Failed to load patient detail</translation>
    </message>
    <message>
        <source>Patient screen: no additional display</source>
        <translation>Patient screen: no additional display</translation>
    </message>
    <message>
        <source>Patient screen: available, sync off</source>
        <translation>Patient screen: available, sync off</translation>
    </message>
    <message>
        <source>Patient screen: syncing</source>
        <translation>Patient screen: syncing</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Patient Screen</translation>
    </message>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>Patient Screen is not available.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>112456</source>
        <translation>112456</translation>
    </message>
    <message>
        <source>Patient education</source>
        <translation>Patient education</translation>
    </message>
    <message>
        <source>Patient screen</source>
        <translation>Patient screen</translation>
    </message>
    <message>
        <source>Edit patient</source>
        <translation>Edit patient</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Save to existing patient</translation>
    </message>
    <message>
        <source>Save to new patient</source>
        <translation>Save to new patient</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>New examination</source>
        <translation>New examination</translation>
    </message>
    <message>
        <source>Exam list</source>
        <translation>Exam list</translation>
    </message>
    <message>
        <source>Text diagnosis</source>
        <translation>Text diagnosis</translation>
    </message>
    <message>
        <source>Voice diagnosis</source>
        <translation>Voice diagnosis</translation>
    </message>
    <message>
        <source>TBUT progression</source>
        <translation>TBUT progression</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favorite</translation>
    </message>
    <message>
        <source>Use the arrow keys: ← or ↑ for the previous page, → or ↓ for the next page.</source>
        <translation>Use the arrow keys: ← or ↑ for the previous page, → or ↓ for the next page.</translation>
    </message>
    <message>
        <source>Patient closed</source>
        <translation>Patient closed</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, and the patient that was open is not in them. The patient has been closed.</source>
        <translation>The server&apos;s data were replaced, and the patient that was open is not in them. The patient has been closed.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>This exam no longer exists. The text conclusion typed for it was not kept.</source>
        <translation>This exam no longer exists. The text conclusion typed for it was not kept.</translation>
    </message>
</context>
<context>
    <name>CommonAudioManager</name>
    <message>
        <source>Speaker is unavailable</source>
        <translation>Speaker is unavailable</translation>
    </message>
    <message>
        <source>Selected speaker is unavailable</source>
        <translation>Selected speaker is unavailable</translation>
    </message>
    <message>
        <source>Cannot open speaker test audio</source>
        <translation>Cannot open speaker test audio</translation>
    </message>
    <message>
        <source>Cannot start speaker test</source>
        <translation>Cannot start speaker test</translation>
    </message>
</context>
<context>
    <name>CommonExamList</name>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CommonMessageBox</name>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupModuleHost</name>
    <message>
        <source>Select Export Directory</source>
        <translation>Select Export Directory</translation>
    </message>
    <message>
        <source>Select Import File</source>
        <translation>Select Import File</translation>
    </message>
    <message>
        <source>Backup Files (*.zip *.qrdb);;All Files (*.*)</source>
        <translation>Backup Files (*.zip *.qrdb);;All Files (*.*)</translation>
    </message>
    <message>
        <source>Import Database</source>
        <translation>Import Database</translation>
    </message>
    <message>
        <source>Import pre-check failed. The backup must be a non-empty file and the database directory must be writable with at least %1 free (%2 available).</source>
        <translation>Import pre-check failed. The backup must be a non-empty file and the database directory must be writable with at least %1 free (%2 available).</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Capacity check passed: %1 available, approximately %2 required. The imported data will overwrite the existing database. Continue?</source>
        <translation>Capacity check passed: %1 available, approximately %2 required. The imported data will overwrite the existing database. Continue?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Restarting QuorServer...</source>
        <translation>Restarting QuorServer...</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>Restart QuorServer</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>Database restored successfully! Do you want to restart Tessara?</translation>
    </message>
    <message>
        <source>The database import did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>The database import did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Restart Tessara</translation>
    </message>
    <message>
        <source>Old version data migration</source>
        <translation>Old version data migration</translation>
    </message>
    <message>
        <source>The old data in %1 will be migrated into %2. Migration clears current business data and imports the old data; the original directory is kept unchanged. Close the old Tessara / QuorServer before starting. Continue?</source>
        <translation>The old data in %1 will be migrated into %2. Migration clears current business data and imports the old data; the original directory is kept unchanged. Close the old Tessara / QuorServer before starting. Continue?</translation>
    </message>
    <message>
        <source>Tessara is migrating the old database to newest version...</source>
        <translation>Tessara is migrating the old database to newest version...</translation>
    </message>
    <message>
        <source>Tessara is packing the old database %1%...</source>
        <translation>Tessara is packing the old database %1%...</translation>
    </message>
    <message>
        <source>Import completed, but its local migration record could not be saved.</source>
        <translation>Import completed, but its local migration record could not be saved.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>Database restored successfully!</translation>
    </message>
    <message>
        <source>Data migration failed. Please try again later.</source>
        <translation>Data migration failed. Please try again later.</translation>
    </message>
    <message>
        <source>The imported data will overwrite the existing database. Continue?</source>
        <translation>The imported data will overwrite the existing database. Continue?</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupProgress</name>
    <message>
        <source>Restore database</source>
        <translation>Restore database</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Restoring &apos;%1&apos;. Please wait... This 
process may take several minutes.</source>
        <translation>Restoring &apos;%1&apos;. Please wait... This 
process may take several minutes.</translation>
    </message>
    <message>
        <source>Backup restoration completed successfully.</source>
        <translation>Backup restoration completed successfully.</translation>
    </message>
    <message>
        <source>Backup restoration failed.</source>
        <translation>Backup restoration failed.</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>Database restored successfully! Do you want to restart Tessara?</translation>
    </message>
    <message>
        <source>The database restore did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>The database restore did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</translation>
    </message>
    <message>
        <source>The database restore status could not be confirmed, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>The database restore status could not be confirmed, and QuorServer has been restarted. Do you want to restart Tessara?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Restart Tessara</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>Restart QuorServer</translation>
    </message>
</context>
<context>
    <name>DatabaseManagerWidget</name>
    <message>
        <source>Database</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Database storage</source>
        <translation>Database storage</translation>
    </message>
    <message>
        <source>Database backup</source>
        <translation>Database backup</translation>
    </message>
    <message>
        <source>Database transfer</source>
        <translation>Database transfer</translation>
    </message>
    <message>
        <source>Database archive</source>
        <translation>Database archive</translation>
    </message>
    <message>
        <source>Database storage path</source>
        <translation>Database storage path</translation>
    </message>
    <message>
        <source>Select the folder</source>
        <translation>Select the folder</translation>
    </message>
    <message>
        <source>Automatic database backup storage path</source>
        <translation>Automatic database backup storage path</translation>
    </message>
    <message>
        <source>Loading automatic backup settings...</source>
        <translation>Loading automatic backup settings...</translation>
    </message>
    <message>
        <source>*This release creates and restores full backups only.</source>
        <translation>*This release creates and restores full backups only.</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Backup name</source>
        <translation>Backup name</translation>
    </message>
    <message>
        <source>Backup type</source>
        <translation>Backup type</translation>
    </message>
    <message>
        <source>Create time</source>
        <translation>Create time</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Export database</source>
        <translation>Export database</translation>
    </message>
    <message>
        <source>Import database</source>
        <translation>Import database</translation>
    </message>
    <message>
        <source>Create Archive</source>
        <translation>Create Archive</translation>
    </message>
    <message>
        <source>Archive examinations older than:</source>
        <translation>Archive examinations older than:</translation>
    </message>
    <message>
        <source>24 months</source>
        <translation>24 months</translation>
    </message>
    <message>
        <source>36 months</source>
        <translation>36 months</translation>
    </message>
    <message>
        <source>60 months</source>
        <translation>60 months</translation>
    </message>
    <message>
        <source>Archive location</source>
        <translation>Archive location</translation>
    </message>
    <message>
        <source>Analyzing archive data...</source>
        <translation>Analyzing archive data...</translation>
    </message>
    <message>
        <source>Scanning examinations</source>
        <translation>Scanning examinations</translation>
    </message>
    <message>
        <source>Calculating archive size</source>
        <translation>Calculating archive size</translation>
    </message>
    <message>
        <source>Generating archive information</source>
        <translation>Generating archive information</translation>
    </message>
    <message>
        <source>Checking storage location</source>
        <translation>Checking storage location</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Start Archive</translation>
    </message>
    <message>
        <source>Archive History</source>
        <translation>Archive History</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Exams</source>
        <translation>Exams</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Database Manager</source>
        <translation>Database Manager</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>The operation failed.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Default backups directory next to the database</source>
        <translation>Default backups directory next to the database</translation>
    </message>
    <message>
        <source>Select backup directory</source>
        <translation>Select backup directory</translation>
    </message>
    <message>
        <source>Select database directory</source>
        <translation>Select database directory</translation>
    </message>
    <message>
        <source>Preparing to copy database...</source>
        <translation>Preparing to copy database...</translation>
    </message>
    <message>
        <source>Database transfer successfully</source>
        <translation>Database transfer successfully</translation>
    </message>
    <message>
        <source>Database transfer failed</source>
        <translation>Database transfer failed</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>Incremental (not restorable)</source>
        <translation>Incremental (not restorable)</translation>
    </message>
    <message>
        <source>Restore backup</source>
        <translation>Restore backup</translation>
    </message>
    <message>
        <source>Incremental backups cannot be restored in this release.</source>
        <translation>Incremental backups cannot be restored in this release.</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Restore Backup</translation>
    </message>
    <message>
        <source>Restore pre-check failed. Required space: %1; available space: %2. The target database directory must be writable and have enough free space.</source>
        <translation>Restore pre-check failed. Required space: %1; available space: %2. The target database directory must be writable and have enough free space.</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Capacity check: sufficient (%2 available, approximately %3 required).
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>Are you sure you want to restore the backup: &apos;%1&apos;?
Capacity check: sufficient (%2 available, approximately %3 required).
Please note, this will overwrite any existing data. The restoration process may take several minutes.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>No examinations are available for archiving</source>
        <translation>No examinations are available for archiving</translation>
    </message>
    <message>
        <source>Archive examinations before: %1</source>
        <translation>Archive examinations before: %1</translation>
    </message>
    <message>
        <source>Analysis complete</source>
        <translation>Analysis complete</translation>
    </message>
    <message>
        <source>No examinations are available for archiving.</source>
        <translation>No examinations are available for archiving.</translation>
    </message>
    <message>
        <source>Select archive directory</source>
        <translation>Select archive directory</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Please select an archive location.</source>
        <translation>Please select an archive location.</translation>
    </message>
    <message>
        <source>Archive failed. Please close and try again.</source>
        <translation>Archive failed. Please close and try again.</translation>
    </message>
    <message>
        <source>Open archive folder</source>
        <translation>Open archive folder</translation>
    </message>
    <message>
        <source>Retry archive download</source>
        <translation>Retry archive download</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Copy password</source>
        <translation>Copy password</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>Database files copy is in progress, please wait…</source>
        <translation>Database files copy is in progress, please wait…</translation>
    </message>
    <message>
        <source>; failed to restart the original database service</source>
        <translation>; failed to restart the original database service</translation>
    </message>
    <message>
        <source>The source database directory is empty</source>
        <translation>The source database directory is empty</translation>
    </message>
    <message>
        <source>Failed to stop the database service</source>
        <translation>Failed to stop the database service</translation>
    </message>
    <message>
        <source>Counting files...</source>
        <translation>Counting files...</translation>
    </message>
    <message>
        <source>Failed to create target database directory</source>
        <translation>Failed to create target database directory</translation>
    </message>
    <message>
        <source>Failed to copy database file: %1</source>
        <translation>Failed to copy database file: %1</translation>
    </message>
    <message>
        <source>Database verification failed after copying</source>
        <translation>Database verification failed after copying</translation>
    </message>
    <message>
        <source>Failed to start the database service with the new path</source>
        <translation>Failed to start the database service with the new path</translation>
    </message>
    <message>
        <source>The archive was saved to %1</source>
        <translation>The archive was saved to %1</translation>
    </message>
    <message>
        <source>The archive download failed.</source>
        <translation>The archive download failed.</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>The backup failed.</source>
        <translation>The backup failed.</translation>
    </message>
    <message>
        <source>Only a completed backup can be restored.</source>
        <translation>Only a completed backup can be restored.</translation>
    </message>
    <message>
        <source>The database is kept on the server PC; it can be moved there only.</source>
        <translation>The database is kept on the server PC; it can be moved there only.</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 B</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>Are you sure you want to restore the backup: &apos;%1&apos;?
Please note, this will overwrite any existing data. The restoration process may take several minutes.</translation>
    </message>
</context>
<context>
    <name>DeviceBindingWidget</name>
    <message>
        <source>Device Binding</source>
        <translation>Device Binding</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Manage devices bound to this Tessara. Bound devices will be connected automatically when available.</source>
        <translation>Manage devices bound to this Tessara. Bound devices will be connected automatically when available.</translation>
    </message>
    <message>
        <source>PLX-100 Pellix</source>
        <translation>PLX-100 Pellix</translation>
    </message>
    <message>
        <source>NMB-100 Nimbrel</source>
        <translation>NMB-100 Nimbrel</translation>
    </message>
    <message>
        <source>Available Devices</source>
        <translation>Available Devices</translation>
    </message>
    <message>
        <source>Device SSID</source>
        <translation>Device SSID</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Last connected</source>
        <translation>Last connected</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>No device available</source>
        <translation>No device available</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Unavailable</translation>
    </message>
    <message>
        <source>Bound</source>
        <translation>Bound</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Unbind</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Bind</translation>
    </message>
</context>
<context>
    <name>DeviceFirmwareInfo</name>
    <message>
        <source>Unknown Device</source>
        <translation>Unknown Device</translation>
    </message>
</context>
<context>
    <name>DeviceWifiLocalSuccessWidget</name>
    <message>
        <source>Tessara</source>
        <translation>Tessara</translation>
    </message>
    <message>
        <source>Data Sync Setting</source>
        <translation>Data Sync Setting</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please unplug the device and restart it. The power indicator will flash rapidly for about 20 seconds during Wi-Fi setup. Afterward, a network named “%1” will become visible in your phone’s Wi-Fi list. To use the &quot;Cable Data Sync.&quot; mode, connect to this network and enter the password: %2.</source>
        <translation>Please unplug the device and restart it. The power indicator will flash rapidly for about 20 seconds during Wi-Fi setup. Afterward, a network named “%1” will become visible in your phone’s Wi-Fi list. To use the &quot;Cable Data Sync.&quot; mode, connect to this network and enter the password: %2.</translation>
    </message>
</context>
<context>
    <name>DeviceWifiMessage</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Data Sync Setting</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Data Sync Setting is in progress, please wait...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DeviceWifiResetWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Data Sync Setting</translation>
    </message>
    <message>
        <source>Step 2</source>
        <translation>Step 2</translation>
    </message>
    <message>
        <source>Please select the device to be used out of the office</source>
        <translation>Please select the device to be used out of the office</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Data Sync Setting is in progress, please wait...</translation>
    </message>
    <message>
        <source>Unsupported device</source>
        <translation>Unsupported device</translation>
    </message>
    <message>
        <source>Data Sync Setting succeeded. Please restart the device and Tessara App in the phone.</source>
        <translation>Data Sync Setting succeeded. Please restart the device and Tessara App in the phone.</translation>
    </message>
    <message>
        <source>Data Sync Setting timeout. Please try again.</source>
        <translation>Data Sync Setting timeout. Please try again.</translation>
    </message>
    <message>
        <source>Tessara is transferring the “Cable Data Sync configuration to the device. Please wait...</source>
        <translation>Tessara is transferring the “Cable Data Sync configuration to the device. Please wait...</translation>
    </message>
    <message>
        <source>Failed to transfer the “Cable Data Sync configuration to the device. Please try again.</source>
        <translation>Failed to transfer the “Cable Data Sync configuration to the device. Please try again.</translation>
    </message>
    <message>
        <source>The device refused to switch to its own network.</source>
        <translation>The device refused to switch to its own network.</translation>
    </message>
    <message>
        <source>The device did not answer on the network.</source>
        <translation>The device did not answer on the network.</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>The device answered with error %1.</translation>
    </message>
    <message>
        <source>Data Sync Setting failed: %1 Please try again.</source>
        <translation>Data Sync Setting failed: %1 Please try again.</translation>
    </message>
    <message>
        <source>its Wi-Fi service (NetworkManager) is not running</source>
        <translation>its Wi-Fi service (NetworkManager) is not running</translation>
    </message>
    <message>
        <source>no Wi-Fi adapter was found</source>
        <translation>no Wi-Fi adapter was found</translation>
    </message>
    <message>
        <source>its Wi-Fi adapter is switched off or not managed by the system</source>
        <translation>its Wi-Fi adapter is switched off or not managed by the system</translation>
    </message>
    <message>
        <source>This PC has no usable Wi-Fi adapter: %1. The device cannot be set up over the network; use Cable Data Sync instead, with the device connected to this PC by its USB cable.</source>
        <translation>This PC has no usable Wi-Fi adapter: %1. The device cannot be set up over the network; use Cable Data Sync instead, with the device connected to this PC by its USB cable.</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateEditor</name>
    <message>
        <source>Diagnostic Template</source>
        <translation>Diagnostic Template</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>Diagnostic type</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateList</name>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>Diagnostic type</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Diagnostic Template List</source>
        <translation>Diagnostic Template List</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>search code,type,description</source>
        <translation>search code,type,description</translation>
    </message>
    <message>
        <source>New template</source>
        <translation>New template</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>/</source>
        <translation>/</translation>
    </message>
</context>
<context>
    <name>EditConflictDialog</name>
    <message>
        <source>(empty)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>Changed on another workstation</source>
        <translation>Changed on another workstation</translation>
    </message>
    <message>
        <source>Another workstation saved a change while you were editing. Choose what to keep.</source>
        <translation>Another workstation saved a change while you were editing. Choose what to keep.</translation>
    </message>
    <message>
        <source>Other workstation</source>
        <translation>Other workstation</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Yours</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Keep mine</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Take theirs</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Keep both</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>EducationCatalogDialog</name>
    <message>
        <source>No education materials.</source>
        <translation>No education materials.</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>Patient Education</source>
        <translation>Patient Education</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Dry Eye</source>
        <translation>Dry Eye</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>File temporarily unavailable</translation>
    </message>
</context>
<context>
    <name>EducationContinueBar</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>EducationCoordinator</name>
    <message>
        <source>Patient Education</source>
        <translation>Patient Education</translation>
    </message>
    <message>
        <source>The Patient Education catalog could not be loaded. Please check the server connection.</source>
        <translation>The Patient Education catalog could not be loaded. Please check the server connection.</translation>
    </message>
    <message>
        <source>Please upgrade the local server to view the Patient Education catalog.</source>
        <translation>Please upgrade the local server to view the Patient Education catalog.</translation>
    </message>
    <message>
        <source>The cached Patient Education catalog is shown. Upgrade the local server to refresh it.</source>
        <translation>The cached Patient Education catalog is shown. Upgrade the local server to refresh it.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>File temporarily unavailable</translation>
    </message>
</context>
<context>
    <name>EducationCoverPage</name>
    <message>
        <source>Patient name</source>
        <translation>Patient name</translation>
    </message>
    <message>
        <source>Examination date</source>
        <translation>Examination date</translation>
    </message>
</context>
<context>
    <name>EducationPhotoLoader</name>
    <message>
        <source>The selected photos are invalid. Please select them again.</source>
        <translation>The selected photos are invalid. Please select them again.</translation>
    </message>
    <message>
        <source>Unable to load photo: %1</source>
        <translation>Unable to load photo: %1</translation>
    </message>
</context>
<context>
    <name>EducationPhotoPageWidget</name>
    <message>
        <source>Right Eye</source>
        <translation>Right Eye</translation>
    </message>
    <message>
        <source>Left Eye</source>
        <translation>Left Eye</translation>
    </message>
</context>
<context>
    <name>EducationPresentation</name>
    <message>
        <source>The Patient Education template is incompatible. Please update the content.</source>
        <translation>The Patient Education template is incompatible. Please update the content.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>File temporarily unavailable</translation>
    </message>
</context>
<context>
    <name>EducationSelection</name>
    <message>
        <source>The patient has changed. Please open Patient Education again.</source>
        <translation>The patient has changed. Please open Patient Education again.</translation>
    </message>
    <message>
        <source>The selected photos do not match the current patient. Please select them again.</source>
        <translation>The selected photos do not match the current patient. Please select them again.</translation>
    </message>
    <message>
        <source>Please correct the examination date for photo: %1</source>
        <translation>Please correct the examination date for photo: %1</translation>
    </message>
</context>
<context>
    <name>EducationViewerWidget</name>
    <message>
        <source>Unable to display the selected content. Please open Patient Education again.</source>
        <translation>Unable to display the selected content. Please open Patient Education again.</translation>
    </message>
    <message>
        <source>Preparing Patient Education...</source>
        <translation>Preparing Patient Education...</translation>
    </message>
</context>
<context>
    <name>ExamAudioDescription</name>
    <message>
        <source>Audio Description</source>
        <translation>Audio Description</translation>
    </message>
    <message>
        <source>%1
Active microphone: %2
Continue?</source>
        <translation>%1
Active microphone: %2
Continue?</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>Failed to start audio recording. Please check your microphone settings.</source>
        <translation>Failed to start audio recording. Please check your microphone settings.</translation>
    </message>
    <message>
        <source>Recording Error</source>
        <translation>Recording Error</translation>
    </message>
    <message>
        <source>Audio recording failed: %1</source>
        <translation>Audio recording failed: %1</translation>
    </message>
    <message>
        <source>Recording interrupted</source>
        <translation>Recording interrupted</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>click microphone to start audio recording</source>
        <translation>click microphone to start audio recording</translation>
    </message>
    <message>
        <source>Delete Audio</source>
        <translation>Delete Audio</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this audio file?</source>
        <translation>Are you sure you want to delete this audio file?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The microphone&apos;s sound was interrupted, and the recording ended. What was recorded is not kept. Record the note again.</source>
        <translation>The microphone&apos;s sound was interrupted, and the recording ended. What was recorded is not kept. Record the note again.</translation>
    </message>
</context>
<context>
    <name>ExamCoordinator</name>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Failed to import images.</source>
        <translation>Failed to import images.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Failed to save media file.</source>
        <translation>Failed to save media file.</translation>
    </message>
    <message>
        <source>Exam use cases are unavailable</source>
        <translation>Exam use cases are unavailable</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Patient is empty</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Failed to save the text conclusion. Please try again.</source>
        <translation>Failed to save the text conclusion. Please try again.</translation>
    </message>
    <message>
        <source>Failed to save the audio conclusion. Please try again.</source>
        <translation>Failed to save the audio conclusion. Please try again.</translation>
    </message>
    <message>
        <source>Failed to save the change. Please try again.</source>
        <translation>Failed to save the change. Please try again.</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Failed to save the analysis. Please try again.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Analysis saved successfully.</translation>
    </message>
    <message>
        <source>This historical result cannot be updated without its clean render source. Please analyze the original image again and save a new result.</source>
        <translation>This historical result cannot be updated without its clean render source. Please analyze the original image again and save a new result.</translation>
    </message>
    <message>
        <source>Failed to download the clean render source. Please try again.</source>
        <translation>Failed to download the clean render source. Please try again.</translation>
    </message>
</context>
<context>
    <name>ExamDescription</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Diabetes mellitus</source>
        <translation>Diabetes mellitus</translation>
    </message>
    <message>
        <source>Degeneration of macula and posterior pole</source>
        <translation>Degeneration of macula and posterior pole</translation>
    </message>
    <message>
        <source>Save current description as a diagnostic template</source>
        <translation>Save current description as a diagnostic template</translation>
    </message>
    <message>
        <source>Select Template</source>
        <translation>Select Template</translation>
    </message>
</context>
<context>
    <name>ExamDeviceSelector</name>
    <message>
        <source>Device select</source>
        <translation>Device select</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>Orvanta</source>
        <translation>Orvanta</translation>
    </message>
    <message>
        <source>Corbelle</source>
        <translation>Corbelle</translation>
    </message>
</context>
<context>
    <name>ExamFavoriteDescription</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Favorites description</translation>
    </message>
    <message>
        <source>Please enter a brief description for this favorite.</source>
        <translation>Please enter a brief description for this favorite.</translation>
    </message>
    <message>
        <source>Favorites description %1</source>
        <translation>Favorites description %1</translation>
    </message>
</context>
<context>
    <name>ExamHeaderText</name>
    <message>
        <source>Device: %1</source>
        <translation>Device: %1</translation>
    </message>
</context>
<context>
    <name>ExamImageViewer</name>
    <message>
        <source>Examine on: %1</source>
        <translation>Examine on: %1</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Preview unavailable</translation>
    </message>
</context>
<context>
    <name>ExamMediaSession</name>
    <message>
        <source>This historical result cannot be updated without its clean render source.</source>
        <translation>This historical result cannot be updated without its clean render source.</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Select a grade to save.</translation>
    </message>
</context>
<context>
    <name>ExamMediaViewer</name>
    <message>
        <source>No images available</source>
        <translation>No images available</translation>
    </message>
</context>
<context>
    <name>ExamTbutReport</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>TBUT Progression Report</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportFirstPage</name>
    <message>
        <source>Female</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Not Specified</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>TBUT Progression Report</translation>
    </message>
    <message>
        <source>TBUT Progression</source>
        <translation>TBUT Progression</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Examination Date</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportPage</name>
    <message>
        <source>OS(L)</source>
        <translation>OS(L)</translation>
    </message>
    <message>
        <source>OD(R)</source>
        <translation>OD(R)</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Report date: %1</translation>
    </message>
    <message>
        <source>TBUT(S)</source>
        <translation>TBUT(S)</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Examination Date</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportViewer</name>
    <message>
        <source>Generating PDF</source>
        <translation>Generating PDF</translation>
    </message>
    <message>
        <source>Preparing document for export...</source>
        <translation>Preparing document for export...</translation>
    </message>
    <message>
        <source>Rendering page %1 of %2...</source>
        <translation>Rendering page %1 of %2...</translation>
    </message>
    <message>
        <source>PDF generation completed!</source>
        <translation>PDF generation completed!</translation>
    </message>
    <message>
        <source>PDF generation failed!</source>
        <translation>PDF generation failed!</translation>
    </message>
</context>
<context>
    <name>ExamUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>Are you sure you want to delete the selected media?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Select an exam before importing media.</source>
        <translation>Select an exam before importing media.</translation>
    </message>
    <message>
        <source>Import Media</source>
        <translation>Import Media</translation>
    </message>
    <message>
        <source>Media (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</source>
        <translation>Media (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</translation>
    </message>
    <message>
        <source>Choose Download Folder</source>
        <translation>Choose Download Folder</translation>
    </message>
</context>
<context>
    <name>ExamVideoViewer</name>
    <message>
        <source>Preview unavailable</source>
        <translation>Preview unavailable</translation>
    </message>
</context>
<context>
    <name>ExamnationList</name>
    <message>
        <source>Examinations</source>
        <translation>Examinations</translation>
    </message>
</context>
<context>
    <name>ExamnationListDelegate</name>
    <message>
        <source>Device: %1</source>
        <translation>Device: %1</translation>
    </message>
</context>
<context>
    <name>EyelidGradePanel</name>
    <message>
        <source>Grade 0 ≈0%</source>
        <translation>Grade 0 ≈0%</translation>
    </message>
    <message>
        <source>Grade 1 1%~≤25%</source>
        <translation>Grade 1 1%~≤25%</translation>
    </message>
    <message>
        <source>Grade 2 26%~50%</source>
        <translation>Grade 2 26%~50%</translation>
    </message>
    <message>
        <source>Grade 3 51%~75%</source>
        <translation>Grade 3 51%~75%</translation>
    </message>
    <message>
        <source>Grade 4 &gt;75%</source>
        <translation>Grade 4 &gt;75%</translation>
    </message>
    <message>
        <source>Confirm Grade</source>
        <translation>Confirm Grade</translation>
    </message>
    <message>
        <source>Save Analysis</source>
        <translation>Save Analysis</translation>
    </message>
    <message>
        <source>Select Grade</source>
        <translation>Select Grade</translation>
    </message>
    <message>
        <source>Grade %1</source>
        <translation>Grade %1</translation>
    </message>
    <message>
        <source>Show grading reference</source>
        <translation>Show grading reference</translation>
    </message>
    <message>
        <source>Hide grading reference</source>
        <translation>Hide grading reference</translation>
    </message>
</context>
<context>
    <name>FavoriteCoordinator</name>
    <message>
        <source>Favorite operation is unavailable</source>
        <translation>Favorite operation is unavailable</translation>
    </message>
</context>
<context>
    <name>FavoriteListServiceDataSource</name>
    <message>
        <source>Failed to read favorites</source>
        <translation>Failed to read favorites</translation>
    </message>
</context>
<context>
    <name>FavoriteModifyWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>please input the description of this favorite.</source>
        <translation>please input the description of this favorite.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>FavoriteWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>search description</source>
        <translation>search description</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Examination</source>
        <translation>Examination</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Favorites description</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>FirstAdministratorDialog</name>
    <message>
        <source>First administrator</source>
        <translation>First administrator</translation>
    </message>
    <message>
        <source>This PC&apos;s server has no administrator yet. Set the password of the administrator account &quot;%1&quot;: choose one, or let Tessara generate one.</source>
        <translation>This PC&apos;s server has no administrator yet. Set the password of the administrator account &quot;%1&quot;: choose one, or let Tessara generate one.</translation>
    </message>
    <message>
        <source>Choose a password</source>
        <translation>Choose a password</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Repeat password</translation>
    </message>
    <message>
        <source>Generate a password</source>
        <translation>Generate a password</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Copy this password or write it down now: it will not be shown again.</source>
        <translation>Copy this password or write it down now: it will not be shown again.</translation>
    </message>
    <message>
        <source>Create administrator</source>
        <translation>Create administrator</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The password must have at least %1 characters.</source>
        <translation>The password must have at least %1 characters.</translation>
    </message>
    <message>
        <source>The two passwords are not the same.</source>
        <translation>The two passwords are not the same.</translation>
    </message>
</context>
<context>
    <name>HospitalInfoDao</name>
    <message>
        <source>Local hospital logo is unavailable</source>
        <translation>Local hospital logo is unavailable</translation>
    </message>
    <message>
        <source>Failed to persist uploaded hospital logo</source>
        <translation>Failed to persist uploaded hospital logo</translation>
    </message>
</context>
<context>
    <name>InstructionForUseWidget</name>
    <message>
        <source>Instruction For Use</source>
        <translation>Instruction For Use</translation>
    </message>
</context>
<context>
    <name>LayeredPatientListDialog</name>
    <message>
        <source>Patient List</source>
        <translation>Patient List</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>search patient name, ID</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Add new patient</source>
        <translation>Add new patient</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Patient name</source>
        <translation>Patient name</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>Last activity</source>
        <translation>Last activity</translation>
    </message>
    <message>
        <source>Physician</source>
        <translation>Physician</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Not Specified</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>All data under this patient will be deleted permanently.
Make sure you want to continue deleting?</source>
        <translation>All data under this patient will be deleted permanently.
Make sure you want to continue deleting?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>LayeredPatientProfileDialog</name>
    <message>
        <source>Patient Profile</source>
        <translation>Patient Profile</translation>
    </message>
    <message>
        <source>Enter patient ID</source>
        <translation>Enter patient ID</translation>
    </message>
    <message>
        <source>Enter first name</source>
        <translation>Enter first name</translation>
    </message>
    <message>
        <source>Enter last name</source>
        <translation>Enter last name</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Not Specified</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>*ID</source>
        <translation>*ID</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>Birth date</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Enter additional information</source>
        <translation>Enter additional information</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Patient ID</source>
        <translation>Patient ID</translation>
    </message>
</context>
<context>
    <name>LegacyDirectoryImport</name>
    <message>
        <source>The configured old directory is unavailable: %1</source>
        <translation>The configured old directory is unavailable: %1</translation>
    </message>
    <message>
        <source>The old data directory is unavailable: %1</source>
        <translation>The old data directory is unavailable: %1</translation>
    </message>
    <message>
        <source>Select a directory containing exactly one old business database: %1</source>
        <translation>Select a directory containing exactly one old business database: %1</translation>
    </message>
    <message>
        <source>The selected directory is the current database or an installation template.</source>
        <translation>The selected directory is the current database or an installation template.</translation>
    </message>
    <message>
        <source>The old database file is empty.</source>
        <translation>The old database file is empty.</translation>
    </message>
    <message>
        <source>Cannot read source file: %1</source>
        <translation>Cannot read source file: %1</translation>
    </message>
    <message>
        <source>The source contains a directory link: %1</source>
        <translation>The source contains a directory link: %1</translation>
    </message>
    <message>
        <source>Invalid source or temporary directory.</source>
        <translation>Invalid source or temporary directory.</translation>
    </message>
    <message>
        <source>Close the old Tessara and QuorServer before importing this directory.</source>
        <translation>Close the old Tessara and QuorServer before importing this directory.</translation>
    </message>
    <message>
        <source>Cannot create temporary directory.</source>
        <translation>Cannot create temporary directory.</translation>
    </message>
    <message>
        <source>Not enough free space for the migration ZIP.</source>
        <translation>Not enough free space for the migration ZIP.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP, or source files changed. Close the old program and retry.</source>
        <translation>Cannot create migration ZIP, or source files changed. Close the old program and retry.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP: %1</source>
        <translation>Cannot create migration ZIP: %1</translation>
    </message>
</context>
<context>
    <name>LocalServerManager</name>
    <message>
        <source>This PC&apos;s local server belongs to the account &quot;%1&quot;. Tessara uses the running server as it is and does not move or restart it from this account. To start it, or to move, restore or import the clinic&apos;s database, sign in to this PC as &quot;%1&quot;.</source>
        <translation>This PC&apos;s local server belongs to the account &quot;%1&quot;. Tessara uses the running server as it is and does not move or restart it from this account. To start it, or to move, restore or import the clinic&apos;s database, sign in to this PC as &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>This server PC has no server account: its installation does not name the account that runs the clinic&apos;s local server, so Tessara starts no server from this account. Ask the clinic&apos;s IT person to name that account: run &quot;sudo dpkg-reconfigure tessara&quot; (or &quot;pkexec dpkg-reconfigure tessara&quot;) from it, or run &quot;dpkg-reconfigure tessara&quot; as root and enter the account.</source>
        <translation>This server PC has no server account: its installation does not name the account that runs the clinic&apos;s local server, so Tessara starts no server from this account. Ask the clinic&apos;s IT person to name that account: run &quot;sudo dpkg-reconfigure tessara&quot; (or &quot;pkexec dpkg-reconfigure tessara&quot;) from it, or run &quot;dpkg-reconfigure tessara&quot; as root and enter the account.</translation>
    </message>
    <message>
        <source>A program of the account &quot;%1&quot; holds the port of this PC&apos;s local server. It is not the clinic&apos;s server: Tessara starts no server there and sends it nothing, no sign-in either. Ask the administrator of this PC to end that program, then start Tessara again.</source>
        <translation>A program of the account &quot;%1&quot; holds the port of this PC&apos;s local server. It is not the clinic&apos;s server: Tessara starts no server there and sends it nothing, no sign-in either. Ask the administrator of this PC to end that program, then start Tessara again.</translation>
    </message>
    <message>
        <source>The local server of the account &quot;%1&quot; is not running, so Tessara cannot reach the clinic&apos;s data from this account. To start it, sign in to this PC as &quot;%1&quot; and start Tessara there.</source>
        <translation>The local server of the account &quot;%1&quot; is not running, so Tessara cannot reach the clinic&apos;s data from this account. To start it, sign in to this PC as &quot;%1&quot; and start Tessara there.</translation>
    </message>
</context>
<context>
    <name>LoginCoordinator</name>
    <message>
        <source>Cannot connect to the server. Please check the network and try again.</source>
        <translation>Cannot connect to the server. Please check the network and try again.</translation>
    </message>
    <message>
        <source>The account is incorrect. Please check the account and try again.</source>
        <translation>The account is incorrect. Please check the account and try again.</translation>
    </message>
    <message>
        <source>The password is incorrect. Please check the password and try again.</source>
        <translation>The password is incorrect. Please check the password and try again.</translation>
    </message>
    <message>
        <source>This account has been disabled. Please contact the administrator.</source>
        <translation>This account has been disabled. Please contact the administrator.</translation>
    </message>
    <message>
        <source>Sign-in failed (error code %1). Please try again later.</source>
        <translation>Sign-in failed (error code %1). Please try again later.</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>This account has signed in on another device of the same type.</translation>
    </message>
    <message>
        <source>The local data of this server could not be opened. Please try again or contact the administrator.</source>
        <translation>The local data of this server could not be opened. Please try again or contact the administrator.</translation>
    </message>
</context>
<context>
    <name>LoginModuleHost</name>
    <message>
        <source>Signed out</source>
        <translation>Signed out</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>This account has signed in on another device of the same type.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>LoginWidget</name>
    <message>
        <source>Tessara</source>
        <translation>Tessara</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>Forgot password?</translation>
    </message>
    <message>
        <source>For use by authorised clinic staff only.</source>
        <translation>For use by authorised clinic staff only.</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Version: %1 %2</translation>
    </message>
    <message>
        <source>Default password: </source>
        <translation>Default password: </translation>
    </message>
    <message>
        <source>Please input account.</source>
        <translation>Please input account.</translation>
    </message>
    <message>
        <source>Account cannot exceed 30 characters.</source>
        <translation>Account cannot exceed 30 characters.</translation>
    </message>
    <message>
        <source>Please input password.</source>
        <translation>Please input password.</translation>
    </message>
    <message>
        <source>Password must be at least 6 characters.</source>
        <translation>Password must be at least 6 characters.</translation>
    </message>
    <message>
        <source>Password cannot exceed 30 characters.</source>
        <translation>Password cannot exceed 30 characters.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Forgot Password</translation>
    </message>
    <message>
        <source>This account does not support self-service password reset. Please contact your system administrator for assistance.</source>
        <translation>This account does not support self-service password reset. Please contact your system administrator for assistance.</translation>
    </message>
    <message>
        <source>Server Connection</source>
        <translation>Server Connection</translation>
    </message>
    <message>
        <source>Server connection succeeded.</source>
        <translation>Server connection succeeded.</translation>
    </message>
    <message>
        <source>Server connection failed.
Please check:
• Server computer is powered on
• Network connection is available
• Server address is correct
Please try again.</source>
        <translation>Server connection failed.
Please check:
• Server computer is powered on
• Network connection is available
• Server address is correct
Please try again.</translation>
    </message>
</context>
<context>
    <name>MainContentWidget</name>
    <message>
        <source>New Patient</source>
        <translation>New Patient</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Patient List</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation>Tutorial</translation>
    </message>
    <message>
        <source>Software upgrade</source>
        <translation>Software upgrade</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Server IP: %1 · Online</source>
        <translation>Server IP: %1 · Online</translation>
    </message>
    <message>
        <source>Server IP: %1 · Offline</source>
        <translation>Server IP: %1 · Offline</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>Server IP: %1</translation>
    </message>
</context>
<context>
    <name>MainModuleHost</name>
    <message>
        <source>Quick Capture</source>
        <translation>Quick Capture</translation>
    </message>
    <message>
        <source>A quick capture was not saved when the program last ended. Its stills are shown again: save them to a patient or discard them.</source>
        <translation>A quick capture was not saved when the program last ended. Its stills are shown again: save them to a patient or discard them.</translation>
    </message>
    <message>
        <source>a patient</source>
        <translation>a patient</translation>
    </message>
    <message>
        <source>The recording for %1 started at %2 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>The recording for %1 started at %2 was cut off when the program ended. It could not be played and was removed.</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Record Video</translation>
    </message>
    <message>
        <source>The quick capture&apos;s recording started at %1 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>The quick capture&apos;s recording started at %1 was cut off when the program ended. It could not be played and was removed.</translation>
    </message>
</context>
<context>
    <name>MainTitleWidget</name>
    <message>
        <source>Patients</source>
        <translation>Patients</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>search patient name, ID</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>My account</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Storage capacity</source>
        <translation>Storage capacity</translation>
    </message>
    <message>
        <source>New Patient</source>
        <translation>New Patient</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Patient List</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>Instruction For Use</source>
        <translation>Instruction For Use</translation>
    </message>
    <message>
        <source>Check For Update</source>
        <translation>Check For Update</translation>
    </message>
    <message>
        <source>About Tessara</source>
        <translation>About Tessara</translation>
    </message>
    <message>
        <source>Data Sync Guide</source>
        <translation>Data Sync Guide</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>— GB free</source>
        <translation>— GB free</translation>
    </message>
    <message>
        <source>%1GB free</source>
        <translation>%1GB free</translation>
    </message>
    <message>
        <source>Server disconnected</source>
        <translation>Server disconnected</translation>
    </message>
    <message>
        <source>Connection to server unavailable. 
 Current operations will be stored locally and synchronized automatically once the server connection is restored.</source>
        <translation>Connection to server unavailable. 
 Current operations will be stored locally and synchronized automatically once the server connection is restored.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Are you sure to exit Tessara?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <message>
        <source>Are you sure to logout Tessara?</source>
        <translation>Are you sure to logout Tessara?</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Tessara</source>
        <translation>Tessara</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Are you sure to exit Tessara?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MediaMarks</name>
    <message>
        <source>OS</source>
        <comment>mark of the left eye painted on a picture</comment>
        <translation>OS</translation>
    </message>
    <message>
        <source>OD</source>
        <comment>mark of the right eye painted on a picture</comment>
        <translation>OD</translation>
    </message>
    <message>
        <source>U</source>
        <comment>mark of the upper eyelid painted on a picture</comment>
        <translation>U</translation>
    </message>
    <message>
        <source>L</source>
        <comment>mark of the lower eyelid painted on a picture</comment>
        <translation>L</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisService</name>
    <message>
        <source>Meibo analysis engine unavailable</source>
        <translation>Meibo analysis engine unavailable</translation>
    </message>
    <message>
        <source>Failed to read image: %1</source>
        <translation>Failed to read image: %1</translation>
    </message>
    <message>
        <source>Meibo analysis failed</source>
        <translation>Meibo analysis failed</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisText</name>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Image quality is too low to calculate the meibomian gland dropout rate. Please capture the image again.</source>
        <translation>Image quality is too low to calculate the meibomian gland dropout rate. Please capture the image again.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MeiboOverlayText</name>
    <message>
        <source>Analyzing...</source>
        <translation>Analyzing...</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Not selected</translation>
    </message>
    <message>
        <source>Estimated Gland dropout: %1</source>
        <translation>Estimated Gland dropout: %1</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Grade: %1</translation>
    </message>
</context>
<context>
    <name>MicphoneRecoderImpl</name>
    <message>
        <source>Cannot create recording file (existing files are never overwritten)</source>
        <translation>Cannot create recording file (existing files are never overwritten)</translation>
    </message>
    <message>
        <source>Recording file write failed or short write</source>
        <translation>Recording file write failed or short write</translation>
    </message>
    <message>
        <source>Recording input generation changed</source>
        <translation>Recording input generation changed</translation>
    </message>
    <message>
        <source>Cannot convert recording format</source>
        <translation>Cannot convert recording format</translation>
    </message>
    <message>
        <source>Recording reached WAV size limit</source>
        <translation>Recording reached WAV size limit</translation>
    </message>
    <message>
        <source>Cannot write or finalize WAV file</source>
        <translation>Cannot write or finalize WAV file</translation>
    </message>
    <message>
        <source>Cannot flush recording file</source>
        <translation>Cannot flush recording file</translation>
    </message>
</context>
<context>
    <name>MicrophoneCaptureService</name>
    <message>
        <source>Native audio device operation is unresponsive</source>
        <translation>Native audio device operation is unresponsive</translation>
    </message>
    <message>
        <source>Native audio device operation is unresponsive; restart the application if it does not recover</source>
        <translation>Native audio device operation is unresponsive; restart the application if it does not recover</translation>
    </message>
    <message>
        <source>Microphone disconnected by system sleep/resume</source>
        <translation>Microphone disconnected by system sleep/resume</translation>
    </message>
    <message>
        <source>Capture ingress overflow</source>
        <translation>Capture ingress overflow</translation>
    </message>
    <message>
        <source>No microphone frames for 3 seconds</source>
        <translation>No microphone frames for 3 seconds</translation>
    </message>
    <message>
        <source>Voice recognition is unresponsive; restart the application. Recording is unaffected.</source>
        <translation>Voice recognition is unresponsive; restart the application. Recording is unaffected.</translation>
    </message>
    <message>
        <source>Recording queue overflow or capture discontinuity</source>
        <translation>Recording queue overflow or capture discontinuity</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>Selected microphone is unavailable</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable; using system default</source>
        <translation>Selected microphone is unavailable; using system default</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>No microphone available</translation>
    </message>
    <message>
        <source>Microphone start failed</source>
        <translation>Microphone start failed</translation>
    </message>
    <message>
        <source>Saved microphone name is missing or ambiguous; reselect the device</source>
        <translation>Saved microphone name is missing or ambiguous; reselect the device</translation>
    </message>
    <message>
        <source>Saved speaker name is missing or ambiguous; reselect the device</source>
        <translation>Saved speaker name is missing or ambiguous; reselect the device</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>Microphone disconnected</translation>
    </message>
    <message>
        <source>Microphone selection is locked during recording or switching</source>
        <translation>Microphone selection is locked during recording or switching</translation>
    </message>
    <message>
        <source>Microphone is unavailable</source>
        <translation>Microphone is unavailable</translation>
    </message>
    <message>
        <source>Another recording is active</source>
        <translation>Another recording is active</translation>
    </message>
    <message>
        <source>Saved microphone is unavailable or ambiguous; reselect it or confirm the active fallback</source>
        <translation>Saved microphone is unavailable or ambiguous; reselect it or confirm the active fallback</translation>
    </message>
</context>
<context>
    <name>NativeCaptureBackend</name>
    <message>
        <source>The audio device could not be opened</source>
        <translation>The audio device could not be opened</translation>
    </message>
    <message>
        <source>The audio device stopped delivering data</source>
        <translation>The audio device stopped delivering data</translation>
    </message>
    <message>
        <source>The audio device ran out of data</source>
        <translation>The audio device ran out of data</translation>
    </message>
    <message>
        <source>The audio device failed</source>
        <translation>The audio device failed</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>Selected microphone is unavailable</translation>
    </message>
    <message>
        <source>The audio device offers no usable format</source>
        <translation>The audio device offers no usable format</translation>
    </message>
</context>
<context>
    <name>NetworkIpConfigService</name>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>TessaraNetworkHelper is missing. Please reinstall the complete client.</translation>
    </message>
    <message>
        <source>The IP settings request is invalid.</source>
        <translation>The IP settings request is invalid.</translation>
    </message>
    <message>
        <source>The network helper version does not match Tessara. Please reinstall the complete client.</source>
        <translation>The network helper version does not match Tessara. Please reinstall the complete client.</translation>
    </message>
    <message>
        <source>Administrator permission is required to change IP settings.</source>
        <translation>Administrator permission is required to change IP settings.</translation>
    </message>
    <message>
        <source>The system message bus (D-Bus) is unavailable.</source>
        <translation>The system message bus (D-Bus) is unavailable.</translation>
    </message>
    <message>
        <source>The selected network adapter is disconnected or unavailable.</source>
        <translation>The selected network adapter is disconnected or unavailable.</translation>
    </message>
    <message>
        <source>Virtual, VPN, device, and tunnel adapters cannot be configured here.</source>
        <translation>Virtual, VPN, device, and tunnel adapters cannot be configured here.</translation>
    </message>
    <message>
        <source>The selected network adapter was not found.</source>
        <translation>The selected network adapter was not found.</translation>
    </message>
    <message>
        <source>Failed to read the current network configuration. No changes were made.</source>
        <translation>Failed to read the current network configuration. No changes were made.</translation>
    </message>
    <message>
        <source>The IP address is already assigned to another network adapter on this computer. No changes were made.</source>
        <translation>The IP address is already assigned to another network adapter on this computer. No changes were made.</translation>
    </message>
    <message>
        <source>Failed to enable the static IP configuration.</source>
        <translation>Failed to enable the static IP configuration.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting the gateway failed.</source>
        <translation>The IP address was changed, but setting the gateway failed.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting DNS failed.</source>
        <translation>The IP address was changed, but setting DNS failed.</translation>
    </message>
    <message>
        <source>Failed to enable DHCP on the selected adapter.</source>
        <translation>Failed to enable DHCP on the selected adapter.</translation>
    </message>
    <message>
        <source>The new IP address is not usable. It may already be used by another device.</source>
        <translation>The new IP address is not usable. It may already be used by another device.</translation>
    </message>
    <message>
        <source>The system did not apply all requested IP settings.</source>
        <translation>The system did not apply all requested IP settings.</translation>
    </message>
    <message>
        <source>Failed to restore the previous network configuration.</source>
        <translation>Failed to restore the previous network configuration.</translation>
    </message>
    <message>
        <source>The network helper failed unexpectedly.</source>
        <translation>The network helper failed unexpectedly.</translation>
    </message>
    <message>
        <source>The operation is not supported by this NetworkManager version.</source>
        <translation>The operation is not supported by this NetworkManager version.</translation>
    </message>
    <message>
        <source>NetworkManager reported an unknown network configuration failure.</source>
        <translation>NetworkManager reported an unknown network configuration failure.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the subnet mask.</source>
        <translation>NetworkManager rejected the subnet mask.</translation>
    </message>
    <message>
        <source>NetworkManager rejected a network configuration parameter.</source>
        <translation>NetworkManager rejected a network configuration parameter.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the IP address.</source>
        <translation>NetworkManager rejected the IP address.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the default gateway.</source>
        <translation>NetworkManager rejected the default gateway.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the IPv4 service.</source>
        <translation>NetworkManager could not configure the IPv4 service.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the DHCP service.</source>
        <translation>NetworkManager could not configure the DHCP service.</translation>
    </message>
    <message>
        <source>NetworkManager denied access to the network adapter.</source>
        <translation>NetworkManager denied access to the network adapter.</translation>
    </message>
    <message>
        <source>The requested network configuration already exists.</source>
        <translation>The requested network configuration already exists.</translation>
    </message>
    <message>
        <source>The selected network adapter cannot be configured.</source>
        <translation>The selected network adapter cannot be configured.</translation>
    </message>
    <message>
        <source>Error code: %1.</source>
        <translation>Error code: %1.</translation>
    </message>
    <message>
        <source>Network adapter details are unavailable. Reopen IP Settings and try again.</source>
        <translation>Network adapter details are unavailable. Reopen IP Settings and try again.</translation>
    </message>
    <message>
        <source>IP settings applied and verified.</source>
        <translation>IP settings applied and verified.</translation>
    </message>
    <message>
        <source>Administrator permission was canceled. No changes were made.</source>
        <translation>Administrator permission was canceled. No changes were made.</translation>
    </message>
    <message>
        <source>Failed to start the network helper. System error: %1.</source>
        <translation>Failed to start the network helper. System error: %1.</translation>
    </message>
    <message>
        <source>The previous network configuration was restored.</source>
        <translation>The previous network configuration was restored.</translation>
    </message>
    <message>
        <source>Restoring the previous network configuration also failed; please check the system network settings.</source>
        <translation>Restoring the previous network configuration also failed; please check the system network settings.</translation>
    </message>
    <message>
        <source>NetworkManager is not running or does not answer.</source>
        <translation>NetworkManager is not running or does not answer.</translation>
    </message>
    <message>
        <source>Applying IP settings timed out; the settings may still change. Please verify the adapter configuration in the system network settings before retrying.</source>
        <translation>Applying IP settings timed out; the settings may still change. Please verify the adapter configuration in the system network settings before retrying.</translation>
    </message>
</context>
<context>
    <name>NetworkIpPolicy</name>
    <message>
        <source>Network adapter is required.</source>
        <translation>Network adapter is required.</translation>
    </message>
    <message>
        <source>Invalid IP address format.</source>
        <translation>Invalid IP address format.</translation>
    </message>
    <message>
        <source>Invalid subnet mask format.</source>
        <translation>Invalid subnet mask format.</translation>
    </message>
    <message>
        <source>Invalid gateway address format.</source>
        <translation>Invalid gateway address format.</translation>
    </message>
    <message>
        <source>Invalid DNS address format.</source>
        <translation>Invalid DNS address format.</translation>
    </message>
</context>
<context>
    <name>NetworkIpSettingsDialog</name>
    <message>
        <source>IP Settings</source>
        <translation>IP Settings</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>Current IP</source>
        <translation>Current IP</translation>
    </message>
    <message>
        <source>IP Assignment</source>
        <translation>IP Assignment</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>Automatic (DHCP)</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnet Mask</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>Default Gateway</translation>
    </message>
    <message>
        <source>Preferred DNS</source>
        <translation>Preferred DNS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Loading network details…</source>
        <translation>Loading network details…</translation>
    </message>
    <message>
        <source>No configurable network adapter was found.</source>
        <translation>No configurable network adapter was found.</translation>
    </message>
    <message>
        <source> (In use)</source>
        <translation> (In use)</translation>
    </message>
    <message>
        <source>Mask / gateway / DNS are filled automatically. Apply needs admin permission.</source>
        <translation>Mask / gateway / DNS are filled automatically. Apply needs admin permission.</translation>
    </message>
    <message>
        <source>Switch to Static to enter an IP address. Apply needs admin permission.</source>
        <translation>Switch to Static to enter an IP address. Apply needs admin permission.</translation>
    </message>
    <message>
        <source>Applying…</source>
        <translation>Applying…</translation>
    </message>
    <message>
        <source>Applying IP settings… Please approve the administrator prompt if shown.</source>
        <translation>Applying IP settings… Please approve the administrator prompt if shown.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>TessaraNetworkHelper is missing. Please reinstall the complete client.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP on the APP and other clients.</source>
        <translation>IP settings applied. Please update the server IP on the APP and other clients.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP to %1 on the APP and other clients.</source>
        <translation>IP settings applied. Please update the server IP to %1 on the APP and other clients.</translation>
    </message>
    <message>
        <source>Failed to apply IP settings.</source>
        <translation>Failed to apply IP settings.</translation>
    </message>
    <message>
        <source>Network adapter details could not be loaded. %1</source>
        <translation>Network adapter details could not be loaded. %1</translation>
    </message>
</context>
<context>
    <name>NimbrelUpgradeWidget</name>
    <message>
        <source>Nimbrel Update</source>
        <translation>Nimbrel Update</translation>
    </message>
    <message>
        <source>Important: Keep the device turned on during the 
firmware update.</source>
        <translation>Important: Keep the device turned on during the 
firmware update.</translation>
    </message>
    <message>
        <source>Searching for your device..</source>
        <translation>Searching for your device..</translation>
    </message>
    <message>
        <source>Please wait while we search for available devices...</source>
        <translation>Please wait while we search for available devices...</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>You&apos;re up to date</translation>
    </message>
    <message>
        <source>Device not found</source>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>We couldn&apos;t find your device.
Please turn it on and connect it to your computer, then try again.</source>
        <translation>We couldn&apos;t find your device.
Please turn it on and connect it to your computer, then try again.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>New version %1 %2 is available. You have %3 %4.</source>
        <translation>New version %1 %2 is available. You have %3 %4.</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest Nimbrel firmware available.</source>
        <translation>Version %1 %2 is currently the latest Nimbrel firmware available.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Downloading Nimbrel firmware new version %1.
Please wait...</source>
        <translation>Downloading Nimbrel firmware new version %1.
Please wait...</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 downloaded.</source>
        <translation>Nimbrel firmware new version %1 downloaded.</translation>
    </message>
    <message>
        <source>Installing Nimbrel firmware new version %1. 
Please wait...
</source>
        <translation>Installing Nimbrel firmware new version %1. 
Please wait...
</translation>
    </message>
    <message>
        <source>Failed to download Nimbrel firmware new version %1.</source>
        <translation>Failed to download Nimbrel firmware new version %1.</translation>
    </message>
    <message>
        <source>Failed to install Nimbrel firmware new version %1.</source>
        <translation>Failed to install Nimbrel firmware new version %1.</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 installed.</source>
        <translation>Nimbrel firmware new version %1 installed.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
</context>
<context>
    <name>PatientCoordinator</name>
    <message>
        <source>Patient operation is unavailable</source>
        <translation>Patient operation is unavailable</translation>
    </message>
</context>
<context>
    <name>PatientModuleHost</name>
    <message>
        <source>Edit patient</source>
        <translation>Edit patient</translation>
    </message>
    <message>
        <source>Add patient</source>
        <translation>Add patient</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>One or more patients with the same first and last name already exist. Do you want to create a new patient, or view the existing record(s)?</source>
        <translation>One or more patients with the same first and last name already exist. Do you want to create a new patient, or view the existing record(s)?</translation>
    </message>
    <message>
        <source>Create new patient</source>
        <translation>Create new patient</translation>
    </message>
    <message>
        <source>View record</source>
        <translation>View record</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Failed to update patient.</source>
        <translation>Failed to update patient.</translation>
    </message>
    <message>
        <source>Failed to save capture to patient.</source>
        <translation>Failed to save capture to patient.</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>No capture content to save.</translation>
    </message>
</context>
<context>
    <name>PatientReportPainter</name>
    <message>
        <source>Address: %1, %2</source>
        <translation>Address: %1, %2</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Address: %1</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Tel.: %1    Email: %2</source>
        <translation>Tel.: %1    Email: %2</translation>
    </message>
    <message>
        <source>Website: %1</source>
        <translation>Website: %1</translation>
    </message>
    <message>
        <source>Eye Check Report</source>
        <translation>Eye Check Report</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>Gender:</source>
        <translation>Gender:</translation>
    </message>
    <message>
        <source>Age:</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Exam date: </source>
        <translation>Exam date: </translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source> (cont.)</source>
        <translation> (cont.)</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Report date: %1</translation>
    </message>
    <message>
        <source>Doctor: %1</source>
        <translation>Doctor: %1</translation>
    </message>
    <message>
        <source>* Results should be interpreted by a qualified eye care professional.</source>
        <translation>* Results should be interpreted by a qualified eye care professional.</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Upper</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Grade: %1</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>No description</translation>
    </message>
    <message>
        <source>OD/R</source>
        <translation>OD/R</translation>
    </message>
    <message>
        <source>OS/L</source>
        <translation>OS/L</translation>
    </message>
    <message>
        <source>G%1</source>
        <comment>grade under a picture of the grade legend</comment>
        <translation>G%1</translation>
    </message>
    <message>
        <source>TBUT:%1s</source>
        <translation>TBUT:%1s</translation>
    </message>
</context>
<context>
    <name>PatientReportPreviewDialog</name>
    <message>
        <source>Report Preview</source>
        <translation>Report Preview</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Failed to export report</source>
        <translation>Failed to export report</translation>
    </message>
</context>
<context>
    <name>PatientReportPrintService</name>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>The chosen pages start after the last page of the report (page %1). Nothing was printed.</source>
        <translation>The chosen pages start after the last page of the report (page %1). Nothing was printed.</translation>
    </message>
</context>
<context>
    <name>PatientScreenController</name>
    <message>
        <source>The display configuration is changing. Please try again.</source>
        <translation>The display configuration is changing. Please try again.</translation>
    </message>
    <message>
        <source>Connect a second display to use Patient Screen.</source>
        <translation>Connect a second display to use Patient Screen.</translation>
    </message>
    <message>
        <source>The display mode could not be detected. Please try again.</source>
        <translation>The display mode could not be detected. Please try again.</translation>
    </message>
    <message>
        <source>The displays must be set to extend the desktop (not mirror) before using Patient Screen.</source>
        <translation>The displays must be set to extend the desktop (not mirror) before using Patient Screen.</translation>
    </message>
    <message>
        <source>The selected display is no longer available. Please select it again.</source>
        <translation>The selected display is no longer available. Please select it again.</translation>
    </message>
    <message>
        <source>The primary display cannot be used as the Patient Screen.</source>
        <translation>The primary display cannot be used as the Patient Screen.</translation>
    </message>
    <message>
        <source>Patient Screen could not be started on the selected display.</source>
        <translation>Patient Screen could not be started on the selected display.</translation>
    </message>
    <message>
        <source>A Patient Screen test is already running.</source>
        <translation>A Patient Screen test is already running.</translation>
    </message>
    <message>
        <source>The selected display is no longer available.</source>
        <translation>The selected display is no longer available.</translation>
    </message>
    <message>
        <source>The Patient Screen test ended because the display configuration changed.</source>
        <translation>The Patient Screen test ended because the display configuration changed.</translation>
    </message>
</context>
<context>
    <name>PatientScreenModuleHost</name>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>Patient Screen is not available.</translation>
    </message>
</context>
<context>
    <name>PatientScreenSettingsDialog</name>
    <message>
        <source>Select a monitor to use for the Patient Screen.</source>
        <translation>Select a monitor to use for the Patient Screen.</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Use this monitor by default</source>
        <translation>Use this monitor by default</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Auto (First Secondary)</translation>
    </message>
    <message>
        <source>Stop Sync</source>
        <translation>Stop Sync</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Start Sync</translation>
    </message>
    <message>
        <source>Connect a second display to enable Patient Screen.</source>
        <translation>Connect a second display to enable Patient Screen.</translation>
    </message>
    <message>
        <source>Patient Screen is syncing. Stop sync before selecting a different display.</source>
        <translation>Patient Screen is syncing. Stop sync before selecting a different display.</translation>
    </message>
    <message>
        <source>Testing the selected display for approximately 3 seconds…</source>
        <translation>Testing the selected display for approximately 3 seconds…</translation>
    </message>
    <message>
        <source>The displays must extend the desktop (not mirror). Test validates this selection without saving it.</source>
        <translation>The displays must extend the desktop (not mirror). Test validates this selection without saving it.</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Patient Screen</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>The operation could not be completed.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Patient Screen Test</translation>
    </message>
</context>
<context>
    <name>PatientScreenTestWindow</name>
    <message>
        <source>Patient Screen</source>
        <translation>Patient Screen</translation>
    </message>
    <message>
        <source>Test Successful</source>
        <translation>Test Successful</translation>
    </message>
    <message>
        <source>This monitor is ready for patient presentation.</source>
        <translation>This monitor is ready for patient presentation.</translation>
    </message>
</context>
<context>
    <name>PatientScreenWindow</name>
    <message>
        <source>Tessara</source>
        <translation>Tessara</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Patient Screen</translation>
    </message>
    <message>
        <source>Please wait…</source>
        <translation>Please wait…</translation>
    </message>
</context>
<context>
    <name>PatientService</name>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Failed to save patient locally</translation>
    </message>
    <message>
        <source>Request superseded</source>
        <translation>Request superseded</translation>
    </message>
    <message>
        <source>Patient ID is not valid</source>
        <translation>Patient ID is not valid</translation>
    </message>
    <message>
        <source>Failed to delete local entity</source>
        <translation>Failed to delete local entity</translation>
    </message>
    <message>
        <source>Patient not found</source>
        <translation>Patient not found</translation>
    </message>
    <message>
        <source>Patient synchronization is in progress. Please retry shortly.</source>
        <translation>Patient synchronization is in progress. Please retry shortly.</translation>
    </message>
</context>
<context>
    <name>PatientServiceDataSource</name>
    <message>
        <source>Patient not found</source>
        <translation>Patient not found</translation>
    </message>
    <message>
        <source>Failed to delete patient</source>
        <translation>Failed to delete patient</translation>
    </message>
    <message>
        <source>Failed to update patient sharing</source>
        <translation>Failed to update patient sharing</translation>
    </message>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Failed to save patient locally</translation>
    </message>
</context>
<context>
    <name>PatientValidator</name>
    <message>
        <source>Patient external ID is required</source>
        <translation>Patient external ID is required</translation>
    </message>
    <message>
        <source>Patient first name is required</source>
        <translation>Patient first name is required</translation>
    </message>
    <message>
        <source>Patient last name is required</source>
        <translation>Patient last name is required</translation>
    </message>
    <message>
        <source>Patient birth date is required</source>
        <translation>Patient birth date is required</translation>
    </message>
    <message>
        <source>Patient birth date is invalid</source>
        <translation>Patient birth date is invalid</translation>
    </message>
    <message>
        <source>Patient external ID already exists</source>
        <translation>Patient external ID already exists</translation>
    </message>
</context>
<context>
    <name>PcmConverter</name>
    <message>
        <source>PCM converter is not configured</source>
        <translation>PCM converter is not configured</translation>
    </message>
    <message>
        <source>Incomplete final PCM frame</source>
        <translation>Incomplete final PCM frame</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Imaging</source>
        <translation>Imaging</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Resume to home screen after</source>
        <translation>Resume to home screen after</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Default patient screen monitor</source>
        <translation>Default patient screen monitor</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Nimbrel maximum recording duration</source>
        <translation>Nimbrel maximum recording duration</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>30</source>
        <translation>30</translation>
    </message>
    <message>
        <source>60</source>
        <translation>60</translation>
    </message>
    <message>
        <source>OS(L)/OD(R) identification</source>
        <translation>OS(L)/OD(R) identification</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Default photo and video download folder</source>
        <translation>Default photo and video download folder</translation>
    </message>
    <message>
        <source>Save downloaded photos and videos to the selected folder automatically</source>
        <translation>Save downloaded photos and videos to the selected folder automatically</translation>
    </message>
    <message>
        <source>Download photos with annotations</source>
        <translation>Download photos with annotations</translation>
    </message>
    <message>
        <source>Include institution name, device name, examination date, eye laterality (OS/OD), upper/lower</source>
        <translation>Include institution name, device name, examination date, eye laterality (OS/OD), upper/lower</translation>
    </message>
    <message>
        <source>Choose Export Folder</source>
        <translation>Choose Export Folder</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Auto (First Secondary)</translation>
    </message>
    <message>
        <source>Use this monitor as the default patient screen for displaying examination images, videos and educational content.</source>
        <translation>Use this monitor as the default patient screen for displaying examination images, videos and educational content.</translation>
    </message>
    <message>
        <source>Connect a second display to enable the patient screen.</source>
        <translation>Connect a second display to enable the patient screen.</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Patient Screen Test</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ProgramUpdateNoticeWidget</name>
    <message>
        <source>Tessara Update</source>
        <translation>Tessara Update</translation>
    </message>
    <message>
        <source>If your PC has permission restrictions or antivirus/security software enabled, please contact your IT administrator to complete the update.</source>
        <translation>If your PC has permission restrictions or antivirus/security software enabled, please contact your IT administrator to complete the update.</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Update Now</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>A new version (%1) is available. </source>
        <translation>A new version (%1) is available. </translation>
    </message>
</context>
<context>
    <name>ProgramUpdateView</name>
    <message>
        <source>Tessara Update</source>
        <translation>Tessara Update</translation>
    </message>
    <message>
        <source>New version %1 is available. You have %2 %3.</source>
        <translation>New version %1 is available. You have %2 %3.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Program Download failed, please try again later.</source>
        <translation>Program Download failed, please try again later.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Tessara will be updated, do you want to continue?</source>
        <translation>Tessara will be updated, do you want to continue?</translation>
    </message>
    <message>
        <source>Installing the update...</source>
        <translation>Installing the update...</translation>
    </message>
    <message>
        <source>The update was cancelled. Tessara keeps running.</source>
        <translation>The update was cancelled. Tessara keeps running.</translation>
    </message>
    <message>
        <source>The update could not be installed. Tessara keeps running.</source>
        <translation>The update could not be installed. Tessara keeps running.</translation>
    </message>
    <message>
        <source>download %p%</source>
        <translation>download %p%</translation>
    </message>
    <message>
        <source>Nothing was installed: the installed version did not change. Tessara keeps running.</source>
        <translation>Nothing was installed: the installed version did not change. Tessara keeps running.</translation>
    </message>
</context>
<context>
    <name>ProgramVersionView</name>
    <message>
        <source>Tessara update</source>
        <translation>Tessara update</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>You&apos;re up to date</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest version available</source>
        <translation>Version %1 %2 is currently the latest version available</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No update information</source>
        <translation>No update information</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information is available; please try again later.</source>
        <translation>This is version %1 %2. No update information is available; please try again later.</translation>
    </message>
    <message>
        <source>The update check failed</source>
        <translation>The update check failed</translation>
    </message>
    <message>
        <source>This is version %1 %2. The update server could not be reached; please check the network connection and try again later.</source>
        <translation>This is version %1 %2. The update server could not be reached; please check the network connection and try again later.</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information was found on the update server; please try again later.</source>
        <translation>This is version %1 %2. No update information was found on the update server; please try again later.</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>File Folder</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Directory not found.
Please verify the correct directory name was given.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
File not found.
Please verify the correct file name was given.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Choose</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;New Folder</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>Are you sure you want to delete &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Change to detail view mode</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Change to list view mode</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Could not delete directory.</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Create New Folder</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Create a New Folder</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Detail View</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Directories</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Directory:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>File &amp;name:</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Files of type:</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Find Directory</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Go back</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Go forward</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Go to the parent directory</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>List View</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>List of places and bookmarks</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Parent Directory</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Recent Places</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Show </translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Show &amp;hidden files</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Sidebar</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Date Modified</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>My Computer</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Device Binding</source>
        <translation>Device Binding</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>Data Sync Settings</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Firmware Upgrade</translation>
    </message>
    <message>
        <source>Nimbrel Drivers</source>
        <translation>Nimbrel Drivers</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Diagnostic Templates</source>
        <translation>Diagnostic Templates</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>Report Settings</translation>
    </message>
    <message>
        <source>User Management</source>
        <translation>User Management</translation>
    </message>
    <message>
        <source>Database Management</source>
        <translation>Database Management</translation>
    </message>
    <message>
        <source>Patient data source is unavailable</source>
        <translation>Patient data source is unavailable</translation>
    </message>
    <message>
        <source>Failed to fetch users.</source>
        <translation>Failed to fetch users.</translation>
    </message>
    <message>
        <source>Failed to add user.</source>
        <translation>Failed to add user.</translation>
    </message>
    <message>
        <source>Failed to edit user.</source>
        <translation>Failed to edit user.</translation>
    </message>
    <message>
        <source>Failed to delete user.</source>
        <translation>Failed to delete user.</translation>
    </message>
    <message>
        <source>Failed to update password.</source>
        <translation>Failed to update password.</translation>
    </message>
    <message>
        <source>Please input the correct account name but not admin</source>
        <translation>Please input the correct account name but not admin</translation>
    </message>
    <message>
        <source>Old password and new password cannot be empty.</source>
        <translation>Old password and new password cannot be empty.</translation>
    </message>
    <message>
        <source>Old password and new password cannot be the same.</source>
        <translation>Old password and new password cannot be the same.</translation>
    </message>
    <message>
        <source>New password and confirm password do not match.</source>
        <translation>New password and confirm password do not match.</translation>
    </message>
    <message>
        <source>Account name, first name and last name cannot be empty</source>
        <translation>Account name, first name and last name cannot be empty</translation>
    </message>
    <message>
        <source>The password can not be less than 6 characters. Please input again</source>
        <translation>The password can not be less than 6 characters. Please input again</translation>
    </message>
    <message>
        <source>Oops! Your passwords don&apos;t match. Let&apos;s try that again?</source>
        <translation>Oops! Your passwords don&apos;t match. Let&apos;s try that again?</translation>
    </message>
    <message>
        <source>Unsaved Meibomian Gland Analysis</source>
        <translation>Unsaved Meibomian Gland Analysis</translation>
    </message>
    <message>
        <source>The Meibomian gland analysis has not been saved.
Save changes before leaving?</source>
        <translation>The Meibomian gland analysis has not been saved.
Save changes before leaving?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Exam data source is unavailable</source>
        <translation>Exam data source is unavailable</translation>
    </message>
    <message>
        <source>Favorite data source is unavailable</source>
        <translation>Favorite data source is unavailable</translation>
    </message>
    <message>
        <source>Exam is empty</source>
        <translation>Exam is empty</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Patient is empty</translation>
    </message>
    <message>
        <source>Exam is invalid</source>
        <translation>Exam is invalid</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Exam creation failed</translation>
    </message>
    <message>
        <source>Exam audio is invalid</source>
        <translation>Exam audio is invalid</translation>
    </message>
    <message>
        <source>Audio is empty</source>
        <translation>Audio is empty</translation>
    </message>
    <message>
        <source>Favorite is invalid</source>
        <translation>Favorite is invalid</translation>
    </message>
    <message>
        <source>Exam item is empty</source>
        <translation>Exam item is empty</translation>
    </message>
    <message>
        <source>Exam item grade is invalid</source>
        <translation>Exam item grade is invalid</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Failed to save the analysis. Please try again.</translation>
    </message>
    <message>
        <source>Exam item oculus is invalid</source>
        <translation>Exam item oculus is invalid</translation>
    </message>
    <message>
        <source>Exam item eyelid is invalid</source>
        <translation>Exam item eyelid is invalid</translation>
    </message>
    <message>
        <source>Exam not found</source>
        <translation>Exam not found</translation>
    </message>
    <message>
        <source>%1 exceeds the %2 upload limit</source>
        <translation>%1 exceeds the %2 upload limit</translation>
    </message>
    <message>
        <source>No image or video files selected</source>
        <translation>No image or video files selected</translation>
    </message>
    <message>
        <source>Failed to import media</source>
        <translation>Failed to import media</translation>
    </message>
    <message>
        <source>Media export is invalid</source>
        <translation>Media export is invalid</translation>
    </message>
    <message>
        <source>Media file is unavailable</source>
        <translation>Media file is unavailable</translation>
    </message>
    <message>
        <source>Failed to download media file</source>
        <translation>Failed to download media file</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Image unavailable</source>
        <translation>Image unavailable</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Template not found.</source>
        <translation>Template not found.</translation>
    </message>
    <message>
        <source>Invalid device model or serial number.</source>
        <translation>Invalid device model or serial number.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>This PC already has a device of this type bound. Unbind it first.</translation>
    </message>
    <message>
        <source>This device is already bound to another terminal on the LAN.</source>
        <translation>This device is already bound to another terminal on the LAN.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Do you want to remove this case from favorites list?</translation>
    </message>
    <message>
        <source>Patient Screen Settings</source>
        <translation>Patient Screen Settings</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>IP Settings</source>
        <translation>IP Settings</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Not Specified</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</translation>
    </message>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>Invalid Pages Definition</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>Duplex Settings Conflicts</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>There are conflicts in duplex settings. Do you want to fix them?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Printer Properties</source>
        <translation>Printer Properties</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>Advanced Option Conflicts</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>Page Setup Conflicts</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>There are conflicts in page setup options. Do you want to fix them?</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>There are conflicts in some advanced options. Do you want to fix them?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>There are conflicts in some options. Please fix them.</translation>
    </message>
</context>
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</source>
        <translation>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>Double Sided Printing</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>Long side binding</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>Short side binding</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>Copy &amp;Link Location</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
</context>
<context>
    <name>QuickGuideWidget</name>
    <message>
        <source>Data Sync Guide</source>
        <translation>Data Sync Guide</translation>
    </message>
</context>
<context>
    <name>ReportCoordinator</name>
    <message>
        <source>Report operation is unavailable</source>
        <translation>Report operation is unavailable</translation>
    </message>
</context>
<context>
    <name>ReportServiceDataSource</name>
    <message>
        <source>Failed to read report settings</source>
        <translation>Failed to read report settings</translation>
    </message>
    <message>
        <source>Failed to save report settings locally</source>
        <translation>Failed to save report settings locally</translation>
    </message>
</context>
<context>
    <name>ReportSettingView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Report Setting</source>
        <translation>Report Setting</translation>
    </message>
    <message>
        <source>Institute information</source>
        <translation>Institute information</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Address 1</source>
        <translation>Address 1</translation>
    </message>
    <message>
        <source>Address 2</source>
        <translation>Address 2</translation>
    </message>
    <message>
        <source>Tel.</source>
        <translation>Tel.</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Headline</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message>
        <source>B5</source>
        <translation>B5</translation>
    </message>
    <message>
        <source>US Letter</source>
        <translation>US Letter</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Paper size</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>Select Logo</source>
        <translation>Select Logo</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg)</source>
        <translation>Images (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>No description</translation>
    </message>
</context>
<context>
    <name>RestClient</name>
    <message>
        <source>Cannot save the file: %1</source>
        <translation>Cannot save the file: %1</translation>
    </message>
</context>
<context>
    <name>RndisDeviceService</name>
    <message>
        <source>Nimbrel driver install</source>
        <translation>Nimbrel driver install</translation>
    </message>
    <message>
        <source>Nimbrel driver</source>
        <translation>Nimbrel driver</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>The Nimbrel driver is not installed, so Nimbrel cannot be used. Please install the driver.</source>
        <translation>The Nimbrel driver is not installed, so Nimbrel cannot be used. Please install the driver.</translation>
    </message>
    <message>
        <source>The Nimbrel driver is installed but not working, so Nimbrel cannot be used. Please reinstall the driver.</source>
        <translation>The Nimbrel driver is installed but not working, so Nimbrel cannot be used. Please reinstall the driver.</translation>
    </message>
    <message>
        <source>The Nimbrel device is running a generic system RNDIS driver instead of the Tessara driver, so Nimbrel cannot be used. Install the Tessara driver to switch the device over.</source>
        <translation>The Nimbrel device is running a generic system RNDIS driver instead of the Tessara driver, so Nimbrel cannot be used. Install the Tessara driver to switch the device over.</translation>
    </message>
    <message>
        <source>The Nimbrel network device is disabled. Please allow it on this computer, then reconnect the device.</source>
        <translation>The Nimbrel network device is disabled. Please allow it on this computer, then reconnect the device.</translation>
    </message>
    <message>
        <source>The Nimbrel driver installation requires a restart to take effect. Please restart this computer.</source>
        <translation>The Nimbrel driver installation requires a restart to take effect. Please restart this computer.</translation>
    </message>
    <message>
        <source>Nimbrel network</source>
        <translation>Nimbrel network</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Repair</translation>
    </message>
    <message>
        <source>The Nimbrel driver is working, but its network address is not configured, so the device cannot be reached. Run the driver setup to repair the network configuration.</source>
        <translation>The Nimbrel driver is working, but its network address is not configured, so the device cannot be reached. Run the driver setup to repair the network configuration.</translation>
    </message>
    <message>
        <source>Unable to check the Nimbrel network status on this computer. Please run the driver setup manually or contact IT.</source>
        <translation>Unable to check the Nimbrel network status on this computer. Please run the driver setup manually or contact IT.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Install Drivers</source>
        <translation>Install Drivers</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Failed to start Tessara Prerequisites Setup with administrator privileges.</translation>
    </message>
</context>
<context>
    <name>ServerConnectionPopup</name>
    <message>
        <source>Server connection status</source>
        <translation>Server connection status</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>This client computer is not connected to the server.</source>
        <translation>This client computer is not connected to the server.</translation>
    </message>
    <message>
        <source>Last known Server IP: —</source>
        <translation>Last known Server IP: —</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>Server IP: %1</translation>
    </message>
    <message>
        <source>Last known Server IP: %1</source>
        <translation>Last known Server IP: %1</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>This client computer is connected to the server.</source>
        <translation>This client computer is connected to the server.</translation>
    </message>
</context>
<context>
    <name>ServerMigrateWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Tessara database migration</source>
        <translation>Tessara database migration</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ServerOnlyOperation</name>
    <message>
        <source>The server is not reachable. Nothing was saved; try again once the server connection is restored.</source>
        <translation>The server is not reachable. Nothing was saved; try again once the server connection is restored.</translation>
    </message>
    <message>
        <source>The connection to the server broke off before its answer came, so the change may have been saved all the same. Check before trying again.</source>
        <translation>The connection to the server broke off before its answer came, so the change may have been saved all the same. Check before trying again.</translation>
    </message>
    <message>
        <source>The server cannot be reached. Try again once the server connection is restored.</source>
        <translation>The server cannot be reached. Try again once the server connection is restored.</translation>
    </message>
</context>
<context>
    <name>ServerSettingWidget</name>
    <message>
        <source>Server setting</source>
        <translation>Server setting</translation>
    </message>
    <message>
        <source>Computer role</source>
        <translation>Computer role</translation>
    </message>
    <message>
        <source>Server computer</source>
        <translation>Server computer</translation>
    </message>
    <message>
        <source>Client computer</source>
        <translation>Client computer</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>Server port</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Input the server computer IP address below.</source>
        <translation>Input the server computer IP address below.</translation>
    </message>
    <message>
        <source>This computer stores the main Tessara database.</source>
        <translation>This computer stores the main Tessara database.</translation>
    </message>
</context>
<context>
    <name>ServiceCaptureUseCases</name>
    <message>
        <source>Capture data source is unavailable</source>
        <translation>Capture data source is unavailable</translation>
    </message>
    <message>
        <source>Capture binding is invalid</source>
        <translation>Capture binding is invalid</translation>
    </message>
    <message>
        <source>Failed to save capture</source>
        <translation>Failed to save capture</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Patient is empty</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Exam creation failed</translation>
    </message>
    <message>
        <source>Patient is invalid</source>
        <translation>Patient is invalid</translation>
    </message>
    <message>
        <source>Patient creation failed</source>
        <translation>Patient creation failed</translation>
    </message>
    <message>
        <source>Capture is invalid</source>
        <translation>Capture is invalid</translation>
    </message>
    <message>
        <source>Capture is empty</source>
        <translation>Capture is empty</translation>
    </message>
    <message>
        <source>Capture session is empty</source>
        <translation>Capture session is empty</translation>
    </message>
</context>
<context>
    <name>ServiceExamUseCases</name>
    <message>
        <source>Failed to save media file</source>
        <translation>Failed to save media file</translation>
    </message>
    <message>
        <source>Failed to import media file</source>
        <translation>Failed to import media file</translation>
    </message>
</context>
<context>
    <name>ServiceLoginUseCases</name>
    <message>
        <source>Login data source unavailable</source>
        <translation>Login data source unavailable</translation>
    </message>
</context>
<context>
    <name>ServiceTemplateUseCases</name>
    <message>
        <source>Template data source unavailable</source>
        <translation>Template data source unavailable</translation>
    </message>
</context>
<context>
    <name>ServiceUserUseCases</name>
    <message>
        <source>User data source unavailable</source>
        <translation>User data source unavailable</translation>
    </message>
</context>
<context>
    <name>ShownNumbers</name>
    <message>
        <source>en_US</source>
        <extracomment>The locale of this translation as language_COUNTRY, the name of the translation&apos;s file (de_DE, fr_FR); numbers on screen follow it.</extracomment>
        <translation>en_US</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>A percentage as painted on screen; %1 is the number. Keep the sign after it, with the non-breaking space your language writes there.</extracomment>
        <translation>%1%</translation>
    </message>
</context>
<context>
    <name>SnapClient</name>
    <message>
        <source>Snapshot failed (HTTP %1)</source>
        <translation>Snapshot failed (HTTP %1)</translation>
    </message>
    <message>
        <source>The camera did not send a JPEG image</source>
        <translation>The camera did not send a JPEG image</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>Failed to save image</translation>
    </message>
    <message>
        <source>Snapshot timed out</source>
        <translation>Snapshot timed out</translation>
    </message>
</context>
<context>
    <name>SyncNoticePresenter</name>
    <message>
        <source>Records with changes not yet sent to the server could not be carried into the current data and will not be sent: %1. They are kept in this folder:
%2</source>
        <translation>Records with changes not yet sent to the server could not be carried into the current data and will not be sent: %1. They are kept in this folder:
%2</translation>
    </message>
    <message>
        <source>A patient</source>
        <translation>A patient</translation>
    </message>
    <message>
        <source>An exam</source>
        <translation>An exam</translation>
    </message>
    <message>
        <source>A diagnosis template</source>
        <translation>A diagnosis template</translation>
    </message>
    <message>
        <source>A record</source>
        <translation>A record</translation>
    </message>
    <message>
        <source>Data not sent</source>
        <translation>Data not sent</translation>
    </message>
    <message>
        <source>The patient %1 (ID %2)</source>
        <translation>The patient %1 (ID %2)</translation>
    </message>
    <message>
        <source>A picture or video of the exam of %1 (ID %2) on %3</source>
        <translation>A picture or video of the exam of %1 (ID %2) on %3</translation>
    </message>
    <message>
        <source>The exam of %1 (ID %2) on %3</source>
        <translation>The exam of %1 (ID %2) on %3</translation>
    </message>
    <message>
        <source>A picture or video of an exam</source>
        <translation>A picture or video of an exam</translation>
    </message>
    <message>
        <source>The diagnosis template &quot;%1&quot;</source>
        <translation>The diagnosis template &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The favourite &quot;%1&quot;</source>
        <translation>The favourite &quot;%1&quot;</translation>
    </message>
    <message>
        <source>A favourite</source>
        <translation>A favourite</translation>
    </message>
    <message>
        <source>%1 was refused by the server and has not been sent:
%2
It stays on this PC only.</source>
        <translation>%1 was refused by the server and has not been sent:
%2
It stays on this PC only.</translation>
    </message>
    <message>
        <source>Server&apos;s reply: %1</source>
        <translation>Server&apos;s reply: %1</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, for example by restoring a backup or importing a database on another PC. This workstation now shows the server&apos;s current data.</source>
        <translation>The server&apos;s data were replaced, for example by restoring a backup or importing a database on another PC. This workstation now shows the server&apos;s current data.</translation>
    </message>
    <message>
        <source>Server data replaced</source>
        <translation>Server data replaced</translation>
    </message>
</context>
<context>
    <name>TemplateCoordinator</name>
    <message>
        <source>Template operation is unavailable</source>
        <translation>Template operation is unavailable</translation>
    </message>
</context>
<context>
    <name>TemplateServiceDataSource</name>
    <message>
        <source>Failed to read templates</source>
        <translation>Failed to read templates</translation>
    </message>
</context>
<context>
    <name>TemplateValidator</name>
    <message>
        <source>Template fields are empty</source>
        <translation>Template fields are empty</translation>
    </message>
    <message>
        <source>The code is duplicated, please re-input</source>
        <translation>The code is duplicated, please re-input</translation>
    </message>
</context>
<context>
    <name>ToolTipsItem</name>
    <message>
        <source>Preference</source>
        <translation>Preference</translation>
    </message>
</context>
<context>
    <name>ToolsModuleHost</name>
    <message>
        <source>Install Drivers</source>
        <translation>Install Drivers</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Failed to start Tessara Prerequisites Setup with administrator privileges.</translation>
    </message>
</context>
<context>
    <name>TutorialVideoCatalog</name>
    <message>
        <source>Orvanta Data Sync Guide</source>
        <translation>Orvanta Data Sync Guide</translation>
    </message>
    <message>
        <source>Eyelid Eversion Guide</source>
        <translation>Eyelid Eversion Guide</translation>
    </message>
    <message>
        <source>Orvanta Capture Guide</source>
        <translation>Orvanta Capture Guide</translation>
    </message>
</context>
<context>
    <name>TutorialVideoDownloadTask</name>
    <message>
        <source>The video address is invalid.</source>
        <translation>The video address is invalid.</translation>
    </message>
    <message>
        <source>The video cache folder could not be created.</source>
        <translation>The video cache folder could not be created.</translation>
    </message>
    <message>
        <source>The video could not be written: %1</source>
        <translation>The video could not be written: %1</translation>
    </message>
    <message>
        <source>The video download failed: %1</source>
        <translation>The video download failed: %1</translation>
    </message>
    <message>
        <source>The video server returned HTTP %1.</source>
        <translation>The video server returned HTTP %1.</translation>
    </message>
    <message>
        <source>The downloaded video size is incorrect.</source>
        <translation>The downloaded video size is incorrect.</translation>
    </message>
    <message>
        <source>The downloaded video did not pass verification.</source>
        <translation>The downloaded video did not pass verification.</translation>
    </message>
    <message>
        <source>The video cache could not be saved: %1</source>
        <translation>The video cache could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>TutorialVideoPlayerDialog</name>
    <message>
        <source>Full screen</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>The invalid video cache could not be removed.</source>
        <translation>The invalid video cache could not be removed.</translation>
    </message>
    <message>
        <source>The cached video file is missing.</source>
        <translation>The cached video file is missing.</translation>
    </message>
    <message>
        <source>%1% · %2 / %3</source>
        <translation>%1% · %2 / %3</translation>
    </message>
    <message>
        <source>Checking video…</source>
        <translation>Checking video…</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <translation>Please wait.</translation>
    </message>
    <message>
        <source>Downloading video…</source>
        <translation>Downloading video…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Verifying video…</source>
        <translation>Verifying video…</translation>
    </message>
    <message>
        <source>Download complete. Checking file integrity.</source>
        <translation>Download complete. Checking file integrity.</translation>
    </message>
    <message>
        <source>Video not downloaded</source>
        <translation>Video not downloaded</translation>
    </message>
    <message>
        <source>Download the video to play it on this device.</source>
        <translation>Download the video to play it on this device.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Video unavailable</source>
        <translation>Video unavailable</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>The video could not be played.</source>
        <translation>The video could not be played.</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>Exit full screen</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
</context>
<context>
    <name>UserCoordinator</name>
    <message>
        <source>User operation is unavailable</source>
        <translation>User operation is unavailable</translation>
    </message>
</context>
<context>
    <name>UserManagementWidget</name>
    <message>
        <source>User Management</source>
        <translation>User Management</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>search name</source>
        <translation>search name</translation>
    </message>
    <message>
        <source>New user</source>
        <translation>New user</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>User account</source>
        <translation>User account</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>Is admin</source>
        <translation>Is admin</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Create date</source>
        <translation>Create date</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source> (reserved)</source>
        <translation> (reserved)</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
</context>
<context>
    <name>UserModuleHost</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>All data under this user account %1 will be deleted permanently. Make sure you want to continue deleting??</source>
        <translation>All data under this user account %1 will be deleted permanently. Make sure you want to continue deleting??</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Update User Account Success</source>
        <translation>Update User Account Success</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>Operation failed.</translation>
    </message>
</context>
<context>
    <name>VoiceControlManager</name>
    <message>
        <source>Voice recognition config is not configured.</source>
        <translation>Voice recognition config is not configured.</translation>
    </message>
    <message>
        <source>Voice keyword suppressed while the microphone is in use (recording or mic test)</source>
        <translation>Voice keyword suppressed while the microphone is in use (recording or mic test)</translation>
    </message>
</context>
<context>
    <name>VoiceMicWorker</name>
    <message>
        <source>Voice recognition engine already loaded.</source>
        <translation>Voice recognition engine already loaded.</translation>
    </message>
    <message>
        <source>Failed to create voice recognition engine: %1</source>
        <translation>Failed to create voice recognition engine: %1</translation>
    </message>
    <message>
        <source>Vosk engine loaded.</source>
        <translation>Vosk engine loaded.</translation>
    </message>
    <message>
        <source>Voice recognition engine unloaded.</source>
        <translation>Voice recognition engine unloaded.</translation>
    </message>
    <message>
        <source>RNNoise/VAD unavailable at %1 Hz; using direct PCM conversion</source>
        <translation>RNNoise/VAD unavailable at %1 Hz; using direct PCM conversion</translation>
    </message>
    <message>
        <source>Voice recognizer state reset after prolonged audio without a pause.</source>
        <translation>Voice recognizer state reset after prolonged audio without a pause.</translation>
    </message>
    <message>
        <source>Microphone voice recognition error: %1</source>
        <translation>Microphone voice recognition error: %1</translation>
    </message>
</context>
<context>
    <name>WindowsPrerequisites</name>
    <message>
        <source>The Tessara driver setup has not been run on this computer yet.</source>
        <translation>The Tessara driver setup has not been run on this computer yet.</translation>
    </message>
    <message>
        <source>The installed driver setup package (%1) is older than this Tessara build (%2).</source>
        <translation>The installed driver setup package (%1) is older than this Tessara build (%2).</translation>
    </message>
</context>
</TS>
