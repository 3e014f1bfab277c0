<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>AboutWidget</name>
    <message>
        <source>About Tessara</source>
        <translation>Acerca de Tessara</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Versión: %1 %2</translation>
    </message>
    <message>
        <source>Open Logs Folder</source>
        <translation>Abrir carpeta de registros</translation>
    </message>
    <message>
        <source>Copyright © Tessara Medical. All rights reserved.</source>
        <translation>Copyright © Tessara Medical. Todos los derechos reservados.</translation>
    </message>
</context>
<context>
    <name>AccountSettingWidget</name>
    <message>
        <source>Account Setting</source>
        <translation>Configuración de la cuenta</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Nombre de cuenta</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Apellidos</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>Confirmar contraseña</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Permiso</translation>
    </message>
    <message>
        <source>Access all patients</source>
        <translation>Acceso a todos los pacientes</translation>
    </message>
    <message>
        <source>Users with this permission can view and manage all patients.</source>
        <translation>Los usuarios con este permiso pueden ver y gestionar todos los pacientes.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>Mi cuenta</translation>
    </message>
    <message>
        <source>Old password</source>
        <translation>Contraseña anterior</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nueva contraseña</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Añadir cuenta</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Update server failed, please restart the application.</source>
        <translation>No se pudo actualizar el servidor; reinicie la aplicación.</translation>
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
        <translation>Confirmar archivado</translation>
    </message>
    <message>
        <source>Archive Confirmation</source>
        <translation>Confirmación de archivado</translation>
    </message>
    <message>
        <source>Selected examinations will be saved in a password-protected ZIP archive and removed from the active database. This action cannot be undone.</source>
        <translation>Los exámenes seleccionados se guardarán en un archivo ZIP protegido con contraseña y se eliminarán de la base de datos activa. Esta acción no se puede deshacer.</translation>
    </message>
    <message>
        <source>%1 ~ %2 (inclusive)</source>
        <translation>%1 ~ %2 (inclusive)</translation>
    </message>
    <message>
        <source>Archive Range: %1</source>
        <translation>Intervalo de archivado: %1</translation>
    </message>
    <message>
        <source>Keep examinations from %1 onward.</source>
        <translation>Se conservan los exámenes desde %1 en adelante.</translation>
    </message>
    <message>
        <source>Examinations: %1</source>
        <translation>Exámenes: %1</translation>
    </message>
    <message>
        <source>Images: %1</source>
        <translation>Imágenes: %1</translation>
    </message>
    <message>
        <source>Videos: %1</source>
        <translation>Vídeos: %1</translation>
    </message>
    <message>
        <source>Archive File: %1</source>
        <translation>Archivo ZIP: %1</translation>
    </message>
    <message>
        <source>Archive Size: %1</source>
        <translation>Tamaño del archivado: %1</translation>
    </message>
    <message>
        <source>Archive Location: %1</source>
        <translation>Ubicación del archivado: %1</translation>
    </message>
    <message>
        <source>No examinations match this archive range. Choose a more recent cutoff or verify exam dates.</source>
        <translation>Ningún examen coincide con este intervalo. Elija una fecha de corte más reciente o compruebe las fechas de los exámenes.</translation>
    </message>
    <message>
        <source>I understand that archived data cannot be imported back into the active database.</source>
        <translation>Entiendo que los datos archivados no se pueden volver a importar a la base de datos activa.</translation>
    </message>
    <message>
        <source>Please keep the archive file and password in a secure location. Archived data cannot be recovered if the archive file is lost, damaged, or deleted.</source>
        <translation>Guarde el archivo ZIP y la contraseña en un lugar seguro. Los datos archivados no se pueden recuperar si el archivo ZIP se pierde, se daña o se elimina.</translation>
    </message>
    <message>
        <source>Archiving Data...</source>
        <translation>Archivando datos...</translation>
    </message>
    <message>
        <source>Please do not close Tessara or turn off the computer during archiving.</source>
        <translation>No cierre Tessara ni apague el ordenador durante el archivado.</translation>
    </message>
    <message>
        <source>Archive completed successfully.</source>
        <translation>Archivado completado correctamente.</translation>
    </message>
    <message>
        <source>Archived examinations have been removed from the active database. Patient records and recent examinations are retained.</source>
        <translation>Los exámenes archivados se han eliminado de la base de datos activa. Se conservan las fichas de los pacientes y los exámenes recientes.</translation>
    </message>
    <message>
        <source>Use this archive password to extract the complete ZIP with a ZIP tool that supports AES encryption, then open index.html. The extracted files can be opened without a password.</source>
        <translation>Use esta contraseña para extraer el ZIP completo con una herramienta ZIP compatible con el cifrado AES y, a continuación, abra index.html. Los archivos extraídos se pueden abrir sin contraseña.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Iniciar archivado</translation>
    </message>
    <message>
        <source>Copy Password</source>
        <translation>Copiar contraseña</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>Contraseña incorrecta.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Archive File: %1
Password: %2
Examinations: %3
Archive Size: %4
Released Space: %5</source>
        <translation>Archivo ZIP: %1
Contraseña: %2
Exámenes: %3
Tamaño del archivado: %4
Espacio liberado: %5</translation>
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
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Confirm Your Password</source>
        <translation>Confirme su contraseña</translation>
    </message>
    <message>
        <source>Enter your current login password to authorize this archive.</source>
        <translation>Introduzca su contraseña de inicio de sesión para autorizar este archivado.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Authorize</source>
        <translation>Autorizar</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Ocultar contraseña</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostrar contraseña</translation>
    </message>
</context>
<context>
    <name>AudioSettingWidget</name>
    <message>
        <source>System default</source>
        <translation>Predeterminado del sistema</translation>
    </message>
    <message>
        <source> [Default]</source>
        <translation> [Predeterminado]</translation>
    </message>
    <message>
        <source>Selected device unavailable</source>
        <translation>Dispositivo seleccionado no disponible</translation>
    </message>
    <message>
        <source>Active microphone: %1</source>
        <translation>Micrófono activo: %1</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>Detener prueba</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>Audio device</source>
        <translation>Dispositivo de audio</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Audio Setting</source>
        <translation>Configuración de audio</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Altavoz</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
    </message>
</context>
<context>
    <name>BackupCoordinator</name>
    <message>
        <source>Backup failed!</source>
        <translation>¡La copia de seguridad ha fallado!</translation>
    </message>
    <message>
        <source>Creating database backup...</source>
        <translation>Creando copia de seguridad de la base de datos...</translation>
    </message>
    <message>
        <source>Database export could not be started.</source>
        <translation>No se pudo iniciar la exportación de la base de datos.</translation>
    </message>
    <message>
        <source>Unable to query database export progress.</source>
        <translation>No se puede consultar el progreso de la exportación de la base de datos.</translation>
    </message>
    <message>
        <source>Database export failed on the server.</source>
        <translation>La exportación de la base de datos falló en el servidor.</translation>
    </message>
    <message>
        <source>Database export download failed.</source>
        <translation>Falló la descarga de la exportación de la base de datos.</translation>
    </message>
    <message>
        <source>The server did not provide a valid backup file name.</source>
        <translation>El servidor no proporcionó un nombre de archivo de copia válido.</translation>
    </message>
    <message>
        <source>The exported database file could not be saved to the selected directory.</source>
        <translation>No se pudo guardar el archivo de base de datos exportado en la carpeta seleccionada.</translation>
    </message>
    <message>
        <source>Failed to load automatic backup settings.</source>
        <translation>No se pudo cargar la configuración de copia automática.</translation>
    </message>
    <message>
        <source>Failed to save automatic backup settings.</source>
        <translation>No se pudo guardar la configuración de copia automática.</translation>
    </message>
    <message>
        <source>Database restore could not be started.</source>
        <translation>No se pudo iniciar la restauración de la base de datos.</translation>
    </message>
    <message>
        <source>Database restore failed!</source>
        <translation>¡La restauración de la base de datos ha fallado!</translation>
    </message>
    <message>
        <source>Please select a database backup file.</source>
        <translation>Seleccione un archivo de copia de seguridad de la base de datos.</translation>
    </message>
    <message>
        <source>Uploading and validating the database backup...</source>
        <translation>Subiendo y validando la copia de seguridad de la base de datos...</translation>
    </message>
    <message>
        <source>Uploading database backup %1%...</source>
        <translation>Subiendo copia de seguridad de la base de datos %1&#xa0;%...</translation>
    </message>
    <message>
        <source>Database backup upload failed.</source>
        <translation>Falló la subida de la copia de seguridad de la base de datos.</translation>
    </message>
    <message>
        <source>Validating the database backup...</source>
        <translation>Validando la copia de seguridad de la base de datos...</translation>
    </message>
    <message>
        <source>Database import could not be started.</source>
        <translation>No se pudo iniciar la importación de la base de datos.</translation>
    </message>
    <message>
        <source>Import status is temporarily unavailable. Reconnecting...</source>
        <translation>El estado de la importación no está disponible temporalmente. Reconectando...</translation>
    </message>
    <message>
        <source>Checking the backup file and disk space</source>
        <translation>Comprobando el archivo de copia y el espacio en disco</translation>
    </message>
    <message>
        <source>Extracting the backup file</source>
        <translation>Extrayendo el archivo de copia</translation>
    </message>
    <message>
        <source>Restoring the database</source>
        <translation>Restaurando la base de datos</translation>
    </message>
    <message>
        <source>Updating the restored database</source>
        <translation>Actualizando la base de datos restaurada</translation>
    </message>
    <message>
        <source>Restoring installation settings</source>
        <translation>Restaurando la configuración de la instalación</translation>
    </message>
    <message>
        <source>Restoring media files</source>
        <translation>Restaurando los archivos multimedia</translation>
    </message>
    <message>
        <source>Updating patient timestamps</source>
        <translation>Actualizando las marcas de tiempo de los pacientes</translation>
    </message>
    <message>
        <source>Cleaning up backup records</source>
        <translation>Limpiando los registros de copia</translation>
    </message>
    <message>
        <source>Validating the legacy backup</source>
        <translation>Validando la copia de la versión anterior</translation>
    </message>
    <message>
        <source>Identifying the legacy backup</source>
        <translation>Identificando la copia de la versión anterior</translation>
    </message>
    <message>
        <source>Clearing current business data</source>
        <translation>Borrando los datos clínicos actuales</translation>
    </message>
    <message>
        <source>Migrating legacy data</source>
        <translation>Migrando los datos de la versión anterior</translation>
    </message>
    <message>
        <source>Database import failed while reading the backup.</source>
        <translation>La importación de la base de datos falló al leer la copia.</translation>
    </message>
    <message>
        <source>Database import failed because disk space is unavailable.</source>
        <translation>La importación de la base de datos falló por falta de espacio en disco.</translation>
    </message>
    <message>
        <source>Legacy data migration failed.</source>
        <translation>Falló la migración de los datos de la versión anterior.</translation>
    </message>
    <message>
        <source>Database import completed before the server restarted.</source>
        <translation>La importación de la base de datos finalizó antes del reinicio del servidor.</translation>
    </message>
    <message>
        <source>Database import was interrupted by a server restart.</source>
        <translation>La importación de la base de datos se interrumpió por un reinicio del servidor.</translation>
    </message>
    <message>
        <source>Legacy data migration completed.</source>
        <translation>Migración de los datos de la versión anterior completada.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>¡Base de datos restaurada correctamente!</translation>
    </message>
    <message>
        <source>Database import failed. Check the data state before retrying.</source>
        <translation>La importación de la base de datos ha fallado. Compruebe el estado de los datos antes de reintentar.</translation>
    </message>
    <message>
        <source>Importing the database backup</source>
        <translation>Importando la copia de seguridad de la base de datos</translation>
    </message>
    <message>
        <source>%1 irregular records skipped or repaired; see server logs.</source>
        <translation>%1 registros irregulares omitidos o reparados; consulte los registros del servidor.</translation>
    </message>
    <message>
        <source>Current business data was cleared; original data was not restored automatically.</source>
        <translation>Se borraron los datos clínicos actuales; los datos originales no se restauraron automáticamente.</translation>
    </message>
    <message>
        <source>Archive preview is unavailable.</source>
        <translation>La vista previa del archivado no está disponible.</translation>
    </message>
    <message>
        <source>Archive preview failed.</source>
        <translation>Falló la vista previa del archivado.</translation>
    </message>
    <message>
        <source>Password is required.</source>
        <translation>Se requiere la contraseña.</translation>
    </message>
    <message>
        <source>Archive failed!</source>
        <translation>¡El archivado ha fallado!</translation>
    </message>
    <message>
        <source>Archive location is required.</source>
        <translation>Se requiere la ubicación del archivado.</translation>
    </message>
    <message>
        <source>Cannot write to the selected archive directory: %1. Choose another location before archiving.</source>
        <translation>No se puede escribir en la carpeta de archivado seleccionada: %1. Elija otra ubicación antes de archivar.</translation>
    </message>
    <message>
        <source>Creating archive package...</source>
        <translation>Creando el paquete de archivado...</translation>
    </message>
    <message>
        <source>Archive progress failed.</source>
        <translation>Falló la consulta del progreso del archivado.</translation>
    </message>
    <message>
        <source>Archive failed on the server.</source>
        <translation>El archivado falló en el servidor.</translation>
    </message>
    <message>
        <source>Archive download failed!</source>
        <translation>¡Falló la descarga del archivado!</translation>
    </message>
    <message>
        <source>Archive completed successfully!</source>
        <translation>¡Archivado completado correctamente!</translation>
    </message>
    <message>
        <source>Archive download information is incomplete.</source>
        <translation>La información de descarga del archivado está incompleta.</translation>
    </message>
    <message>
        <source>Retrying archive download...</source>
        <translation>Reintentando la descarga del archivado...</translation>
    </message>
    <message>
        <source>Backup completed successfully: %1</source>
        <translation>Copia de seguridad completada: %1</translation>
    </message>
    <message>
        <source>The backup folder must be a full path, starting at the root of a drive.</source>
        <translation>La carpeta de copias de seguridad debe ser una ruta completa, desde la raíz de una unidad.</translation>
    </message>
    <message>
        <source>The backup folder is a file, not a folder. Choose another folder.</source>
        <translation>La carpeta de copias de seguridad es un archivo, no una carpeta. Elija otra carpeta.</translation>
    </message>
    <message>
        <source>The backup folder cannot be created on the server. Choose another folder.</source>
        <translation>No se puede crear la carpeta de copias de seguridad en el servidor. Elija otra carpeta.</translation>
    </message>
    <message>
        <source>The server cannot write to the backup folder. Choose another folder.</source>
        <translation>El servidor no puede escribir en la carpeta de copias de seguridad. Elija otra carpeta.</translation>
    </message>
    <message>
        <source>The backup folder path is too long. Choose a shorter one.</source>
        <translation>La ruta de la carpeta de copias de seguridad es demasiado larga. Elija una más corta.</translation>
    </message>
    <message>
        <source>The backup interval must be a whole number of hours, 0 or more.</source>
        <translation>El intervalo de copia de seguridad debe ser un número entero de horas, 0 o más.</translation>
    </message>
    <message>
        <source>The file of this backup is missing on the server (moved or deleted), so it cannot be restored.</source>
        <translation>El archivo de esta copia de seguridad ya no está en el servidor (se movió o se eliminó), por lo que no se puede restaurar.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the backup may have been made all the same. Look for it in the backups list before exporting again.</source>
        <translation>Se perdió la respuesta del servidor, así que es posible que la copia de seguridad se haya creado de todos modos. Búsquela en la lista de copias de seguridad antes de volver a exportar.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being downloaded. The backup is kept on the server and shown in the backups list; export again to save a copy on this PC.</source>
        <translation>Se perdió la conexión con el servidor mientras se descargaba la copia de seguridad. La copia se conserva en el servidor y aparece en la lista de copias de seguridad; vuelva a exportar para guardar una copia en este PC.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the restore may have started all the same. Wait a few minutes and check the patient data before restoring again.</source>
        <translation>Se perdió la respuesta del servidor, así que es posible que la restauración se haya iniciado de todos modos. Espere unos minutos y compruebe los datos de los pacientes antes de volver a restaurar.</translation>
    </message>
    <message>
        <source>This file is an incremental backup; restore a full backup.</source>
        <translation>Este archivo es una copia de seguridad incremental; restaure una copia de seguridad completa.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the import may have started all the same. Wait a few minutes and check the patient data before importing again.</source>
        <translation>Se perdió la respuesta del servidor, así que es posible que la importación se haya iniciado de todos modos. Espere unos minutos y compruebe los datos de los pacientes antes de volver a importar.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the archive may have been started all the same. Look in the archive history before archiving again.</source>
        <translation>Se perdió la respuesta del servidor, así que es posible que el archivado se haya iniciado de todos modos. Consulte el historial de archivados antes de volver a archivar.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being downloaded. The archive is kept on the server: download it again from the archive history.</source>
        <translation>Se perdió la conexión con el servidor mientras se descargaba el archivado. El archivado se conserva en el servidor: vuelva a descargarlo desde el historial de archivados.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being made. Look in the backups list: once the server has made the backup, it is listed there. If the server was stopped or restarted meanwhile, the backup is listed as failed.</source>
        <translation>Se perdió la conexión con el servidor mientras se creaba la copia de seguridad. Consulte la lista de copias de seguridad: cuando el servidor haya creado la copia, aparecerá allí. Si el servidor se detuvo o se reinició entretanto, la copia aparecerá como fallida.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being made. Look in the archive history: once the server has made the archive, it can be downloaded from there. If the server was stopped or restarted meanwhile, the archive was not made.</source>
        <translation>Se perdió la conexión con el servidor mientras se creaba el archivado. Consulte el historial de archivados: cuando el servidor haya creado el archivado, podrá descargarlo desde allí. Si el servidor se detuvo o se reinició entretanto, el archivado no se creó.</translation>
    </message>
    <message>
        <source>The backup folder cannot be one of the server&apos;s own folders (its media files folder, or the folders it keeps for uploads, archives and a restore&apos;s work) or lie inside one. Choose another folder.</source>
        <translation>La carpeta de copias de seguridad no puede ser una de las carpetas propias del servidor (la de sus archivos multimedia o las que mantiene para las subidas, los archivados y el trabajo de una restauración) ni estar dentro de una de ellas. Elija otra carpeta.</translation>
    </message>
