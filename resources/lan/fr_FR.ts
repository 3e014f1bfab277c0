<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>AboutWidget</name>
    <message>
        <source>About Tessara</source>
        <translation>À propos de Tessara</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Version&#x202f;: %1 %2</translation>
    </message>
    <message>
        <source>Open Logs Folder</source>
        <translation>Ouvrir le dossier des journaux</translation>
    </message>
    <message>
        <source>Copyright © Tessara Medical. All rights reserved.</source>
        <translation>Copyright © Tessara Medical. Tous droits réservés.</translation>
    </message>
</context>
<context>
    <name>AccountSettingWidget</name>
    <message>
        <source>Account Setting</source>
        <translation>Paramètres du compte</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Nom du compte</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Prénom</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>Confirmer le mot de passe</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Autorisation</translation>
    </message>
    <message>
        <source>Access all patients</source>
        <translation>Accès à tous les patients</translation>
    </message>
    <message>
        <source>Users with this permission can view and manage all patients.</source>
        <translation>Les utilisateurs disposant de cette autorisation peuvent consulter et gérer tous les patients.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>Mon compte</translation>
    </message>
    <message>
        <source>Old password</source>
        <translation>Ancien mot de passe</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nouveau mot de passe</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Ajouter un compte</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Update server failed, please restart the application.</source>
        <translation>Échec de la mise à jour du serveur&#x202f;; redémarrez l&apos;application.</translation>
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
        <translation>Confirmer l&apos;archivage</translation>
    </message>
    <message>
        <source>Archive Confirmation</source>
        <translation>Confirmation de l&apos;archivage</translation>
    </message>
    <message>
        <source>Selected examinations will be saved in a password-protected ZIP archive and removed from the active database. This action cannot be undone.</source>
        <translation>Les examens sélectionnés seront enregistrés dans une archive ZIP protégée par mot de passe et retirés de la base de données active. Cette action est irréversible.</translation>
    </message>
    <message>
        <source>%1 ~ %2 (inclusive)</source>
        <translation>%1 ~ %2 (inclus)</translation>
    </message>
    <message>
        <source>Archive Range: %1</source>
        <translation>Période archivée&#x202f;: %1</translation>
    </message>
    <message>
        <source>Keep examinations from %1 onward.</source>
        <translation>Les examens à partir du %1 sont conservés.</translation>
    </message>
    <message>
        <source>Examinations: %1</source>
        <translation>Examens&#x202f;: %1</translation>
    </message>
    <message>
        <source>Images: %1</source>
        <translation>Images&#x202f;: %1</translation>
    </message>
    <message>
        <source>Videos: %1</source>
        <translation>Vidéos&#x202f;: %1</translation>
    </message>
    <message>
        <source>Archive File: %1</source>
        <translation>Fichier d&apos;archive&#x202f;: %1</translation>
    </message>
    <message>
        <source>Archive Size: %1</source>
        <translation>Taille de l&apos;archive&#x202f;: %1</translation>
    </message>
    <message>
        <source>Archive Location: %1</source>
        <translation>Emplacement de l&apos;archive&#x202f;: %1</translation>
    </message>
    <message>
        <source>No examinations match this archive range. Choose a more recent cutoff or verify exam dates.</source>
        <translation>Aucun examen ne correspond à cette période. Choisissez une date limite plus récente ou vérifiez les dates des examens.</translation>
    </message>
    <message>
        <source>I understand that archived data cannot be imported back into the active database.</source>
        <translation>Je comprends que les données archivées ne peuvent pas être réimportées dans la base de données active.</translation>
    </message>
    <message>
        <source>Please keep the archive file and password in a secure location. Archived data cannot be recovered if the archive file is lost, damaged, or deleted.</source>
        <translation>Conservez le fichier d&apos;archive et le mot de passe en lieu sûr. Les données archivées sont irrécupérables si le fichier est perdu, endommagé ou supprimé.</translation>
    </message>
    <message>
        <source>Archiving Data...</source>
        <translation>Archivage des données...</translation>
    </message>
    <message>
        <source>Please do not close Tessara or turn off the computer during archiving.</source>
        <translation>Ne fermez pas Tessara et n&apos;éteignez pas l&apos;ordinateur pendant l&apos;archivage.</translation>
    </message>
    <message>
        <source>Archive completed successfully.</source>
        <translation>Archivage terminé.</translation>
    </message>
    <message>
        <source>Archived examinations have been removed from the active database. Patient records and recent examinations are retained.</source>
        <translation>Les examens archivés ont été retirés de la base de données active. Les dossiers des patients et les examens récents sont conservés.</translation>
    </message>
    <message>
        <source>Use this archive password to extract the complete ZIP with a ZIP tool that supports AES encryption, then open index.html. The extracted files can be opened without a password.</source>
        <translation>Utilisez ce mot de passe pour extraire l&apos;intégralité du ZIP avec un outil ZIP prenant en charge le chiffrement AES, puis ouvrez index.html. Les fichiers extraits s&apos;ouvrent sans mot de passe.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Lancer l&apos;archivage</translation>
    </message>
    <message>
        <source>Copy Password</source>
        <translation>Copier le mot de passe</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>Mot de passe incorrect.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Archive File: %1
Password: %2
Examinations: %3
Archive Size: %4
Released Space: %5</source>
        <translation>Fichier d&apos;archive&#x202f;: %1
Mot de passe&#x202f;: %2
Examens&#x202f;: %3
Taille de l&apos;archive&#x202f;: %4
Espace libéré&#x202f;: %5</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
</context>
<context>
    <name>ArchivePasswordDialog</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Confirm Your Password</source>
        <translation>Confirmez votre mot de passe</translation>
    </message>
    <message>
        <source>Enter your current login password to authorize this archive.</source>
        <translation>Saisissez votre mot de passe de connexion pour autoriser cet archivage.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Authorize</source>
        <translation>Autoriser</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Masquer le mot de passe</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
</context>
<context>
    <name>AudioSettingWidget</name>
    <message>
        <source>System default</source>
        <translation>Valeur par défaut du système</translation>
    </message>
    <message>
        <source> [Default]</source>
        <translation> [Par défaut]</translation>
    </message>
    <message>
        <source>Selected device unavailable</source>
        <translation>Périphérique sélectionné indisponible</translation>
    </message>
    <message>
        <source>Active microphone: %1</source>
        <translation>Microphone actif&#x202f;: %1</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>Arrêter le test</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Audio device</source>
        <translation>Périphérique audio</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Audio Setting</source>
        <translation>Paramètres audio</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Haut-parleur</translation>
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
        <translation>Échec de la sauvegarde&#x202f;!</translation>
    </message>
    <message>
        <source>Creating database backup...</source>
        <translation>Sauvegarde de la base de données...</translation>
    </message>
    <message>
        <source>Database export could not be started.</source>
        <translation>Impossible de lancer l&apos;export de la base de données.</translation>
    </message>
    <message>
        <source>Unable to query database export progress.</source>
        <translation>Impossible d&apos;obtenir la progression de l&apos;export de la base de données.</translation>
    </message>
    <message>
        <source>Database export failed on the server.</source>
        <translation>L&apos;export de la base de données a échoué sur le serveur.</translation>
    </message>
    <message>
        <source>Database export download failed.</source>
        <translation>Échec du téléchargement de l&apos;export de la base de données.</translation>
    </message>
    <message>
        <source>The server did not provide a valid backup file name.</source>
        <translation>Le serveur n&apos;a pas fourni de nom de fichier de sauvegarde valide.</translation>
    </message>
    <message>
        <source>The exported database file could not be saved to the selected directory.</source>
        <translation>Impossible d&apos;enregistrer le fichier exporté dans le dossier sélectionné.</translation>
    </message>
    <message>
        <source>Failed to load automatic backup settings.</source>
        <translation>Impossible de charger les paramètres de sauvegarde automatique.</translation>
    </message>
    <message>
        <source>Failed to save automatic backup settings.</source>
        <translation>Impossible d&apos;enregistrer les paramètres de sauvegarde automatique.</translation>
    </message>
    <message>
        <source>Database restore could not be started.</source>
        <translation>Impossible de lancer la restauration de la base de données.</translation>
    </message>
    <message>
        <source>Database restore failed!</source>
        <translation>Échec de la restauration de la base de données&#x202f;!</translation>
    </message>
    <message>
        <source>Please select a database backup file.</source>
        <translation>Sélectionnez un fichier de sauvegarde de la base de données.</translation>
    </message>
    <message>
        <source>Uploading and validating the database backup...</source>
        <translation>Envoi et validation de la sauvegarde de la base de données...</translation>
    </message>
    <message>
        <source>Uploading database backup %1%...</source>
        <translation>Envoi de la sauvegarde de la base de données %1&#x202f;%...</translation>
    </message>
    <message>
        <source>Database backup upload failed.</source>
        <translation>Échec de l&apos;envoi de la sauvegarde de la base de données.</translation>
    </message>
    <message>
        <source>Validating the database backup...</source>
        <translation>Validation de la sauvegarde de la base de données...</translation>
    </message>
    <message>
        <source>Database import could not be started.</source>
        <translation>Impossible de lancer l&apos;import de la base de données.</translation>
    </message>
    <message>
        <source>Import status is temporarily unavailable. Reconnecting...</source>
        <translation>L&apos;état de l&apos;import est momentanément indisponible. Reconnexion...</translation>
    </message>
    <message>
        <source>Checking the backup file and disk space</source>
        <translation>Vérification du fichier de sauvegarde et de l&apos;espace disque</translation>
    </message>
    <message>
        <source>Extracting the backup file</source>
        <translation>Extraction du fichier de sauvegarde</translation>
    </message>
    <message>
        <source>Restoring the database</source>
        <translation>Restauration de la base de données</translation>
    </message>
    <message>
        <source>Updating the restored database</source>
        <translation>Mise à jour de la base de données restaurée</translation>
    </message>
    <message>
        <source>Restoring installation settings</source>
        <translation>Restauration des paramètres d&apos;installation</translation>
    </message>
    <message>
        <source>Restoring media files</source>
        <translation>Restauration des fichiers multimédias</translation>
    </message>
    <message>
        <source>Updating patient timestamps</source>
        <translation>Mise à jour des horodatages des patients</translation>
    </message>
    <message>
        <source>Cleaning up backup records</source>
        <translation>Nettoyage des enregistrements de sauvegarde</translation>
    </message>
    <message>
        <source>Validating the legacy backup</source>
        <translation>Validation de la sauvegarde de l&apos;ancienne version</translation>
    </message>
    <message>
        <source>Identifying the legacy backup</source>
        <translation>Identification de la sauvegarde de l&apos;ancienne version</translation>
    </message>
    <message>
        <source>Clearing current business data</source>
        <translation>Effacement des données cliniques actuelles</translation>
    </message>
    <message>
        <source>Migrating legacy data</source>
        <translation>Migration des données de l&apos;ancienne version</translation>
    </message>
    <message>
        <source>Database import failed while reading the backup.</source>
        <translation>L&apos;import de la base de données a échoué à la lecture de la sauvegarde.</translation>
    </message>
    <message>
        <source>Database import failed because disk space is unavailable.</source>
        <translation>L&apos;import de la base de données a échoué faute d&apos;espace disque.</translation>
    </message>
    <message>
        <source>Legacy data migration failed.</source>
        <translation>Échec de la migration des données de l&apos;ancienne version.</translation>
    </message>
    <message>
        <source>Database import completed before the server restarted.</source>
        <translation>L&apos;import de la base de données s&apos;est terminé avant le redémarrage du serveur.</translation>
    </message>
    <message>
        <source>Database import was interrupted by a server restart.</source>
        <translation>L&apos;import de la base de données a été interrompu par un redémarrage du serveur.</translation>
    </message>
    <message>
        <source>Legacy data migration completed.</source>
        <translation>Migration des données de l&apos;ancienne version terminée.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>Base de données restaurée&#x202f;!</translation>
    </message>
    <message>
        <source>Database import failed. Check the data state before retrying.</source>
        <translation>Échec de l&apos;import de la base de données. Vérifiez l&apos;état des données avant de réessayer.</translation>
    </message>
    <message>
        <source>Importing the database backup</source>
        <translation>Import de la sauvegarde de la base de données</translation>
    </message>
    <message>
        <source>%1 irregular records skipped or repaired; see server logs.</source>
        <translation>%1 enregistrements irréguliers ignorés ou réparés&#x202f;; voir les journaux du serveur.</translation>
    </message>
    <message>
        <source>Current business data was cleared; original data was not restored automatically.</source>
        <translation>Les données cliniques actuelles ont été effacées&#x202f;; les données d&apos;origine n&apos;ont pas été restaurées automatiquement.</translation>
    </message>
    <message>
        <source>Archive preview is unavailable.</source>
        <translation>L&apos;aperçu de l&apos;archivage est indisponible.</translation>
    </message>
    <message>
        <source>Archive preview failed.</source>
        <translation>Échec de l&apos;aperçu de l&apos;archivage.</translation>
    </message>
    <message>
        <source>Password is required.</source>
        <translation>Le mot de passe est obligatoire.</translation>
    </message>
    <message>
        <source>Archive failed!</source>
        <translation>Échec de l&apos;archivage&#x202f;!</translation>
    </message>
    <message>
        <source>Archive location is required.</source>
        <translation>L&apos;emplacement de l&apos;archive est obligatoire.</translation>
    </message>
    <message>
        <source>Cannot write to the selected archive directory: %1. Choose another location before archiving.</source>
        <translation>Impossible d&apos;écrire dans le dossier d&apos;archivage sélectionné&#x202f;: %1. Choisissez un autre emplacement avant d&apos;archiver.</translation>
    </message>
    <message>
        <source>Creating archive package...</source>
        <translation>Création de l&apos;archive...</translation>
    </message>
    <message>
        <source>Archive progress failed.</source>
        <translation>Impossible de suivre la progression de l&apos;archivage.</translation>
    </message>
    <message>
        <source>Archive failed on the server.</source>
        <translation>L&apos;archivage a échoué sur le serveur.</translation>
    </message>
    <message>
        <source>Archive download failed!</source>
        <translation>Échec du téléchargement de l&apos;archive&#x202f;!</translation>
    </message>
    <message>
        <source>Archive completed successfully!</source>
        <translation>Archivage terminé&#x202f;!</translation>
    </message>
    <message>
        <source>Archive download information is incomplete.</source>
        <translation>Les informations de téléchargement de l&apos;archive sont incomplètes.</translation>
    </message>
    <message>
        <source>Retrying archive download...</source>
        <translation>Nouvelle tentative de téléchargement de l&apos;archive...</translation>
    </message>
    <message>
        <source>Backup completed successfully: %1</source>
        <translation>Sauvegarde terminée&#x202f;: %1</translation>
    </message>
    <message>
        <source>The backup folder must be a full path, starting at the root of a drive.</source>
        <translation>Le dossier de sauvegarde doit être un chemin complet, depuis la racine d&apos;un lecteur.</translation>
    </message>
    <message>
        <source>The backup folder is a file, not a folder. Choose another folder.</source>
        <translation>Le dossier de sauvegarde est un fichier, pas un dossier. Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>The backup folder cannot be created on the server. Choose another folder.</source>
        <translation>Le dossier de sauvegarde ne peut pas être créé sur le serveur. Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>The server cannot write to the backup folder. Choose another folder.</source>
        <translation>Le serveur ne peut pas écrire dans le dossier de sauvegarde. Choisissez un autre dossier.</translation>
    </message>
    <message>
        <source>The backup folder path is too long. Choose a shorter one.</source>
        <translation>Le chemin du dossier de sauvegarde est trop long. Choisissez-en un plus court.</translation>
    </message>
    <message>
        <source>The backup interval must be a whole number of hours, 0 or more.</source>
        <translation>L&apos;intervalle de sauvegarde doit être un nombre entier d&apos;heures, 0 ou plus.</translation>
    </message>
    <message>
        <source>The file of this backup is missing on the server (moved or deleted), so it cannot be restored.</source>
        <translation>Le fichier de cette sauvegarde est introuvable sur le serveur (déplacé ou supprimé)&#x202f;; elle ne peut donc pas être restaurée.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the backup may have been made all the same. Look for it in the backups list before exporting again.</source>
        <translation>La réponse du serveur a été perdue&#x202f;; la sauvegarde a donc peut-être été créée malgré tout. Cherchez-la dans la liste des sauvegardes avant d&apos;exporter à nouveau.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being downloaded. The backup is kept on the server and shown in the backups list; export again to save a copy on this PC.</source>
        <translation>La connexion au serveur a été perdue pendant le téléchargement de la sauvegarde. La sauvegarde est conservée sur le serveur et figure dans la liste des sauvegardes&#x202f;; exportez à nouveau pour en enregistrer une copie sur ce PC.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the restore may have started all the same. Wait a few minutes and check the patient data before restoring again.</source>
        <translation>La réponse du serveur a été perdue&#x202f;; la restauration a donc peut-être démarré malgré tout. Attendez quelques minutes et vérifiez les données des patients avant de restaurer à nouveau.</translation>
    </message>
    <message>
        <source>This file is an incremental backup; restore a full backup.</source>
        <translation>Ce fichier est une sauvegarde incrémentielle&#x202f;; restaurez une sauvegarde complète.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the import may have started all the same. Wait a few minutes and check the patient data before importing again.</source>
        <translation>La réponse du serveur a été perdue&#x202f;; l&apos;import a donc peut-être démarré malgré tout. Attendez quelques minutes et vérifiez les données des patients avant d&apos;importer à nouveau.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the archive may have been started all the same. Look in the archive history before archiving again.</source>
        <translation>La réponse du serveur a été perdue&#x202f;; l&apos;archivage a donc peut-être démarré malgré tout. Consultez l&apos;historique des archivages avant d&apos;archiver à nouveau.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being downloaded. The archive is kept on the server: download it again from the archive history.</source>
        <translation>La connexion au serveur a été perdue pendant le téléchargement de l&apos;archive. L&apos;archive est conservée sur le serveur&#x202f;: téléchargez-la à nouveau depuis l&apos;historique des archivages.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being made. Look in the backups list: once the server has made the backup, it is listed there. If the server was stopped or restarted meanwhile, the backup is listed as failed.</source>
        <translation>La connexion au serveur a été perdue pendant la création de la sauvegarde. Consultez la liste des sauvegardes&#x202f;: une fois la sauvegarde créée par le serveur, elle y figure. Si le serveur a été arrêté ou redémarré entre-temps, la sauvegarde y figure comme ayant échoué.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being made. Look in the archive history: once the server has made the archive, it can be downloaded from there. If the server was stopped or restarted meanwhile, the archive was not made.</source>
        <translation>La connexion au serveur a été perdue pendant la création de l&apos;archive. Consultez l&apos;historique des archivages&#x202f;: une fois l&apos;archive créée par le serveur, elle peut y être téléchargée. Si le serveur a été arrêté ou redémarré entre-temps, l&apos;archive n&apos;a pas été créée.</translation>
    </message>
    <message>
        <source>The backup folder cannot be one of the server&apos;s own folders (its media files folder, or the folders it keeps for uploads, archives and a restore&apos;s work) or lie inside one. Choose another folder.</source>
        <translation>Le dossier de sauvegarde ne peut pas être l&apos;un des dossiers propres au serveur (celui de ses fichiers multimédias ou ceux qu&apos;il tient pour les envois, les archives et le travail d&apos;une restauration) ni se trouver à l&apos;intérieur de l&apos;un d&apos;eux. Choisissez un autre dossier.</translation>
    </message>
