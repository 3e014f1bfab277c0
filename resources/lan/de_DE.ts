<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>AboutWidget</name>
    <message>
        <source>About Tessara</source>
        <translation>Über Tessara</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Version: %1 %2</translation>
    </message>
    <message>
        <source>Open Logs Folder</source>
        <translation>Protokollordner öffnen</translation>
    </message>
    <message>
        <source>Copyright © Tessara Medical. All rights reserved.</source>
        <translation>Copyright © Tessara Medical. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>AccountSettingWidget</name>
    <message>
        <source>Account Setting</source>
        <translation>Kontoeinstellungen</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Kontoname</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Berechtigung</translation>
    </message>
    <message>
        <source>Access all patients</source>
        <translation>Zugriff auf alle Patienten</translation>
    </message>
    <message>
        <source>Users with this permission can view and manage all patients.</source>
        <translation>Benutzer mit dieser Berechtigung können alle Patienten anzeigen und verwalten.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>Mein Konto</translation>
    </message>
    <message>
        <source>Old password</source>
        <translation>Altes Passwort</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Konto hinzufügen</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Update server failed, please restart the application.</source>
        <translation>Serveraktualisierung fehlgeschlagen. Bitte starten Sie die Anwendung neu.</translation>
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
        <translation>Archivierung bestätigen</translation>
    </message>
    <message>
        <source>Archive Confirmation</source>
        <translation>Archivierungsbestätigung</translation>
    </message>
    <message>
        <source>Selected examinations will be saved in a password-protected ZIP archive and removed from the active database. This action cannot be undone.</source>
        <translation>Die ausgewählten Untersuchungen werden in einem passwortgeschützten ZIP-Archiv gespeichert und aus der aktiven Datenbank entfernt. Dieser Vorgang kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>%1 ~ %2 (inclusive)</source>
        <translation>%1 ~ %2 (einschließlich)</translation>
    </message>
    <message>
        <source>Archive Range: %1</source>
        <translation>Archivzeitraum: %1</translation>
    </message>
    <message>
        <source>Keep examinations from %1 onward.</source>
        <translation>Untersuchungen ab %1 werden beibehalten.</translation>
    </message>
    <message>
        <source>Examinations: %1</source>
        <translation>Untersuchungen: %1</translation>
    </message>
    <message>
        <source>Images: %1</source>
        <translation>Bilder: %1</translation>
    </message>
    <message>
        <source>Videos: %1</source>
        <translation>Videos: %1</translation>
    </message>
    <message>
        <source>Archive File: %1</source>
        <translation>Archivdatei: %1</translation>
    </message>
    <message>
        <source>Archive Size: %1</source>
        <translation>Archivgröße: %1</translation>
    </message>
    <message>
        <source>Archive Location: %1</source>
        <translation>Archivspeicherort: %1</translation>
    </message>
    <message>
        <source>No examinations match this archive range. Choose a more recent cutoff or verify exam dates.</source>
        <translation>Keine Untersuchungen in diesem Archivzeitraum. Wählen Sie einen späteren Stichtag oder prüfen Sie die Untersuchungsdaten.</translation>
    </message>
    <message>
        <source>I understand that archived data cannot be imported back into the active database.</source>
        <translation>Mir ist bekannt, dass archivierte Daten nicht wieder in die aktive Datenbank importiert werden können.</translation>
    </message>
    <message>
        <source>Please keep the archive file and password in a secure location. Archived data cannot be recovered if the archive file is lost, damaged, or deleted.</source>
        <translation>Bitte bewahren Sie die Archivdatei und das Passwort an einem sicheren Ort auf. Archivierte Daten können nicht wiederhergestellt werden, wenn die Archivdatei verloren geht, beschädigt oder gelöscht wird.</translation>
    </message>
    <message>
        <source>Archiving Data...</source>
        <translation>Daten werden archiviert...</translation>
    </message>
    <message>
        <source>Please do not close Tessara or turn off the computer during archiving.</source>
        <translation>Bitte schließen Sie Tessara während der Archivierung nicht und schalten Sie den Computer nicht aus.</translation>
    </message>
    <message>
        <source>Archive completed successfully.</source>
        <translation>Archivierung erfolgreich abgeschlossen.</translation>
    </message>
    <message>
        <source>Archived examinations have been removed from the active database. Patient records and recent examinations are retained.</source>
        <translation>Die archivierten Untersuchungen wurden aus der aktiven Datenbank entfernt. Patientenakten und aktuelle Untersuchungen bleiben erhalten.</translation>
    </message>
    <message>
        <source>Use this archive password to extract the complete ZIP with a ZIP tool that supports AES encryption, then open index.html. The extracted files can be opened without a password.</source>
        <translation>Entpacken Sie das vollständige ZIP-Archiv mit diesem Archivpasswort und einem ZIP-Programm, das AES-Verschlüsselung unterstützt, und öffnen Sie dann index.html. Die entpackten Dateien lassen sich ohne Passwort öffnen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Copy Password</source>
        <translation>Passwort kopieren</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>Falsches Passwort.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Archive File: %1
Password: %2
Examinations: %3
Archive Size: %4
Released Space: %5</source>
        <translation>Archivdatei: %1
Passwort: %2
Untersuchungen: %3
Archivgröße: %4
Freigegebener Speicher: %5</translation>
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
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Confirm Your Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Enter your current login password to authorize this archive.</source>
        <translation>Geben Sie Ihr aktuelles Anmeldepasswort ein, um diese Archivierung zu autorisieren.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Authorize</source>
        <translation>Autorisieren</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
</context>
<context>
    <name>AudioSettingWidget</name>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source> [Default]</source>
        <translation> [Standard]</translation>
    </message>
    <message>
        <source>Selected device unavailable</source>
        <translation>Ausgewähltes Gerät nicht verfügbar</translation>
    </message>
    <message>
        <source>Active microphone: %1</source>
        <translation>Aktives Mikrofon: %1</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>Test beenden</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Audio device</source>
        <translation>Audiogerät</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Audio Setting</source>
        <translation>Audioeinstellungen</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
</context>
<context>
    <name>BackupCoordinator</name>
    <message>
        <source>Backup failed!</source>
        <translation>Sicherung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Creating database backup...</source>
        <translation>Datenbanksicherung wird erstellt...</translation>
    </message>
    <message>
        <source>Database export could not be started.</source>
        <translation>Der Datenbankexport konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Unable to query database export progress.</source>
        <translation>Der Fortschritt des Datenbankexports kann nicht abgefragt werden.</translation>
    </message>
    <message>
        <source>Database export failed on the server.</source>
        <translation>Der Datenbankexport ist auf dem Server fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Database export download failed.</source>
        <translation>Herunterladen des Datenbankexports fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The server did not provide a valid backup file name.</source>
        <translation>Der Server hat keinen gültigen Namen für die Sicherungsdatei geliefert.</translation>
    </message>
    <message>
        <source>The exported database file could not be saved to the selected directory.</source>
        <translation>Die exportierte Datenbankdatei konnte nicht im ausgewählten Verzeichnis gespeichert werden.</translation>
    </message>
    <message>
        <source>Failed to load automatic backup settings.</source>
        <translation>Die Einstellungen für die automatische Sicherung konnten nicht geladen werden.</translation>
    </message>
    <message>
        <source>Failed to save automatic backup settings.</source>
        <translation>Die Einstellungen für die automatische Sicherung konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Database restore could not be started.</source>
        <translation>Die Datenbankwiederherstellung konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Database restore failed!</source>
        <translation>Datenbankwiederherstellung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Please select a database backup file.</source>
        <translation>Bitte wählen Sie eine Datenbanksicherungsdatei aus.</translation>
    </message>
    <message>
        <source>Uploading and validating the database backup...</source>
        <translation>Datenbanksicherung wird hochgeladen und geprüft...</translation>
    </message>
    <message>
        <source>Uploading database backup %1%...</source>
        <translation>Datenbanksicherung wird hochgeladen %1&#xa0;%...</translation>
    </message>
    <message>
        <source>Database backup upload failed.</source>
        <translation>Hochladen der Datenbanksicherung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Validating the database backup...</source>
        <translation>Datenbanksicherung wird geprüft...</translation>
    </message>
    <message>
        <source>Database import could not be started.</source>
        <translation>Der Datenbankimport konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Import status is temporarily unavailable. Reconnecting...</source>
        <translation>Der Importstatus ist vorübergehend nicht verfügbar. Verbindung wird wiederhergestellt...</translation>
    </message>
    <message>
        <source>Checking the backup file and disk space</source>
        <translation>Sicherungsdatei und Speicherplatz werden geprüft</translation>
    </message>
    <message>
        <source>Extracting the backup file</source>
        <translation>Sicherungsdatei wird entpackt</translation>
    </message>
    <message>
        <source>Restoring the database</source>
        <translation>Datenbank wird wiederhergestellt</translation>
    </message>
    <message>
        <source>Updating the restored database</source>
        <translation>Wiederhergestellte Datenbank wird aktualisiert</translation>
    </message>
    <message>
        <source>Restoring installation settings</source>
        <translation>Installationseinstellungen werden wiederhergestellt</translation>
    </message>
    <message>
        <source>Restoring media files</source>
        <translation>Mediendateien werden wiederhergestellt</translation>
    </message>
    <message>
        <source>Updating patient timestamps</source>
        <translation>Zeitstempel der Patienten werden aktualisiert</translation>
    </message>
    <message>
        <source>Cleaning up backup records</source>
        <translation>Sicherungseinträge werden bereinigt</translation>
    </message>
    <message>
        <source>Validating the legacy backup</source>
        <translation>Alte Sicherung wird geprüft</translation>
    </message>
    <message>
        <source>Identifying the legacy backup</source>
        <translation>Alte Sicherung wird erkannt</translation>
    </message>
    <message>
        <source>Clearing current business data</source>
        <translation>Aktuelle Anwendungsdaten werden gelöscht</translation>
    </message>
    <message>
        <source>Migrating legacy data</source>
        <translation>Altdaten werden migriert</translation>
    </message>
    <message>
        <source>Database import failed while reading the backup.</source>
        <translation>Der Datenbankimport ist beim Lesen der Sicherung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Database import failed because disk space is unavailable.</source>
        <translation>Der Datenbankimport ist fehlgeschlagen, da kein Speicherplatz verfügbar ist.</translation>
    </message>
    <message>
        <source>Legacy data migration failed.</source>
        <translation>Migration der Altdaten fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Database import completed before the server restarted.</source>
        <translation>Der Datenbankimport wurde vor dem Neustart des Servers abgeschlossen.</translation>
    </message>
    <message>
        <source>Database import was interrupted by a server restart.</source>
        <translation>Der Datenbankimport wurde durch einen Serverneustart unterbrochen.</translation>
    </message>
    <message>
        <source>Legacy data migration completed.</source>
        <translation>Migration der Altdaten abgeschlossen.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>Datenbank erfolgreich wiederhergestellt!</translation>
    </message>
    <message>
        <source>Database import failed. Check the data state before retrying.</source>
        <translation>Datenbankimport fehlgeschlagen. Prüfen Sie den Datenstand, bevor Sie es erneut versuchen.</translation>
    </message>
    <message>
        <source>Importing the database backup</source>
        <translation>Datenbanksicherung wird importiert</translation>
    </message>
    <message>
        <source>%1 irregular records skipped or repaired; see server logs.</source>
        <translation>%1 fehlerhafte Einträge übersprungen oder repariert; siehe Serverprotokolle.</translation>
    </message>
    <message>
        <source>Current business data was cleared; original data was not restored automatically.</source>
        <translation>Die aktuellen Anwendungsdaten wurden gelöscht; die ursprünglichen Daten wurden nicht automatisch wiederhergestellt.</translation>
    </message>
    <message>
        <source>Archive preview is unavailable.</source>
        <translation>Archivvorschau ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Archive preview failed.</source>
        <translation>Archivvorschau fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Password is required.</source>
        <translation>Passwort erforderlich.</translation>
    </message>
    <message>
        <source>Archive failed!</source>
        <translation>Archivierung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Archive location is required.</source>
        <translation>Archivspeicherort erforderlich.</translation>
    </message>
    <message>
        <source>Cannot write to the selected archive directory: %1. Choose another location before archiving.</source>
        <translation>In das ausgewählte Archivverzeichnis kann nicht geschrieben werden: %1. Wählen Sie vor der Archivierung einen anderen Speicherort.</translation>
    </message>
    <message>
        <source>Creating archive package...</source>
        <translation>Archivpaket wird erstellt...</translation>
    </message>
    <message>
        <source>Archive progress failed.</source>
        <translation>Abfrage des Archivierungsfortschritts fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Archive failed on the server.</source>
        <translation>Die Archivierung ist auf dem Server fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Archive download failed!</source>
        <translation>Herunterladen des Archivs fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Archive completed successfully!</source>
        <translation>Archivierung erfolgreich abgeschlossen!</translation>
    </message>
    <message>
        <source>Archive download information is incomplete.</source>
        <translation>Die Download-Informationen des Archivs sind unvollständig.</translation>
    </message>
    <message>
        <source>Retrying archive download...</source>
        <translation>Archiv wird erneut heruntergeladen...</translation>
    </message>
    <message>
        <source>Backup completed successfully: %1</source>
        <translation>Sicherung abgeschlossen: %1</translation>
    </message>
    <message>
        <source>The backup folder must be a full path, starting at the root of a drive.</source>
        <translation>Der Sicherungsordner muss ein vollständiger Pfad ab dem Stamm eines Laufwerks sein.</translation>
    </message>
    <message>
        <source>The backup folder is a file, not a folder. Choose another folder.</source>
        <translation>Der Sicherungsordner ist eine Datei, kein Ordner. Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>The backup folder cannot be created on the server. Choose another folder.</source>
        <translation>Der Sicherungsordner kann auf dem Server nicht angelegt werden. Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>The server cannot write to the backup folder. Choose another folder.</source>
        <translation>Der Server kann nicht in den Sicherungsordner schreiben. Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>The backup folder path is too long. Choose a shorter one.</source>
        <translation>Der Pfad des Sicherungsordners ist zu lang. Wählen Sie einen kürzeren.</translation>
    </message>
    <message>
        <source>The backup interval must be a whole number of hours, 0 or more.</source>
        <translation>Das Sicherungsintervall muss eine ganze Zahl von Stunden sein, 0 oder mehr.</translation>
    </message>
    <message>
        <source>The file of this backup is missing on the server (moved or deleted), so it cannot be restored.</source>
        <translation>Die Datei dieser Sicherung fehlt auf dem Server (verschoben oder gelöscht) und kann daher nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the backup may have been made all the same. Look for it in the backups list before exporting again.</source>
        <translation>Die Antwort des Servers ging verloren; die Sicherung wurde möglicherweise trotzdem erstellt. Suchen Sie sie in der Sicherungsliste, bevor Sie erneut exportieren.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being downloaded. The backup is kept on the server and shown in the backups list; export again to save a copy on this PC.</source>
        <translation>Die Verbindung zum Server ging beim Herunterladen der Sicherung verloren. Die Sicherung bleibt auf dem Server und steht in der Sicherungsliste; exportieren Sie erneut, um eine Kopie auf diesem PC zu speichern.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the restore may have started all the same. Wait a few minutes and check the patient data before restoring again.</source>
        <translation>Die Antwort des Servers ging verloren; die Wiederherstellung wurde möglicherweise trotzdem gestartet. Warten Sie einige Minuten und prüfen Sie die Patientendaten, bevor Sie erneut wiederherstellen.</translation>
    </message>
    <message>
        <source>This file is an incremental backup; restore a full backup.</source>
        <translation>Diese Datei ist eine inkrementelle Sicherung; stellen Sie eine vollständige Sicherung wieder her.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the import may have started all the same. Wait a few minutes and check the patient data before importing again.</source>
        <translation>Die Antwort des Servers ging verloren; der Import wurde möglicherweise trotzdem gestartet. Warten Sie einige Minuten und prüfen Sie die Patientendaten, bevor Sie erneut importieren.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the archive may have been started all the same. Look in the archive history before archiving again.</source>
        <translation>Die Antwort des Servers ging verloren; die Archivierung wurde möglicherweise trotzdem gestartet. Sehen Sie im Archivverlauf nach, bevor Sie erneut archivieren.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being downloaded. The archive is kept on the server: download it again from the archive history.</source>
        <translation>Die Verbindung zum Server ging beim Herunterladen des Archivs verloren. Das Archiv bleibt auf dem Server: Laden Sie es aus dem Archivverlauf erneut herunter.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being made. Look in the backups list: once the server has made the backup, it is listed there. If the server was stopped or restarted meanwhile, the backup is listed as failed.</source>
        <translation>Die Verbindung zum Server ging verloren, während die Sicherung erstellt wurde. Sehen Sie in der Sicherungsliste nach: Sobald der Server die Sicherung erstellt hat, steht sie dort. Wurde der Server inzwischen beendet oder neu gestartet, steht die Sicherung dort als fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being made. Look in the archive history: once the server has made the archive, it can be downloaded from there. If the server was stopped or restarted meanwhile, the archive was not made.</source>
        <translation>Die Verbindung zum Server ging verloren, während das Archiv erstellt wurde. Sehen Sie im Archivverlauf nach: Sobald der Server das Archiv erstellt hat, kann es von dort heruntergeladen werden. Wurde der Server inzwischen beendet oder neu gestartet, wurde das Archiv nicht erstellt.</translation>
    </message>
    <message>
        <source>The backup folder cannot be one of the server&apos;s own folders (its media files folder, or the folders it keeps for uploads, archives and a restore&apos;s work) or lie inside one. Choose another folder.</source>
        <translation>Der Sicherungsordner darf keiner der eigenen Ordner des Servers sein (sein Ordner der Mediendateien oder die Ordner, die er für Uploads, Archive und die Arbeit einer Wiederherstellung führt) und nicht in einem davon liegen. Wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>BackupServiceDataSource</name>
    <message>
        <source>%1 months: %2 - %3</source>
        <translation>%1 Monate: %2 - %3</translation>
    </message>
    <message>
        <source>Before %1</source>
        <translation>Vor %1</translation>
    </message>
    <message>
        <source>Downloaded database backup is empty.</source>
        <translation>Die heruntergeladene Datenbanksicherung ist leer.</translation>
    </message>
    <message>
        <source>Database backup verification failed; the incomplete file was discarded.</source>
        <translation>Prüfung der Datenbanksicherung fehlgeschlagen; die unvollständige Datei wurde verworfen.</translation>
    </message>
    <message>
        <source>The selected backup target already exists.</source>
        <translation>Das ausgewählte Sicherungsziel ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>Unable to save database backup to the selected directory.</source>
        <translation>Die Datenbanksicherung kann nicht im ausgewählten Verzeichnis gespeichert werden.</translation>
    </message>
    <message>
        <source>Archive verification failed. Please retry the download from archive history.</source>
        <translation>Prüfung des Archivs fehlgeschlagen. Bitte laden Sie es erneut aus dem Archivverlauf herunter.</translation>
    </message>
    <message>
        <source>The selected archive target already exists.</source>
        <translation>Das ausgewählte Archivziel ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>Unable to save archive file to the selected directory.</source>
        <translation>Die Archivdatei kann nicht im ausgewählten Verzeichnis gespeichert werden.</translation>
    </message>
    <message>
        <source>The database backup could not be stored on this PC. %1</source>
        <translation>Die Datenbanksicherung konnte auf diesem PC nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <source>The archive could not be stored on this PC. %1</source>
        <translation>Das Archiv konnte auf diesem PC nicht gespeichert werden. %1</translation>
    </message>