</context>
<context>
    <name>BackupServiceDataSource</name>
    <message>
        <source>%1 months: %2 - %3</source>
        <translation>%1 meses: %2 - %3</translation>
    </message>
    <message>
        <source>Before %1</source>
        <translation>Antes de %1</translation>
    </message>
    <message>
        <source>Downloaded database backup is empty.</source>
        <translation>La copia de seguridad descargada está vacía.</translation>
    </message>
    <message>
        <source>Database backup verification failed; the incomplete file was discarded.</source>
        <translation>Falló la verificación de la copia de seguridad; se descartó el archivo incompleto.</translation>
    </message>
    <message>
        <source>The selected backup target already exists.</source>
        <translation>El destino de copia seleccionado ya existe.</translation>
    </message>
    <message>
        <source>Unable to save database backup to the selected directory.</source>
        <translation>No se puede guardar la copia de seguridad en la carpeta seleccionada.</translation>
    </message>
    <message>
        <source>Archive verification failed. Please retry the download from archive history.</source>
        <translation>Falló la verificación del archivado. Vuelva a descargarlo desde el historial de archivados.</translation>
    </message>
    <message>
        <source>The selected archive target already exists.</source>
        <translation>El destino del archivado seleccionado ya existe.</translation>
    </message>
    <message>
        <source>Unable to save archive file to the selected directory.</source>
        <translation>No se puede guardar el archivo ZIP en la carpeta seleccionada.</translation>
    </message>
    <message>
        <source>The database backup could not be stored on this PC. %1</source>
        <translation>No se pudo guardar la copia de seguridad de la base de datos en este PC. %1</translation>
    </message>
    <message>
        <source>The archive could not be stored on this PC. %1</source>
        <translation>No se pudo guardar el archivado en este PC. %1</translation>
    </message>
</context>
<context>
    <name>BindingAutoPromptService</name>
    <message>
        <source>Device Pairing</source>
        <translation>Emparejamiento del dispositivo</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: %3

Bind this device to this PC?</source>
        <translation>Producto: %1
SSID / ID del dispositivo: %2
Conexión: %3

¿Vincular este dispositivo a este PC?</translation>
    </message>
    <message>
        <source>NMB-100 Eye Imaging Camera</source>
        <translation>Cámara de imagen ocular NMB-100</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Vincular</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: Bluetooth

Bind this device to this PC?</source>
        <translation>Producto: %1
SSID / ID del dispositivo: %2
Conexión: Bluetooth

¿Vincular este dispositivo a este PC?</translation>
    </message>
    <message>
        <source>PLX-100 Pellix Lighting Module</source>
        <translation>Módulo de iluminación Pellix PLX-100</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Vinculación de dispositivos</translation>
    </message>
    <message>
        <source>Device bound successfully.</source>
        <translation>Dispositivo vinculado correctamente.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Falló la vinculación del dispositivo.</translation>
    </message>
</context>
<context>
    <name>BindingModuleHost</name>
    <message>
        <source>Device Binding</source>
        <translation>Vinculación de dispositivos</translation>
    </message>
    <message>
        <source>This NMB device does not provide a stable device ID. Update the device firmware before binding.</source>
        <translation>Este dispositivo NMB no proporciona un ID estable. Actualice el firmware del dispositivo antes de vincularlo.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>Este PC ya tiene vinculado un dispositivo de este tipo. Desvincúlelo primero.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Falló la vinculación del dispositivo.</translation>
    </message>
    <message>
        <source>Unbind Device</source>
        <translation>Desvincular dispositivo</translation>
    </message>
    <message>
        <source>Are you sure you want to unbind device &quot;%1&quot;?</source>
        <translation>¿Seguro que desea desvincular el dispositivo «%1»?</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Desvincular</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Falló la desvinculación del dispositivo.</translation>
    </message>
</context>
<context>
    <name>BindingServiceDataSource</name>
    <message>
        <source>Another request is in progress. Please try again.</source>
        <translation>Hay otra solicitud en curso. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Failed to load bindings.</source>
        <translation>No se pudieron cargar las vinculaciones.</translation>
    </message>
    <message>
        <source>Failed to load devices.</source>
        <translation>No se pudieron cargar los dispositivos.</translation>
    </message>
    <message>
        <source>Failed to query binding status.</source>
        <translation>No se pudo consultar el estado de vinculación.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Falló la vinculación del dispositivo.</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Falló la desvinculación del dispositivo.</translation>
    </message>
    <message>
        <source>Failed to update the last connected time.</source>
        <translation>No se pudo actualizar la hora de la última conexión.</translation>
    </message>
</context>
<context>
    <name>BirthDateEdit</name>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>AAAA-MM-DD</translation>
    </message>
</context>
<context>
    <name>CableDataSyncWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Configuración de sincronización</translation>
    </message>
    <message>
        <source>Step 1</source>
        <translation>Paso 1</translation>
    </message>
    <message>
        <source>Cable Data Sync (Android only)</source>
        <translation>Sincronización por cable (solo Android)</translation>
    </message>
    <message>
        <source>Sync data via USB cable
Suitable for unstable or no Wi-Fi network
The phone connects directly to the device</source>
        <translation>Sincroniza los datos por cable USB
Adecuada sin red Wi-Fi o con una red inestable
El teléfono se conecta directamente al dispositivo</translation>
    </message>
    <message>
        <source>Cable Data Sync</source>
        <translation>Sincronización por cable</translation>
    </message>
    <message>
        <source>Please turn on the device and connect it to the computer using the original data cable.</source>
        <translation>Encienda el dispositivo y conéctelo al ordenador con el cable de datos original.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>CaptureCoordinator</name>
    <message>
        <source>Failed to prepare exam for capture.</source>
        <translation>No se pudo preparar el examen para la captura.</translation>
    </message>
    <message>
        <source>Failed to prepare exam for description.</source>
        <translation>No se pudo preparar el examen para la descripción.</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>No hay capturas que guardar.</translation>
    </message>
    <message>
        <source>The video could not be stored. Free some disk space and record it again.</source>
        <translation>No se pudo guardar el vídeo. Libere espacio en disco y vuelva a grabarlo.</translation>
    </message>
</context>
<context>
    <name>CaptureLightCoordinator</name>
    <message>
        <source>White light is unavailable in Meibo mode.</source>
        <translation>La luz blanca no está disponible en el modo Meibo.</translation>
    </message>
    <message>
        <source>PLX-100 Unavailable</source>
        <translation>PLX-100 no disponible</translation>
    </message>
</context>
<context>
    <name>CaptureLivePanel</name>
    <message>
        <source>Please bind the Nimbrel device before capture.</source>
        <translation>Vincule el dispositivo Nimbrel antes de capturar.</translation>
    </message>
    <message>
        <source>The bound Nimbrel device is unavailable</source>
        <translation>El dispositivo Nimbrel vinculado no está disponible</translation>
    </message>
    <message>
        <source>Nimbrel preview unavailable</source>
        <translation>Vista previa de Nimbrel no disponible</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Vista previa no disponible</translation>
    </message>
    <message>
        <source>Video preview unavailable</source>
        <translation>Vista previa de vídeo no disponible</translation>
    </message>
</context>
<context>
    <name>CaptureMediaDecoration</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
</context>
<context>
    <name>CapturePlxLightPolicy</name>
    <message>
        <source>Failed to connect to the PLX-100 lighting module. The infrared light cannot be turned on. Please turn on the PLX-100 and select Meibo mode again.</source>
        <translation>No se pudo conectar con el módulo de iluminación PLX-100. No se puede encender la luz infrarroja. Encienda el PLX-100 y vuelva a seleccionar el modo Meibo.</translation>
    </message>
</context>
<context>
    <name>CaptureSaveChoiceDialog</name>
    <message>
        <source>Image process</source>
        <translation>Procesado de imagen</translation>
    </message>
    <message>
        <source>Save as new patient</source>
        <translation>Guardar como paciente nuevo</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Guardar en un paciente existente</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>CaptureSaveProgressDialog</name>
    <message>
        <source>Saving images</source>
        <translation>Guardando imágenes</translation>
    </message>
    <message>
        <source>Saving images...</source>
        <translation>Guardando imágenes...</translation>
    </message>
</context>
<context>
    <name>CaptureSessionMediaList</name>
    <message>
        <source>Captured image</source>
        <translation>Imagen capturada</translation>
    </message>
</context>
<context>
    <name>CaptureUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>¿Seguro que desea eliminar los archivos seleccionados?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Seleccione un grado para guardar.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>No se pudo guardar el análisis. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Análisis guardado correctamente.</translation>
    </message>
    <message>
        <source>A Pellix lighting module is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Hay un módulo de iluminación Pellix conectado pero no vinculado a este PC.

¿Abrir la vinculación de dispositivos para vincularlo?</translation>
    </message>
    <message>
        <source>A Nimbrel camera and a Pellix lighting module are connected but not bound to this PC.

Open Device Binding to bind them?</source>
        <translation>Hay una cámara Nimbrel y un módulo de iluminación Pellix conectados pero no vinculados a este PC.

¿Abrir la vinculación de dispositivos para vincularlos?</translation>
    </message>
    <message>
        <source>A Nimbrel camera is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Hay una cámara Nimbrel conectada pero no vinculada a este PC.

¿Abrir la vinculación de dispositivos para vincularla?</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Vinculación de dispositivos</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Vincular</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Grabar vídeo</translation>
    </message>
    <message>
        <source>The video could not be recorded. Check the live picture of the camera and record again.</source>
        <translation>No se pudo grabar el vídeo. Compruebe la imagen en directo de la cámara y vuelva a grabar.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the recording for %1 started at %2. The recording was ended; the video up to then is stored.</source>
        <translation>Se perdió la imagen de la cámara durante la grabación de %1 iniciada a las %2. La grabación terminó; el vídeo grabado hasta entonces está guardado.</translation>
    </message>
    <message>
        <source>Capture Image</source>
        <translation>Capturar imagen</translation>
    </message>
    <message>
        <source>The still could not be taken: the camera is not connected or does not answer. Check the camera&apos;s connection and try again.</source>
        <translation>No se ha podido tomar la imagen: la cámara no está conectada o no responde. Compruebe la conexión de la cámara e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the quick capture&apos;s recording started at %1. The recording was ended; the video up to then is stored.</source>
        <translation>Se perdió la imagen de la cámara durante la grabación de la captura rápida iniciada a las %1. La grabación terminó; el vídeo grabado hasta entonces está guardado.</translation>
    </message>
    <message>
        <source>The still could not be stored on this PC&apos;s disk. Free some disk space and take it again.</source>
        <translation>No se pudo guardar la imagen en el disco de este PC. Libere espacio en disco y vuelva a tomarla.</translation>
    </message>
    <message>
        <source>The video could not be stored on this PC&apos;s disk. Free some disk space and record it again.</source>
        <translation>No se pudo guardar el vídeo en el disco de este PC. Libere espacio en disco y vuelva a grabarlo.</translation>
    </message>
</context>
<context>
    <name>ClinicMediaToolHost</name>
    <message>
        <source>OS</source>
        <translation>OI</translation>
    </message>
    <message>
        <source>OD</source>
        <translation>OD</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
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
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectángulo</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Elipse</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Lápiz</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Medir</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>MeiboScale</source>
        <translation>Escala Meibo</translation>
    </message>
    <message>
        <source>Sync compare views</source>
        <translation>Sincronizar vistas</translation>
    </message>
    <message>
        <source>1x1 compare</source>
        <translation>Comparar 1x1</translation>
    </message>
    <message>
        <source>2x2 compare</source>
        <translation>Comparar 2x2</translation>
    </message>
    <message>
        <source>Compare tools</source>
        <translation>Herramientas de comparación</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Grabando</translation>
    </message>
    <message>
        <source>Recording stopped because the maximum duration of %1 minutes was reached.</source>
        <translation>La grabación se detuvo al alcanzar la duración máxima de %1 minutos.</translation>
    </message>
    <message>
        <source>Re-Scale!</source>
        <translation>¡Reevaluar!</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Seleccionar color</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Inferior</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Superior</translation>
    </message>
    <message>
        <source>Slit</source>
        <translation>Hendidura</translation>
    </message>
    <message>
        <source>Diffusion</source>
        <translation>Difusa</translation>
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
        <translation>Mujer</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Hombre</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>No especificado</translation>
    </message>
</context>
<context>
    <name>ClinicPopupOrchestrator</name>
    <message>
        <source>Info</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Save the capture to a patient before adding it to favorites.</source>
        <translation>Guarde la captura en un paciente antes de añadirla a favoritos.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>¿Desea quitar este caso de la lista de favoritos?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>All data under this examination will be deleted permanently. Make sure you want to continue deleting?</source>
        <translation>Todos los datos de este examen se eliminarán de forma permanente. ¿Seguro que desea continuar?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Please select a patient first.</source>
        <translation>Seleccione primero un paciente.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>There is no progression data.</source>
        <translation>No hay datos de evolución.</translation>
    </message>
    <message>
        <source>There is no exam image to print.</source>
        <translation>No hay ninguna imagen del examen para imprimir.</translation>
    </message>
</context>
<context>
    <name>ClinicQuickCaptureFlow</name>
    <message>
        <source>Info</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>No hay capturas que guardar.</translation>
    </message>
</context>
<context>
    <name>ClinicView</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Device connection failed</source>
        <translation>Falló la conexión del dispositivo</translation>
    </message>
    <message>
        <source>Please try again after connecting Nimbrel.</source>
        <translation>Vuelva a intentarlo tras conectar el Nimbrel.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Failed to save capture content. Please retry before leaving.</source>
        <translation>No se pudieron guardar las capturas. Reintente antes de salir.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Failed to load patient detail</source>
        <translation>No se pudieron cargar los datos del paciente</translation>
    </message>
    <message>
        <source>Patient screen: no additional display</source>
        <translation>Pantalla del paciente: sin pantalla adicional</translation>
    </message>
    <message>
        <source>Patient screen: available, sync off</source>
        <translation>Pantalla del paciente: disponible, sin sincronizar</translation>
    </message>
    <message>
        <source>Patient screen: syncing</source>
        <translation>Pantalla del paciente: sincronizando</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Pantalla del paciente</translation>
    </message>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>La pantalla del paciente no está disponible.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Edad</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Hombre</translation>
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
        <translation>Educación del paciente</translation>
    </message>
    <message>
        <source>Patient screen</source>
        <translation>Pantalla del paciente</translation>
    </message>
    <message>
        <source>Edit patient</source>
        <translation>Editar paciente</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Guardar en un paciente existente</translation>
    </message>
    <message>
        <source>Save to new patient</source>
        <translation>Guardar en paciente nuevo</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>New examination</source>
        <translation>Nuevo examen</translation>
    </message>
    <message>
        <source>Exam list</source>
        <translation>Lista de exámenes</translation>
    </message>
    <message>
        <source>Text diagnosis</source>
        <translation>Diagnóstico escrito</translation>
    </message>
    <message>
        <source>Voice diagnosis</source>
        <translation>Diagnóstico por voz</translation>
    </message>
    <message>
        <source>TBUT progression</source>
        <translation>Evolución del TBUT</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favorito</translation>
    </message>
    <message>
        <source>Use the arrow keys: ← or ↑ for the previous page, → or ↓ for the next page.</source>
        <translation>Use las flechas: ← o ↑ para la página anterior, → o ↓ para la siguiente.</translation>
    </message>
    <message>
        <source>Patient closed</source>
        <translation>Paciente cerrado</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, and the patient that was open is not in them. The patient has been closed.</source>
        <translation>Los datos del servidor se han sustituido y el paciente abierto no figura en ellos. Se ha cerrado el paciente.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>This exam no longer exists. The text conclusion typed for it was not kept.</source>
        <translation>Este examen ya no existe. La conclusión escrita para él no se ha guardado.</translation>
    </message>
