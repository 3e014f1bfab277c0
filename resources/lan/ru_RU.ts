<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>AboutWidget</name>
    <message>
        <source>About Tessara</source>
        <translation>О программе Tessara</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Версия: %1 %2</translation>
    </message>
    <message>
        <source>Open Logs Folder</source>
        <translation>Открыть папку журналов</translation>
    </message>
    <message>
        <source>Copyright © Tessara Medical. All rights reserved.</source>
        <translation>© Tessara Medical. Все права защищены.</translation>
    </message>
</context>
<context>
    <name>AccountSettingWidget</name>
    <message>
        <source>Account Setting</source>
        <translation>Настройки учётной записи</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Имя учётной записи</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Фамилия</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>Подтверждение пароля</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Права доступа</translation>
    </message>
    <message>
        <source>Access all patients</source>
        <translation>Доступ ко всем пациентам</translation>
    </message>
    <message>
        <source>Users with this permission can view and manage all patients.</source>
        <translation>Пользователи с этим правом могут просматривать всех пациентов и управлять ими.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>Моя учётная запись</translation>
    </message>
    <message>
        <source>Old password</source>
        <translation>Старый пароль</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Новый пароль</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Добавить учётную запись</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Update server failed, please restart the application.</source>
        <translation>Не удалось обновить сервер. Перезапустите приложение.</translation>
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
        <translation>Подтверждение архивации</translation>
    </message>
    <message>
        <source>Archive Confirmation</source>
        <translation>Подтверждение архивации</translation>
    </message>
    <message>
        <source>Selected examinations will be saved in a password-protected ZIP archive and removed from the active database. This action cannot be undone.</source>
        <translation>Выбранные обследования будут сохранены в защищённый паролем ZIP-архив и удалены из рабочей базы данных. Это действие нельзя отменить.</translation>
    </message>
    <message>
        <source>%1 ~ %2 (inclusive)</source>
        <translation>%1 ~ %2 (включительно)</translation>
    </message>
    <message>
        <source>Archive Range: %1</source>
        <translation>Период архивации: %1</translation>
    </message>
    <message>
        <source>Keep examinations from %1 onward.</source>
        <translation>Обследования начиная с %1 останутся в рабочей базе данных.</translation>
    </message>
    <message>
        <source>Examinations: %1</source>
        <translation>Обследования: %1</translation>
    </message>
    <message>
        <source>Images: %1</source>
        <translation>Изображения: %1</translation>
    </message>
    <message>
        <source>Videos: %1</source>
        <translation>Видео: %1</translation>
    </message>
    <message>
        <source>Archive File: %1</source>
        <translation>Файл архива: %1</translation>
    </message>
    <message>
        <source>Archive Size: %1</source>
        <translation>Размер архива: %1</translation>
    </message>
    <message>
        <source>Archive Location: %1</source>
        <translation>Расположение архива: %1</translation>
    </message>
    <message>
        <source>No examinations match this archive range. Choose a more recent cutoff or verify exam dates.</source>
        <translation>Нет обследований за этот период архивации. Выберите более позднюю дату отсечения или проверьте даты обследований.</translation>
    </message>
    <message>
        <source>I understand that archived data cannot be imported back into the active database.</source>
        <translation>Я понимаю, что архивированные данные нельзя снова импортировать в рабочую базу данных.</translation>
    </message>
    <message>
        <source>Please keep the archive file and password in a secure location. Archived data cannot be recovered if the archive file is lost, damaged, or deleted.</source>
        <translation>Храните файл архива и пароль в надёжном месте. Если файл архива будет утерян, повреждён или удалён, архивированные данные восстановить невозможно.</translation>
    </message>
    <message>
        <source>Archiving Data...</source>
        <translation>Архивация данных...</translation>
    </message>
    <message>
        <source>Please do not close Tessara or turn off the computer during archiving.</source>
        <translation>Не закрывайте Tessara и не выключайте компьютер во время архивации.</translation>
    </message>
    <message>
        <source>Archive completed successfully.</source>
        <translation>Архивация успешно завершена.</translation>
    </message>
    <message>
        <source>Archived examinations have been removed from the active database. Patient records and recent examinations are retained.</source>
        <translation>Архивированные обследования удалены из рабочей базы данных. Карты пациентов и недавние обследования сохранены.</translation>
    </message>
    <message>
        <source>Use this archive password to extract the complete ZIP with a ZIP tool that supports AES encryption, then open index.html. The extracted files can be opened without a password.</source>
        <translation>Распакуйте весь ZIP-архив с этим паролем архива с помощью ZIP-программы с поддержкой шифрования AES, затем откройте index.html. Распакованные файлы открываются без пароля.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Архивировать</translation>
    </message>
    <message>
        <source>Copy Password</source>
        <translation>Копировать пароль</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>Неверный пароль.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Archive File: %1
Password: %2
Examinations: %3
Archive Size: %4
Released Space: %5</source>
        <translation>Файл архива: %1
Пароль: %2
Обследования: %3
Размер архива: %4
Освобождено места: %5</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 МБ</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 ГБ</translation>
    </message>
</context>
<context>
    <name>ArchivePasswordDialog</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Confirm Your Password</source>
        <translation>Подтвердите пароль</translation>
    </message>
    <message>
        <source>Enter your current login password to authorize this archive.</source>
        <translation>Введите текущий пароль входа, чтобы разрешить эту архивацию.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Authorize</source>
        <translation>Разрешить</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Скрыть пароль</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Показать пароль</translation>
    </message>
</context>
<context>
    <name>AudioSettingWidget</name>
    <message>
        <source>System default</source>
        <translation>По умолчанию в системе</translation>
    </message>
    <message>
        <source> [Default]</source>
        <translation> [По умолчанию]</translation>
    </message>
    <message>
        <source>Selected device unavailable</source>
        <translation>Выбранное устройство недоступно</translation>
    </message>
    <message>
        <source>Active microphone: %1</source>
        <translation>Активный микрофон: %1</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>Остановить тест</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>Audio device</source>
        <translation>Аудиоустройство</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Audio Setting</source>
        <translation>Настройки звука</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Динамик</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Микрофон</translation>
    </message>
</context>
<context>
    <name>BackupCoordinator</name>
    <message>
        <source>Backup failed!</source>
        <translation>Ошибка резервного копирования!</translation>
    </message>
    <message>
        <source>Creating database backup...</source>
        <translation>Создание резервной копии базы данных...</translation>
    </message>
    <message>
        <source>Database export could not be started.</source>
        <translation>Не удалось начать экспорт базы данных.</translation>
    </message>
    <message>
        <source>Unable to query database export progress.</source>
        <translation>Не удалось запросить ход экспорта базы данных.</translation>
    </message>
    <message>
        <source>Database export failed on the server.</source>
        <translation>Ошибка экспорта базы данных на сервере.</translation>
    </message>
    <message>
        <source>Database export download failed.</source>
        <translation>Не удалось скачать экспорт базы данных.</translation>
    </message>
    <message>
        <source>The server did not provide a valid backup file name.</source>
        <translation>Сервер не передал допустимое имя файла резервной копии.</translation>
    </message>
    <message>
        <source>The exported database file could not be saved to the selected directory.</source>
        <translation>Не удалось сохранить экспортированный файл базы данных в выбранную папку.</translation>
    </message>
    <message>
        <source>Failed to load automatic backup settings.</source>
        <translation>Не удалось загрузить настройки автоматического резервного копирования.</translation>
    </message>
    <message>
        <source>Failed to save automatic backup settings.</source>
        <translation>Не удалось сохранить настройки автоматического резервного копирования.</translation>
    </message>
    <message>
        <source>Database restore could not be started.</source>
        <translation>Не удалось начать восстановление базы данных.</translation>
    </message>
    <message>
        <source>Database restore failed!</source>
        <translation>Ошибка восстановления базы данных!</translation>
    </message>
    <message>
        <source>Please select a database backup file.</source>
        <translation>Выберите файл резервной копии базы данных.</translation>
    </message>
    <message>
        <source>Uploading and validating the database backup...</source>
        <translation>Отправка и проверка резервной копии базы данных...</translation>
    </message>
    <message>
        <source>Uploading database backup %1%...</source>
        <translation>Отправка резервной копии базы данных %1&#xa0;%...</translation>
    </message>
    <message>
        <source>Database backup upload failed.</source>
        <translation>Не удалось отправить резервную копию базы данных.</translation>
    </message>
    <message>
        <source>Validating the database backup...</source>
        <translation>Проверка резервной копии базы данных...</translation>
    </message>
    <message>
        <source>Database import could not be started.</source>
        <translation>Не удалось начать импорт базы данных.</translation>
    </message>
    <message>
        <source>Import status is temporarily unavailable. Reconnecting...</source>
        <translation>Состояние импорта временно недоступно. Повторное подключение...</translation>
    </message>
    <message>
        <source>Checking the backup file and disk space</source>
        <translation>Проверка файла резервной копии и места на диске</translation>
    </message>
    <message>
        <source>Extracting the backup file</source>
        <translation>Распаковка файла резервной копии</translation>
    </message>
    <message>
        <source>Restoring the database</source>
        <translation>Восстановление базы данных</translation>
    </message>
    <message>
        <source>Updating the restored database</source>
        <translation>Обновление восстановленной базы данных</translation>
    </message>
    <message>
        <source>Restoring installation settings</source>
        <translation>Восстановление параметров установки</translation>
    </message>
    <message>
        <source>Restoring media files</source>
        <translation>Восстановление медиафайлов</translation>
    </message>
    <message>
        <source>Updating patient timestamps</source>
        <translation>Обновление меток времени пациентов</translation>
    </message>
    <message>
        <source>Cleaning up backup records</source>
        <translation>Очистка записей резервного копирования</translation>
    </message>
    <message>
        <source>Validating the legacy backup</source>
        <translation>Проверка резервной копии старой версии</translation>
    </message>
    <message>
        <source>Identifying the legacy backup</source>
        <translation>Определение резервной копии старой версии</translation>
    </message>
    <message>
        <source>Clearing current business data</source>
        <translation>Удаление текущих рабочих данных</translation>
    </message>
    <message>
        <source>Migrating legacy data</source>
        <translation>Перенос данных старой версии</translation>
    </message>
    <message>
        <source>Database import failed while reading the backup.</source>
        <translation>Ошибка импорта базы данных при чтении резервной копии.</translation>
    </message>
    <message>
        <source>Database import failed because disk space is unavailable.</source>
        <translation>Ошибка импорта базы данных: нет свободного места на диске.</translation>
    </message>
    <message>
        <source>Legacy data migration failed.</source>
        <translation>Не удалось перенести данные старой версии.</translation>
    </message>
    <message>
        <source>Database import completed before the server restarted.</source>
        <translation>Импорт базы данных завершился до перезапуска сервера.</translation>
    </message>
    <message>
        <source>Database import was interrupted by a server restart.</source>
        <translation>Импорт базы данных прерван перезапуском сервера.</translation>
    </message>
    <message>
        <source>Legacy data migration completed.</source>
        <translation>Перенос данных старой версии завершён.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>База данных успешно восстановлена!</translation>
    </message>
    <message>
        <source>Database import failed. Check the data state before retrying.</source>
        <translation>Ошибка импорта базы данных. Проверьте состояние данных перед повторной попыткой.</translation>
    </message>
    <message>
        <source>Importing the database backup</source>
        <translation>Импорт резервной копии базы данных</translation>
    </message>
    <message>
        <source>%1 irregular records skipped or repaired; see server logs.</source>
        <translation>Пропущено или исправлено некорректных записей: %1; подробности в журналах сервера.</translation>
    </message>
    <message>
        <source>Current business data was cleared; original data was not restored automatically.</source>
        <translation>Текущие рабочие данные удалены; исходные данные не были восстановлены автоматически.</translation>
    </message>
    <message>
        <source>Archive preview is unavailable.</source>
        <translation>Предварительный просмотр архива недоступен.</translation>
    </message>
    <message>
        <source>Archive preview failed.</source>
        <translation>Ошибка предварительного просмотра архива.</translation>
    </message>
    <message>
        <source>Password is required.</source>
        <translation>Требуется пароль.</translation>
    </message>
    <message>
        <source>Archive failed!</source>
        <translation>Ошибка архивации!</translation>
    </message>
    <message>
        <source>Archive location is required.</source>
        <translation>Требуется указать расположение архива.</translation>
    </message>
    <message>
        <source>Cannot write to the selected archive directory: %1. Choose another location before archiving.</source>
        <translation>Нет доступа на запись в выбранную папку архива: %1. Перед архивацией выберите другое расположение.</translation>
    </message>
    <message>
        <source>Creating archive package...</source>
        <translation>Создание архивного пакета...</translation>
    </message>
    <message>
        <source>Archive progress failed.</source>
        <translation>Не удалось получить ход архивации.</translation>
    </message>
    <message>
        <source>Archive failed on the server.</source>
        <translation>Ошибка архивации на сервере.</translation>
    </message>
    <message>
        <source>Archive download failed!</source>
        <translation>Не удалось скачать архив!</translation>
    </message>
    <message>
        <source>Archive completed successfully!</source>
        <translation>Архивация успешно завершена!</translation>
    </message>
    <message>
        <source>Archive download information is incomplete.</source>
        <translation>Неполные сведения для скачивания архива.</translation>
    </message>
    <message>
        <source>Retrying archive download...</source>
        <translation>Повторное скачивание архива...</translation>
    </message>
    <message>
        <source>Backup completed successfully: %1</source>
        <translation>Резервное копирование завершено: %1</translation>
    </message>
    <message>
        <source>The backup folder must be a full path, starting at the root of a drive.</source>
        <translation>Папка резервных копий должна быть указана полным путём от корня диска.</translation>
    </message>
    <message>
        <source>The backup folder is a file, not a folder. Choose another folder.</source>
        <translation>Указанная папка резервных копий является файлом, а не папкой. Выберите другую папку.</translation>
    </message>
    <message>
        <source>The backup folder cannot be created on the server. Choose another folder.</source>
        <translation>Не удаётся создать папку резервных копий на сервере. Выберите другую папку.</translation>
    </message>
    <message>
        <source>The server cannot write to the backup folder. Choose another folder.</source>
        <translation>Сервер не может записывать в папку резервных копий. Выберите другую папку.</translation>
    </message>
    <message>
        <source>The backup folder path is too long. Choose a shorter one.</source>
        <translation>Путь к папке резервных копий слишком длинный. Выберите более короткий.</translation>
    </message>
    <message>
        <source>The backup interval must be a whole number of hours, 0 or more.</source>
        <translation>Интервал резервного копирования должен быть целым числом часов, 0 или больше.</translation>
    </message>
    <message>
        <source>The file of this backup is missing on the server (moved or deleted), so it cannot be restored.</source>
        <translation>Файл этой резервной копии отсутствует на сервере (перемещён или удалён), поэтому её нельзя восстановить.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the backup may have been made all the same. Look for it in the backups list before exporting again.</source>
        <translation>Ответ сервера потерян, поэтому резервная копия могла быть всё же создана. Прежде чем экспортировать снова, найдите её в списке резервных копий.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being downloaded. The backup is kept on the server and shown in the backups list; export again to save a copy on this PC.</source>
        <translation>Соединение с сервером потеряно во время скачивания резервной копии. Копия хранится на сервере и показана в списке резервных копий; выполните экспорт снова, чтобы сохранить копию на этом ПК.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the restore may have started all the same. Wait a few minutes and check the patient data before restoring again.</source>
        <translation>Ответ сервера потерян, поэтому восстановление могло всё же начаться. Подождите несколько минут и проверьте данные пациентов, прежде чем восстанавливать снова.</translation>
    </message>
    <message>
        <source>This file is an incremental backup; restore a full backup.</source>
        <translation>Этот файл — инкрементная резервная копия; восстановите полную резервную копию.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the import may have started all the same. Wait a few minutes and check the patient data before importing again.</source>
        <translation>Ответ сервера потерян, поэтому импорт мог всё же начаться. Подождите несколько минут и проверьте данные пациентов, прежде чем импортировать снова.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the archive may have been started all the same. Look in the archive history before archiving again.</source>
        <translation>Ответ сервера потерян, поэтому архивация могла всё же начаться. Прежде чем архивировать снова, проверьте историю архивов.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being downloaded. The archive is kept on the server: download it again from the archive history.</source>
        <translation>Соединение с сервером потеряно во время скачивания архива. Архив хранится на сервере: скачайте его снова из истории архивов.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being made. Look in the backups list: once the server has made the backup, it is listed there. If the server was stopped or restarted meanwhile, the backup is listed as failed.</source>
        <translation>Соединение с сервером потеряно во время создания резервной копии. Проверьте список резервных копий: когда сервер создаст копию, она появится там. Если сервер тем временем был остановлен или перезапущен, копия будет отмечена в списке как неудачная.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being made. Look in the archive history: once the server has made the archive, it can be downloaded from there. If the server was stopped or restarted meanwhile, the archive was not made.</source>
        <translation>Соединение с сервером потеряно во время создания архива. Проверьте историю архивов: когда сервер создаст архив, его можно будет скачать оттуда. Если сервер тем временем был остановлен или перезапущен, архив не был создан.</translation>
    </message>
    <message>
        <source>The backup folder cannot be one of the server&apos;s own folders (its media files folder, or the folders it keeps for uploads, archives and a restore&apos;s work) or lie inside one. Choose another folder.</source>
        <translation>Папка резервных копий не может быть одной из собственных папок сервера (папкой его медиафайлов или папками, которые он ведёт для загрузок, архивов и работы восстановления) или находиться внутри одной из них. Выберите другую папку.</translation>
    </message>