</context>
<context>
    <name>BindingAutoPromptService</name>
    <message>
        <source>Device Pairing</source>
        <translation>Gerätezuordnung</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: %3

Bind this device to this PC?</source>
        <translation>Produkt: %1
SSID / Geräte-ID: %2
Verbindung: %3

Dieses Gerät diesem PC zuordnen?</translation>
    </message>
    <message>
        <source>NMB-100 Eye Imaging Camera</source>
        <translation>NMB-100 Augenkamera</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Zuordnen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: Bluetooth

Bind this device to this PC?</source>
        <translation>Produkt: %1
SSID / Geräte-ID: %2
Verbindung: Bluetooth

Dieses Gerät diesem PC zuordnen?</translation>
    </message>
    <message>
        <source>PLX-100 Pellix Lighting Module</source>
        <translation>PLX-100 Pellix-Beleuchtungsmodul</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Gerätezuordnung</translation>
    </message>
    <message>
        <source>Device bound successfully.</source>
        <translation>Gerät erfolgreich zugeordnet.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Gerätezuordnung fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>BindingModuleHost</name>
    <message>
        <source>Device Binding</source>
        <translation>Gerätezuordnung</translation>
    </message>
    <message>
        <source>This NMB device does not provide a stable device ID. Update the device firmware before binding.</source>
        <translation>Dieses NMB-Gerät liefert keine stabile Geräte-ID. Aktualisieren Sie die Gerätefirmware vor dem Zuordnen.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>Diesem PC ist bereits ein Gerät dieses Typs zugeordnet. Heben Sie dessen Zuordnung zuerst auf.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Gerätezuordnung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Unbind Device</source>
        <translation>Gerätezuordnung aufheben</translation>
    </message>
    <message>
        <source>Are you sure you want to unbind device &quot;%1&quot;?</source>
        <translation>Möchten Sie die Zuordnung des Geräts „%1“ wirklich aufheben?</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Zuordnung aufheben</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Aufheben der Gerätezuordnung fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>BindingServiceDataSource</name>
    <message>
        <source>Another request is in progress. Please try again.</source>
        <translation>Eine andere Anfrage wird bearbeitet. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Failed to load bindings.</source>
        <translation>Zuordnungen konnten nicht geladen werden.</translation>
    </message>
    <message>
        <source>Failed to load devices.</source>
        <translation>Geräte konnten nicht geladen werden.</translation>
    </message>
    <message>
        <source>Failed to query binding status.</source>
        <translation>Zuordnungsstatus konnte nicht abgefragt werden.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Gerätezuordnung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Aufheben der Gerätezuordnung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed to update the last connected time.</source>
        <translation>Zeitpunkt der letzten Verbindung konnte nicht aktualisiert werden.</translation>
    </message>
</context>
<context>
    <name>BirthDateEdit</name>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>JJJJ-MM-TT</translation>
    </message>
</context>
<context>
    <name>CableDataSyncWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Datensynchronisation</translation>
    </message>
    <message>
        <source>Step 1</source>
        <translation>Schritt 1</translation>
    </message>
    <message>
        <source>Cable Data Sync (Android only)</source>
        <translation>Kabel-Datensync (nur Android)</translation>
    </message>
    <message>
        <source>Sync data via USB cable
Suitable for unstable or no Wi-Fi network
The phone connects directly to the device</source>
        <translation>Daten per USB-Kabel synchronisieren
Geeignet bei instabilem oder fehlendem WLAN
Das Telefon wird direkt mit dem Gerät verbunden</translation>
    </message>
    <message>
        <source>Cable Data Sync</source>
        <translation>Kabel-Datensync</translation>
    </message>
    <message>
        <source>Please turn on the device and connect it to the computer using the original data cable.</source>
        <translation>Bitte schalten Sie das Gerät ein und verbinden Sie es mit dem Original-Datenkabel mit dem Computer.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CaptureCoordinator</name>
    <message>
        <source>Failed to prepare exam for capture.</source>
        <translation>Untersuchung konnte nicht für die Aufnahme vorbereitet werden.</translation>
    </message>
    <message>
        <source>Failed to prepare exam for description.</source>
        <translation>Untersuchung konnte nicht für die Beschreibung vorbereitet werden.</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Keine Aufnahmeinhalte zum Speichern.</translation>
    </message>
    <message>
        <source>The video could not be stored. Free some disk space and record it again.</source>
        <translation>Das Video konnte nicht gespeichert werden. Geben Sie Speicherplatz frei und nehmen Sie es erneut auf.</translation>
    </message>
</context>
<context>
    <name>CaptureLightCoordinator</name>
    <message>
        <source>White light is unavailable in Meibo mode.</source>
        <translation>Weißlicht ist im Meibo-Modus nicht verfügbar.</translation>
    </message>
    <message>
        <source>PLX-100 Unavailable</source>
        <translation>PLX-100 nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>CaptureLivePanel</name>
    <message>
        <source>Please bind the Nimbrel device before capture.</source>
        <translation>Bitte ordnen Sie vor der Aufnahme das Nimbrel-Gerät zu.</translation>
    </message>
    <message>
        <source>The bound Nimbrel device is unavailable</source>
        <translation>Das zugeordnete Nimbrel-Gerät ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Nimbrel preview unavailable</source>
        <translation>Nimbrel-Vorschau nicht verfügbar</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Vorschau nicht verfügbar</translation>
    </message>
    <message>
        <source>Video preview unavailable</source>
        <translation>Videovorschau nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>CaptureMediaDecoration</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>CapturePlxLightPolicy</name>
    <message>
        <source>Failed to connect to the PLX-100 lighting module. The infrared light cannot be turned on. Please turn on the PLX-100 and select Meibo mode again.</source>
        <translation>Verbindung zum Beleuchtungsmodul PLX-100 fehlgeschlagen. Das Infrarotlicht kann nicht eingeschaltet werden. Bitte schalten Sie das PLX-100 ein und wählen Sie erneut den Meibo-Modus.</translation>
    </message>
</context>
<context>
    <name>CaptureSaveChoiceDialog</name>
    <message>
        <source>Image process</source>
        <translation>Bildverarbeitung</translation>
    </message>
    <message>
        <source>Save as new patient</source>
        <translation>Als neuen Patienten speichern</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Bei vorhandenem Patienten speichern</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
        <translation>Bilder werden gespeichert</translation>
    </message>
    <message>
        <source>Saving images...</source>
        <translation>Bilder werden gespeichert...</translation>
    </message>
</context>
<context>
    <name>CaptureSessionMediaList</name>
    <message>
        <source>Captured image</source>
        <translation>Aufgenommenes Bild</translation>
    </message>
</context>
<context>
    <name>CaptureUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>Möchten Sie die ausgewählten Medien wirklich löschen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Wählen Sie zum Speichern einen Grad aus.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Die Analyse konnte nicht gespeichert werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Analyse erfolgreich gespeichert.</translation>
    </message>
    <message>
        <source>A Pellix lighting module is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Ein Pellix-Beleuchtungsmodul ist angeschlossen, aber diesem PC nicht zugeordnet.

Gerätezuordnung öffnen, um es zuzuordnen?</translation>
    </message>
    <message>
        <source>A Nimbrel camera and a Pellix lighting module are connected but not bound to this PC.

Open Device Binding to bind them?</source>
        <translation>Eine Nimbrel-Kamera und ein Pellix-Beleuchtungsmodul sind angeschlossen, aber diesem PC nicht zugeordnet.

Gerätezuordnung öffnen, um sie zuzuordnen?</translation>
    </message>
    <message>
        <source>A Nimbrel camera is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Eine Nimbrel-Kamera ist angeschlossen, aber diesem PC nicht zugeordnet.

Gerätezuordnung öffnen, um sie zuzuordnen?</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Gerätezuordnung</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Zuordnen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Video aufnehmen</translation>
    </message>
    <message>
        <source>The video could not be recorded. Check the live picture of the camera and record again.</source>
        <translation>Das Video konnte nicht aufgenommen werden. Prüfen Sie das Livebild der Kamera und nehmen Sie erneut auf.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the recording for %1 started at %2. The recording was ended; the video up to then is stored.</source>
        <translation>Das Kamerabild ist während der Aufnahme für %1 (begonnen um %2) ausgefallen. Die Aufnahme wurde beendet; das Video bis dahin ist gespeichert.</translation>
    </message>
    <message>
        <source>Capture Image</source>
        <translation>Bild aufnehmen</translation>
    </message>
    <message>
        <source>The still could not be taken: the camera is not connected or does not answer. Check the camera&apos;s connection and try again.</source>
        <translation>Das Bild konnte nicht aufgenommen werden: Die Kamera ist nicht verbunden oder antwortet nicht. Prüfen Sie die Verbindung der Kamera und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the quick capture&apos;s recording started at %1. The recording was ended; the video up to then is stored.</source>
        <translation>Das Kamerabild ist während der Videoaufzeichnung der Schnellaufnahme (begonnen um %1) ausgefallen. Die Aufnahme wurde beendet; das Video bis dahin ist gespeichert.</translation>
    </message>
    <message>
        <source>The still could not be stored on this PC&apos;s disk. Free some disk space and take it again.</source>
        <translation>Das Bild konnte nicht auf der Festplatte dieses PCs gespeichert werden. Geben Sie Speicherplatz frei und nehmen Sie es erneut auf.</translation>
    </message>
    <message>
        <source>The video could not be stored on this PC&apos;s disk. Free some disk space and record it again.</source>
        <translation>Das Video konnte nicht auf der Festplatte dieses PCs gespeichert werden. Geben Sie Speicherplatz frei und nehmen Sie es erneut auf.</translation>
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
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>TBUT:</source>
        <translation>TBUT:</translation>
    </message>
    <message>
        <source>%1S</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Pfeil</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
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
        <translation>Radierer</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Stift</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Messen</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>MeiboScale</source>
        <translation>Meibo-Score</translation>
    </message>
    <message>
        <source>Sync compare views</source>
        <translation>Vergleichsansichten synchronisieren</translation>
    </message>
    <message>
        <source>1x1 compare</source>
        <translation>1x1-Vergleich</translation>
    </message>
    <message>
        <source>2x2 compare</source>
        <translation>2x2-Vergleich</translation>
    </message>
    <message>
        <source>Compare tools</source>
        <translation>Vergleichswerkzeuge</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufzeichnung</translation>
    </message>
    <message>
        <source>Recording stopped because the maximum duration of %1 minutes was reached.</source>
        <translation>Die Aufzeichnung wurde beendet, da die maximale Dauer von %1 Minuten erreicht ist.</translation>
    </message>
    <message>
        <source>Re-Scale!</source>
        <translation>Neu bewerten!</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Farbe auswählen</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Unterlid</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Oberlid</translation>
    </message>
    <message>
        <source>Slit</source>
        <translation>Spalt</translation>
    </message>
    <message>
        <source>Diffusion</source>
        <translation>Diffus</translation>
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
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Nicht angegeben</translation>
    </message>
</context>
<context>
    <name>ClinicPopupOrchestrator</name>
    <message>
        <source>Info</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Save the capture to a patient before adding it to favorites.</source>
        <translation>Speichern Sie die Aufnahme bei einem Patienten, bevor Sie sie zu den Favoriten hinzufügen.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Möchten Sie diesen Fall aus der Favoritenliste entfernen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>All data under this examination will be deleted permanently. Make sure you want to continue deleting?</source>
        <translation>Alle Daten dieser Untersuchung werden dauerhaft gelöscht. Möchten Sie den Löschvorgang wirklich fortsetzen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Please select a patient first.</source>
        <translation>Bitte wählen Sie zuerst einen Patienten aus.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>There is no progression data.</source>
        <translation>Es sind keine Verlaufsdaten vorhanden.</translation>
    </message>
    <message>
        <source>There is no exam image to print.</source>
        <translation>Es ist kein Untersuchungsbild zum Drucken vorhanden.</translation>
    </message>
</context>
<context>
    <name>ClinicQuickCaptureFlow</name>
    <message>
        <source>Info</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Keine Aufnahmeinhalte zum Speichern.</translation>
    </message>
</context>
<context>
    <name>ClinicView</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Device connection failed</source>
        <translation>Geräteverbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Please try again after connecting Nimbrel.</source>
        <translation>Bitte verbinden Sie Nimbrel und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Failed to save capture content. Please retry before leaving.</source>
        <translation>Aufnahmeinhalte konnten nicht gespeichert werden. Bitte versuchen Sie es vor dem Verlassen erneut.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Failed to load patient detail</source>
        <translation>Patientendetails konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Patient screen: no additional display</source>
        <translation>Patientenbildschirm: kein zusätzlicher Bildschirm</translation>
    </message>
    <message>
        <source>Patient screen: available, sync off</source>
        <translation>Patientenbildschirm: verfügbar, Sync aus</translation>
    </message>
    <message>
        <source>Patient screen: syncing</source>
        <translation>Patientenbildschirm: wird synchronisiert</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Patientenbildschirm</translation>
    </message>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>Der Patientenbildschirm ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Alter</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Männlich</translation>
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
        <translation>Patientenaufklärung</translation>
    </message>
    <message>
        <source>Patient screen</source>
        <translation>Patientenbildschirm</translation>
    </message>
    <message>
        <source>Edit patient</source>
        <translation>Patient bearbeiten</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Bei vorhandenem Patienten speichern</translation>
    </message>
    <message>
        <source>Save to new patient</source>
        <translation>Als neuen Patienten speichern</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>New examination</source>
        <translation>Neue Untersuchung</translation>
    </message>
    <message>
        <source>Exam list</source>
        <translation>Untersuchungsliste</translation>
    </message>
    <message>
        <source>Text diagnosis</source>
        <translation>Textbefund</translation>
    </message>
    <message>
        <source>Voice diagnosis</source>
        <translation>Sprachbefund</translation>
    </message>
    <message>
        <source>TBUT progression</source>
        <translation>TBUT-Verlauf</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>Use the arrow keys: ← or ↑ for the previous page, → or ↓ for the next page.</source>
        <translation>Mit den Pfeiltasten blättern: ← oder ↑ vorherige Seite, → oder ↓ nächste Seite.</translation>
    </message>
    <message>
        <source>Patient closed</source>
        <translation>Patient geschlossen</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, and the patient that was open is not in them. The patient has been closed.</source>
        <translation>Die Daten des Servers wurden ersetzt, und der geöffnete Patient ist darin nicht enthalten. Der Patient wurde geschlossen.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>This exam no longer exists. The text conclusion typed for it was not kept.</source>
        <translation>Diese Untersuchung gibt es nicht mehr. Der dafür eingegebene Textbefund wurde nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>CommonAudioManager</name>
    <message>
        <source>Speaker is unavailable</source>
        <translation>Lautsprecher ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Selected speaker is unavailable</source>
        <translation>Ausgewählter Lautsprecher ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Cannot open speaker test audio</source>
        <translation>Testton für den Lautsprecher kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot start speaker test</source>
        <translation>Lautsprechertest kann nicht gestartet werden</translation>
    </message>