</context>
<context>
    <name>CommonAudioManager</name>
    <message>
        <source>Speaker is unavailable</source>
        <translation>El altavoz no está disponible</translation>
    </message>
    <message>
        <source>Selected speaker is unavailable</source>
        <translation>El altavoz seleccionado no está disponible</translation>
    </message>
    <message>
        <source>Cannot open speaker test audio</source>
        <translation>No se puede abrir el audio de prueba del altavoz</translation>
    </message>
    <message>
        <source>Cannot start speaker test</source>
        <translation>No se puede iniciar la prueba del altavoz</translation>
    </message>
</context>
<context>
    <name>CommonExamList</name>
    <message>
        <source>Select all</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
</context>
<context>
    <name>CommonMessageBox</name>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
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
        <translation>Seleccionar carpeta de exportación</translation>
    </message>
    <message>
        <source>Select Import File</source>
        <translation>Seleccionar archivo de importación</translation>
    </message>
    <message>
        <source>Backup Files (*.zip *.qrdb);;All Files (*.*)</source>
        <translation>Copias de seguridad (*.zip *.qrdb);;Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>Import Database</source>
        <translation>Importar base de datos</translation>
    </message>
    <message>
        <source>Import pre-check failed. The backup must be a non-empty file and the database directory must be writable with at least %1 free (%2 available).</source>
        <translation>Falló la comprobación previa. La copia debe ser un archivo no vacío y la carpeta de la base de datos debe admitir escritura con al menos %1 libres (%2 disponibles).</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Capacity check passed: %1 available, approximately %2 required. The imported data will overwrite the existing database. Continue?</source>
        <translation>Comprobación de capacidad superada: %1 disponibles, se necesitan aproximadamente %2. Los datos importados sobrescribirán la base de datos actual. ¿Continuar?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Restarting QuorServer...</source>
        <translation>Reiniciando QuorServer...</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Este puesto no está instalado como servidor, por lo que QuorServer no se inició aquí. Reinicie QuorServer en el equipo servidor antes de volver a iniciar sesión; de lo contrario, el inicio de sesión seguirá fallando.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>No se pudo reiniciar QuorServer y no puede atender solicitudes. Reinícielo manualmente antes de volver a iniciar sesión; de lo contrario, el inicio de sesión seguirá fallando.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>Reiniciar QuorServer</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>¡Base de datos restaurada correctamente! ¿Desea reiniciar Tessara?</translation>
    </message>
    <message>
        <source>The database import did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>La importación de la base de datos no finalizó y QuorServer se ha reiniciado. ¿Desea reiniciar Tessara?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Reiniciar Tessara</translation>
    </message>
    <message>
        <source>Old version data migration</source>
        <translation>Migración de datos de la versión anterior</translation>
    </message>
    <message>
        <source>The old data in %1 will be migrated into %2. Migration clears current business data and imports the old data; the original directory is kept unchanged. Close the old Tessara / QuorServer before starting. Continue?</source>
        <translation>Los datos antiguos de %1 se migrarán a %2. La migración borra los datos clínicos actuales e importa los antiguos; la carpeta original no se modifica. Cierre el Tessara / QuorServer antiguo antes de empezar. ¿Continuar?</translation>
    </message>
    <message>
        <source>Tessara is migrating the old database to newest version...</source>
        <translation>Tessara está migrando la base de datos antigua a la versión más reciente...</translation>
    </message>
    <message>
        <source>Tessara is packing the old database %1%...</source>
        <translation>Tessara está empaquetando la base de datos antigua %1&#xa0;%...</translation>
    </message>
    <message>
        <source>Import completed, but its local migration record could not be saved.</source>
        <translation>Importación completada, pero no se pudo guardar su registro local de migración.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>¡Base de datos restaurada correctamente!</translation>
    </message>
    <message>
        <source>Data migration failed. Please try again later.</source>
        <translation>Falló la migración de datos. Inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>The imported data will overwrite the existing database. Continue?</source>
        <translation>Los datos importados sobrescribirán la base de datos actual. ¿Continuar?</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupProgress</name>
    <message>
        <source>Restore database</source>
        <translation>Restaurar base de datos</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Restoring &apos;%1&apos;. Please wait... This 
process may take several minutes.</source>
        <translation>Restaurando «%1». Espere... Este 
proceso puede tardar varios minutos.</translation>
    </message>
    <message>
        <source>Backup restoration completed successfully.</source>
        <translation>Restauración de la copia completada correctamente.</translation>
    </message>
    <message>
        <source>Backup restoration failed.</source>
        <translation>Falló la restauración de la copia.</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>¡Base de datos restaurada correctamente! ¿Desea reiniciar Tessara?</translation>
    </message>
    <message>
        <source>The database restore did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>La restauración de la base de datos no finalizó y QuorServer se ha reiniciado. ¿Desea reiniciar Tessara?</translation>
    </message>
    <message>
        <source>The database restore status could not be confirmed, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>No se pudo confirmar el estado de la restauración y QuorServer se ha reiniciado. ¿Desea reiniciar Tessara?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Reiniciar Tessara</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Este puesto no está instalado como servidor, por lo que QuorServer no se inició aquí. Reinicie QuorServer en el equipo servidor antes de volver a iniciar sesión; de lo contrario, el inicio de sesión seguirá fallando.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>No se pudo reiniciar QuorServer y no puede atender solicitudes. Reinícielo manualmente antes de volver a iniciar sesión; de lo contrario, el inicio de sesión seguirá fallando.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>Reiniciar QuorServer</translation>
    </message>
</context>
<context>
    <name>DatabaseManagerWidget</name>
    <message>
        <source>Database</source>
        <translation>Base de datos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Database storage</source>
        <translation>Almacenamiento de la base de datos</translation>
    </message>
    <message>
        <source>Database backup</source>
        <translation>Copia de seguridad</translation>
    </message>
    <message>
        <source>Database transfer</source>
        <translation>Traslado de la base de datos</translation>
    </message>
    <message>
        <source>Database archive</source>
        <translation>Archivado de la base de datos</translation>
    </message>
    <message>
        <source>Database storage path</source>
        <translation>Ruta de la base de datos</translation>
    </message>
    <message>
        <source>Select the folder</source>
        <translation>Seleccionar la carpeta</translation>
    </message>
    <message>
        <source>Automatic database backup storage path</source>
        <translation>Ruta de las copias automáticas</translation>
    </message>
    <message>
        <source>Loading automatic backup settings...</source>
        <translation>Cargando la configuración de copia automática...</translation>
    </message>
    <message>
        <source>*This release creates and restores full backups only.</source>
        <translation>*Esta versión solo crea y restaura copias completas.</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Backup name</source>
        <translation>Nombre de la copia</translation>
    </message>
    <message>
        <source>Backup type</source>
        <translation>Tipo de copia</translation>
    </message>
    <message>
        <source>Create time</source>
        <translation>Fecha de creación</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Export database</source>
        <translation>Exportar base de datos</translation>
    </message>
    <message>
        <source>Import database</source>
        <translation>Importar base de datos</translation>
    </message>
    <message>
        <source>Create Archive</source>
        <translation>Crear archivado</translation>
    </message>
    <message>
        <source>Archive examinations older than:</source>
        <translation>Exámenes de más de:</translation>
    </message>
    <message>
        <source>24 months</source>
        <translation>24 meses</translation>
    </message>
    <message>
        <source>36 months</source>
        <translation>36 meses</translation>
    </message>
    <message>
        <source>60 months</source>
        <translation>60 meses</translation>
    </message>
    <message>
        <source>Archive location</source>
        <translation>Ubicación del archivado</translation>
    </message>
    <message>
        <source>Analyzing archive data...</source>
        <translation>Analizando los datos que archivar...</translation>
    </message>
    <message>
        <source>Scanning examinations</source>
        <translation>Examinando los exámenes</translation>
    </message>
    <message>
        <source>Calculating archive size</source>
        <translation>Calculando el tamaño del archivado</translation>
    </message>
    <message>
        <source>Generating archive information</source>
        <translation>Generando la información del archivado</translation>
    </message>
    <message>
        <source>Checking storage location</source>
        <translation>Comprobando la ubicación de almacenamiento</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Iniciar archivado</translation>
    </message>
    <message>
        <source>Archive History</source>
        <translation>Historial de archivados</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>Exams</source>
        <translation>Exám.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Database Manager</source>
        <translation>Gestor de la base de datos</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>La operación ha fallado.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Default backups directory next to the database</source>
        <translation>Carpeta de copias predeterminada junto a la base de datos</translation>
    </message>
    <message>
        <source>Select backup directory</source>
        <translation>Seleccionar carpeta de copias</translation>
    </message>
    <message>
        <source>Select database directory</source>
        <translation>Seleccionar carpeta de la base de datos</translation>
    </message>
    <message>
        <source>Preparing to copy database...</source>
        <translation>Preparando la copia de la base de datos...</translation>
    </message>
    <message>
        <source>Database transfer successfully</source>
        <translation>Base de datos trasladada correctamente</translation>
    </message>
    <message>
        <source>Database transfer failed</source>
        <translation>Falló el traslado de la base de datos</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Completa</translation>
    </message>
    <message>
        <source>Incremental (not restorable)</source>
        <translation>Incremental (no restaurable)</translation>
    </message>
    <message>
        <source>Restore backup</source>
        <translation>Restaurar copia</translation>
    </message>
    <message>
        <source>Incremental backups cannot be restored in this release.</source>
        <translation>Las copias incrementales no se pueden restaurar en esta versión.</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Restaurar copia</translation>
    </message>
    <message>
        <source>Restore pre-check failed. Required space: %1; available space: %2. The target database directory must be writable and have enough free space.</source>
        <translation>Falló la comprobación previa. Espacio necesario: %1; espacio disponible: %2. La carpeta de destino de la base de datos debe admitir escritura y tener espacio libre suficiente.</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Capacity check: sufficient (%2 available, approximately %3 required).
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>¿Seguro que desea restaurar la copia «%1»?
Comprobación de capacidad: suficiente (%2 disponibles, se necesitan aproximadamente %3).
Tenga en cuenta que se sobrescribirán todos los datos existentes. La restauración puede tardar varios minutos.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>No examinations are available for archiving</source>
        <translation>No hay exámenes que archivar</translation>
    </message>
    <message>
        <source>Archive examinations before: %1</source>
        <translation>Archivar exámenes anteriores al %1</translation>
    </message>
    <message>
        <source>Analysis complete</source>
        <translation>Análisis completado</translation>
    </message>
    <message>
        <source>No examinations are available for archiving.</source>
        <translation>No hay exámenes que archivar.</translation>
    </message>
    <message>
        <source>Select archive directory</source>
        <translation>Seleccionar carpeta de archivado</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivar</translation>
    </message>
    <message>
        <source>Please select an archive location.</source>
        <translation>Seleccione una ubicación para el archivado.</translation>
    </message>
    <message>
        <source>Archive failed. Please close and try again.</source>
        <translation>El archivado ha fallado. Cierre e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Open archive folder</source>
        <translation>Abrir carpeta del archivado</translation>
    </message>
    <message>
        <source>Retry archive download</source>
        <translation>Reintentar la descarga del archivado</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostrar contraseña</translation>
    </message>
    <message>
        <source>Copy password</source>
        <translation>Copiar contraseña</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Ocultar contraseña</translation>
    </message>
    <message>
        <source>Database files copy is in progress, please wait…</source>
        <translation>Copiando los archivos de la base de datos; espere…</translation>
    </message>
    <message>
        <source>; failed to restart the original database service</source>
        <translation>; no se pudo reiniciar el servicio de base de datos original</translation>
    </message>
    <message>
        <source>The source database directory is empty</source>
        <translation>La carpeta de origen de la base de datos está vacía</translation>
    </message>
    <message>
        <source>Failed to stop the database service</source>
        <translation>No se pudo detener el servicio de base de datos</translation>
    </message>
    <message>
        <source>Counting files...</source>
        <translation>Contando archivos...</translation>
    </message>
    <message>
        <source>Failed to create target database directory</source>
        <translation>No se pudo crear la carpeta de destino de la base de datos</translation>
    </message>
    <message>
        <source>Failed to copy database file: %1</source>
        <translation>No se pudo copiar el archivo de la base de datos: %1</translation>
    </message>
    <message>
        <source>Database verification failed after copying</source>
        <translation>Falló la verificación de la base de datos tras la copia</translation>
    </message>
    <message>
        <source>Failed to start the database service with the new path</source>
        <translation>No se pudo iniciar el servicio de base de datos con la nueva ruta</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fallida</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>En curso</translation>
    </message>
    <message>
        <source>The backup failed.</source>
        <translation>La copia de seguridad falló.</translation>
    </message>
    <message>
        <source>Only a completed backup can be restored.</source>
        <translation>Solo se puede restaurar una copia de seguridad completada.</translation>
    </message>
    <message>
        <source>The archive was saved to %1</source>
        <translation>El archivado se guardó en %1</translation>
    </message>
    <message>
        <source>The archive download failed.</source>
        <translation>La descarga del archivado falló.</translation>
    </message>
    <message>
        <source>The database is kept on the server PC; it can be moved there only.</source>
        <translation>La base de datos se guarda en el PC servidor; solo puede moverse allí.</translation>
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
        <translation>¿Seguro que desea restaurar la copia «%1»?
Tenga en cuenta que se sobrescribirán todos los datos existentes. La restauración puede tardar varios minutos.</translation>
    </message>
</context>
<context>
    <name>DeviceBindingWidget</name>
    <message>
        <source>Device Binding</source>
        <translation>Vinculación de dispositivos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Manage devices bound to this Tessara. Bound devices will be connected automatically when available.</source>
        <translation>Gestione los dispositivos vinculados a este Tessara. Los dispositivos vinculados se conectan automáticamente cuando están disponibles.</translation>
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
        <translation>Dispositivos disponibles</translation>
    </message>
    <message>
        <source>Device SSID</source>
        <translation>SSID del dispositivo</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Last connected</source>
        <translation>Última conexión</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>No device available</source>
        <translation>Ningún dispositivo disponible</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>No disponible</translation>
    </message>
    <message>
        <source>Bound</source>
        <translation>Vinculado</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En línea</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Desvincular</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Vincular</translation>
    </message>
</context>
<context>
    <name>DeviceFirmwareInfo</name>
    <message>
        <source>Unknown Device</source>
        <translation>Dispositivo desconocido</translation>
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
        <translation>Configuración de sincronización</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Please unplug the device and restart it. The power indicator will flash rapidly for about 20 seconds during Wi-Fi setup. Afterward, a network named “%1” will become visible in your phone’s Wi-Fi list. To use the &quot;Cable Data Sync.&quot; mode, connect to this network and enter the password: %2.</source>
        <translation>Desenchufe el dispositivo y reinícielo. El indicador de encendido parpadeará rápidamente durante unos 20 segundos mientras se configura la Wi-Fi. Después, aparecerá una red llamada «%1» en la lista Wi-Fi de su teléfono. Para usar el modo «Sincronización por cable», conéctese a esa red e introduzca la contraseña: %2.</translation>
    </message>
</context>
<context>
    <name>DeviceWifiMessage</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Configuración de sincronización</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Configurando la sincronización; espere...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>DeviceWifiResetWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Configuración de sincronización</translation>
    </message>
    <message>
        <source>Step 2</source>
        <translation>Paso 2</translation>
    </message>
    <message>
        <source>Please select the device to be used out of the office</source>
        <translation>Seleccione el dispositivo que se usará fuera de la consulta</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Configurando la sincronización; espere...</translation>
    </message>
    <message>
        <source>Unsupported device</source>
        <translation>Dispositivo no compatible</translation>
    </message>
    <message>
        <source>Data Sync Setting succeeded. Please restart the device and Tessara App in the phone.</source>
        <translation>Sincronización configurada. Reinicie el dispositivo y la app Tessara del teléfono.</translation>
    </message>
    <message>
        <source>Data Sync Setting timeout. Please try again.</source>
        <translation>Se agotó el tiempo de configuración de la sincronización. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Tessara is transferring the “Cable Data Sync configuration to the device. Please wait...</source>
        <translation>Tessara está transfiriendo la configuración de «Sincronización por cable» al dispositivo. Espere...</translation>
    </message>
    <message>
        <source>Failed to transfer the “Cable Data Sync configuration to the device. Please try again.</source>
        <translation>No se pudo transferir la configuración de «Sincronización por cable» al dispositivo. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The device refused to switch to its own network.</source>
        <translation>El dispositivo se negó a cambiar a su propia red.</translation>
    </message>
    <message>
        <source>The device did not answer on the network.</source>
        <translation>El dispositivo no respondió en la red.</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>El dispositivo respondió con el error %1.</translation>
    </message>
    <message>
        <source>Data Sync Setting failed: %1 Please try again.</source>
        <translation>Error en la configuración de sincronización de datos: %1 Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>its Wi-Fi service (NetworkManager) is not running</source>
        <translation>su servicio Wi-Fi (NetworkManager) no está en ejecución</translation>
    </message>
    <message>
        <source>no Wi-Fi adapter was found</source>
        <translation>no se ha encontrado ningún adaptador Wi-Fi</translation>
    </message>
    <message>
        <source>its Wi-Fi adapter is switched off or not managed by the system</source>
        <translation>su adaptador Wi-Fi está apagado o el sistema no lo gestiona</translation>
    </message>
    <message>
        <source>This PC has no usable Wi-Fi adapter: %1. The device cannot be set up over the network; use Cable Data Sync instead, with the device connected to this PC by its USB cable.</source>
        <translation>Este PC no tiene ningún adaptador Wi-Fi utilizable: %1. El dispositivo no se puede configurar a través de la red; utilice en su lugar «Sincronización por cable», con el dispositivo conectado a este PC mediante su cable USB.</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateEditor</name>
    <message>
        <source>Diagnostic Template</source>
        <translation>Plantilla de diagnóstico</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>Tipo de diagnóstico</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateList</name>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>Tipo de diagnóstico</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Diagnostic Template List</source>
        <translation>Lista de plantillas de diagnóstico</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>search code,type,description</source>
        <translation>buscar código, tipo, descripción</translation>
    </message>
    <message>
        <source>New template</source>
        <translation>Nueva plantilla</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Página siguiente</translation>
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
        <translation>(vacío)</translation>
    </message>
    <message>
        <source>Changed on another workstation</source>
        <translation>Modificado en otro puesto</translation>
    </message>
    <message>
        <source>Another workstation saved a change while you were editing. Choose what to keep.</source>
        <translation>Otro puesto guardó un cambio mientras usted editaba. Elija qué desea conservar.</translation>
    </message>
    <message>
        <source>Other workstation</source>
        <translation>Otro puesto</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Su versión (este puesto)</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Conservar la mía</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Aceptar la otra</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Conservar ambas</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>EducationCatalogDialog</name>
    <message>
        <source>No education materials.</source>
        <translation>No hay material educativo.</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>Patient Education</source>
        <translation>Educación del paciente</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Dry Eye</source>
        <translation>Ojo seco</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Archivo no disponible temporalmente</translation>
    </message>