</context>
<context>
    <name>BackupServiceDataSource</name>
    <message>
        <source>%1 months: %2 - %3</source>
        <translation>%1 mois&#x202f;: %2 - %3</translation>
    </message>
    <message>
        <source>Before %1</source>
        <translation>Avant le %1</translation>
    </message>
    <message>
        <source>Downloaded database backup is empty.</source>
        <translation>La sauvegarde téléchargée est vide.</translation>
    </message>
    <message>
        <source>Database backup verification failed; the incomplete file was discarded.</source>
        <translation>Échec de la vérification de la sauvegarde&#x202f;; le fichier incomplet a été supprimé.</translation>
    </message>
    <message>
        <source>The selected backup target already exists.</source>
        <translation>La destination de sauvegarde sélectionnée existe déjà.</translation>
    </message>
    <message>
        <source>Unable to save database backup to the selected directory.</source>
        <translation>Impossible d&apos;enregistrer la sauvegarde dans le dossier sélectionné.</translation>
    </message>
    <message>
        <source>Archive verification failed. Please retry the download from archive history.</source>
        <translation>Échec de la vérification de l&apos;archive. Relancez le téléchargement depuis l&apos;historique des archivages.</translation>
    </message>
    <message>
        <source>The selected archive target already exists.</source>
        <translation>Le fichier d&apos;archive de destination existe déjà.</translation>
    </message>
    <message>
        <source>Unable to save archive file to the selected directory.</source>
        <translation>Impossible d&apos;enregistrer l&apos;archive dans le dossier sélectionné.</translation>
    </message>
    <message>
        <source>The database backup could not be stored on this PC. %1</source>
        <translation>Impossible d&apos;enregistrer la sauvegarde de la base de données sur ce PC. %1</translation>
    </message>
    <message>
        <source>The archive could not be stored on this PC. %1</source>
        <translation>Impossible d&apos;enregistrer l&apos;archive sur ce PC. %1</translation>
    </message>
</context>
<context>
    <name>BindingAutoPromptService</name>
    <message>
        <source>Device Pairing</source>
        <translation>Appairage de l&apos;appareil</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: %3

Bind this device to this PC?</source>
        <translation>Produit&#x202f;: %1
SSID / ID de l&apos;appareil&#x202f;: %2
Connexion&#x202f;: %3

Associer cet appareil à ce PC&#x202f;?</translation>
    </message>
    <message>
        <source>NMB-100 Eye Imaging Camera</source>
        <translation>Caméra d&apos;imagerie oculaire NMB-100</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Associer</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: Bluetooth

Bind this device to this PC?</source>
        <translation>Produit&#x202f;: %1
SSID / ID de l&apos;appareil&#x202f;: %2
Connexion&#x202f;: Bluetooth

Associer cet appareil à ce PC&#x202f;?</translation>
    </message>
    <message>
        <source>PLX-100 Pellix Lighting Module</source>
        <translation>Module d&apos;éclairage Pellix PLX-100</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Association des appareils</translation>
    </message>
    <message>
        <source>Device bound successfully.</source>
        <translation>Appareil associé.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Échec de l&apos;association de l&apos;appareil.</translation>
    </message>
</context>
<context>
    <name>BindingModuleHost</name>
    <message>
        <source>Device Binding</source>
        <translation>Association des appareils</translation>
    </message>
    <message>
        <source>This NMB device does not provide a stable device ID. Update the device firmware before binding.</source>
        <translation>Cet appareil NMB ne fournit pas d&apos;identifiant stable. Mettez à jour son firmware avant de l&apos;associer.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>Un appareil de ce type est déjà associé à ce PC. Dissociez-le d&apos;abord.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Échec de l&apos;association de l&apos;appareil.</translation>
    </message>
    <message>
        <source>Unbind Device</source>
        <translation>Dissocier l&apos;appareil</translation>
    </message>
    <message>
        <source>Are you sure you want to unbind device &quot;%1&quot;?</source>
        <translation>Voulez-vous vraiment dissocier l&apos;appareil «&#xa0;%1&#xa0;»&#x202f;?</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Dissocier</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Échec de la dissociation de l&apos;appareil.</translation>
    </message>
</context>
<context>
    <name>BindingServiceDataSource</name>
    <message>
        <source>Another request is in progress. Please try again.</source>
        <translation>Une autre demande est en cours. Réessayez.</translation>
    </message>
    <message>
        <source>Failed to load bindings.</source>
        <translation>Impossible de charger les associations.</translation>
    </message>
    <message>
        <source>Failed to load devices.</source>
        <translation>Impossible de charger les appareils.</translation>
    </message>
    <message>
        <source>Failed to query binding status.</source>
        <translation>Impossible d&apos;obtenir l&apos;état de l&apos;association.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Échec de l&apos;association de l&apos;appareil.</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Échec de la dissociation de l&apos;appareil.</translation>
    </message>
    <message>
        <source>Failed to update the last connected time.</source>
        <translation>Impossible de mettre à jour l&apos;heure de dernière connexion.</translation>
    </message>
</context>
<context>
    <name>BirthDateEdit</name>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>AAAA-MM-JJ</translation>
    </message>
</context>
<context>
    <name>CableDataSyncWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Paramètres de synchronisation</translation>
    </message>
    <message>
        <source>Step 1</source>
        <translation>Étape 1</translation>
    </message>
    <message>
        <source>Cable Data Sync (Android only)</source>
        <translation>Synchronisation par câble (Android uniquement)</translation>
    </message>
    <message>
        <source>Sync data via USB cable
Suitable for unstable or no Wi-Fi network
The phone connects directly to the device</source>
        <translation>Synchronise les données par câble USB
Adaptée en l&apos;absence de réseau Wi-Fi ou avec un réseau instable
Le téléphone se connecte directement à l&apos;appareil</translation>
    </message>
    <message>
        <source>Cable Data Sync</source>
        <translation>Synchronisation par câble</translation>
    </message>
    <message>
        <source>Please turn on the device and connect it to the computer using the original data cable.</source>
        <translation>Allumez l&apos;appareil et reliez-le à l&apos;ordinateur avec le câble de données d&apos;origine.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>CaptureCoordinator</name>
    <message>
        <source>Failed to prepare exam for capture.</source>
        <translation>Impossible de préparer l&apos;examen pour la capture.</translation>
    </message>
    <message>
        <source>Failed to prepare exam for description.</source>
        <translation>Impossible de préparer l&apos;examen pour la description.</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Aucune capture à enregistrer.</translation>
    </message>
    <message>
        <source>The video could not be stored. Free some disk space and record it again.</source>
        <translation>La vidéo n&apos;a pas pu être enregistrée. Libérez de l&apos;espace disque et enregistrez-la à nouveau.</translation>
    </message>
</context>
<context>
    <name>CaptureLightCoordinator</name>
    <message>
        <source>White light is unavailable in Meibo mode.</source>
        <translation>La lumière blanche est indisponible en mode Meibo.</translation>
    </message>
    <message>
        <source>PLX-100 Unavailable</source>
        <translation>PLX-100 indisponible</translation>
    </message>
</context>
<context>
    <name>CaptureLivePanel</name>
    <message>
        <source>Please bind the Nimbrel device before capture.</source>
        <translation>Associez l&apos;appareil Nimbrel avant la capture.</translation>
    </message>
    <message>
        <source>The bound Nimbrel device is unavailable</source>
        <translation>L&apos;appareil Nimbrel associé est indisponible</translation>
    </message>
    <message>
        <source>Nimbrel preview unavailable</source>
        <translation>Aperçu Nimbrel indisponible</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Aperçu indisponible</translation>
    </message>
    <message>
        <source>Video preview unavailable</source>
        <translation>Aperçu vidéo indisponible</translation>
    </message>
</context>
<context>
    <name>CaptureMediaDecoration</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
</context>
<context>
    <name>CapturePlxLightPolicy</name>
    <message>
        <source>Failed to connect to the PLX-100 lighting module. The infrared light cannot be turned on. Please turn on the PLX-100 and select Meibo mode again.</source>
        <translation>Impossible de se connecter au module d&apos;éclairage PLX-100. La lumière infrarouge ne peut pas être allumée. Allumez le PLX-100 et sélectionnez à nouveau le mode Meibo.</translation>
    </message>
</context>
<context>
    <name>CaptureSaveChoiceDialog</name>
    <message>
        <source>Image process</source>
        <translation>Traitement de l&apos;image</translation>
    </message>
    <message>
        <source>Save as new patient</source>
        <translation>Enregistrer comme nouveau patient</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Enregistrer pour un patient existant</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>Enregistrement des images</translation>
    </message>
    <message>
        <source>Saving images...</source>
        <translation>Enregistrement des images...</translation>
    </message>
</context>
<context>
    <name>CaptureSessionMediaList</name>
    <message>
        <source>Captured image</source>
        <translation>Image capturée</translation>
    </message>
</context>
<context>
    <name>CaptureUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>Voulez-vous vraiment supprimer les médias sélectionnés&#x202f;?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Sélectionnez un grade à enregistrer.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Impossible d&apos;enregistrer l&apos;analyse. Réessayez.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Analyse enregistrée.</translation>
    </message>
    <message>
        <source>A Pellix lighting module is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Un module d&apos;éclairage Pellix est connecté mais n&apos;est pas associé à ce PC.

Ouvrir l&apos;association des appareils pour l&apos;associer&#x202f;?</translation>
    </message>
    <message>
        <source>A Nimbrel camera and a Pellix lighting module are connected but not bound to this PC.

Open Device Binding to bind them?</source>
        <translation>Une caméra Nimbrel et un module d&apos;éclairage Pellix sont connectés mais ne sont pas associés à ce PC.

Ouvrir l&apos;association des appareils pour les associer&#x202f;?</translation>
    </message>
    <message>
        <source>A Nimbrel camera is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Une caméra Nimbrel est connectée mais n&apos;est pas associée à ce PC.

Ouvrir l&apos;association des appareils pour l&apos;associer&#x202f;?</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Association des appareils</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Associer</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Enregistrer une vidéo</translation>
    </message>
    <message>
        <source>The video could not be recorded. Check the live picture of the camera and record again.</source>
        <translation>La vidéo n&apos;a pas pu être enregistrée. Vérifiez l&apos;image en direct de la caméra et enregistrez à nouveau.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the recording for %1 started at %2. The recording was ended; the video up to then is stored.</source>
        <translation>L’image de la caméra a été perdue pendant l’enregistrement pour %1 commencé à %2. L’enregistrement a été arrêté&#x202f;; la vidéo enregistrée jusque-là est conservée.</translation>
    </message>
    <message>
        <source>Capture Image</source>
        <translation>Capturer une image</translation>
    </message>
    <message>
        <source>The still could not be taken: the camera is not connected or does not answer. Check the camera&apos;s connection and try again.</source>
        <translation>L&apos;image n&apos;a pas pu être prise&#x202f;: la caméra n&apos;est pas connectée ou ne répond pas. Vérifiez la connexion de la caméra et réessayez.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the quick capture&apos;s recording started at %1. The recording was ended; the video up to then is stored.</source>
        <translation>L’image de la caméra a été perdue pendant l’enregistrement de la capture rapide commencé à %1. L’enregistrement a été arrêté&#x202f;; la vidéo enregistrée jusque-là est conservée.</translation>
    </message>
    <message>
        <source>The still could not be stored on this PC&apos;s disk. Free some disk space and take it again.</source>
        <translation>L&apos;image n&apos;a pas pu être enregistrée sur le disque de ce PC. Libérez de l&apos;espace disque et reprenez-la.</translation>
    </message>
    <message>
        <source>The video could not be stored on this PC&apos;s disk. Free some disk space and record it again.</source>
        <translation>La vidéo n&apos;a pas pu être enregistrée sur le disque de ce PC. Libérez de l&apos;espace disque et enregistrez-la à nouveau.</translation>
    </message>
</context>
<context>
    <name>ClinicMediaToolHost</name>
    <message>
        <source>OS</source>
        <translation>OG</translation>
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
        <translation>TBUT&#x202f;:</translation>
    </message>
    <message>
        <source>%1S</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flèche</translation>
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
        <translation>Texte</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Crayon</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Mesurer</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>MeiboScale</source>
        <translation>Échelle Meibo</translation>
    </message>
    <message>
        <source>Sync compare views</source>
        <translation>Synchroniser les vues</translation>
    </message>
    <message>
        <source>1x1 compare</source>
        <translation>Comparer 1x1</translation>
    </message>
    <message>
        <source>2x2 compare</source>
        <translation>Comparer 2x2</translation>
    </message>
    <message>
        <source>Compare tools</source>
        <translation>Outils de comparaison</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Recording stopped because the maximum duration of %1 minutes was reached.</source>
        <translation>L&apos;enregistrement s&apos;est arrêté&#x202f;: la durée maximale de %1 minutes est atteinte.</translation>
    </message>
    <message>
        <source>Re-Scale!</source>
        <translation>Réévaluer&#x202f;!</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Choisir la couleur</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Inférieure</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Supérieure</translation>
    </message>
    <message>
        <source>Slit</source>
        <translation>Fente</translation>
    </message>
    <message>
        <source>Diffusion</source>
        <translation>Diffuse</translation>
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
        <translation>Femme</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Homme</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Non précisé</translation>
    </message>
</context>
<context>
    <name>ClinicPopupOrchestrator</name>
    <message>
        <source>Info</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Save the capture to a patient before adding it to favorites.</source>
        <translation>Enregistrez la capture pour un patient avant de l&apos;ajouter aux favoris.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Voulez-vous retirer ce cas de la liste des favoris&#x202f;?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>All data under this examination will be deleted permanently. Make sure you want to continue deleting?</source>
        <translation>Toutes les données de cet examen seront supprimées définitivement. Voulez-vous vraiment continuer&#x202f;?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Please select a patient first.</source>
        <translation>Sélectionnez d&apos;abord un patient.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>There is no progression data.</source>
        <translation>Aucune donnée d&apos;évolution.</translation>
    </message>
    <message>
        <source>There is no exam image to print.</source>
        <translation>Aucune image d&apos;examen à imprimer.</translation>
    </message>
</context>
<context>
    <name>ClinicQuickCaptureFlow</name>
    <message>
        <source>Info</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Aucune capture à enregistrer.</translation>
    </message>
</context>
<context>
    <name>ClinicView</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Device connection failed</source>
        <translation>Échec de la connexion à l&apos;appareil</translation>
    </message>
    <message>
        <source>Please try again after connecting Nimbrel.</source>
        <translation>Réessayez après avoir connecté le Nimbrel.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Failed to save capture content. Please retry before leaving.</source>
        <translation>Impossible d&apos;enregistrer les captures. Réessayez avant de quitter.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Failed to load patient detail</source>
        <translation>Impossible de charger les données du patient</translation>
    </message>
    <message>
        <source>Patient screen: no additional display</source>
        <translation>Écran patient&#x202f;: aucun écran supplémentaire</translation>
    </message>
    <message>
        <source>Patient screen: available, sync off</source>
        <translation>Écran patient&#x202f;: disponible, non synchronisé</translation>
    </message>
    <message>
        <source>Patient screen: syncing</source>
        <translation>Écran patient&#x202f;: synchronisation</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Écran patient</translation>
    </message>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>L&apos;écran patient est indisponible.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Âge</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexe</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Homme</translation>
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
        <translation>Éducation du patient</translation>
    </message>
    <message>
        <source>Patient screen</source>
        <translation>Écran patient</translation>
    </message>
    <message>
        <source>Edit patient</source>
        <translation>Modifier le patient</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Enregistrer pour un patient existant</translation>
    </message>
    <message>
        <source>Save to new patient</source>
        <translation>Enregistrer pour un nouveau patient</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>New examination</source>
        <translation>Nouvel examen</translation>
    </message>
    <message>
        <source>Exam list</source>
        <translation>Liste des examens</translation>
    </message>
    <message>
        <source>Text diagnosis</source>
        <translation>Diagnostic écrit</translation>
    </message>
    <message>
        <source>Voice diagnosis</source>
        <translation>Diagnostic vocal</translation>
    </message>
    <message>
        <source>TBUT progression</source>
        <translation>Évolution du TBUT</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favori</translation>
    </message>
    <message>
        <source>Use the arrow keys: ← or ↑ for the previous page, → or ↓ for the next page.</source>
        <translation>Utilisez les flèches&#x202f;: ← ou ↑ pour la page précédente, → ou ↓ pour la suivante.</translation>
    </message>
    <message>
        <source>Patient closed</source>
        <translation>Patient fermé</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, and the patient that was open is not in them. The patient has been closed.</source>
        <translation>Les données du serveur ont été remplacées et le patient ouvert n&apos;y figure pas. Le patient a été fermé.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>This exam no longer exists. The text conclusion typed for it was not kept.</source>
        <translation>Cet examen n&apos;existe plus. La conclusion écrite saisie pour lui n&apos;a pas été conservée.</translation>
    </message>