</context>
<context>
    <name>CommonExamList</name>
    <message>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>CommonMessageBox</name>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupModuleHost</name>
    <message>
        <source>Select Export Directory</source>
        <translation>Exportverzeichnis auswählen</translation>
    </message>
    <message>
        <source>Select Import File</source>
        <translation>Importdatei auswählen</translation>
    </message>
    <message>
        <source>Backup Files (*.zip *.qrdb);;All Files (*.*)</source>
        <translation>Sicherungsdateien (*.zip *.qrdb);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Import Database</source>
        <translation>Datenbank importieren</translation>
    </message>
    <message>
        <source>Import pre-check failed. The backup must be a non-empty file and the database directory must be writable with at least %1 free (%2 available).</source>
        <translation>Importprüfung fehlgeschlagen. Die Sicherung muss eine nicht leere Datei sein, und das Datenbankverzeichnis muss beschreibbar sein und mindestens %1 freien Speicher haben (%2 verfügbar).</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Capacity check passed: %1 available, approximately %2 required. The imported data will overwrite the existing database. Continue?</source>
        <translation>Kapazitätsprüfung bestanden: %1 verfügbar, ca. %2 erforderlich. Die importierten Daten überschreiben die vorhandene Datenbank. Fortfahren?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Restarting QuorServer...</source>
        <translation>QuorServer wird neu gestartet...</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Dieser Arbeitsplatz ist nicht als Server installiert, daher wurde QuorServer hier nicht gestartet. Starten Sie QuorServer auf dem Servercomputer neu, bevor Sie sich erneut anmelden, sonst schlägt die Anmeldung weiterhin fehl.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>QuorServer konnte nicht neu gestartet werden und kann keine Anfragen bearbeiten. Starten Sie ihn manuell neu, bevor Sie sich erneut anmelden, sonst schlägt die Anmeldung weiterhin fehl.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>QuorServer neu starten</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>Datenbank erfolgreich wiederhergestellt! Möchten Sie Tessara neu starten?</translation>
    </message>
    <message>
        <source>The database import did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>Der Datenbankimport wurde nicht abgeschlossen, und QuorServer wurde neu gestartet. Möchten Sie Tessara neu starten?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Tessara neu starten</translation>
    </message>
    <message>
        <source>Old version data migration</source>
        <translation>Migration der Daten aus der alten Version</translation>
    </message>
    <message>
        <source>The old data in %1 will be migrated into %2. Migration clears current business data and imports the old data; the original directory is kept unchanged. Close the old Tessara / QuorServer before starting. Continue?</source>
        <translation>Die alten Daten in %1 werden nach %2 migriert. Bei der Migration werden die aktuellen Anwendungsdaten gelöscht und die alten Daten importiert; das ursprüngliche Verzeichnis bleibt unverändert. Schließen Sie vor dem Start das alte Tessara / QuorServer. Fortfahren?</translation>
    </message>
    <message>
        <source>Tessara is migrating the old database to newest version...</source>
        <translation>Tessara migriert die alte Datenbank auf die neueste Version...</translation>
    </message>
    <message>
        <source>Tessara is packing the old database %1%...</source>
        <translation>Tessara packt die alte Datenbank %1&#xa0;%...</translation>
    </message>
    <message>
        <source>Import completed, but its local migration record could not be saved.</source>
        <translation>Der Import wurde abgeschlossen, aber der lokale Migrationseintrag konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>Datenbank erfolgreich wiederhergestellt!</translation>
    </message>
    <message>
        <source>Data migration failed. Please try again later.</source>
        <translation>Datenmigration fehlgeschlagen. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The imported data will overwrite the existing database. Continue?</source>
        <translation>Die importierten Daten überschreiben die vorhandene Datenbank. Fortfahren?</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupProgress</name>
    <message>
        <source>Restore database</source>
        <translation>Datenbank wiederherstellen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Restoring &apos;%1&apos;. Please wait... This 
process may take several minutes.</source>
        <translation>„%1“ wird wiederhergestellt. Bitte warten... Dieser 
Vorgang kann mehrere Minuten dauern.</translation>
    </message>
    <message>
        <source>Backup restoration completed successfully.</source>
        <translation>Wiederherstellung der Sicherung erfolgreich abgeschlossen.</translation>
    </message>
    <message>
        <source>Backup restoration failed.</source>
        <translation>Wiederherstellung der Sicherung fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>Datenbank erfolgreich wiederhergestellt! Möchten Sie Tessara neu starten?</translation>
    </message>
    <message>
        <source>The database restore did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>Die Datenbankwiederherstellung wurde nicht abgeschlossen, und QuorServer wurde neu gestartet. Möchten Sie Tessara neu starten?</translation>
    </message>
    <message>
        <source>The database restore status could not be confirmed, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>Der Status der Datenbankwiederherstellung konnte nicht bestätigt werden, und QuorServer wurde neu gestartet. Möchten Sie Tessara neu starten?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Tessara neu starten</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Dieser Arbeitsplatz ist nicht als Server installiert, daher wurde QuorServer hier nicht gestartet. Starten Sie QuorServer auf dem Servercomputer neu, bevor Sie sich erneut anmelden, sonst schlägt die Anmeldung weiterhin fehl.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>QuorServer konnte nicht neu gestartet werden und kann keine Anfragen bearbeiten. Starten Sie ihn manuell neu, bevor Sie sich erneut anmelden, sonst schlägt die Anmeldung weiterhin fehl.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>QuorServer neu starten</translation>
    </message>
</context>
<context>
    <name>DatabaseManagerWidget</name>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Database storage</source>
        <translation>Datenbankspeicher</translation>
    </message>
    <message>
        <source>Database backup</source>
        <translation>Datenbanksicherung</translation>
    </message>
    <message>
        <source>Database transfer</source>
        <translation>Datenbankübertragung</translation>
    </message>
    <message>
        <source>Database archive</source>
        <translation>Datenbankarchiv</translation>
    </message>
    <message>
        <source>Database storage path</source>
        <translation>Speicherpfad der Datenbank</translation>
    </message>
    <message>
        <source>Select the folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Automatic database backup storage path</source>
        <translation>Speicherpfad für automatische Datenbanksicherungen</translation>
    </message>
    <message>
        <source>Loading automatic backup settings...</source>
        <translation>Einstellungen für die automatische Sicherung werden geladen...</translation>
    </message>
    <message>
        <source>*This release creates and restores full backups only.</source>
        <translation>*Diese Version erstellt nur vollständige Sicherungen und stellt auch nur solche wieder her.</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Backup name</source>
        <translation>Sicherungsname</translation>
    </message>
    <message>
        <source>Backup type</source>
        <translation>Sicherungstyp</translation>
    </message>
    <message>
        <source>Create time</source>
        <translation>Erstellt am</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Export database</source>
        <translation>Datenbank exportieren</translation>
    </message>
    <message>
        <source>Import database</source>
        <translation>Datenbank importieren</translation>
    </message>
    <message>
        <source>Create Archive</source>
        <translation>Archiv erstellen</translation>
    </message>
    <message>
        <source>Archive examinations older than:</source>
        <translation>Untersuchungen archivieren, die älter sind als:</translation>
    </message>
    <message>
        <source>24 months</source>
        <translation>24 Monate</translation>
    </message>
    <message>
        <source>36 months</source>
        <translation>36 Monate</translation>
    </message>
    <message>
        <source>60 months</source>
        <translation>60 Monate</translation>
    </message>
    <message>
        <source>Archive location</source>
        <translation>Archivspeicherort</translation>
    </message>
    <message>
        <source>Analyzing archive data...</source>
        <translation>Archivdaten werden analysiert...</translation>
    </message>
    <message>
        <source>Scanning examinations</source>
        <translation>Untersuchungen werden durchsucht</translation>
    </message>
    <message>
        <source>Calculating archive size</source>
        <translation>Archivgröße wird berechnet</translation>
    </message>
    <message>
        <source>Generating archive information</source>
        <translation>Archivinformationen werden erstellt</translation>
    </message>
    <message>
        <source>Checking storage location</source>
        <translation>Speicherort wird geprüft</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Archive History</source>
        <translation>Archivverlauf</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Exams</source>
        <translation>Unters.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Database Manager</source>
        <translation>Datenbankverwaltung</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>Der Vorgang ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Default backups directory next to the database</source>
        <translation>Standard-Sicherungsverzeichnis neben der Datenbank</translation>
    </message>
    <message>
        <source>Select backup directory</source>
        <translation>Sicherungsverzeichnis auswählen</translation>
    </message>
    <message>
        <source>Select database directory</source>
        <translation>Datenbankverzeichnis auswählen</translation>
    </message>
    <message>
        <source>Preparing to copy database...</source>
        <translation>Kopieren der Datenbank wird vorbereitet...</translation>
    </message>
    <message>
        <source>Database transfer successfully</source>
        <translation>Datenbankübertragung erfolgreich</translation>
    </message>
    <message>
        <source>Database transfer failed</source>
        <translation>Datenbankübertragung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Vollständig</translation>
    </message>
    <message>
        <source>Incremental (not restorable)</source>
        <translation>Inkrementell (nicht wiederherstellbar)</translation>
    </message>
    <message>
        <source>Restore backup</source>
        <translation>Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Incremental backups cannot be restored in this release.</source>
        <translation>Inkrementelle Sicherungen können in dieser Version nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Restore pre-check failed. Required space: %1; available space: %2. The target database directory must be writable and have enough free space.</source>
        <translation>Wiederherstellungsprüfung fehlgeschlagen. Erforderlicher Speicher: %1; verfügbarer Speicher: %2. Das Ziel-Datenbankverzeichnis muss beschreibbar sein und genügend freien Speicher haben.</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Capacity check: sufficient (%2 available, approximately %3 required).
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>Möchten Sie die Sicherung „%1“ wirklich wiederherstellen?
Kapazitätsprüfung: ausreichend (%2 verfügbar, ca. %3 erforderlich).
Bitte beachten Sie, dass dadurch alle vorhandenen Daten überschrieben werden. Die Wiederherstellung kann mehrere Minuten dauern.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>No examinations are available for archiving</source>
        <translation>Keine Untersuchungen zum Archivieren vorhanden</translation>
    </message>
    <message>
        <source>Archive examinations before: %1</source>
        <translation>Untersuchungen archivieren vor: %1</translation>
    </message>
    <message>
        <source>Analysis complete</source>
        <translation>Analyse abgeschlossen</translation>
    </message>
    <message>
        <source>No examinations are available for archiving.</source>
        <translation>Keine Untersuchungen zum Archivieren vorhanden.</translation>
    </message>
    <message>
        <source>Select archive directory</source>
        <translation>Archivverzeichnis auswählen</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Please select an archive location.</source>
        <translation>Bitte wählen Sie einen Archivspeicherort aus.</translation>
    </message>
    <message>
        <source>Archive failed. Please close and try again.</source>
        <translation>Archivierung fehlgeschlagen. Bitte schließen und erneut versuchen.</translation>
    </message>
    <message>
        <source>Open archive folder</source>
        <translation>Archivordner öffnen</translation>
    </message>
    <message>
        <source>Retry archive download</source>
        <translation>Archiv erneut herunterladen</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Copy password</source>
        <translation>Passwort kopieren</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>Database files copy is in progress, please wait…</source>
        <translation>Datenbankdateien werden kopiert, bitte warten…</translation>
    </message>
    <message>
        <source>; failed to restart the original database service</source>
        <translation>; der ursprüngliche Datenbankdienst konnte nicht neu gestartet werden</translation>
    </message>
    <message>
        <source>The source database directory is empty</source>
        <translation>Das Quell-Datenbankverzeichnis ist leer</translation>
    </message>
    <message>
        <source>Failed to stop the database service</source>
        <translation>Der Datenbankdienst konnte nicht beendet werden</translation>
    </message>
    <message>
        <source>Counting files...</source>
        <translation>Dateien werden gezählt...</translation>
    </message>
    <message>
        <source>Failed to create target database directory</source>
        <translation>Das Ziel-Datenbankverzeichnis konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to copy database file: %1</source>
        <translation>Datenbankdatei konnte nicht kopiert werden: %1</translation>
    </message>
    <message>
        <source>Database verification failed after copying</source>
        <translation>Prüfung der Datenbank nach dem Kopieren fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed to start the database service with the new path</source>
        <translation>Der Datenbankdienst konnte mit dem neuen Pfad nicht gestartet werden</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>The backup failed.</source>
        <translation>Die Sicherung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Only a completed backup can be restored.</source>
        <translation>Nur eine abgeschlossene Sicherung kann wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>The archive was saved to %1</source>
        <translation>Das Archiv wurde unter %1 gespeichert</translation>
    </message>
    <message>
        <source>The archive download failed.</source>
        <translation>Der Download des Archivs ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The database is kept on the server PC; it can be moved there only.</source>
        <translation>Die Datenbank liegt auf dem Server-PC; sie kann nur dort verschoben werden.</translation>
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
        <translation>Möchten Sie die Sicherung „%1“ wirklich wiederherstellen?
Bitte beachten Sie, dass dadurch alle vorhandenen Daten überschrieben werden. Die Wiederherstellung kann mehrere Minuten dauern.</translation>
    </message>
</context>
<context>
    <name>DeviceBindingWidget</name>
    <message>
        <source>Device Binding</source>
        <translation>Gerätezuordnung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Manage devices bound to this Tessara. Bound devices will be connected automatically when available.</source>
        <translation>Verwalten Sie die diesem Tessara zugeordneten Geräte. Zugeordnete Geräte werden automatisch verbunden, sobald sie verfügbar sind.</translation>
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
        <translation>Verfügbare Geräte</translation>
    </message>
    <message>
        <source>Device SSID</source>
        <translation>Geräte-SSID</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Last connected</source>
        <translation>Zuletzt verbunden</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>No device available</source>
        <translation>Kein Gerät verfügbar</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Verfügbar</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Bound</source>
        <translation>Zugeordnet</translation>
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
        <translation>Zuordnung aufheben</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Zuordnen</translation>
    </message>
</context>
<context>
    <name>DeviceFirmwareInfo</name>
    <message>
        <source>Unknown Device</source>
        <translation>Unbekanntes Gerät</translation>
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
        <translation>Datensynchronisation</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please unplug the device and restart it. The power indicator will flash rapidly for about 20 seconds during Wi-Fi setup. Afterward, a network named “%1” will become visible in your phone’s Wi-Fi list. To use the &quot;Cable Data Sync.&quot; mode, connect to this network and enter the password: %2.</source>
        <translation>Trennen Sie das Gerät und starten Sie es neu. Die Betriebsanzeige blinkt während der WLAN-Einrichtung etwa 20 Sekunden lang schnell. Danach erscheint in der WLAN-Liste Ihres Telefons ein Netzwerk namens „%1“. Um den Modus „Kabel-Datensync“ zu verwenden, verbinden Sie sich mit diesem Netzwerk und geben Sie das Passwort ein: %2.</translation>
    </message>
</context>
<context>
    <name>DeviceWifiMessage</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Datensynchronisation</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Die Datensynchronisation wird eingerichtet, bitte warten...</translation>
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
        <translation>Datensynchronisation</translation>
    </message>
    <message>
        <source>Step 2</source>
        <translation>Schritt 2</translation>
    </message>
    <message>
        <source>Please select the device to be used out of the office</source>
        <translation>Bitte wählen Sie das Gerät aus, das außerhalb der Praxis verwendet werden soll</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Die Datensynchronisation wird eingerichtet, bitte warten...</translation>
    </message>
    <message>
        <source>Unsupported device</source>
        <translation>Nicht unterstütztes Gerät</translation>
    </message>
    <message>
        <source>Data Sync Setting succeeded. Please restart the device and Tessara App in the phone.</source>
        <translation>Datensynchronisation erfolgreich eingerichtet. Bitte starten Sie das Gerät und die Tessara-App auf dem Telefon neu.</translation>
    </message>
    <message>
        <source>Data Sync Setting timeout. Please try again.</source>
        <translation>Zeitüberschreitung bei der Einrichtung der Datensynchronisation. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Tessara is transferring the “Cable Data Sync configuration to the device. Please wait...</source>
        <translation>Tessara überträgt die Konfiguration für „Kabel-Datensync“ auf das Gerät. Bitte warten...</translation>
    </message>
    <message>
        <source>Failed to transfer the “Cable Data Sync configuration to the device. Please try again.</source>
        <translation>Die Konfiguration für „Kabel-Datensync“ konnte nicht auf das Gerät übertragen werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The device refused to switch to its own network.</source>
        <translation>Das Gerät hat den Wechsel in sein eigenes Netzwerk abgelehnt.</translation>
    </message>
    <message>
        <source>The device did not answer on the network.</source>
        <translation>Das Gerät hat im Netzwerk nicht geantwortet.</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>Das Gerät hat mit Fehler %1 geantwortet.</translation>
    </message>
    <message>
        <source>Data Sync Setting failed: %1 Please try again.</source>
        <translation>Die Datensync-Einstellung ist fehlgeschlagen: %1 Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>its Wi-Fi service (NetworkManager) is not running</source>
        <translation>sein WLAN-Dienst (NetworkManager) läuft nicht</translation>
    </message>
    <message>
        <source>no Wi-Fi adapter was found</source>
        <translation>es wurde kein WLAN-Adapter gefunden</translation>
    </message>
    <message>
        <source>its Wi-Fi adapter is switched off or not managed by the system</source>
        <translation>sein WLAN-Adapter ist ausgeschaltet oder wird nicht vom System verwaltet</translation>
    </message>
    <message>
        <source>This PC has no usable Wi-Fi adapter: %1. The device cannot be set up over the network; use Cable Data Sync instead, with the device connected to this PC by its USB cable.</source>
        <translation>Dieser PC hat keinen nutzbaren WLAN-Adapter: %1. Das Gerät kann nicht über das Netzwerk eingerichtet werden; verwenden Sie stattdessen „Kabel-Datensync“ und schließen Sie das Gerät mit seinem USB-Kabel an diesen PC an.</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateEditor</name>
    <message>
        <source>Diagnostic Template</source>
        <translation>Diagnosevorlage</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>Diagnosetyp</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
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
        <translation>Diagnosetyp</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Diagnostic Template List</source>
        <translation>Diagnosevorlagen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>search code,type,description</source>
        <translation>Code, Typ, Beschreibung suchen</translation>
    </message>
    <message>
        <source>New template</source>
        <translation>Neue Vorlage</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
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
        <translation>(leer)</translation>
    </message>
    <message>
        <source>Changed on another workstation</source>
        <translation>An einem anderen Arbeitsplatz geändert</translation>
    </message>
    <message>
        <source>Another workstation saved a change while you were editing. Choose what to keep.</source>
        <translation>Ein anderer Arbeitsplatz hat während Ihrer Bearbeitung eine Änderung gespeichert. Wählen Sie, was erhalten bleiben soll.</translation>
    </message>
    <message>
        <source>Other workstation</source>
        <translation>Anderer Arbeitsplatz</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ihre Eingabe</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Meine behalten</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Die andere übernehmen</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Beide behalten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>EducationCatalogDialog</name>
    <message>
        <source>No education materials.</source>
        <translation>Keine Aufklärungsmaterialien vorhanden.</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Patient Education</source>
        <translation>Patientenaufklärung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Dry Eye</source>
        <translation>Trockenes Auge</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Datei vorübergehend nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>EducationContinueBar</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>EducationCoordinator</name>
    <message>
        <source>Patient Education</source>
        <translation>Patientenaufklärung</translation>
    </message>
    <message>
        <source>The Patient Education catalog could not be loaded. Please check the server connection.</source>
        <translation>Der Katalog der Patientenaufklärung konnte nicht geladen werden. Bitte prüfen Sie die Serververbindung.</translation>
    </message>
    <message>
        <source>Please upgrade the local server to view the Patient Education catalog.</source>
        <translation>Bitte aktualisieren Sie den lokalen Server, um den Katalog der Patientenaufklärung anzuzeigen.</translation>
    </message>
    <message>
        <source>The cached Patient Education catalog is shown. Upgrade the local server to refresh it.</source>
        <translation>Der zwischengespeicherte Katalog der Patientenaufklärung wird angezeigt. Aktualisieren Sie den lokalen Server, um ihn zu erneuern.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Datei vorübergehend nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>EducationCoverPage</name>
    <message>
        <source>Patient name</source>
        <translation>Patientenname</translation>
    </message>
    <message>
        <source>Examination date</source>
        <translation>Datum</translation>
    </message>