</context>
<context>
    <name>EducationContinueBar</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
</context>
<context>
    <name>EducationCoordinator</name>
    <message>
        <source>Patient Education</source>
        <translation>Educación del paciente</translation>
    </message>
    <message>
        <source>The Patient Education catalog could not be loaded. Please check the server connection.</source>
        <translation>No se pudo cargar el catálogo de educación del paciente. Compruebe la conexión con el servidor.</translation>
    </message>
    <message>
        <source>Please upgrade the local server to view the Patient Education catalog.</source>
        <translation>Actualice el servidor local para ver el catálogo de educación del paciente.</translation>
    </message>
    <message>
        <source>The cached Patient Education catalog is shown. Upgrade the local server to refresh it.</source>
        <translation>Se muestra el catálogo de educación del paciente guardado. Actualice el servidor local para renovarlo.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Archivo no disponible temporalmente</translation>
    </message>
</context>
<context>
    <name>EducationCoverPage</name>
    <message>
        <source>Patient name</source>
        <translation>Paciente</translation>
    </message>
    <message>
        <source>Examination date</source>
        <translation>Fecha del examen</translation>
    </message>
</context>
<context>
    <name>EducationPhotoLoader</name>
    <message>
        <source>The selected photos are invalid. Please select them again.</source>
        <translation>Las fotos seleccionadas no son válidas. Vuelva a seleccionarlas.</translation>
    </message>
    <message>
        <source>Unable to load photo: %1</source>
        <translation>No se puede cargar la foto: %1</translation>
    </message>
</context>
<context>
    <name>EducationPhotoPageWidget</name>
    <message>
        <source>Right Eye</source>
        <translation>Ojo derecho</translation>
    </message>
    <message>
        <source>Left Eye</source>
        <translation>Ojo izquierdo</translation>
    </message>
</context>
<context>
    <name>EducationPresentation</name>
    <message>
        <source>The Patient Education template is incompatible. Please update the content.</source>
        <translation>La plantilla de educación del paciente no es compatible. Actualice el contenido.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Archivo no disponible temporalmente</translation>
    </message>
</context>
<context>
    <name>EducationSelection</name>
    <message>
        <source>The patient has changed. Please open Patient Education again.</source>
        <translation>El paciente ha cambiado. Vuelva a abrir la educación del paciente.</translation>
    </message>
    <message>
        <source>The selected photos do not match the current patient. Please select them again.</source>
        <translation>Las fotos seleccionadas no corresponden al paciente actual. Vuelva a seleccionarlas.</translation>
    </message>
    <message>
        <source>Please correct the examination date for photo: %1</source>
        <translation>Corrija la fecha del examen de la foto: %1</translation>
    </message>
</context>
<context>
    <name>EducationViewerWidget</name>
    <message>
        <source>Unable to display the selected content. Please open Patient Education again.</source>
        <translation>No se puede mostrar el contenido seleccionado. Vuelva a abrir la educación del paciente.</translation>
    </message>
    <message>
        <source>Preparing Patient Education...</source>
        <translation>Preparando la educación del paciente...</translation>
    </message>
</context>
<context>
    <name>ExamAudioDescription</name>
    <message>
        <source>Audio Description</source>
        <translation>Descripción por voz</translation>
    </message>
    <message>
        <source>%1
Active microphone: %2
Continue?</source>
        <translation>%1
Micrófono activo: %2
¿Continuar?</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
    </message>
    <message>
        <source>Failed to start audio recording. Please check your microphone settings.</source>
        <translation>No se pudo iniciar la grabación de audio. Compruebe la configuración del micrófono.</translation>
    </message>
    <message>
        <source>Recording Error</source>
        <translation>Error de grabación</translation>
    </message>
    <message>
        <source>Audio recording failed: %1</source>
        <translation>Falló la grabación de audio: %1</translation>
    </message>
    <message>
        <source>Recording interrupted</source>
        <translation>Grabación interrumpida</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Detener grabación</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>Iniciar grabación</translation>
    </message>
    <message>
        <source>click microphone to start audio recording</source>
        <translation>pulse el micrófono para empezar a grabar</translation>
    </message>
    <message>
        <source>Delete Audio</source>
        <translation>Eliminar audio</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this audio file?</source>
        <translation>¿Seguro que desea eliminar este archivo de audio?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>The microphone&apos;s sound was interrupted, and the recording ended. What was recorded is not kept. Record the note again.</source>
        <translation>El sonido del micrófono se interrumpió y la grabación terminó. Lo grabado no se conserva. Vuelva a grabar la nota.</translation>
    </message>
</context>
<context>
    <name>ExamCoordinator</name>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Failed to import images.</source>
        <translation>No se pudieron importar las imágenes.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Failed to save media file.</source>
        <translation>No se pudo guardar el archivo multimedia.</translation>
    </message>
    <message>
        <source>Exam use cases are unavailable</source>
        <translation>Las funciones de examen no están disponibles</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>No hay paciente</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Failed to save the text conclusion. Please try again.</source>
        <translation>No se pudo guardar la conclusión escrita. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Failed to save the audio conclusion. Please try again.</source>
        <translation>No se pudo guardar la conclusión por voz. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Failed to save the change. Please try again.</source>
        <translation>No se pudo guardar el cambio. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>No se pudo guardar el análisis. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Análisis guardado correctamente.</translation>
    </message>
    <message>
        <source>This historical result cannot be updated without its clean render source. Please analyze the original image again and save a new result.</source>
        <translation>Este resultado histórico no se puede actualizar sin su imagen de origen limpia. Analice de nuevo la imagen original y guarde un resultado nuevo.</translation>
    </message>
    <message>
        <source>Failed to download the clean render source. Please try again.</source>
        <translation>No se pudo descargar la imagen de origen limpia. Inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>ExamDescription</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Diabetes mellitus</source>
        <translation>Diabetes mellitus</translation>
    </message>
    <message>
        <source>Degeneration of macula and posterior pole</source>
        <translation>Degeneración de la mácula y del polo posterior</translation>
    </message>
    <message>
        <source>Save current description as a diagnostic template</source>
        <translation>Guardar la descripción actual como plantilla de diagnóstico</translation>
    </message>
    <message>
        <source>Select Template</source>
        <translation>Seleccionar plantilla</translation>
    </message>
</context>
<context>
    <name>ExamDeviceSelector</name>
    <message>
        <source>Device select</source>
        <translation>Selección de dispositivo</translation>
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
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Descripción del favorito</translation>
    </message>
    <message>
        <source>Please enter a brief description for this favorite.</source>
        <translation>Introduzca una breve descripción para este favorito.</translation>
    </message>
    <message>
        <source>Favorites description %1</source>
        <translation>Descripción del favorito %1</translation>
    </message>
</context>
<context>
    <name>ExamHeaderText</name>
    <message>
        <source>Device: %1</source>
        <translation>Dispositivo: %1</translation>
    </message>
</context>
<context>
    <name>ExamImageViewer</name>
    <message>
        <source>Examine on: %1</source>
        <translation>Examinado el: %1</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Vista previa no disponible</translation>
    </message>
</context>
<context>
    <name>ExamMediaSession</name>
    <message>
        <source>This historical result cannot be updated without its clean render source.</source>
        <translation>Este resultado histórico no se puede actualizar sin su imagen de origen limpia.</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Seleccione un grado para guardar.</translation>
    </message>
</context>
<context>
    <name>ExamMediaViewer</name>
    <message>
        <source>No images available</source>
        <translation>No hay imágenes</translation>
    </message>
</context>
<context>
    <name>ExamTbutReport</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Guardar PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>Informe de evolución del TBUT</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportFirstPage</name>
    <message>
        <source>Female</source>
        <translation>Mujer</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Hombre</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>No especificado</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>Informe de evolución del TBUT</translation>
    </message>
    <message>
        <source>TBUT Progression</source>
        <translation>Evolución del TBUT</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Edad</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Fecha del examen</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportPage</name>
    <message>
        <source>OS(L)</source>
        <translation>OI (izq.)</translation>
    </message>
    <message>
        <source>OD(R)</source>
        <translation>OD (der.)</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Fecha del informe: %1</translation>
    </message>
    <message>
        <source>TBUT(S)</source>
        <translation>TBUT (s)</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>N.º</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Fecha del examen</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportViewer</name>
    <message>
        <source>Generating PDF</source>
        <translation>Generando PDF</translation>
    </message>
    <message>
        <source>Preparing document for export...</source>
        <translation>Preparando el documento para exportarlo...</translation>
    </message>
    <message>
        <source>Rendering page %1 of %2...</source>
        <translation>Generando la página %1 de %2...</translation>
    </message>
    <message>
        <source>PDF generation completed!</source>
        <translation>¡PDF generado!</translation>
    </message>
    <message>
        <source>PDF generation failed!</source>
        <translation>¡Falló la generación del PDF!</translation>
    </message>