</context>
<context>
    <name>CommonAudioManager</name>
    <message>
        <source>Speaker is unavailable</source>
        <translation>Le haut-parleur est indisponible</translation>
    </message>
    <message>
        <source>Selected speaker is unavailable</source>
        <translation>Le haut-parleur sélectionné est indisponible</translation>
    </message>
    <message>
        <source>Cannot open speaker test audio</source>
        <translation>Impossible d&apos;ouvrir le son de test du haut-parleur</translation>
    </message>
    <message>
        <source>Cannot start speaker test</source>
        <translation>Impossible de lancer le test du haut-parleur</translation>
    </message>
</context>
<context>
    <name>CommonExamList</name>
    <message>
        <source>Select all</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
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
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupModuleHost</name>
    <message>
        <source>Select Export Directory</source>
        <translation>Choisir le dossier d&apos;export</translation>
    </message>
    <message>
        <source>Select Import File</source>
        <translation>Choisir le fichier à importer</translation>
    </message>
    <message>
        <source>Backup Files (*.zip *.qrdb);;All Files (*.*)</source>
        <translation>Sauvegardes (*.zip *.qrdb);;Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Import Database</source>
        <translation>Importer la base de données</translation>
    </message>
    <message>
        <source>Import pre-check failed. The backup must be a non-empty file and the database directory must be writable with at least %1 free (%2 available).</source>
        <translation>Échec de la vérification préalable. La sauvegarde doit être un fichier non vide et le dossier de la base de données doit être accessible en écriture avec au moins %1 libres (%2 disponibles).</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Capacity check passed: %1 available, approximately %2 required. The imported data will overwrite the existing database. Continue?</source>
        <translation>Capacité suffisante&#x202f;: %1 disponibles, environ %2 nécessaires. Les données importées remplaceront la base de données actuelle. Continuer&#x202f;?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Restarting QuorServer...</source>
        <translation>Redémarrage de QuorServer...</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Ce poste n&apos;est pas installé comme serveur&#x202f;; QuorServer n&apos;y a donc pas été démarré. Redémarrez QuorServer sur le serveur avant de vous reconnecter, sinon la connexion continuera d&apos;échouer.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>QuorServer n&apos;a pas pu redémarrer et ne peut pas répondre. Redémarrez-le manuellement avant de vous reconnecter, sinon la connexion continuera d&apos;échouer.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>Redémarrer QuorServer</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>Base de données restaurée&#x202f;! Voulez-vous redémarrer Tessara&#x202f;?</translation>
    </message>
    <message>
        <source>The database import did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>L&apos;import de la base de données n&apos;a pas abouti et QuorServer a redémarré. Voulez-vous redémarrer Tessara&#x202f;?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Redémarrer Tessara</translation>
    </message>
    <message>
        <source>Old version data migration</source>
        <translation>Migration des données de l&apos;ancienne version</translation>
    </message>
    <message>
        <source>The old data in %1 will be migrated into %2. Migration clears current business data and imports the old data; the original directory is kept unchanged. Close the old Tessara / QuorServer before starting. Continue?</source>
        <translation>Les anciennes données de %1 seront migrées vers %2. La migration efface les données cliniques actuelles et importe les anciennes&#x202f;; le dossier d&apos;origine n&apos;est pas modifié. Fermez l&apos;ancien Tessara / QuorServer avant de commencer. Continuer&#x202f;?</translation>
    </message>
    <message>
        <source>Tessara is migrating the old database to newest version...</source>
        <translation>Tessara migre l&apos;ancienne base de données vers la dernière version...</translation>
    </message>
    <message>
        <source>Tessara is packing the old database %1%...</source>
        <translation>Tessara compresse l&apos;ancienne base de données %1&#x202f;%...</translation>
    </message>
    <message>
        <source>Import completed, but its local migration record could not be saved.</source>
        <translation>Import terminé, mais son enregistrement local de migration n&apos;a pas pu être sauvegardé.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>Base de données restaurée&#x202f;!</translation>
    </message>
    <message>
        <source>Data migration failed. Please try again later.</source>
        <translation>Échec de la migration des données. Réessayez plus tard.</translation>
    </message>
    <message>
        <source>The imported data will overwrite the existing database. Continue?</source>
        <translation>Les données importées remplaceront la base de données actuelle. Continuer&#x202f;?</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupProgress</name>
    <message>
        <source>Restore database</source>
        <translation>Restaurer la base de données</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Restoring &apos;%1&apos;. Please wait... This 
process may take several minutes.</source>
        <translation>Restauration de «&#xa0;%1&#xa0;». Patientez... Cette 
opération peut prendre plusieurs minutes.</translation>
    </message>
    <message>
        <source>Backup restoration completed successfully.</source>
        <translation>Restauration de la sauvegarde terminée.</translation>
    </message>
    <message>
        <source>Backup restoration failed.</source>
        <translation>Échec de la restauration de la sauvegarde.</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>Base de données restaurée&#x202f;! Voulez-vous redémarrer Tessara&#x202f;?</translation>
    </message>
    <message>
        <source>The database restore did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>La restauration de la base de données n&apos;a pas abouti et QuorServer a redémarré. Voulez-vous redémarrer Tessara&#x202f;?</translation>
    </message>
    <message>
        <source>The database restore status could not be confirmed, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>L&apos;état de la restauration n&apos;a pas pu être confirmé et QuorServer a redémarré. Voulez-vous redémarrer Tessara&#x202f;?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Redémarrer Tessara</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Ce poste n&apos;est pas installé comme serveur&#x202f;; QuorServer n&apos;y a donc pas été démarré. Redémarrez QuorServer sur le serveur avant de vous reconnecter, sinon la connexion continuera d&apos;échouer.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>QuorServer n&apos;a pas pu redémarrer et ne peut pas répondre. Redémarrez-le manuellement avant de vous reconnecter, sinon la connexion continuera d&apos;échouer.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>Redémarrer QuorServer</translation>
    </message>
</context>
<context>
    <name>DatabaseManagerWidget</name>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Database storage</source>
        <translation>Stockage de la base de données</translation>
    </message>
    <message>
        <source>Database backup</source>
        <translation>Sauvegarde</translation>
    </message>
    <message>
        <source>Database transfer</source>
        <translation>Transfert de la base de données</translation>
    </message>
    <message>
        <source>Database archive</source>
        <translation>Archivage de la base de données</translation>
    </message>
    <message>
        <source>Database storage path</source>
        <translation>Chemin de la base de données</translation>
    </message>
    <message>
        <source>Select the folder</source>
        <translation>Choisir le dossier</translation>
    </message>
    <message>
        <source>Automatic database backup storage path</source>
        <translation>Chemin des sauvegardes automatiques</translation>
    </message>
    <message>
        <source>Loading automatic backup settings...</source>
        <translation>Chargement des paramètres de sauvegarde automatique...</translation>
    </message>
    <message>
        <source>*This release creates and restores full backups only.</source>
        <translation>*Cette version crée et restaure uniquement des sauvegardes complètes.</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source>Backup name</source>
        <translation>Nom de la sauvegarde</translation>
    </message>
    <message>
        <source>Backup type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Create time</source>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Export database</source>
        <translation>Exporter la base de données</translation>
    </message>
    <message>
        <source>Import database</source>
        <translation>Importer la base de données</translation>
    </message>
    <message>
        <source>Create Archive</source>
        <translation>Créer une archive</translation>
    </message>
    <message>
        <source>Archive examinations older than:</source>
        <translation>Examens de plus de&#x202f;:</translation>
    </message>
    <message>
        <source>24 months</source>
        <translation>24 mois</translation>
    </message>
    <message>
        <source>36 months</source>
        <translation>36 mois</translation>
    </message>
    <message>
        <source>60 months</source>
        <translation>60 mois</translation>
    </message>
    <message>
        <source>Archive location</source>
        <translation>Emplacement de l&apos;archive</translation>
    </message>
    <message>
        <source>Analyzing archive data...</source>
        <translation>Analyse des données à archiver...</translation>
    </message>
    <message>
        <source>Scanning examinations</source>
        <translation>Parcours des examens</translation>
    </message>
    <message>
        <source>Calculating archive size</source>
        <translation>Calcul de la taille de l&apos;archive</translation>
    </message>
    <message>
        <source>Generating archive information</source>
        <translation>Préparation des informations de l&apos;archive</translation>
    </message>
    <message>
        <source>Checking storage location</source>
        <translation>Vérification de l&apos;emplacement de stockage</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Lancer l&apos;archivage</translation>
    </message>
    <message>
        <source>Archive History</source>
        <translation>Historique des archivages</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>Exams</source>
        <translation>Exam.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Database Manager</source>
        <translation>Gestionnaire de base de données</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>L&apos;opération a échoué.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Default backups directory next to the database</source>
        <translation>Dossier de sauvegarde par défaut à côté de la base de données</translation>
    </message>
    <message>
        <source>Select backup directory</source>
        <translation>Choisir le dossier de sauvegarde</translation>
    </message>
    <message>
        <source>Select database directory</source>
        <translation>Choisir le dossier de la base de données</translation>
    </message>
    <message>
        <source>Preparing to copy database...</source>
        <translation>Préparation de la copie de la base de données...</translation>
    </message>
    <message>
        <source>Database transfer successfully</source>
        <translation>Base de données transférée</translation>
    </message>
    <message>
        <source>Database transfer failed</source>
        <translation>Échec du transfert de la base de données</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Complète</translation>
    </message>
    <message>
        <source>Incremental (not restorable)</source>
        <translation>Incrémentielle (non restaurable)</translation>
    </message>
    <message>
        <source>Restore backup</source>
        <translation>Restaurer la sauvegarde</translation>
    </message>
    <message>
        <source>Incremental backups cannot be restored in this release.</source>
        <translation>Les sauvegardes incrémentielles ne peuvent pas être restaurées dans cette version.</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Restaurer la sauvegarde</translation>
    </message>
    <message>
        <source>Restore pre-check failed. Required space: %1; available space: %2. The target database directory must be writable and have enough free space.</source>
        <translation>Échec de la vérification préalable. Espace nécessaire&#x202f;: %1&#x202f;; espace disponible&#x202f;: %2. Le dossier de destination de la base de données doit être accessible en écriture et disposer d&apos;assez d&apos;espace libre.</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Capacity check: sufficient (%2 available, approximately %3 required).
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>Voulez-vous vraiment restaurer la sauvegarde «&#xa0;%1&#xa0;»&#x202f;?
Capacité&#x202f;: suffisante (%2 disponibles, environ %3 nécessaires).
Attention&#x202f;: toutes les données existantes seront remplacées. La restauration peut prendre plusieurs minutes.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>No examinations are available for archiving</source>
        <translation>Aucun examen à archiver</translation>
    </message>
    <message>
        <source>Archive examinations before: %1</source>
        <translation>Archiver les examens antérieurs au %1</translation>
    </message>
    <message>
        <source>Analysis complete</source>
        <translation>Analyse terminée</translation>
    </message>
    <message>
        <source>No examinations are available for archiving.</source>
        <translation>Aucun examen à archiver.</translation>
    </message>
    <message>
        <source>Select archive directory</source>
        <translation>Choisir le dossier d&apos;archivage</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiver</translation>
    </message>
    <message>
        <source>Please select an archive location.</source>
        <translation>Choisissez un emplacement pour l&apos;archive.</translation>
    </message>
    <message>
        <source>Archive failed. Please close and try again.</source>
        <translation>Échec de l&apos;archivage. Fermez puis réessayez.</translation>
    </message>
    <message>
        <source>Open archive folder</source>
        <translation>Ouvrir le dossier de l&apos;archive</translation>
    </message>
    <message>
        <source>Retry archive download</source>
        <translation>Relancer le téléchargement de l&apos;archive</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
    <message>
        <source>Copy password</source>
        <translation>Copier le mot de passe</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Masquer le mot de passe</translation>
    </message>
    <message>
        <source>Database files copy is in progress, please wait…</source>
        <translation>Copie des fichiers de la base de données en cours, patientez…</translation>
    </message>
    <message>
        <source>; failed to restart the original database service</source>
        <translation>; impossible de redémarrer le service de base de données d&apos;origine</translation>
    </message>
    <message>
        <source>The source database directory is empty</source>
        <translation>Le dossier source de la base de données est vide</translation>
    </message>
    <message>
        <source>Failed to stop the database service</source>
        <translation>Impossible d&apos;arrêter le service de base de données</translation>
    </message>
    <message>
        <source>Counting files...</source>
        <translation>Comptage des fichiers...</translation>
    </message>
    <message>
        <source>Failed to create target database directory</source>
        <translation>Impossible de créer le dossier de destination de la base de données</translation>
    </message>
    <message>
        <source>Failed to copy database file: %1</source>
        <translation>Impossible de copier le fichier de la base de données&#x202f;: %1</translation>
    </message>
    <message>
        <source>Database verification failed after copying</source>
        <translation>Échec de la vérification de la base de données après la copie</translation>
    </message>
    <message>
        <source>Failed to start the database service with the new path</source>
        <translation>Impossible de démarrer le service de base de données avec le nouveau chemin</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>The backup failed.</source>
        <translation>La sauvegarde a échoué.</translation>
    </message>
    <message>
        <source>Only a completed backup can be restored.</source>
        <translation>Seule une sauvegarde terminée peut être restaurée.</translation>
    </message>
    <message>
        <source>The archive was saved to %1</source>
        <translation>L&apos;archive a été enregistrée dans %1</translation>
    </message>
    <message>
        <source>The archive download failed.</source>
        <translation>Le téléchargement de l&apos;archive a échoué.</translation>
    </message>
    <message>
        <source>The database is kept on the server PC; it can be moved there only.</source>
        <translation>La base de données se trouve sur le PC serveur&#x202f;; elle ne peut être déplacée que sur celui-ci.</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 B</source>
        <translation>%1 o</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>Voulez-vous vraiment restaurer la sauvegarde «&#xa0;%1&#xa0;»&#x202f;?
Attention&#x202f;: toutes les données existantes seront remplacées. La restauration peut prendre plusieurs minutes.</translation>
    </message>
</context>
<context>
    <name>DeviceBindingWidget</name>
    <message>
        <source>Device Binding</source>
        <translation>Association des appareils</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Manage devices bound to this Tessara. Bound devices will be connected automatically when available.</source>
        <translation>Gérez les appareils associés à ce Tessara. Les appareils associés se connectent automatiquement lorsqu&apos;ils sont disponibles.</translation>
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
        <translation>Appareils disponibles</translation>
    </message>
    <message>
        <source>Device SSID</source>
        <translation>SSID de l&apos;appareil</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Last connected</source>
        <translation>Dernière connexion</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>No device available</source>
        <translation>Aucun appareil disponible</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Indisponible</translation>
    </message>
    <message>
        <source>Bound</source>
        <translation>Associé</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En ligne</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Dissocier</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Associer</translation>
    </message>
</context>
<context>
    <name>DeviceFirmwareInfo</name>
    <message>
        <source>Unknown Device</source>
        <translation>Appareil inconnu</translation>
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
        <translation>Paramètres de synchronisation</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please unplug the device and restart it. The power indicator will flash rapidly for about 20 seconds during Wi-Fi setup. Afterward, a network named “%1” will become visible in your phone’s Wi-Fi list. To use the &quot;Cable Data Sync.&quot; mode, connect to this network and enter the password: %2.</source>
        <translation>Débranchez l&apos;appareil et redémarrez-le. Le voyant d&apos;alimentation clignote rapidement pendant environ 20 secondes pendant la configuration Wi-Fi. Ensuite, un réseau nommé «&#xa0;%1&#xa0;» apparaît dans la liste Wi-Fi de votre téléphone. Pour utiliser le mode «&#xa0;Synchronisation par câble&#xa0;», connectez-vous à ce réseau et saisissez le mot de passe&#x202f;: %2.</translation>
    </message>