</context>
<context>
    <name>EducationPhotoLoader</name>
    <message>
        <source>The selected photos are invalid. Please select them again.</source>
        <translation>Die ausgewählten Fotos sind ungültig. Bitte wählen Sie sie erneut aus.</translation>
    </message>
    <message>
        <source>Unable to load photo: %1</source>
        <translation>Foto kann nicht geladen werden: %1</translation>
    </message>
</context>
<context>
    <name>EducationPhotoPageWidget</name>
    <message>
        <source>Right Eye</source>
        <translation>Rechtes Auge</translation>
    </message>
    <message>
        <source>Left Eye</source>
        <translation>Linkes Auge</translation>
    </message>
</context>
<context>
    <name>EducationPresentation</name>
    <message>
        <source>The Patient Education template is incompatible. Please update the content.</source>
        <translation>Die Vorlage der Patientenaufklärung ist nicht kompatibel. Bitte aktualisieren Sie den Inhalt.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Datei vorübergehend nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>EducationSelection</name>
    <message>
        <source>The patient has changed. Please open Patient Education again.</source>
        <translation>Der Patient wurde gewechselt. Bitte öffnen Sie die Patientenaufklärung erneut.</translation>
    </message>
    <message>
        <source>The selected photos do not match the current patient. Please select them again.</source>
        <translation>Die ausgewählten Fotos gehören nicht zum aktuellen Patienten. Bitte wählen Sie sie erneut aus.</translation>
    </message>
    <message>
        <source>Please correct the examination date for photo: %1</source>
        <translation>Bitte korrigieren Sie das Untersuchungsdatum für das Foto: %1</translation>
    </message>
</context>
<context>
    <name>EducationViewerWidget</name>
    <message>
        <source>Unable to display the selected content. Please open Patient Education again.</source>
        <translation>Der ausgewählte Inhalt kann nicht angezeigt werden. Bitte öffnen Sie die Patientenaufklärung erneut.</translation>
    </message>
    <message>
        <source>Preparing Patient Education...</source>
        <translation>Patientenaufklärung wird vorbereitet...</translation>
    </message>
</context>
<context>
    <name>ExamAudioDescription</name>
    <message>
        <source>Audio Description</source>
        <translation>Sprachbeschreibung</translation>
    </message>
    <message>
        <source>%1
Active microphone: %2
Continue?</source>
        <translation>%1
Aktives Mikrofon: %2
Fortfahren?</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>Failed to start audio recording. Please check your microphone settings.</source>
        <translation>Die Audioaufnahme konnte nicht gestartet werden. Bitte prüfen Sie die Mikrofoneinstellungen.</translation>
    </message>
    <message>
        <source>Recording Error</source>
        <translation>Aufnahmefehler</translation>
    </message>
    <message>
        <source>Audio recording failed: %1</source>
        <translation>Audioaufnahme fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Recording interrupted</source>
        <translation>Aufnahme unterbrochen</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>Aufnahme starten</translation>
    </message>
    <message>
        <source>click microphone to start audio recording</source>
        <translation>Klicken Sie auf das Mikrofon, um die Audioaufnahme zu starten</translation>
    </message>
    <message>
        <source>Delete Audio</source>
        <translation>Audio löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this audio file?</source>
        <translation>Möchten Sie diese Audiodatei wirklich löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The microphone&apos;s sound was interrupted, and the recording ended. What was recorded is not kept. Record the note again.</source>
        <translation>Der Ton des Mikrofons wurde unterbrochen, und die Aufnahme wurde beendet. Das bis dahin Aufgenommene wird nicht gespeichert. Nehmen Sie die Notiz erneut auf.</translation>
    </message>
</context>
<context>
    <name>ExamCoordinator</name>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Failed to import images.</source>
        <translation>Bilder konnten nicht importiert werden.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Failed to save media file.</source>
        <translation>Mediendatei konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Exam use cases are unavailable</source>
        <translation>Untersuchungsfunktionen sind nicht verfügbar</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Kein Patient angegeben</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Failed to save the text conclusion. Please try again.</source>
        <translation>Der Textbefund konnte nicht gespeichert werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Failed to save the audio conclusion. Please try again.</source>
        <translation>Der Sprachbefund konnte nicht gespeichert werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Failed to save the change. Please try again.</source>
        <translation>Die Änderung konnte nicht gespeichert werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Die Analyse konnte nicht gespeichert werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Analyse erfolgreich gespeichert.</translation>
    </message>
    <message>
        <source>This historical result cannot be updated without its clean render source. Please analyze the original image again and save a new result.</source>
        <translation>Dieses frühere Ergebnis kann ohne sein unbearbeitetes Ausgangsbild nicht aktualisiert werden. Bitte analysieren Sie das Originalbild erneut und speichern Sie ein neues Ergebnis.</translation>
    </message>
    <message>
        <source>Failed to download the clean render source. Please try again.</source>
        <translation>Das unbearbeitete Ausgangsbild konnte nicht heruntergeladen werden. Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>ExamDescription</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Diabetes mellitus</source>
        <translation>Diabetes mellitus</translation>
    </message>
    <message>
        <source>Degeneration of macula and posterior pole</source>
        <translation>Degeneration der Makula und des hinteren Pols</translation>
    </message>
    <message>
        <source>Save current description as a diagnostic template</source>
        <translation>Aktuelle Beschreibung als Diagnosevorlage speichern</translation>
    </message>
    <message>
        <source>Select Template</source>
        <translation>Vorlage auswählen</translation>
    </message>
</context>
<context>
    <name>ExamDeviceSelector</name>
    <message>
        <source>Device select</source>
        <translation>Geräteauswahl</translation>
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
        <translation>Formular</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Favoritenbeschreibung</translation>
    </message>
    <message>
        <source>Please enter a brief description for this favorite.</source>
        <translation>Bitte geben Sie eine kurze Beschreibung für diesen Favoriten ein.</translation>
    </message>
    <message>
        <source>Favorites description %1</source>
        <translation>Favoritenbeschreibung %1</translation>
    </message>
</context>
<context>
    <name>ExamHeaderText</name>
    <message>
        <source>Device: %1</source>
        <translation>Gerät: %1</translation>
    </message>
</context>
<context>
    <name>ExamImageViewer</name>
    <message>
        <source>Examine on: %1</source>
        <translation>Untersucht am: %1</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Vorschau nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>ExamMediaSession</name>
    <message>
        <source>This historical result cannot be updated without its clean render source.</source>
        <translation>Dieses frühere Ergebnis kann ohne sein unbearbeitetes Ausgangsbild nicht aktualisiert werden.</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Wählen Sie zum Speichern einen Grad aus.</translation>
    </message>
</context>
<context>
    <name>ExamMediaViewer</name>
    <message>
        <source>No images available</source>
        <translation>Keine Bilder vorhanden</translation>
    </message>
</context>
<context>
    <name>ExamTbutReport</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>PDF speichern</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>TBUT-Verlaufsbericht</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportFirstPage</name>
    <message>
        <source>Female</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Nicht angegeben</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>TBUT-Verlaufsbericht</translation>
    </message>
    <message>
        <source>TBUT Progression</source>
        <translation>TBUT-Verlauf</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Alter</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Untersuchungsdatum</translation>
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
        <translation>Berichtsdatum: %1</translation>
    </message>
    <message>
        <source>TBUT(S)</source>
        <translation>TBUT (s)</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Untersuchungsdatum</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportViewer</name>
    <message>
        <source>Generating PDF</source>
        <translation>PDF wird erstellt</translation>
    </message>
    <message>
        <source>Preparing document for export...</source>
        <translation>Dokument wird für den Export vorbereitet...</translation>
    </message>
    <message>
        <source>Rendering page %1 of %2...</source>
        <translation>Seite %1 von %2 wird gerendert...</translation>
    </message>
    <message>
        <source>PDF generation completed!</source>
        <translation>PDF-Erstellung abgeschlossen!</translation>
    </message>
    <message>
        <source>PDF generation failed!</source>
        <translation>PDF-Erstellung fehlgeschlagen!</translation>
    </message>