</context>
<context>
    <name>BackupServiceDataSource</name>
    <message>
        <source>%1 months: %2 - %3</source>
        <translation>%1 мес.: %2 - %3</translation>
    </message>
    <message>
        <source>Before %1</source>
        <translation>До %1</translation>
    </message>
    <message>
        <source>Downloaded database backup is empty.</source>
        <translation>Скачанная резервная копия базы данных пуста.</translation>
    </message>
    <message>
        <source>Database backup verification failed; the incomplete file was discarded.</source>
        <translation>Ошибка проверки резервной копии базы данных; неполный файл удалён.</translation>
    </message>
    <message>
        <source>The selected backup target already exists.</source>
        <translation>Выбранный файл резервной копии уже существует.</translation>
    </message>
    <message>
        <source>Unable to save database backup to the selected directory.</source>
        <translation>Не удалось сохранить резервную копию базы данных в выбранную папку.</translation>
    </message>
    <message>
        <source>Archive verification failed. Please retry the download from archive history.</source>
        <translation>Ошибка проверки архива. Повторите скачивание из истории архивов.</translation>
    </message>
    <message>
        <source>The selected archive target already exists.</source>
        <translation>Выбранный файл архива уже существует.</translation>
    </message>
    <message>
        <source>Unable to save archive file to the selected directory.</source>
        <translation>Не удалось сохранить файл архива в выбранную папку.</translation>
    </message>
    <message>
        <source>The database backup could not be stored on this PC. %1</source>
        <translation>Не удалось сохранить резервную копию базы данных на этом ПК. %1</translation>
    </message>
    <message>
        <source>The archive could not be stored on this PC. %1</source>
        <translation>Не удалось сохранить архив на этом ПК. %1</translation>
    </message>
</context>
<context>
    <name>BindingAutoPromptService</name>
    <message>
        <source>Device Pairing</source>
        <translation>Сопряжение устройства</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: %3

Bind this device to this PC?</source>
        <translation>Изделие: %1
SSID / ID устройства: %2
Подключение: %3

Привязать это устройство к этому ПК?</translation>
    </message>
    <message>
        <source>NMB-100 Eye Imaging Camera</source>
        <translation>Камера для визуализации глаза NMB-100</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Привязать</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: Bluetooth

Bind this device to this PC?</source>
        <translation>Изделие: %1
SSID / ID устройства: %2
Подключение: Bluetooth

Привязать это устройство к этому ПК?</translation>
    </message>
    <message>
        <source>PLX-100 Pellix Lighting Module</source>
        <translation>Модуль освещения PLX-100 Pellix</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Привязка устройств</translation>
    </message>
    <message>
        <source>Device bound successfully.</source>
        <translation>Устройство успешно привязано.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Не удалось привязать устройство.</translation>
    </message>
</context>
<context>
    <name>BindingModuleHost</name>
    <message>
        <source>Device Binding</source>
        <translation>Привязка устройств</translation>
    </message>
    <message>
        <source>This NMB device does not provide a stable device ID. Update the device firmware before binding.</source>
        <translation>Это устройство NMB не передаёт постоянный ID устройства. Перед привязкой обновите прошивку устройства.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>К этому ПК уже привязано устройство этого типа. Сначала отвяжите его.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Не удалось привязать устройство.</translation>
    </message>
    <message>
        <source>Unbind Device</source>
        <translation>Отвязать устройство</translation>
    </message>
    <message>
        <source>Are you sure you want to unbind device &quot;%1&quot;?</source>
        <translation>Отвязать устройство «%1»?</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Отвязать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Не удалось отвязать устройство.</translation>
    </message>
</context>
<context>
    <name>BindingServiceDataSource</name>
    <message>
        <source>Another request is in progress. Please try again.</source>
        <translation>Выполняется другой запрос. Повторите попытку.</translation>
    </message>
    <message>
        <source>Failed to load bindings.</source>
        <translation>Не удалось загрузить привязки.</translation>
    </message>
    <message>
        <source>Failed to load devices.</source>
        <translation>Не удалось загрузить устройства.</translation>
    </message>
    <message>
        <source>Failed to query binding status.</source>
        <translation>Не удалось запросить состояние привязки.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Не удалось привязать устройство.</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Не удалось отвязать устройство.</translation>
    </message>
    <message>
        <source>Failed to update the last connected time.</source>
        <translation>Не удалось обновить время последнего подключения.</translation>
    </message>
</context>
<context>
    <name>BirthDateEdit</name>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>ГГГГ-ММ-ДД</translation>
    </message>
</context>
<context>
    <name>CableDataSyncWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Настройка синхронизации данных</translation>
    </message>
    <message>
        <source>Step 1</source>
        <translation>Шаг 1</translation>
    </message>
    <message>
        <source>Cable Data Sync (Android only)</source>
        <translation>Синхронизация по кабелю (только Android)</translation>
    </message>
    <message>
        <source>Sync data via USB cable
Suitable for unstable or no Wi-Fi network
The phone connects directly to the device</source>
        <translation>Синхронизация данных по USB-кабелю
Подходит при нестабильной сети Wi-Fi или её отсутствии
Телефон подключается напрямую к устройству</translation>
    </message>
    <message>
        <source>Cable Data Sync</source>
        <translation>Синхронизация по кабелю</translation>
    </message>
    <message>
        <source>Please turn on the device and connect it to the computer using the original data cable.</source>
        <translation>Включите устройство и подключите его к компьютеру оригинальным кабелем передачи данных.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CaptureCoordinator</name>
    <message>
        <source>Failed to prepare exam for capture.</source>
        <translation>Не удалось подготовить обследование к съёмке.</translation>
    </message>
    <message>
        <source>Failed to prepare exam for description.</source>
        <translation>Не удалось подготовить обследование к описанию.</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Нет материалов съёмки для сохранения.</translation>
    </message>
    <message>
        <source>The video could not be stored. Free some disk space and record it again.</source>
        <translation>Не удалось сохранить видео. Освободите место на диске и запишите его снова.</translation>
    </message>
</context>
<context>
    <name>CaptureLightCoordinator</name>
    <message>
        <source>White light is unavailable in Meibo mode.</source>
        <translation>Белый свет недоступен в режиме мейбографии.</translation>
    </message>
    <message>
        <source>PLX-100 Unavailable</source>
        <translation>PLX-100 недоступен</translation>
    </message>
</context>
<context>
    <name>CaptureLivePanel</name>
    <message>
        <source>Please bind the Nimbrel device before capture.</source>
        <translation>Перед съёмкой привяжите устройство Nimbrel.</translation>
    </message>
    <message>
        <source>The bound Nimbrel device is unavailable</source>
        <translation>Привязанное устройство Nimbrel недоступно</translation>
    </message>
    <message>
        <source>Nimbrel preview unavailable</source>
        <translation>Просмотр Nimbrel недоступен</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Просмотр недоступен</translation>
    </message>
    <message>
        <source>Video preview unavailable</source>
        <translation>Просмотр видео недоступен</translation>
    </message>
</context>
<context>
    <name>CaptureMediaDecoration</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>CapturePlxLightPolicy</name>
    <message>
        <source>Failed to connect to the PLX-100 lighting module. The infrared light cannot be turned on. Please turn on the PLX-100 and select Meibo mode again.</source>
        <translation>Не удалось подключиться к модулю освещения PLX-100. Инфракрасную подсветку включить невозможно. Включите PLX-100 и снова выберите режим мейбографии.</translation>
    </message>
</context>
<context>
    <name>CaptureSaveChoiceDialog</name>
    <message>
        <source>Image process</source>
        <translation>Обработка изображения</translation>
    </message>
    <message>
        <source>Save as new patient</source>
        <translation>Сохранить как нового пациента</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Сохранить для существующего пациента</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Отбросить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>CaptureSaveProgressDialog</name>
    <message>
        <source>Saving images</source>
        <translation>Сохранение изображений</translation>
    </message>
    <message>
        <source>Saving images...</source>
        <translation>Сохранение изображений...</translation>
    </message>
</context>
<context>
    <name>CaptureSessionMediaList</name>
    <message>
        <source>Captured image</source>
        <translation>Снимок</translation>
    </message>
</context>
<context>
    <name>CaptureUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>Удалить выбранные медиафайлы?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Для сохранения выберите степень.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Не удалось сохранить анализ. Повторите попытку.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Анализ успешно сохранён.</translation>
    </message>
    <message>
        <source>A Pellix lighting module is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Модуль освещения Pellix подключён, но не привязан к этому ПК.

Открыть «Привязка устройств», чтобы привязать его?</translation>
    </message>
    <message>
        <source>A Nimbrel camera and a Pellix lighting module are connected but not bound to this PC.

Open Device Binding to bind them?</source>
        <translation>Камера Nimbrel и модуль освещения Pellix подключены, но не привязаны к этому ПК.

Открыть «Привязка устройств», чтобы привязать их?</translation>
    </message>
    <message>
        <source>A Nimbrel camera is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Камера Nimbrel подключена, но не привязана к этому ПК.

Открыть «Привязка устройств», чтобы привязать её?</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Привязка устройств</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Привязать</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Запись видео</translation>
    </message>
    <message>
        <source>The video could not be recorded. Check the live picture of the camera and record again.</source>
        <translation>Не удалось записать видео. Проверьте изображение камеры в реальном времени и повторите запись.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the recording for %1 started at %2. The recording was ended; the video up to then is stored.</source>
        <translation>Изображение камеры пропало во время записи, начатой в %2 (пациент: %1). Запись остановлена; видео до этого момента сохранено.</translation>
    </message>
    <message>
        <source>Capture Image</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>The still could not be taken: the camera is not connected or does not answer. Check the camera&apos;s connection and try again.</source>
        <translation>Не удалось сделать снимок: камера не подключена или не отвечает. Проверьте подключение камеры и повторите попытку.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the quick capture&apos;s recording started at %1. The recording was ended; the video up to then is stored.</source>
        <translation>Изображение камеры пропало во время записи быстрой съёмки, начатой в %1. Запись остановлена; видео до этого момента сохранено.</translation>
    </message>
    <message>
        <source>The still could not be stored on this PC&apos;s disk. Free some disk space and take it again.</source>
        <translation>Не удалось сохранить снимок на диске этого ПК. Освободите место на диске и сделайте снимок снова.</translation>
    </message>
    <message>
        <source>The video could not be stored on this PC&apos;s disk. Free some disk space and record it again.</source>
        <translation>Не удалось сохранить видео на диске этого ПК. Освободите место на диске и запишите его снова.</translation>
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
        <translation>Громкость</translation>
    </message>
    <message>
        <source>TBUT:</source>
        <translation>TBUT:</translation>
    </message>
    <message>
        <source>%1S</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Переместить</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Стрелка</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Прямоугольник</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Эллипс</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Карандаш</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Измерение</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Линия</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>MeiboScale</source>
        <translation>Мейбо-оценка</translation>
    </message>
    <message>
        <source>Sync compare views</source>
        <translation>Синхронизировать виды сравнения</translation>
    </message>
    <message>
        <source>1x1 compare</source>
        <translation>Сравнение 1x1</translation>
    </message>
    <message>
        <source>2x2 compare</source>
        <translation>Сравнение 2x2</translation>
    </message>
    <message>
        <source>Compare tools</source>
        <translation>Инструменты сравнения</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Recording stopped because the maximum duration of %1 minutes was reached.</source>
        <translation>Запись остановлена: достигнута максимальная длительность %1 мин.</translation>
    </message>
    <message>
        <source>Re-Scale!</source>
        <translation>Переоценить!</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Выбор цвета</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Нижнее</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Верхнее</translation>
    </message>
    <message>
        <source>Slit</source>
        <translation>Щелевое</translation>
    </message>
    <message>
        <source>Diffusion</source>
        <translation>Диффузное</translation>
    </message>
    <message>
        <source>Meibo</source>
        <translation>Мейбо</translation>
    </message>
</context>
<context>
    <name>ClinicPatientHeaderController</name>
    <message>
        <source>Female</source>
        <translation>Женский</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Мужской</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Не указан</translation>
    </message>
</context>
<context>
    <name>ClinicPopupOrchestrator</name>
    <message>
        <source>Info</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Save the capture to a patient before adding it to favorites.</source>
        <translation>Перед добавлением в избранное сохраните съёмку в карту пациента.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Удалить этот случай из списка избранного?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>All data under this examination will be deleted permanently. Make sure you want to continue deleting?</source>
        <translation>Все данные этого обследования будут удалены безвозвратно. Продолжить удаление?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Please select a patient first.</source>
        <translation>Сначала выберите пациента.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>There is no progression data.</source>
        <translation>Нет данных динамики.</translation>
    </message>
    <message>
        <source>There is no exam image to print.</source>
        <translation>Нет изображения обследования для печати.</translation>
    </message>
</context>
<context>
    <name>ClinicQuickCaptureFlow</name>
    <message>
        <source>Info</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Нет материалов съёмки для сохранения.</translation>
    </message>
</context>
<context>
    <name>ClinicView</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Device connection failed</source>
        <translation>Ошибка подключения устройства</translation>
    </message>
    <message>
        <source>Please try again after connecting Nimbrel.</source>
        <translation>Подключите Nimbrel и повторите попытку.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Failed to save capture content. Please retry before leaving.</source>
        <translation>Не удалось сохранить материалы съёмки. Повторите попытку, прежде чем уйти.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Failed to load patient detail</source>
        <translation>Не удалось загрузить сведения о пациенте</translation>
    </message>
    <message>
        <source>Patient screen: no additional display</source>
        <translation>Экран пациента: нет дополнительного дисплея</translation>
    </message>
    <message>
        <source>Patient screen: available, sync off</source>
        <translation>Экран пациента: доступен, синхр. выкл.</translation>
    </message>
    <message>
        <source>Patient screen: syncing</source>
        <translation>Экран пациента: синхронизация</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Экран пациента</translation>
    </message>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>Экран пациента недоступен.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Возраст</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Пол</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Мужской</translation>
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
        <translation>Обучение пациента</translation>
    </message>
    <message>
        <source>Patient screen</source>
        <translation>Экран пациента</translation>
    </message>
    <message>
        <source>Edit patient</source>
        <translation>Изменить пациента</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Сохранить для существующего пациента</translation>
    </message>
    <message>
        <source>Save to new patient</source>
        <translation>Сохранить как нового пациента</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Отбросить</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>New examination</source>
        <translation>Новое обследование</translation>
    </message>
    <message>
        <source>Exam list</source>
        <translation>Список обследований</translation>
    </message>
    <message>
        <source>Text diagnosis</source>
        <translation>Текстовое заключение</translation>
    </message>
    <message>
        <source>Voice diagnosis</source>
        <translation>Голосовое заключение</translation>
    </message>
    <message>
        <source>TBUT progression</source>
        <translation>Динамика TBUT</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Use the arrow keys: ← or ↑ for the previous page, → or ↓ for the next page.</source>
        <translation>Используйте клавиши со стрелками: ← или ↑ — предыдущая страница, → или ↓ — следующая страница.</translation>
    </message>
    <message>
        <source>Patient closed</source>
        <translation>Пациент закрыт</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, and the patient that was open is not in them. The patient has been closed.</source>
        <translation>Данные сервера были заменены, и открытого пациента в них нет. Пациент закрыт.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>This exam no longer exists. The text conclusion typed for it was not kept.</source>
        <translation>Это обследование больше не существует. Введённое для него текстовое заключение не сохранено.</translation>
    </message>
</context>
<context>
    <name>CommonAudioManager</name>
    <message>
        <source>Speaker is unavailable</source>
        <translation>Динамик недоступен</translation>
    </message>
    <message>
        <source>Selected speaker is unavailable</source>
        <translation>Выбранный динамик недоступен</translation>
    </message>
    <message>
        <source>Cannot open speaker test audio</source>
        <translation>Не удалось открыть тестовый звук динамика</translation>
    </message>
    <message>
        <source>Cannot start speaker test</source>
        <translation>Не удалось запустить тест динамика</translation>
    </message>