</context>
<context>
    <name>DeviceWifiMessage</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Paramètres de synchronisation</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Configuration de la synchronisation en cours, patientez...</translation>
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
        <translation>Paramètres de synchronisation</translation>
    </message>
    <message>
        <source>Step 2</source>
        <translation>Étape 2</translation>
    </message>
    <message>
        <source>Please select the device to be used out of the office</source>
        <translation>Choisissez l&apos;appareil à utiliser hors du cabinet</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Configuration de la synchronisation en cours, patientez...</translation>
    </message>
    <message>
        <source>Unsupported device</source>
        <translation>Appareil non pris en charge</translation>
    </message>
    <message>
        <source>Data Sync Setting succeeded. Please restart the device and Tessara App in the phone.</source>
        <translation>Synchronisation configurée. Redémarrez l&apos;appareil et l&apos;app Tessara du téléphone.</translation>
    </message>
    <message>
        <source>Data Sync Setting timeout. Please try again.</source>
        <translation>Délai dépassé pour la configuration de la synchronisation. Réessayez.</translation>
    </message>
    <message>
        <source>Tessara is transferring the “Cable Data Sync configuration to the device. Please wait...</source>
        <translation>Tessara transfère la configuration «&#xa0;Synchronisation par câble&#xa0;» vers l&apos;appareil. Patientez...</translation>
    </message>
    <message>
        <source>Failed to transfer the “Cable Data Sync configuration to the device. Please try again.</source>
        <translation>Impossible de transférer la configuration «&#xa0;Synchronisation par câble&#xa0;» vers l&apos;appareil. Réessayez.</translation>
    </message>
    <message>
        <source>The device refused to switch to its own network.</source>
        <translation>L&apos;appareil a refusé de passer sur son propre réseau.</translation>
    </message>
    <message>
        <source>The device did not answer on the network.</source>
        <translation>L&apos;appareil n&apos;a pas répondu sur le réseau.</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>L&apos;appareil a répondu avec l&apos;erreur %1.</translation>
    </message>
    <message>
        <source>Data Sync Setting failed: %1 Please try again.</source>
        <translation>Échec du réglage de la synchronisation des données&#x202f;: %1 Veuillez réessayer.</translation>
    </message>
    <message>
        <source>its Wi-Fi service (NetworkManager) is not running</source>
        <translation>son service Wi-Fi (NetworkManager) n&apos;est pas en cours d&apos;exécution</translation>
    </message>
    <message>
        <source>no Wi-Fi adapter was found</source>
        <translation>aucun adaptateur Wi-Fi n&apos;a été trouvé</translation>
    </message>
    <message>
        <source>its Wi-Fi adapter is switched off or not managed by the system</source>
        <translation>son adaptateur Wi-Fi est désactivé ou n&apos;est pas géré par le système</translation>
    </message>
    <message>
        <source>This PC has no usable Wi-Fi adapter: %1. The device cannot be set up over the network; use Cable Data Sync instead, with the device connected to this PC by its USB cable.</source>
        <translation>Ce PC n&apos;a aucun adaptateur Wi-Fi utilisable&#x202f;: %1. L&apos;appareil ne peut pas être configuré par le réseau&#x202f;; utilisez plutôt «&#xa0;Synchronisation par câble&#xa0;», avec l&apos;appareil relié à ce PC par son câble USB.</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateEditor</name>
    <message>
        <source>Diagnostic Template</source>
        <translation>Modèle de diagnostic</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>Type de diagnostic</translation>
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
        <translation>Enregistrer</translation>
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
        <translation>Type de diagnostic</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Diagnostic Template List</source>
        <translation>Liste des modèles de diagnostic</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>search code,type,description</source>
        <translation>rechercher code, type, description</translation>
    </message>
    <message>
        <source>New template</source>
        <translation>Nouveau modèle</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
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
        <translation>(vide)</translation>
    </message>
    <message>
        <source>Changed on another workstation</source>
        <translation>Modifié sur un autre poste</translation>
    </message>
    <message>
        <source>Another workstation saved a change while you were editing. Choose what to keep.</source>
        <translation>Un autre poste a enregistré une modification pendant votre saisie. Choisissez ce que vous souhaitez conserver.</translation>
    </message>
    <message>
        <source>Other workstation</source>
        <translation>Autre poste</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>La vôtre</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Garder la mienne</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Prendre l&apos;autre</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Garder les deux</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>EducationCatalogDialog</name>
    <message>
        <source>No education materials.</source>
        <translation>Aucun support éducatif.</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>Patient Education</source>
        <translation>Éducation du patient</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Dry Eye</source>
        <translation>Sécheresse oculaire</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Fichier momentanément indisponible</translation>
    </message>
</context>
<context>
    <name>EducationContinueBar</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
</context>
<context>
    <name>EducationCoordinator</name>
    <message>
        <source>Patient Education</source>
        <translation>Éducation du patient</translation>
    </message>
    <message>
        <source>The Patient Education catalog could not be loaded. Please check the server connection.</source>
        <translation>Impossible de charger le catalogue d&apos;éducation du patient. Vérifiez la connexion au serveur.</translation>
    </message>
    <message>
        <source>Please upgrade the local server to view the Patient Education catalog.</source>
        <translation>Mettez à jour le serveur local pour afficher le catalogue d&apos;éducation du patient.</translation>
    </message>
    <message>
        <source>The cached Patient Education catalog is shown. Upgrade the local server to refresh it.</source>
        <translation>Le catalogue d&apos;éducation du patient enregistré est affiché. Mettez à jour le serveur local pour l&apos;actualiser.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Fichier momentanément indisponible</translation>
    </message>
</context>
<context>
    <name>EducationCoverPage</name>
    <message>
        <source>Patient name</source>
        <translation>Nom du patient</translation>
    </message>
    <message>
        <source>Examination date</source>
        <translation>Date de l&apos;examen</translation>
    </message>
</context>
<context>
    <name>EducationPhotoLoader</name>
    <message>
        <source>The selected photos are invalid. Please select them again.</source>
        <translation>Les photos sélectionnées ne sont pas valides. Sélectionnez-les à nouveau.</translation>
    </message>
    <message>
        <source>Unable to load photo: %1</source>
        <translation>Impossible de charger la photo&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>EducationPhotoPageWidget</name>
    <message>
        <source>Right Eye</source>
        <translation>Œil droit</translation>
    </message>
    <message>
        <source>Left Eye</source>
        <translation>Œil gauche</translation>
    </message>
</context>
<context>
    <name>EducationPresentation</name>
    <message>
        <source>The Patient Education template is incompatible. Please update the content.</source>
        <translation>Le modèle d&apos;éducation du patient est incompatible. Mettez le contenu à jour.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Fichier momentanément indisponible</translation>
    </message>
</context>
<context>
    <name>EducationSelection</name>
    <message>
        <source>The patient has changed. Please open Patient Education again.</source>
        <translation>Le patient a changé. Rouvrez l&apos;éducation du patient.</translation>
    </message>
    <message>
        <source>The selected photos do not match the current patient. Please select them again.</source>
        <translation>Les photos sélectionnées ne correspondent pas au patient actuel. Sélectionnez-les à nouveau.</translation>
    </message>
    <message>
        <source>Please correct the examination date for photo: %1</source>
        <translation>Corrigez la date d&apos;examen de la photo&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>EducationViewerWidget</name>
    <message>
        <source>Unable to display the selected content. Please open Patient Education again.</source>
        <translation>Impossible d&apos;afficher le contenu sélectionné. Rouvrez l&apos;éducation du patient.</translation>
    </message>
    <message>
        <source>Preparing Patient Education...</source>
        <translation>Préparation de l&apos;éducation du patient...</translation>
    </message>
</context>
<context>
    <name>ExamAudioDescription</name>
    <message>
        <source>Audio Description</source>
        <translation>Description vocale</translation>
    </message>
    <message>
        <source>%1
Active microphone: %2
Continue?</source>
        <translation>%1
Microphone actif&#x202f;: %2
Continuer&#x202f;?</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>Failed to start audio recording. Please check your microphone settings.</source>
        <translation>Impossible de démarrer l&apos;enregistrement audio. Vérifiez les réglages du microphone.</translation>
    </message>
    <message>
        <source>Recording Error</source>
        <translation>Erreur d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Audio recording failed: %1</source>
        <translation>Échec de l&apos;enregistrement audio&#x202f;: %1</translation>
    </message>
    <message>
        <source>Recording interrupted</source>
        <translation>Enregistrement interrompu</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Arrêter l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>Démarrer l&apos;enregistrement</translation>
    </message>
    <message>
        <source>click microphone to start audio recording</source>
        <translation>cliquez sur le microphone pour enregistrer</translation>
    </message>
    <message>
        <source>Delete Audio</source>
        <translation>Supprimer l&apos;audio</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this audio file?</source>
        <translation>Voulez-vous vraiment supprimer ce fichier audio&#x202f;?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The microphone&apos;s sound was interrupted, and the recording ended. What was recorded is not kept. Record the note again.</source>
        <translation>Le son du micro a été interrompu et l&apos;enregistrement s&apos;est arrêté. Ce qui a été enregistré n&apos;est pas conservé. Enregistrez la note à nouveau.</translation>
    </message>
</context>
<context>
    <name>ExamCoordinator</name>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Failed to import images.</source>
        <translation>Impossible d&apos;importer les images.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Failed to save media file.</source>
        <translation>Impossible d&apos;enregistrer le fichier multimédia.</translation>
    </message>
    <message>
        <source>Exam use cases are unavailable</source>
        <translation>Les fonctions d&apos;examen sont indisponibles</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Aucun patient</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Failed to save the text conclusion. Please try again.</source>
        <translation>Impossible d&apos;enregistrer la conclusion écrite. Réessayez.</translation>
    </message>
    <message>
        <source>Failed to save the audio conclusion. Please try again.</source>
        <translation>Impossible d&apos;enregistrer la conclusion vocale. Réessayez.</translation>
    </message>
    <message>
        <source>Failed to save the change. Please try again.</source>
        <translation>Impossible d&apos;enregistrer la modification. Réessayez.</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Impossible d&apos;enregistrer l&apos;analyse. Réessayez.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Analyse enregistrée.</translation>
    </message>
    <message>
        <source>This historical result cannot be updated without its clean render source. Please analyze the original image again and save a new result.</source>
        <translation>Ce résultat ancien ne peut pas être mis à jour sans son image source vierge. Analysez à nouveau l&apos;image d&apos;origine et enregistrez un nouveau résultat.</translation>
    </message>
    <message>
        <source>Failed to download the clean render source. Please try again.</source>
        <translation>Impossible de télécharger l&apos;image source vierge. Réessayez.</translation>
    </message>
</context>
<context>
    <name>ExamDescription</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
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
        <translation>Diabète sucré</translation>
    </message>
    <message>
        <source>Degeneration of macula and posterior pole</source>
        <translation>Dégénérescence de la macula et du pôle postérieur</translation>
    </message>
    <message>
        <source>Save current description as a diagnostic template</source>
        <translation>Enregistrer la description comme modèle de diagnostic</translation>
    </message>
    <message>
        <source>Select Template</source>
        <translation>Choisir un modèle</translation>
    </message>
</context>
<context>
    <name>ExamDeviceSelector</name>
    <message>
        <source>Device select</source>
        <translation>Choix de l&apos;appareil</translation>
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
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Description du favori</translation>
    </message>
    <message>
        <source>Please enter a brief description for this favorite.</source>
        <translation>Saisissez une brève description pour ce favori.</translation>
    </message>
    <message>
        <source>Favorites description %1</source>
        <translation>Description du favori %1</translation>
    </message>
</context>
<context>
    <name>ExamHeaderText</name>
    <message>
        <source>Device: %1</source>
        <translation>Appareil&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>ExamImageViewer</name>
    <message>
        <source>Examine on: %1</source>
        <translation>Examiné le&#x202f;: %1</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Aperçu indisponible</translation>
    </message>
</context>
<context>
    <name>ExamMediaSession</name>
    <message>
        <source>This historical result cannot be updated without its clean render source.</source>
        <translation>Ce résultat ancien ne peut pas être mis à jour sans son image source vierge.</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Sélectionnez un grade à enregistrer.</translation>
    </message>
</context>
<context>
    <name>ExamMediaViewer</name>
    <message>
        <source>No images available</source>
        <translation>Aucune image</translation>
    </message>
</context>
<context>
    <name>ExamTbutReport</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Enregistrer le PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>Rapport d&apos;évolution du TBUT</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportFirstPage</name>
    <message>
        <source>Female</source>
        <translation>Femme</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Homme</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Non précisé</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>Rapport d&apos;évolution du TBUT</translation>
    </message>
    <message>
        <source>TBUT Progression</source>
        <translation>Évolution du TBUT</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexe</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Âge</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Date de l&apos;examen</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportPage</name>
    <message>
        <source>OS(L)</source>
        <translation>OG (G)</translation>
    </message>
    <message>
        <source>OD(R)</source>
        <translation>OD (D)</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Date du rapport&#x202f;: %1</translation>
    </message>
    <message>
        <source>TBUT(S)</source>
        <translation>TBUT (s)</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Date de l&apos;examen</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportViewer</name>
    <message>
        <source>Generating PDF</source>
        <translation>Création du PDF</translation>
    </message>
    <message>
        <source>Preparing document for export...</source>
        <translation>Préparation du document pour l&apos;export...</translation>
    </message>
    <message>
        <source>Rendering page %1 of %2...</source>
        <translation>Rendu de la page %1 sur %2...</translation>
    </message>
    <message>
        <source>PDF generation completed!</source>
        <translation>PDF créé&#x202f;!</translation>
    </message>
    <message>
        <source>PDF generation failed!</source>
        <translation>Échec de la création du PDF&#x202f;!</translation>
    </message>