</context>
<context>
    <name>ExamUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>Möchten Sie die ausgewählten Medien wirklich löschen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Select an exam before importing media.</source>
        <translation>Wählen Sie vor dem Import von Medien eine Untersuchung aus.</translation>
    </message>
    <message>
        <source>Import Media</source>
        <translation>Medien importieren</translation>
    </message>
    <message>
        <source>Media (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</source>
        <translation>Medien (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</translation>
    </message>
    <message>
        <source>Choose Download Folder</source>
        <translation>Download-Ordner auswählen</translation>
    </message>
</context>
<context>
    <name>ExamVideoViewer</name>
    <message>
        <source>Preview unavailable</source>
        <translation>Vorschau nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>ExamnationList</name>
    <message>
        <source>Examinations</source>
        <translation>Untersuchungen</translation>
    </message>
</context>
<context>
    <name>ExamnationListDelegate</name>
    <message>
        <source>Device: %1</source>
        <translation>Gerät: %1</translation>
    </message>
</context>
<context>
    <name>EyelidGradePanel</name>
    <message>
        <source>Grade 0 ≈0%</source>
        <translation>Grad 0 ≈0&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 1 1%~≤25%</source>
        <translation>Grad 1 1&#xa0;%~≤25&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 2 26%~50%</source>
        <translation>Grad 2 26&#xa0;%~50&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 3 51%~75%</source>
        <translation>Grad 3 51&#xa0;%~75&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 4 &gt;75%</source>
        <translation>Grad 4 &gt;75&#xa0;%</translation>
    </message>
    <message>
        <source>Confirm Grade</source>
        <translation>Grad bestätigen</translation>
    </message>
    <message>
        <source>Save Analysis</source>
        <translation>Analyse speichern</translation>
    </message>
    <message>
        <source>Select Grade</source>
        <translation>Grad auswählen</translation>
    </message>
    <message>
        <source>Grade %1</source>
        <translation>Grad %1</translation>
    </message>
    <message>
        <source>Show grading reference</source>
        <translation>Einstufungsreferenz anzeigen</translation>
    </message>
    <message>
        <source>Hide grading reference</source>
        <translation>Einstufungsreferenz ausblenden</translation>
    </message>
</context>
<context>
    <name>FavoriteCoordinator</name>
    <message>
        <source>Favorite operation is unavailable</source>
        <translation>Favoritenfunktion ist nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>FavoriteListServiceDataSource</name>
    <message>
        <source>Failed to read favorites</source>
        <translation>Favoriten konnten nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>FavoriteModifyWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>please input the description of this favorite.</source>
        <translation>Bitte geben Sie die Beschreibung dieses Favoriten ein.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>FavoriteWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>search description</source>
        <translation>Beschreibung suchen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Examination</source>
        <translation>Untersuchung</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Favoritenbeschreibung</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>FirstAdministratorDialog</name>
    <message>
        <source>First administrator</source>
        <translation>Erster Administrator</translation>
    </message>
    <message>
        <source>This PC&apos;s server has no administrator yet. Set the password of the administrator account &quot;%1&quot;: choose one, or let Tessara generate one.</source>
        <translation>Der Server dieses PCs hat noch keinen Administrator. Legen Sie das Passwort des Administratorkontos „%1“ fest: Wählen Sie eines oder lassen Sie Tessara eines erzeugen.</translation>
    </message>
    <message>
        <source>Choose a password</source>
        <translation>Passwort wählen</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Passwort wiederholen</translation>
    </message>
    <message>
        <source>Generate a password</source>
        <translation>Passwort erzeugen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy this password or write it down now: it will not be shown again.</source>
        <translation>Kopieren oder notieren Sie dieses Passwort jetzt: Es wird nicht noch einmal angezeigt.</translation>
    </message>
    <message>
        <source>Create administrator</source>
        <translation>Administrator anlegen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The password must have at least %1 characters.</source>
        <translation>Das Passwort muss mindestens %1 Zeichen haben.</translation>
    </message>
    <message>
        <source>The two passwords are not the same.</source>
        <translation>Die beiden Passwörter stimmen nicht überein.</translation>
    </message>
</context>
<context>
    <name>HospitalInfoDao</name>
    <message>
        <source>Local hospital logo is unavailable</source>
        <translation>Lokales Kliniklogo ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Failed to persist uploaded hospital logo</source>
        <translation>Das hochgeladene Kliniklogo konnte nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>InstructionForUseWidget</name>
    <message>
        <source>Instruction For Use</source>
        <translation>Gebrauchsanweisung</translation>
    </message>
</context>
<context>
    <name>LayeredPatientListDialog</name>
    <message>
        <source>Patient List</source>
        <translation>Patientenliste</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>Patientenname, ID suchen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Add new patient</source>
        <translation>Neuer Patient</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>Patienten-ID</translation>
    </message>
    <message>
        <source>Patient name</source>
        <translation>Patientenname</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Alter</translation>
    </message>
    <message>
        <source>Last activity</source>
        <translation>Letzte Aktivität</translation>
    </message>
    <message>
        <source>Physician</source>
        <translation>Arzt</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Nicht angegeben</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>All data under this patient will be deleted permanently.
Make sure you want to continue deleting?</source>
        <translation>Alle Daten dieses Patienten werden dauerhaft gelöscht.
Möchten Sie den Löschvorgang wirklich fortsetzen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>LayeredPatientProfileDialog</name>
    <message>
        <source>Patient Profile</source>
        <translation>Patientenprofil</translation>
    </message>
    <message>
        <source>Enter patient ID</source>
        <translation>Patienten-ID eingeben</translation>
    </message>
    <message>
        <source>Enter first name</source>
        <translation>Vorname eingeben</translation>
    </message>
    <message>
        <source>Enter last name</source>
        <translation>Nachname eingeben</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Nicht angegeben</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>*ID</source>
        <translation>*ID</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>Geburtsdatum</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Enter additional information</source>
        <translation>Zusätzliche Informationen eingeben</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Patient ID</source>
        <translation>Patienten-ID</translation>
    </message>
</context>
<context>
    <name>LegacyDirectoryImport</name>
    <message>
        <source>The configured old directory is unavailable: %1</source>
        <translation>Das konfigurierte alte Verzeichnis ist nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>The old data directory is unavailable: %1</source>
        <translation>Das alte Datenverzeichnis ist nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>Select a directory containing exactly one old business database: %1</source>
        <translation>Wählen Sie ein Verzeichnis, das genau eine alte Anwendungsdatenbank enthält: %1</translation>
    </message>
    <message>
        <source>The selected directory is the current database or an installation template.</source>
        <translation>Das ausgewählte Verzeichnis ist die aktuelle Datenbank oder eine Installationsvorlage.</translation>
    </message>
    <message>
        <source>The old database file is empty.</source>
        <translation>Die alte Datenbankdatei ist leer.</translation>
    </message>
    <message>
        <source>Cannot read source file: %1</source>
        <translation>Quelldatei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The source contains a directory link: %1</source>
        <translation>Die Quelle enthält eine Verzeichnisverknüpfung: %1</translation>
    </message>
    <message>
        <source>Invalid source or temporary directory.</source>
        <translation>Ungültiges Quell- oder temporäres Verzeichnis.</translation>
    </message>
    <message>
        <source>Close the old Tessara and QuorServer before importing this directory.</source>
        <translation>Schließen Sie das alte Tessara und QuorServer, bevor Sie dieses Verzeichnis importieren.</translation>
    </message>
    <message>
        <source>Cannot create temporary directory.</source>
        <translation>Temporäres Verzeichnis kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Not enough free space for the migration ZIP.</source>
        <translation>Nicht genügend freier Speicher für das Migrations-ZIP.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP, or source files changed. Close the old program and retry.</source>
        <translation>Das Migrations-ZIP kann nicht erstellt werden, oder Quelldateien wurden geändert. Schließen Sie das alte Programm und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP: %1</source>
        <translation>Migrations-ZIP kann nicht erstellt werden: %1</translation>
    </message>
</context>
<context>
    <name>LocalServerManager</name>
    <message>
        <source>This PC&apos;s local server belongs to the account &quot;%1&quot;. Tessara uses the running server as it is and does not move or restart it from this account. To start it, or to move, restore or import the clinic&apos;s database, sign in to this PC as &quot;%1&quot;.</source>
        <translation>Der lokale Server dieses PCs gehört zum Benutzerkonto „%1“. Tessara nutzt den laufenden Server so, wie er ist; von diesem Konto aus wird er weder verschoben noch neu gestartet. Um ihn zu starten oder die Datenbank der Praxis zu verschieben, wiederherzustellen oder zu importieren, melden Sie sich an diesem PC als „%1“ an.</translation>
    </message>
    <message>
        <source>This server PC has no server account: its installation does not name the account that runs the clinic&apos;s local server, so Tessara starts no server from this account. Ask the clinic&apos;s IT person to name that account: run &quot;sudo dpkg-reconfigure tessara&quot; (or &quot;pkexec dpkg-reconfigure tessara&quot;) from it, or run &quot;dpkg-reconfigure tessara&quot; as root and enter the account.</source>
        <translation>Dieser Server-PC hat kein Serverkonto: Seine Installation nennt das Benutzerkonto nicht, unter dem der lokale Server der Praxis läuft, daher startet Tessara von diesem Konto aus keinen Server. Bitten Sie die IT-Betreuung der Praxis, dieses Konto festzulegen: von ihm aus „sudo dpkg-reconfigure tessara“ (oder „pkexec dpkg-reconfigure tessara“) ausführen, oder „dpkg-reconfigure tessara“ als root ausführen und das Konto eingeben.</translation>
    </message>
    <message>
        <source>A program of the account &quot;%1&quot; holds the port of this PC&apos;s local server. It is not the clinic&apos;s server: Tessara starts no server there and sends it nothing, no sign-in either. Ask the administrator of this PC to end that program, then start Tessara again.</source>
        <translation>Ein Programm des Kontos „%1“ belegt den Port des lokalen Servers dieses PCs. Es ist nicht der Server der Praxis: Tessara startet dort keinen Server und sendet ihm nichts, auch keine Anmeldung. Bitten Sie den Administrator dieses PCs, dieses Programm zu beenden, und starten Sie Tessara dann erneut.</translation>
    </message>
    <message>
        <source>The local server of the account &quot;%1&quot; is not running, so Tessara cannot reach the clinic&apos;s data from this account. To start it, sign in to this PC as &quot;%1&quot; and start Tessara there.</source>
        <translation>Der lokale Server des Kontos „%1“ läuft nicht, daher erreicht Tessara die Daten der Praxis von diesem Konto aus nicht. Um ihn zu starten, melden Sie sich an diesem PC als „%1“ an und starten Sie Tessara dort.</translation>
    </message>
</context>
<context>
    <name>LoginCoordinator</name>
    <message>
        <source>Cannot connect to the server. Please check the network and try again.</source>
        <translation>Keine Verbindung zum Server. Bitte prüfen Sie das Netzwerk und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The account is incorrect. Please check the account and try again.</source>
        <translation>Das Konto ist falsch. Bitte prüfen Sie das Konto und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The password is incorrect. Please check the password and try again.</source>
        <translation>Das Passwort ist falsch. Bitte prüfen Sie das Passwort und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>This account has been disabled. Please contact the administrator.</source>
        <translation>Dieses Konto wurde deaktiviert. Bitte wenden Sie sich an den Administrator.</translation>
    </message>
    <message>
        <source>Sign-in failed (error code %1). Please try again later.</source>
        <translation>Anmeldung fehlgeschlagen (Fehlercode %1). Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>Dieses Konto ist auf einem anderen Gerät desselben Typs angemeldet.</translation>
    </message>
    <message>
        <source>The local data of this server could not be opened. Please try again or contact the administrator.</source>
        <translation>Die lokalen Daten dieses Servers konnten nicht geöffnet werden. Bitte versuchen Sie es erneut oder wenden Sie sich an den Administrator.</translation>
    </message>
</context>
<context>
    <name>LoginModuleHost</name>
    <message>
        <source>Signed out</source>
        <translation>Abgemeldet</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>Dieses Konto ist auf einem anderen Gerät desselben Typs angemeldet.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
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
        <translation>Konto</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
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
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>For use by authorised clinic staff only.</source>
        <translation>Nur zur Verwendung durch autorisiertes Praxispersonal.</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Version: %1 %2</translation>
    </message>
    <message>
        <source>Default password: </source>
        <translation>Standardpasswort: </translation>
    </message>
    <message>
        <source>Please input account.</source>
        <translation>Bitte geben Sie das Konto ein.</translation>
    </message>
    <message>
        <source>Account cannot exceed 30 characters.</source>
        <translation>Das Konto darf höchstens 30 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>Please input password.</source>
        <translation>Bitte geben Sie das Passwort ein.</translation>
    </message>
    <message>
        <source>Password must be at least 6 characters.</source>
        <translation>Das Passwort muss mindestens 6 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>Password cannot exceed 30 characters.</source>
        <translation>Das Passwort darf höchstens 30 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Passwort vergessen</translation>
    </message>
    <message>
        <source>This account does not support self-service password reset. Please contact your system administrator for assistance.</source>
        <translation>Für dieses Konto ist kein Zurücksetzen des Passworts per Selbstbedienung möglich. Bitte wenden Sie sich an Ihren Systemadministrator.</translation>
    </message>
    <message>
        <source>Server Connection</source>
        <translation>Serververbindung</translation>
    </message>
    <message>
        <source>Server connection succeeded.</source>
        <translation>Serververbindung erfolgreich.</translation>
    </message>
    <message>
        <source>Server connection failed.
Please check:
• Server computer is powered on
• Network connection is available
• Server address is correct
Please try again.</source>
        <translation>Serververbindung fehlgeschlagen.
Bitte prüfen Sie:
• Der Servercomputer ist eingeschaltet
• Eine Netzwerkverbindung ist verfügbar
• Die Serveradresse ist korrekt
Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>MainContentWidget</name>
    <message>
        <source>New Patient</source>
        <translation>Neuer Patient</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Patientenliste</translation>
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
        <translation>Software-Aktualisierung</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Server IP: %1 · Online</source>
        <translation>Server-IP: %1 · Online</translation>
    </message>
    <message>
        <source>Server IP: %1 · Offline</source>
        <translation>Server-IP: %1 · Offline</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>Server-IP: %1</translation>
    </message>
</context>
<context>
    <name>MainModuleHost</name>
    <message>
        <source>Quick Capture</source>
        <translation>Schnellaufnahme</translation>
    </message>
    <message>
        <source>A quick capture was not saved when the program last ended. Its stills are shown again: save them to a patient or discard them.</source>
        <translation>Eine Schnellaufnahme wurde beim letzten Beenden des Programms nicht gespeichert. Ihre Bilder werden wieder angezeigt: Speichern Sie sie bei einem Patienten oder verwerfen Sie sie.</translation>
    </message>
    <message>
        <source>a patient</source>
        <translation>einen Patienten</translation>
    </message>
    <message>
        <source>The recording for %1 started at %2 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>Die Aufnahme für %1, begonnen am %2, wurde beim Beenden des Programms abgebrochen. Sie war nicht abspielbar und wurde entfernt.</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Video aufnehmen</translation>
    </message>
    <message>
        <source>The quick capture&apos;s recording started at %1 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>Die Videoaufzeichnung der Schnellaufnahme, begonnen am %1, wurde beim Beenden des Programms abgebrochen. Sie war nicht abspielbar und wurde entfernt.</translation>
    </message>
</context>
<context>
    <name>MainTitleWidget</name>
    <message>
        <source>Patients</source>
        <translation>Patienten</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>Patientenname, ID suchen</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>Mein Konto</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Storage capacity</source>
        <translation>Speicherkapazität</translation>
    </message>
    <message>
        <source>New Patient</source>
        <translation>Neuer Patient</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Patientenliste</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Instruction For Use</source>
        <translation>Gebrauchsanweisung</translation>
    </message>
    <message>
        <source>Check For Update</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>About Tessara</source>
        <translation>Über Tessara</translation>
    </message>
    <message>
        <source>Data Sync Guide</source>
        <translation>Anleitung Datensync</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>— GB free</source>
        <translation>— GB frei</translation>
    </message>
    <message>
        <source>%1GB free</source>
        <translation>%1 GB frei</translation>
    </message>
    <message>
        <source>Server disconnected</source>
        <translation>Server getrennt</translation>
    </message>
    <message>
        <source>Connection to server unavailable. 
 Current operations will be stored locally and synchronized automatically once the server connection is restored.</source>
        <translation>Keine Verbindung zum Server. 
 Aktuelle Vorgänge werden lokal gespeichert und automatisch synchronisiert, sobald die Serververbindung wiederhergestellt ist.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Möchten Sie Tessara wirklich beenden?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Are you sure to logout Tessara?</source>
        <translation>Möchten Sie sich wirklich von Tessara abmelden?</translation>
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
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Möchten Sie Tessara wirklich beenden?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
        <translation>O</translation>
    </message>
    <message>
        <source>L</source>
        <comment>mark of the lower eyelid painted on a picture</comment>
        <translation>U</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisService</name>
    <message>
        <source>Meibo analysis engine unavailable</source>
        <translation>Meibographie-Analysemodul nicht verfügbar</translation>
    </message>
    <message>
        <source>Failed to read image: %1</source>
        <translation>Bild kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Meibo analysis failed</source>
        <translation>Meibographie-Analyse fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisText</name>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Image quality is too low to calculate the meibomian gland dropout rate. Please capture the image again.</source>
        <translation>Die Bildqualität ist zu gering, um den Meibom-Drüsenausfall zu berechnen. Bitte nehmen Sie das Bild erneut auf.</translation>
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
        <translation>Wird analysiert...</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Nicht ausgewählt</translation>
    </message>
    <message>
        <source>Estimated Gland dropout: %1</source>
        <translation>Geschätzter Drüsenausfall: %1</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Grad: %1</translation>
    </message>
</context>
<context>
    <name>MicphoneRecoderImpl</name>
    <message>
        <source>Cannot create recording file (existing files are never overwritten)</source>
        <translation>Aufnahmedatei kann nicht erstellt werden (vorhandene Dateien werden nie überschrieben)</translation>
    </message>
    <message>
        <source>Recording file write failed or short write</source>
        <translation>Schreiben der Aufnahmedatei fehlgeschlagen oder unvollständig</translation>
    </message>
    <message>
        <source>Recording input generation changed</source>
        <translation>Der Aufnahmeeingang wurde neu initialisiert</translation>
    </message>
    <message>
        <source>Cannot convert recording format</source>
        <translation>Aufnahmeformat kann nicht konvertiert werden</translation>
    </message>
    <message>
        <source>Recording reached WAV size limit</source>
        <translation>Aufnahme hat die WAV-Größengrenze erreicht</translation>
    </message>
    <message>
        <source>Cannot write or finalize WAV file</source>
        <translation>WAV-Datei kann nicht geschrieben oder abgeschlossen werden</translation>
    </message>
    <message>
        <source>Cannot flush recording file</source>
        <translation>Aufnahmedatei kann nicht geleert werden</translation>
    </message>
</context>
<context>
    <name>MicrophoneCaptureService</name>
    <message>
        <source>Native audio device operation is unresponsive</source>
        <translation>Das System-Audiogerät reagiert nicht</translation>
    </message>
    <message>
        <source>Native audio device operation is unresponsive; restart the application if it does not recover</source>
        <translation>Das System-Audiogerät reagiert nicht; starten Sie die Anwendung neu, falls es sich nicht erholt</translation>
    </message>
    <message>
        <source>Microphone disconnected by system sleep/resume</source>
        <translation>Mikrofon durch Ruhezustand/Reaktivierung des Systems getrennt</translation>
    </message>
    <message>
        <source>Capture ingress overflow</source>
        <translation>Überlauf des Aufnahmeeingangs</translation>
    </message>
    <message>
        <source>No microphone frames for 3 seconds</source>
        <translation>Seit 3 Sekunden keine Mikrofondaten</translation>
    </message>
    <message>
        <source>Voice recognition is unresponsive; restart the application. Recording is unaffected.</source>
        <translation>Die Spracherkennung reagiert nicht; starten Sie die Anwendung neu. Die Aufnahme ist nicht betroffen.</translation>
    </message>
    <message>
        <source>Recording queue overflow or capture discontinuity</source>
        <translation>Überlauf der Aufnahmewarteschlange oder Unterbrechung der Aufnahme</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>Ausgewähltes Mikrofon ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable; using system default</source>
        <translation>Ausgewähltes Mikrofon ist nicht verfügbar; Systemstandard wird verwendet</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>Kein Mikrofon verfügbar</translation>
    </message>
    <message>
        <source>Microphone start failed</source>
        <translation>Mikrofonstart fehlgeschlagen</translation>
    </message>
    <message>
        <source>Saved microphone name is missing or ambiguous; reselect the device</source>
        <translation>Gespeicherter Mikrofonname fehlt oder ist nicht eindeutig; wählen Sie das Gerät erneut aus</translation>
    </message>
    <message>
        <source>Saved speaker name is missing or ambiguous; reselect the device</source>
        <translation>Gespeicherter Lautsprechername fehlt oder ist nicht eindeutig; wählen Sie das Gerät erneut aus</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>Mikrofon getrennt</translation>
    </message>
    <message>
        <source>Microphone selection is locked during recording or switching</source>
        <translation>Die Mikrofonauswahl ist während der Aufnahme oder des Umschaltens gesperrt</translation>
    </message>
    <message>
        <source>Microphone is unavailable</source>
        <translation>Mikrofon ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Another recording is active</source>
        <translation>Eine andere Aufnahme läuft bereits</translation>
    </message>
    <message>
        <source>Saved microphone is unavailable or ambiguous; reselect it or confirm the active fallback</source>
        <translation>Gespeichertes Mikrofon ist nicht verfügbar oder nicht eindeutig; wählen Sie es erneut aus oder bestätigen Sie das aktive Ersatzgerät</translation>
    </message>
</context>
<context>
    <name>NativeCaptureBackend</name>
    <message>
        <source>The audio device could not be opened</source>
        <translation>Das Audiogerät konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The audio device stopped delivering data</source>
        <translation>Das Audiogerät liefert keine Daten mehr</translation>
    </message>
    <message>
        <source>The audio device ran out of data</source>
        <translation>Dem Audiogerät sind die Daten ausgegangen</translation>
    </message>
    <message>
        <source>The audio device failed</source>
        <translation>Das Audiogerät ist ausgefallen</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>Ausgewähltes Mikrofon ist nicht verfügbar</translation>
    </message>
    <message>
        <source>The audio device offers no usable format</source>
        <translation>Das Audiogerät bietet kein verwendbares Format</translation>
    </message>
</context>
<context>
    <name>NetworkIpConfigService</name>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>TessaraNetworkHelper fehlt. Bitte installieren Sie den vollständigen Client neu.</translation>
    </message>
    <message>
        <source>The IP settings request is invalid.</source>
        <translation>Die Anfrage für die IP-Einstellungen ist ungültig.</translation>
    </message>
    <message>
        <source>The network helper version does not match Tessara. Please reinstall the complete client.</source>
        <translation>Die Version des Netzwerkhelfers passt nicht zu Tessara. Bitte installieren Sie den vollständigen Client neu.</translation>
    </message>
    <message>
        <source>Administrator permission is required to change IP settings.</source>
        <translation>Zum Ändern der IP-Einstellungen sind Administratorrechte erforderlich.</translation>
    </message>
    <message>
        <source>The system message bus (D-Bus) is unavailable.</source>
        <translation>Der Systemnachrichtenbus (D-Bus) ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The selected network adapter is disconnected or unavailable.</source>
        <translation>Der ausgewählte Netzwerkadapter ist getrennt oder nicht verfügbar.</translation>
    </message>
    <message>
        <source>Virtual, VPN, device, and tunnel adapters cannot be configured here.</source>
        <translation>Virtuelle, VPN-, Geräte- und Tunneladapter können hier nicht konfiguriert werden.</translation>
    </message>
    <message>
        <source>The selected network adapter was not found.</source>
        <translation>Der ausgewählte Netzwerkadapter wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Failed to read the current network configuration. No changes were made.</source>
        <translation>Die aktuelle Netzwerkkonfiguration konnte nicht gelesen werden. Es wurden keine Änderungen vorgenommen.</translation>
    </message>
    <message>
        <source>The IP address is already assigned to another network adapter on this computer. No changes were made.</source>
        <translation>Die IP-Adresse ist bereits einem anderen Netzwerkadapter dieses Computers zugewiesen. Es wurden keine Änderungen vorgenommen.</translation>
    </message>
    <message>
        <source>Failed to enable the static IP configuration.</source>
        <translation>Die statische IP-Konfiguration konnte nicht aktiviert werden.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting the gateway failed.</source>
        <translation>Die IP-Adresse wurde geändert, aber das Festlegen des Gateways ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting DNS failed.</source>
        <translation>Die IP-Adresse wurde geändert, aber das Festlegen des DNS ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed to enable DHCP on the selected adapter.</source>
        <translation>DHCP konnte auf dem ausgewählten Adapter nicht aktiviert werden.</translation>
    </message>
    <message>
        <source>The new IP address is not usable. It may already be used by another device.</source>
        <translation>Die neue IP-Adresse ist nicht verwendbar. Sie wird möglicherweise bereits von einem anderen Gerät verwendet.</translation>
    </message>
    <message>
        <source>The system did not apply all requested IP settings.</source>
        <translation>Das System hat nicht alle angeforderten IP-Einstellungen übernommen.</translation>
    </message>
    <message>
        <source>Failed to restore the previous network configuration.</source>
        <translation>Die vorherige Netzwerkkonfiguration konnte nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>The network helper failed unexpectedly.</source>
        <translation>Der Netzwerkhelfer ist unerwartet fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The operation is not supported by this NetworkManager version.</source>
        <translation>Der Vorgang wird von dieser NetworkManager-Version nicht unterstützt.</translation>
    </message>
    <message>
        <source>NetworkManager reported an unknown network configuration failure.</source>
        <translation>NetworkManager hat einen unbekannten Fehler bei der Netzwerkkonfiguration gemeldet.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the subnet mask.</source>
        <translation>NetworkManager hat die Subnetzmaske abgelehnt.</translation>
    </message>
    <message>
        <source>NetworkManager rejected a network configuration parameter.</source>
        <translation>NetworkManager hat einen Parameter der Netzwerkkonfiguration abgelehnt.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the IP address.</source>
        <translation>NetworkManager hat die IP-Adresse abgelehnt.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the default gateway.</source>
        <translation>NetworkManager hat das Standard-Gateway abgelehnt.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the IPv4 service.</source>
        <translation>NetworkManager konnte den IPv4-Dienst nicht konfigurieren.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the DHCP service.</source>
        <translation>NetworkManager konnte den DHCP-Dienst nicht konfigurieren.</translation>
    </message>
    <message>
        <source>NetworkManager denied access to the network adapter.</source>
        <translation>NetworkManager hat den Zugriff auf den Netzwerkadapter verweigert.</translation>
    </message>
    <message>
        <source>The requested network configuration already exists.</source>
        <translation>Die angeforderte Netzwerkkonfiguration ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>The selected network adapter cannot be configured.</source>
        <translation>Der ausgewählte Netzwerkadapter kann nicht konfiguriert werden.</translation>
    </message>
    <message>
        <source>Error code: %1.</source>
        <translation>Fehlercode: %1.</translation>
    </message>
    <message>
        <source>Network adapter details are unavailable. Reopen IP Settings and try again.</source>
        <translation>Details zum Netzwerkadapter sind nicht verfügbar. Öffnen Sie die IP-Einstellungen erneut und versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>IP settings applied and verified.</source>
        <translation>IP-Einstellungen übernommen und überprüft.</translation>
    </message>
    <message>
        <source>Administrator permission was canceled. No changes were made.</source>
        <translation>Die Administratorberechtigung wurde abgebrochen. Es wurden keine Änderungen vorgenommen.</translation>
    </message>
    <message>
        <source>Failed to start the network helper. System error: %1.</source>
        <translation>Der Netzwerkhelfer konnte nicht gestartet werden. Systemfehler: %1.</translation>
    </message>
    <message>
        <source>The previous network configuration was restored.</source>
        <translation>Die vorherige Netzwerkkonfiguration wurde wiederhergestellt.</translation>
    </message>
    <message>
        <source>Restoring the previous network configuration also failed; please check the system network settings.</source>
        <translation>Auch das Wiederherstellen der vorherigen Netzwerkkonfiguration ist fehlgeschlagen; bitte prüfen Sie die Netzwerkeinstellungen des Systems.</translation>
    </message>
    <message>
        <source>NetworkManager is not running or does not answer.</source>
        <translation>NetworkManager läuft nicht oder antwortet nicht.</translation>
    </message>
    <message>
        <source>Applying IP settings timed out; the settings may still change. Please verify the adapter configuration in the system network settings before retrying.</source>
        <translation>Das Anwenden der IP-Einstellungen hat das Zeitlimit überschritten; die Einstellungen können sich noch ändern. Prüfen Sie die Adapterkonfiguration in den Netzwerkeinstellungen des Systems, bevor Sie es erneut versuchen.</translation>
    </message>
</context>
<context>
    <name>NetworkIpPolicy</name>
    <message>
        <source>Network adapter is required.</source>
        <translation>Netzwerkadapter erforderlich.</translation>
    </message>
    <message>
        <source>Invalid IP address format.</source>
        <translation>Ungültiges Format der IP-Adresse.</translation>
    </message>
    <message>
        <source>Invalid subnet mask format.</source>
        <translation>Ungültiges Format der Subnetzmaske.</translation>
    </message>
    <message>
        <source>Invalid gateway address format.</source>
        <translation>Ungültiges Format der Gateway-Adresse.</translation>
    </message>
    <message>
        <source>Invalid DNS address format.</source>
        <translation>Ungültiges Format der DNS-Adresse.</translation>
    </message>
</context>
<context>
    <name>NetworkIpSettingsDialog</name>
    <message>
        <source>IP Settings</source>
        <translation>IP-Einstellungen</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>Current IP</source>
        <translation>Aktuelle IP</translation>
    </message>
    <message>
        <source>IP Assignment</source>
        <translation>IP-Zuweisung</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>Automatisch (DHCP)</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>Standard-Gateway</translation>
    </message>
    <message>
        <source>Preferred DNS</source>
        <translation>Bevorzugter DNS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Loading network details…</source>
        <translation>Netzwerkdetails werden geladen…</translation>
    </message>
    <message>
        <source>No configurable network adapter was found.</source>
        <translation>Es wurde kein konfigurierbarer Netzwerkadapter gefunden.</translation>
    </message>
    <message>
        <source> (In use)</source>
        <translation> (in Verwendung)</translation>
    </message>
    <message>
        <source>Mask / gateway / DNS are filled automatically. Apply needs admin permission.</source>
        <translation>Maske / Gateway / DNS werden automatisch ausgefüllt. Übernehmen erfordert Administratorrechte.</translation>
    </message>
    <message>
        <source>Switch to Static to enter an IP address. Apply needs admin permission.</source>
        <translation>Wechseln Sie zu „Statisch“, um eine IP-Adresse einzugeben. Übernehmen erfordert Administratorrechte.</translation>
    </message>
    <message>
        <source>Applying…</source>
        <translation>Wird übernommen…</translation>
    </message>
    <message>
        <source>Applying IP settings… Please approve the administrator prompt if shown.</source>
        <translation>IP-Einstellungen werden übernommen… Bitte bestätigen Sie die Administratorabfrage, falls sie angezeigt wird.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>TessaraNetworkHelper fehlt. Bitte installieren Sie den vollständigen Client neu.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP on the APP and other clients.</source>
        <translation>IP-Einstellungen übernommen. Bitte aktualisieren Sie die Server-IP in der APP und auf den anderen Clients.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP to %1 on the APP and other clients.</source>
        <translation>IP-Einstellungen übernommen. Bitte ändern Sie die Server-IP in der APP und auf den anderen Clients in %1.</translation>
    </message>
    <message>
        <source>Failed to apply IP settings.</source>
        <translation>IP-Einstellungen konnten nicht übernommen werden.</translation>
    </message>
    <message>
        <source>Network adapter details could not be loaded. %1</source>
        <translation>Netzwerkadapterdetails konnten nicht geladen werden. %1</translation>
    </message>
</context>
<context>
    <name>NimbrelUpgradeWidget</name>
    <message>
        <source>Nimbrel Update</source>
        <translation>Nimbrel-Aktualisierung</translation>
    </message>
    <message>
        <source>Important: Keep the device turned on during the 
firmware update.</source>
        <translation>Wichtig: Lassen Sie das Gerät während der 
Firmware-Aktualisierung eingeschaltet.</translation>
    </message>
    <message>
        <source>Searching for your device..</source>
        <translation>Ihr Gerät wird gesucht..</translation>
    </message>
    <message>
        <source>Please wait while we search for available devices...</source>
        <translation>Bitte warten Sie, während nach verfügbaren Geräten gesucht wird...</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Sie sind auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>Device not found</source>
        <translation>Gerät nicht gefunden</translation>
    </message>
    <message>
        <source>We couldn&apos;t find your device.
Please turn it on and connect it to your computer, then try again.</source>
        <translation>Ihr Gerät wurde nicht gefunden.
Bitte schalten Sie es ein, verbinden Sie es mit dem Computer und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>New version %1 %2 is available. You have %3 %4.</source>
        <translation>Die neue Version %1 %2 ist verfügbar. Installiert ist %3 %4.</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest Nimbrel firmware available.</source>
        <translation>Version %1 %2 ist derzeit die neueste verfügbare Nimbrel-Firmware.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Downloading Nimbrel firmware new version %1.
Please wait...</source>
        <translation>Neue Nimbrel-Firmware-Version %1 wird heruntergeladen.
Bitte warten...</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 downloaded.</source>
        <translation>Neue Nimbrel-Firmware-Version %1 heruntergeladen.</translation>
    </message>
    <message>
        <source>Installing Nimbrel firmware new version %1. 
Please wait...
</source>
        <translation>Neue Nimbrel-Firmware-Version %1 wird installiert. 
Bitte warten...
</translation>
    </message>
    <message>
        <source>Failed to download Nimbrel firmware new version %1.</source>
        <translation>Neue Nimbrel-Firmware-Version %1 konnte nicht heruntergeladen werden.</translation>
    </message>
    <message>
        <source>Failed to install Nimbrel firmware new version %1.</source>
        <translation>Neue Nimbrel-Firmware-Version %1 konnte nicht installiert werden.</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 installed.</source>
        <translation>Neue Nimbrel-Firmware-Version %1 installiert.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertigstellen</translation>
    </message>
</context>
<context>
    <name>PatientCoordinator</name>
    <message>
        <source>Patient operation is unavailable</source>
        <translation>Patientenfunktion ist nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>PatientModuleHost</name>
    <message>
        <source>Edit patient</source>
        <translation>Patient bearbeiten</translation>
    </message>
    <message>
        <source>Add patient</source>
        <translation>Patient hinzufügen</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplikat</translation>
    </message>
    <message>
        <source>One or more patients with the same first and last name already exist. Do you want to create a new patient, or view the existing record(s)?</source>
        <translation>Es sind bereits ein oder mehrere Patienten mit demselben Vor- und Nachnamen vorhanden. Möchten Sie einen neuen Patienten anlegen oder die vorhandenen Einträge anzeigen?</translation>
    </message>
    <message>
        <source>Create new patient</source>
        <translation>Neuen Patienten anlegen</translation>
    </message>
    <message>
        <source>View record</source>
        <translation>Eintrag anzeigen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Failed to update patient.</source>
        <translation>Patient konnte nicht aktualisiert werden.</translation>
    </message>
    <message>
        <source>Failed to save capture to patient.</source>
        <translation>Die Aufnahme konnte nicht beim Patienten gespeichert werden.</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Keine Aufnahmeinhalte zum Speichern.</translation>
    </message>
</context>
<context>
    <name>PatientReportPainter</name>
    <message>
        <source>Address: %1, %2</source>
        <translation>Adresse: %1, %2</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Adresse: %1</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Tel.: %1    Email: %2</source>
        <translation>Tel.: %1    E-Mail: %2</translation>
    </message>
    <message>
        <source>Website: %1</source>
        <translation>Website: %1</translation>
    </message>
    <message>
        <source>Eye Check Report</source>
        <translation>Augenuntersuchungsbericht</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>Gender:</source>
        <translation>Geschlecht:</translation>
    </message>
    <message>
        <source>Age:</source>
        <translation>Alter:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Exam date: </source>
        <translation>Untersuchungsdatum: </translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Gerät:</translation>
    </message>
    <message>
        <source> (cont.)</source>
        <translation> (Forts.)</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Berichtsdatum: %1</translation>
    </message>
    <message>
        <source>Doctor: %1</source>
        <translation>Arzt: %1</translation>
    </message>
    <message>
        <source>* Results should be interpreted by a qualified eye care professional.</source>
        <translation>* Die Ergebnisse sollten von einer qualifizierten augenärztlichen Fachkraft beurteilt werden.</translation>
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
        <source>Upper</source>
        <translation>Oberlid</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Unterlid</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Grad: %1</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Keine Beschreibung</translation>
    </message>
    <message>
        <source>G%1</source>
        <comment>grade under a picture of the grade legend</comment>
        <translation>G%1</translation>
    </message>
    <message>
        <source>TBUT:%1s</source>
        <translation>TBUT: %1 s</translation>
    </message>
</context>
<context>
    <name>PatientReportPreviewDialog</name>
    <message>
        <source>Report Preview</source>
        <translation>Berichtsvorschau</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Als PDF speichern</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>PDF speichern</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Failed to export report</source>
        <translation>Bericht konnte nicht exportiert werden</translation>
    </message>
</context>
<context>
    <name>PatientReportPrintService</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>The chosen pages start after the last page of the report (page %1). Nothing was printed.</source>
        <translation>Die gewählten Seiten beginnen nach der letzten Seite des Berichts (Seite %1). Es wurde nichts gedruckt.</translation>
    </message>
</context>
<context>
    <name>PatientScreenController</name>
    <message>
        <source>The display configuration is changing. Please try again.</source>
        <translation>Die Bildschirmkonfiguration ändert sich gerade. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Connect a second display to use Patient Screen.</source>
        <translation>Schließen Sie einen zweiten Bildschirm an, um den Patientenbildschirm zu verwenden.</translation>
    </message>
    <message>
        <source>The display mode could not be detected. Please try again.</source>
        <translation>Der Anzeigemodus konnte nicht erkannt werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The displays must be set to extend the desktop (not mirror) before using Patient Screen.</source>
        <translation>Die Bildschirme müssen den Desktop erweitern (nicht spiegeln), bevor der Patientenbildschirm verwendet werden kann.</translation>
    </message>
    <message>
        <source>The selected display is no longer available. Please select it again.</source>
        <translation>Der ausgewählte Bildschirm ist nicht mehr verfügbar. Bitte wählen Sie ihn erneut aus.</translation>
    </message>
    <message>
        <source>The primary display cannot be used as the Patient Screen.</source>
        <translation>Der Hauptbildschirm kann nicht als Patientenbildschirm verwendet werden.</translation>
    </message>
    <message>
        <source>Patient Screen could not be started on the selected display.</source>
        <translation>Der Patientenbildschirm konnte auf dem ausgewählten Bildschirm nicht gestartet werden.</translation>
    </message>
    <message>
        <source>A Patient Screen test is already running.</source>
        <translation>Ein Test des Patientenbildschirms läuft bereits.</translation>
    </message>
    <message>
        <source>The selected display is no longer available.</source>
        <translation>Der ausgewählte Bildschirm ist nicht mehr verfügbar.</translation>
    </message>
    <message>
        <source>The Patient Screen test ended because the display configuration changed.</source>
        <translation>Der Test des Patientenbildschirms wurde beendet, da sich die Bildschirmkonfiguration geändert hat.</translation>
    </message>
</context>
<context>
    <name>PatientScreenModuleHost</name>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>Der Patientenbildschirm ist nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>PatientScreenSettingsDialog</name>
    <message>
        <source>Select a monitor to use for the Patient Screen.</source>
        <translation>Wählen Sie einen Monitor für den Patientenbildschirm aus.</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Use this monitor by default</source>
        <translation>Diesen Monitor standardmäßig verwenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Automatisch (erster Zweitbildschirm)</translation>
    </message>
    <message>
        <source>Stop Sync</source>
        <translation>Sync beenden</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Sync starten</translation>
    </message>
    <message>
        <source>Connect a second display to enable Patient Screen.</source>
        <translation>Schließen Sie einen zweiten Bildschirm an, um den Patientenbildschirm zu aktivieren.</translation>
    </message>
    <message>
        <source>Patient Screen is syncing. Stop sync before selecting a different display.</source>
        <translation>Der Patientenbildschirm wird synchronisiert. Beenden Sie die Synchronisation, bevor Sie einen anderen Bildschirm wählen.</translation>
    </message>
    <message>
        <source>Testing the selected display for approximately 3 seconds…</source>
        <translation>Der ausgewählte Bildschirm wird etwa 3 Sekunden lang getestet…</translation>
    </message>
    <message>
        <source>The displays must extend the desktop (not mirror). Test validates this selection without saving it.</source>
        <translation>Die Bildschirme müssen den Desktop erweitern (nicht spiegeln). Der Test prüft diese Auswahl, ohne sie zu speichern.</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Patientenbildschirm</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>Der Vorgang konnte nicht abgeschlossen werden.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Test Patientenbildschirm</translation>
    </message>
</context>
<context>
    <name>PatientScreenTestWindow</name>
    <message>
        <source>Patient Screen</source>
        <translation>Patientenbildschirm</translation>
    </message>
    <message>
        <source>Test Successful</source>
        <translation>Test erfolgreich</translation>
    </message>
    <message>
        <source>This monitor is ready for patient presentation.</source>
        <translation>Dieser Monitor ist für die Präsentation für Patienten bereit.</translation>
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
        <translation>Patientenbildschirm</translation>
    </message>
    <message>
        <source>Please wait…</source>
        <translation>Bitte warten…</translation>
    </message>
</context>
<context>
    <name>PatientService</name>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Patient konnte nicht lokal gespeichert werden</translation>
    </message>
    <message>
        <source>Request superseded</source>
        <translation>Anfrage durch neuere ersetzt</translation>
    </message>
    <message>
        <source>Patient ID is not valid</source>
        <translation>Patienten-ID ist ungültig</translation>
    </message>
    <message>
        <source>Failed to delete local entity</source>
        <translation>Lokaler Eintrag konnte nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Patient not found</source>
        <translation>Patient nicht gefunden</translation>
    </message>
    <message>
        <source>Patient synchronization is in progress. Please retry shortly.</source>
        <translation>Patientendaten werden synchronisiert. Bitte versuchen Sie es in Kürze erneut.</translation>
    </message>
</context>
<context>
    <name>PatientServiceDataSource</name>
    <message>
        <source>Patient not found</source>
        <translation>Patient nicht gefunden</translation>
    </message>
    <message>
        <source>Failed to delete patient</source>
        <translation>Patient konnte nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Failed to update patient sharing</source>
        <translation>Patientenfreigabe konnte nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Patient konnte nicht lokal gespeichert werden</translation>
    </message>
</context>
<context>
    <name>PatientValidator</name>
    <message>
        <source>Patient external ID is required</source>
        <translation>Patienten-ID ist erforderlich</translation>
    </message>
    <message>
        <source>Patient first name is required</source>
        <translation>Vorname des Patienten ist erforderlich</translation>
    </message>
    <message>
        <source>Patient last name is required</source>
        <translation>Nachname des Patienten ist erforderlich</translation>
    </message>
    <message>
        <source>Patient birth date is required</source>
        <translation>Geburtsdatum des Patienten ist erforderlich</translation>
    </message>
    <message>
        <source>Patient birth date is invalid</source>
        <translation>Geburtsdatum des Patienten ist ungültig</translation>
    </message>
    <message>
        <source>Patient external ID already exists</source>
        <translation>Patienten-ID ist bereits vorhanden</translation>
    </message>
</context>
<context>
    <name>PcmConverter</name>
    <message>
        <source>PCM converter is not configured</source>
        <translation>PCM-Konverter ist nicht konfiguriert</translation>
    </message>
    <message>
        <source>Incomplete final PCM frame</source>
        <translation>Unvollständiger letzter PCM-Frame</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>Programmeinstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Imaging</source>
        <translation>Bildgebung</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Resume to home screen after</source>
        <translation>Zurück zum Startbildschirm nach</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Default patient screen monitor</source>
        <translation>Standardmonitor für Patientenbildschirm</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Nimbrel maximum recording duration</source>
        <translation>Maximale Aufnahmedauer Nimbrel</translation>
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
        <translation>OS(L)/OD(R)-Erkennung</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Default photo and video download folder</source>
        <translation>Standard-Downloadordner für Fotos und Videos</translation>
    </message>
    <message>
        <source>Save downloaded photos and videos to the selected folder automatically</source>
        <translation>Heruntergeladene Fotos und Videos automatisch im ausgewählten Ordner speichern</translation>
    </message>
    <message>
        <source>Download photos with annotations</source>
        <translation>Fotos mit Beschriftung herunterladen</translation>
    </message>
    <message>
        <source>Include institution name, device name, examination date, eye laterality (OS/OD), upper/lower</source>
        <translation>Mit Name der Einrichtung, Gerätename, Untersuchungsdatum, Augenseite (OS/OD), Ober-/Unterlid</translation>
    </message>
    <message>
        <source>Choose Export Folder</source>
        <translation>Exportordner auswählen</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Automatisch (erster Zweitbildschirm)</translation>
    </message>
    <message>
        <source>Use this monitor as the default patient screen for displaying examination images, videos and educational content.</source>
        <translation>Diesen Monitor als Standard-Patientenbildschirm für Untersuchungsbilder, Videos und Aufklärungsinhalte verwenden.</translation>
    </message>
    <message>
        <source>Connect a second display to enable the patient screen.</source>
        <translation>Schließen Sie einen zweiten Bildschirm an, um den Patientenbildschirm zu aktivieren.</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Test Patientenbildschirm</translation>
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
        <translation>Tessara-Aktualisierung</translation>
    </message>
    <message>
        <source>If your PC has permission restrictions or antivirus/security software enabled, please contact your IT administrator to complete the update.</source>
        <translation>Wenn Ihr PC Berechtigungseinschränkungen hat oder Antiviren-/Sicherheitssoftware aktiv ist, wenden Sie sich bitte an Ihren IT-Administrator, um die Aktualisierung abzuschließen.</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>A new version (%1) is available. </source>
        <translation>Eine neue Version (%1) ist verfügbar. </translation>
    </message>
</context>
<context>
    <name>ProgramUpdateView</name>
    <message>
        <source>Tessara Update</source>
        <translation>Tessara-Aktualisierung</translation>
    </message>
    <message>
        <source>New version %1 is available. You have %2 %3.</source>
        <translation>Neue Version %1 ist verfügbar. Installiert ist %2 %3.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>Program Download failed, please try again later.</source>
        <translation>Download des Programms fehlgeschlagen. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Tessara will be updated, do you want to continue?</source>
        <translation>Tessara wird aktualisiert. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Installing the update...</source>
        <translation>Das Update wird installiert...</translation>
    </message>
    <message>
        <source>The update was cancelled. Tessara keeps running.</source>
        <translation>Das Update wurde abgebrochen. Tessara läuft weiter.</translation>
    </message>
    <message>
        <source>The update could not be installed. Tessara keeps running.</source>
        <translation>Das Update konnte nicht installiert werden. Tessara läuft weiter.</translation>
    </message>
    <message>
        <source>download %p%</source>
        <translation>Download %p&#xa0;%</translation>
    </message>
    <message>
        <source>Nothing was installed: the installed version did not change. Tessara keeps running.</source>
        <translation>Es wurde nichts installiert: Die installierte Version hat sich nicht geändert. Tessara läuft weiter.</translation>
    </message>
</context>
<context>
    <name>ProgramVersionView</name>
    <message>
        <source>Tessara update</source>
        <translation>Tessara-Aktualisierung</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Sie sind auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest version available</source>
        <translation>Version %1 %2 ist derzeit die neueste verfügbare Version</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No update information</source>
        <translation>Keine Update-Informationen</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information is available; please try again later.</source>
        <translation>Dies ist Version %1 %2. Es sind keine Update-Informationen verfügbar; bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The update check failed</source>
        <translation>Die Update-Prüfung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>This is version %1 %2. The update server could not be reached; please check the network connection and try again later.</source>
        <translation>Dies ist Version %1 %2. Der Update-Server war nicht erreichbar; bitte prüfen Sie die Netzwerkverbindung und versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information was found on the update server; please try again later.</source>
        <translation>Dies ist Version %1 %2. Auf dem Update-Server wurden keine Update-Informationen gefunden; bitte versuchen Sie es später erneut.</translation>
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
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Symbolischer Link</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Das Verzeichnis konnte nicht gefunden werden.
Stellen Sie sicher, dass der Verzeichnisname richtig ist.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Die Datei konnte nicht gefunden werden.
Stellen Sie sicher, dass der Dateiname richtig ist.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>Die Datei %1 existiert bereits.
Soll sie überschrieben werden?</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Auswählen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Neuer Ordner</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>S&amp;peichern</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>&apos;%1&apos; ist schreibgeschützt.
Möchten Sie die Datei trotzdem löschen?</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>Sind Sie sicher, dass Sie &apos;%1&apos; löschen möchten?</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Zur Detailansicht wechseln</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Zur Listenansicht wechseln</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Das Verzeichnis konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Neuen Ordner erstellen</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Neuen Ordner erstellen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Verzeichnisse</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Verzeichnis:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Datei&amp;name:</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Dateien des Typs:</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Verzeichnis suchen</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Zum übergeordneten Verzeichnis wechseln</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Liste der Orte und Lesezeichen</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Übergeordnetes Verzeichnis</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Zuletzt besucht</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Anzeigen </translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>&amp;Versteckte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Seitenleiste</translation>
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
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Mein Computer</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Device Binding</source>
        <translation>Gerätezuordnung</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>Datensynchronisation</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Firmware-Aktualisierung</translation>
    </message>
    <message>
        <source>Nimbrel Drivers</source>
        <translation>Nimbrel-Treiber</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Programmeinstellungen</translation>
    </message>
    <message>
        <source>Diagnostic Templates</source>
        <translation>Diagnosevorlagen</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>Berichtseinstellungen</translation>
    </message>
    <message>
        <source>User Management</source>
        <translation>Benutzerverwaltung</translation>
    </message>
    <message>
        <source>Database Management</source>
        <translation>Datenbankverwaltung</translation>
    </message>
    <message>
        <source>Patient data source is unavailable</source>
        <translation>Patientendatenquelle ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Failed to fetch users.</source>
        <translation>Benutzer konnten nicht abgerufen werden.</translation>
    </message>
    <message>
        <source>Failed to add user.</source>
        <translation>Benutzer konnte nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Failed to edit user.</source>
        <translation>Benutzer konnte nicht bearbeitet werden.</translation>
    </message>
    <message>
        <source>Failed to delete user.</source>
        <translation>Benutzer konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Failed to update password.</source>
        <translation>Passwort konnte nicht geändert werden.</translation>
    </message>
    <message>
        <source>Please input the correct account name but not admin</source>
        <translation>Bitte geben Sie einen gültigen Kontonamen ein (nicht admin)</translation>
    </message>
    <message>
        <source>Old password and new password cannot be empty.</source>
        <translation>Altes und neues Passwort dürfen nicht leer sein.</translation>
    </message>
    <message>
        <source>Old password and new password cannot be the same.</source>
        <translation>Altes und neues Passwort dürfen nicht identisch sein.</translation>
    </message>
    <message>
        <source>New password and confirm password do not match.</source>
        <translation>Neues Passwort und Bestätigung stimmen nicht überein.</translation>
    </message>
    <message>
        <source>Account name, first name and last name cannot be empty</source>
        <translation>Kontoname, Vorname und Nachname dürfen nicht leer sein</translation>
    </message>
    <message>
        <source>The password can not be less than 6 characters. Please input again</source>
        <translation>Das Passwort muss mindestens 6 Zeichen lang sein. Bitte erneut eingeben</translation>
    </message>
    <message>
        <source>Oops! Your passwords don&apos;t match. Let&apos;s try that again?</source>
        <translation>Die Passwörter stimmen nicht überein. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Unsaved Meibomian Gland Analysis</source>
        <translation>Nicht gespeicherte Meibom-Drüsenanalyse</translation>
    </message>
    <message>
        <source>The Meibomian gland analysis has not been saved.
Save changes before leaving?</source>
        <translation>Die Meibom-Drüsenanalyse wurde nicht gespeichert.
Änderungen vor dem Verlassen speichern?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Exam data source is unavailable</source>
        <translation>Untersuchungsdatenquelle ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Favorite data source is unavailable</source>
        <translation>Favoritendatenquelle ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Exam is empty</source>
        <translation>Keine Untersuchung angegeben</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Kein Patient angegeben</translation>
    </message>
    <message>
        <source>Exam is invalid</source>
        <translation>Untersuchung ist ungültig</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Untersuchung konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Exam audio is invalid</source>
        <translation>Untersuchungsaudio ist ungültig</translation>
    </message>
    <message>
        <source>Audio is empty</source>
        <translation>Kein Audio angegeben</translation>
    </message>
    <message>
        <source>Favorite is invalid</source>
        <translation>Favorit ist ungültig</translation>
    </message>
    <message>
        <source>Exam item is empty</source>
        <translation>Kein Untersuchungselement angegeben</translation>
    </message>
    <message>
        <source>Exam item grade is invalid</source>
        <translation>Grad des Untersuchungselements ist ungültig</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Die Analyse konnte nicht gespeichert werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Exam item oculus is invalid</source>
        <translation>Augenseite des Untersuchungselements ist ungültig</translation>
    </message>
    <message>
        <source>Exam item eyelid is invalid</source>
        <translation>Lid des Untersuchungselements ist ungültig</translation>
    </message>
    <message>
        <source>Exam not found</source>
        <translation>Untersuchung nicht gefunden</translation>
    </message>
    <message>
        <source>%1 exceeds the %2 upload limit</source>
        <translation>%1 überschreitet die Upload-Grenze von %2</translation>
    </message>
    <message>
        <source>No image or video files selected</source>
        <translation>Keine Bild- oder Videodateien ausgewählt</translation>
    </message>
    <message>
        <source>Failed to import media</source>
        <translation>Medien konnten nicht importiert werden</translation>
    </message>
    <message>
        <source>Media export is invalid</source>
        <translation>Medienexport ist ungültig</translation>
    </message>
    <message>
        <source>Media file is unavailable</source>
        <translation>Mediendatei ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Failed to download media file</source>
        <translation>Mediendatei konnte nicht heruntergeladen werden</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>Image unavailable</source>
        <translation>Bild nicht verfügbar</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Template not found.</source>
        <translation>Vorlage nicht gefunden.</translation>
    </message>
    <message>
        <source>Invalid device model or serial number.</source>
        <translation>Ungültiges Gerätemodell oder ungültige Seriennummer.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>Diesem PC ist bereits ein Gerät dieses Typs zugeordnet. Heben Sie dessen Zuordnung zuerst auf.</translation>
    </message>
    <message>
        <source>This device is already bound to another terminal on the LAN.</source>
        <translation>Dieses Gerät ist bereits einem anderen Terminal im LAN zugeordnet.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Möchten Sie diesen Fall aus der Favoritenliste entfernen?</translation>
    </message>
    <message>
        <source>Patient Screen Settings</source>
        <translation>Einstellungen Patientenbildschirm</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>IP Settings</source>
        <translation>IP-Einstellungen</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Nicht angegeben</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>%1 entspricht nicht der richtigen Schreibweise. Bitte benutzen Sie &apos;,&apos; um Bereiche und Seitennummern voneinander abzugrenzen, &apos;-&apos; um Bereiche festzulegen, und stellen Sie sicher, dass sich die Bereiche nicht überschneiden.</translation>
    </message>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>Ungültige Seitendefinition</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>Widersprüchliche Duplexeinstellungen</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>Die Duplexeinstellungen sind widersprüchlich. Möchten Sie diese korrigieren?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Printer Properties</source>
        <translation>Druckereigenschaften</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>Widersprüchliche erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>Widersprüchliche Seiteneinstellungen</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>Die Seiteneinstellungen sind widersprüchlich. Möchten Sie diese korrigieren?</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>Die erweiterten Einstellungen sind widersprüchlich. Möchten Sie diese korrigieren?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>Einige Einstellungen sind widersprüchlich. Bitte korrigieren Sie diese.</translation>
    </message>
</context>
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</source>
        <translation>Geben Sie die Seiten oder Bereiche durch Kommata getrennt ein. Bereiche werden durch zwei durch einen Bindestrich getrennte Zahlen festgelegt. Beispiel: 3,5-7,9 druckt die Seiten 3, 5, 6, 7 und 9.</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>Beidseitiger Druck</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>Lange Seite</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>Kurze Seite</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>&amp;Link-Adresse kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>QuickGuideWidget</name>
    <message>
        <source>Data Sync Guide</source>
        <translation>Anleitung Datensync</translation>
    </message>
</context>
<context>
    <name>ReportCoordinator</name>
    <message>
        <source>Report operation is unavailable</source>
        <translation>Berichtsfunktion ist nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>ReportServiceDataSource</name>
    <message>
        <source>Failed to read report settings</source>
        <translation>Berichtseinstellungen konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to save report settings locally</source>
        <translation>Berichtseinstellungen konnten nicht lokal gespeichert werden</translation>
    </message>
</context>
<context>
    <name>ReportSettingView</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Report Setting</source>
        <translation>Berichtseinstellungen</translation>
    </message>
    <message>
        <source>Institute information</source>
        <translation>Angaben zur Einrichtung</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Address 1</source>
        <translation>Adresse 1</translation>
    </message>
    <message>
        <source>Address 2</source>
        <translation>Adresse 2</translation>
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
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Überschrift</translation>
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
        <translation>Papierformat</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Select Logo</source>
        <translation>Logo auswählen</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg)</source>
        <translation>Bilder (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Keine Beschreibung</translation>
    </message>
</context>
<context>
    <name>RestClient</name>
    <message>
        <source>Cannot save the file: %1</source>
        <translation>Datei kann nicht gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>RndisDeviceService</name>
    <message>
        <source>Nimbrel driver install</source>
        <translation>Nimbrel-Treiberinstallation</translation>
    </message>
    <message>
        <source>Nimbrel driver</source>
        <translation>Nimbrel-Treiber</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>The Nimbrel driver is not installed, so Nimbrel cannot be used. Please install the driver.</source>
        <translation>Der Nimbrel-Treiber ist nicht installiert, daher kann Nimbrel nicht verwendet werden. Bitte installieren Sie den Treiber.</translation>
    </message>
    <message>
        <source>The Nimbrel driver is installed but not working, so Nimbrel cannot be used. Please reinstall the driver.</source>
        <translation>Der Nimbrel-Treiber ist installiert, funktioniert aber nicht, daher kann Nimbrel nicht verwendet werden. Bitte installieren Sie den Treiber neu.</translation>
    </message>
    <message>
        <source>The Nimbrel device is running a generic system RNDIS driver instead of the Tessara driver, so Nimbrel cannot be used. Install the Tessara driver to switch the device over.</source>
        <translation>Das Nimbrel-Gerät verwendet einen generischen RNDIS-Systemtreiber statt des Tessara-Treibers, daher kann Nimbrel nicht verwendet werden. Installieren Sie den Tessara-Treiber, um das Gerät umzustellen.</translation>
    </message>
    <message>
        <source>The Nimbrel network device is disabled. Please allow it on this computer, then reconnect the device.</source>
        <translation>Das Nimbrel-Netzwerkgerät ist deaktiviert. Bitte lassen Sie es auf diesem Computer zu und verbinden Sie das Gerät dann erneut.</translation>
    </message>
    <message>
        <source>The Nimbrel driver installation requires a restart to take effect. Please restart this computer.</source>
        <translation>Die Installation des Nimbrel-Treibers erfordert einen Neustart. Bitte starten Sie diesen Computer neu.</translation>
    </message>
    <message>
        <source>Nimbrel network</source>
        <translation>Nimbrel-Netzwerk</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparieren</translation>
    </message>
    <message>
        <source>The Nimbrel driver is working, but its network address is not configured, so the device cannot be reached. Run the driver setup to repair the network configuration.</source>
        <translation>Der Nimbrel-Treiber funktioniert, aber seine Netzwerkadresse ist nicht konfiguriert, daher ist das Gerät nicht erreichbar. Führen Sie die Treibereinrichtung aus, um die Netzwerkkonfiguration zu reparieren.</translation>
    </message>
    <message>
        <source>Unable to check the Nimbrel network status on this computer. Please run the driver setup manually or contact IT.</source>
        <translation>Der Nimbrel-Netzwerkstatus kann auf diesem Computer nicht geprüft werden. Bitte führen Sie die Treibereinrichtung manuell aus oder wenden Sie sich an die IT.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Install Drivers</source>
        <translation>Treiber installieren</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>Das Tessara-Setup für Systemvoraussetzungen wurde nicht gefunden. Bitte installieren Sie Tessara neu oder wenden Sie sich an die IT.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Das Tessara-Setup für Systemvoraussetzungen konnte nicht mit Administratorrechten gestartet werden.</translation>
    </message>
</context>
<context>
    <name>ServerConnectionPopup</name>
    <message>
        <source>Server connection status</source>
        <translation>Status der Serververbindung</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>This client computer is not connected to the server.</source>
        <translation>Dieser Client-Computer ist nicht mit dem Server verbunden.</translation>
    </message>
    <message>
        <source>Last known Server IP: —</source>
        <translation>Zuletzt bekannte Server-IP: —</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>Server-IP: %1</translation>
    </message>
    <message>
        <source>Last known Server IP: %1</source>
        <translation>Zuletzt bekannte Server-IP: %1</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>This client computer is connected to the server.</source>
        <translation>Dieser Client-Computer ist mit dem Server verbunden.</translation>
    </message>
</context>
<context>
    <name>ServerMigrateWidget</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Tessara database migration</source>
        <translation>Tessara-Datenbankmigration</translation>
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
        <translation>Der Server ist nicht erreichbar. Es wurde nichts gespeichert; versuchen Sie es erneut, sobald die Verbindung zum Server wiederhergestellt ist.</translation>
    </message>
    <message>
        <source>The connection to the server broke off before its answer came, so the change may have been saved all the same. Check before trying again.</source>
        <translation>Die Verbindung zum Server brach ab, bevor seine Antwort kam; die Änderung wurde daher möglicherweise trotzdem gespeichert. Prüfen Sie das, bevor Sie es erneut versuchen.</translation>
    </message>
    <message>
        <source>The server cannot be reached. Try again once the server connection is restored.</source>
        <translation>Der Server ist nicht erreichbar. Versuchen Sie es erneut, sobald die Verbindung zum Server wiederhergestellt ist.</translation>
    </message>
</context>
<context>
    <name>ServerSettingWidget</name>
    <message>
        <source>Server setting</source>
        <translation>Servereinstellungen</translation>
    </message>
    <message>
        <source>Computer role</source>
        <translation>Rolle des Computers</translation>
    </message>
    <message>
        <source>Server computer</source>
        <translation>Servercomputer</translation>
    </message>
    <message>
        <source>Client computer</source>
        <translation>Client-Computer</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>Serverport</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Input the server computer IP address below.</source>
        <translation>Geben Sie unten die IP-Adresse des Servercomputers ein.</translation>
    </message>
    <message>
        <source>This computer stores the main Tessara database.</source>
        <translation>Dieser Computer speichert die zentrale Tessara-Datenbank.</translation>
    </message>
</context>
<context>
    <name>ServiceCaptureUseCases</name>
    <message>
        <source>Capture data source is unavailable</source>
        <translation>Aufnahmedatenquelle ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Capture binding is invalid</source>
        <translation>Aufnahmezuordnung ist ungültig</translation>
    </message>
    <message>
        <source>Failed to save capture</source>
        <translation>Aufnahme konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Kein Patient angegeben</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Untersuchung konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Patient is invalid</source>
        <translation>Patient ist ungültig</translation>
    </message>
    <message>
        <source>Patient creation failed</source>
        <translation>Patient konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Capture is invalid</source>
        <translation>Aufnahme ist ungültig</translation>
    </message>
    <message>
        <source>Capture is empty</source>
        <translation>Keine Aufnahme angegeben</translation>
    </message>
    <message>
        <source>Capture session is empty</source>
        <translation>Aufnahmesitzung ist leer</translation>
    </message>
</context>
<context>
    <name>ServiceExamUseCases</name>
    <message>
        <source>Failed to save media file</source>
        <translation>Mediendatei konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Failed to import media file</source>
        <translation>Mediendatei konnte nicht importiert werden</translation>
    </message>
</context>
<context>
    <name>ServiceLoginUseCases</name>
    <message>
        <source>Login data source unavailable</source>
        <translation>Anmeldedatenquelle nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>ServiceTemplateUseCases</name>
    <message>
        <source>Template data source unavailable</source>
        <translation>Vorlagendatenquelle nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>ServiceUserUseCases</name>
    <message>
        <source>User data source unavailable</source>
        <translation>Benutzerdatenquelle nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>ShownNumbers</name>
    <message>
        <source>en_US</source>
        <extracomment>The locale of this translation as language_COUNTRY, the name of the translation&apos;s file (de_DE, fr_FR); numbers on screen follow it.</extracomment>
        <translation>de_DE</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>A percentage as painted on screen; %1 is the number. Keep the sign after it, with the non-breaking space your language writes there.</extracomment>
        <translation>%1&#xa0;%</translation>
    </message>
</context>
<context>
    <name>SnapClient</name>
    <message>
        <source>Snapshot failed (HTTP %1)</source>
        <translation>Schnappschuss fehlgeschlagen (HTTP %1)</translation>
    </message>
    <message>
        <source>The camera did not send a JPEG image</source>
        <translation>Die Kamera hat kein JPEG-Bild gesendet</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>Bild konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Snapshot timed out</source>
        <translation>Zeitüberschreitung beim Schnappschuss</translation>
    </message>
</context>
<context>
    <name>SyncNoticePresenter</name>
    <message>
        <source>Records with changes not yet sent to the server could not be carried into the current data and will not be sent: %1. They are kept in this folder:
%2</source>
        <translation>Datensätze mit noch nicht an den Server gesendeten Änderungen konnten nicht in die aktuellen Daten übernommen werden und werden nicht gesendet: %1. Sie werden in diesem Ordner aufbewahrt:
%2</translation>
    </message>
    <message>
        <source>A patient</source>
        <translation>Ein Patient</translation>
    </message>
    <message>
        <source>An exam</source>
        <translation>Eine Untersuchung</translation>
    </message>
    <message>
        <source>A diagnosis template</source>
        <translation>Eine Diagnosevorlage</translation>
    </message>
    <message>
        <source>A record</source>
        <translation>Ein Datensatz</translation>
    </message>
    <message>
        <source>Data not sent</source>
        <translation>Daten nicht gesendet</translation>
    </message>
    <message>
        <source>The patient %1 (ID %2)</source>
        <translation>Der Patient %1 (ID %2)</translation>
    </message>
    <message>
        <source>A picture or video of the exam of %1 (ID %2) on %3</source>
        <translation>Ein Bild oder Video der Untersuchung von %1 (ID %2) am %3</translation>
    </message>
    <message>
        <source>The exam of %1 (ID %2) on %3</source>
        <translation>Die Untersuchung von %1 (ID %2) am %3</translation>
    </message>
    <message>
        <source>A picture or video of an exam</source>
        <translation>Ein Bild oder Video einer Untersuchung</translation>
    </message>
    <message>
        <source>The diagnosis template &quot;%1&quot;</source>
        <translation>Die Diagnosevorlage „%1“</translation>
    </message>
    <message>
        <source>The favourite &quot;%1&quot;</source>
        <translation>Der Favorit „%1“</translation>
    </message>
    <message>
        <source>A favourite</source>
        <translation>Ein Favorit</translation>
    </message>
    <message>
        <source>%1 was refused by the server and has not been sent:
%2
It stays on this PC only.</source>
        <translation>Eintrag vom Server abgelehnt und nicht gesendet: %1
%2
Der Eintrag bleibt nur auf diesem PC.</translation>
    </message>
    <message>
        <source>Server&apos;s reply: %1</source>
        <translation>Antwort des Servers: %1</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, for example by restoring a backup or importing a database on another PC. This workstation now shows the server&apos;s current data.</source>
        <translation>Die Daten des Servers wurden ersetzt, zum Beispiel durch das Wiederherstellen einer Sicherung oder den Import einer Datenbank an einem anderen PC. Dieser Arbeitsplatz zeigt jetzt die aktuellen Daten des Servers.</translation>
    </message>
    <message>
        <source>Server data replaced</source>
        <translation>Serverdaten ersetzt</translation>
    </message>
</context>
<context>
    <name>TemplateCoordinator</name>
    <message>
        <source>Template operation is unavailable</source>
        <translation>Vorlagenfunktion ist nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>TemplateServiceDataSource</name>
    <message>
        <source>Failed to read templates</source>
        <translation>Vorlagen konnten nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>TemplateValidator</name>
    <message>
        <source>Template fields are empty</source>
        <translation>Vorlagenfelder sind leer</translation>
    </message>
    <message>
        <source>The code is duplicated, please re-input</source>
        <translation>Der Code ist bereits vorhanden, bitte erneut eingeben</translation>
    </message>
</context>
<context>
    <name>ToolTipsItem</name>
    <message>
        <source>Preference</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>ToolsModuleHost</name>
    <message>
        <source>Install Drivers</source>
        <translation>Treiber installieren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>Das Tessara-Setup für Systemvoraussetzungen wurde nicht gefunden. Bitte installieren Sie Tessara neu oder wenden Sie sich an die IT.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Das Tessara-Setup für Systemvoraussetzungen konnte nicht mit Administratorrechten gestartet werden.</translation>
    </message>
</context>
<context>
    <name>TutorialVideoCatalog</name>
    <message>
        <source>Orvanta Data Sync Guide</source>
        <translation>Orvanta-Anleitung Datensync</translation>
    </message>
    <message>
        <source>Eyelid Eversion Guide</source>
        <translation>Anleitung zum Lidumklappen</translation>
    </message>
    <message>
        <source>Orvanta Capture Guide</source>
        <translation>Orvanta-Anleitung Aufnahme</translation>
    </message>
</context>
<context>
    <name>TutorialVideoDownloadTask</name>
    <message>
        <source>The video address is invalid.</source>
        <translation>Die Videoadresse ist ungültig.</translation>
    </message>
    <message>
        <source>The video cache folder could not be created.</source>
        <translation>Der Video-Cache-Ordner konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The video could not be written: %1</source>
        <translation>Das Video konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The video download failed: %1</source>
        <translation>Der Video-Download ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The video server returned HTTP %1.</source>
        <translation>Der Videoserver hat HTTP %1 zurückgegeben.</translation>
    </message>
    <message>
        <source>The downloaded video size is incorrect.</source>
        <translation>Die Größe des heruntergeladenen Videos ist falsch.</translation>
    </message>
    <message>
        <source>The downloaded video did not pass verification.</source>
        <translation>Das heruntergeladene Video hat die Prüfung nicht bestanden.</translation>
    </message>
    <message>
        <source>The video cache could not be saved: %1</source>
        <translation>Der Video-Cache konnte nicht gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>TutorialVideoPlayerDialog</name>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>The invalid video cache could not be removed.</source>
        <translation>Der ungültige Video-Cache konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>The cached video file is missing.</source>
        <translation>Die zwischengespeicherte Videodatei fehlt.</translation>
    </message>
    <message>
        <source>%1% · %2 / %3</source>
        <translation>%1&#xa0;% · %2 / %3</translation>
    </message>
    <message>
        <source>Checking video…</source>
        <translation>Video wird geprüft…</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <translation>Bitte warten.</translation>
    </message>
    <message>
        <source>Downloading video…</source>
        <translation>Video wird heruntergeladen…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Verifying video…</source>
        <translation>Video wird verifiziert…</translation>
    </message>
    <message>
        <source>Download complete. Checking file integrity.</source>
        <translation>Download abgeschlossen. Dateiintegrität wird geprüft.</translation>
    </message>
    <message>
        <source>Video not downloaded</source>
        <translation>Video nicht heruntergeladen</translation>
    </message>
    <message>
        <source>Download the video to play it on this device.</source>
        <translation>Laden Sie das Video herunter, um es auf diesem Gerät abzuspielen.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Video unavailable</source>
        <translation>Video nicht verfügbar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>The video could not be played.</source>
        <translation>Das Video konnte nicht abgespielt werden.</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>Vollbild beenden</translation>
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
        <translation>Benutzerfunktion ist nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>UserManagementWidget</name>
    <message>
        <source>User Management</source>
        <translation>Benutzerverwaltung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>search name</source>
        <translation>Name suchen</translation>
    </message>
    <message>
        <source>New user</source>
        <translation>Neuer Benutzer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>User account</source>
        <translation>Benutzerkonto</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Is admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Create date</source>
        <translation>Erstellt am</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source> (reserved)</source>
        <translation> (reserviert)</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
</context>
<context>
    <name>UserModuleHost</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>All data under this user account %1 will be deleted permanently. Make sure you want to continue deleting??</source>
        <translation>Alle Daten des Benutzerkontos %1 werden dauerhaft gelöscht. Möchten Sie den Löschvorgang wirklich fortsetzen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>Update User Account Success</source>
        <translation>Benutzerkonto erfolgreich aktualisiert</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>Vorgang fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>VoiceControlManager</name>
    <message>
        <source>Voice recognition config is not configured.</source>
        <translation>Die Spracherkennung ist nicht konfiguriert.</translation>
    </message>
    <message>
        <source>Voice keyword suppressed while the microphone is in use (recording or mic test)</source>
        <translation>Sprachbefehl ignoriert, während das Mikrofon verwendet wird (Aufnahme oder Mikrofontest)</translation>
    </message>
</context>
<context>
    <name>VoiceMicWorker</name>
    <message>
        <source>Voice recognition engine already loaded.</source>
        <translation>Spracherkennungsmodul bereits geladen.</translation>
    </message>
    <message>
        <source>Failed to create voice recognition engine: %1</source>
        <translation>Spracherkennungsmodul konnte nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>Vosk engine loaded.</source>
        <translation>Vosk-Modul geladen.</translation>
    </message>
    <message>
        <source>Voice recognition engine unloaded.</source>
        <translation>Spracherkennungsmodul entladen.</translation>
    </message>
    <message>
        <source>RNNoise/VAD unavailable at %1 Hz; using direct PCM conversion</source>
        <translation>RNNoise/VAD bei %1 Hz nicht verfügbar; direkte PCM-Konvertierung wird verwendet</translation>
    </message>
    <message>
        <source>Voice recognizer state reset after prolonged audio without a pause.</source>
        <translation>Zustand der Spracherkennung nach längerem Audio ohne Pause zurückgesetzt.</translation>
    </message>
    <message>
        <source>Microphone voice recognition error: %1</source>
        <translation>Fehler der Mikrofon-Spracherkennung: %1</translation>
    </message>
</context>
<context>
    <name>WindowsPrerequisites</name>
    <message>
        <source>The Tessara driver setup has not been run on this computer yet.</source>
        <translation>Die Tessara-Treibereinrichtung wurde auf diesem Computer noch nicht ausgeführt.</translation>
    </message>
    <message>
        <source>The installed driver setup package (%1) is older than this Tessara build (%2).</source>
        <translation>Das installierte Treiber-Setuppaket (%1) ist älter als dieser Tessara-Build (%2).</translation>
    </message>
</context>
</TS>