</context>
<context>
    <name>CommonExamList</name>
    <message>
        <source>Select all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>CommonMessageBox</name>
    <message>
        <source>Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Отбросить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupModuleHost</name>
    <message>
        <source>Select Export Directory</source>
        <translation>Выберите папку для экспорта</translation>
    </message>
    <message>
        <source>Select Import File</source>
        <translation>Выберите файл для импорта</translation>
    </message>
    <message>
        <source>Backup Files (*.zip *.qrdb);;All Files (*.*)</source>
        <translation>Файлы резервных копий (*.zip *.qrdb);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>Import Database</source>
        <translation>Импорт базы данных</translation>
    </message>
    <message>
        <source>Import pre-check failed. The backup must be a non-empty file and the database directory must be writable with at least %1 free (%2 available).</source>
        <translation>Предварительная проверка импорта не пройдена. Резервная копия должна быть непустым файлом, а папка базы данных должна быть доступна для записи и иметь не менее %1 свободного места (доступно %2).</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Capacity check passed: %1 available, approximately %2 required. The imported data will overwrite the existing database. Continue?</source>
        <translation>Проверка объёма пройдена: доступно %1, требуется около %2. Импортированные данные заменят существующую базу данных. Продолжить?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Restarting QuorServer...</source>
        <translation>Перезапуск QuorServer...</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Эта рабочая станция не установлена как сервер, поэтому QuorServer здесь не запускался. Перезапустите QuorServer на компьютере-сервере, прежде чем снова входить в систему, иначе вход по-прежнему будет невозможен.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Не удалось перезапустить QuorServer, он не может обрабатывать запросы. Перезапустите его вручную, прежде чем снова входить в систему, иначе вход по-прежнему будет невозможен.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>Перезапустить QuorServer</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>База данных успешно восстановлена! Перезапустить Tessara?</translation>
    </message>
    <message>
        <source>The database import did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>Импорт базы данных не завершён, QuorServer перезапущен. Перезапустить Tessara?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Перезапустить Tessara</translation>
    </message>
    <message>
        <source>Old version data migration</source>
        <translation>Перенос данных старой версии</translation>
    </message>
    <message>
        <source>The old data in %1 will be migrated into %2. Migration clears current business data and imports the old data; the original directory is kept unchanged. Close the old Tessara / QuorServer before starting. Continue?</source>
        <translation>Старые данные из %1 будут перенесены в %2. При переносе текущие рабочие данные удаляются и импортируются старые данные; исходная папка остаётся без изменений. Перед началом закройте старую версию Tessara / QuorServer. Продолжить?</translation>
    </message>
    <message>
        <source>Tessara is migrating the old database to newest version...</source>
        <translation>Tessara переносит старую базу данных в новейшую версию...</translation>
    </message>
    <message>
        <source>Tessara is packing the old database %1%...</source>
        <translation>Tessara упаковывает старую базу данных %1&#xa0;%...</translation>
    </message>
    <message>
        <source>Import completed, but its local migration record could not be saved.</source>
        <translation>Импорт завершён, но не удалось сохранить локальную запись о переносе.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>База данных успешно восстановлена!</translation>
    </message>
    <message>
        <source>Data migration failed. Please try again later.</source>
        <translation>Ошибка переноса данных. Повторите попытку позже.</translation>
    </message>
    <message>
        <source>The imported data will overwrite the existing database. Continue?</source>
        <translation>Импортированные данные заменят существующую базу данных. Продолжить?</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupProgress</name>
    <message>
        <source>Restore database</source>
        <translation>Восстановление базы данных</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Restoring &apos;%1&apos;. Please wait... This 
process may take several minutes.</source>
        <translation>Восстановление «%1». Подождите... Этот 
процесс может занять несколько минут.</translation>
    </message>
    <message>
        <source>Backup restoration completed successfully.</source>
        <translation>Восстановление из резервной копии успешно завершено.</translation>
    </message>
    <message>
        <source>Backup restoration failed.</source>
        <translation>Ошибка восстановления из резервной копии.</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>База данных успешно восстановлена! Перезапустить Tessara?</translation>
    </message>
    <message>
        <source>The database restore did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>Восстановление базы данных не завершено, QuorServer перезапущен. Перезапустить Tessara?</translation>
    </message>
    <message>
        <source>The database restore status could not be confirmed, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>Не удалось подтвердить состояние восстановления базы данных, QuorServer перезапущен. Перезапустить Tessara?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Перезапустить Tessara</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Эта рабочая станция не установлена как сервер, поэтому QuorServer здесь не запускался. Перезапустите QuorServer на компьютере-сервере, прежде чем снова входить в систему, иначе вход по-прежнему будет невозможен.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Не удалось перезапустить QuorServer, он не может обрабатывать запросы. Перезапустите его вручную, прежде чем снова входить в систему, иначе вход по-прежнему будет невозможен.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>Перезапустить QuorServer</translation>
    </message>
</context>
<context>
    <name>DatabaseManagerWidget</name>
    <message>
        <source>Database</source>
        <translation>База данных</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Database storage</source>
        <translation>Хранилище базы данных</translation>
    </message>
    <message>
        <source>Database backup</source>
        <translation>Резервное копирование</translation>
    </message>
    <message>
        <source>Database transfer</source>
        <translation>Перенос базы данных</translation>
    </message>
    <message>
        <source>Database archive</source>
        <translation>Архив базы данных</translation>
    </message>
    <message>
        <source>Database storage path</source>
        <translation>Путь хранения базы данных</translation>
    </message>
    <message>
        <source>Select the folder</source>
        <translation>Выберите папку</translation>
    </message>
    <message>
        <source>Automatic database backup storage path</source>
        <translation>Путь хранения автоматических резервных копий</translation>
    </message>
    <message>
        <source>Loading automatic backup settings...</source>
        <translation>Загрузка настроек автоматического резервного копирования...</translation>
    </message>
    <message>
        <source>*This release creates and restores full backups only.</source>
        <translation>*В этой версии создаются и восстанавливаются только полные резервные копии.</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source>Backup name</source>
        <translation>Имя копии</translation>
    </message>
    <message>
        <source>Backup type</source>
        <translation>Тип копии</translation>
    </message>
    <message>
        <source>Create time</source>
        <translation>Создано</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Export database</source>
        <translation>Экспорт базы данных</translation>
    </message>
    <message>
        <source>Import database</source>
        <translation>Импорт базы данных</translation>
    </message>
    <message>
        <source>Create Archive</source>
        <translation>Создать архив</translation>
    </message>
    <message>
        <source>Archive examinations older than:</source>
        <translation>Архивировать обследования старше:</translation>
    </message>
    <message>
        <source>24 months</source>
        <translation>24 месяца</translation>
    </message>
    <message>
        <source>36 months</source>
        <translation>36 месяцев</translation>
    </message>
    <message>
        <source>60 months</source>
        <translation>60 месяцев</translation>
    </message>
    <message>
        <source>Archive location</source>
        <translation>Расположение архива</translation>
    </message>
    <message>
        <source>Analyzing archive data...</source>
        <translation>Анализ данных для архивации...</translation>
    </message>
    <message>
        <source>Scanning examinations</source>
        <translation>Поиск обследований</translation>
    </message>
    <message>
        <source>Calculating archive size</source>
        <translation>Расчёт размера архива</translation>
    </message>
    <message>
        <source>Generating archive information</source>
        <translation>Формирование сведений об архиве</translation>
    </message>
    <message>
        <source>Checking storage location</source>
        <translation>Проверка места хранения</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Архивировать</translation>
    </message>
    <message>
        <source>Archive History</source>
        <translation>История архивов</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>Exams</source>
        <translation>Обсл.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Database Manager</source>
        <translation>Управление базой данных</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>Операция не выполнена.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Default backups directory next to the database</source>
        <translation>Папка резервных копий по умолчанию рядом с базой данных</translation>
    </message>
    <message>
        <source>Select backup directory</source>
        <translation>Выберите папку резервных копий</translation>
    </message>
    <message>
        <source>Select database directory</source>
        <translation>Выберите папку базы данных</translation>
    </message>
    <message>
        <source>Preparing to copy database...</source>
        <translation>Подготовка к копированию базы данных...</translation>
    </message>
    <message>
        <source>Database transfer successfully</source>
        <translation>База данных успешно перенесена</translation>
    </message>
    <message>
        <source>Database transfer failed</source>
        <translation>Ошибка переноса базы данных</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Полная</translation>
    </message>
    <message>
        <source>Incremental (not restorable)</source>
        <translation>Инкрементная (не восстанавливается)</translation>
    </message>
    <message>
        <source>Restore backup</source>
        <translation>Восстановить копию</translation>
    </message>
    <message>
        <source>Incremental backups cannot be restored in this release.</source>
        <translation>В этой версии инкрементные резервные копии восстановить нельзя.</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Восстановление резервной копии</translation>
    </message>
    <message>
        <source>Restore pre-check failed. Required space: %1; available space: %2. The target database directory must be writable and have enough free space.</source>
        <translation>Предварительная проверка восстановления не пройдена. Требуется места: %1; доступно: %2. Целевая папка базы данных должна быть доступна для записи и иметь достаточно свободного места.</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Capacity check: sufficient (%2 available, approximately %3 required).
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>Восстановить резервную копию «%1»?
Проверка объёма: достаточно (доступно %2, требуется около %3).
Обратите внимание: все существующие данные будут перезаписаны. Восстановление может занять несколько минут.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>No examinations are available for archiving</source>
        <translation>Нет обследований для архивации</translation>
    </message>
    <message>
        <source>Archive examinations before: %1</source>
        <translation>Архивировать обследования до: %1</translation>
    </message>
    <message>
        <source>Analysis complete</source>
        <translation>Анализ завершён</translation>
    </message>
    <message>
        <source>No examinations are available for archiving.</source>
        <translation>Нет обследований для архивации.</translation>
    </message>
    <message>
        <source>Select archive directory</source>
        <translation>Выберите папку архива</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Архивировать</translation>
    </message>
    <message>
        <source>Please select an archive location.</source>
        <translation>Выберите расположение архива.</translation>
    </message>
    <message>
        <source>Archive failed. Please close and try again.</source>
        <translation>Ошибка архивации. Закройте окно и повторите попытку.</translation>
    </message>
    <message>
        <source>Open archive folder</source>
        <translation>Открыть папку архива</translation>
    </message>
    <message>
        <source>Retry archive download</source>
        <translation>Повторить скачивание архива</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Показать пароль</translation>
    </message>
    <message>
        <source>Copy password</source>
        <translation>Копировать пароль</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Скрыть пароль</translation>
    </message>
    <message>
        <source>Database files copy is in progress, please wait…</source>
        <translation>Копирование файлов базы данных, подождите…</translation>
    </message>
    <message>
        <source>; failed to restart the original database service</source>
        <translation>; не удалось перезапустить исходную службу базы данных</translation>
    </message>
    <message>
        <source>The source database directory is empty</source>
        <translation>Исходная папка базы данных пуста</translation>
    </message>
    <message>
        <source>Failed to stop the database service</source>
        <translation>Не удалось остановить службу базы данных</translation>
    </message>
    <message>
        <source>Counting files...</source>
        <translation>Подсчёт файлов...</translation>
    </message>
    <message>
        <source>Failed to create target database directory</source>
        <translation>Не удалось создать целевую папку базы данных</translation>
    </message>
    <message>
        <source>Failed to copy database file: %1</source>
        <translation>Не удалось скопировать файл базы данных: %1</translation>
    </message>
    <message>
        <source>Database verification failed after copying</source>
        <translation>Ошибка проверки базы данных после копирования</translation>
    </message>
    <message>
        <source>Failed to start the database service with the new path</source>
        <translation>Не удалось запустить службу базы данных с новым путём</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Выполняется</translation>
    </message>
    <message>
        <source>The backup failed.</source>
        <translation>Резервное копирование не удалось.</translation>
    </message>
    <message>
        <source>Only a completed backup can be restored.</source>
        <translation>Восстановить можно только завершённую резервную копию.</translation>
    </message>
    <message>
        <source>The archive was saved to %1</source>
        <translation>Архив сохранён в %1</translation>
    </message>
    <message>
        <source>The archive download failed.</source>
        <translation>Не удалось скачать архив.</translation>
    </message>
    <message>
        <source>The database is kept on the server PC; it can be moved there only.</source>
        <translation>База данных хранится на ПК-сервере; переместить её можно только там.</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 ГБ</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 МБ</translation>
    </message>
    <message>
        <source>%1 B</source>
        <translation>%1 Б</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 КБ</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>Восстановить резервную копию «%1»?
Обратите внимание: все существующие данные будут перезаписаны. Восстановление может занять несколько минут.</translation>
    </message>
</context>
<context>
    <name>DeviceBindingWidget</name>
    <message>
        <source>Device Binding</source>
        <translation>Привязка устройств</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Manage devices bound to this Tessara. Bound devices will be connected automatically when available.</source>
        <translation>Управление устройствами, привязанными к этой системе Tessara. Привязанные устройства подключаются автоматически, когда они доступны.</translation>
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
        <translation>Доступные устройства</translation>
    </message>
    <message>
        <source>Device SSID</source>
        <translation>SSID устройства</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Last connected</source>
        <translation>Последнее подключение</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>No device available</source>
        <translation>Нет доступных устройств</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Доступно</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Недоступно</translation>
    </message>
    <message>
        <source>Bound</source>
        <translation>Привязано</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Отвязать</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Привязать</translation>
    </message>
</context>
<context>
    <name>DeviceFirmwareInfo</name>
    <message>
        <source>Unknown Device</source>
        <translation>Неизвестное устройство</translation>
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
        <translation>Настройка синхронизации данных</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Please unplug the device and restart it. The power indicator will flash rapidly for about 20 seconds during Wi-Fi setup. Afterward, a network named “%1” will become visible in your phone’s Wi-Fi list. To use the &quot;Cable Data Sync.&quot; mode, connect to this network and enter the password: %2.</source>
        <translation>Отключите устройство и перезапустите его. Во время настройки Wi-Fi индикатор питания около 20 секунд часто мигает. После этого в списке Wi-Fi вашего телефона появится сеть «%1». Чтобы использовать режим «Синхронизация по кабелю», подключитесь к этой сети и введите пароль: %2.</translation>
    </message>
</context>
<context>
    <name>DeviceWifiMessage</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Настройка синхронизации данных</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Выполняется настройка синхронизации данных, подождите...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>DeviceWifiResetWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Настройка синхронизации данных</translation>
    </message>
    <message>
        <source>Step 2</source>
        <translation>Шаг 2</translation>
    </message>
    <message>
        <source>Please select the device to be used out of the office</source>
        <translation>Выберите устройство, которое будет использоваться вне клиники</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>Выполняется настройка синхронизации данных, подождите...</translation>
    </message>
    <message>
        <source>Unsupported device</source>
        <translation>Неподдерживаемое устройство</translation>
    </message>
    <message>
        <source>Data Sync Setting succeeded. Please restart the device and Tessara App in the phone.</source>
        <translation>Синхронизация данных настроена. Перезапустите устройство и приложение Tessara на телефоне.</translation>
    </message>
    <message>
        <source>Data Sync Setting timeout. Please try again.</source>
        <translation>Истекло время ожидания настройки синхронизации данных. Повторите попытку.</translation>
    </message>
    <message>
        <source>Tessara is transferring the “Cable Data Sync configuration to the device. Please wait...</source>
        <translation>Tessara передаёт на устройство конфигурацию «Синхронизация по кабелю». Подождите...</translation>
    </message>
    <message>
        <source>Failed to transfer the “Cable Data Sync configuration to the device. Please try again.</source>
        <translation>Не удалось передать на устройство конфигурацию «Синхронизация по кабелю». Повторите попытку.</translation>
    </message>
    <message>
        <source>The device refused to switch to its own network.</source>
        <translation>Устройство отказалось переключиться на собственную сеть.</translation>
    </message>
    <message>
        <source>The device did not answer on the network.</source>
        <translation>Устройство не ответило в сети.</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>Устройство ответило ошибкой %1.</translation>
    </message>
    <message>
        <source>Data Sync Setting failed: %1 Please try again.</source>
        <translation>Не удалось настроить синхронизацию данных: %1 Повторите попытку.</translation>
    </message>
    <message>
        <source>its Wi-Fi service (NetworkManager) is not running</source>
        <translation>его служба Wi-Fi (NetworkManager) не запущена</translation>
    </message>
    <message>
        <source>no Wi-Fi adapter was found</source>
        <translation>адаптер Wi-Fi не найден</translation>
    </message>
    <message>
        <source>its Wi-Fi adapter is switched off or not managed by the system</source>
        <translation>его адаптер Wi-Fi выключен или не управляется системой</translation>
    </message>
    <message>
        <source>This PC has no usable Wi-Fi adapter: %1. The device cannot be set up over the network; use Cable Data Sync instead, with the device connected to this PC by its USB cable.</source>
        <translation>На этом ПК нет пригодного адаптера Wi-Fi: %1. Устройство нельзя настроить по сети; используйте вместо этого «Синхронизация по кабелю», подключив устройство к этому ПК его USB-кабелем.</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateEditor</name>
    <message>
        <source>Diagnostic Template</source>
        <translation>Шаблон диагноза</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>Тип диагноза</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Код</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateList</name>
    <message>
        <source>Code</source>
        <translation>Код</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>Тип диагноза</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Diagnostic Template List</source>
        <translation>Список шаблонов диагнозов</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>search code,type,description</source>
        <translation>поиск по коду, типу, описанию</translation>
    </message>
    <message>
        <source>New template</source>
        <translation>Новый шаблон</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Следующая страница</translation>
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
        <translation>(пусто)</translation>
    </message>
    <message>
        <source>Changed on another workstation</source>
        <translation>Изменено на другом рабочем месте</translation>
    </message>
    <message>
        <source>Another workstation saved a change while you were editing. Choose what to keep.</source>
        <translation>Другое рабочее место сохранило изменение, пока вы редактировали. Выберите, что сохранить.</translation>
    </message>
    <message>
        <source>Other workstation</source>
        <translation>Другое рабочее место</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ваш вариант</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Оставить мой</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Принять другой</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Оставить оба</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>EducationCatalogDialog</name>
    <message>
        <source>No education materials.</source>
        <translation>Нет обучающих материалов.</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Patient Education</source>
        <translation>Обучение пациента</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Dry Eye</source>
        <translation>Сухой глаз</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Файл временно недоступен</translation>
    </message>