</context>
<context>
    <name>ExamUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>Voulez-vous vraiment supprimer les médias sélectionnés&#x202f;?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Select an exam before importing media.</source>
        <translation>Sélectionnez un examen avant d&apos;importer des médias.</translation>
    </message>
    <message>
        <source>Import Media</source>
        <translation>Importer des médias</translation>
    </message>
    <message>
        <source>Media (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</source>
        <translation>Médias (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</translation>
    </message>
    <message>
        <source>Choose Download Folder</source>
        <translation>Choisir le dossier de téléchargement</translation>
    </message>
</context>
<context>
    <name>ExamVideoViewer</name>
    <message>
        <source>Preview unavailable</source>
        <translation>Aperçu indisponible</translation>
    </message>
</context>
<context>
    <name>ExamnationList</name>
    <message>
        <source>Examinations</source>
        <translation>Examens</translation>
    </message>
</context>
<context>
    <name>ExamnationListDelegate</name>
    <message>
        <source>Device: %1</source>
        <translation>Appareil&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>EyelidGradePanel</name>
    <message>
        <source>Grade 0 ≈0%</source>
        <translation>Grade 0 ≈0&#x202f;%</translation>
    </message>
    <message>
        <source>Grade 1 1%~≤25%</source>
        <translation>Grade 1 1&#x202f;%~≤25&#x202f;%</translation>
    </message>
    <message>
        <source>Grade 2 26%~50%</source>
        <translation>Grade 2 26&#x202f;%~50&#x202f;%</translation>
    </message>
    <message>
        <source>Grade 3 51%~75%</source>
        <translation>Grade 3 51&#x202f;%~75&#x202f;%</translation>
    </message>
    <message>
        <source>Grade 4 &gt;75%</source>
        <translation>Grade 4 &gt;75&#x202f;%</translation>
    </message>
    <message>
        <source>Confirm Grade</source>
        <translation>Confirmer le grade</translation>
    </message>
    <message>
        <source>Save Analysis</source>
        <translation>Enregistrer l&apos;analyse</translation>
    </message>
    <message>
        <source>Select Grade</source>
        <translation>Choisir le grade</translation>
    </message>
    <message>
        <source>Grade %1</source>
        <translation>Grade %1</translation>
    </message>
    <message>
        <source>Show grading reference</source>
        <translation>Afficher la référence de gradation</translation>
    </message>
    <message>
        <source>Hide grading reference</source>
        <translation>Masquer la référence de gradation</translation>
    </message>
</context>
<context>
    <name>FavoriteCoordinator</name>
    <message>
        <source>Favorite operation is unavailable</source>
        <translation>L&apos;opération sur les favoris est indisponible</translation>
    </message>
</context>
<context>
    <name>FavoriteListServiceDataSource</name>
    <message>
        <source>Failed to read favorites</source>
        <translation>Impossible de lire les favoris</translation>
    </message>
</context>
<context>
    <name>FavoriteModifyWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>please input the description of this favorite.</source>
        <translation>saisissez la description de ce favori.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
</context>
<context>
    <name>FavoriteWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>search description</source>
        <translation>rechercher une description</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Examination</source>
        <translation>Examen</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Description du favori</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
</context>
<context>
    <name>FirstAdministratorDialog</name>
    <message>
        <source>First administrator</source>
        <translation>Premier administrateur</translation>
    </message>
    <message>
        <source>This PC&apos;s server has no administrator yet. Set the password of the administrator account &quot;%1&quot;: choose one, or let Tessara generate one.</source>
        <translation>Le serveur de ce PC n&apos;a pas encore d&apos;administrateur. Définissez le mot de passe du compte administrateur «&#xa0;%1&#xa0;»&#x202f;: choisissez-en un ou laissez Tessara en générer un.</translation>
    </message>
    <message>
        <source>Choose a password</source>
        <translation>Choisir un mot de passe</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Répéter le mot de passe</translation>
    </message>
    <message>
        <source>Generate a password</source>
        <translation>Générer un mot de passe</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copy this password or write it down now: it will not be shown again.</source>
        <translation>Copiez ce mot de passe ou notez-le maintenant&#x202f;: il ne sera plus affiché.</translation>
    </message>
    <message>
        <source>Create administrator</source>
        <translation>Créer l&apos;administrateur</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The password must have at least %1 characters.</source>
        <translation>Le mot de passe doit comporter au moins %1 caractères.</translation>
    </message>
    <message>
        <source>The two passwords are not the same.</source>
        <translation>Les deux mots de passe ne sont pas identiques.</translation>
    </message>
</context>
<context>
    <name>HospitalInfoDao</name>
    <message>
        <source>Local hospital logo is unavailable</source>
        <translation>Le logo local de l&apos;établissement est indisponible</translation>
    </message>
    <message>
        <source>Failed to persist uploaded hospital logo</source>
        <translation>Impossible d&apos;enregistrer le logo de l&apos;établissement envoyé</translation>
    </message>
</context>
<context>
    <name>InstructionForUseWidget</name>
    <message>
        <source>Instruction For Use</source>
        <translation>Notice d&apos;utilisation</translation>
    </message>
</context>
<context>
    <name>LayeredPatientListDialog</name>
    <message>
        <source>Patient List</source>
        <translation>Liste des patients</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>rechercher nom ou ID du patient</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Add new patient</source>
        <translation>Ajouter un patient</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Patient name</source>
        <translation>Nom du patient</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexe</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Âge</translation>
    </message>
    <message>
        <source>Last activity</source>
        <translation>Dernière activité</translation>
    </message>
    <message>
        <source>Physician</source>
        <translation>Médecin</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Non précisé</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Femme</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Homme</translation>
    </message>
    <message>
        <source>All data under this patient will be deleted permanently.
Make sure you want to continue deleting?</source>
        <translation>Toutes les données de ce patient seront supprimées définitivement.
Voulez-vous vraiment continuer&#x202f;?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>LayeredPatientProfileDialog</name>
    <message>
        <source>Patient Profile</source>
        <translation>Dossier du patient</translation>
    </message>
    <message>
        <source>Enter patient ID</source>
        <translation>Saisir l&apos;ID du patient</translation>
    </message>
    <message>
        <source>Enter first name</source>
        <translation>Saisir le prénom</translation>
    </message>
    <message>
        <source>Enter last name</source>
        <translation>Saisir le nom</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Non précisé</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Femme</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Homme</translation>
    </message>
    <message>
        <source>*ID</source>
        <translation>*ID</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Prénom</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>Date de naissance</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexe</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Enter additional information</source>
        <translation>Saisir des informations complémentaires</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Patient ID</source>
        <translation>ID du patient</translation>
    </message>
</context>
<context>
    <name>LegacyDirectoryImport</name>
    <message>
        <source>The configured old directory is unavailable: %1</source>
        <translation>L&apos;ancien dossier configuré est indisponible&#x202f;: %1</translation>
    </message>
    <message>
        <source>The old data directory is unavailable: %1</source>
        <translation>L&apos;ancien dossier de données est indisponible&#x202f;: %1</translation>
    </message>
    <message>
        <source>Select a directory containing exactly one old business database: %1</source>
        <translation>Choisissez un dossier contenant exactement une ancienne base de données clinique&#x202f;: %1</translation>
    </message>
    <message>
        <source>The selected directory is the current database or an installation template.</source>
        <translation>Le dossier sélectionné est la base de données actuelle ou un modèle d&apos;installation.</translation>
    </message>
    <message>
        <source>The old database file is empty.</source>
        <translation>Le fichier de l&apos;ancienne base de données est vide.</translation>
    </message>
    <message>
        <source>Cannot read source file: %1</source>
        <translation>Impossible de lire le fichier source&#x202f;: %1</translation>
    </message>
    <message>
        <source>The source contains a directory link: %1</source>
        <translation>La source contient un lien vers un dossier&#x202f;: %1</translation>
    </message>
    <message>
        <source>Invalid source or temporary directory.</source>
        <translation>Dossier source ou temporaire non valide.</translation>
    </message>
    <message>
        <source>Close the old Tessara and QuorServer before importing this directory.</source>
        <translation>Fermez l&apos;ancien Tessara et l&apos;ancien QuorServer avant d&apos;importer ce dossier.</translation>
    </message>
    <message>
        <source>Cannot create temporary directory.</source>
        <translation>Impossible de créer le dossier temporaire.</translation>
    </message>
    <message>
        <source>Not enough free space for the migration ZIP.</source>
        <translation>Espace libre insuffisant pour le ZIP de migration.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP, or source files changed. Close the old program and retry.</source>
        <translation>Impossible de créer le ZIP de migration, ou les fichiers source ont changé. Fermez l&apos;ancien programme et réessayez.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP: %1</source>
        <translation>Impossible de créer le ZIP de migration&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>LocalServerManager</name>
    <message>
        <source>This PC&apos;s local server belongs to the account &quot;%1&quot;. Tessara uses the running server as it is and does not move or restart it from this account. To start it, or to move, restore or import the clinic&apos;s database, sign in to this PC as &quot;%1&quot;.</source>
        <translation>Le serveur local de ce PC appartient au compte utilisateur «&#xa0;%1&#xa0;». Tessara utilise le serveur en cours d&apos;exécution tel quel et ne le déplace ni ne le redémarre depuis ce compte. Pour le démarrer, ou pour déplacer, restaurer ou importer la base de données de la clinique, ouvrez une session sur ce PC en tant que «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>This server PC has no server account: its installation does not name the account that runs the clinic&apos;s local server, so Tessara starts no server from this account. Ask the clinic&apos;s IT person to name that account: run &quot;sudo dpkg-reconfigure tessara&quot; (or &quot;pkexec dpkg-reconfigure tessara&quot;) from it, or run &quot;dpkg-reconfigure tessara&quot; as root and enter the account.</source>
        <translation>Ce PC serveur n&apos;a pas de compte serveur&#x202f;: son installation ne désigne pas le compte utilisateur sous lequel s&apos;exécute le serveur local de la clinique&#x202f;; Tessara ne démarre donc aucun serveur depuis ce compte. Demandez au responsable informatique de la clinique de désigner ce compte&#x202f;: exécuter «&#xa0;sudo dpkg-reconfigure tessara&#xa0;» (ou «&#xa0;pkexec dpkg-reconfigure tessara&#xa0;») depuis celui-ci, ou exécuter «&#xa0;dpkg-reconfigure tessara&#xa0;» en tant que root et saisir le compte.</translation>
    </message>
    <message>
        <source>A program of the account &quot;%1&quot; holds the port of this PC&apos;s local server. It is not the clinic&apos;s server: Tessara starts no server there and sends it nothing, no sign-in either. Ask the administrator of this PC to end that program, then start Tessara again.</source>
        <translation>Un programme du compte «&#xa0;%1&#xa0;» occupe le port du serveur local de ce PC. Ce n’est pas le serveur de la clinique&#x202f;: Tessara n’y démarre aucun serveur et ne lui envoie rien, pas même une connexion. Demandez à l’administrateur de ce PC d’arrêter ce programme, puis redémarrez Tessara.</translation>
    </message>
    <message>
        <source>The local server of the account &quot;%1&quot; is not running, so Tessara cannot reach the clinic&apos;s data from this account. To start it, sign in to this PC as &quot;%1&quot; and start Tessara there.</source>
        <translation>Le serveur local du compte «&#xa0;%1&#xa0;» n’est pas en cours d’exécution&#x202f;: Tessara ne peut donc pas atteindre les données de la clinique depuis ce compte. Pour le démarrer, ouvrez une session sur ce PC en tant que «&#xa0;%1&#xa0;» et lancez Tessara depuis celle-ci.</translation>
    </message>
</context>
<context>
    <name>LoginCoordinator</name>
    <message>
        <source>Cannot connect to the server. Please check the network and try again.</source>
        <translation>Impossible de se connecter au serveur. Vérifiez le réseau et réessayez.</translation>
    </message>
    <message>
        <source>The account is incorrect. Please check the account and try again.</source>
        <translation>Le compte est incorrect. Vérifiez-le et réessayez.</translation>
    </message>
    <message>
        <source>The password is incorrect. Please check the password and try again.</source>
        <translation>Le mot de passe est incorrect. Vérifiez-le et réessayez.</translation>
    </message>
    <message>
        <source>This account has been disabled. Please contact the administrator.</source>
        <translation>Ce compte est désactivé. Contactez l&apos;administrateur.</translation>
    </message>
    <message>
        <source>Sign-in failed (error code %1). Please try again later.</source>
        <translation>Échec de la connexion (code d&apos;erreur %1). Réessayez plus tard.</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>Ce compte s&apos;est connecté sur un autre appareil du même type.</translation>
    </message>
    <message>
        <source>The local data of this server could not be opened. Please try again or contact the administrator.</source>
        <translation>Impossible d&apos;ouvrir les données locales de ce serveur. Réessayez ou contactez l&apos;administrateur.</translation>
    </message>
</context>
<context>
    <name>LoginModuleHost</name>
    <message>
        <source>Signed out</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>Ce compte s&apos;est connecté sur un autre appareil du même type.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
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
        <translation>Compte</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>Mot de passe oublié&#x202f;?</translation>
    </message>
    <message>
        <source>For use by authorised clinic staff only.</source>
        <translation>Réservé au personnel autorisé de la clinique.</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Version&#x202f;: %1 %2</translation>
    </message>
    <message>
        <source>Default password: </source>
        <translation>Mot de passe par défaut&#x202f;: </translation>
    </message>
    <message>
        <source>Please input account.</source>
        <translation>Saisissez le compte.</translation>
    </message>
    <message>
        <source>Account cannot exceed 30 characters.</source>
        <translation>Le compte ne peut pas dépasser 30 caractères.</translation>
    </message>
    <message>
        <source>Please input password.</source>
        <translation>Saisissez le mot de passe.</translation>
    </message>
    <message>
        <source>Password must be at least 6 characters.</source>
        <translation>Le mot de passe doit comporter au moins 6 caractères.</translation>
    </message>
    <message>
        <source>Password cannot exceed 30 characters.</source>
        <translation>Le mot de passe ne peut pas dépasser 30 caractères.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Mot de passe oublié</translation>
    </message>
    <message>
        <source>This account does not support self-service password reset. Please contact your system administrator for assistance.</source>
        <translation>Ce compte ne permet pas de réinitialiser soi-même le mot de passe. Contactez votre administrateur système.</translation>
    </message>
    <message>
        <source>Server Connection</source>
        <translation>Connexion au serveur</translation>
    </message>
    <message>
        <source>Server connection succeeded.</source>
        <translation>Connexion au serveur réussie.</translation>
    </message>
    <message>
        <source>Server connection failed.
Please check:
• Server computer is powered on
• Network connection is available
• Server address is correct
Please try again.</source>
        <translation>Échec de la connexion au serveur.
Vérifiez que&#x202f;:
• l&apos;ordinateur serveur est allumé
• la connexion réseau est disponible
• l&apos;adresse du serveur est correcte
Puis réessayez.</translation>
    </message>
</context>
<context>
    <name>MainContentWidget</name>
    <message>
        <source>New Patient</source>
        <translation>Nouveau patient</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Liste des patients</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation>Tutoriel</translation>
    </message>
    <message>
        <source>Software upgrade</source>
        <translation>Mise à jour du logiciel</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version&#x202f;: %1</translation>
    </message>
    <message>
        <source>Server IP: %1 · Online</source>
        <translation>IP du serveur&#x202f;: %1 · En ligne</translation>
    </message>
    <message>
        <source>Server IP: %1 · Offline</source>
        <translation>IP du serveur&#x202f;: %1 · Hors ligne</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>IP du serveur&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>MainModuleHost</name>
    <message>
        <source>Quick Capture</source>
        <translation>Capture rapide</translation>
    </message>
    <message>
        <source>A quick capture was not saved when the program last ended. Its stills are shown again: save them to a patient or discard them.</source>
        <translation>Une capture rapide n&apos;a pas été enregistrée lors de la dernière fermeture du programme. Ses images sont de nouveau affichées&#x202f;: enregistrez-les pour un patient ou supprimez-les.</translation>
    </message>
    <message>
        <source>a patient</source>
        <translation>un patient</translation>
    </message>
    <message>
        <source>The recording for %1 started at %2 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>L’enregistrement pour %1 commencé le %2 a été interrompu à l’arrêt du programme. Il ne pouvait pas être lu et a été supprimé.</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Enregistrer une vidéo</translation>
    </message>
    <message>
        <source>The quick capture&apos;s recording started at %1 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>L’enregistrement de la capture rapide commencé le %1 a été interrompu à l’arrêt du programme. Il ne pouvait pas être lu et a été supprimé.</translation>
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
        <translation>Appareils</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>rechercher nom ou ID du patient</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>Mon compte</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Storage capacity</source>
        <translation>Capacité de stockage</translation>
    </message>
    <message>
        <source>New Patient</source>
        <translation>Nouveau patient</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Liste des patients</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>Instruction For Use</source>
        <translation>Notice d&apos;utilisation</translation>
    </message>
    <message>
        <source>Check For Update</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>About Tessara</source>
        <translation>À propos de Tessara</translation>
    </message>
    <message>
        <source>Data Sync Guide</source>
        <translation>Guide de synchronisation</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Administration</translation>
    </message>
    <message>
        <source>— GB free</source>
        <translation>— Go libres</translation>
    </message>
    <message>
        <source>%1GB free</source>
        <translation>%1 Go libres</translation>
    </message>
    <message>
        <source>Server disconnected</source>
        <translation>Serveur déconnecté</translation>
    </message>
    <message>
        <source>Connection to server unavailable. 
 Current operations will be stored locally and synchronized automatically once the server connection is restored.</source>
        <translation>Connexion au serveur indisponible. 
 Les opérations en cours seront stockées localement et synchronisées automatiquement dès le rétablissement de la connexion.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Voulez-vous vraiment quitter Tessara&#x202f;?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Déconnexion</translation>
    </message>
    <message>
        <source>Are you sure to logout Tessara?</source>
        <translation>Voulez-vous vraiment vous déconnecter de Tessara&#x202f;?</translation>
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
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Voulez-vous vraiment quitter Tessara&#x202f;?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>MediaMarks</name>
    <message>
        <source>OS</source>
        <comment>mark of the left eye painted on a picture</comment>
        <translation>OG</translation>
    </message>
    <message>
        <source>OD</source>
        <comment>mark of the right eye painted on a picture</comment>
        <translation>OD</translation>
    </message>
    <message>
        <source>U</source>
        <comment>mark of the upper eyelid painted on a picture</comment>
        <translation>S</translation>
    </message>
    <message>
        <source>L</source>
        <comment>mark of the lower eyelid painted on a picture</comment>
        <translation>I</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisService</name>
    <message>
        <source>Meibo analysis engine unavailable</source>
        <translation>Moteur d&apos;analyse de meibographie indisponible</translation>
    </message>
    <message>
        <source>Failed to read image: %1</source>
        <translation>Impossible de lire l&apos;image&#x202f;: %1</translation>
    </message>
    <message>
        <source>Meibo analysis failed</source>
        <translation>Échec de l&apos;analyse de meibographie</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisText</name>
    <message>
        <source>Notice</source>
        <translation>Avis</translation>
    </message>
    <message>
        <source>Image quality is too low to calculate the meibomian gland dropout rate. Please capture the image again.</source>
        <translation>La qualité de l&apos;image est trop faible pour calculer le taux de perte des glandes de Meibomius. Capturez à nouveau l&apos;image.</translation>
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
        <translation>Analyse...</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Non sélectionné</translation>
    </message>
    <message>
        <source>Estimated Gland dropout: %1</source>
        <translation>Perte glandulaire estimée&#x202f;: %1</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Grade&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>MicphoneRecoderImpl</name>
    <message>
        <source>Cannot create recording file (existing files are never overwritten)</source>
        <translation>Impossible de créer le fichier d&apos;enregistrement (les fichiers existants ne sont jamais remplacés)</translation>
    </message>
    <message>
        <source>Recording file write failed or short write</source>
        <translation>Échec ou écriture incomplète du fichier d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Recording input generation changed</source>
        <translation>L&apos;entrée d&apos;enregistrement a changé</translation>
    </message>
    <message>
        <source>Cannot convert recording format</source>
        <translation>Impossible de convertir le format d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Recording reached WAV size limit</source>
        <translation>L&apos;enregistrement a atteint la taille maximale WAV</translation>
    </message>
    <message>
        <source>Cannot write or finalize WAV file</source>
        <translation>Impossible d&apos;écrire ou de finaliser le fichier WAV</translation>
    </message>
    <message>
        <source>Cannot flush recording file</source>
        <translation>Impossible de vider le fichier d&apos;enregistrement</translation>
    </message>
</context>
<context>
    <name>MicrophoneCaptureService</name>
    <message>
        <source>Native audio device operation is unresponsive</source>
        <translation>Le périphérique audio ne répond pas</translation>
    </message>
    <message>
        <source>Native audio device operation is unresponsive; restart the application if it does not recover</source>
        <translation>Le périphérique audio ne répond pas&#x202f;; redémarrez l&apos;application s&apos;il ne se rétablit pas</translation>
    </message>
    <message>
        <source>Microphone disconnected by system sleep/resume</source>
        <translation>Microphone déconnecté par la mise en veille du système</translation>
    </message>
    <message>
        <source>Capture ingress overflow</source>
        <translation>Débordement de l&apos;entrée de capture</translation>
    </message>
    <message>
        <source>No microphone frames for 3 seconds</source>
        <translation>Aucune donnée du microphone depuis 3 secondes</translation>
    </message>
    <message>
        <source>Voice recognition is unresponsive; restart the application. Recording is unaffected.</source>
        <translation>La reconnaissance vocale ne répond pas&#x202f;; redémarrez l&apos;application. L&apos;enregistrement n&apos;est pas affecté.</translation>
    </message>
    <message>
        <source>Recording queue overflow or capture discontinuity</source>
        <translation>Débordement de la file d&apos;enregistrement ou capture discontinue</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>Le microphone sélectionné est indisponible</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable; using system default</source>
        <translation>Le microphone sélectionné est indisponible&#x202f;; utilisation de celui par défaut du système</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>Aucun microphone disponible</translation>
    </message>
    <message>
        <source>Microphone start failed</source>
        <translation>Échec du démarrage du microphone</translation>
    </message>
    <message>
        <source>Saved microphone name is missing or ambiguous; reselect the device</source>
        <translation>Le nom du microphone enregistré est absent ou ambigu&#x202f;; sélectionnez à nouveau le périphérique</translation>
    </message>
    <message>
        <source>Saved speaker name is missing or ambiguous; reselect the device</source>
        <translation>Le nom du haut-parleur enregistré est absent ou ambigu&#x202f;; sélectionnez à nouveau le périphérique</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>Microphone déconnecté</translation>
    </message>
    <message>
        <source>Microphone selection is locked during recording or switching</source>
        <translation>Le choix du microphone est verrouillé pendant un enregistrement ou un changement</translation>
    </message>
    <message>
        <source>Microphone is unavailable</source>
        <translation>Le microphone est indisponible</translation>
    </message>
    <message>
        <source>Another recording is active</source>
        <translation>Un autre enregistrement est en cours</translation>
    </message>
    <message>
        <source>Saved microphone is unavailable or ambiguous; reselect it or confirm the active fallback</source>
        <translation>Le microphone enregistré est indisponible ou ambigu&#x202f;; sélectionnez-le à nouveau ou confirmez le remplaçant actif</translation>
    </message>
</context>
<context>
    <name>NativeCaptureBackend</name>
    <message>
        <source>The audio device could not be opened</source>
        <translation>Impossible d&apos;ouvrir le périphérique audio</translation>
    </message>
    <message>
        <source>The audio device stopped delivering data</source>
        <translation>Le périphérique audio ne transmet plus de données</translation>
    </message>
    <message>
        <source>The audio device ran out of data</source>
        <translation>Le périphérique audio n&apos;a plus de données</translation>
    </message>
    <message>
        <source>The audio device failed</source>
        <translation>Défaillance du périphérique audio</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>Le microphone sélectionné est indisponible</translation>
    </message>
    <message>
        <source>The audio device offers no usable format</source>
        <translation>Le périphérique audio ne propose aucun format utilisable</translation>
    </message>
</context>
<context>
    <name>NetworkIpConfigService</name>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>TessaraNetworkHelper est absent. Réinstallez le client complet.</translation>
    </message>
    <message>
        <source>The IP settings request is invalid.</source>
        <translation>La demande de paramètres IP n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>The network helper version does not match Tessara. Please reinstall the complete client.</source>
        <translation>La version de l&apos;assistant réseau ne correspond pas à Tessara. Réinstallez le client complet.</translation>
    </message>
    <message>
        <source>Administrator permission is required to change IP settings.</source>
        <translation>Les droits d&apos;administrateur sont requis pour modifier les paramètres IP.</translation>
    </message>
    <message>
        <source>The system message bus (D-Bus) is unavailable.</source>
        <translation>Le bus de messages du système (D-Bus) est indisponible.</translation>
    </message>
    <message>
        <source>The selected network adapter is disconnected or unavailable.</source>
        <translation>La carte réseau sélectionnée est déconnectée ou indisponible.</translation>
    </message>
    <message>
        <source>Virtual, VPN, device, and tunnel adapters cannot be configured here.</source>
        <translation>Les cartes virtuelles, VPN, d&apos;appareil et de tunnel ne peuvent pas être configurées ici.</translation>
    </message>
    <message>
        <source>The selected network adapter was not found.</source>
        <translation>La carte réseau sélectionnée est introuvable.</translation>
    </message>
    <message>
        <source>Failed to read the current network configuration. No changes were made.</source>
        <translation>Impossible de lire la configuration réseau actuelle. Aucune modification n&apos;a été faite.</translation>
    </message>
    <message>
        <source>The IP address is already assigned to another network adapter on this computer. No changes were made.</source>
        <translation>L&apos;adresse IP est déjà attribuée à une autre carte réseau de cet ordinateur. Aucune modification n&apos;a été faite.</translation>
    </message>
    <message>
        <source>Failed to enable the static IP configuration.</source>
        <translation>Impossible d&apos;activer la configuration IP statique.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting the gateway failed.</source>
        <translation>L&apos;adresse IP a été modifiée, mais la passerelle n&apos;a pas pu être définie.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting DNS failed.</source>
        <translation>L&apos;adresse IP a été modifiée, mais le DNS n&apos;a pas pu être défini.</translation>
    </message>
    <message>
        <source>Failed to enable DHCP on the selected adapter.</source>
        <translation>Impossible d&apos;activer le DHCP sur la carte sélectionnée.</translation>
    </message>
    <message>
        <source>The new IP address is not usable. It may already be used by another device.</source>
        <translation>La nouvelle adresse IP est inutilisable. Un autre appareil l&apos;utilise peut-être déjà.</translation>
    </message>
    <message>
        <source>The system did not apply all requested IP settings.</source>
        <translation>Le système n&apos;a pas appliqué tous les paramètres IP demandés.</translation>
    </message>
    <message>
        <source>Failed to restore the previous network configuration.</source>
        <translation>Impossible de rétablir la configuration réseau précédente.</translation>
    </message>
    <message>
        <source>The network helper failed unexpectedly.</source>
        <translation>L&apos;assistant réseau a échoué de manière inattendue.</translation>
    </message>
    <message>
        <source>The operation is not supported by this NetworkManager version.</source>
        <translation>Cette version de NetworkManager ne prend pas en charge l&apos;opération.</translation>
    </message>
    <message>
        <source>NetworkManager reported an unknown network configuration failure.</source>
        <translation>NetworkManager a signalé une erreur de configuration réseau inconnue.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the subnet mask.</source>
        <translation>NetworkManager a refusé le masque de sous-réseau.</translation>
    </message>
    <message>
        <source>NetworkManager rejected a network configuration parameter.</source>
        <translation>NetworkManager a refusé un paramètre de configuration réseau.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the IP address.</source>
        <translation>NetworkManager a refusé l&apos;adresse IP.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the default gateway.</source>
        <translation>NetworkManager a refusé la passerelle par défaut.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the IPv4 service.</source>
        <translation>NetworkManager n&apos;a pas pu configurer le service IPv4.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the DHCP service.</source>
        <translation>NetworkManager n&apos;a pas pu configurer le service DHCP.</translation>
    </message>
    <message>
        <source>NetworkManager denied access to the network adapter.</source>
        <translation>NetworkManager a refusé l&apos;accès à la carte réseau.</translation>
    </message>
    <message>
        <source>The requested network configuration already exists.</source>
        <translation>La configuration réseau demandée existe déjà.</translation>
    </message>
    <message>
        <source>The selected network adapter cannot be configured.</source>
        <translation>La carte réseau sélectionnée ne peut pas être configurée.</translation>
    </message>
    <message>
        <source>Error code: %1.</source>
        <translation>Code d&apos;erreur&#x202f;: %1.</translation>
    </message>
    <message>
        <source>Network adapter details are unavailable. Reopen IP Settings and try again.</source>
        <translation>Les détails de la carte réseau sont indisponibles. Rouvrez les paramètres IP et réessayez.</translation>
    </message>
    <message>
        <source>IP settings applied and verified.</source>
        <translation>Paramètres IP appliqués et vérifiés.</translation>
    </message>
    <message>
        <source>Administrator permission was canceled. No changes were made.</source>
        <translation>L&apos;autorisation administrateur a été annulée. Aucune modification n&apos;a été faite.</translation>
    </message>
    <message>
        <source>Failed to start the network helper. System error: %1.</source>
        <translation>Impossible de démarrer l&apos;assistant réseau. Erreur système&#x202f;: %1.</translation>
    </message>
    <message>
        <source>The previous network configuration was restored.</source>
        <translation>La configuration réseau précédente a été rétablie.</translation>
    </message>
    <message>
        <source>Restoring the previous network configuration also failed; please check the system network settings.</source>
        <translation>Le rétablissement de la configuration réseau précédente a aussi échoué&#x202f;; vérifiez les paramètres réseau du système.</translation>
    </message>
    <message>
        <source>NetworkManager is not running or does not answer.</source>
        <translation>NetworkManager n&apos;est pas lancé ou ne répond pas.</translation>
    </message>
    <message>
        <source>Applying IP settings timed out; the settings may still change. Please verify the adapter configuration in the system network settings before retrying.</source>
        <translation>L&apos;application des paramètres IP a expiré&#x202f;; les paramètres peuvent encore changer. Vérifiez la configuration de la carte réseau dans les paramètres réseau du système avant de réessayer.</translation>
    </message>
</context>
<context>
    <name>NetworkIpPolicy</name>
    <message>
        <source>Network adapter is required.</source>
        <translation>Une carte réseau est requise.</translation>
    </message>
    <message>
        <source>Invalid IP address format.</source>
        <translation>Format d&apos;adresse IP non valide.</translation>
    </message>
    <message>
        <source>Invalid subnet mask format.</source>
        <translation>Format de masque de sous-réseau non valide.</translation>
    </message>
    <message>
        <source>Invalid gateway address format.</source>
        <translation>Format d&apos;adresse de passerelle non valide.</translation>
    </message>
    <message>
        <source>Invalid DNS address format.</source>
        <translation>Format d&apos;adresse DNS non valide.</translation>
    </message>
</context>
<context>
    <name>NetworkIpSettingsDialog</name>
    <message>
        <source>IP Settings</source>
        <translation>Paramètres IP</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Carte réseau</translation>
    </message>
    <message>
        <source>Current IP</source>
        <translation>IP actuelle</translation>
    </message>
    <message>
        <source>IP Assignment</source>
        <translation>Attribution IP</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>Automatique (DHCP)</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statique</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Masque de sous-réseau</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>Passerelle</translation>
    </message>
    <message>
        <source>Preferred DNS</source>
        <translation>DNS préféré</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Loading network details…</source>
        <translation>Chargement des détails réseau…</translation>
    </message>
    <message>
        <source>No configurable network adapter was found.</source>
        <translation>Aucune carte réseau configurable trouvée.</translation>
    </message>
    <message>
        <source> (In use)</source>
        <translation> (utilisée)</translation>
    </message>
    <message>
        <source>Mask / gateway / DNS are filled automatically. Apply needs admin permission.</source>
        <translation>Masque, passerelle et DNS sont remplis automatiquement. Appliquer requiert les droits d&apos;administrateur.</translation>
    </message>
    <message>
        <source>Switch to Static to enter an IP address. Apply needs admin permission.</source>
        <translation>Passez en Statique pour saisir une adresse IP. Appliquer requiert les droits d&apos;administrateur.</translation>
    </message>
    <message>
        <source>Applying…</source>
        <translation>Application…</translation>
    </message>
    <message>
        <source>Applying IP settings… Please approve the administrator prompt if shown.</source>
        <translation>Application des paramètres IP… Acceptez la demande d&apos;administrateur si elle s&apos;affiche.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>TessaraNetworkHelper est absent. Réinstallez le client complet.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP on the APP and other clients.</source>
        <translation>Paramètres IP appliqués. Mettez à jour l&apos;IP du serveur dans l&apos;APP et sur les autres clients.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP to %1 on the APP and other clients.</source>
        <translation>Paramètres IP appliqués. Remplacez l&apos;IP du serveur par %1 dans l&apos;APP et sur les autres clients.</translation>
    </message>
    <message>
        <source>Failed to apply IP settings.</source>
        <translation>Impossible d&apos;appliquer les paramètres IP.</translation>
    </message>
    <message>
        <source>Network adapter details could not be loaded. %1</source>
        <translation>Impossible de charger les détails de la carte réseau. %1</translation>
    </message>
</context>
<context>
    <name>NimbrelUpgradeWidget</name>
    <message>
        <source>Nimbrel Update</source>
        <translation>Mise à jour du Nimbrel</translation>
    </message>
    <message>
        <source>Important: Keep the device turned on during the 
firmware update.</source>
        <translation>Important&#x202f;: laissez l&apos;appareil allumé pendant la 
mise à jour du firmware.</translation>
    </message>
    <message>
        <source>Searching for your device..</source>
        <translation>Recherche de votre appareil..</translation>
    </message>
    <message>
        <source>Please wait while we search for available devices...</source>
        <translation>Patientez pendant la recherche des appareils disponibles...</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Vous êtes à jour</translation>
    </message>
    <message>
        <source>Device not found</source>
        <translation>Appareil introuvable</translation>
    </message>
    <message>
        <source>We couldn&apos;t find your device.
Please turn it on and connect it to your computer, then try again.</source>
        <translation>Votre appareil est introuvable.
Allumez-le, reliez-le à votre ordinateur, puis réessayez.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>New version %1 %2 is available. You have %3 %4.</source>
        <translation>Une nouvelle version %1 %2 est disponible. Vous avez %3 %4.</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest Nimbrel firmware available.</source>
        <translation>La version %1 %2 est le dernier firmware Nimbrel disponible.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Downloading Nimbrel firmware new version %1.
Please wait...</source>
        <translation>Téléchargement de la nouvelle version %1 du firmware Nimbrel.
Patientez...</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 downloaded.</source>
        <translation>Nouvelle version %1 du firmware Nimbrel téléchargée.</translation>
    </message>
    <message>
        <source>Installing Nimbrel firmware new version %1. 
Please wait...
</source>
        <translation>Installation de la nouvelle version %1 du firmware Nimbrel. 
Patientez...
</translation>
    </message>
    <message>
        <source>Failed to download Nimbrel firmware new version %1.</source>
        <translation>Impossible de télécharger la nouvelle version %1 du firmware Nimbrel.</translation>
    </message>
    <message>
        <source>Failed to install Nimbrel firmware new version %1.</source>
        <translation>Impossible d&apos;installer la nouvelle version %1 du firmware Nimbrel.</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 installed.</source>
        <translation>Nouvelle version %1 du firmware Nimbrel installée.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
</context>
<context>
    <name>PatientCoordinator</name>
    <message>
        <source>Patient operation is unavailable</source>
        <translation>L&apos;opération sur les patients est indisponible</translation>
    </message>
</context>
<context>
    <name>PatientModuleHost</name>
    <message>
        <source>Edit patient</source>
        <translation>Modifier le patient</translation>
    </message>
    <message>
        <source>Add patient</source>
        <translation>Ajouter un patient</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Doublon</translation>
    </message>
    <message>
        <source>One or more patients with the same first and last name already exist. Do you want to create a new patient, or view the existing record(s)?</source>
        <translation>Un ou plusieurs patients portant les mêmes prénom et nom existent déjà. Voulez-vous créer un nouveau patient ou consulter le(s) dossier(s) existant(s)&#x202f;?</translation>
    </message>
    <message>
        <source>Create new patient</source>
        <translation>Créer un patient</translation>
    </message>
    <message>
        <source>View record</source>
        <translation>Voir le dossier</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Failed to update patient.</source>
        <translation>Impossible de mettre à jour le patient.</translation>
    </message>
    <message>
        <source>Failed to save capture to patient.</source>
        <translation>Impossible d&apos;enregistrer la capture pour le patient.</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Aucune capture à enregistrer.</translation>
    </message>
</context>
<context>
    <name>PatientReportPainter</name>
    <message>
        <source>Address: %1, %2</source>
        <translation>Adresse&#x202f;: %1, %2</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Adresse&#x202f;: %1</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse&#x202f;:</translation>
    </message>
    <message>
        <source>Tel.: %1    Email: %2</source>
        <translation>Tél.&#x202f;: %1    E-mail&#x202f;: %2</translation>
    </message>
    <message>
        <source>Website: %1</source>
        <translation>Site web&#x202f;: %1</translation>
    </message>
    <message>
        <source>Eye Check Report</source>
        <translation>Rapport d&apos;examen oculaire</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Nom&#x202f;: </translation>
    </message>
    <message>
        <source>Gender:</source>
        <translation>Sexe&#x202f;:</translation>
    </message>
    <message>
        <source>Age:</source>
        <translation>Âge&#x202f;:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID&#x202f;:</translation>
    </message>
    <message>
        <source>Exam date: </source>
        <translation>Date de l&apos;examen&#x202f;: </translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Appareil&#x202f;:</translation>
    </message>
    <message>
        <source> (cont.)</source>
        <translation> (suite)</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description&#x202f;:</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Date du rapport&#x202f;: %1</translation>
    </message>
    <message>
        <source>Doctor: %1</source>
        <translation>Médecin&#x202f;: %1</translation>
    </message>
    <message>
        <source>* Results should be interpreted by a qualified eye care professional.</source>
        <translation>* Les résultats doivent être interprétés par un professionnel qualifié de la santé oculaire.</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Supérieure</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Inférieure</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Grade&#x202f;: %1</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Aucune description</translation>
    </message>
    <message>
        <source>OD/R</source>
        <translation>OD/D</translation>
    </message>
    <message>
        <source>OS/L</source>
        <translation>OG/G</translation>
    </message>
    <message>
        <source>G%1</source>
        <comment>grade under a picture of the grade legend</comment>
        <translation>G%1</translation>
    </message>
    <message>
        <source>TBUT:%1s</source>
        <translation>TBUT&#x202f;: %1 s</translation>
    </message>
</context>
<context>
    <name>PatientReportPreviewDialog</name>
    <message>
        <source>Report Preview</source>
        <translation>Aperçu du rapport</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Enregistrer en PDF</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Enregistrer le PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Failed to export report</source>
        <translation>Impossible d&apos;exporter le rapport</translation>
    </message>
</context>
<context>
    <name>PatientReportPrintService</name>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>The chosen pages start after the last page of the report (page %1). Nothing was printed.</source>
        <translation>Les pages choisies commencent après la dernière page du rapport (page %1). Rien n’a été imprimé.</translation>
    </message>
</context>
<context>
    <name>PatientScreenController</name>
    <message>
        <source>The display configuration is changing. Please try again.</source>
        <translation>La configuration des écrans change. Réessayez.</translation>
    </message>
    <message>
        <source>Connect a second display to use Patient Screen.</source>
        <translation>Branchez un second écran pour utiliser l&apos;écran patient.</translation>
    </message>
    <message>
        <source>The display mode could not be detected. Please try again.</source>
        <translation>Impossible de détecter le mode d&apos;affichage. Réessayez.</translation>
    </message>
    <message>
        <source>The displays must be set to extend the desktop (not mirror) before using Patient Screen.</source>
        <translation>Les écrans doivent étendre le bureau (et non le dupliquer) pour utiliser l&apos;écran patient.</translation>
    </message>
    <message>
        <source>The selected display is no longer available. Please select it again.</source>
        <translation>L&apos;écran sélectionné n&apos;est plus disponible. Sélectionnez-le à nouveau.</translation>
    </message>
    <message>
        <source>The primary display cannot be used as the Patient Screen.</source>
        <translation>L&apos;écran principal ne peut pas servir d&apos;écran patient.</translation>
    </message>
    <message>
        <source>Patient Screen could not be started on the selected display.</source>
        <translation>Impossible de démarrer l&apos;écran patient sur l&apos;écran sélectionné.</translation>
    </message>
    <message>
        <source>A Patient Screen test is already running.</source>
        <translation>Un test de l&apos;écran patient est déjà en cours.</translation>
    </message>
    <message>
        <source>The selected display is no longer available.</source>
        <translation>L&apos;écran sélectionné n&apos;est plus disponible.</translation>
    </message>
    <message>
        <source>The Patient Screen test ended because the display configuration changed.</source>
        <translation>Le test de l&apos;écran patient s&apos;est arrêté car la configuration des écrans a changé.</translation>
    </message>
</context>
<context>
    <name>PatientScreenModuleHost</name>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>L&apos;écran patient est indisponible.</translation>
    </message>
</context>
<context>
    <name>PatientScreenSettingsDialog</name>
    <message>
        <source>Select a monitor to use for the Patient Screen.</source>
        <translation>Choisissez le moniteur de l&apos;écran patient.</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Use this monitor by default</source>
        <translation>Utiliser ce moniteur par défaut</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Auto (1er secondaire)</translation>
    </message>
    <message>
        <source>Stop Sync</source>
        <translation>Arrêter la synchro</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Lancer la synchro</translation>
    </message>
    <message>
        <source>Connect a second display to enable Patient Screen.</source>
        <translation>Branchez un second écran pour activer l&apos;écran patient.</translation>
    </message>
    <message>
        <source>Patient Screen is syncing. Stop sync before selecting a different display.</source>
        <translation>L&apos;écran patient est en cours de synchronisation. Arrêtez la synchronisation avant de choisir un autre écran.</translation>
    </message>
    <message>
        <source>Testing the selected display for approximately 3 seconds…</source>
        <translation>Test de l&apos;écran sélectionné pendant environ 3 secondes…</translation>
    </message>
    <message>
        <source>The displays must extend the desktop (not mirror). Test validates this selection without saving it.</source>
        <translation>Les écrans doivent étendre le bureau (et non le dupliquer). Le test valide ce choix sans l&apos;enregistrer.</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Écran patient</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>L&apos;opération n&apos;a pas pu aboutir.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Test de l&apos;écran patient</translation>
    </message>
</context>
<context>
    <name>PatientScreenTestWindow</name>
    <message>
        <source>Patient Screen</source>
        <translation>Écran patient</translation>
    </message>
    <message>
        <source>Test Successful</source>
        <translation>Test réussi</translation>
    </message>
    <message>
        <source>This monitor is ready for patient presentation.</source>
        <translation>Ce moniteur est prêt pour la présentation au patient.</translation>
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
        <translation>Écran patient</translation>
    </message>
    <message>
        <source>Please wait…</source>
        <translation>Patientez…</translation>
    </message>
</context>
<context>
    <name>PatientService</name>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Impossible d&apos;enregistrer le patient localement</translation>
    </message>
    <message>
        <source>Request superseded</source>
        <translation>Demande remplacée par une plus récente</translation>
    </message>
    <message>
        <source>Patient ID is not valid</source>
        <translation>L&apos;ID du patient n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Failed to delete local entity</source>
        <translation>Impossible de supprimer l&apos;enregistrement local</translation>
    </message>
    <message>
        <source>Patient not found</source>
        <translation>Patient introuvable</translation>
    </message>
    <message>
        <source>Patient synchronization is in progress. Please retry shortly.</source>
        <translation>Synchronisation des patients en cours. Réessayez dans un instant.</translation>
    </message>
</context>
<context>
    <name>PatientServiceDataSource</name>
    <message>
        <source>Patient not found</source>
        <translation>Patient introuvable</translation>
    </message>
    <message>
        <source>Failed to delete patient</source>
        <translation>Impossible de supprimer le patient</translation>
    </message>
    <message>
        <source>Failed to update patient sharing</source>
        <translation>Impossible de mettre à jour le partage du patient</translation>
    </message>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Impossible d&apos;enregistrer le patient localement</translation>
    </message>
</context>
<context>
    <name>PatientValidator</name>
    <message>
        <source>Patient external ID is required</source>
        <translation>L&apos;ID du patient est obligatoire</translation>
    </message>
    <message>
        <source>Patient first name is required</source>
        <translation>Le prénom du patient est obligatoire</translation>
    </message>
    <message>
        <source>Patient last name is required</source>
        <translation>Le nom du patient est obligatoire</translation>
    </message>
    <message>
        <source>Patient birth date is required</source>
        <translation>La date de naissance du patient est obligatoire</translation>
    </message>
    <message>
        <source>Patient birth date is invalid</source>
        <translation>La date de naissance du patient n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Patient external ID already exists</source>
        <translation>L&apos;ID du patient existe déjà</translation>
    </message>
</context>
<context>
    <name>PcmConverter</name>
    <message>
        <source>PCM converter is not configured</source>
        <translation>Le convertisseur PCM n&apos;est pas configuré</translation>
    </message>
    <message>
        <source>Incomplete final PCM frame</source>
        <translation>Dernier bloc PCM incomplet</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Imaging</source>
        <translation>Imagerie</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Téléchargements</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Resume to home screen after</source>
        <translation>Revenir à l&apos;accueil après</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Default patient screen monitor</source>
        <translation>Moniteur de l&apos;écran patient</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Nimbrel maximum recording duration</source>
        <translation>Durée max. d&apos;enregistrement Nimbrel</translation>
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
        <translation>Identification OG/OD</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuelle</translation>
    </message>
    <message>
        <source>Default photo and video download folder</source>
        <translation>Dossier de téléchargement des photos et vidéos</translation>
    </message>
    <message>
        <source>Save downloaded photos and videos to the selected folder automatically</source>
        <translation>Enregistrer automatiquement ici les photos et vidéos téléchargées</translation>
    </message>
    <message>
        <source>Download photos with annotations</source>
        <translation>Télécharger les photos avec annotations</translation>
    </message>
    <message>
        <source>Include institution name, device name, examination date, eye laterality (OS/OD), upper/lower</source>
        <translation>Inclure l&apos;établissement, l&apos;appareil, la date d&apos;examen, la latéralité (OG/OD), paupière supérieure/inférieure</translation>
    </message>
    <message>
        <source>Choose Export Folder</source>
        <translation>Choisir le dossier d&apos;export</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Auto (1er secondaire)</translation>
    </message>
    <message>
        <source>Use this monitor as the default patient screen for displaying examination images, videos and educational content.</source>
        <translation>Utiliser ce moniteur comme écran patient par défaut pour afficher les images et vidéos d&apos;examen et les contenus éducatifs.</translation>
    </message>
    <message>
        <source>Connect a second display to enable the patient screen.</source>
        <translation>Branchez un second écran pour activer l&apos;écran patient.</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Test de l&apos;écran patient</translation>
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
        <translation>Mise à jour de Tessara</translation>
    </message>
    <message>
        <source>If your PC has permission restrictions or antivirus/security software enabled, please contact your IT administrator to complete the update.</source>
        <translation>Si votre PC a des restrictions de droits ou un antivirus/logiciel de sécurité actif, demandez à votre administrateur informatique de terminer la mise à jour.</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>A new version (%1) is available. </source>
        <translation>Une nouvelle version (%1) est disponible. </translation>
    </message>
</context>
<context>
    <name>ProgramUpdateView</name>
    <message>
        <source>Tessara Update</source>
        <translation>Mise à jour de Tessara</translation>
    </message>
    <message>
        <source>New version %1 is available. You have %2 %3.</source>
        <translation>La nouvelle version %1 est disponible. Vous avez %2 %3.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Échec du téléchargement</translation>
    </message>
    <message>
        <source>Program Download failed, please try again later.</source>
        <translation>Échec du téléchargement du programme&#x202f;; réessayez plus tard.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Tessara will be updated, do you want to continue?</source>
        <translation>Tessara va être mis à jour. Voulez-vous continuer&#x202f;?</translation>
    </message>
    <message>
        <source>Installing the update...</source>
        <translation>Installation de la mise à jour...</translation>
    </message>
    <message>
        <source>The update was cancelled. Tessara keeps running.</source>
        <translation>La mise à jour a été annulée. Tessara continue de fonctionner.</translation>
    </message>
    <message>
        <source>The update could not be installed. Tessara keeps running.</source>
        <translation>La mise à jour n&apos;a pas pu être installée. Tessara continue de fonctionner.</translation>
    </message>
    <message>
        <source>download %p%</source>
        <translation>téléchargement %p&#x202f;%</translation>
    </message>
    <message>
        <source>Nothing was installed: the installed version did not change. Tessara keeps running.</source>
        <translation>Rien n&apos;a été installé&#x202f;: la version installée n&apos;a pas changé. Tessara continue de fonctionner.</translation>
    </message>
</context>
<context>
    <name>ProgramVersionView</name>
    <message>
        <source>Tessara update</source>
        <translation>Mise à jour de Tessara</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Vous êtes à jour</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest version available</source>
        <translation>La version %1 %2 est la dernière version disponible</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No update information</source>
        <translation>Aucune information de mise à jour</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information is available; please try again later.</source>
        <translation>Ceci est la version %1 %2. Aucune information de mise à jour n&apos;est disponible&#x202f;; veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>The update check failed</source>
        <translation>La recherche de mise à jour a échoué</translation>
    </message>
    <message>
        <source>This is version %1 %2. The update server could not be reached; please check the network connection and try again later.</source>
        <translation>Ceci est la version %1 %2. Le serveur de mises à jour est injoignable&#x202f;; veuillez vérifier la connexion réseau et réessayer plus tard.</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information was found on the update server; please try again later.</source>
        <translation>Ceci est la version %1 %2. Aucune information de mise à jour n&apos;a été trouvée sur le serveur de mises à jour&#x202f;; veuillez réessayer plus tard.</translation>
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
        <translation>Disque</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Dossier introuvable.
Veuillez vérifier que le nom du dossier est correct.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Fichier introuvable.
Veuillez vérifier que le nom du fichier est correct.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>Le fichier %1 existe déjà
Voulez-vous l&apos;écraser&#x202f;?</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Choisir</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>Suppri&amp;mer</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nouveau dossier</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>&quot;%1&quot; est protégé en écriture.
Voulez-vous quand même le supprimer&#x202f;?</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>Êtes-vous sûr de vouloir supprimer &quot;%1&quot;&#x202f;?</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Afficher la vue détaillée</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Afficher la vue en liste</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Impossible de supprimer le dossier.</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Créer un dossier</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Créer un dossier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Vue détaillée</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Dossier&#x202f;:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nom de fichier&#x202f;:</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Fichiers de type&#x202f;:</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Chercher dans le dossier</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Aller à l&apos;élément précédent</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Aller à l&apos;élément suivant</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Aller au dossier parent</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Vue en liste</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Liste des emplacements et des favoris</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Voir dans&#x202f;:</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Dossier parent</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Emplacements récents</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Afficher </translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Afficher les fic&amp;hiers cachés</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Barre latérale</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Computer</source>
        <translation>Ordinateur</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Dernière modification</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Poste de travail</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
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
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Cop&amp;ier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Device Binding</source>
        <translation>Association des appareils</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>Paramètres de synchronisation</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Mise à jour du firmware</translation>
    </message>
    <message>
        <source>Nimbrel Drivers</source>
        <translation>Pilotes Nimbrel</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Diagnostic Templates</source>
        <translation>Modèles de diagnostic</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>Paramètres du rapport</translation>
    </message>
    <message>
        <source>User Management</source>
        <translation>Gestion des utilisateurs</translation>
    </message>
    <message>
        <source>Database Management</source>
        <translation>Gestion de la base de données</translation>
    </message>
    <message>
        <source>Patient data source is unavailable</source>
        <translation>La source de données des patients est indisponible</translation>
    </message>
    <message>
        <source>Failed to fetch users.</source>
        <translation>Impossible d&apos;obtenir les utilisateurs.</translation>
    </message>
    <message>
        <source>Failed to add user.</source>
        <translation>Impossible d&apos;ajouter l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>Failed to edit user.</source>
        <translation>Impossible de modifier l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>Failed to delete user.</source>
        <translation>Impossible de supprimer l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>Failed to update password.</source>
        <translation>Impossible de mettre à jour le mot de passe.</translation>
    </message>
    <message>
        <source>Please input the correct account name but not admin</source>
        <translation>Saisissez un nom de compte correct autre que admin</translation>
    </message>
    <message>
        <source>Old password and new password cannot be empty.</source>
        <translation>L&apos;ancien et le nouveau mot de passe ne peuvent pas être vides.</translation>
    </message>
    <message>
        <source>Old password and new password cannot be the same.</source>
        <translation>L&apos;ancien et le nouveau mot de passe doivent être différents.</translation>
    </message>
    <message>
        <source>New password and confirm password do not match.</source>
        <translation>Le nouveau mot de passe et sa confirmation ne correspondent pas.</translation>
    </message>
    <message>
        <source>Account name, first name and last name cannot be empty</source>
        <translation>Le nom du compte, le prénom et le nom ne peuvent pas être vides</translation>
    </message>
    <message>
        <source>The password can not be less than 6 characters. Please input again</source>
        <translation>Le mot de passe doit comporter au moins 6 caractères. Saisissez-le à nouveau</translation>
    </message>
    <message>
        <source>Oops! Your passwords don&apos;t match. Let&apos;s try that again?</source>
        <translation>Oups&#x202f;! Les mots de passe ne correspondent pas. On réessaie&#x202f;?</translation>
    </message>
    <message>
        <source>Unsaved Meibomian Gland Analysis</source>
        <translation>Analyse des glandes de Meibomius non enregistrée</translation>
    </message>
    <message>
        <source>The Meibomian gland analysis has not been saved.
Save changes before leaving?</source>
        <translation>L&apos;analyse des glandes de Meibomius n&apos;a pas été enregistrée.
Enregistrer les modifications avant de quitter&#x202f;?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Exam data source is unavailable</source>
        <translation>La source de données des examens est indisponible</translation>
    </message>
    <message>
        <source>Favorite data source is unavailable</source>
        <translation>La source de données des favoris est indisponible</translation>
    </message>
    <message>
        <source>Exam is empty</source>
        <translation>L&apos;examen est vide</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Aucun patient</translation>
    </message>
    <message>
        <source>Exam is invalid</source>
        <translation>L&apos;examen n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Échec de la création de l&apos;examen</translation>
    </message>
    <message>
        <source>Exam audio is invalid</source>
        <translation>L&apos;audio de l&apos;examen n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Audio is empty</source>
        <translation>L&apos;audio est vide</translation>
    </message>
    <message>
        <source>Favorite is invalid</source>
        <translation>Le favori n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Exam item is empty</source>
        <translation>L&apos;élément d&apos;examen est vide</translation>
    </message>
    <message>
        <source>Exam item grade is invalid</source>
        <translation>Le grade de l&apos;élément d&apos;examen n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Impossible d&apos;enregistrer l&apos;analyse. Réessayez.</translation>
    </message>
    <message>
        <source>Exam item oculus is invalid</source>
        <translation>L&apos;œil de l&apos;élément d&apos;examen n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Exam item eyelid is invalid</source>
        <translation>La paupière de l&apos;élément d&apos;examen n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Exam not found</source>
        <translation>Examen introuvable</translation>
    </message>
    <message>
        <source>%1 exceeds the %2 upload limit</source>
        <translation>%1 dépasse la limite d&apos;envoi de %2</translation>
    </message>
    <message>
        <source>No image or video files selected</source>
        <translation>Aucune image ni vidéo sélectionnée</translation>
    </message>
    <message>
        <source>Failed to import media</source>
        <translation>Impossible d&apos;importer les médias</translation>
    </message>
    <message>
        <source>Media export is invalid</source>
        <translation>L&apos;export des médias n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Media file is unavailable</source>
        <translation>Le fichier multimédia est indisponible</translation>
    </message>
    <message>
        <source>Failed to download media file</source>
        <translation>Impossible de télécharger le fichier multimédia</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Homme</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Femme</translation>
    </message>
    <message>
        <source>Image unavailable</source>
        <translation>Image indisponible</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Template not found.</source>
        <translation>Modèle introuvable.</translation>
    </message>
    <message>
        <source>Invalid device model or serial number.</source>
        <translation>Modèle ou numéro de série de l&apos;appareil non valide.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>Un appareil de ce type est déjà associé à ce PC. Dissociez-le d&apos;abord.</translation>
    </message>
    <message>
        <source>This device is already bound to another terminal on the LAN.</source>
        <translation>Cet appareil est déjà associé à un autre poste du réseau local.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Voulez-vous retirer ce cas de la liste des favoris&#x202f;?</translation>
    </message>
    <message>
        <source>Patient Screen Settings</source>
        <translation>Paramètres de l&apos;écran patient</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>IP Settings</source>
        <translation>Paramètres IP</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Non précisé</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>%1 ne respecte pas la syntaxe. Séparez les intervalles et les pages par «&#xa0;,&#xa0;», définissez les intervalles avec «&#xa0;-&#xa0;» et veillez à ce qu&apos;ils ne se chevauchent pas.</translation>
    </message>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>Définition des pages non valide</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>Conflit des réglages recto verso</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>Les réglages recto verso sont en conflit. Voulez-vous les corriger&#x202f;?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Printer Properties</source>
        <translation>Propriétés de l&apos;imprimante</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>Conflit des options avancées</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>Conflit de mise en page</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>Les options de mise en page sont en conflit. Voulez-vous les corriger&#x202f;?</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>Certaines options avancées sont en conflit. Voulez-vous les corriger&#x202f;?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>Certaines options sont en conflit. Veuillez les corriger.</translation>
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
        <translation>Indiquez des pages ou des intervalles séparés par des virgules. Un intervalle s&apos;écrit avec deux nombres séparés par un trait d&apos;union. Ex.&#x202f;: 3,5-7,9 imprime les pages 3, 5, 6, 7 et 9.</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>Impression recto verso</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>Reliure bord long</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>Reliure bord court</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Cop&amp;ier</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>Copier l&apos;adresse du &amp;lien</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>QuickGuideWidget</name>
    <message>
        <source>Data Sync Guide</source>
        <translation>Guide de synchronisation</translation>
    </message>
</context>
<context>
    <name>ReportCoordinator</name>
    <message>
        <source>Report operation is unavailable</source>
        <translation>L&apos;opération sur les rapports est indisponible</translation>
    </message>
</context>
<context>
    <name>ReportServiceDataSource</name>
    <message>
        <source>Failed to read report settings</source>
        <translation>Impossible de lire les paramètres du rapport</translation>
    </message>
    <message>
        <source>Failed to save report settings locally</source>
        <translation>Impossible d&apos;enregistrer localement les paramètres du rapport</translation>
    </message>
</context>
<context>
    <name>ReportSettingView</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Report Setting</source>
        <translation>Paramètres du rapport</translation>
    </message>
    <message>
        <source>Institute information</source>
        <translation>Informations sur l&apos;établissement</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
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
        <translation>Tél.</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Titre</translation>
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
        <translation>Lettre US</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Format du papier</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Aperçu avant impression</translation>
    </message>
    <message>
        <source>Select Logo</source>
        <translation>Choisir un logo</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg)</source>
        <translation>Images (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Aucune description</translation>
    </message>
</context>
<context>
    <name>RestClient</name>
    <message>
        <source>Cannot save the file: %1</source>
        <translation>Impossible d&apos;enregistrer le fichier&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>RndisDeviceService</name>
    <message>
        <source>Nimbrel driver install</source>
        <translation>Installation du pilote Nimbrel</translation>
    </message>
    <message>
        <source>Nimbrel driver</source>
        <translation>Pilote Nimbrel</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>The Nimbrel driver is not installed, so Nimbrel cannot be used. Please install the driver.</source>
        <translation>Le pilote Nimbrel n&apos;est pas installé&#x202f;; le Nimbrel est donc inutilisable. Installez le pilote.</translation>
    </message>
    <message>
        <source>The Nimbrel driver is installed but not working, so Nimbrel cannot be used. Please reinstall the driver.</source>
        <translation>Le pilote Nimbrel est installé mais ne fonctionne pas&#x202f;; le Nimbrel est donc inutilisable. Réinstallez le pilote.</translation>
    </message>
    <message>
        <source>The Nimbrel device is running a generic system RNDIS driver instead of the Tessara driver, so Nimbrel cannot be used. Install the Tessara driver to switch the device over.</source>
        <translation>L&apos;appareil Nimbrel utilise un pilote RNDIS générique du système au lieu du pilote Tessara&#x202f;; il est donc inutilisable. Installez le pilote Tessara pour le basculer.</translation>
    </message>
    <message>
        <source>The Nimbrel network device is disabled. Please allow it on this computer, then reconnect the device.</source>
        <translation>Le périphérique réseau Nimbrel est désactivé. Autorisez-le sur cet ordinateur, puis reconnectez l&apos;appareil.</translation>
    </message>
    <message>
        <source>The Nimbrel driver installation requires a restart to take effect. Please restart this computer.</source>
        <translation>L&apos;installation du pilote Nimbrel nécessite un redémarrage. Redémarrez cet ordinateur.</translation>
    </message>
    <message>
        <source>Nimbrel network</source>
        <translation>Réseau Nimbrel</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Réparer</translation>
    </message>
    <message>
        <source>The Nimbrel driver is working, but its network address is not configured, so the device cannot be reached. Run the driver setup to repair the network configuration.</source>
        <translation>Le pilote Nimbrel fonctionne, mais son adresse réseau n&apos;est pas configurée&#x202f;; l&apos;appareil est donc injoignable. Lancez l&apos;installation du pilote pour réparer la configuration réseau.</translation>
    </message>
    <message>
        <source>Unable to check the Nimbrel network status on this computer. Please run the driver setup manually or contact IT.</source>
        <translation>Impossible de vérifier l&apos;état du réseau Nimbrel sur cet ordinateur. Lancez manuellement l&apos;installation du pilote ou contactez le service informatique.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Install Drivers</source>
        <translation>Installer les pilotes</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>L&apos;installateur des prérequis Tessara est introuvable. Réinstallez Tessara ou contactez le service informatique.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Impossible de lancer l&apos;installateur des prérequis Tessara avec les droits d&apos;administrateur.</translation>
    </message>
</context>
<context>
    <name>ServerConnectionPopup</name>
    <message>
        <source>Server connection status</source>
        <translation>État de la connexion au serveur</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>This client computer is not connected to the server.</source>
        <translation>Cet ordinateur client n&apos;est pas connecté au serveur.</translation>
    </message>
    <message>
        <source>Last known Server IP: —</source>
        <translation>Dernière IP connue du serveur&#x202f;: —</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>IP du serveur&#x202f;: %1</translation>
    </message>
    <message>
        <source>Last known Server IP: %1</source>
        <translation>Dernière IP connue du serveur&#x202f;: %1</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>This client computer is connected to the server.</source>
        <translation>Cet ordinateur client est connecté au serveur.</translation>
    </message>
</context>
<context>
    <name>ServerMigrateWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Tessara database migration</source>
        <translation>Migration de la base de données Tessara</translation>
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
        <translation>Le serveur est injoignable. Rien n&apos;a été enregistré&#x202f;; réessayez une fois la connexion au serveur rétablie.</translation>
    </message>
    <message>
        <source>The connection to the server broke off before its answer came, so the change may have been saved all the same. Check before trying again.</source>
        <translation>La connexion au serveur a été interrompue avant sa réponse&#x202f;; la modification a donc peut-être été enregistrée malgré tout. Vérifiez avant de réessayer.</translation>
    </message>
    <message>
        <source>The server cannot be reached. Try again once the server connection is restored.</source>
        <translation>Le serveur est injoignable. Réessayez une fois la connexion au serveur rétablie.</translation>
    </message>
</context>
<context>
    <name>ServerSettingWidget</name>
    <message>
        <source>Server setting</source>
        <translation>Paramètres du serveur</translation>
    </message>
    <message>
        <source>Computer role</source>
        <translation>Rôle de l&apos;ordinateur</translation>
    </message>
    <message>
        <source>Server computer</source>
        <translation>Ordinateur serveur</translation>
    </message>
    <message>
        <source>Client computer</source>
        <translation>Ordinateur client</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Adresse du serveur</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>Port du serveur</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Input the server computer IP address below.</source>
        <translation>Saisissez ci-dessous l&apos;adresse IP de l&apos;ordinateur serveur.</translation>
    </message>
    <message>
        <source>This computer stores the main Tessara database.</source>
        <translation>Cet ordinateur héberge la base de données principale de Tessara.</translation>
    </message>
</context>
<context>
    <name>ServiceCaptureUseCases</name>
    <message>
        <source>Capture data source is unavailable</source>
        <translation>La source de données des captures est indisponible</translation>
    </message>
    <message>
        <source>Capture binding is invalid</source>
        <translation>L&apos;association de la capture n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Failed to save capture</source>
        <translation>Impossible d&apos;enregistrer la capture</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Aucun patient</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Échec de la création de l&apos;examen</translation>
    </message>
    <message>
        <source>Patient is invalid</source>
        <translation>Le patient n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Patient creation failed</source>
        <translation>Échec de la création du patient</translation>
    </message>
    <message>
        <source>Capture is invalid</source>
        <translation>La capture n&apos;est pas valide</translation>
    </message>
    <message>
        <source>Capture is empty</source>
        <translation>La capture est vide</translation>
    </message>
    <message>
        <source>Capture session is empty</source>
        <translation>La séance de capture est vide</translation>
    </message>
</context>
<context>
    <name>ServiceExamUseCases</name>
    <message>
        <source>Failed to save media file</source>
        <translation>Impossible d&apos;enregistrer le fichier multimédia</translation>
    </message>
    <message>
        <source>Failed to import media file</source>
        <translation>Impossible d&apos;importer le fichier multimédia</translation>
    </message>
</context>
<context>
    <name>ServiceLoginUseCases</name>
    <message>
        <source>Login data source unavailable</source>
        <translation>Source de données de connexion indisponible</translation>
    </message>
</context>
<context>
    <name>ServiceTemplateUseCases</name>
    <message>
        <source>Template data source unavailable</source>
        <translation>Source de données des modèles indisponible</translation>
    </message>
</context>
<context>
    <name>ServiceUserUseCases</name>
    <message>
        <source>User data source unavailable</source>
        <translation>Source de données des utilisateurs indisponible</translation>
    </message>
</context>
<context>
    <name>ShownNumbers</name>
    <message>
        <source>en_US</source>
        <extracomment>The locale of this translation as language_COUNTRY, the name of the translation&apos;s file (de_DE, fr_FR); numbers on screen follow it.</extracomment>
        <translation>fr_FR</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>A percentage as painted on screen; %1 is the number. Keep the sign after it, with the non-breaking space your language writes there.</extracomment>
        <translation>%1&#x202f;%</translation>
    </message>
</context>
<context>
    <name>SnapClient</name>
    <message>
        <source>Snapshot failed (HTTP %1)</source>
        <translation>Échec de la capture (HTTP %1)</translation>
    </message>
    <message>
        <source>The camera did not send a JPEG image</source>
        <translation>La caméra n&apos;a pas envoyé d&apos;image JPEG</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>Impossible d&apos;enregistrer l&apos;image</translation>
    </message>
    <message>
        <source>Snapshot timed out</source>
        <translation>Délai dépassé pour la capture</translation>
    </message>
</context>
<context>
    <name>SyncNoticePresenter</name>
    <message>
        <source>Records with changes not yet sent to the server could not be carried into the current data and will not be sent: %1. They are kept in this folder:
%2</source>
        <translation>Des enregistrements dont les modifications n&apos;ont pas encore été envoyées au serveur n&apos;ont pas pu être repris dans les données actuelles et ne seront pas envoyés&#x202f;: %1. Ils sont conservés dans ce dossier&#x202f;:
%2</translation>
    </message>
    <message>
        <source>A patient</source>
        <translation>Un patient</translation>
    </message>
    <message>
        <source>An exam</source>
        <translation>Un examen</translation>
    </message>
    <message>
        <source>A diagnosis template</source>
        <translation>Un modèle de diagnostic</translation>
    </message>
    <message>
        <source>A record</source>
        <translation>Un enregistrement</translation>
    </message>
    <message>
        <source>Data not sent</source>
        <translation>Données non envoyées</translation>
    </message>
    <message>
        <source>The patient %1 (ID %2)</source>
        <translation>Le patient %1 (ID %2)</translation>
    </message>
    <message>
        <source>A picture or video of the exam of %1 (ID %2) on %3</source>
        <translation>Une image ou une vidéo de l’examen de %1 (ID %2) du %3</translation>
    </message>
    <message>
        <source>The exam of %1 (ID %2) on %3</source>
        <translation>L’examen de %1 (ID %2) du %3</translation>
    </message>
    <message>
        <source>A picture or video of an exam</source>
        <translation>Une image ou une vidéo d’un examen</translation>
    </message>
    <message>
        <source>The diagnosis template &quot;%1&quot;</source>
        <translation>Le modèle de diagnostic «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>The favourite &quot;%1&quot;</source>
        <translation>Le favori «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>A favourite</source>
        <translation>Un favori</translation>
    </message>
    <message>
        <source>%1 was refused by the server and has not been sent:
%2
It stays on this PC only.</source>
        <translation>Élément refusé par le serveur et non envoyé&#x202f;: %1
%2
Cet élément reste uniquement sur ce PC.</translation>
    </message>
    <message>
        <source>Server&apos;s reply: %1</source>
        <translation>Réponse du serveur&#x202f;: %1</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, for example by restoring a backup or importing a database on another PC. This workstation now shows the server&apos;s current data.</source>
        <translation>Les données du serveur ont été remplacées, par exemple par la restauration d&apos;une sauvegarde ou l&apos;importation d&apos;une base de données sur un autre PC. Ce poste affiche désormais les données actuelles du serveur.</translation>
    </message>
    <message>
        <source>Server data replaced</source>
        <translation>Données du serveur remplacées</translation>
    </message>
</context>
<context>
    <name>TemplateCoordinator</name>
    <message>
        <source>Template operation is unavailable</source>
        <translation>L&apos;opération sur les modèles est indisponible</translation>
    </message>
</context>
<context>
    <name>TemplateServiceDataSource</name>
    <message>
        <source>Failed to read templates</source>
        <translation>Impossible de lire les modèles</translation>
    </message>
</context>
<context>
    <name>TemplateValidator</name>
    <message>
        <source>Template fields are empty</source>
        <translation>Les champs du modèle sont vides</translation>
    </message>
    <message>
        <source>The code is duplicated, please re-input</source>
        <translation>Ce code existe déjà&#x202f;; saisissez-le à nouveau</translation>
    </message>
</context>
<context>
    <name>ToolTipsItem</name>
    <message>
        <source>Preference</source>
        <translation>Préférences</translation>
    </message>
</context>
<context>
    <name>ToolsModuleHost</name>
    <message>
        <source>Install Drivers</source>
        <translation>Installer les pilotes</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>L&apos;installateur des prérequis Tessara est introuvable. Réinstallez Tessara ou contactez le service informatique.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Impossible de lancer l&apos;installateur des prérequis Tessara avec les droits d&apos;administrateur.</translation>
    </message>
</context>
<context>
    <name>TutorialVideoCatalog</name>
    <message>
        <source>Orvanta Data Sync Guide</source>
        <translation>Guide de synchronisation Orvanta</translation>
    </message>
    <message>
        <source>Eyelid Eversion Guide</source>
        <translation>Guide d&apos;éversion de la paupière</translation>
    </message>
    <message>
        <source>Orvanta Capture Guide</source>
        <translation>Guide de capture Orvanta</translation>
    </message>
</context>
<context>
    <name>TutorialVideoDownloadTask</name>
    <message>
        <source>The video address is invalid.</source>
        <translation>L&apos;adresse de la vidéo n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>The video cache folder could not be created.</source>
        <translation>Impossible de créer le dossier de cache des vidéos.</translation>
    </message>
    <message>
        <source>The video could not be written: %1</source>
        <translation>Impossible d&apos;écrire la vidéo&#x202f;: %1</translation>
    </message>
    <message>
        <source>The video download failed: %1</source>
        <translation>Échec du téléchargement de la vidéo&#x202f;: %1</translation>
    </message>
    <message>
        <source>The video server returned HTTP %1.</source>
        <translation>Le serveur vidéo a renvoyé HTTP %1.</translation>
    </message>
    <message>
        <source>The downloaded video size is incorrect.</source>
        <translation>La taille de la vidéo téléchargée est incorrecte.</translation>
    </message>
    <message>
        <source>The downloaded video did not pass verification.</source>
        <translation>La vidéo téléchargée n&apos;a pas passé la vérification.</translation>
    </message>
    <message>
        <source>The video cache could not be saved: %1</source>
        <translation>Impossible d&apos;enregistrer le cache de la vidéo&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>TutorialVideoPlayerDialog</name>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>The invalid video cache could not be removed.</source>
        <translation>Impossible de supprimer le cache vidéo non valide.</translation>
    </message>
    <message>
        <source>The cached video file is missing.</source>
        <translation>Le fichier vidéo en cache est absent.</translation>
    </message>
    <message>
        <source>%1% · %2 / %3</source>
        <translation>%1&#x202f;% · %2 / %3</translation>
    </message>
    <message>
        <source>Checking video…</source>
        <translation>Vérification de la vidéo…</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <translation>Patientez.</translation>
    </message>
    <message>
        <source>Downloading video…</source>
        <translation>Téléchargement de la vidéo…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Verifying video…</source>
        <translation>Contrôle de la vidéo…</translation>
    </message>
    <message>
        <source>Download complete. Checking file integrity.</source>
        <translation>Téléchargement terminé. Vérification de l&apos;intégrité du fichier.</translation>
    </message>
    <message>
        <source>Video not downloaded</source>
        <translation>Vidéo non téléchargée</translation>
    </message>
    <message>
        <source>Download the video to play it on this device.</source>
        <translation>Téléchargez la vidéo pour la lire sur cet appareil.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Video unavailable</source>
        <translation>Vidéo indisponible</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>The video could not be played.</source>
        <translation>Impossible de lire la vidéo.</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>Quitter le plein écran</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
</context>
<context>
    <name>UserCoordinator</name>
    <message>
        <source>User operation is unavailable</source>
        <translation>L&apos;opération sur les utilisateurs est indisponible</translation>
    </message>
</context>
<context>
    <name>UserManagementWidget</name>
    <message>
        <source>User Management</source>
        <translation>Gestion des utilisateurs</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>search name</source>
        <translation>rechercher un nom</translation>
    </message>
    <message>
        <source>New user</source>
        <translation>Nouvel utilisateur</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>User account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Prénom</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Is admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Create date</source>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source> (reserved)</source>
        <translation> (réservé)</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inactif</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Actif</translation>
    </message>
</context>
<context>
    <name>UserModuleHost</name>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>All data under this user account %1 will be deleted permanently. Make sure you want to continue deleting??</source>
        <translation>Toutes les données du compte utilisateur %1 seront supprimées définitivement. Voulez-vous vraiment continuer&#x202f;?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Réussite</translation>
    </message>
    <message>
        <source>Update User Account Success</source>
        <translation>Compte utilisateur mis à jour</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>L&apos;opération a échoué.</translation>
    </message>
</context>
<context>
    <name>VoiceControlManager</name>
    <message>
        <source>Voice recognition config is not configured.</source>
        <translation>La reconnaissance vocale n&apos;est pas configurée.</translation>
    </message>
    <message>
        <source>Voice keyword suppressed while the microphone is in use (recording or mic test)</source>
        <translation>Mot-clé vocal ignoré pendant l&apos;utilisation du microphone (enregistrement ou test)</translation>
    </message>
</context>
<context>
    <name>VoiceMicWorker</name>
    <message>
        <source>Voice recognition engine already loaded.</source>
        <translation>Le moteur de reconnaissance vocale est déjà chargé.</translation>
    </message>
    <message>
        <source>Failed to create voice recognition engine: %1</source>
        <translation>Impossible de créer le moteur de reconnaissance vocale&#x202f;: %1</translation>
    </message>
    <message>
        <source>Vosk engine loaded.</source>
        <translation>Moteur Vosk chargé.</translation>
    </message>
    <message>
        <source>Voice recognition engine unloaded.</source>
        <translation>Moteur de reconnaissance vocale déchargé.</translation>
    </message>
    <message>
        <source>RNNoise/VAD unavailable at %1 Hz; using direct PCM conversion</source>
        <translation>RNNoise/VAD indisponible à %1 Hz&#x202f;; conversion PCM directe utilisée</translation>
    </message>
    <message>
        <source>Voice recognizer state reset after prolonged audio without a pause.</source>
        <translation>État de la reconnaissance vocale réinitialisé après un long audio sans pause.</translation>
    </message>
    <message>
        <source>Microphone voice recognition error: %1</source>
        <translation>Erreur de reconnaissance vocale du microphone&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>WindowsPrerequisites</name>
    <message>
        <source>The Tessara driver setup has not been run on this computer yet.</source>
        <translation>L&apos;installation du pilote Tessara n&apos;a pas encore été exécutée sur cet ordinateur.</translation>
    </message>
    <message>
        <source>The installed driver setup package (%1) is older than this Tessara build (%2).</source>
        <translation>Le paquet de pilotes installé (%1) est plus ancien que cette version de Tessara (%2).</translation>
    </message>
</context>
</TS>