</context>
<context>
    <name>ExamUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>¿Seguro que desea eliminar los archivos seleccionados?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Select an exam before importing media.</source>
        <translation>Seleccione un examen antes de importar archivos.</translation>
    </message>
    <message>
        <source>Import Media</source>
        <translation>Importar archivos</translation>
    </message>
    <message>
        <source>Media (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</source>
        <translation>Archivos multimedia (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</translation>
    </message>
    <message>
        <source>Choose Download Folder</source>
        <translation>Elegir carpeta de descarga</translation>
    </message>
</context>
<context>
    <name>ExamVideoViewer</name>
    <message>
        <source>Preview unavailable</source>
        <translation>Vista previa no disponible</translation>
    </message>
</context>
<context>
    <name>ExamnationList</name>
    <message>
        <source>Examinations</source>
        <translation>Exámenes</translation>
    </message>
</context>
<context>
    <name>ExamnationListDelegate</name>
    <message>
        <source>Device: %1</source>
        <translation>Dispositivo: %1</translation>
    </message>
</context>
<context>
    <name>EyelidGradePanel</name>
    <message>
        <source>Grade 0 ≈0%</source>
        <translation>Grado 0 ≈0&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 1 1%~≤25%</source>
        <translation>Grado 1 1&#xa0;%~≤25&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 2 26%~50%</source>
        <translation>Grado 2 26&#xa0;%~50&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 3 51%~75%</source>
        <translation>Grado 3 51&#xa0;%~75&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 4 &gt;75%</source>
        <translation>Grado 4 &gt;75&#xa0;%</translation>
    </message>
    <message>
        <source>Confirm Grade</source>
        <translation>Confirmar grado</translation>
    </message>
    <message>
        <source>Save Analysis</source>
        <translation>Guardar análisis</translation>
    </message>
    <message>
        <source>Select Grade</source>
        <translation>Seleccionar grado</translation>
    </message>
    <message>
        <source>Grade %1</source>
        <translation>Grado %1</translation>
    </message>
    <message>
        <source>Show grading reference</source>
        <translation>Mostrar referencia de gradación</translation>
    </message>
    <message>
        <source>Hide grading reference</source>
        <translation>Ocultar referencia de gradación</translation>
    </message>
</context>
<context>
    <name>FavoriteCoordinator</name>
    <message>
        <source>Favorite operation is unavailable</source>
        <translation>La operación de favoritos no está disponible</translation>
    </message>
</context>
<context>
    <name>FavoriteListServiceDataSource</name>
    <message>
        <source>Failed to read favorites</source>
        <translation>No se pudieron leer los favoritos</translation>
    </message>
</context>
<context>
    <name>FavoriteModifyWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>please input the description of this favorite.</source>
        <translation>introduzca la descripción de este favorito.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
</context>
<context>
    <name>FavoriteWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>search description</source>
        <translation>buscar descripción</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Examination</source>
        <translation>Examen</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Descripción del favorito</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
</context>
<context>
    <name>FirstAdministratorDialog</name>
    <message>
        <source>First administrator</source>
        <translation>Primer administrador</translation>
    </message>
    <message>
        <source>This PC&apos;s server has no administrator yet. Set the password of the administrator account &quot;%1&quot;: choose one, or let Tessara generate one.</source>
        <translation>El servidor de este PC aún no tiene administrador. Establezca la contraseña de la cuenta de administrador «%1»: elija una o deje que Tessara la genere.</translation>
    </message>
    <message>
        <source>Choose a password</source>
        <translation>Elegir una contraseña</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Repetir contraseña</translation>
    </message>
    <message>
        <source>Generate a password</source>
        <translation>Generar una contraseña</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copy this password or write it down now: it will not be shown again.</source>
        <translation>Copie esta contraseña o anótela ahora: no se volverá a mostrar.</translation>
    </message>
    <message>
        <source>Create administrator</source>
        <translation>Crear administrador</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>The password must have at least %1 characters.</source>
        <translation>La contraseña debe tener al menos %1 caracteres.</translation>
    </message>
    <message>
        <source>The two passwords are not the same.</source>
        <translation>Las dos contraseñas no coinciden.</translation>
    </message>
</context>
<context>
    <name>HospitalInfoDao</name>
    <message>
        <source>Local hospital logo is unavailable</source>
        <translation>El logotipo local de la clínica no está disponible</translation>
    </message>
    <message>
        <source>Failed to persist uploaded hospital logo</source>
        <translation>No se pudo guardar el logotipo de la clínica subido</translation>
    </message>
</context>
<context>
    <name>InstructionForUseWidget</name>
    <message>
        <source>Instruction For Use</source>
        <translation>Instrucciones de uso</translation>
    </message>
</context>
<context>
    <name>LayeredPatientListDialog</name>
    <message>
        <source>Patient List</source>
        <translation>Lista de pacientes</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>buscar nombre o ID del paciente</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Add new patient</source>
        <translation>Añadir paciente</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Patient name</source>
        <translation>Nombre del paciente</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Edad</translation>
    </message>
    <message>
        <source>Last activity</source>
        <translation>Última actividad</translation>
    </message>
    <message>
        <source>Physician</source>
        <translation>Médico</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>No especificado</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Mujer</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Hombre</translation>
    </message>
    <message>
        <source>All data under this patient will be deleted permanently.
Make sure you want to continue deleting?</source>
        <translation>Todos los datos de este paciente se eliminarán de forma permanente.
¿Seguro que desea continuar?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>LayeredPatientProfileDialog</name>
    <message>
        <source>Patient Profile</source>
        <translation>Ficha del paciente</translation>
    </message>
    <message>
        <source>Enter patient ID</source>
        <translation>Introduzca el ID del paciente</translation>
    </message>
    <message>
        <source>Enter first name</source>
        <translation>Introduzca el nombre</translation>
    </message>
    <message>
        <source>Enter last name</source>
        <translation>Introduzca los apellidos</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>No especificado</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Mujer</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Hombre</translation>
    </message>
    <message>
        <source>*ID</source>
        <translation>*ID</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Apellidos</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>Fecha de nacimiento</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Enter additional information</source>
        <translation>Introduzca información adicional</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Patient ID</source>
        <translation>ID del paciente</translation>
    </message>
</context>
<context>
    <name>LegacyDirectoryImport</name>
    <message>
        <source>The configured old directory is unavailable: %1</source>
        <translation>La carpeta antigua configurada no está disponible: %1</translation>
    </message>
    <message>
        <source>The old data directory is unavailable: %1</source>
        <translation>La carpeta de datos antigua no está disponible: %1</translation>
    </message>
    <message>
        <source>Select a directory containing exactly one old business database: %1</source>
        <translation>Seleccione una carpeta que contenga exactamente una base de datos clínica antigua: %1</translation>
    </message>
    <message>
        <source>The selected directory is the current database or an installation template.</source>
        <translation>La carpeta seleccionada es la base de datos actual o una plantilla de instalación.</translation>
    </message>
    <message>
        <source>The old database file is empty.</source>
        <translation>El archivo de la base de datos antigua está vacío.</translation>
    </message>
    <message>
        <source>Cannot read source file: %1</source>
        <translation>No se puede leer el archivo de origen: %1</translation>
    </message>
    <message>
        <source>The source contains a directory link: %1</source>
        <translation>El origen contiene un enlace a una carpeta: %1</translation>
    </message>
    <message>
        <source>Invalid source or temporary directory.</source>
        <translation>Carpeta de origen o temporal no válida.</translation>
    </message>
    <message>
        <source>Close the old Tessara and QuorServer before importing this directory.</source>
        <translation>Cierre el Tessara y el QuorServer antiguos antes de importar esta carpeta.</translation>
    </message>
    <message>
        <source>Cannot create temporary directory.</source>
        <translation>No se puede crear la carpeta temporal.</translation>
    </message>
    <message>
        <source>Not enough free space for the migration ZIP.</source>
        <translation>No hay espacio libre suficiente para el ZIP de migración.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP, or source files changed. Close the old program and retry.</source>
        <translation>No se puede crear el ZIP de migración o los archivos de origen han cambiado. Cierre el programa antiguo y reintente.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP: %1</source>
        <translation>No se puede crear el ZIP de migración: %1</translation>
    </message>
</context>
<context>
    <name>LocalServerManager</name>
    <message>
        <source>This PC&apos;s local server belongs to the account &quot;%1&quot;. Tessara uses the running server as it is and does not move or restart it from this account. To start it, or to move, restore or import the clinic&apos;s database, sign in to this PC as &quot;%1&quot;.</source>
        <translation>El servidor local de este PC pertenece a la cuenta de usuario «%1». Tessara usa el servidor en ejecución tal como está y no lo mueve ni lo reinicia desde esta cuenta. Para iniciarlo, o para mover, restaurar o importar la base de datos de la clínica, inicie sesión en este PC como «%1».</translation>
    </message>
    <message>
        <source>This server PC has no server account: its installation does not name the account that runs the clinic&apos;s local server, so Tessara starts no server from this account. Ask the clinic&apos;s IT person to name that account: run &quot;sudo dpkg-reconfigure tessara&quot; (or &quot;pkexec dpkg-reconfigure tessara&quot;) from it, or run &quot;dpkg-reconfigure tessara&quot; as root and enter the account.</source>
        <translation>Este PC servidor no tiene cuenta de servidor: su instalación no indica la cuenta de usuario con la que se ejecuta el servidor local de la clínica, por lo que Tessara no inicia ningún servidor desde esta cuenta. Pida al responsable informático de la clínica que indique esa cuenta: ejecutar «sudo dpkg-reconfigure tessara» (o «pkexec dpkg-reconfigure tessara») desde ella, o ejecutar «dpkg-reconfigure tessara» como root e introducir la cuenta.</translation>
    </message>
    <message>
        <source>A program of the account &quot;%1&quot; holds the port of this PC&apos;s local server. It is not the clinic&apos;s server: Tessara starts no server there and sends it nothing, no sign-in either. Ask the administrator of this PC to end that program, then start Tessara again.</source>
        <translation>Un programa de la cuenta «%1» ocupa el puerto del servidor local de este PC. No es el servidor de la clínica: Tessara no inicia ningún servidor allí ni le envía nada, tampoco un inicio de sesión. Pida al administrador de este PC que cierre ese programa y vuelva a iniciar Tessara.</translation>
    </message>
    <message>
        <source>The local server of the account &quot;%1&quot; is not running, so Tessara cannot reach the clinic&apos;s data from this account. To start it, sign in to this PC as &quot;%1&quot; and start Tessara there.</source>
        <translation>El servidor local de la cuenta «%1» no está en ejecución, por lo que Tessara no puede acceder a los datos de la clínica desde esta cuenta. Para iniciarlo, inicie sesión en este PC como «%1» e inicie Tessara allí.</translation>
    </message>
</context>
<context>
    <name>LoginCoordinator</name>
    <message>
        <source>Cannot connect to the server. Please check the network and try again.</source>
        <translation>No se puede conectar con el servidor. Compruebe la red e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The account is incorrect. Please check the account and try again.</source>
        <translation>La cuenta es incorrecta. Compruébela e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The password is incorrect. Please check the password and try again.</source>
        <translation>La contraseña es incorrecta. Compruébela e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>This account has been disabled. Please contact the administrator.</source>
        <translation>Esta cuenta está desactivada. Póngase en contacto con el administrador.</translation>
    </message>
    <message>
        <source>Sign-in failed (error code %1). Please try again later.</source>
        <translation>Falló el inicio de sesión (código de error %1). Inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>Esta cuenta ha iniciado sesión en otro dispositivo del mismo tipo.</translation>
    </message>
    <message>
        <source>The local data of this server could not be opened. Please try again or contact the administrator.</source>
        <translation>No se pudieron abrir los datos locales de este servidor. Inténtelo de nuevo o póngase en contacto con el administrador.</translation>
    </message>
</context>
<context>
    <name>LoginModuleHost</name>
    <message>
        <source>Signed out</source>
        <translation>Sesión cerrada</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>Esta cuenta ha iniciado sesión en otro dispositivo del mismo tipo.</translation>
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
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>¿Ha olvidado la contraseña?</translation>
    </message>
    <message>
        <source>For use by authorised clinic staff only.</source>
        <translation>Solo para personal autorizado de la clínica.</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Versión: %1 %2</translation>
    </message>
    <message>
        <source>Default password: </source>
        <translation>Contraseña predeterminada: </translation>
    </message>
    <message>
        <source>Please input account.</source>
        <translation>Introduzca la cuenta.</translation>
    </message>
    <message>
        <source>Account cannot exceed 30 characters.</source>
        <translation>La cuenta no puede superar los 30 caracteres.</translation>
    </message>
    <message>
        <source>Please input password.</source>
        <translation>Introduzca la contraseña.</translation>
    </message>
    <message>
        <source>Password must be at least 6 characters.</source>
        <translation>La contraseña debe tener al menos 6 caracteres.</translation>
    </message>
    <message>
        <source>Password cannot exceed 30 characters.</source>
        <translation>La contraseña no puede superar los 30 caracteres.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Contraseña olvidada</translation>
    </message>
    <message>
        <source>This account does not support self-service password reset. Please contact your system administrator for assistance.</source>
        <translation>Esta cuenta no permite restablecer la contraseña por su cuenta. Póngase en contacto con el administrador del sistema.</translation>
    </message>
    <message>
        <source>Server Connection</source>
        <translation>Conexión con el servidor</translation>
    </message>
    <message>
        <source>Server connection succeeded.</source>
        <translation>Conexión con el servidor correcta.</translation>
    </message>
    <message>
        <source>Server connection failed.
Please check:
• Server computer is powered on
• Network connection is available
• Server address is correct
Please try again.</source>
        <translation>Falló la conexión con el servidor.
Compruebe que:
• el equipo servidor está encendido
• la conexión de red está disponible
• la dirección del servidor es correcta
Inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>MainContentWidget</name>
    <message>
        <source>New Patient</source>
        <translation>Nuevo paciente</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Lista de pacientes</translation>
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
        <translation>Actualización del software</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Versión: %1</translation>
    </message>
    <message>
        <source>Server IP: %1 · Online</source>
        <translation>IP del servidor: %1 · En línea</translation>
    </message>
    <message>
        <source>Server IP: %1 · Offline</source>
        <translation>IP del servidor: %1 · Sin conexión</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>IP del servidor: %1</translation>
    </message>
</context>
<context>
    <name>MainModuleHost</name>
    <message>
        <source>Quick Capture</source>
        <translation>Captura rápida</translation>
    </message>
    <message>
        <source>A quick capture was not saved when the program last ended. Its stills are shown again: save them to a patient or discard them.</source>
        <translation>Una captura rápida no se guardó cuando el programa se cerró por última vez. Sus imágenes se muestran de nuevo: guárdelas en un paciente o descártelas.</translation>
    </message>
    <message>
        <source>a patient</source>
        <translation>un paciente</translation>
    </message>
    <message>
        <source>The recording for %1 started at %2 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>La grabación de %1 iniciada el %2 se interrumpió al cerrarse el programa. No se podía reproducir y se eliminó.</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Grabar vídeo</translation>
    </message>
    <message>
        <source>The quick capture&apos;s recording started at %1 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>La grabación de la captura rápida iniciada el %1 se interrumpió al cerrarse el programa. No se podía reproducir y se eliminó.</translation>
    </message>
</context>
<context>
    <name>MainTitleWidget</name>
    <message>
        <source>Patients</source>
        <translation>Pacientes</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>buscar nombre o ID del paciente</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>Mi cuenta</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Storage capacity</source>
        <translation>Capacidad de almacenamiento</translation>
    </message>
    <message>
        <source>New Patient</source>
        <translation>Nuevo paciente</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Lista de pacientes</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>Instruction For Use</source>
        <translation>Instrucciones de uso</translation>
    </message>
    <message>
        <source>Check For Update</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>About Tessara</source>
        <translation>Acerca de Tessara</translation>
    </message>
    <message>
        <source>Data Sync Guide</source>
        <translation>Guía de sincronización</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Administración</translation>
    </message>
    <message>
        <source>— GB free</source>
        <translation>— GB libres</translation>
    </message>
    <message>
        <source>%1GB free</source>
        <translation>%1 GB libres</translation>
    </message>
    <message>
        <source>Server disconnected</source>
        <translation>Servidor desconectado</translation>
    </message>
    <message>
        <source>Connection to server unavailable. 
 Current operations will be stored locally and synchronized automatically once the server connection is restored.</source>
        <translation>Conexión con el servidor no disponible. 
 Las operaciones actuales se guardarán localmente y se sincronizarán automáticamente al restablecerse la conexión.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>¿Seguro que desea salir de Tessara?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>Are you sure to logout Tessara?</source>
        <translation>¿Seguro que desea cerrar la sesión de Tessara?</translation>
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
        <translation>Salir</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>¿Seguro que desea salir de Tessara?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>MediaMarks</name>
    <message>
        <source>OS</source>
        <comment>mark of the left eye painted on a picture</comment>
        <translation>OI</translation>
    </message>
    <message>
        <source>OD</source>
        <comment>mark of the right eye painted on a picture</comment>
        <translation>OD</translation>
    </message>
    <message>
        <source>U</source>
        <comment>mark of the upper eyelid painted on a picture</comment>
        <translation>Sup</translation>
    </message>
    <message>
        <source>L</source>
        <comment>mark of the lower eyelid painted on a picture</comment>
        <translation>Inf</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisService</name>
    <message>
        <source>Meibo analysis engine unavailable</source>
        <translation>Motor de análisis de meibografía no disponible</translation>
    </message>
    <message>
        <source>Failed to read image: %1</source>
        <translation>No se pudo leer la imagen: %1</translation>
    </message>
    <message>
        <source>Meibo analysis failed</source>
        <translation>Falló el análisis de meibografía</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisText</name>
    <message>
        <source>Notice</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Image quality is too low to calculate the meibomian gland dropout rate. Please capture the image again.</source>
        <translation>La calidad de la imagen es demasiado baja para calcular la pérdida de glándulas de Meibomio. Vuelva a capturar la imagen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>MeiboOverlayText</name>
    <message>
        <source>Analyzing...</source>
        <translation>Analizando...</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Sin seleccionar</translation>
    </message>
    <message>
        <source>Estimated Gland dropout: %1</source>
        <translation>Pérdida glandular estimada: %1</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Grado: %1</translation>
    </message>
</context>
<context>
    <name>MicphoneRecoderImpl</name>
    <message>
        <source>Cannot create recording file (existing files are never overwritten)</source>
        <translation>No se puede crear el archivo de grabación (nunca se sobrescriben archivos existentes)</translation>
    </message>
    <message>
        <source>Recording file write failed or short write</source>
        <translation>Falló la escritura del archivo de grabación o quedó incompleta</translation>
    </message>
    <message>
        <source>Recording input generation changed</source>
        <translation>La entrada de grabación ha cambiado</translation>
    </message>
    <message>
        <source>Cannot convert recording format</source>
        <translation>No se puede convertir el formato de grabación</translation>
    </message>
    <message>
        <source>Recording reached WAV size limit</source>
        <translation>La grabación alcanzó el tamaño máximo de WAV</translation>
    </message>
    <message>
        <source>Cannot write or finalize WAV file</source>
        <translation>No se puede escribir o cerrar el archivo WAV</translation>
    </message>
    <message>
        <source>Cannot flush recording file</source>
        <translation>No se puede vaciar el archivo de grabación</translation>
    </message>
</context>
<context>
    <name>MicrophoneCaptureService</name>
    <message>
        <source>Native audio device operation is unresponsive</source>
        <translation>El dispositivo de audio no responde</translation>
    </message>
    <message>
        <source>Native audio device operation is unresponsive; restart the application if it does not recover</source>
        <translation>El dispositivo de audio no responde; reinicie la aplicación si no se recupera</translation>
    </message>
    <message>
        <source>Microphone disconnected by system sleep/resume</source>
        <translation>Micrófono desconectado por la suspensión del sistema</translation>
    </message>
    <message>
        <source>Capture ingress overflow</source>
        <translation>Desbordamiento de la entrada de captura</translation>
    </message>
    <message>
        <source>No microphone frames for 3 seconds</source>
        <translation>Sin datos del micrófono durante 3 segundos</translation>
    </message>
    <message>
        <source>Voice recognition is unresponsive; restart the application. Recording is unaffected.</source>
        <translation>El reconocimiento de voz no responde; reinicie la aplicación. La grabación no se ve afectada.</translation>
    </message>
    <message>
        <source>Recording queue overflow or capture discontinuity</source>
        <translation>Desbordamiento de la cola de grabación o captura discontinua</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>El micrófono seleccionado no está disponible</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable; using system default</source>
        <translation>El micrófono seleccionado no está disponible; se usa el predeterminado del sistema</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>No hay micrófono disponible</translation>
    </message>
    <message>
        <source>Microphone start failed</source>
        <translation>No se pudo iniciar el micrófono</translation>
    </message>
    <message>
        <source>Saved microphone name is missing or ambiguous; reselect the device</source>
        <translation>El nombre del micrófono guardado falta o es ambiguo; vuelva a seleccionar el dispositivo</translation>
    </message>
    <message>
        <source>Saved speaker name is missing or ambiguous; reselect the device</source>
        <translation>El nombre del altavoz guardado falta o es ambiguo; vuelva a seleccionar el dispositivo</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>Micrófono desconectado</translation>
    </message>
    <message>
        <source>Microphone selection is locked during recording or switching</source>
        <translation>La selección del micrófono está bloqueada durante la grabación o el cambio</translation>
    </message>
    <message>
        <source>Microphone is unavailable</source>
        <translation>El micrófono no está disponible</translation>
    </message>
    <message>
        <source>Another recording is active</source>
        <translation>Hay otra grabación en curso</translation>
    </message>
    <message>
        <source>Saved microphone is unavailable or ambiguous; reselect it or confirm the active fallback</source>
        <translation>El micrófono guardado no está disponible o es ambiguo; vuelva a seleccionarlo o confirme el sustituto activo</translation>
    </message>
</context>
<context>
    <name>NativeCaptureBackend</name>
    <message>
        <source>The audio device could not be opened</source>
        <translation>No se pudo abrir el dispositivo de audio</translation>
    </message>
    <message>
        <source>The audio device stopped delivering data</source>
        <translation>El dispositivo de audio dejó de enviar datos</translation>
    </message>
    <message>
        <source>The audio device ran out of data</source>
        <translation>El dispositivo de audio se quedó sin datos</translation>
    </message>
    <message>
        <source>The audio device failed</source>
        <translation>Falló el dispositivo de audio</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>El micrófono seleccionado no está disponible</translation>
    </message>
    <message>
        <source>The audio device offers no usable format</source>
        <translation>El dispositivo de audio no ofrece ningún formato utilizable</translation>
    </message>
</context>
<context>
    <name>NetworkIpConfigService</name>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>Falta TessaraNetworkHelper. Reinstale el cliente completo.</translation>
    </message>
    <message>
        <source>The IP settings request is invalid.</source>
        <translation>La solicitud de configuración IP no es válida.</translation>
    </message>
    <message>
        <source>The network helper version does not match Tessara. Please reinstall the complete client.</source>
        <translation>La versión del asistente de red no coincide con Tessara. Reinstale el cliente completo.</translation>
    </message>
    <message>
        <source>Administrator permission is required to change IP settings.</source>
        <translation>Se requieren permisos de administrador para cambiar la configuración IP.</translation>
    </message>
    <message>
        <source>The system message bus (D-Bus) is unavailable.</source>
        <translation>El bus de mensajes del sistema (D-Bus) no está disponible.</translation>
    </message>
    <message>
        <source>The selected network adapter is disconnected or unavailable.</source>
        <translation>El adaptador de red seleccionado está desconectado o no disponible.</translation>
    </message>
    <message>
        <source>Virtual, VPN, device, and tunnel adapters cannot be configured here.</source>
        <translation>Aquí no se pueden configurar adaptadores virtuales, VPN, de dispositivo ni de túnel.</translation>
    </message>
    <message>
        <source>The selected network adapter was not found.</source>
        <translation>No se encontró el adaptador de red seleccionado.</translation>
    </message>
    <message>
        <source>Failed to read the current network configuration. No changes were made.</source>
        <translation>No se pudo leer la configuración de red actual. No se hizo ningún cambio.</translation>
    </message>
    <message>
        <source>The IP address is already assigned to another network adapter on this computer. No changes were made.</source>
        <translation>La dirección IP ya está asignada a otro adaptador de red de este equipo. No se hizo ningún cambio.</translation>
    </message>
    <message>
        <source>Failed to enable the static IP configuration.</source>
        <translation>No se pudo activar la configuración IP estática.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting the gateway failed.</source>
        <translation>Se cambió la dirección IP, pero no se pudo configurar la puerta de enlace.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting DNS failed.</source>
        <translation>Se cambió la dirección IP, pero no se pudo configurar el DNS.</translation>
    </message>
    <message>
        <source>Failed to enable DHCP on the selected adapter.</source>
        <translation>No se pudo activar DHCP en el adaptador seleccionado.</translation>
    </message>
    <message>
        <source>The new IP address is not usable. It may already be used by another device.</source>
        <translation>La nueva dirección IP no se puede usar. Puede que otro dispositivo ya la use.</translation>
    </message>
    <message>
        <source>The system did not apply all requested IP settings.</source>
        <translation>El sistema no aplicó toda la configuración IP solicitada.</translation>
    </message>
    <message>
        <source>Failed to restore the previous network configuration.</source>
        <translation>No se pudo restaurar la configuración de red anterior.</translation>
    </message>
    <message>
        <source>The network helper failed unexpectedly.</source>
        <translation>El asistente de red falló inesperadamente.</translation>
    </message>
    <message>
        <source>The operation is not supported by this NetworkManager version.</source>
        <translation>Esta versión de NetworkManager no admite la operación.</translation>
    </message>
    <message>
        <source>NetworkManager reported an unknown network configuration failure.</source>
        <translation>NetworkManager informó de un error desconocido de configuración de red.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the subnet mask.</source>
        <translation>NetworkManager rechazó la máscara de subred.</translation>
    </message>
    <message>
        <source>NetworkManager rejected a network configuration parameter.</source>
        <translation>NetworkManager rechazó un parámetro de configuración de red.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the IP address.</source>
        <translation>NetworkManager rechazó la dirección IP.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the default gateway.</source>
        <translation>NetworkManager rechazó la puerta de enlace predeterminada.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the IPv4 service.</source>
        <translation>NetworkManager no pudo configurar el servicio IPv4.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the DHCP service.</source>
        <translation>NetworkManager no pudo configurar el servicio DHCP.</translation>
    </message>
    <message>
        <source>NetworkManager denied access to the network adapter.</source>
        <translation>NetworkManager denegó el acceso al adaptador de red.</translation>
    </message>
    <message>
        <source>The requested network configuration already exists.</source>
        <translation>La configuración de red solicitada ya existe.</translation>
    </message>
    <message>
        <source>The selected network adapter cannot be configured.</source>
        <translation>El adaptador de red seleccionado no se puede configurar.</translation>
    </message>
    <message>
        <source>Error code: %1.</source>
        <translation>Código de error: %1.</translation>
    </message>
    <message>
        <source>Network adapter details are unavailable. Reopen IP Settings and try again.</source>
        <translation>Los detalles del adaptador de red no están disponibles. Vuelva a abrir la configuración IP e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>IP settings applied and verified.</source>
        <translation>Configuración IP aplicada y verificada.</translation>
    </message>
    <message>
        <source>Administrator permission was canceled. No changes were made.</source>
        <translation>Se canceló el permiso de administrador. No se hizo ningún cambio.</translation>
    </message>
    <message>
        <source>Failed to start the network helper. System error: %1.</source>
        <translation>No se pudo iniciar el asistente de red. Error del sistema: %1.</translation>
    </message>
    <message>
        <source>The previous network configuration was restored.</source>
        <translation>Se restauró la configuración de red anterior.</translation>
    </message>
    <message>
        <source>Restoring the previous network configuration also failed; please check the system network settings.</source>
        <translation>Tampoco se pudo restaurar la configuración de red anterior; compruebe los ajustes de red del sistema.</translation>
    </message>
    <message>
        <source>NetworkManager is not running or does not answer.</source>
        <translation>NetworkManager no se está ejecutando o no responde.</translation>
    </message>
    <message>
        <source>Applying IP settings timed out; the settings may still change. Please verify the adapter configuration in the system network settings before retrying.</source>
        <translation>Se agotó el tiempo al aplicar la configuración IP; la configuración aún puede cambiar. Compruebe la configuración del adaptador en los ajustes de red del sistema antes de reintentar.</translation>
    </message>
</context>
<context>
    <name>NetworkIpPolicy</name>
    <message>
        <source>Network adapter is required.</source>
        <translation>Se requiere un adaptador de red.</translation>
    </message>
    <message>
        <source>Invalid IP address format.</source>
        <translation>Formato de dirección IP no válido.</translation>
    </message>
    <message>
        <source>Invalid subnet mask format.</source>
        <translation>Formato de máscara de subred no válido.</translation>
    </message>
    <message>
        <source>Invalid gateway address format.</source>
        <translation>Formato de puerta de enlace no válido.</translation>
    </message>
    <message>
        <source>Invalid DNS address format.</source>
        <translation>Formato de dirección DNS no válido.</translation>
    </message>
</context>
<context>
    <name>NetworkIpSettingsDialog</name>
    <message>
        <source>IP Settings</source>
        <translation>Configuración IP</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Adaptador</translation>
    </message>
    <message>
        <source>Current IP</source>
        <translation>IP actual</translation>
    </message>
    <message>
        <source>IP Assignment</source>
        <translation>Asignación de IP</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>Automática (DHCP)</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Estática</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Dirección IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Máscara de subred</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>Puerta de enlace</translation>
    </message>
    <message>
        <source>Preferred DNS</source>
        <translation>DNS preferido</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Loading network details…</source>
        <translation>Cargando detalles de red…</translation>
    </message>
    <message>
        <source>No configurable network adapter was found.</source>
        <translation>No se encontró ningún adaptador de red configurable.</translation>
    </message>
    <message>
        <source> (In use)</source>
        <translation> (en uso)</translation>
    </message>
    <message>
        <source>Mask / gateway / DNS are filled automatically. Apply needs admin permission.</source>
        <translation>Máscara, puerta de enlace y DNS se rellenan automáticamente. Aplicar requiere permisos de administrador.</translation>
    </message>
    <message>
        <source>Switch to Static to enter an IP address. Apply needs admin permission.</source>
        <translation>Cambie a Estática para introducir una dirección IP. Aplicar requiere permisos de administrador.</translation>
    </message>
    <message>
        <source>Applying…</source>
        <translation>Aplicando…</translation>
    </message>
    <message>
        <source>Applying IP settings… Please approve the administrator prompt if shown.</source>
        <translation>Aplicando la configuración IP… Acepte la solicitud de administrador si aparece.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>Falta TessaraNetworkHelper. Reinstale el cliente completo.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP on the APP and other clients.</source>
        <translation>Configuración IP aplicada. Actualice la IP del servidor en la APP y en los demás clientes.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP to %1 on the APP and other clients.</source>
        <translation>Configuración IP aplicada. Cambie la IP del servidor a %1 en la APP y en los demás clientes.</translation>
    </message>
    <message>
        <source>Failed to apply IP settings.</source>
        <translation>No se pudo aplicar la configuración IP.</translation>
    </message>
    <message>
        <source>Network adapter details could not be loaded. %1</source>
        <translation>No se pudieron cargar los detalles del adaptador de red. %1</translation>
    </message>
</context>
<context>
    <name>NimbrelUpgradeWidget</name>
    <message>
        <source>Nimbrel Update</source>
        <translation>Actualización de Nimbrel</translation>
    </message>
    <message>
        <source>Important: Keep the device turned on during the 
firmware update.</source>
        <translation>Importante: mantenga el dispositivo encendido durante la 
actualización del firmware.</translation>
    </message>
    <message>
        <source>Searching for your device..</source>
        <translation>Buscando su dispositivo..</translation>
    </message>
    <message>
        <source>Please wait while we search for available devices...</source>
        <translation>Espere mientras se buscan dispositivos disponibles...</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Está actualizado</translation>
    </message>
    <message>
        <source>Device not found</source>
        <translation>Dispositivo no encontrado</translation>
    </message>
    <message>
        <source>We couldn&apos;t find your device.
Please turn it on and connect it to your computer, then try again.</source>
        <translation>No se encontró su dispositivo.
Enciéndalo, conéctelo al ordenador e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>New version %1 %2 is available. You have %3 %4.</source>
        <translation>Hay una nueva versión %1 %2 disponible. Tiene %3 %4.</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest Nimbrel firmware available.</source>
        <translation>La versión %1 %2 es el firmware de Nimbrel más reciente disponible.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Downloading Nimbrel firmware new version %1.
Please wait...</source>
        <translation>Descargando la nueva versión %1 del firmware de Nimbrel.
Espere...</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 downloaded.</source>
        <translation>Nueva versión %1 del firmware de Nimbrel descargada.</translation>
    </message>
    <message>
        <source>Installing Nimbrel firmware new version %1. 
Please wait...
</source>
        <translation>Instalando la nueva versión %1 del firmware de Nimbrel. 
Espere...
</translation>
    </message>
    <message>
        <source>Failed to download Nimbrel firmware new version %1.</source>
        <translation>No se pudo descargar la nueva versión %1 del firmware de Nimbrel.</translation>
    </message>
    <message>
        <source>Failed to install Nimbrel firmware new version %1.</source>
        <translation>No se pudo instalar la nueva versión %1 del firmware de Nimbrel.</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 installed.</source>
        <translation>Nueva versión %1 del firmware de Nimbrel instalada.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finalizar</translation>
    </message>
</context>
<context>
    <name>PatientCoordinator</name>
    <message>
        <source>Patient operation is unavailable</source>
        <translation>La operación de pacientes no está disponible</translation>
    </message>
</context>
<context>
    <name>PatientModuleHost</name>
    <message>
        <source>Edit patient</source>
        <translation>Editar paciente</translation>
    </message>
    <message>
        <source>Add patient</source>
        <translation>Añadir paciente</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicado</translation>
    </message>
    <message>
        <source>One or more patients with the same first and last name already exist. Do you want to create a new patient, or view the existing record(s)?</source>
        <translation>Ya existen uno o más pacientes con el mismo nombre y apellidos. ¿Desea crear un paciente nuevo o ver las fichas existentes?</translation>
    </message>
    <message>
        <source>Create new patient</source>
        <translation>Crear paciente nuevo</translation>
    </message>
    <message>
        <source>View record</source>
        <translation>Ver ficha</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Failed to update patient.</source>
        <translation>No se pudo actualizar el paciente.</translation>
    </message>
    <message>
        <source>Failed to save capture to patient.</source>
        <translation>No se pudo guardar la captura en el paciente.</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>Paciente</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>No hay capturas que guardar.</translation>
    </message>
</context>
<context>
    <name>PatientReportPainter</name>
    <message>
        <source>Address: %1, %2</source>
        <translation>Dirección: %1, %2</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Dirección: %1</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Dirección:</translation>
    </message>
    <message>
        <source>Tel.: %1    Email: %2</source>
        <translation>Tel.: %1    Correo: %2</translation>
    </message>
    <message>
        <source>Website: %1</source>
        <translation>Web: %1</translation>
    </message>
    <message>
        <source>Eye Check Report</source>
        <translation>Informe de examen ocular</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Nombre: </translation>
    </message>
    <message>
        <source>Gender:</source>
        <translation>Sexo:</translation>
    </message>
    <message>
        <source>Age:</source>
        <translation>Edad:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Exam date: </source>
        <translation>Fecha del examen: </translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Dispositivo:</translation>
    </message>
    <message>
        <source> (cont.)</source>
        <translation> (cont.)</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Descripción:</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Fecha del informe: %1</translation>
    </message>
    <message>
        <source>Doctor: %1</source>
        <translation>Médico: %1</translation>
    </message>
    <message>
        <source>* Results should be interpreted by a qualified eye care professional.</source>
        <translation>* Los resultados deben ser interpretados por un profesional cualificado de la salud ocular.</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Superior</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Inferior</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Grado: %1</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Sin descripción</translation>
    </message>
    <message>
        <source>OD/R</source>
        <translation>OD/D</translation>
    </message>
    <message>
        <source>OS/L</source>
        <translation>OI/I</translation>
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
        <translation>Vista previa del informe</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Guardar como PDF</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Guardar PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Failed to export report</source>
        <translation>No se pudo exportar el informe</translation>
    </message>
</context>
<context>
    <name>PatientReportPrintService</name>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>The chosen pages start after the last page of the report (page %1). Nothing was printed.</source>
        <translation>Las páginas elegidas empiezan después de la última página del informe (página %1). No se ha imprimido nada.</translation>
    </message>
</context>
<context>
    <name>PatientScreenController</name>
    <message>
        <source>The display configuration is changing. Please try again.</source>
        <translation>La configuración de pantallas está cambiando. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Connect a second display to use Patient Screen.</source>
        <translation>Conecte una segunda pantalla para usar la pantalla del paciente.</translation>
    </message>
    <message>
        <source>The display mode could not be detected. Please try again.</source>
        <translation>No se pudo detectar el modo de pantalla. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The displays must be set to extend the desktop (not mirror) before using Patient Screen.</source>
        <translation>Las pantallas deben ampliar el escritorio (no duplicarlo) para usar la pantalla del paciente.</translation>
    </message>
    <message>
        <source>The selected display is no longer available. Please select it again.</source>
        <translation>La pantalla seleccionada ya no está disponible. Vuelva a seleccionarla.</translation>
    </message>
    <message>
        <source>The primary display cannot be used as the Patient Screen.</source>
        <translation>La pantalla principal no se puede usar como pantalla del paciente.</translation>
    </message>
    <message>
        <source>Patient Screen could not be started on the selected display.</source>
        <translation>No se pudo iniciar la pantalla del paciente en la pantalla seleccionada.</translation>
    </message>
    <message>
        <source>A Patient Screen test is already running.</source>
        <translation>Ya hay una prueba de la pantalla del paciente en curso.</translation>
    </message>
    <message>
        <source>The selected display is no longer available.</source>
        <translation>La pantalla seleccionada ya no está disponible.</translation>
    </message>
    <message>
        <source>The Patient Screen test ended because the display configuration changed.</source>
        <translation>La prueba de la pantalla del paciente terminó porque cambió la configuración de pantallas.</translation>
    </message>
</context>
<context>
    <name>PatientScreenModuleHost</name>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>La pantalla del paciente no está disponible.</translation>
    </message>
</context>
<context>
    <name>PatientScreenSettingsDialog</name>
    <message>
        <source>Select a monitor to use for the Patient Screen.</source>
        <translation>Seleccione el monitor para la pantalla del paciente.</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>Use this monitor by default</source>
        <translation>Usar este monitor de forma predeterminada</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Auto (1.º secundario)</translation>
    </message>
    <message>
        <source>Stop Sync</source>
        <translation>Detener sincronización</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Iniciar sincronización</translation>
    </message>
    <message>
        <source>Connect a second display to enable Patient Screen.</source>
        <translation>Conecte una segunda pantalla para activar la pantalla del paciente.</translation>
    </message>
    <message>
        <source>Patient Screen is syncing. Stop sync before selecting a different display.</source>
        <translation>La pantalla del paciente se está sincronizando. Detenga la sincronización antes de elegir otra pantalla.</translation>
    </message>
    <message>
        <source>Testing the selected display for approximately 3 seconds…</source>
        <translation>Probando la pantalla seleccionada durante unos 3 segundos…</translation>
    </message>
    <message>
        <source>The displays must extend the desktop (not mirror). Test validates this selection without saving it.</source>
        <translation>Las pantallas deben ampliar el escritorio (no duplicarlo). La prueba valida esta selección sin guardarla.</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Pantalla del paciente</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>No se pudo completar la operación.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Prueba de la pantalla del paciente</translation>
    </message>
</context>
<context>
    <name>PatientScreenTestWindow</name>
    <message>
        <source>Patient Screen</source>
        <translation>Pantalla del paciente</translation>
    </message>
    <message>
        <source>Test Successful</source>
        <translation>Prueba correcta</translation>
    </message>
    <message>
        <source>This monitor is ready for patient presentation.</source>
        <translation>Este monitor está listo para mostrar contenido al paciente.</translation>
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
        <translation>Pantalla del paciente</translation>
    </message>
    <message>
        <source>Please wait…</source>
        <translation>Espere…</translation>
    </message>
</context>
<context>
    <name>PatientService</name>
    <message>
        <source>Failed to save patient locally</source>
        <translation>No se pudo guardar el paciente localmente</translation>
    </message>
    <message>
        <source>Request superseded</source>
        <translation>Solicitud sustituida por otra más reciente</translation>
    </message>
    <message>
        <source>Patient ID is not valid</source>
        <translation>El ID del paciente no es válido</translation>
    </message>
    <message>
        <source>Failed to delete local entity</source>
        <translation>No se pudo eliminar el registro local</translation>
    </message>
    <message>
        <source>Patient not found</source>
        <translation>Paciente no encontrado</translation>
    </message>
    <message>
        <source>Patient synchronization is in progress. Please retry shortly.</source>
        <translation>La sincronización de pacientes está en curso. Reintente en unos momentos.</translation>
    </message>
</context>
<context>
    <name>PatientServiceDataSource</name>
    <message>
        <source>Patient not found</source>
        <translation>Paciente no encontrado</translation>
    </message>
    <message>
        <source>Failed to delete patient</source>
        <translation>No se pudo eliminar el paciente</translation>
    </message>
    <message>
        <source>Failed to update patient sharing</source>
        <translation>No se pudo actualizar el uso compartido del paciente</translation>
    </message>
    <message>
        <source>Failed to save patient locally</source>
        <translation>No se pudo guardar el paciente localmente</translation>
    </message>
</context>
<context>
    <name>PatientValidator</name>
    <message>
        <source>Patient external ID is required</source>
        <translation>Se requiere el ID del paciente</translation>
    </message>
    <message>
        <source>Patient first name is required</source>
        <translation>Se requiere el nombre del paciente</translation>
    </message>
    <message>
        <source>Patient last name is required</source>
        <translation>Se requieren los apellidos del paciente</translation>
    </message>
    <message>
        <source>Patient birth date is required</source>
        <translation>Se requiere la fecha de nacimiento del paciente</translation>
    </message>
    <message>
        <source>Patient birth date is invalid</source>
        <translation>La fecha de nacimiento del paciente no es válida</translation>
    </message>
    <message>
        <source>Patient external ID already exists</source>
        <translation>El ID del paciente ya existe</translation>
    </message>
</context>
<context>
    <name>PcmConverter</name>
    <message>
        <source>PCM converter is not configured</source>
        <translation>El convertidor PCM no está configurado</translation>
    </message>
    <message>
        <source>Incomplete final PCM frame</source>
        <translation>Último bloque PCM incompleto</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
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
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargas</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Resume to home screen after</source>
        <translation>Volver a la pantalla de inicio tras</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>Default patient screen monitor</source>
        <translation>Monitor predeterminado del paciente</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>Nimbrel maximum recording duration</source>
        <translation>Duración máxima de grabación Nimbrel</translation>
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
        <translation>Identificación OI/OD</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automática</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Default photo and video download folder</source>
        <translation>Carpeta de descarga de fotos y vídeos</translation>
    </message>
    <message>
        <source>Save downloaded photos and videos to the selected folder automatically</source>
        <translation>Guardar automáticamente aquí las fotos y vídeos descargados</translation>
    </message>
    <message>
        <source>Download photos with annotations</source>
        <translation>Descargar fotos con anotaciones</translation>
    </message>
    <message>
        <source>Include institution name, device name, examination date, eye laterality (OS/OD), upper/lower</source>
        <translation>Incluir nombre del centro, dispositivo, fecha del examen, lateralidad (OI/OD), párpado superior/inferior</translation>
    </message>
    <message>
        <source>Choose Export Folder</source>
        <translation>Elegir carpeta de exportación</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Auto (1.º secundario)</translation>
    </message>
    <message>
        <source>Use this monitor as the default patient screen for displaying examination images, videos and educational content.</source>
        <translation>Usar este monitor como pantalla del paciente predeterminada para mostrar imágenes y vídeos de los exámenes y contenido educativo.</translation>
    </message>
    <message>
        <source>Connect a second display to enable the patient screen.</source>
        <translation>Conecte una segunda pantalla para activar la pantalla del paciente.</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Prueba de la pantalla del paciente</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>ProgramUpdateNoticeWidget</name>
    <message>
        <source>Tessara Update</source>
        <translation>Actualización de Tessara</translation>
    </message>
    <message>
        <source>If your PC has permission restrictions or antivirus/security software enabled, please contact your IT administrator to complete the update.</source>
        <translation>Si su PC tiene restricciones de permisos o un antivirus o software de seguridad activo, pida a su administrador informático que complete la actualización.</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Actualizar ahora</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>A new version (%1) is available. </source>
        <translation>Hay una nueva versión (%1) disponible. </translation>
    </message>
</context>
<context>
    <name>ProgramUpdateView</name>
    <message>
        <source>Tessara Update</source>
        <translation>Actualización de Tessara</translation>
    </message>
    <message>
        <source>New version %1 is available. You have %2 %3.</source>
        <translation>Hay una nueva versión %1 disponible. Tiene %2 %3.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Falló la descarga</translation>
    </message>
    <message>
        <source>Program Download failed, please try again later.</source>
        <translation>Falló la descarga del programa; inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Tessara will be updated, do you want to continue?</source>
        <translation>Tessara se va a actualizar. ¿Desea continuar?</translation>
    </message>
    <message>
        <source>Installing the update...</source>
        <translation>Instalando la actualización...</translation>
    </message>
    <message>
        <source>The update was cancelled. Tessara keeps running.</source>
        <translation>La actualización se ha cancelado. Tessara sigue en funcionamiento.</translation>
    </message>
    <message>
        <source>The update could not be installed. Tessara keeps running.</source>
        <translation>No se ha podido instalar la actualización. Tessara sigue en funcionamiento.</translation>
    </message>
    <message>
        <source>download %p%</source>
        <translation>descarga %p&#xa0;%</translation>
    </message>
    <message>
        <source>Nothing was installed: the installed version did not change. Tessara keeps running.</source>
        <translation>No se ha instalado nada: la versión instalada no ha cambiado. Tessara sigue en funcionamiento.</translation>
    </message>
</context>
<context>
    <name>ProgramVersionView</name>
    <message>
        <source>Tessara update</source>
        <translation>Actualización de Tessara</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Está actualizado</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest version available</source>
        <translation>La versión %1 %2 es la más reciente disponible</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>No update information</source>
        <translation>Sin información de actualización</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information is available; please try again later.</source>
        <translation>Esta es la versión %1 %2. No hay información de actualización disponible; inténtelo más tarde.</translation>
    </message>
    <message>
        <source>The update check failed</source>
        <translation>Error al buscar actualizaciones</translation>
    </message>
    <message>
        <source>This is version %1 %2. The update server could not be reached; please check the network connection and try again later.</source>
        <translation>Esta es la versión %1 %2. No se ha podido contactar con el servidor de actualizaciones; compruebe la conexión de red e inténtelo más tarde.</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information was found on the update server; please try again later.</source>
        <translation>Esta es la versión %1 %2. No se ha encontrado información de actualización en el servidor de actualizaciones; inténtelo más tarde.</translation>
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
        <translation>Unidad</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>Carpeta de archivos</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Acceso directo</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Directorio no encontrado.
Verifique que el nombre del directorio es correcto.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Archivo no encontrado.
Verifique que el nombre del archivo es correcto.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>El archivo %1 ya existe.
¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Seleccionar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Borrar</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nueva carpeta</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>Cambia&amp;r de nombre</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>«%1» está protegido contra escritura.
¿Desea borrarlo de todas formas?</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>¿Está seguro de que quiere borrar «%1»?</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Cambiar a vista detallada</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Cambiar a vista de lista</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>No fue posible borrar el directorio.</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Crear nueva carpeta</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Crear una nueva carpeta</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Vista detallada</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Directorios</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Directorio:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nombre de archivo:</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Archivos de tipo:</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Buscar directorio</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Ir atrás</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Ir hacia delante</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Ir al directorio superior</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Vista de lista</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Lista de lugares y marcadores</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Ver en:</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Directorio superior</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Lugares recientes</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Mostrar </translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostrar los arc&amp;hivos ocultos</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Barra lateral</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Computer</source>
        <translation>Equipo</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Última modificación</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Clase</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Mi Equipo</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Device Binding</source>
        <translation>Vinculación de dispositivos</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>Configuración de sincronización</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Actualización del firmware</translation>
    </message>
    <message>
        <source>Nimbrel Drivers</source>
        <translation>Controladores de Nimbrel</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>Diagnostic Templates</source>
        <translation>Plantillas de diagnóstico</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>Configuración del informe</translation>
    </message>
    <message>
        <source>User Management</source>
        <translation>Gestión de usuarios</translation>
    </message>
    <message>
        <source>Database Management</source>
        <translation>Gestión de la base de datos</translation>
    </message>
    <message>
        <source>Patient data source is unavailable</source>
        <translation>El origen de datos de pacientes no está disponible</translation>
    </message>
    <message>
        <source>Failed to fetch users.</source>
        <translation>No se pudieron obtener los usuarios.</translation>
    </message>
    <message>
        <source>Failed to add user.</source>
        <translation>No se pudo añadir el usuario.</translation>
    </message>
    <message>
        <source>Failed to edit user.</source>
        <translation>No se pudo editar el usuario.</translation>
    </message>
    <message>
        <source>Failed to delete user.</source>
        <translation>No se pudo eliminar el usuario.</translation>
    </message>
    <message>
        <source>Failed to update password.</source>
        <translation>No se pudo actualizar la contraseña.</translation>
    </message>
    <message>
        <source>Please input the correct account name but not admin</source>
        <translation>Introduzca un nombre de cuenta correcto distinto de admin</translation>
    </message>
    <message>
        <source>Old password and new password cannot be empty.</source>
        <translation>La contraseña anterior y la nueva no pueden estar vacías.</translation>
    </message>
    <message>
        <source>Old password and new password cannot be the same.</source>
        <translation>La contraseña anterior y la nueva no pueden coincidir.</translation>
    </message>
    <message>
        <source>New password and confirm password do not match.</source>
        <translation>La nueva contraseña y su confirmación no coinciden.</translation>
    </message>
    <message>
        <source>Account name, first name and last name cannot be empty</source>
        <translation>El nombre de cuenta, el nombre y los apellidos no pueden estar vacíos</translation>
    </message>
    <message>
        <source>The password can not be less than 6 characters. Please input again</source>
        <translation>La contraseña no puede tener menos de 6 caracteres. Vuelva a introducirla</translation>
    </message>
    <message>
        <source>Oops! Your passwords don&apos;t match. Let&apos;s try that again?</source>
        <translation>¡Vaya! Las contraseñas no coinciden. ¿Lo intentamos de nuevo?</translation>
    </message>
    <message>
        <source>Unsaved Meibomian Gland Analysis</source>
        <translation>Análisis de glándulas de Meibomio sin guardar</translation>
    </message>
    <message>
        <source>The Meibomian gland analysis has not been saved.
Save changes before leaving?</source>
        <translation>El análisis de glándulas de Meibomio no se ha guardado.
¿Guardar los cambios antes de salir?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>No guardar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Exam data source is unavailable</source>
        <translation>El origen de datos de exámenes no está disponible</translation>
    </message>
    <message>
        <source>Favorite data source is unavailable</source>
        <translation>El origen de datos de favoritos no está disponible</translation>
    </message>
    <message>
        <source>Exam is empty</source>
        <translation>El examen está vacío</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>No hay paciente</translation>
    </message>
    <message>
        <source>Exam is invalid</source>
        <translation>El examen no es válido</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>No se pudo crear el examen</translation>
    </message>
    <message>
        <source>Exam audio is invalid</source>
        <translation>El audio del examen no es válido</translation>
    </message>
    <message>
        <source>Audio is empty</source>
        <translation>El audio está vacío</translation>
    </message>
    <message>
        <source>Favorite is invalid</source>
        <translation>El favorito no es válido</translation>
    </message>
    <message>
        <source>Exam item is empty</source>
        <translation>El elemento del examen está vacío</translation>
    </message>
    <message>
        <source>Exam item grade is invalid</source>
        <translation>El grado del elemento del examen no es válido</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>No se pudo guardar el análisis. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Exam item oculus is invalid</source>
        <translation>El ojo del elemento del examen no es válido</translation>
    </message>
    <message>
        <source>Exam item eyelid is invalid</source>
        <translation>El párpado del elemento del examen no es válido</translation>
    </message>
    <message>
        <source>Exam not found</source>
        <translation>Examen no encontrado</translation>
    </message>
    <message>
        <source>%1 exceeds the %2 upload limit</source>
        <translation>%1 supera el límite de subida de %2</translation>
    </message>
    <message>
        <source>No image or video files selected</source>
        <translation>No se seleccionó ninguna imagen ni vídeo</translation>
    </message>
    <message>
        <source>Failed to import media</source>
        <translation>No se pudieron importar los archivos</translation>
    </message>
    <message>
        <source>Media export is invalid</source>
        <translation>La exportación de archivos no es válida</translation>
    </message>
    <message>
        <source>Media file is unavailable</source>
        <translation>El archivo multimedia no está disponible</translation>
    </message>
    <message>
        <source>Failed to download media file</source>
        <translation>No se pudo descargar el archivo multimedia</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Hombre</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Mujer</translation>
    </message>
    <message>
        <source>Image unavailable</source>
        <translation>Imagen no disponible</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Template not found.</source>
        <translation>Plantilla no encontrada.</translation>
    </message>
    <message>
        <source>Invalid device model or serial number.</source>
        <translation>Modelo o número de serie del dispositivo no válido.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>Este PC ya tiene vinculado un dispositivo de este tipo. Desvincúlelo primero.</translation>
    </message>
    <message>
        <source>This device is already bound to another terminal on the LAN.</source>
        <translation>Este dispositivo ya está vinculado a otro puesto de la red local.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>¿Desea quitar este caso de la lista de favoritos?</translation>
    </message>
    <message>
        <source>Patient Screen Settings</source>
        <translation>Configuración de la pantalla del paciente</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>IP Settings</source>
        <translation>Configuración IP</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>No especificado</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>%1 no sigue la sintaxis correcta. Use &apos;,&apos; para separar intervalos y páginas, &apos;-&apos; para definir intervalos, y asegúrese de que los intervalos no se solapan.</translation>
    </message>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>Definición de páginas no válida</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>Conflicto en la configuración de doble cara</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>Hay conflictos en la configuración de doble cara. ¿Desea corregirlos?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Printer Properties</source>
        <translation>Propiedades de la impresora</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>Conflicto en las opciones avanzadas</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>Conflicto en la configuración de página</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>Hay conflictos en las opciones de configuración de página. ¿Desea corregirlos?</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>Hay conflictos en algunas opciones avanzadas. ¿Desea corregirlos?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>Hay conflictos en algunas opciones. Corríjalos.</translation>
    </message>
</context>
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Pages</source>
        <translation>Páginas</translation>
    </message>
    <message>
        <source>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</source>
        <translation>Indique las páginas o los intervalos separados por comas. Un intervalo son dos números separados por un guion. Por ejemplo: 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9.</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>Impresión a doble cara</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivada</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>Encuadernación por el lado largo</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>Encuadernación por el lado corto</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>Copiar la ubicación del en&amp;lace</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>QuickGuideWidget</name>
    <message>
        <source>Data Sync Guide</source>
        <translation>Guía de sincronización</translation>
    </message>
</context>
<context>
    <name>ReportCoordinator</name>
    <message>
        <source>Report operation is unavailable</source>
        <translation>La operación de informes no está disponible</translation>
    </message>
</context>
<context>
    <name>ReportServiceDataSource</name>
    <message>
        <source>Failed to read report settings</source>
        <translation>No se pudo leer la configuración del informe</translation>
    </message>
    <message>
        <source>Failed to save report settings locally</source>
        <translation>No se pudo guardar localmente la configuración del informe</translation>
    </message>
</context>
<context>
    <name>ReportSettingView</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Report Setting</source>
        <translation>Configuración del informe</translation>
    </message>
    <message>
        <source>Institute information</source>
        <translation>Datos del centro</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Address 1</source>
        <translation>Dirección 1</translation>
    </message>
    <message>
        <source>Address 2</source>
        <translation>Dirección 2</translation>
    </message>
    <message>
        <source>Tel.</source>
        <translation>Tel.</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Título</translation>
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
        <translation>Carta EE. UU.</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logotipo</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Tamaño del papel</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Vista previa de impresión</translation>
    </message>
    <message>
        <source>Select Logo</source>
        <translation>Seleccionar logotipo</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg)</source>
        <translation>Imágenes (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Sin descripción</translation>
    </message>
</context>
<context>
    <name>RestClient</name>
    <message>
        <source>Cannot save the file: %1</source>
        <translation>No se puede guardar el archivo: %1</translation>
    </message>
</context>
<context>
    <name>RndisDeviceService</name>
    <message>
        <source>Nimbrel driver install</source>
        <translation>Instalación del controlador Nimbrel</translation>
    </message>
    <message>
        <source>Nimbrel driver</source>
        <translation>Controlador Nimbrel</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>The Nimbrel driver is not installed, so Nimbrel cannot be used. Please install the driver.</source>
        <translation>El controlador Nimbrel no está instalado, por lo que no se puede usar el Nimbrel. Instale el controlador.</translation>
    </message>
    <message>
        <source>The Nimbrel driver is installed but not working, so Nimbrel cannot be used. Please reinstall the driver.</source>
        <translation>El controlador Nimbrel está instalado pero no funciona, por lo que no se puede usar el Nimbrel. Reinstale el controlador.</translation>
    </message>
    <message>
        <source>The Nimbrel device is running a generic system RNDIS driver instead of the Tessara driver, so Nimbrel cannot be used. Install the Tessara driver to switch the device over.</source>
        <translation>El dispositivo Nimbrel usa un controlador RNDIS genérico del sistema en lugar del controlador de Tessara, por lo que no se puede usar. Instale el controlador de Tessara para cambiarlo.</translation>
    </message>
    <message>
        <source>The Nimbrel network device is disabled. Please allow it on this computer, then reconnect the device.</source>
        <translation>El dispositivo de red Nimbrel está desactivado. Permítalo en este equipo y vuelva a conectar el dispositivo.</translation>
    </message>
    <message>
        <source>The Nimbrel driver installation requires a restart to take effect. Please restart this computer.</source>
        <translation>La instalación del controlador Nimbrel requiere un reinicio. Reinicie este equipo.</translation>
    </message>
    <message>
        <source>Nimbrel network</source>
        <translation>Red Nimbrel</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparar</translation>
    </message>
    <message>
        <source>The Nimbrel driver is working, but its network address is not configured, so the device cannot be reached. Run the driver setup to repair the network configuration.</source>
        <translation>El controlador Nimbrel funciona, pero su dirección de red no está configurada, por lo que no se puede acceder al dispositivo. Ejecute la instalación del controlador para reparar la configuración de red.</translation>
    </message>
    <message>
        <source>Unable to check the Nimbrel network status on this computer. Please run the driver setup manually or contact IT.</source>
        <translation>No se puede comprobar el estado de la red Nimbrel en este equipo. Ejecute manualmente la instalación del controlador o contacte con informática.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>Install Drivers</source>
        <translation>Instalar controladores</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>No se encontró el instalador de requisitos de Tessara. Reinstale Tessara o contacte con informática.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>No se pudo iniciar el instalador de requisitos de Tessara con privilegios de administrador.</translation>
    </message>
</context>
<context>
    <name>ServerConnectionPopup</name>
    <message>
        <source>Server connection status</source>
        <translation>Estado de la conexión con el servidor</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>This client computer is not connected to the server.</source>
        <translation>Este equipo cliente no está conectado al servidor.</translation>
    </message>
    <message>
        <source>Last known Server IP: —</source>
        <translation>Última IP conocida del servidor: —</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>IP del servidor: %1</translation>
    </message>
    <message>
        <source>Last known Server IP: %1</source>
        <translation>Última IP conocida del servidor: %1</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>This client computer is connected to the server.</source>
        <translation>Este equipo cliente está conectado al servidor.</translation>
    </message>
</context>
<context>
    <name>ServerMigrateWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
    <message>
        <source>Tessara database migration</source>
        <translation>Migración de la base de datos de Tessara</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>ServerOnlyOperation</name>
    <message>
        <source>The server is not reachable. Nothing was saved; try again once the server connection is restored.</source>
        <translation>No se puede acceder al servidor. No se ha guardado nada; inténtelo de nuevo cuando se restablezca la conexión con el servidor.</translation>
    </message>
    <message>
        <source>The connection to the server broke off before its answer came, so the change may have been saved all the same. Check before trying again.</source>
        <translation>La conexión con el servidor se interrumpió antes de recibir su respuesta, así que es posible que el cambio se haya guardado de todos modos. Compruébelo antes de volver a intentarlo.</translation>
    </message>
    <message>
        <source>The server cannot be reached. Try again once the server connection is restored.</source>
        <translation>No se puede acceder al servidor. Inténtelo de nuevo cuando se restablezca la conexión con el servidor.</translation>
    </message>
</context>
<context>
    <name>ServerSettingWidget</name>
    <message>
        <source>Server setting</source>
        <translation>Configuración del servidor</translation>
    </message>
    <message>
        <source>Computer role</source>
        <translation>Función del equipo</translation>
    </message>
    <message>
        <source>Server computer</source>
        <translation>Equipo servidor</translation>
    </message>
    <message>
        <source>Client computer</source>
        <translation>Equipo cliente</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Dirección del servidor</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>Puerto del servidor</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Input the server computer IP address below.</source>
        <translation>Introduzca abajo la dirección IP del equipo servidor.</translation>
    </message>
    <message>
        <source>This computer stores the main Tessara database.</source>
        <translation>Este equipo almacena la base de datos principal de Tessara.</translation>
    </message>
</context>
<context>
    <name>ServiceCaptureUseCases</name>
    <message>
        <source>Capture data source is unavailable</source>
        <translation>El origen de datos de capturas no está disponible</translation>
    </message>
    <message>
        <source>Capture binding is invalid</source>
        <translation>La vinculación de la captura no es válida</translation>
    </message>
    <message>
        <source>Failed to save capture</source>
        <translation>No se pudo guardar la captura</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>No hay paciente</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>No se pudo crear el examen</translation>
    </message>
    <message>
        <source>Patient is invalid</source>
        <translation>El paciente no es válido</translation>
    </message>
    <message>
        <source>Patient creation failed</source>
        <translation>No se pudo crear el paciente</translation>
    </message>
    <message>
        <source>Capture is invalid</source>
        <translation>La captura no es válida</translation>
    </message>
    <message>
        <source>Capture is empty</source>
        <translation>La captura está vacía</translation>
    </message>
    <message>
        <source>Capture session is empty</source>
        <translation>La sesión de captura está vacía</translation>
    </message>
</context>
<context>
    <name>ServiceExamUseCases</name>
    <message>
        <source>Failed to save media file</source>
        <translation>No se pudo guardar el archivo multimedia</translation>
    </message>
    <message>
        <source>Failed to import media file</source>
        <translation>No se pudo importar el archivo multimedia</translation>
    </message>
</context>
<context>
    <name>ServiceLoginUseCases</name>
    <message>
        <source>Login data source unavailable</source>
        <translation>Origen de datos de inicio de sesión no disponible</translation>
    </message>
</context>
<context>
    <name>ServiceTemplateUseCases</name>
    <message>
        <source>Template data source unavailable</source>
        <translation>Origen de datos de plantillas no disponible</translation>
    </message>
</context>
<context>
    <name>ServiceUserUseCases</name>
    <message>
        <source>User data source unavailable</source>
        <translation>Origen de datos de usuarios no disponible</translation>
    </message>
</context>
<context>
    <name>ShownNumbers</name>
    <message>
        <source>en_US</source>
        <extracomment>The locale of this translation as language_COUNTRY, the name of the translation&apos;s file (de_DE, fr_FR); numbers on screen follow it.</extracomment>
        <translation>es_ES</translation>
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
        <translation>Falló la captura (HTTP %1)</translation>
    </message>
    <message>
        <source>The camera did not send a JPEG image</source>
        <translation>La cámara no envió una imagen JPEG</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>No se pudo guardar la imagen</translation>
    </message>
    <message>
        <source>Snapshot timed out</source>
        <translation>Se agotó el tiempo de la captura</translation>
    </message>
</context>
<context>
    <name>SyncNoticePresenter</name>
    <message>
        <source>Records with changes not yet sent to the server could not be carried into the current data and will not be sent: %1. They are kept in this folder:
%2</source>
        <translation>Los registros con cambios aún no enviados al servidor no se pudieron trasladar a los datos actuales y no se enviarán: %1. Se conservan en esta carpeta:
%2</translation>
    </message>
    <message>
        <source>A patient</source>
        <translation>Un paciente</translation>
    </message>
    <message>
        <source>An exam</source>
        <translation>Un examen</translation>
    </message>
    <message>
        <source>A diagnosis template</source>
        <translation>Una plantilla de diagnóstico</translation>
    </message>
    <message>
        <source>A record</source>
        <translation>Un registro</translation>
    </message>
    <message>
        <source>Data not sent</source>
        <translation>Datos no enviados</translation>
    </message>
    <message>
        <source>The patient %1 (ID %2)</source>
        <translation>El paciente %1 (ID %2)</translation>
    </message>
    <message>
        <source>A picture or video of the exam of %1 (ID %2) on %3</source>
        <translation>Una imagen o un vídeo del examen de %1 (ID %2) del %3</translation>
    </message>
    <message>
        <source>The exam of %1 (ID %2) on %3</source>
        <translation>El examen de %1 (ID %2) del %3</translation>
    </message>
    <message>
        <source>A picture or video of an exam</source>
        <translation>Una imagen o un vídeo de un examen</translation>
    </message>
    <message>
        <source>The diagnosis template &quot;%1&quot;</source>
        <translation>La plantilla de diagnóstico «%1»</translation>
    </message>
    <message>
        <source>The favourite &quot;%1&quot;</source>
        <translation>El favorito «%1»</translation>
    </message>
    <message>
        <source>A favourite</source>
        <translation>Un favorito</translation>
    </message>
    <message>
        <source>%1 was refused by the server and has not been sent:
%2
It stays on this PC only.</source>
        <translation>Registro rechazado por el servidor y no enviado: %1
%2
Este registro solo se conserva en este PC.</translation>
    </message>
    <message>
        <source>Server&apos;s reply: %1</source>
        <translation>Respuesta del servidor: %1</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, for example by restoring a backup or importing a database on another PC. This workstation now shows the server&apos;s current data.</source>
        <translation>Los datos del servidor se han sustituido, por ejemplo al restaurar una copia de seguridad o importar una base de datos en otro PC. Este puesto muestra ahora los datos actuales del servidor.</translation>
    </message>
    <message>
        <source>Server data replaced</source>
        <translation>Datos del servidor sustituidos</translation>
    </message>
</context>
<context>
    <name>TemplateCoordinator</name>
    <message>
        <source>Template operation is unavailable</source>
        <translation>La operación de plantillas no está disponible</translation>
    </message>
</context>
<context>
    <name>TemplateServiceDataSource</name>
    <message>
        <source>Failed to read templates</source>
        <translation>No se pudieron leer las plantillas</translation>
    </message>
</context>
<context>
    <name>TemplateValidator</name>
    <message>
        <source>Template fields are empty</source>
        <translation>Los campos de la plantilla están vacíos</translation>
    </message>
    <message>
        <source>The code is duplicated, please re-input</source>
        <translation>El código está duplicado; vuelva a introducirlo</translation>
    </message>
</context>
<context>
    <name>ToolTipsItem</name>
    <message>
        <source>Preference</source>
        <translation>Preferencias</translation>
    </message>
</context>
<context>
    <name>ToolsModuleHost</name>
    <message>
        <source>Install Drivers</source>
        <translation>Instalar controladores</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>No se encontró el instalador de requisitos de Tessara. Reinstale Tessara o contacte con informática.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>No se pudo iniciar el instalador de requisitos de Tessara con privilegios de administrador.</translation>
    </message>
</context>
<context>
    <name>TutorialVideoCatalog</name>
    <message>
        <source>Orvanta Data Sync Guide</source>
        <translation>Guía de sincronización de Orvanta</translation>
    </message>
    <message>
        <source>Eyelid Eversion Guide</source>
        <translation>Guía de eversión del párpado</translation>
    </message>
    <message>
        <source>Orvanta Capture Guide</source>
        <translation>Guía de captura de Orvanta</translation>
    </message>
</context>
<context>
    <name>TutorialVideoDownloadTask</name>
    <message>
        <source>The video address is invalid.</source>
        <translation>La dirección del vídeo no es válida.</translation>
    </message>
    <message>
        <source>The video cache folder could not be created.</source>
        <translation>No se pudo crear la carpeta de caché de vídeos.</translation>
    </message>
    <message>
        <source>The video could not be written: %1</source>
        <translation>No se pudo escribir el vídeo: %1</translation>
    </message>
    <message>
        <source>The video download failed: %1</source>
        <translation>Falló la descarga del vídeo: %1</translation>
    </message>
    <message>
        <source>The video server returned HTTP %1.</source>
        <translation>El servidor de vídeo devolvió HTTP %1.</translation>
    </message>
    <message>
        <source>The downloaded video size is incorrect.</source>
        <translation>El tamaño del vídeo descargado es incorrecto.</translation>
    </message>
    <message>
        <source>The downloaded video did not pass verification.</source>
        <translation>El vídeo descargado no superó la verificación.</translation>
    </message>
    <message>
        <source>The video cache could not be saved: %1</source>
        <translation>No se pudo guardar la caché del vídeo: %1</translation>
    </message>
</context>
<context>
    <name>TutorialVideoPlayerDialog</name>
    <message>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>The invalid video cache could not be removed.</source>
        <translation>No se pudo eliminar la caché de vídeo no válida.</translation>
    </message>
    <message>
        <source>The cached video file is missing.</source>
        <translation>Falta el archivo de vídeo en caché.</translation>
    </message>
    <message>
        <source>%1% · %2 / %3</source>
        <translation>%1&#xa0;% · %2 / %3</translation>
    </message>
    <message>
        <source>Checking video…</source>
        <translation>Comprobando el vídeo…</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <translation>Espere.</translation>
    </message>
    <message>
        <source>Downloading video…</source>
        <translation>Descargando el vídeo…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Verifying video…</source>
        <translation>Verificando el vídeo…</translation>
    </message>
    <message>
        <source>Download complete. Checking file integrity.</source>
        <translation>Descarga completada. Comprobando la integridad del archivo.</translation>
    </message>
    <message>
        <source>Video not downloaded</source>
        <translation>Vídeo no descargado</translation>
    </message>
    <message>
        <source>Download the video to play it on this device.</source>
        <translation>Descargue el vídeo para reproducirlo en este equipo.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Video unavailable</source>
        <translation>Vídeo no disponible</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>The video could not be played.</source>
        <translation>No se pudo reproducir el vídeo.</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>Salir de pantalla completa</translation>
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
        <translation>La operación de usuarios no está disponible</translation>
    </message>
</context>
<context>
    <name>UserManagementWidget</name>
    <message>
        <source>User Management</source>
        <translation>Gestión de usuarios</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>search name</source>
        <translation>buscar nombre</translation>
    </message>
    <message>
        <source>New user</source>
        <translation>Nuevo usuario</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>User account</source>
        <translation>Cuenta de usuario</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Apellidos</translation>
    </message>
    <message>
        <source>Is admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Create date</source>
        <translation>Fecha de creación</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source> (reserved)</source>
        <translation> (reservada)</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inactiva</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Activa</translation>
    </message>
</context>
<context>
    <name>UserModuleHost</name>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>All data under this user account %1 will be deleted permanently. Make sure you want to continue deleting??</source>
        <translation>Todos los datos de la cuenta de usuario %1 se eliminarán de forma permanente. ¿Seguro que desea continuar?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Correcto</translation>
    </message>
    <message>
        <source>Update User Account Success</source>
        <translation>Cuenta de usuario actualizada</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>La operación ha fallado.</translation>
    </message>
</context>
<context>
    <name>VoiceControlManager</name>
    <message>
        <source>Voice recognition config is not configured.</source>
        <translation>El reconocimiento de voz no está configurado.</translation>
    </message>
    <message>
        <source>Voice keyword suppressed while the microphone is in use (recording or mic test)</source>
        <translation>Palabra clave de voz ignorada mientras el micrófono está en uso (grabación o prueba)</translation>
    </message>
</context>
<context>
    <name>VoiceMicWorker</name>
    <message>
        <source>Voice recognition engine already loaded.</source>
        <translation>El motor de reconocimiento de voz ya está cargado.</translation>
    </message>
    <message>
        <source>Failed to create voice recognition engine: %1</source>
        <translation>No se pudo crear el motor de reconocimiento de voz: %1</translation>
    </message>
    <message>
        <source>Vosk engine loaded.</source>
        <translation>Motor Vosk cargado.</translation>
    </message>
    <message>
        <source>Voice recognition engine unloaded.</source>
        <translation>Motor de reconocimiento de voz descargado.</translation>
    </message>
    <message>
        <source>RNNoise/VAD unavailable at %1 Hz; using direct PCM conversion</source>
        <translation>RNNoise/VAD no disponible a %1 Hz; se usa la conversión PCM directa</translation>
    </message>
    <message>
        <source>Voice recognizer state reset after prolonged audio without a pause.</source>
        <translation>Estado del reconocimiento de voz reiniciado tras un audio prolongado sin pausas.</translation>
    </message>
    <message>
        <source>Microphone voice recognition error: %1</source>
        <translation>Error de reconocimiento de voz del micrófono: %1</translation>
    </message>
</context>
<context>
    <name>WindowsPrerequisites</name>
    <message>
        <source>The Tessara driver setup has not been run on this computer yet.</source>
        <translation>La instalación del controlador de Tessara aún no se ha ejecutado en este equipo.</translation>
    </message>
    <message>
        <source>The installed driver setup package (%1) is older than this Tessara build (%2).</source>
        <translation>El paquete de controladores instalado (%1) es anterior a esta versión de Tessara (%2).</translation>
    </message>
</context>
</TS>