</context>
<context>
    <name>EducationContinueBar</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
</context>
<context>
    <name>EducationCoordinator</name>
    <message>
        <source>Patient Education</source>
        <translation>Обучение пациента</translation>
    </message>
    <message>
        <source>The Patient Education catalog could not be loaded. Please check the server connection.</source>
        <translation>Не удалось загрузить каталог обучения пациента. Проверьте подключение к серверу.</translation>
    </message>
    <message>
        <source>Please upgrade the local server to view the Patient Education catalog.</source>
        <translation>Чтобы просмотреть каталог обучения пациента, обновите локальный сервер.</translation>
    </message>
    <message>
        <source>The cached Patient Education catalog is shown. Upgrade the local server to refresh it.</source>
        <translation>Показан сохранённый каталог обучения пациента. Обновите локальный сервер, чтобы получить актуальный каталог.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Файл временно недоступен</translation>
    </message>
</context>
<context>
    <name>EducationCoverPage</name>
    <message>
        <source>Patient name</source>
        <translation>ФИО пациента</translation>
    </message>
    <message>
        <source>Examination date</source>
        <translation>Дата</translation>
    </message>
</context>
<context>
    <name>EducationPhotoLoader</name>
    <message>
        <source>The selected photos are invalid. Please select them again.</source>
        <translation>Выбранные фотографии недействительны. Выберите их снова.</translation>
    </message>
    <message>
        <source>Unable to load photo: %1</source>
        <translation>Не удалось загрузить фотографию: %1</translation>
    </message>
</context>
<context>
    <name>EducationPhotoPageWidget</name>
    <message>
        <source>Right Eye</source>
        <translation>Правый глаз</translation>
    </message>
    <message>
        <source>Left Eye</source>
        <translation>Левый глаз</translation>
    </message>
</context>
<context>
    <name>EducationPresentation</name>
    <message>
        <source>The Patient Education template is incompatible. Please update the content.</source>
        <translation>Шаблон обучения пациента несовместим. Обновите содержимое.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Файл временно недоступен</translation>
    </message>
</context>
<context>
    <name>EducationSelection</name>
    <message>
        <source>The patient has changed. Please open Patient Education again.</source>
        <translation>Пациент изменился. Откройте «Обучение пациента» снова.</translation>
    </message>
    <message>
        <source>The selected photos do not match the current patient. Please select them again.</source>
        <translation>Выбранные фотографии не относятся к текущему пациенту. Выберите их снова.</translation>
    </message>
    <message>
        <source>Please correct the examination date for photo: %1</source>
        <translation>Исправьте дату обследования для фотографии: %1</translation>
    </message>
</context>
<context>
    <name>EducationViewerWidget</name>
    <message>
        <source>Unable to display the selected content. Please open Patient Education again.</source>
        <translation>Не удалось показать выбранное содержимое. Откройте «Обучение пациента» снова.</translation>
    </message>
    <message>
        <source>Preparing Patient Education...</source>
        <translation>Подготовка обучения пациента...</translation>
    </message>
</context>
<context>
    <name>ExamAudioDescription</name>
    <message>
        <source>Audio Description</source>
        <translation>Голосовое описание</translation>
    </message>
    <message>
        <source>%1
Active microphone: %2
Continue?</source>
        <translation>%1
Активный микрофон: %2
Продолжить?</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Микрофон</translation>
    </message>
    <message>
        <source>Failed to start audio recording. Please check your microphone settings.</source>
        <translation>Не удалось начать аудиозапись. Проверьте настройки микрофона.</translation>
    </message>
    <message>
        <source>Recording Error</source>
        <translation>Ошибка записи</translation>
    </message>
    <message>
        <source>Audio recording failed: %1</source>
        <translation>Ошибка аудиозаписи: %1</translation>
    </message>
    <message>
        <source>Recording interrupted</source>
        <translation>Запись прервана</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>Начать запись</translation>
    </message>
    <message>
        <source>click microphone to start audio recording</source>
        <translation>нажмите на микрофон, чтобы начать аудиозапись</translation>
    </message>
    <message>
        <source>Delete Audio</source>
        <translation>Удалить аудиозапись</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this audio file?</source>
        <translation>Удалить этот аудиофайл?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The microphone&apos;s sound was interrupted, and the recording ended. What was recorded is not kept. Record the note again.</source>
        <translation>Звук с микрофона прервался, и запись остановлена. Записанное не сохраняется. Запишите заметку заново.</translation>
    </message>
</context>
<context>
    <name>ExamCoordinator</name>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Failed to import images.</source>
        <translation>Не удалось импортировать изображения.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Failed to save media file.</source>
        <translation>Не удалось сохранить медиафайл.</translation>
    </message>
    <message>
        <source>Exam use cases are unavailable</source>
        <translation>Функции обследования недоступны</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Пациент не указан</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Failed to save the text conclusion. Please try again.</source>
        <translation>Не удалось сохранить текстовое заключение. Повторите попытку.</translation>
    </message>
    <message>
        <source>Failed to save the audio conclusion. Please try again.</source>
        <translation>Не удалось сохранить голосовое заключение. Повторите попытку.</translation>
    </message>
    <message>
        <source>Failed to save the change. Please try again.</source>
        <translation>Не удалось сохранить изменение. Повторите попытку.</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Не удалось сохранить анализ. Повторите попытку.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Анализ успешно сохранён.</translation>
    </message>
    <message>
        <source>This historical result cannot be updated without its clean render source. Please analyze the original image again and save a new result.</source>
        <translation>Этот прежний результат нельзя обновить без исходного необработанного изображения. Повторно проанализируйте исходное изображение и сохраните новый результат.</translation>
    </message>
    <message>
        <source>Failed to download the clean render source. Please try again.</source>
        <translation>Не удалось скачать исходное необработанное изображение. Повторите попытку.</translation>
    </message>
</context>
<context>
    <name>ExamDescription</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Diabetes mellitus</source>
        <translation>Сахарный диабет</translation>
    </message>
    <message>
        <source>Degeneration of macula and posterior pole</source>
        <translation>Дегенерация макулы и заднего полюса</translation>
    </message>
    <message>
        <source>Save current description as a diagnostic template</source>
        <translation>Сохранить текущее описание как шаблон диагноза</translation>
    </message>
    <message>
        <source>Select Template</source>
        <translation>Выбрать шаблон</translation>
    </message>
</context>
<context>
    <name>ExamDeviceSelector</name>
    <message>
        <source>Device select</source>
        <translation>Выбор устройства</translation>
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
        <translation>Форма</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Описание избранного</translation>
    </message>
    <message>
        <source>Please enter a brief description for this favorite.</source>
        <translation>Введите краткое описание для этого элемента избранного.</translation>
    </message>
    <message>
        <source>Favorites description %1</source>
        <translation>Описание избранного %1</translation>
    </message>
</context>
<context>
    <name>ExamHeaderText</name>
    <message>
        <source>Device: %1</source>
        <translation>Устройство: %1</translation>
    </message>
</context>
<context>
    <name>ExamImageViewer</name>
    <message>
        <source>Examine on: %1</source>
        <translation>Дата обследования: %1</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Просмотр недоступен</translation>
    </message>
</context>
<context>
    <name>ExamMediaSession</name>
    <message>
        <source>This historical result cannot be updated without its clean render source.</source>
        <translation>Этот прежний результат нельзя обновить без исходного необработанного изображения.</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Для сохранения выберите степень.</translation>
    </message>
</context>
<context>
    <name>ExamMediaViewer</name>
    <message>
        <source>No images available</source>
        <translation>Нет изображений</translation>
    </message>
</context>
<context>
    <name>ExamTbutReport</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Сохранить PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>Отчёт о динамике TBUT</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportFirstPage</name>
    <message>
        <source>Female</source>
        <translation>Женский</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Мужской</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Не указан</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>Отчёт о динамике TBUT</translation>
    </message>
    <message>
        <source>TBUT Progression</source>
        <translation>Динамика TBUT</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>ФИО</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Пол</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Возраст</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Дата обследования</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportPage</name>
    <message>
        <source>OS(L)</source>
        <translation>OS(Л)</translation>
    </message>
    <message>
        <source>OD(R)</source>
        <translation>OD(П)</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Дата отчёта: %1</translation>
    </message>
    <message>
        <source>TBUT(S)</source>
        <translation>TBUT (с)</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Дата обследования</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportViewer</name>
    <message>
        <source>Generating PDF</source>
        <translation>Создание PDF</translation>
    </message>
    <message>
        <source>Preparing document for export...</source>
        <translation>Подготовка документа к экспорту...</translation>
    </message>
    <message>
        <source>Rendering page %1 of %2...</source>
        <translation>Отрисовка страницы %1 из %2...</translation>
    </message>
    <message>
        <source>PDF generation completed!</source>
        <translation>PDF успешно создан!</translation>
    </message>
    <message>
        <source>PDF generation failed!</source>
        <translation>Ошибка создания PDF!</translation>
    </message>
</context>
<context>
    <name>ExamUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>Удалить выбранные медиафайлы?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Select an exam before importing media.</source>
        <translation>Перед импортом медиафайлов выберите обследование.</translation>
    </message>
    <message>
        <source>Import Media</source>
        <translation>Импорт медиафайлов</translation>
    </message>
    <message>
        <source>Media (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</source>
        <translation>Медиафайлы (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</translation>
    </message>
    <message>
        <source>Choose Download Folder</source>
        <translation>Выберите папку для скачивания</translation>
    </message>
</context>
<context>
    <name>ExamVideoViewer</name>
    <message>
        <source>Preview unavailable</source>
        <translation>Просмотр недоступен</translation>
    </message>
</context>
<context>
    <name>ExamnationList</name>
    <message>
        <source>Examinations</source>
        <translation>Обследования</translation>
    </message>
</context>
<context>
    <name>ExamnationListDelegate</name>
    <message>
        <source>Device: %1</source>
        <translation>Устройство: %1</translation>
    </message>
</context>
<context>
    <name>EyelidGradePanel</name>
    <message>
        <source>Grade 0 ≈0%</source>
        <translation>Степень 0 ≈0&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 1 1%~≤25%</source>
        <translation>Степень 1 1&#xa0;%~≤25&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 2 26%~50%</source>
        <translation>Степень 2 26&#xa0;%~50&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 3 51%~75%</source>
        <translation>Степень 3 51&#xa0;%~75&#xa0;%</translation>
    </message>
    <message>
        <source>Grade 4 &gt;75%</source>
        <translation>Степень 4 &gt;75&#xa0;%</translation>
    </message>
    <message>
        <source>Confirm Grade</source>
        <translation>Подтвердить степень</translation>
    </message>
    <message>
        <source>Save Analysis</source>
        <translation>Сохранить анализ</translation>
    </message>
    <message>
        <source>Select Grade</source>
        <translation>Выбрать степень</translation>
    </message>
    <message>
        <source>Grade %1</source>
        <translation>Степень %1</translation>
    </message>
    <message>
        <source>Show grading reference</source>
        <translation>Показать шкалу оценки</translation>
    </message>
    <message>
        <source>Hide grading reference</source>
        <translation>Скрыть шкалу оценки</translation>
    </message>
</context>
<context>
    <name>FavoriteCoordinator</name>
    <message>
        <source>Favorite operation is unavailable</source>
        <translation>Операции с избранным недоступны</translation>
    </message>
</context>
<context>
    <name>FavoriteListServiceDataSource</name>
    <message>
        <source>Failed to read favorites</source>
        <translation>Не удалось прочитать избранное</translation>
    </message>
</context>
<context>
    <name>FavoriteModifyWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>please input the description of this favorite.</source>
        <translation>введите описание этого элемента избранного.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>FavoriteWidget</name>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>search description</source>
        <translation>поиск по описанию</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Examination</source>
        <translation>Обследование</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Описание избранного</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
</context>
<context>
    <name>FirstAdministratorDialog</name>
    <message>
        <source>First administrator</source>
        <translation>Первый администратор</translation>
    </message>
    <message>
        <source>This PC&apos;s server has no administrator yet. Set the password of the administrator account &quot;%1&quot;: choose one, or let Tessara generate one.</source>
        <translation>На сервере этого ПК ещё нет администратора. Задайте пароль учётной записи администратора «%1»: введите его сами или позвольте Tessara создать пароль.</translation>
    </message>
    <message>
        <source>Choose a password</source>
        <translation>Задать пароль</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Повторите пароль</translation>
    </message>
    <message>
        <source>Generate a password</source>
        <translation>Создать пароль автоматически</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Copy this password or write it down now: it will not be shown again.</source>
        <translation>Скопируйте или запишите этот пароль сейчас: он больше не будет показан.</translation>
    </message>
    <message>
        <source>Create administrator</source>
        <translation>Создать администратора</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The password must have at least %1 characters.</source>
        <translation>Пароль должен содержать не менее %1 символов.</translation>
    </message>
    <message>
        <source>The two passwords are not the same.</source>
        <translation>Пароли не совпадают.</translation>
    </message>
</context>
<context>
    <name>HospitalInfoDao</name>
    <message>
        <source>Local hospital logo is unavailable</source>
        <translation>Локальный логотип клиники недоступен</translation>
    </message>
    <message>
        <source>Failed to persist uploaded hospital logo</source>
        <translation>Не удалось сохранить загруженный логотип клиники</translation>
    </message>
</context>
<context>
    <name>InstructionForUseWidget</name>
    <message>
        <source>Instruction For Use</source>
        <translation>Инструкция по применению</translation>
    </message>
</context>
<context>
    <name>LayeredPatientListDialog</name>
    <message>
        <source>Patient List</source>
        <translation>Список пациентов</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>поиск по ФИО, ID пациента</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Add new patient</source>
        <translation>Новый пациент</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID пациента</translation>
    </message>
    <message>
        <source>Patient name</source>
        <translation>ФИО пациента</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Пол</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Возраст</translation>
    </message>
    <message>
        <source>Last activity</source>
        <translation>Последняя активность</translation>
    </message>
    <message>
        <source>Physician</source>
        <translation>Врач</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Не указан</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Женский</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Мужской</translation>
    </message>
    <message>
        <source>All data under this patient will be deleted permanently.
Make sure you want to continue deleting?</source>
        <translation>Все данные этого пациента будут удалены безвозвратно.
Продолжить удаление?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>LayeredPatientProfileDialog</name>
    <message>
        <source>Patient Profile</source>
        <translation>Профиль пациента</translation>
    </message>
    <message>
        <source>Enter patient ID</source>
        <translation>Введите ID пациента</translation>
    </message>
    <message>
        <source>Enter first name</source>
        <translation>Введите имя</translation>
    </message>
    <message>
        <source>Enter last name</source>
        <translation>Введите фамилию</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Не указан</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Женский</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Мужской</translation>
    </message>
    <message>
        <source>*ID</source>
        <translation>*ID</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Фамилия</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>Дата рождения</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Пол</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Примечание</translation>
    </message>
    <message>
        <source>Enter additional information</source>
        <translation>Введите дополнительные сведения</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Patient ID</source>
        <translation>ID пациента</translation>
    </message>
</context>
<context>
    <name>LegacyDirectoryImport</name>
    <message>
        <source>The configured old directory is unavailable: %1</source>
        <translation>Настроенная папка старой версии недоступна: %1</translation>
    </message>
    <message>
        <source>The old data directory is unavailable: %1</source>
        <translation>Папка данных старой версии недоступна: %1</translation>
    </message>
    <message>
        <source>Select a directory containing exactly one old business database: %1</source>
        <translation>Выберите папку, содержащую ровно одну рабочую базу данных старой версии: %1</translation>
    </message>
    <message>
        <source>The selected directory is the current database or an installation template.</source>
        <translation>Выбранная папка — это текущая база данных или шаблон установки.</translation>
    </message>
    <message>
        <source>The old database file is empty.</source>
        <translation>Файл базы данных старой версии пуст.</translation>
    </message>
    <message>
        <source>Cannot read source file: %1</source>
        <translation>Не удалось прочитать исходный файл: %1</translation>
    </message>
    <message>
        <source>The source contains a directory link: %1</source>
        <translation>Источник содержит ссылку на папку: %1</translation>
    </message>
    <message>
        <source>Invalid source or temporary directory.</source>
        <translation>Недопустимая исходная или временная папка.</translation>
    </message>
    <message>
        <source>Close the old Tessara and QuorServer before importing this directory.</source>
        <translation>Перед импортом этой папки закройте старую версию Tessara и QuorServer.</translation>
    </message>
    <message>
        <source>Cannot create temporary directory.</source>
        <translation>Не удалось создать временную папку.</translation>
    </message>
    <message>
        <source>Not enough free space for the migration ZIP.</source>
        <translation>Недостаточно свободного места для ZIP-архива переноса.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP, or source files changed. Close the old program and retry.</source>
        <translation>Не удалось создать ZIP-архив переноса или исходные файлы изменились. Закройте старую программу и повторите попытку.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP: %1</source>
        <translation>Не удалось создать ZIP-архив переноса: %1</translation>
    </message>
</context>
<context>
    <name>LocalServerManager</name>
    <message>
        <source>This PC&apos;s local server belongs to the account &quot;%1&quot;. Tessara uses the running server as it is and does not move or restart it from this account. To start it, or to move, restore or import the clinic&apos;s database, sign in to this PC as &quot;%1&quot;.</source>
        <translation>Локальный сервер этого ПК принадлежит учётной записи «%1». Tessara использует работающий сервер как есть и не перемещает и не перезапускает его из этой учётной записи. Чтобы запустить его или переместить, восстановить либо импортировать базу данных клиники, войдите на этот ПК как «%1».</translation>
    </message>
    <message>
        <source>This server PC has no server account: its installation does not name the account that runs the clinic&apos;s local server, so Tessara starts no server from this account. Ask the clinic&apos;s IT person to name that account: run &quot;sudo dpkg-reconfigure tessara&quot; (or &quot;pkexec dpkg-reconfigure tessara&quot;) from it, or run &quot;dpkg-reconfigure tessara&quot; as root and enter the account.</source>
        <translation>У этого ПК-сервера нет учётной записи сервера: в его установке не указана учётная запись, от имени которой работает локальный сервер клиники, поэтому Tessara не запускает сервер из этой учётной записи. Попросите ИТ-специалиста клиники указать эту учётную запись: выполнить из неё «sudo dpkg-reconfigure tessara» (или «pkexec dpkg-reconfigure tessara») либо выполнить «dpkg-reconfigure tessara» от имени root и ввести учётную запись.</translation>
    </message>
    <message>
        <source>A program of the account &quot;%1&quot; holds the port of this PC&apos;s local server. It is not the clinic&apos;s server: Tessara starts no server there and sends it nothing, no sign-in either. Ask the administrator of this PC to end that program, then start Tessara again.</source>
        <translation>Порт локального сервера этого ПК занят программой учётной записи «%1». Это не сервер клиники: Tessara не запускает там сервер и ничего ему не отправляет, в том числе данные для входа. Попросите администратора этого ПК завершить эту программу, затем снова запустите Tessara.</translation>
    </message>
    <message>
        <source>The local server of the account &quot;%1&quot; is not running, so Tessara cannot reach the clinic&apos;s data from this account. To start it, sign in to this PC as &quot;%1&quot; and start Tessara there.</source>
        <translation>Локальный сервер учётной записи «%1» не запущен, поэтому Tessara не может получить доступ к данным клиники из этой учётной записи. Чтобы запустить его, войдите в этот ПК как «%1» и запустите Tessara там.</translation>
    </message>
</context>
<context>
    <name>LoginCoordinator</name>
    <message>
        <source>Cannot connect to the server. Please check the network and try again.</source>
        <translation>Не удаётся подключиться к серверу. Проверьте сеть и повторите попытку.</translation>
    </message>
    <message>
        <source>The account is incorrect. Please check the account and try again.</source>
        <translation>Неверная учётная запись. Проверьте учётную запись и повторите попытку.</translation>
    </message>
    <message>
        <source>The password is incorrect. Please check the password and try again.</source>
        <translation>Неверный пароль. Проверьте пароль и повторите попытку.</translation>
    </message>
    <message>
        <source>This account has been disabled. Please contact the administrator.</source>
        <translation>Эта учётная запись отключена. Обратитесь к администратору.</translation>
    </message>
    <message>
        <source>Sign-in failed (error code %1). Please try again later.</source>
        <translation>Ошибка входа (код ошибки %1). Повторите попытку позже.</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>С этой учётной записью уже выполнен вход на другом устройстве того же типа.</translation>
    </message>
    <message>
        <source>The local data of this server could not be opened. Please try again or contact the administrator.</source>
        <translation>Не удалось открыть локальные данные этого сервера. Повторите попытку или обратитесь к администратору.</translation>
    </message>
</context>
<context>
    <name>LoginModuleHost</name>
    <message>
        <source>Signed out</source>
        <translation>Выход выполнен</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>С этой учётной записью уже выполнен вход на другом устройстве того же типа.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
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
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>Забыли пароль?</translation>
    </message>
    <message>
        <source>For use by authorised clinic staff only.</source>
        <translation>Только для уполномоченного персонала клиники.</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Версия: %1 %2</translation>
    </message>
    <message>
        <source>Default password: </source>
        <translation>Пароль по умолчанию: </translation>
    </message>
    <message>
        <source>Please input account.</source>
        <translation>Введите учётную запись.</translation>
    </message>
    <message>
        <source>Account cannot exceed 30 characters.</source>
        <translation>Учётная запись не может быть длиннее 30 символов.</translation>
    </message>
    <message>
        <source>Please input password.</source>
        <translation>Введите пароль.</translation>
    </message>
    <message>
        <source>Password must be at least 6 characters.</source>
        <translation>Пароль должен содержать не менее 6 символов.</translation>
    </message>
    <message>
        <source>Password cannot exceed 30 characters.</source>
        <translation>Пароль не может быть длиннее 30 символов.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Восстановление пароля</translation>
    </message>
    <message>
        <source>This account does not support self-service password reset. Please contact your system administrator for assistance.</source>
        <translation>Для этой учётной записи самостоятельный сброс пароля недоступен. Обратитесь за помощью к системному администратору.</translation>
    </message>
    <message>
        <source>Server Connection</source>
        <translation>Подключение к серверу</translation>
    </message>
    <message>
        <source>Server connection succeeded.</source>
        <translation>Подключение к серверу установлено.</translation>
    </message>
    <message>
        <source>Server connection failed.
Please check:
• Server computer is powered on
• Network connection is available
• Server address is correct
Please try again.</source>
        <translation>Не удалось подключиться к серверу.
Проверьте:
• компьютер-сервер включён
• сетевое подключение доступно
• адрес сервера указан правильно
Повторите попытку.</translation>
    </message>
</context>
<context>
    <name>MainContentWidget</name>
    <message>
        <source>New Patient</source>
        <translation>Новый пациент</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Список пациентов</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation>Видеоуроки</translation>
    </message>
    <message>
        <source>Software upgrade</source>
        <translation>Обновление ПО</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Версия: %1</translation>
    </message>
    <message>
        <source>Server IP: %1 · Online</source>
        <translation>IP сервера: %1 · В сети</translation>
    </message>
    <message>
        <source>Server IP: %1 · Offline</source>
        <translation>IP сервера: %1 · Не в сети</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>IP сервера: %1</translation>
    </message>
</context>
<context>
    <name>MainModuleHost</name>
    <message>
        <source>Quick Capture</source>
        <translation>Быстрая съёмка</translation>
    </message>
    <message>
        <source>A quick capture was not saved when the program last ended. Its stills are shown again: save them to a patient or discard them.</source>
        <translation>Быстрая съёмка не была сохранена при последнем завершении программы. Её снимки снова показаны: сохраните их для пациента или удалите.</translation>
    </message>
    <message>
        <source>a patient</source>
        <translation>пациента</translation>
    </message>
    <message>
        <source>The recording for %1 started at %2 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>Запись для %1, начатая в %2, была прервана при завершении программы. Её нельзя было воспроизвести, и она удалена.</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Запись видео</translation>
    </message>
    <message>
        <source>The quick capture&apos;s recording started at %1 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>Запись быстрой съёмки, начатая в %1, была прервана при завершении программы. Её нельзя было воспроизвести, и она удалена.</translation>
    </message>
</context>
<context>
    <name>MainTitleWidget</name>
    <message>
        <source>Patients</source>
        <translation>Пациенты</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Устройства</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>поиск по ФИО, ID пациента</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>Моя учётная запись</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Storage capacity</source>
        <translation>Объём хранилища</translation>
    </message>
    <message>
        <source>New Patient</source>
        <translation>Новый пациент</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>Список пациентов</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Instruction For Use</source>
        <translation>Инструкция по применению</translation>
    </message>
    <message>
        <source>Check For Update</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>About Tessara</source>
        <translation>О программе Tessara</translation>
    </message>
    <message>
        <source>Data Sync Guide</source>
        <translation>Руководство по синхронизации</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Администратор</translation>
    </message>
    <message>
        <source>— GB free</source>
        <translation>Свободно — ГБ</translation>
    </message>
    <message>
        <source>%1GB free</source>
        <translation>Свободно %1 ГБ</translation>
    </message>
    <message>
        <source>Server disconnected</source>
        <translation>Сервер отключён</translation>
    </message>
    <message>
        <source>Connection to server unavailable. 
 Current operations will be stored locally and synchronized automatically once the server connection is restored.</source>
        <translation>Нет подключения к серверу. 
 Текущие операции будут сохранены локально и автоматически синхронизированы после восстановления подключения к серверу.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Выйти из Tessara?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Are you sure to logout Tessara?</source>
        <translation>Выйти из учётной записи Tessara?</translation>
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
        <translation>Выход</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Выйти из Tessara?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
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
        <translation>В</translation>
    </message>
    <message>
        <source>L</source>
        <comment>mark of the lower eyelid painted on a picture</comment>
        <translation>Н</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisService</name>
    <message>
        <source>Meibo analysis engine unavailable</source>
        <translation>Модуль анализа мейбографии недоступен</translation>
    </message>
    <message>
        <source>Failed to read image: %1</source>
        <translation>Не удалось прочитать изображение: %1</translation>
    </message>
    <message>
        <source>Meibo analysis failed</source>
        <translation>Ошибка анализа мейбографии</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisText</name>
    <message>
        <source>Notice</source>
        <translation>Уведомление</translation>
    </message>
    <message>
        <source>Image quality is too low to calculate the meibomian gland dropout rate. Please capture the image again.</source>
        <translation>Качество изображения слишком низкое для расчёта выпадения мейбомиевых желёз. Выполните съёмку повторно.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>MeiboOverlayText</name>
    <message>
        <source>Analyzing...</source>
        <translation>Анализ...</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>Н/Д</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Не выбрано</translation>
    </message>
    <message>
        <source>Estimated Gland dropout: %1</source>
        <translation>Расчётное выпадение желёз: %1</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Степень: %1</translation>
    </message>
</context>
<context>
    <name>MicphoneRecoderImpl</name>
    <message>
        <source>Cannot create recording file (existing files are never overwritten)</source>
        <translation>Не удалось создать файл записи (существующие файлы никогда не перезаписываются)</translation>
    </message>
    <message>
        <source>Recording file write failed or short write</source>
        <translation>Ошибка записи в файл записи или запись не полностью</translation>
    </message>
    <message>
        <source>Recording input generation changed</source>
        <translation>Источник записи был переинициализирован</translation>
    </message>
    <message>
        <source>Cannot convert recording format</source>
        <translation>Не удалось преобразовать формат записи</translation>
    </message>
    <message>
        <source>Recording reached WAV size limit</source>
        <translation>Запись достигла предельного размера файла WAV</translation>
    </message>
    <message>
        <source>Cannot write or finalize WAV file</source>
        <translation>Не удалось записать или завершить файл WAV</translation>
    </message>
    <message>
        <source>Cannot flush recording file</source>
        <translation>Не удалось сбросить файл записи на диск</translation>
    </message>
</context>
<context>
    <name>MicrophoneCaptureService</name>
    <message>
        <source>Native audio device operation is unresponsive</source>
        <translation>Системное аудиоустройство не отвечает</translation>
    </message>
    <message>
        <source>Native audio device operation is unresponsive; restart the application if it does not recover</source>
        <translation>Системное аудиоустройство не отвечает; если работа не восстановится, перезапустите приложение</translation>
    </message>
    <message>
        <source>Microphone disconnected by system sleep/resume</source>
        <translation>Микрофон отключён из-за перехода системы в спящий режим/выхода из него</translation>
    </message>
    <message>
        <source>Capture ingress overflow</source>
        <translation>Переполнение входного буфера записи</translation>
    </message>
    <message>
        <source>No microphone frames for 3 seconds</source>
        <translation>Нет данных с микрофона в течение 3 секунд</translation>
    </message>
    <message>
        <source>Voice recognition is unresponsive; restart the application. Recording is unaffected.</source>
        <translation>Распознавание речи не отвечает; перезапустите приложение. Запись не затронута.</translation>
    </message>
    <message>
        <source>Recording queue overflow or capture discontinuity</source>
        <translation>Переполнение очереди записи или разрыв записи</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>Выбранный микрофон недоступен</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable; using system default</source>
        <translation>Выбранный микрофон недоступен; используется системный по умолчанию</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>Нет доступного микрофона</translation>
    </message>
    <message>
        <source>Microphone start failed</source>
        <translation>Не удалось запустить микрофон</translation>
    </message>
    <message>
        <source>Saved microphone name is missing or ambiguous; reselect the device</source>
        <translation>Сохранённое имя микрофона отсутствует или неоднозначно; выберите устройство снова</translation>
    </message>
    <message>
        <source>Saved speaker name is missing or ambiguous; reselect the device</source>
        <translation>Сохранённое имя динамика отсутствует или неоднозначно; выберите устройство снова</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>Микрофон отключён</translation>
    </message>
    <message>
        <source>Microphone selection is locked during recording or switching</source>
        <translation>Выбор микрофона заблокирован во время записи или переключения</translation>
    </message>
    <message>
        <source>Microphone is unavailable</source>
        <translation>Микрофон недоступен</translation>
    </message>
    <message>
        <source>Another recording is active</source>
        <translation>Уже выполняется другая запись</translation>
    </message>
    <message>
        <source>Saved microphone is unavailable or ambiguous; reselect it or confirm the active fallback</source>
        <translation>Сохранённый микрофон недоступен или неоднозначен; выберите его снова или подтвердите используемое резервное устройство</translation>
    </message>
</context>
<context>
    <name>NativeCaptureBackend</name>
    <message>
        <source>The audio device could not be opened</source>
        <translation>Не удалось открыть аудиоустройство</translation>
    </message>
    <message>
        <source>The audio device stopped delivering data</source>
        <translation>Аудиоустройство перестало передавать данные</translation>
    </message>
    <message>
        <source>The audio device ran out of data</source>
        <translation>У аудиоустройства закончились данные</translation>
    </message>
    <message>
        <source>The audio device failed</source>
        <translation>Сбой аудиоустройства</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>Выбранный микрофон недоступен</translation>
    </message>
    <message>
        <source>The audio device offers no usable format</source>
        <translation>Аудиоустройство не поддерживает пригодный формат</translation>
    </message>
</context>
<context>
    <name>NetworkIpConfigService</name>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>Отсутствует TessaraNetworkHelper. Переустановите полный клиент.</translation>
    </message>
    <message>
        <source>The IP settings request is invalid.</source>
        <translation>Недопустимый запрос параметров IP.</translation>
    </message>
    <message>
        <source>The network helper version does not match Tessara. Please reinstall the complete client.</source>
        <translation>Версия сетевого помощника не соответствует Tessara. Переустановите полный клиент.</translation>
    </message>
    <message>
        <source>Administrator permission is required to change IP settings.</source>
        <translation>Для изменения параметров IP требуются права администратора.</translation>
    </message>
    <message>
        <source>The system message bus (D-Bus) is unavailable.</source>
        <translation>Системная шина сообщений (D-Bus) недоступна.</translation>
    </message>
    <message>
        <source>The selected network adapter is disconnected or unavailable.</source>
        <translation>Выбранный сетевой адаптер отключён или недоступен.</translation>
    </message>
    <message>
        <source>Virtual, VPN, device, and tunnel adapters cannot be configured here.</source>
        <translation>Виртуальные адаптеры, VPN, адаптеры устройств и туннелей здесь настроить нельзя.</translation>
    </message>
    <message>
        <source>The selected network adapter was not found.</source>
        <translation>Выбранный сетевой адаптер не найден.</translation>
    </message>
    <message>
        <source>Failed to read the current network configuration. No changes were made.</source>
        <translation>Не удалось прочитать текущую конфигурацию сети. Изменения не внесены.</translation>
    </message>
    <message>
        <source>The IP address is already assigned to another network adapter on this computer. No changes were made.</source>
        <translation>Этот IP-адрес уже назначен другому сетевому адаптеру этого компьютера. Изменения не внесены.</translation>
    </message>
    <message>
        <source>Failed to enable the static IP configuration.</source>
        <translation>Не удалось включить статическую конфигурацию IP.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting the gateway failed.</source>
        <translation>IP-адрес изменён, но не удалось задать шлюз.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting DNS failed.</source>
        <translation>IP-адрес изменён, но не удалось задать DNS.</translation>
    </message>
    <message>
        <source>Failed to enable DHCP on the selected adapter.</source>
        <translation>Не удалось включить DHCP на выбранном адаптере.</translation>
    </message>
    <message>
        <source>The new IP address is not usable. It may already be used by another device.</source>
        <translation>Новый IP-адрес непригоден. Возможно, он уже используется другим устройством.</translation>
    </message>
    <message>
        <source>The system did not apply all requested IP settings.</source>
        <translation>Система применила не все запрошенные параметры IP.</translation>
    </message>
    <message>
        <source>Failed to restore the previous network configuration.</source>
        <translation>Не удалось восстановить прежнюю конфигурацию сети.</translation>
    </message>
    <message>
        <source>The network helper failed unexpectedly.</source>
        <translation>Непредвиденный сбой сетевого помощника.</translation>
    </message>
    <message>
        <source>The operation is not supported by this NetworkManager version.</source>
        <translation>Операция не поддерживается этой версией NetworkManager.</translation>
    </message>
    <message>
        <source>NetworkManager reported an unknown network configuration failure.</source>
        <translation>NetworkManager сообщил о неизвестной ошибке конфигурации сети.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the subnet mask.</source>
        <translation>NetworkManager отклонил маску подсети.</translation>
    </message>
    <message>
        <source>NetworkManager rejected a network configuration parameter.</source>
        <translation>NetworkManager отклонил параметр конфигурации сети.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the IP address.</source>
        <translation>NetworkManager отклонил IP-адрес.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the default gateway.</source>
        <translation>NetworkManager отклонил основной шлюз.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the IPv4 service.</source>
        <translation>NetworkManager не удалось настроить службу IPv4.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the DHCP service.</source>
        <translation>NetworkManager не удалось настроить службу DHCP.</translation>
    </message>
    <message>
        <source>NetworkManager denied access to the network adapter.</source>
        <translation>NetworkManager запретил доступ к сетевому адаптеру.</translation>
    </message>
    <message>
        <source>The requested network configuration already exists.</source>
        <translation>Запрошенная конфигурация сети уже существует.</translation>
    </message>
    <message>
        <source>The selected network adapter cannot be configured.</source>
        <translation>Выбранный сетевой адаптер нельзя настроить.</translation>
    </message>
    <message>
        <source>Error code: %1.</source>
        <translation>Код ошибки: %1.</translation>
    </message>
    <message>
        <source>Network adapter details are unavailable. Reopen IP Settings and try again.</source>
        <translation>Сведения о сетевом адаптере недоступны. Снова откройте параметры IP и повторите попытку.</translation>
    </message>
    <message>
        <source>IP settings applied and verified.</source>
        <translation>Параметры IP применены и проверены.</translation>
    </message>
    <message>
        <source>Administrator permission was canceled. No changes were made.</source>
        <translation>Запрос прав администратора отменён. Изменения не внесены.</translation>
    </message>
    <message>
        <source>Failed to start the network helper. System error: %1.</source>
        <translation>Не удалось запустить сетевой помощник. Системная ошибка: %1.</translation>
    </message>
    <message>
        <source>The previous network configuration was restored.</source>
        <translation>Прежняя конфигурация сети восстановлена.</translation>
    </message>
    <message>
        <source>Restoring the previous network configuration also failed; please check the system network settings.</source>
        <translation>Восстановить прежнюю конфигурацию сети также не удалось; проверьте сетевые параметры системы.</translation>
    </message>
    <message>
        <source>NetworkManager is not running or does not answer.</source>
        <translation>NetworkManager не запущен или не отвечает.</translation>
    </message>
    <message>
        <source>Applying IP settings timed out; the settings may still change. Please verify the adapter configuration in the system network settings before retrying.</source>
        <translation>Время применения параметров IP истекло; параметры ещё могут измениться. Перед повторной попыткой проверьте настройки адаптера в сетевых параметрах системы.</translation>
    </message>
</context>
<context>
    <name>NetworkIpPolicy</name>
    <message>
        <source>Network adapter is required.</source>
        <translation>Требуется сетевой адаптер.</translation>
    </message>
    <message>
        <source>Invalid IP address format.</source>
        <translation>Недопустимый формат IP-адреса.</translation>
    </message>
    <message>
        <source>Invalid subnet mask format.</source>
        <translation>Недопустимый формат маски подсети.</translation>
    </message>
    <message>
        <source>Invalid gateway address format.</source>
        <translation>Недопустимый формат адреса шлюза.</translation>
    </message>
    <message>
        <source>Invalid DNS address format.</source>
        <translation>Недопустимый формат адреса DNS.</translation>
    </message>
</context>
<context>
    <name>NetworkIpSettingsDialog</name>
    <message>
        <source>IP Settings</source>
        <translation>Параметры IP</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Адаптер</translation>
    </message>
    <message>
        <source>Current IP</source>
        <translation>Текущий IP</translation>
    </message>
    <message>
        <source>IP Assignment</source>
        <translation>Назначение IP</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>Авто (DHCP)</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Статический</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Маска подсети</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>Основной шлюз</translation>
    </message>
    <message>
        <source>Preferred DNS</source>
        <translation>Предпочитаемый DNS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Loading network details…</source>
        <translation>Загрузка сведений о сети…</translation>
    </message>
    <message>
        <source>No configurable network adapter was found.</source>
        <translation>Не найден настраиваемый сетевой адаптер.</translation>
    </message>
    <message>
        <source> (In use)</source>
        <translation> (используется)</translation>
    </message>
    <message>
        <source>Mask / gateway / DNS are filled automatically. Apply needs admin permission.</source>
        <translation>Маска / шлюз / DNS заполняются автоматически. Для применения нужны права администратора.</translation>
    </message>
    <message>
        <source>Switch to Static to enter an IP address. Apply needs admin permission.</source>
        <translation>Выберите «Статический», чтобы ввести IP-адрес. Для применения нужны права администратора.</translation>
    </message>
    <message>
        <source>Applying…</source>
        <translation>Применение…</translation>
    </message>
    <message>
        <source>Applying IP settings… Please approve the administrator prompt if shown.</source>
        <translation>Применение параметров IP… Подтвердите запрос администратора, если он появится.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>Отсутствует TessaraNetworkHelper. Переустановите полный клиент.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP on the APP and other clients.</source>
        <translation>Параметры IP применены. Обновите IP сервера в приложении и на других клиентах.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP to %1 on the APP and other clients.</source>
        <translation>Параметры IP применены. Измените IP сервера на %1 в приложении и на других клиентах.</translation>
    </message>
    <message>
        <source>Failed to apply IP settings.</source>
        <translation>Не удалось применить параметры IP.</translation>
    </message>
    <message>
        <source>Network adapter details could not be loaded. %1</source>
        <translation>Не удалось загрузить сведения о сетевом адаптере. %1</translation>
    </message>
</context>
<context>
    <name>NimbrelUpgradeWidget</name>
    <message>
        <source>Nimbrel Update</source>
        <translation>Обновление Nimbrel</translation>
    </message>
    <message>
        <source>Important: Keep the device turned on during the 
firmware update.</source>
        <translation>Важно: не выключайте устройство во время 
обновления прошивки.</translation>
    </message>
    <message>
        <source>Searching for your device..</source>
        <translation>Поиск устройства..</translation>
    </message>
    <message>
        <source>Please wait while we search for available devices...</source>
        <translation>Подождите, идёт поиск доступных устройств...</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Установлена последняя версия</translation>
    </message>
    <message>
        <source>Device not found</source>
        <translation>Устройство не найдено</translation>
    </message>
    <message>
        <source>We couldn&apos;t find your device.
Please turn it on and connect it to your computer, then try again.</source>
        <translation>Не удалось найти устройство.
Включите его и подключите к компьютеру, затем повторите попытку.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>New version %1 %2 is available. You have %3 %4.</source>
        <translation>Доступна новая версия %1 %2. Установлена %3 %4.</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest Nimbrel firmware available.</source>
        <translation>Версия %1 %2 — новейшая доступная прошивка Nimbrel.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Downloading Nimbrel firmware new version %1.
Please wait...</source>
        <translation>Скачивание новой версии прошивки Nimbrel %1.
Подождите...</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 downloaded.</source>
        <translation>Новая версия прошивки Nimbrel %1 скачана.</translation>
    </message>
    <message>
        <source>Installing Nimbrel firmware new version %1. 
Please wait...
</source>
        <translation>Установка новой версии прошивки Nimbrel %1. 
Подождите...
</translation>
    </message>
    <message>
        <source>Failed to download Nimbrel firmware new version %1.</source>
        <translation>Не удалось скачать новую версию прошивки Nimbrel %1.</translation>
    </message>
    <message>
        <source>Failed to install Nimbrel firmware new version %1.</source>
        <translation>Не удалось установить новую версию прошивки Nimbrel %1.</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 installed.</source>
        <translation>Новая версия прошивки Nimbrel %1 установлена.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Завершить</translation>
    </message>
</context>
<context>
    <name>PatientCoordinator</name>
    <message>
        <source>Patient operation is unavailable</source>
        <translation>Операции с пациентами недоступны</translation>
    </message>
</context>
<context>
    <name>PatientModuleHost</name>
    <message>
        <source>Edit patient</source>
        <translation>Изменить пациента</translation>
    </message>
    <message>
        <source>Add patient</source>
        <translation>Добавить пациента</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Дубликат</translation>
    </message>
    <message>
        <source>One or more patients with the same first and last name already exist. Do you want to create a new patient, or view the existing record(s)?</source>
        <translation>Уже существует один или несколько пациентов с такими же именем и фамилией. Создать нового пациента или просмотреть существующие записи?</translation>
    </message>
    <message>
        <source>Create new patient</source>
        <translation>Создать нового пациента</translation>
    </message>
    <message>
        <source>View record</source>
        <translation>Просмотреть запись</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Failed to update patient.</source>
        <translation>Не удалось обновить данные пациента.</translation>
    </message>
    <message>
        <source>Failed to save capture to patient.</source>
        <translation>Не удалось сохранить съёмку в карту пациента.</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>Пациент</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Нет материалов съёмки для сохранения.</translation>
    </message>
</context>
<context>
    <name>PatientReportPainter</name>
    <message>
        <source>Address: %1, %2</source>
        <translation>Адрес: %1, %2</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Адрес: %1</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Адрес:</translation>
    </message>
    <message>
        <source>Tel.: %1    Email: %2</source>
        <translation>Тел.: %1    Эл. почта: %2</translation>
    </message>
    <message>
        <source>Website: %1</source>
        <translation>Веб-сайт: %1</translation>
    </message>
    <message>
        <source>Eye Check Report</source>
        <translation>Отчёт об обследовании глаз</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>ФИО: </translation>
    </message>
    <message>
        <source>Gender:</source>
        <translation>Пол:</translation>
    </message>
    <message>
        <source>Age:</source>
        <translation>Возраст:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Exam date: </source>
        <translation>Дата обследования: </translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Устройство:</translation>
    </message>
    <message>
        <source> (cont.)</source>
        <translation> (продолж.)</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Описание:</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Дата отчёта: %1</translation>
    </message>
    <message>
        <source>Doctor: %1</source>
        <translation>Врач: %1</translation>
    </message>
    <message>
        <source>* Results should be interpreted by a qualified eye care professional.</source>
        <translation>* Результаты должен интерпретировать квалифицированный специалист по охране зрения.</translation>
    </message>
    <message>
        <source>OD/R</source>
        <translation>OD/П</translation>
    </message>
    <message>
        <source>OS/L</source>
        <translation>OS/Л</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Верхнее веко</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Нижнее веко</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Степень: %1</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Нет описания</translation>
    </message>
    <message>
        <source>G%1</source>
        <comment>grade under a picture of the grade legend</comment>
        <translation>G%1</translation>
    </message>
    <message>
        <source>TBUT:%1s</source>
        <translation>TBUT: %1 с</translation>
    </message>
</context>
<context>
    <name>PatientReportPreviewDialog</name>
    <message>
        <source>Report Preview</source>
        <translation>Предварительный просмотр отчёта</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Сохранить в PDF</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Сохранить PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Failed to export report</source>
        <translation>Не удалось экспортировать отчёт</translation>
    </message>
</context>
<context>
    <name>PatientReportPrintService</name>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>The chosen pages start after the last page of the report (page %1). Nothing was printed.</source>
        <translation>Выбранные страницы начинаются после последней страницы отчёта (страница %1). Ничего не напечатано.</translation>
    </message>
</context>
<context>
    <name>PatientScreenController</name>
    <message>
        <source>The display configuration is changing. Please try again.</source>
        <translation>Конфигурация дисплеев изменяется. Повторите попытку.</translation>
    </message>
    <message>
        <source>Connect a second display to use Patient Screen.</source>
        <translation>Чтобы использовать экран пациента, подключите второй дисплей.</translation>
    </message>
    <message>
        <source>The display mode could not be detected. Please try again.</source>
        <translation>Не удалось определить режим отображения. Повторите попытку.</translation>
    </message>
    <message>
        <source>The displays must be set to extend the desktop (not mirror) before using Patient Screen.</source>
        <translation>Перед использованием экрана пациента дисплеи должны быть настроены на расширение рабочего стола (не дублирование).</translation>
    </message>
    <message>
        <source>The selected display is no longer available. Please select it again.</source>
        <translation>Выбранный дисплей больше недоступен. Выберите его снова.</translation>
    </message>
    <message>
        <source>The primary display cannot be used as the Patient Screen.</source>
        <translation>Основной дисплей нельзя использовать как экран пациента.</translation>
    </message>
    <message>
        <source>Patient Screen could not be started on the selected display.</source>
        <translation>Не удалось запустить экран пациента на выбранном дисплее.</translation>
    </message>
    <message>
        <source>A Patient Screen test is already running.</source>
        <translation>Тест экрана пациента уже выполняется.</translation>
    </message>
    <message>
        <source>The selected display is no longer available.</source>
        <translation>Выбранный дисплей больше недоступен.</translation>
    </message>
    <message>
        <source>The Patient Screen test ended because the display configuration changed.</source>
        <translation>Тест экрана пациента завершён, так как изменилась конфигурация дисплеев.</translation>
    </message>
</context>
<context>
    <name>PatientScreenModuleHost</name>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>Экран пациента недоступен.</translation>
    </message>
</context>
<context>
    <name>PatientScreenSettingsDialog</name>
    <message>
        <source>Select a monitor to use for the Patient Screen.</source>
        <translation>Выберите монитор для экрана пациента.</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>Use this monitor by default</source>
        <translation>Использовать этот монитор по умолчанию</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Авто (первый дополнительный)</translation>
    </message>
    <message>
        <source>Stop Sync</source>
        <translation>Остановить синхр.</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Начать синхр.</translation>
    </message>
    <message>
        <source>Connect a second display to enable Patient Screen.</source>
        <translation>Чтобы включить экран пациента, подключите второй дисплей.</translation>
    </message>
    <message>
        <source>Patient Screen is syncing. Stop sync before selecting a different display.</source>
        <translation>Экран пациента синхронизируется. Остановите синхронизацию, прежде чем выбрать другой дисплей.</translation>
    </message>
    <message>
        <source>Testing the selected display for approximately 3 seconds…</source>
        <translation>Проверка выбранного дисплея в течение примерно 3 секунд…</translation>
    </message>
    <message>
        <source>The displays must extend the desktop (not mirror). Test validates this selection without saving it.</source>
        <translation>Дисплеи должны расширять рабочий стол (не дублировать). Тест проверяет этот выбор без сохранения.</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Экран пациента</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>Не удалось завершить операцию.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Тест экрана пациента</translation>
    </message>
</context>
<context>
    <name>PatientScreenTestWindow</name>
    <message>
        <source>Patient Screen</source>
        <translation>Экран пациента</translation>
    </message>
    <message>
        <source>Test Successful</source>
        <translation>Тест пройден</translation>
    </message>
    <message>
        <source>This monitor is ready for patient presentation.</source>
        <translation>Этот монитор готов к показу пациенту.</translation>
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
        <translation>Экран пациента</translation>
    </message>
    <message>
        <source>Please wait…</source>
        <translation>Подождите…</translation>
    </message>
</context>
<context>
    <name>PatientService</name>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Не удалось сохранить пациента локально</translation>
    </message>
    <message>
        <source>Request superseded</source>
        <translation>Запрос заменён более новым</translation>
    </message>
    <message>
        <source>Patient ID is not valid</source>
        <translation>Недопустимый ID пациента</translation>
    </message>
    <message>
        <source>Failed to delete local entity</source>
        <translation>Не удалось удалить локальную запись</translation>
    </message>
    <message>
        <source>Patient not found</source>
        <translation>Пациент не найден</translation>
    </message>
    <message>
        <source>Patient synchronization is in progress. Please retry shortly.</source>
        <translation>Выполняется синхронизация пациентов. Повторите попытку чуть позже.</translation>
    </message>
</context>
<context>
    <name>PatientServiceDataSource</name>
    <message>
        <source>Patient not found</source>
        <translation>Пациент не найден</translation>
    </message>
    <message>
        <source>Failed to delete patient</source>
        <translation>Не удалось удалить пациента</translation>
    </message>
    <message>
        <source>Failed to update patient sharing</source>
        <translation>Не удалось обновить общий доступ к пациенту</translation>
    </message>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Не удалось сохранить пациента локально</translation>
    </message>
</context>
<context>
    <name>PatientValidator</name>
    <message>
        <source>Patient external ID is required</source>
        <translation>Требуется ID пациента</translation>
    </message>
    <message>
        <source>Patient first name is required</source>
        <translation>Требуется имя пациента</translation>
    </message>
    <message>
        <source>Patient last name is required</source>
        <translation>Требуется фамилия пациента</translation>
    </message>
    <message>
        <source>Patient birth date is required</source>
        <translation>Требуется дата рождения пациента</translation>
    </message>
    <message>
        <source>Patient birth date is invalid</source>
        <translation>Недопустимая дата рождения пациента</translation>
    </message>
    <message>
        <source>Patient external ID already exists</source>
        <translation>ID пациента уже существует</translation>
    </message>
</context>
<context>
    <name>PcmConverter</name>
    <message>
        <source>PCM converter is not configured</source>
        <translation>Преобразователь PCM не настроен</translation>
    </message>
    <message>
        <source>Incomplete final PCM frame</source>
        <translation>Неполный последний кадр PCM</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Imaging</source>
        <translation>Визуализация</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Загрузки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Resume to home screen after</source>
        <translation>Возврат на главный экран через</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>минут</translation>
    </message>
    <message>
        <source>Default patient screen monitor</source>
        <translation>Монитор экрана пациента по умолчанию</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>Nimbrel maximum recording duration</source>
        <translation>Максимальная длительность записи Nimbrel</translation>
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
        <translation>Определение OS(Л)/OD(П)</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Вручную</translation>
    </message>
    <message>
        <source>Default photo and video download folder</source>
        <translation>Папка для скачивания фото и видео по умолчанию</translation>
    </message>
    <message>
        <source>Save downloaded photos and videos to the selected folder automatically</source>
        <translation>Автоматически сохранять скачанные фото и видео в выбранную папку</translation>
    </message>
    <message>
        <source>Download photos with annotations</source>
        <translation>Скачивать фото с пометками</translation>
    </message>
    <message>
        <source>Include institution name, device name, examination date, eye laterality (OS/OD), upper/lower</source>
        <translation>Включать название учреждения, название устройства, дату обследования, сторону глаза (OS/OD), верхнее/нижнее веко</translation>
    </message>
    <message>
        <source>Choose Export Folder</source>
        <translation>Выберите папку для экспорта</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Авто (первый дополнительный)</translation>
    </message>
    <message>
        <source>Use this monitor as the default patient screen for displaying examination images, videos and educational content.</source>
        <translation>Использовать этот монитор как экран пациента по умолчанию для показа изображений и видео обследований и обучающих материалов.</translation>
    </message>
    <message>
        <source>Connect a second display to enable the patient screen.</source>
        <translation>Чтобы включить экран пациента, подключите второй дисплей.</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Тест экрана пациента</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>ProgramUpdateNoticeWidget</name>
    <message>
        <source>Tessara Update</source>
        <translation>Обновление Tessara</translation>
    </message>
    <message>
        <source>If your PC has permission restrictions or antivirus/security software enabled, please contact your IT administrator to complete the update.</source>
        <translation>Если на ПК действуют ограничения прав или включено антивирусное ПО/ПО безопасности, обратитесь к ИТ-администратору для завершения обновления.</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Обновить сейчас</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>A new version (%1) is available. </source>
        <translation>Доступна новая версия (%1). </translation>
    </message>
</context>
<context>
    <name>ProgramUpdateView</name>
    <message>
        <source>Tessara Update</source>
        <translation>Обновление Tessara</translation>
    </message>
    <message>
        <source>New version %1 is available. You have %2 %3.</source>
        <translation>Доступна новая версия %1. Установлена %2 %3.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Ошибка скачивания</translation>
    </message>
    <message>
        <source>Program Download failed, please try again later.</source>
        <translation>Не удалось скачать программу, повторите попытку позже.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Tessara will be updated, do you want to continue?</source>
        <translation>Tessara будет обновлена. Продолжить?</translation>
    </message>
    <message>
        <source>Installing the update...</source>
        <translation>Установка обновления...</translation>
    </message>
    <message>
        <source>The update was cancelled. Tessara keeps running.</source>
        <translation>Обновление отменено. Tessara продолжает работу.</translation>
    </message>
    <message>
        <source>The update could not be installed. Tessara keeps running.</source>
        <translation>Не удалось установить обновление. Tessara продолжает работу.</translation>
    </message>
    <message>
        <source>download %p%</source>
        <translation>скачивание %p%</translation>
    </message>
    <message>
        <source>Nothing was installed: the installed version did not change. Tessara keeps running.</source>
        <translation>Ничего не установлено: установленная версия не изменилась. Tessara продолжает работу.</translation>
    </message>
</context>
<context>
    <name>ProgramVersionView</name>
    <message>
        <source>Tessara update</source>
        <translation>Обновление Tessara</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Установлена последняя версия</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest version available</source>
        <translation>Версия %1 %2 — новейшая доступная версия</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>No update information</source>
        <translation>Нет сведений об обновлении</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information is available; please try again later.</source>
        <translation>Это версия %1 %2. Сведения об обновлении недоступны; повторите попытку позже.</translation>
    </message>
    <message>
        <source>The update check failed</source>
        <translation>Не удалось проверить наличие обновлений</translation>
    </message>
    <message>
        <source>This is version %1 %2. The update server could not be reached; please check the network connection and try again later.</source>
        <translation>Это версия %1 %2. Сервер обновлений недоступен; проверьте сетевое подключение и повторите попытку позже.</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information was found on the update server; please try again later.</source>
        <translation>Это версия %1 %2. На сервере обновлений не найдено сведений об обновлении; повторите попытку позже.</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Alias</source>
        <translation>Псевдоним</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Диск</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>Папка с файлами</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Ярлык</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестный</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Каталог не найден.
Проверьте правильность указанного имени каталога.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Файл не найден.
Проверьте правильность указанного имени файла.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует.
Заменить его?</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Выбрать</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Новая папка</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Переименовать</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>«%1» защищён от записи.
Действительно удалить?</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>Действительно удалить «%1»?</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Переключить в подробный режим</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Переключить в режим списка</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Не удалось удалить каталог.</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Создать папку</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Создать новую папку</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Подробный вид</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Каталоги</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Каталог:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Имя файла:</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Типы файлов:</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Найти каталог</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Перейти в родительский каталог</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Места и закладки</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Перейти к:</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Новая папка</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Родительский каталог</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Недавние документы</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Показать </translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Показать ск&amp;рытые файлы</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Боковая панель</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Computer</source>
        <translation>Компьютер</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Дата изменения</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Мой компьютер</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить действие</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить действие</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>В&amp;ставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Device Binding</source>
        <translation>Привязка устройств</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>Настройки синхронизации данных</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Обновление прошивки</translation>
    </message>
    <message>
        <source>Nimbrel Drivers</source>
        <translation>Драйверы Nimbrel</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Diagnostic Templates</source>
        <translation>Шаблоны диагнозов</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>Настройки отчётов</translation>
    </message>
    <message>
        <source>User Management</source>
        <translation>Управление пользователями</translation>
    </message>
    <message>
        <source>Database Management</source>
        <translation>Управление базой данных</translation>
    </message>
    <message>
        <source>Patient data source is unavailable</source>
        <translation>Источник данных пациентов недоступен</translation>
    </message>
    <message>
        <source>Failed to fetch users.</source>
        <translation>Не удалось получить список пользователей.</translation>
    </message>
    <message>
        <source>Failed to add user.</source>
        <translation>Не удалось добавить пользователя.</translation>
    </message>
    <message>
        <source>Failed to edit user.</source>
        <translation>Не удалось изменить пользователя.</translation>
    </message>
    <message>
        <source>Failed to delete user.</source>
        <translation>Не удалось удалить пользователя.</translation>
    </message>
    <message>
        <source>Failed to update password.</source>
        <translation>Не удалось изменить пароль.</translation>
    </message>
    <message>
        <source>Please input the correct account name but not admin</source>
        <translation>Введите правильное имя учётной записи (не admin)</translation>
    </message>
    <message>
        <source>Old password and new password cannot be empty.</source>
        <translation>Старый и новый пароли не могут быть пустыми.</translation>
    </message>
    <message>
        <source>Old password and new password cannot be the same.</source>
        <translation>Старый и новый пароли не могут совпадать.</translation>
    </message>
    <message>
        <source>New password and confirm password do not match.</source>
        <translation>Новый пароль и подтверждение не совпадают.</translation>
    </message>
    <message>
        <source>Account name, first name and last name cannot be empty</source>
        <translation>Имя учётной записи, имя и фамилия не могут быть пустыми</translation>
    </message>
    <message>
        <source>The password can not be less than 6 characters. Please input again</source>
        <translation>Пароль не может быть короче 6 символов. Введите снова</translation>
    </message>
    <message>
        <source>Oops! Your passwords don&apos;t match. Let&apos;s try that again?</source>
        <translation>Пароли не совпадают. Попробовать ещё раз?</translation>
    </message>
    <message>
        <source>Unsaved Meibomian Gland Analysis</source>
        <translation>Несохранённый анализ мейбомиевых желёз</translation>
    </message>
    <message>
        <source>The Meibomian gland analysis has not been saved.
Save changes before leaving?</source>
        <translation>Анализ мейбомиевых желёз не сохранён.
Сохранить изменения перед выходом?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Не сохранять</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Exam data source is unavailable</source>
        <translation>Источник данных обследований недоступен</translation>
    </message>
    <message>
        <source>Favorite data source is unavailable</source>
        <translation>Источник данных избранного недоступен</translation>
    </message>
    <message>
        <source>Exam is empty</source>
        <translation>Обследование не указано</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Пациент не указан</translation>
    </message>
    <message>
        <source>Exam is invalid</source>
        <translation>Недопустимое обследование</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Не удалось создать обследование</translation>
    </message>
    <message>
        <source>Exam audio is invalid</source>
        <translation>Недопустимая аудиозапись обследования</translation>
    </message>
    <message>
        <source>Audio is empty</source>
        <translation>Аудиозапись пуста</translation>
    </message>
    <message>
        <source>Favorite is invalid</source>
        <translation>Недопустимый элемент избранного</translation>
    </message>
    <message>
        <source>Exam item is empty</source>
        <translation>Элемент обследования не указан</translation>
    </message>
    <message>
        <source>Exam item grade is invalid</source>
        <translation>Недопустимая степень элемента обследования</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Не удалось сохранить анализ. Повторите попытку.</translation>
    </message>
    <message>
        <source>Exam item oculus is invalid</source>
        <translation>Недопустимая сторона глаза элемента обследования</translation>
    </message>
    <message>
        <source>Exam item eyelid is invalid</source>
        <translation>Недопустимое веко элемента обследования</translation>
    </message>
    <message>
        <source>Exam not found</source>
        <translation>Обследование не найдено</translation>
    </message>
    <message>
        <source>%1 exceeds the %2 upload limit</source>
        <translation>%1 превышает ограничение на отправку (%2)</translation>
    </message>
    <message>
        <source>No image or video files selected</source>
        <translation>Не выбраны файлы изображений или видео</translation>
    </message>
    <message>
        <source>Failed to import media</source>
        <translation>Не удалось импортировать медиафайлы</translation>
    </message>
    <message>
        <source>Media export is invalid</source>
        <translation>Недопустимый экспорт медиафайлов</translation>
    </message>
    <message>
        <source>Media file is unavailable</source>
        <translation>Медиафайл недоступен</translation>
    </message>
    <message>
        <source>Failed to download media file</source>
        <translation>Не удалось скачать медиафайл</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Мужской</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Женский</translation>
    </message>
    <message>
        <source>Image unavailable</source>
        <translation>Изображение недоступно</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Template not found.</source>
        <translation>Шаблон не найден.</translation>
    </message>
    <message>
        <source>Invalid device model or serial number.</source>
        <translation>Недопустимая модель или серийный номер устройства.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>К этому ПК уже привязано устройство этого типа. Сначала отвяжите его.</translation>
    </message>
    <message>
        <source>This device is already bound to another terminal on the LAN.</source>
        <translation>Это устройство уже привязано к другому терминалу в локальной сети.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Удалить этот случай из списка избранного?</translation>
    </message>
    <message>
        <source>Patient Screen Settings</source>
        <translation>Настройки экрана пациента</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>IP Settings</source>
        <translation>Параметры IP</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Не указан</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>%1 имеет некорректный синтаксис. Используйте «,» для разделения страниц и диапазонов, а «-» — для определения диапазонов. Пересекающиеся диапазоны недопустимы.</translation>
    </message>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>Неверное определение страницы</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>Противоречия в настройках двусторонней печати</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>Обнаружены противоречия в настройках двусторонней печати. Устранить?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Printer Properties</source>
        <translation>Свойства принтера</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>Противоречия расширенных настроек</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>Противоречия в настройках страницы</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>Обнаружены противоречия в настройках страницы. Устранить?</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>Обнаружены противоречия в некоторых расширенных настройках. Устранить?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>Расширенные</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>Обнаружены противоречия в некоторых настройках. Устраните их.</translation>
    </message>
</context>
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Pages</source>
        <translation>Страницы</translation>
    </message>
    <message>
        <source>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</source>
        <translation>Укажите страницы или диапазоны, разделяя их запятыми. Диапазоны задаются двумя числами, разделёнными дефисом. Например: при указании 3,5-7,9 будут напечатаны страницы 3, 5, 6, 7 и 9.</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>Двусторонняя печать</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Отключена</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>Переплёт по длинной стороне</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>Переплёт по короткой стороне</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить действие</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить действие</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>Скопировать &amp;адрес ссылки</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>В&amp;ставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>QuickGuideWidget</name>
    <message>
        <source>Data Sync Guide</source>
        <translation>Руководство по синхронизации</translation>
    </message>
</context>
<context>
    <name>ReportCoordinator</name>
    <message>
        <source>Report operation is unavailable</source>
        <translation>Операции с отчётами недоступны</translation>
    </message>
</context>
<context>
    <name>ReportServiceDataSource</name>
    <message>
        <source>Failed to read report settings</source>
        <translation>Не удалось прочитать настройки отчёта</translation>
    </message>
    <message>
        <source>Failed to save report settings locally</source>
        <translation>Не удалось сохранить настройки отчёта локально</translation>
    </message>
</context>
<context>
    <name>ReportSettingView</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Report Setting</source>
        <translation>Настройки отчёта</translation>
    </message>
    <message>
        <source>Institute information</source>
        <translation>Сведения об учреждении</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Address 1</source>
        <translation>Адрес 1</translation>
    </message>
    <message>
        <source>Address 2</source>
        <translation>Адрес 2</translation>
    </message>
    <message>
        <source>Tel.</source>
        <translation>Тел.</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Веб-сайт</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>Заголовок</translation>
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
        <translation>Letter (США)</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Логотип</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Размер бумаги</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Предварительный просмотр</translation>
    </message>
    <message>
        <source>Select Logo</source>
        <translation>Выберите логотип</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg)</source>
        <translation>Изображения (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Нет описания</translation>
    </message>
</context>
<context>
    <name>RestClient</name>
    <message>
        <source>Cannot save the file: %1</source>
        <translation>Не удалось сохранить файл: %1</translation>
    </message>
</context>
<context>
    <name>RndisDeviceService</name>
    <message>
        <source>Nimbrel driver install</source>
        <translation>Установка драйвера Nimbrel</translation>
    </message>
    <message>
        <source>Nimbrel driver</source>
        <translation>Драйвер Nimbrel</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>The Nimbrel driver is not installed, so Nimbrel cannot be used. Please install the driver.</source>
        <translation>Драйвер Nimbrel не установлен, поэтому Nimbrel использовать нельзя. Установите драйвер.</translation>
    </message>
    <message>
        <source>The Nimbrel driver is installed but not working, so Nimbrel cannot be used. Please reinstall the driver.</source>
        <translation>Драйвер Nimbrel установлен, но не работает, поэтому Nimbrel использовать нельзя. Переустановите драйвер.</translation>
    </message>
    <message>
        <source>The Nimbrel device is running a generic system RNDIS driver instead of the Tessara driver, so Nimbrel cannot be used. Install the Tessara driver to switch the device over.</source>
        <translation>Устройство Nimbrel использует стандартный системный драйвер RNDIS вместо драйвера Tessara, поэтому Nimbrel использовать нельзя. Установите драйвер Tessara, чтобы переключить устройство.</translation>
    </message>
    <message>
        <source>The Nimbrel network device is disabled. Please allow it on this computer, then reconnect the device.</source>
        <translation>Сетевое устройство Nimbrel отключено. Разрешите его на этом компьютере, затем снова подключите устройство.</translation>
    </message>
    <message>
        <source>The Nimbrel driver installation requires a restart to take effect. Please restart this computer.</source>
        <translation>Для завершения установки драйвера Nimbrel требуется перезагрузка. Перезагрузите этот компьютер.</translation>
    </message>
    <message>
        <source>Nimbrel network</source>
        <translation>Сеть Nimbrel</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Исправить</translation>
    </message>
    <message>
        <source>The Nimbrel driver is working, but its network address is not configured, so the device cannot be reached. Run the driver setup to repair the network configuration.</source>
        <translation>Драйвер Nimbrel работает, но его сетевой адрес не настроен, поэтому устройство недоступно. Запустите установку драйвера, чтобы исправить настройку сети.</translation>
    </message>
    <message>
        <source>Unable to check the Nimbrel network status on this computer. Please run the driver setup manually or contact IT.</source>
        <translation>Не удалось проверить состояние сети Nimbrel на этом компьютере. Запустите установку драйвера вручную или обратитесь в ИТ-отдел.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Install Drivers</source>
        <translation>Установить драйверы</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>Программа установки необходимых компонентов Tessara не найдена. Переустановите Tessara или обратитесь в ИТ-отдел.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Не удалось запустить установку необходимых компонентов Tessara с правами администратора.</translation>
    </message>
</context>
<context>
    <name>ServerConnectionPopup</name>
    <message>
        <source>Server connection status</source>
        <translation>Состояние подключения к серверу</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>This client computer is not connected to the server.</source>
        <translation>Этот клиентский компьютер не подключён к серверу.</translation>
    </message>
    <message>
        <source>Last known Server IP: —</source>
        <translation>Последний известный IP сервера: —</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>IP сервера: %1</translation>
    </message>
    <message>
        <source>Last known Server IP: %1</source>
        <translation>Последний известный IP сервера: %1</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>This client computer is connected to the server.</source>
        <translation>Этот клиентский компьютер подключён к серверу.</translation>
    </message>
</context>
<context>
    <name>ServerMigrateWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Tessara database migration</source>
        <translation>Перенос базы данных Tessara</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>ServerOnlyOperation</name>
    <message>
        <source>The server is not reachable. Nothing was saved; try again once the server connection is restored.</source>
        <translation>Сервер недоступен. Ничего не сохранено; повторите попытку, когда соединение с сервером будет восстановлено.</translation>
    </message>
    <message>
        <source>The connection to the server broke off before its answer came, so the change may have been saved all the same. Check before trying again.</source>
        <translation>Соединение с сервером прервалось до получения ответа, поэтому изменение могло всё же сохраниться. Проверьте, прежде чем повторять попытку.</translation>
    </message>
    <message>
        <source>The server cannot be reached. Try again once the server connection is restored.</source>
        <translation>Сервер недоступен. Повторите попытку, когда соединение с сервером будет восстановлено.</translation>
    </message>
</context>
<context>
    <name>ServerSettingWidget</name>
    <message>
        <source>Server setting</source>
        <translation>Настройки сервера</translation>
    </message>
    <message>
        <source>Computer role</source>
        <translation>Роль компьютера</translation>
    </message>
    <message>
        <source>Server computer</source>
        <translation>Компьютер-сервер</translation>
    </message>
    <message>
        <source>Client computer</source>
        <translation>Клиентский компьютер</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Адрес сервера</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>Порт сервера</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Input the server computer IP address below.</source>
        <translation>Введите ниже IP-адрес компьютера-сервера.</translation>
    </message>
    <message>
        <source>This computer stores the main Tessara database.</source>
        <translation>На этом компьютере хранится основная база данных Tessara.</translation>
    </message>
</context>
<context>
    <name>ServiceCaptureUseCases</name>
    <message>
        <source>Capture data source is unavailable</source>
        <translation>Источник данных съёмки недоступен</translation>
    </message>
    <message>
        <source>Capture binding is invalid</source>
        <translation>Недопустимая привязка съёмки</translation>
    </message>
    <message>
        <source>Failed to save capture</source>
        <translation>Не удалось сохранить съёмку</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Пациент не указан</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Не удалось создать обследование</translation>
    </message>
    <message>
        <source>Patient is invalid</source>
        <translation>Недопустимые данные пациента</translation>
    </message>
    <message>
        <source>Patient creation failed</source>
        <translation>Не удалось создать пациента</translation>
    </message>
    <message>
        <source>Capture is invalid</source>
        <translation>Недопустимая съёмка</translation>
    </message>
    <message>
        <source>Capture is empty</source>
        <translation>Съёмка пуста</translation>
    </message>
    <message>
        <source>Capture session is empty</source>
        <translation>Сеанс съёмки пуст</translation>
    </message>
</context>
<context>
    <name>ServiceExamUseCases</name>
    <message>
        <source>Failed to save media file</source>
        <translation>Не удалось сохранить медиафайл</translation>
    </message>
    <message>
        <source>Failed to import media file</source>
        <translation>Не удалось импортировать медиафайл</translation>
    </message>
</context>
<context>
    <name>ServiceLoginUseCases</name>
    <message>
        <source>Login data source unavailable</source>
        <translation>Источник данных входа недоступен</translation>
    </message>
</context>
<context>
    <name>ServiceTemplateUseCases</name>
    <message>
        <source>Template data source unavailable</source>
        <translation>Источник данных шаблонов недоступен</translation>
    </message>
</context>
<context>
    <name>ServiceUserUseCases</name>
    <message>
        <source>User data source unavailable</source>
        <translation>Источник данных пользователей недоступен</translation>
    </message>
</context>
<context>
    <name>ShownNumbers</name>
    <message>
        <source>en_US</source>
        <extracomment>The locale of this translation as language_COUNTRY, the name of the translation&apos;s file (de_DE, fr_FR); numbers on screen follow it.</extracomment>
        <translation>ru_RU</translation>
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
        <translation>Ошибка снимка (HTTP %1)</translation>
    </message>
    <message>
        <source>The camera did not send a JPEG image</source>
        <translation>Камера не передала изображение JPEG</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>Не удалось сохранить изображение</translation>
    </message>
    <message>
        <source>Snapshot timed out</source>
        <translation>Истекло время ожидания снимка</translation>
    </message>
</context>
<context>
    <name>SyncNoticePresenter</name>
    <message>
        <source>Records with changes not yet sent to the server could not be carried into the current data and will not be sent: %1. They are kept in this folder:
%2</source>
        <translation>Записи с изменениями, ещё не отправленными на сервер, не удалось перенести в текущие данные, и они не будут отправлены: %1. Они сохранены в этой папке:
%2</translation>
    </message>
    <message>
        <source>A patient</source>
        <translation>Пациент</translation>
    </message>
    <message>
        <source>An exam</source>
        <translation>Обследование</translation>
    </message>
    <message>
        <source>A diagnosis template</source>
        <translation>Шаблон диагноза</translation>
    </message>
    <message>
        <source>A record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Data not sent</source>
        <translation>Данные не отправлены</translation>
    </message>
    <message>
        <source>The patient %1 (ID %2)</source>
        <translation>Пациент %1 (ID %2)</translation>
    </message>
    <message>
        <source>A picture or video of the exam of %1 (ID %2) on %3</source>
        <translation>Снимок или видео обследования пациента %1 (ID %2) от %3</translation>
    </message>
    <message>
        <source>The exam of %1 (ID %2) on %3</source>
        <translation>Обследование пациента %1 (ID %2) от %3</translation>
    </message>
    <message>
        <source>A picture or video of an exam</source>
        <translation>Снимок или видео обследования</translation>
    </message>
    <message>
        <source>The diagnosis template &quot;%1&quot;</source>
        <translation>Шаблон диагноза «%1»</translation>
    </message>
    <message>
        <source>The favourite &quot;%1&quot;</source>
        <translation>Избранное «%1»</translation>
    </message>
    <message>
        <source>A favourite</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>%1 was refused by the server and has not been sent:
%2
It stays on this PC only.</source>
        <translation>%1 — отклонено сервером и не отправлено:
%2
Запись остаётся только на этом ПК.</translation>
    </message>
    <message>
        <source>Server&apos;s reply: %1</source>
        <translation>Ответ сервера: %1</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, for example by restoring a backup or importing a database on another PC. This workstation now shows the server&apos;s current data.</source>
        <translation>Данные сервера были заменены, например при восстановлении резервной копии или импорте базы данных на другом ПК. Это рабочее место теперь показывает текущие данные сервера.</translation>
    </message>
    <message>
        <source>Server data replaced</source>
        <translation>Данные сервера заменены</translation>
    </message>
</context>
<context>
    <name>TemplateCoordinator</name>
    <message>
        <source>Template operation is unavailable</source>
        <translation>Операции с шаблонами недоступны</translation>
    </message>
</context>
<context>
    <name>TemplateServiceDataSource</name>
    <message>
        <source>Failed to read templates</source>
        <translation>Не удалось прочитать шаблоны</translation>
    </message>
</context>
<context>
    <name>TemplateValidator</name>
    <message>
        <source>Template fields are empty</source>
        <translation>Поля шаблона пусты</translation>
    </message>
    <message>
        <source>The code is duplicated, please re-input</source>
        <translation>Такой код уже существует, введите другой</translation>
    </message>
</context>
<context>
    <name>ToolTipsItem</name>
    <message>
        <source>Preference</source>
        <translation>Параметры</translation>
    </message>
</context>
<context>
    <name>ToolsModuleHost</name>
    <message>
        <source>Install Drivers</source>
        <translation>Установить драйверы</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>Программа установки необходимых компонентов Tessara не найдена. Переустановите Tessara или обратитесь в ИТ-отдел.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Не удалось запустить установку необходимых компонентов Tessara с правами администратора.</translation>
    </message>
</context>
<context>
    <name>TutorialVideoCatalog</name>
    <message>
        <source>Orvanta Data Sync Guide</source>
        <translation>Руководство по синхронизации Orvanta</translation>
    </message>
    <message>
        <source>Eyelid Eversion Guide</source>
        <translation>Руководство по вывороту века</translation>
    </message>
    <message>
        <source>Orvanta Capture Guide</source>
        <translation>Руководство по съёмке Orvanta</translation>
    </message>
</context>
<context>
    <name>TutorialVideoDownloadTask</name>
    <message>
        <source>The video address is invalid.</source>
        <translation>Недопустимый адрес видео.</translation>
    </message>
    <message>
        <source>The video cache folder could not be created.</source>
        <translation>Не удалось создать папку кэша видео.</translation>
    </message>
    <message>
        <source>The video could not be written: %1</source>
        <translation>Не удалось записать видео: %1</translation>
    </message>
    <message>
        <source>The video download failed: %1</source>
        <translation>Ошибка скачивания видео: %1</translation>
    </message>
    <message>
        <source>The video server returned HTTP %1.</source>
        <translation>Сервер видео вернул HTTP %1.</translation>
    </message>
    <message>
        <source>The downloaded video size is incorrect.</source>
        <translation>Неверный размер скачанного видео.</translation>
    </message>
    <message>
        <source>The downloaded video did not pass verification.</source>
        <translation>Скачанное видео не прошло проверку.</translation>
    </message>
    <message>
        <source>The video cache could not be saved: %1</source>
        <translation>Не удалось сохранить кэш видео: %1</translation>
    </message>
</context>
<context>
    <name>TutorialVideoPlayerDialog</name>
    <message>
        <source>Full screen</source>
        <translation>Во весь экран</translation>
    </message>
    <message>
        <source>The invalid video cache could not be removed.</source>
        <translation>Не удалось удалить недопустимый кэш видео.</translation>
    </message>
    <message>
        <source>The cached video file is missing.</source>
        <translation>Файл видео в кэше отсутствует.</translation>
    </message>
    <message>
        <source>%1% · %2 / %3</source>
        <translation>%1&#xa0;% · %2 / %3</translation>
    </message>
    <message>
        <source>Checking video…</source>
        <translation>Проверка видео…</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <translation>Подождите.</translation>
    </message>
    <message>
        <source>Downloading video…</source>
        <translation>Скачивание видео…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Verifying video…</source>
        <translation>Проверка целостности видео…</translation>
    </message>
    <message>
        <source>Download complete. Checking file integrity.</source>
        <translation>Скачивание завершено. Проверка целостности файла.</translation>
    </message>
    <message>
        <source>Video not downloaded</source>
        <translation>Видео не скачано</translation>
    </message>
    <message>
        <source>Download the video to play it on this device.</source>
        <translation>Скачайте видео, чтобы воспроизвести его на этом устройстве.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Video unavailable</source>
        <translation>Видео недоступно</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>The video could not be played.</source>
        <translation>Не удалось воспроизвести видео.</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>Выйти из полноэкранного режима</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 МБ</translation>
    </message>
</context>
<context>
    <name>UserCoordinator</name>
    <message>
        <source>User operation is unavailable</source>
        <translation>Операции с пользователями недоступны</translation>
    </message>
</context>
<context>
    <name>UserManagementWidget</name>
    <message>
        <source>User Management</source>
        <translation>Управление пользователями</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>search name</source>
        <translation>поиск по имени</translation>
    </message>
    <message>
        <source>New user</source>
        <translation>Новый пользователь</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>User account</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Фамилия</translation>
    </message>
    <message>
        <source>Is admin</source>
        <translation>Адм.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Create date</source>
        <translation>Дата создания</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source> (reserved)</source>
        <translation> (зарезервировано)</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Неактивна</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Активна</translation>
    </message>
</context>
<context>
    <name>UserModuleHost</name>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>All data under this user account %1 will be deleted permanently. Make sure you want to continue deleting??</source>
        <translation>Все данные учётной записи %1 будут удалены безвозвратно. Продолжить удаление?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Успешно</translation>
    </message>
    <message>
        <source>Update User Account Success</source>
        <translation>Учётная запись успешно обновлена</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>Операция не выполнена.</translation>
    </message>
</context>
<context>
    <name>VoiceControlManager</name>
    <message>
        <source>Voice recognition config is not configured.</source>
        <translation>Конфигурация распознавания речи не задана.</translation>
    </message>
    <message>
        <source>Voice keyword suppressed while the microphone is in use (recording or mic test)</source>
        <translation>Голосовая команда проигнорирована: микрофон используется (запись или тест микрофона)</translation>
    </message>
</context>
<context>
    <name>VoiceMicWorker</name>
    <message>
        <source>Voice recognition engine already loaded.</source>
        <translation>Модуль распознавания речи уже загружен.</translation>
    </message>
    <message>
        <source>Failed to create voice recognition engine: %1</source>
        <translation>Не удалось создать модуль распознавания речи: %1</translation>
    </message>
    <message>
        <source>Vosk engine loaded.</source>
        <translation>Модуль Vosk загружен.</translation>
    </message>
    <message>
        <source>Voice recognition engine unloaded.</source>
        <translation>Модуль распознавания речи выгружен.</translation>
    </message>
    <message>
        <source>RNNoise/VAD unavailable at %1 Hz; using direct PCM conversion</source>
        <translation>RNNoise/VAD недоступен при %1 Гц; используется прямое преобразование PCM</translation>
    </message>
    <message>
        <source>Voice recognizer state reset after prolonged audio without a pause.</source>
        <translation>Состояние распознавания речи сброшено после продолжительного звука без паузы.</translation>
    </message>
    <message>
        <source>Microphone voice recognition error: %1</source>
        <translation>Ошибка распознавания речи с микрофона: %1</translation>
    </message>
</context>
<context>
    <name>WindowsPrerequisites</name>
    <message>
        <source>The Tessara driver setup has not been run on this computer yet.</source>
        <translation>Установка драйвера Tessara на этом компьютере ещё не выполнялась.</translation>
    </message>
    <message>
        <source>The installed driver setup package (%1) is older than this Tessara build (%2).</source>
        <translation>Установленный пакет установки драйвера (%1) старше этой сборки Tessara (%2).</translation>
    </message>
</context>
</TS>
