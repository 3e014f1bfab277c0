<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>AboutWidget</name>
    <message>
        <source>About Tessara</source>
        <translation>关于 Tessara</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>版本：%1 %2</translation>
    </message>
    <message>
        <source>Open Logs Folder</source>
        <translation>打开日志文件夹</translation>
    </message>
    <message>
        <source>Copyright © Tessara Medical. All rights reserved.</source>
        <translation>版权所有 © Tessara Medical。保留所有权利。</translation>
    </message>
</context>
<context>
    <name>AccountSettingWidget</name>
    <message>
        <source>Account Setting</source>
        <translation>账户设置</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>账户名</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>电子邮箱</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>名</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>姓</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>权限</translation>
    </message>
    <message>
        <source>Access all patients</source>
        <translation>访问全部患者</translation>
    </message>
    <message>
        <source>Users with this permission can view and manage all patients.</source>
        <translation>拥有此权限的用户可以查看和管理全部患者。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>我的账户</translation>
    </message>
    <message>
        <source>Old password</source>
        <translation>原密码</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>添加账户</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Update server failed, please restart the application.</source>
        <translation>服务器更新失败，请重新启动应用程序。</translation>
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
        <translation>确认归档</translation>
    </message>
    <message>
        <source>Archive Confirmation</source>
        <translation>归档确认</translation>
    </message>
    <message>
        <source>Selected examinations will be saved in a password-protected ZIP archive and removed from the active database. This action cannot be undone.</source>
        <translation>所选检查将保存到受密码保护的 ZIP 归档中，并从当前数据库中删除。此操作无法撤销。</translation>
    </message>
    <message>
        <source>%1 ~ %2 (inclusive)</source>
        <translation>%1 ~ %2（含）</translation>
    </message>
    <message>
        <source>Archive Range: %1</source>
        <translation>归档范围：%1</translation>
    </message>
    <message>
        <source>Keep examinations from %1 onward.</source>
        <translation>保留 %1 及之后的检查。</translation>
    </message>
    <message>
        <source>Examinations: %1</source>
        <translation>检查：%1</translation>
    </message>
    <message>
        <source>Images: %1</source>
        <translation>图像：%1</translation>
    </message>
    <message>
        <source>Videos: %1</source>
        <translation>视频：%1</translation>
    </message>
    <message>
        <source>Archive File: %1</source>
        <translation>归档文件：%1</translation>
    </message>
    <message>
        <source>Archive Size: %1</source>
        <translation>归档大小：%1</translation>
    </message>
    <message>
        <source>Archive Location: %1</source>
        <translation>归档位置：%1</translation>
    </message>
    <message>
        <source>No examinations match this archive range. Choose a more recent cutoff or verify exam dates.</source>
        <translation>没有检查符合此归档范围。请选择更近的截止日期或核对检查日期。</translation>
    </message>
    <message>
        <source>I understand that archived data cannot be imported back into the active database.</source>
        <translation>我了解已归档的数据无法再导入当前数据库。</translation>
    </message>
    <message>
        <source>Please keep the archive file and password in a secure location. Archived data cannot be recovered if the archive file is lost, damaged, or deleted.</source>
        <translation>请将归档文件和密码保存在安全的位置。如果归档文件丢失、损坏或被删除，归档数据将无法恢复。</translation>
    </message>
    <message>
        <source>Archiving Data...</source>
        <translation>正在归档数据...</translation>
    </message>
    <message>
        <source>Please do not close Tessara or turn off the computer during archiving.</source>
        <translation>归档期间请勿关闭 Tessara 或关闭计算机。</translation>
    </message>
    <message>
        <source>Archive completed successfully.</source>
        <translation>归档成功完成。</translation>
    </message>
    <message>
        <source>Archived examinations have been removed from the active database. Patient records and recent examinations are retained.</source>
        <translation>已归档的检查已从当前数据库中删除。患者记录和近期检查已保留。</translation>
    </message>
    <message>
        <source>Use this archive password to extract the complete ZIP with a ZIP tool that supports AES encryption, then open index.html. The extracted files can be opened without a password.</source>
        <translation>请使用此归档密码，以支持 AES 加密的 ZIP 工具解压完整的 ZIP，然后打开 index.html。解压后的文件无需密码即可打开。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>开始归档</translation>
    </message>
    <message>
        <source>Copy Password</source>
        <translation>复制密码</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>密码错误。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Archive File: %1
Password: %2
Examinations: %3
Archive Size: %4
Released Space: %5</source>
        <translation>归档文件：%1
密码：%2
检查：%3
归档大小：%4
释放空间：%5</translation>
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
        <translation>关闭</translation>
    </message>
    <message>
        <source>Confirm Your Password</source>
        <translation>确认您的密码</translation>
    </message>
    <message>
        <source>Enter your current login password to authorize this archive.</source>
        <translation>请输入您当前的登录密码以授权此次归档。</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Authorize</source>
        <translation>授权</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>隐藏密码</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
</context>
<context>
    <name>AudioSettingWidget</name>
    <message>
        <source>System default</source>
        <translation>系统默认</translation>
    </message>
    <message>
        <source> [Default]</source>
        <translation> [默认]</translation>
    </message>
    <message>
        <source>Selected device unavailable</source>
        <translation>所选设备不可用</translation>
    </message>
    <message>
        <source>Active microphone: %1</source>
        <translation>当前麦克风：%1</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>停止测试</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Audio device</source>
        <translation>音频设备</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Audio Setting</source>
        <translation>音频设置</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>扬声器</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
</context>
<context>
    <name>BackupCoordinator</name>
    <message>
        <source>Backup failed!</source>
        <translation>备份失败！</translation>
    </message>
    <message>
        <source>Creating database backup...</source>
        <translation>正在创建数据库备份...</translation>
    </message>
    <message>
        <source>Database export could not be started.</source>
        <translation>无法开始导出数据库。</translation>
    </message>
    <message>
        <source>Unable to query database export progress.</source>
        <translation>无法查询数据库导出进度。</translation>
    </message>
    <message>
        <source>Database export failed on the server.</source>
        <translation>服务器端数据库导出失败。</translation>
    </message>
    <message>
        <source>Database export download failed.</source>
        <translation>数据库导出文件下载失败。</translation>
    </message>
    <message>
        <source>The server did not provide a valid backup file name.</source>
        <translation>服务器未提供有效的备份文件名。</translation>
    </message>
    <message>
        <source>The exported database file could not be saved to the selected directory.</source>
        <translation>导出的数据库文件无法保存到所选目录。</translation>
    </message>
    <message>
        <source>Failed to load automatic backup settings.</source>
        <translation>加载自动备份设置失败。</translation>
    </message>
    <message>
        <source>Failed to save automatic backup settings.</source>
        <translation>保存自动备份设置失败。</translation>
    </message>
    <message>
        <source>Database restore could not be started.</source>
        <translation>无法开始恢复数据库。</translation>
    </message>
    <message>
        <source>Database restore failed!</source>
        <translation>数据库恢复失败！</translation>
    </message>
    <message>
        <source>Please select a database backup file.</source>
        <translation>请选择数据库备份文件。</translation>
    </message>
    <message>
        <source>Uploading and validating the database backup...</source>
        <translation>正在上传并校验数据库备份...</translation>
    </message>
    <message>
        <source>Uploading database backup %1%...</source>
        <translation>正在上传数据库备份 %1%...</translation>
    </message>
    <message>
        <source>Database backup upload failed.</source>
        <translation>数据库备份上传失败。</translation>
    </message>
    <message>
        <source>Validating the database backup...</source>
        <translation>正在校验数据库备份...</translation>
    </message>
    <message>
        <source>Database import could not be started.</source>
        <translation>无法开始导入数据库。</translation>
    </message>
    <message>
        <source>Import status is temporarily unavailable. Reconnecting...</source>
        <translation>暂时无法获取导入状态，正在重新连接...</translation>
    </message>
    <message>
        <source>Checking the backup file and disk space</source>
        <translation>正在检查备份文件和磁盘空间</translation>
    </message>
    <message>
        <source>Extracting the backup file</source>
        <translation>正在解压备份文件</translation>
    </message>
    <message>
        <source>Restoring the database</source>
        <translation>正在恢复数据库</translation>
    </message>
    <message>
        <source>Updating the restored database</source>
        <translation>正在更新已恢复的数据库</translation>
    </message>
    <message>
        <source>Restoring installation settings</source>
        <translation>正在恢复安装设置</translation>
    </message>
    <message>
        <source>Restoring media files</source>
        <translation>正在恢复媒体文件</translation>
    </message>
    <message>
        <source>Updating patient timestamps</source>
        <translation>正在更新患者时间戳</translation>
    </message>
    <message>
        <source>Cleaning up backup records</source>
        <translation>正在清理备份记录</translation>
    </message>
    <message>
        <source>Validating the legacy backup</source>
        <translation>正在校验旧版备份</translation>
    </message>
    <message>
        <source>Identifying the legacy backup</source>
        <translation>正在识别旧版备份</translation>
    </message>
    <message>
        <source>Clearing current business data</source>
        <translation>正在清除当前临床数据</translation>
    </message>
    <message>
        <source>Migrating legacy data</source>
        <translation>正在迁移旧版数据</translation>
    </message>
    <message>
        <source>Database import failed while reading the backup.</source>
        <translation>读取备份时数据库导入失败。</translation>
    </message>
    <message>
        <source>Database import failed because disk space is unavailable.</source>
        <translation>磁盘空间不足，数据库导入失败。</translation>
    </message>
    <message>
        <source>Legacy data migration failed.</source>
        <translation>旧版数据迁移失败。</translation>
    </message>
    <message>
        <source>Database import completed before the server restarted.</source>
        <translation>数据库导入已在服务器重启前完成。</translation>
    </message>
    <message>
        <source>Database import was interrupted by a server restart.</source>
        <translation>数据库导入因服务器重启而中断。</translation>
    </message>
    <message>
        <source>Legacy data migration completed.</source>
        <translation>旧版数据迁移完成。</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>数据库恢复成功！</translation>
    </message>
    <message>
        <source>Database import failed. Check the data state before retrying.</source>
        <translation>数据库导入失败。请先检查数据状态再重试。</translation>
    </message>
    <message>
        <source>Importing the database backup</source>
        <translation>正在导入数据库备份</translation>
    </message>
    <message>
        <source>%1 irregular records skipped or repaired; see server logs.</source>
        <translation>已跳过或修复 %1 条不规范记录；详见服务器日志。</translation>
    </message>
    <message>
        <source>Current business data was cleared; original data was not restored automatically.</source>
        <translation>当前临床数据已被清除；原数据未自动恢复。</translation>
    </message>
    <message>
        <source>Archive preview is unavailable.</source>
        <translation>归档预览不可用。</translation>
    </message>
    <message>
        <source>Archive preview failed.</source>
        <translation>归档预览失败。</translation>
    </message>
    <message>
        <source>Password is required.</source>
        <translation>请输入密码。</translation>
    </message>
    <message>
        <source>Archive failed!</source>
        <translation>归档失败！</translation>
    </message>
    <message>
        <source>Archive location is required.</source>
        <translation>请选择归档位置。</translation>
    </message>
    <message>
        <source>Cannot write to the selected archive directory: %1. Choose another location before archiving.</source>
        <translation>无法写入所选归档目录：%1。请在归档前选择其他位置。</translation>
    </message>
    <message>
        <source>Creating archive package...</source>
        <translation>正在创建归档包...</translation>
    </message>
    <message>
        <source>Archive progress failed.</source>
        <translation>查询归档进度失败。</translation>
    </message>
    <message>
        <source>Archive failed on the server.</source>
        <translation>服务器端归档失败。</translation>
    </message>
    <message>
        <source>Archive download failed!</source>
        <translation>归档下载失败！</translation>
    </message>
    <message>
        <source>Archive completed successfully!</source>
        <translation>归档成功完成！</translation>
    </message>
    <message>
        <source>Archive download information is incomplete.</source>
        <translation>归档下载信息不完整。</translation>
    </message>
    <message>
        <source>Retrying archive download...</source>
        <translation>正在重新下载归档...</translation>
    </message>
    <message>
        <source>Backup completed successfully: %1</source>
        <translation>备份成功完成：%1</translation>
    </message>
    <message>
        <source>The backup folder must be a full path, starting at the root of a drive.</source>
        <translation>备份文件夹必须是从驱动器根目录开始的完整路径。</translation>
    </message>
    <message>
        <source>The backup folder is a file, not a folder. Choose another folder.</source>
        <translation>所选备份文件夹是一个文件，而不是文件夹。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>The backup folder cannot be created on the server. Choose another folder.</source>
        <translation>无法在服务器上创建备份文件夹。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>The server cannot write to the backup folder. Choose another folder.</source>
        <translation>服务器无法写入备份文件夹。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>The backup folder path is too long. Choose a shorter one.</source>
        <translation>备份文件夹路径过长。请选择较短的路径。</translation>
    </message>
    <message>
        <source>The backup interval must be a whole number of hours, 0 or more.</source>
        <translation>备份间隔必须是 0 或更大的整数小时数。</translation>
    </message>
    <message>
        <source>The file of this backup is missing on the server (moved or deleted), so it cannot be restored.</source>
        <translation>该备份的文件在服务器上已不存在（已被移动或删除），因此无法恢复。</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the backup may have been made all the same. Look for it in the backups list before exporting again.</source>
        <translation>服务器的响应已丢失，备份可能仍已创建。再次导出前，请先在备份列表中查找。</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being downloaded. The backup is kept on the server and shown in the backups list; export again to save a copy on this PC.</source>
        <translation>下载备份期间与服务器的连接已断开。备份保留在服务器上，并显示在备份列表中；请重新导出以在此电脑上保存副本。</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the restore may have started all the same. Wait a few minutes and check the patient data before restoring again.</source>
        <translation>服务器的响应已丢失，恢复可能仍已开始。请等待几分钟，并在再次恢复前检查患者数据。</translation>
    </message>
    <message>
        <source>This file is an incremental backup; restore a full backup.</source>
        <translation>此文件是增量备份；请恢复完整备份。</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the import may have started all the same. Wait a few minutes and check the patient data before importing again.</source>
        <translation>服务器的响应已丢失，导入可能仍已开始。请等待几分钟，并在再次导入前检查患者数据。</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the archive may have been started all the same. Look in the archive history before archiving again.</source>
        <translation>服务器的响应已丢失，归档可能仍已开始。再次归档前，请先查看归档历史。</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being downloaded. The archive is kept on the server: download it again from the archive history.</source>
        <translation>下载归档期间与服务器的连接已断开。归档保留在服务器上：请从归档历史中重新下载。</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being made. Look in the backups list: once the server has made the backup, it is listed there. If the server was stopped or restarted meanwhile, the backup is listed as failed.</source>
        <translation>创建备份期间与服务器的连接已断开。请查看备份列表：服务器完成备份后，该备份会显示在列表中。如果服务器在此期间被停止或重新启动，该备份会标为失败。</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being made. Look in the archive history: once the server has made the archive, it can be downloaded from there. If the server was stopped or restarted meanwhile, the archive was not made.</source>
        <translation>创建归档期间与服务器的连接已断开。请查看归档历史：服务器完成归档后，可从那里下载。如果服务器在此期间被停止或重新启动，则归档未创建。</translation>
    </message>
    <message>
        <source>The backup folder cannot be one of the server&apos;s own folders (its media files folder, or the folders it keeps for uploads, archives and a restore&apos;s work) or lie inside one. Choose another folder.</source>
        <translation>备份文件夹不能是服务器自身的文件夹（其媒体文件文件夹，或其用于上传、归档和恢复操作的工作文件夹），也不能位于其中。请选择其他文件夹。</translation>
    </message>
</context>
<context>
    <name>BackupServiceDataSource</name>
    <message>
        <source>%1 months: %2 - %3</source>
        <translation>%1 个月：%2 - %3</translation>
    </message>
    <message>
        <source>Before %1</source>
        <translation>%1 之前</translation>
    </message>
    <message>
        <source>Downloaded database backup is empty.</source>
        <translation>下载的数据库备份为空。</translation>
    </message>
    <message>
        <source>Database backup verification failed; the incomplete file was discarded.</source>
        <translation>数据库备份校验失败，不完整的文件已丢弃。</translation>
    </message>
    <message>
        <source>The selected backup target already exists.</source>
        <translation>所选的备份目标已存在。</translation>
    </message>
    <message>
        <source>Unable to save database backup to the selected directory.</source>
        <translation>无法将数据库备份保存到所选目录。</translation>
    </message>
    <message>
        <source>Archive verification failed. Please retry the download from archive history.</source>
        <translation>归档文件校验失败，请从归档历史中重新下载。</translation>
    </message>
    <message>
        <source>The selected archive target already exists.</source>
        <translation>所选的归档目标已存在。</translation>
    </message>
    <message>
        <source>Unable to save archive file to the selected directory.</source>
        <translation>无法将归档文件保存到所选目录。</translation>
    </message>
    <message>
        <source>The database backup could not be stored on this PC. %1</source>
        <translation>无法在此电脑上保存数据库备份。%1</translation>
    </message>
    <message>
        <source>The archive could not be stored on this PC. %1</source>
        <translation>无法在此电脑上保存归档文件。%1</translation>
    </message>
</context>
<context>
    <name>BindingAutoPromptService</name>
    <message>
        <source>Device Pairing</source>
        <translation>设备配对</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: %3

Bind this device to this PC?</source>
        <translation>产品：%1
SSID / 设备 ID：%2
连接方式：%3

是否将此设备绑定到此电脑？</translation>
    </message>
    <message>
        <source>NMB-100 Eye Imaging Camera</source>
        <translation>NMB-100 眼部成像相机</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>绑定</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: Bluetooth

Bind this device to this PC?</source>
        <translation>产品：%1
SSID / 设备 ID：%2
连接方式：蓝牙

是否将此设备绑定到此电脑？</translation>
    </message>
    <message>
        <source>PLX-100 Pellix Lighting Module</source>
        <translation>PLX-100 Pellix 照明模块</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>设备绑定</translation>
    </message>
    <message>
        <source>Device bound successfully.</source>
        <translation>设备绑定成功。</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>设备绑定失败。</translation>
    </message>
</context>
<context>
    <name>BindingModuleHost</name>
    <message>
        <source>Device Binding</source>
        <translation>设备绑定</translation>
    </message>
    <message>
        <source>This NMB device does not provide a stable device ID. Update the device firmware before binding.</source>
        <translation>此 NMB 设备未提供稳定的设备 ID。请先更新设备固件再进行绑定。</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>此电脑已绑定一台同类型设备。请先解绑。</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>设备绑定失败。</translation>
    </message>
    <message>
        <source>Unbind Device</source>
        <translation>解绑设备</translation>
    </message>
    <message>
        <source>Are you sure you want to unbind device &quot;%1&quot;?</source>
        <translation>确定要解绑设备“%1”吗？</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>解绑</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>设备解绑失败。</translation>
    </message>
</context>
<context>
    <name>BindingServiceDataSource</name>
    <message>
        <source>Another request is in progress. Please try again.</source>
        <translation>另一个请求正在进行中，请稍后再试。</translation>
    </message>
    <message>
        <source>Failed to load bindings.</source>
        <translation>加载绑定失败。</translation>
    </message>
    <message>
        <source>Failed to load devices.</source>
        <translation>加载设备失败。</translation>
    </message>
    <message>
        <source>Failed to query binding status.</source>
        <translation>查询绑定状态失败。</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>设备绑定失败。</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>设备解绑失败。</translation>
    </message>
    <message>
        <source>Failed to update the last connected time.</source>
        <translation>更新最近连接时间失败。</translation>
    </message>
</context>
<context>
    <name>BirthDateEdit</name>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>年-月-日</translation>
    </message>
</context>
<context>
    <name>CableDataSyncWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>数据同步设置</translation>
    </message>
    <message>
        <source>Step 1</source>
        <translation>第 1 步</translation>
    </message>
    <message>
        <source>Cable Data Sync (Android only)</source>
        <translation>有线数据同步（仅限安卓）</translation>
    </message>
    <message>
        <source>Sync data via USB cable
Suitable for unstable or no Wi-Fi network
The phone connects directly to the device</source>
        <translation>通过 USB 数据线同步数据
适用于 Wi-Fi 网络不稳定或无 Wi-Fi 网络的情况
手机直接连接设备</translation>
    </message>
    <message>
        <source>Cable Data Sync</source>
        <translation>有线数据同步</translation>
    </message>
    <message>
        <source>Please turn on the device and connect it to the computer using the original data cable.</source>
        <translation>请打开设备，并使用原装数据线将其连接到电脑。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CaptureCoordinator</name>
    <message>
        <source>Failed to prepare exam for capture.</source>
        <translation>准备采集所需的检查失败。</translation>
    </message>
    <message>
        <source>Failed to prepare exam for description.</source>
        <translation>准备描述所需的检查失败。</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>没有可保存的采集内容。</translation>
    </message>
    <message>
        <source>The video could not be stored. Free some disk space and record it again.</source>
        <translation>视频未能保存。请释放一些磁盘空间后重新录制。</translation>
    </message>
</context>
<context>
    <name>CaptureLightCoordinator</name>
    <message>
        <source>White light is unavailable in Meibo mode.</source>
        <translation>睑板腺模式下无法使用白光。</translation>
    </message>
    <message>
        <source>PLX-100 Unavailable</source>
        <translation>PLX-100 不可用</translation>
    </message>
</context>
<context>
    <name>CaptureLivePanel</name>
    <message>
        <source>Please bind the Nimbrel device before capture.</source>
        <translation>请先绑定 Nimbrel 设备再进行采集。</translation>
    </message>
    <message>
        <source>The bound Nimbrel device is unavailable</source>
        <translation>已绑定的 Nimbrel 设备不可用</translation>
    </message>
    <message>
        <source>Nimbrel preview unavailable</source>
        <translation>Nimbrel 预览不可用</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>预览不可用</translation>
    </message>
    <message>
        <source>Video preview unavailable</source>
        <translation>视频预览不可用</translation>
    </message>
</context>
<context>
    <name>CaptureMediaDecoration</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>CapturePlxLightPolicy</name>
    <message>
        <source>Failed to connect to the PLX-100 lighting module. The infrared light cannot be turned on. Please turn on the PLX-100 and select Meibo mode again.</source>
        <translation>无法连接 PLX-100 照明模块，无法打开红外光。请打开 PLX-100 后重新选择睑板腺模式。</translation>
    </message>
</context>
<context>
    <name>CaptureSaveChoiceDialog</name>
    <message>
        <source>Image process</source>
        <translation>图像处理</translation>
    </message>
    <message>
        <source>Save as new patient</source>
        <translation>保存为新患者</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>保存到已有患者</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CaptureSaveProgressDialog</name>
    <message>
        <source>Saving images</source>
        <translation>正在保存图像</translation>
    </message>
    <message>
        <source>Saving images...</source>
        <translation>正在保存图像...</translation>
    </message>
</context>
<context>
    <name>CaptureSessionMediaList</name>
    <message>
        <source>Captured image</source>
        <translation>采集图像</translation>
    </message>
</context>
<context>
    <name>CaptureUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>确定要删除所选媒体吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>请选择分级后再保存。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>保存分析失败，请重试。</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>分析已成功保存。</translation>
    </message>
    <message>
        <source>A Pellix lighting module is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>已连接 Pellix 照明模块，但尚未绑定到本机。

是否打开设备绑定进行绑定？</translation>
    </message>
    <message>
        <source>A Nimbrel camera and a Pellix lighting module are connected but not bound to this PC.

Open Device Binding to bind them?</source>
        <translation>已连接 Nimbrel 相机和 Pellix 照明模块，但尚未绑定到本机。

是否打开设备绑定进行绑定？</translation>
    </message>
    <message>
        <source>A Nimbrel camera is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>已连接 Nimbrel 相机，但尚未绑定到本机。

是否打开设备绑定进行绑定？</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>设备绑定</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>绑定</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>录制视频</translation>
    </message>
    <message>
        <source>The video could not be recorded. Check the live picture of the camera and record again.</source>
        <translation>视频未能录制。请检查相机的实时画面后重新录制。</translation>
    </message>
    <message>
        <source>The camera picture was lost during the recording for %1 started at %2. The recording was ended; the video up to then is stored.</source>
        <translation>为 %1 录制（开始于 %2）期间相机画面丢失。录制已结束，此前录制的视频已保存。</translation>
    </message>
    <message>
        <source>Capture Image</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>The still could not be taken: the camera is not connected or does not answer. Check the camera&apos;s connection and try again.</source>
        <translation>无法拍摄图像：相机未连接或无响应。请检查相机连接后重试。</translation>
    </message>
    <message>
        <source>The camera picture was lost during the quick capture&apos;s recording started at %1. The recording was ended; the video up to then is stored.</source>
        <translation>快速采集录制（开始于 %1）期间相机画面丢失。录制已结束，此前录制的视频已保存。</translation>
    </message>
    <message>
        <source>The still could not be stored on this PC&apos;s disk. Free some disk space and take it again.</source>
        <translation>图像未能保存到此电脑的磁盘。请释放一些磁盘空间后重新拍摄。</translation>
    </message>
    <message>
        <source>The video could not be stored on this PC&apos;s disk. Free some disk space and record it again.</source>
        <translation>视频未能保存到此电脑的磁盘。请释放一些磁盘空间后重新录制。</translation>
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
        <translation>音量</translation>
    </message>
    <message>
        <source>TBUT:</source>
        <translation>TBUT：</translation>
    </message>
    <message>
        <source>%1S</source>
        <translation>%1秒</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭头</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>测量</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>MeiboScale</source>
        <translation>睑板腺评分</translation>
    </message>
    <message>
        <source>Sync compare views</source>
        <translation>同步对比视图</translation>
    </message>
    <message>
        <source>1x1 compare</source>
        <translation>1x1 对比</translation>
    </message>
    <message>
        <source>2x2 compare</source>
        <translation>2x2 对比</translation>
    </message>
    <message>
        <source>Compare tools</source>
        <translation>对比工具</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Recording stopped because the maximum duration of %1 minutes was reached.</source>
        <translation>已达到最长录制时长 %1 分钟，录像已停止。</translation>
    </message>
    <message>
        <source>Re-Scale!</source>
        <translation>重新评分！</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>下睑</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>上睑</translation>
    </message>
    <message>
        <source>Slit</source>
        <translation>裂隙</translation>
    </message>
    <message>
        <source>Diffusion</source>
        <translation>弥散</translation>
    </message>
    <message>
        <source>Meibo</source>
        <translation>睑板腺</translation>
    </message>
</context>
<context>
    <name>ClinicPatientHeaderController</name>
    <message>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>未指定</translation>
    </message>
</context>
<context>
    <name>ClinicPopupOrchestrator</name>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Save the capture to a patient before adding it to favorites.</source>
        <translation>请先将采集保存到患者，再添加到收藏。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>是否将此病例从收藏列表中移除？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>All data under this examination will be deleted permanently. Make sure you want to continue deleting?</source>
        <translation>该检查下的所有数据将被永久删除。确定要继续删除吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Please select a patient first.</source>
        <translation>请先选择患者。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>There is no progression data.</source>
        <translation>没有病程数据。</translation>
    </message>
    <message>
        <source>There is no exam image to print.</source>
        <translation>没有可打印的检查图像。</translation>
    </message>
</context>
<context>
    <name>ClinicQuickCaptureFlow</name>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>没有可保存的采集内容。</translation>
    </message>
</context>
<context>
    <name>ClinicView</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Device connection failed</source>
        <translation>设备连接失败</translation>
    </message>
    <message>
        <source>Please try again after connecting Nimbrel.</source>
        <translation>请连接 Nimbrel 后重试。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to save capture content. Please retry before leaving.</source>
        <translation>保存采集内容失败。请在离开前重试。</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Failed to load patient detail</source>
        <translation>加载患者详情失败</translation>
    </message>
    <message>
        <source>Patient screen: no additional display</source>
        <translation>患者屏幕：无附加显示器</translation>
    </message>
    <message>
        <source>Patient screen: available, sync off</source>
        <translation>患者屏幕：可用，同步已关闭</translation>
    </message>
    <message>
        <source>Patient screen: syncing</source>
        <translation>患者屏幕：同步中</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>患者屏幕</translation>
    </message>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>患者屏幕不可用。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>年龄</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>性别</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>男</translation>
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
        <translation>患者教育</translation>
    </message>
    <message>
        <source>Patient screen</source>
        <translation>患者屏幕</translation>
    </message>
    <message>
        <source>Edit patient</source>
        <translation>编辑患者</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>保存到已有患者</translation>
    </message>
    <message>
        <source>Save to new patient</source>
        <translation>保存到新患者</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>New examination</source>
        <translation>新建检查</translation>
    </message>
    <message>
        <source>Exam list</source>
        <translation>检查列表</translation>
    </message>
    <message>
        <source>Text diagnosis</source>
        <translation>文字诊断</translation>
    </message>
    <message>
        <source>Voice diagnosis</source>
        <translation>语音诊断</translation>
    </message>
    <message>
        <source>TBUT progression</source>
        <translation>TBUT 变化趋势</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>收藏</translation>
    </message>
    <message>
        <source>Use the arrow keys: ← or ↑ for the previous page, → or ↓ for the next page.</source>
        <translation>使用方向键：← 或 ↑ 上一页，→ 或 ↓ 下一页。</translation>
    </message>
    <message>
        <source>Patient closed</source>
        <translation>患者已关闭</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, and the patient that was open is not in them. The patient has been closed.</source>
        <translation>服务器的数据已被替换，其中没有当前打开的患者。该患者已关闭。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>This exam no longer exists. The text conclusion typed for it was not kept.</source>
        <translation>该检查已不存在，为其输入的文字结论未被保存。</translation>
    </message>
</context>
<context>
    <name>CommonAudioManager</name>
    <message>
        <source>Speaker is unavailable</source>
        <translation>扬声器不可用</translation>
    </message>
    <message>
        <source>Selected speaker is unavailable</source>
        <translation>所选扬声器不可用</translation>
    </message>
    <message>
        <source>Cannot open speaker test audio</source>
        <translation>无法打开扬声器测试音频</translation>
    </message>
    <message>
        <source>Cannot start speaker test</source>
        <translation>无法开始扬声器测试</translation>
    </message>
</context>
<context>
    <name>CommonExamList</name>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>CommonMessageBox</name>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupModuleHost</name>
    <message>
        <source>Select Export Directory</source>
        <translation>选择导出目录</translation>
    </message>
    <message>
        <source>Select Import File</source>
        <translation>选择导入文件</translation>
    </message>
    <message>
        <source>Backup Files (*.zip *.qrdb);;All Files (*.*)</source>
        <translation>备份文件 (*.zip *.qrdb);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Import Database</source>
        <translation>导入数据库</translation>
    </message>
    <message>
        <source>Import pre-check failed. The backup must be a non-empty file and the database directory must be writable with at least %1 free (%2 available).</source>
        <translation>导入预检查失败。备份必须是非空文件，且数据库目录必须可写并至少有 %1 可用空间（当前可用 %2）。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Capacity check passed: %1 available, approximately %2 required. The imported data will overwrite the existing database. Continue?</source>
        <translation>容量检查通过：可用 %1，约需 %2。导入的数据将覆盖现有数据库。是否继续？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Restarting QuorServer...</source>
        <translation>正在重新启动 QuorServer...</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>此工作站未安装为服务器，因此未在此启动 QuorServer。请先在服务器计算机上重新启动 QuorServer 再重新登录，否则登录将一直失败。</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>QuorServer 无法重新启动，无法处理请求。请先手动重新启动它再重新登录，否则登录将一直失败。</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>重新启动 QuorServer</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>数据库恢复成功！是否重新启动 Tessara？</translation>
    </message>
    <message>
        <source>The database import did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>数据库导入未完成，QuorServer 已重新启动。是否重新启动 Tessara？</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>重新启动 Tessara</translation>
    </message>
    <message>
        <source>Old version data migration</source>
        <translation>旧版本数据迁移</translation>
    </message>
    <message>
        <source>The old data in %1 will be migrated into %2. Migration clears current business data and imports the old data; the original directory is kept unchanged. Close the old Tessara / QuorServer before starting. Continue?</source>
        <translation>%1 中的旧数据将迁移到 %2。迁移会清除当前临床数据并导入旧数据；原目录保持不变。开始前请关闭旧版 Tessara / QuorServer。是否继续？</translation>
    </message>
    <message>
        <source>Tessara is migrating the old database to newest version...</source>
        <translation>Tessara 正在将旧数据库迁移到最新版本...</translation>
    </message>
    <message>
        <source>Tessara is packing the old database %1%...</source>
        <translation>Tessara 正在打包旧数据库 %1%...</translation>
    </message>
    <message>
        <source>Import completed, but its local migration record could not be saved.</source>
        <translation>导入已完成，但无法保存本地迁移记录。</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>数据库恢复成功！</translation>
    </message>
    <message>
        <source>Data migration failed. Please try again later.</source>
        <translation>数据迁移失败。请稍后重试。</translation>
    </message>
    <message>
        <source>The imported data will overwrite the existing database. Continue?</source>
        <translation>导入的数据将覆盖现有数据库。是否继续？</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupProgress</name>
    <message>
        <source>Restore database</source>
        <translation>恢复数据库</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Restoring &apos;%1&apos;. Please wait... This 
process may take several minutes.</source>
        <translation>正在恢复“%1”。请稍候……此
过程可能需要几分钟。</translation>
    </message>
    <message>
        <source>Backup restoration completed successfully.</source>
        <translation>备份恢复成功完成。</translation>
    </message>
    <message>
        <source>Backup restoration failed.</source>
        <translation>备份恢复失败。</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>数据库恢复成功！是否重新启动 Tessara？</translation>
    </message>
    <message>
        <source>The database restore did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>数据库恢复未完成，QuorServer 已重新启动。是否重新启动 Tessara？</translation>
    </message>
    <message>
        <source>The database restore status could not be confirmed, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>无法确认数据库恢复状态，QuorServer 已重新启动。是否重新启动 Tessara？</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>重新启动 Tessara</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>此工作站未安装为服务器，因此未在此启动 QuorServer。请先在服务器计算机上重新启动 QuorServer 再重新登录，否则登录将一直失败。</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>QuorServer 无法重新启动，无法处理请求。请先手动重新启动它再重新登录，否则登录将一直失败。</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>重新启动 QuorServer</translation>
    </message>
</context>
<context>
    <name>DatabaseManagerWidget</name>
    <message>
        <source>Database</source>
        <translation>数据库</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Database storage</source>
        <translation>数据库存储</translation>
    </message>
    <message>
        <source>Database backup</source>
        <translation>数据库备份</translation>
    </message>
    <message>
        <source>Database transfer</source>
        <translation>数据库传输</translation>
    </message>
    <message>
        <source>Database archive</source>
        <translation>数据库归档</translation>
    </message>
    <message>
        <source>Database storage path</source>
        <translation>数据库存储路径</translation>
    </message>
    <message>
        <source>Select the folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Automatic database backup storage path</source>
        <translation>自动数据库备份存储路径</translation>
    </message>
    <message>
        <source>Loading automatic backup settings...</source>
        <translation>正在加载自动备份设置...</translation>
    </message>
    <message>
        <source>*This release creates and restores full backups only.</source>
        <translation>*此版本仅创建和恢复完整备份。</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Backup name</source>
        <translation>备份名称</translation>
    </message>
    <message>
        <source>Backup type</source>
        <translation>备份类型</translation>
    </message>
    <message>
        <source>Create time</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Export database</source>
        <translation>导出数据库</translation>
    </message>
    <message>
        <source>Import database</source>
        <translation>导入数据库</translation>
    </message>
    <message>
        <source>Create Archive</source>
        <translation>创建归档</translation>
    </message>
    <message>
        <source>Archive examinations older than:</source>
        <translation>归档早于以下时间的检查：</translation>
    </message>
    <message>
        <source>24 months</source>
        <translation>24 个月</translation>
    </message>
    <message>
        <source>36 months</source>
        <translation>36 个月</translation>
    </message>
    <message>
        <source>60 months</source>
        <translation>60 个月</translation>
    </message>
    <message>
        <source>Archive location</source>
        <translation>归档位置</translation>
    </message>
    <message>
        <source>Analyzing archive data...</source>
        <translation>正在分析归档数据...</translation>
    </message>
    <message>
        <source>Scanning examinations</source>
        <translation>扫描检查</translation>
    </message>
    <message>
        <source>Calculating archive size</source>
        <translation>计算归档大小</translation>
    </message>
    <message>
        <source>Generating archive information</source>
        <translation>生成归档信息</translation>
    </message>
    <message>
        <source>Checking storage location</source>
        <translation>检查存储位置</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>开始归档</translation>
    </message>
    <message>
        <source>Archive History</source>
        <translation>归档历史</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Exams</source>
        <translation>检查数</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Database Manager</source>
        <translation>数据库管理</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>操作失败。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Default backups directory next to the database</source>
        <translation>数据库旁的默认备份目录</translation>
    </message>
    <message>
        <source>Select backup directory</source>
        <translation>选择备份目录</translation>
    </message>
    <message>
        <source>Select database directory</source>
        <translation>选择数据库目录</translation>
    </message>
    <message>
        <source>Preparing to copy database...</source>
        <translation>正在准备复制数据库...</translation>
    </message>
    <message>
        <source>Database transfer successfully</source>
        <translation>数据库迁移成功</translation>
    </message>
    <message>
        <source>Database transfer failed</source>
        <translation>数据库迁移失败</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>完整</translation>
    </message>
    <message>
        <source>Incremental (not restorable)</source>
        <translation>增量（不可恢复）</translation>
    </message>
    <message>
        <source>Restore backup</source>
        <translation>恢复备份</translation>
    </message>
    <message>
        <source>Incremental backups cannot be restored in this release.</source>
        <translation>此版本无法恢复增量备份。</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>恢复备份</translation>
    </message>
    <message>
        <source>Restore pre-check failed. Required space: %1; available space: %2. The target database directory must be writable and have enough free space.</source>
        <translation>恢复预检查失败。所需空间：%1；可用空间：%2。目标数据库目录必须可写且有足够的可用空间。</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Capacity check: sufficient (%2 available, approximately %3 required).
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>确定要恢复备份“%1”吗？
容量检查：充足（可用 %2，约需 %3）。
请注意，这将覆盖所有现有数据。恢复过程可能需要几分钟。</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>No examinations are available for archiving</source>
        <translation>没有可归档的检查</translation>
    </message>
    <message>
        <source>Archive examinations before: %1</source>
        <translation>归档此日期之前的检查：%1</translation>
    </message>
    <message>
        <source>Analysis complete</source>
        <translation>分析完成</translation>
    </message>
    <message>
        <source>No examinations are available for archiving.</source>
        <translation>没有可归档的检查。</translation>
    </message>
    <message>
        <source>Select archive directory</source>
        <translation>选择归档目录</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>归档</translation>
    </message>
    <message>
        <source>Please select an archive location.</source>
        <translation>请选择归档位置。</translation>
    </message>
    <message>
        <source>Archive failed. Please close and try again.</source>
        <translation>归档失败。请关闭后重试。</translation>
    </message>
    <message>
        <source>Open archive folder</source>
        <translation>打开归档文件夹</translation>
    </message>
    <message>
        <source>Retry archive download</source>
        <translation>重新下载归档</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
    <message>
        <source>Copy password</source>
        <translation>复制密码</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>隐藏密码</translation>
    </message>
    <message>
        <source>Database files copy is in progress, please wait…</source>
        <translation>正在复制数据库文件，请稍候…</translation>
    </message>
    <message>
        <source>; failed to restart the original database service</source>
        <translation>；无法重新启动原数据库服务</translation>
    </message>
    <message>
        <source>The source database directory is empty</source>
        <translation>源数据库目录为空</translation>
    </message>
    <message>
        <source>Failed to stop the database service</source>
        <translation>无法停止数据库服务</translation>
    </message>
    <message>
        <source>Counting files...</source>
        <translation>正在统计文件...</translation>
    </message>
    <message>
        <source>Failed to create target database directory</source>
        <translation>无法创建目标数据库目录</translation>
    </message>
    <message>
        <source>Failed to copy database file: %1</source>
        <translation>无法复制数据库文件：%1</translation>
    </message>
    <message>
        <source>Database verification failed after copying</source>
        <translation>复制后数据库校验失败</translation>
    </message>
    <message>
        <source>Failed to start the database service with the new path</source>
        <translation>无法以新路径启动数据库服务</translation>
    </message>
    <message>
        <source>The archive was saved to %1</source>
        <translation>归档已保存到 %1</translation>
    </message>
    <message>
        <source>The archive download failed.</source>
        <translation>归档下载失败。</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>进行中</translation>
    </message>
    <message>
        <source>The backup failed.</source>
        <translation>备份失败。</translation>
    </message>
    <message>
        <source>Only a completed backup can be restored.</source>
        <translation>只能恢复已完成的备份。</translation>
    </message>
    <message>
        <source>The database is kept on the server PC; it can be moved there only.</source>
        <translation>数据库保存在服务器电脑上，只能在服务器电脑上移动。</translation>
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
        <translation>确定要恢复备份“%1”吗？
请注意，这将覆盖所有现有数据。恢复过程可能需要几分钟。</translation>
    </message>
</context>
<context>
    <name>DeviceBindingWidget</name>
    <message>
        <source>Device Binding</source>
        <translation>设备绑定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Manage devices bound to this Tessara. Bound devices will be connected automatically when available.</source>
        <translation>管理与此 Tessara 绑定的设备。已绑定的设备可用时将自动连接。</translation>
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
        <translation>可用设备</translation>
    </message>
    <message>
        <source>Device SSID</source>
        <translation>设备 SSID</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Last connected</source>
        <translation>上次连接</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>No device available</source>
        <translation>暂无可用设备</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>可用</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Bound</source>
        <translation>已绑定</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>解绑</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>绑定</translation>
    </message>
</context>
<context>
    <name>DeviceFirmwareInfo</name>
    <message>
        <source>Unknown Device</source>
        <translation>未知设备</translation>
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
        <translation>数据同步设置</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Please unplug the device and restart it. The power indicator will flash rapidly for about 20 seconds during Wi-Fi setup. Afterward, a network named “%1” will become visible in your phone’s Wi-Fi list. To use the &quot;Cable Data Sync.&quot; mode, connect to this network and enter the password: %2.</source>
        <translation>请拔下设备并重新启动。在 Wi-Fi 设置期间，电源指示灯将快速闪烁约 20 秒。之后，名为“%1”的网络将出现在您手机的 Wi-Fi 列表中。要使用“有线数据同步”模式，请连接此网络并输入密码：%2。</translation>
    </message>
</context>
<context>
    <name>DeviceWifiMessage</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>数据同步设置</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>正在进行数据同步设置，请稍候……</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>DeviceWifiResetWidget</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>数据同步设置</translation>
    </message>
    <message>
        <source>Step 2</source>
        <translation>第 2 步</translation>
    </message>
    <message>
        <source>Please select the device to be used out of the office</source>
        <translation>请选择要在院外使用的设备</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>正在进行数据同步设置，请稍候……</translation>
    </message>
    <message>
        <source>Unsupported device</source>
        <translation>不支持的设备</translation>
    </message>
    <message>
        <source>Data Sync Setting succeeded. Please restart the device and Tessara App in the phone.</source>
        <translation>数据同步设置成功。请重启设备和手机中的 Tessara App。</translation>
    </message>
    <message>
        <source>Data Sync Setting timeout. Please try again.</source>
        <translation>数据同步设置超时，请重试。</translation>
    </message>
    <message>
        <source>Tessara is transferring the “Cable Data Sync configuration to the device. Please wait...</source>
        <translation>Tessara 正在将“有线数据同步”配置传输到设备，请稍候……</translation>
    </message>
    <message>
        <source>Failed to transfer the “Cable Data Sync configuration to the device. Please try again.</source>
        <translation>未能将“有线数据同步”配置传输到设备，请重试。</translation>
    </message>
    <message>
        <source>The device refused to switch to its own network.</source>
        <translation>设备拒绝切换到其自身的网络。</translation>
    </message>
    <message>
        <source>The device did not answer on the network.</source>
        <translation>设备在网络上没有应答。</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>设备返回错误 %1。</translation>
    </message>
    <message>
        <source>Data Sync Setting failed: %1 Please try again.</source>
        <translation>数据同步设置失败：%1 请重试。</translation>
    </message>
    <message>
        <source>its Wi-Fi service (NetworkManager) is not running</source>
        <translation>其 Wi-Fi 服务（NetworkManager）未运行</translation>
    </message>
    <message>
        <source>no Wi-Fi adapter was found</source>
        <translation>未找到 Wi-Fi 适配器</translation>
    </message>
    <message>
        <source>its Wi-Fi adapter is switched off or not managed by the system</source>
        <translation>其 Wi-Fi 适配器已关闭或未由系统管理</translation>
    </message>
    <message>
        <source>This PC has no usable Wi-Fi adapter: %1. The device cannot be set up over the network; use Cable Data Sync instead, with the device connected to this PC by its USB cable.</source>
        <translation>此电脑没有可用的 Wi-Fi 适配器：%1。无法通过网络设置设备；请改用“有线数据同步”，并用设备的 USB 数据线将其连接到此电脑。</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateEditor</name>
    <message>
        <source>Diagnostic Template</source>
        <translation>诊断模板</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>诊断类型</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateList</name>
    <message>
        <source>Code</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Diagnostic type</source>
        <translation>诊断类型</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Diagnostic Template List</source>
        <translation>诊断模板列表</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>search code,type,description</source>
        <translation>搜索编码、类型、描述</translation>
    </message>
    <message>
        <source>New template</source>
        <translation>新建模板</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一页</translation>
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
        <translation>（空）</translation>
    </message>
    <message>
        <source>Changed on another workstation</source>
        <translation>已在另一工作站上更改</translation>
    </message>
    <message>
        <source>Another workstation saved a change while you were editing. Choose what to keep.</source>
        <translation>您编辑期间，另一工作站保存了更改。请选择要保留的内容。</translation>
    </message>
    <message>
        <source>Other workstation</source>
        <translation>另一工作站</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>您的内容</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>保留我的</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>采用对方的</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>两者都保留</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>EducationCatalogDialog</name>
    <message>
        <source>No education materials.</source>
        <translation>暂无教育资料。</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
    <message>
        <source>Patient Education</source>
        <translation>患者教育</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Dry Eye</source>
        <translation>干眼</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>文件暂时不可用</translation>
    </message>
</context>
<context>
    <name>EducationContinueBar</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
</context>
<context>
    <name>EducationCoordinator</name>
    <message>
        <source>Patient Education</source>
        <translation>患者教育</translation>
    </message>
    <message>
        <source>The Patient Education catalog could not be loaded. Please check the server connection.</source>
        <translation>无法加载患者教育目录，请检查服务器连接。</translation>
    </message>
    <message>
        <source>Please upgrade the local server to view the Patient Education catalog.</source>
        <translation>请升级本地服务器后再查看患者教育目录。</translation>
    </message>
    <message>
        <source>The cached Patient Education catalog is shown. Upgrade the local server to refresh it.</source>
        <translation>当前显示的是缓存的患者教育目录，升级本地服务器后即可刷新。</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>文件暂时不可用</translation>
    </message>
</context>
<context>
    <name>EducationCoverPage</name>
    <message>
        <source>Patient name</source>
        <translation>患者姓名</translation>
    </message>
    <message>
        <source>Examination date</source>
        <translation>检查日期</translation>
    </message>
</context>
<context>
    <name>EducationPhotoLoader</name>
    <message>
        <source>The selected photos are invalid. Please select them again.</source>
        <translation>所选照片无效，请重新选择。</translation>
    </message>
    <message>
        <source>Unable to load photo: %1</source>
        <translation>无法加载照片：%1</translation>
    </message>
</context>
<context>
    <name>EducationPhotoPageWidget</name>
    <message>
        <source>Right Eye</source>
        <translation>右眼</translation>
    </message>
    <message>
        <source>Left Eye</source>
        <translation>左眼</translation>
    </message>
</context>
<context>
    <name>EducationPresentation</name>
    <message>
        <source>The Patient Education template is incompatible. Please update the content.</source>
        <translation>患者教育模板不兼容，请更新内容。</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>文件暂时不可用</translation>
    </message>
</context>
<context>
    <name>EducationSelection</name>
    <message>
        <source>The patient has changed. Please open Patient Education again.</source>
        <translation>患者已变更，请重新打开患者教育。</translation>
    </message>
    <message>
        <source>The selected photos do not match the current patient. Please select them again.</source>
        <translation>所选照片与当前患者不符，请重新选择。</translation>
    </message>
    <message>
        <source>Please correct the examination date for photo: %1</source>
        <translation>请更正照片的检查日期：%1</translation>
    </message>
</context>
<context>
    <name>EducationViewerWidget</name>
    <message>
        <source>Unable to display the selected content. Please open Patient Education again.</source>
        <translation>无法显示所选内容，请重新打开患者教育。</translation>
    </message>
    <message>
        <source>Preparing Patient Education...</source>
        <translation>正在准备患者教育...</translation>
    </message>
</context>
<context>
    <name>ExamAudioDescription</name>
    <message>
        <source>Audio Description</source>
        <translation>语音描述</translation>
    </message>
    <message>
        <source>%1
Active microphone: %2
Continue?</source>
        <translation>%1
当前麦克风：%2
是否继续？</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>Failed to start audio recording. Please check your microphone settings.</source>
        <translation>无法开始录音，请检查麦克风设置。</translation>
    </message>
    <message>
        <source>Recording Error</source>
        <translation>录音错误</translation>
    </message>
    <message>
        <source>Audio recording failed: %1</source>
        <translation>录音失败：%1</translation>
    </message>
    <message>
        <source>Recording interrupted</source>
        <translation>录音已中断</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止录音</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>开始录音</translation>
    </message>
    <message>
        <source>click microphone to start audio recording</source>
        <translation>点击麦克风开始录音</translation>
    </message>
    <message>
        <source>Delete Audio</source>
        <translation>删除录音</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this audio file?</source>
        <translation>确定要删除此录音文件吗？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The microphone&apos;s sound was interrupted, and the recording ended. What was recorded is not kept. Record the note again.</source>
        <translation>麦克风的声音中断，录音已结束。已录制的内容不会保留。请重新录制该语音备注。</translation>
    </message>
</context>
<context>
    <name>ExamCoordinator</name>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Failed to import images.</source>
        <translation>导入图片失败。</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Failed to save media file.</source>
        <translation>保存媒体文件失败。</translation>
    </message>
    <message>
        <source>Exam use cases are unavailable</source>
        <translation>检查功能不可用</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>未选择患者</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Failed to save the text conclusion. Please try again.</source>
        <translation>文字结论保存失败，请重试。</translation>
    </message>
    <message>
        <source>Failed to save the audio conclusion. Please try again.</source>
        <translation>语音结论保存失败，请重试。</translation>
    </message>
    <message>
        <source>Failed to save the change. Please try again.</source>
        <translation>更改保存失败，请重试。</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>分析保存失败，请重试。</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>分析保存成功。</translation>
    </message>
    <message>
        <source>This historical result cannot be updated without its clean render source. Please analyze the original image again and save a new result.</source>
        <translation>此历史结果缺少原始渲染图像，无法更新。请重新分析原始图像并保存新结果。</translation>
    </message>
    <message>
        <source>Failed to download the clean render source. Please try again.</source>
        <translation>原始渲染图像下载失败，请重试。</translation>
    </message>
</context>
<context>
    <name>ExamDescription</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Diabetes mellitus</source>
        <translation>糖尿病</translation>
    </message>
    <message>
        <source>Degeneration of macula and posterior pole</source>
        <translation>黄斑和后极部变性</translation>
    </message>
    <message>
        <source>Save current description as a diagnostic template</source>
        <translation>将当前描述保存为诊断模板</translation>
    </message>
    <message>
        <source>Select Template</source>
        <translation>选择模板</translation>
    </message>
</context>
<context>
    <name>ExamDeviceSelector</name>
    <message>
        <source>Device select</source>
        <translation>选择设备</translation>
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
        <translation>窗体</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>收藏描述</translation>
    </message>
    <message>
        <source>Please enter a brief description for this favorite.</source>
        <translation>请输入此收藏的简要描述。</translation>
    </message>
    <message>
        <source>Favorites description %1</source>
        <translation>收藏描述 %1</translation>
    </message>
</context>
<context>
    <name>ExamHeaderText</name>
    <message>
        <source>Device: %1</source>
        <translation>设备：%1</translation>
    </message>
</context>
<context>
    <name>ExamImageViewer</name>
    <message>
        <source>Examine on: %1</source>
        <translation>检查时间：%1</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>预览不可用</translation>
    </message>
</context>
<context>
    <name>ExamMediaSession</name>
    <message>
        <source>This historical result cannot be updated without its clean render source.</source>
        <translation>此历史结果缺少原始渲染图像，无法更新。</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>请选择分级后保存。</translation>
    </message>
</context>
<context>
    <name>ExamMediaViewer</name>
    <message>
        <source>No images available</source>
        <translation>暂无图像</translation>
    </message>
</context>
<context>
    <name>ExamTbutReport</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>保存 PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>TBUT 变化趋势报告</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportFirstPage</name>
    <message>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>未指定</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>TBUT 变化趋势报告</translation>
    </message>
    <message>
        <source>TBUT Progression</source>
        <translation>TBUT 变化趋势</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>性别</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>年龄</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>检查日期</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportPage</name>
    <message>
        <source>OS(L)</source>
        <translation>左眼(OS)</translation>
    </message>
    <message>
        <source>OD(R)</source>
        <translation>右眼(OD)</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>报告日期：%1</translation>
    </message>
    <message>
        <source>TBUT(S)</source>
        <translation>TBUT(秒)</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>检查日期</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportViewer</name>
    <message>
        <source>Generating PDF</source>
        <translation>正在生成 PDF</translation>
    </message>
    <message>
        <source>Preparing document for export...</source>
        <translation>正在准备导出文档...</translation>
    </message>
    <message>
        <source>Rendering page %1 of %2...</source>
        <translation>正在渲染第 %1 页，共 %2 页...</translation>
    </message>
    <message>
        <source>PDF generation completed!</source>
        <translation>PDF 生成完成！</translation>
    </message>
    <message>
        <source>PDF generation failed!</source>
        <translation>PDF 生成失败！</translation>
    </message>
</context>
<context>
    <name>ExamUiBinder</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected media?</source>
        <translation>确定要删除所选媒体吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Select an exam before importing media.</source>
        <translation>请先选择检查再导入媒体。</translation>
    </message>
    <message>
        <source>Import Media</source>
        <translation>导入媒体</translation>
    </message>
    <message>
        <source>Media (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</source>
        <translation>媒体 (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</translation>
    </message>
    <message>
        <source>Choose Download Folder</source>
        <translation>选择下载文件夹</translation>
    </message>
</context>
<context>
    <name>ExamVideoViewer</name>
    <message>
        <source>Preview unavailable</source>
        <translation>预览不可用</translation>
    </message>
</context>
<context>
    <name>ExamnationList</name>
    <message>
        <source>Examinations</source>
        <translation>检查列表</translation>
    </message>
</context>
<context>
    <name>ExamnationListDelegate</name>
    <message>
        <source>Device: %1</source>
        <translation>设备：%1</translation>
    </message>
</context>
<context>
    <name>EyelidGradePanel</name>
    <message>
        <source>Grade 0 ≈0%</source>
        <translation>0级 ≈0%</translation>
    </message>
    <message>
        <source>Grade 1 1%~≤25%</source>
        <translation>1级 1%~≤25%</translation>
    </message>
    <message>
        <source>Grade 2 26%~50%</source>
        <translation>2级 26%~50%</translation>
    </message>
    <message>
        <source>Grade 3 51%~75%</source>
        <translation>3级 51%~75%</translation>
    </message>
    <message>
        <source>Grade 4 &gt;75%</source>
        <translation>4级 &gt;75%</translation>
    </message>
    <message>
        <source>Confirm Grade</source>
        <translation>确认分级</translation>
    </message>
    <message>
        <source>Save Analysis</source>
        <translation>保存分析</translation>
    </message>
    <message>
        <source>Select Grade</source>
        <translation>选择分级</translation>
    </message>
    <message>
        <source>Grade %1</source>
        <translation>%1级</translation>
    </message>
    <message>
        <source>Show grading reference</source>
        <translation>显示分级参考</translation>
    </message>
    <message>
        <source>Hide grading reference</source>
        <translation>隐藏分级参考</translation>
    </message>
</context>
<context>
    <name>FavoriteCoordinator</name>
    <message>
        <source>Favorite operation is unavailable</source>
        <translation>收藏操作不可用</translation>
    </message>
</context>
<context>
    <name>FavoriteListServiceDataSource</name>
    <message>
        <source>Failed to read favorites</source>
        <translation>读取收藏失败</translation>
    </message>
</context>
<context>
    <name>FavoriteModifyWidget</name>
    <message>
        <source>Favorites</source>
        <translation>收藏夹</translation>
    </message>
    <message>
        <source>please input the description of this favorite.</source>
        <translation>请输入此收藏的描述。</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
</context>
<context>
    <name>FavoriteWidget</name>
    <message>
        <source>Favorites</source>
        <translation>收藏夹</translation>
    </message>
    <message>
        <source>search description</source>
        <translation>搜索描述</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Examination</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>收藏描述</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
</context>
<context>
    <name>FirstAdministratorDialog</name>
    <message>
        <source>First administrator</source>
        <translation>首个管理员</translation>
    </message>
    <message>
        <source>This PC&apos;s server has no administrator yet. Set the password of the administrator account &quot;%1&quot;: choose one, or let Tessara generate one.</source>
        <translation>本机服务器尚无管理员。请设置管理员账户“%1”的密码：自行输入，或由 Tessara 生成。</translation>
    </message>
    <message>
        <source>Choose a password</source>
        <translation>自行设置密码</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>再次输入密码</translation>
    </message>
    <message>
        <source>Generate a password</source>
        <translation>生成密码</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy this password or write it down now: it will not be shown again.</source>
        <translation>请立即复制或记下此密码：它将不会再次显示。</translation>
    </message>
    <message>
        <source>Create administrator</source>
        <translation>创建管理员</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The password must have at least %1 characters.</source>
        <translation>密码至少需要 %1 个字符。</translation>
    </message>
    <message>
        <source>The two passwords are not the same.</source>
        <translation>两次输入的密码不一致。</translation>
    </message>
</context>
<context>
    <name>HospitalInfoDao</name>
    <message>
        <source>Local hospital logo is unavailable</source>
        <translation>本地医院标志不可用</translation>
    </message>
    <message>
        <source>Failed to persist uploaded hospital logo</source>
        <translation>无法保存已上传的医院标志</translation>
    </message>
</context>
<context>
    <name>InstructionForUseWidget</name>
    <message>
        <source>Instruction For Use</source>
        <translation>使用说明</translation>
    </message>
</context>
<context>
    <name>LayeredPatientListDialog</name>
    <message>
        <source>Patient List</source>
        <translation>患者列表</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>搜索患者姓名、ID</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Add new patient</source>
        <translation>新建患者</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>患者 ID</translation>
    </message>
    <message>
        <source>Patient name</source>
        <translation>患者姓名</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>性别</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>年龄</translation>
    </message>
    <message>
        <source>Last activity</source>
        <translation>最近活动</translation>
    </message>
    <message>
        <source>Physician</source>
        <translation>医生</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>未指定</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <source>All data under this patient will be deleted permanently.
Make sure you want to continue deleting?</source>
        <translation>该患者的所有数据将被永久删除。
确定要继续删除吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>LayeredPatientProfileDialog</name>
    <message>
        <source>Patient Profile</source>
        <translation>患者资料</translation>
    </message>
    <message>
        <source>Enter patient ID</source>
        <translation>输入患者 ID</translation>
    </message>
    <message>
        <source>Enter first name</source>
        <translation>输入名</translation>
    </message>
    <message>
        <source>Enter last name</source>
        <translation>输入姓</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>未指定</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <source>*ID</source>
        <translation>*患者 ID</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>名</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>姓</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>出生日期</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>性别</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Enter additional information</source>
        <translation>输入补充信息</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Patient ID</source>
        <translation>患者 ID</translation>
    </message>
</context>
<context>
    <name>LegacyDirectoryImport</name>
    <message>
        <source>The configured old directory is unavailable: %1</source>
        <translation>配置的旧目录不可用：%1</translation>
    </message>
    <message>
        <source>The old data directory is unavailable: %1</source>
        <translation>旧数据目录不可用：%1</translation>
    </message>
    <message>
        <source>Select a directory containing exactly one old business database: %1</source>
        <translation>请选择仅包含一个旧临床数据库的目录：%1</translation>
    </message>
    <message>
        <source>The selected directory is the current database or an installation template.</source>
        <translation>所选目录是当前数据库或安装模板。</translation>
    </message>
    <message>
        <source>The old database file is empty.</source>
        <translation>旧数据库文件为空。</translation>
    </message>
    <message>
        <source>Cannot read source file: %1</source>
        <translation>无法读取源文件：%1</translation>
    </message>
    <message>
        <source>The source contains a directory link: %1</source>
        <translation>源中包含目录链接：%1</translation>
    </message>
    <message>
        <source>Invalid source or temporary directory.</source>
        <translation>源目录或临时目录无效。</translation>
    </message>
    <message>
        <source>Close the old Tessara and QuorServer before importing this directory.</source>
        <translation>导入此目录前，请关闭旧版 Tessara 和 QuorServer。</translation>
    </message>
    <message>
        <source>Cannot create temporary directory.</source>
        <translation>无法创建临时目录。</translation>
    </message>
    <message>
        <source>Not enough free space for the migration ZIP.</source>
        <translation>可用空间不足，无法创建迁移 ZIP。</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP, or source files changed. Close the old program and retry.</source>
        <translation>无法创建迁移 ZIP，或源文件已更改。请关闭旧程序后重试。</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP: %1</source>
        <translation>无法创建迁移 ZIP：%1</translation>
    </message>
</context>
<context>
    <name>LocalServerManager</name>
    <message>
        <source>This PC&apos;s local server belongs to the account &quot;%1&quot;. Tessara uses the running server as it is and does not move or restart it from this account. To start it, or to move, restore or import the clinic&apos;s database, sign in to this PC as &quot;%1&quot;.</source>
        <translation>本机的本地服务器属于账户“%1”。Tessara 按原样使用正在运行的服务器，不会从此账户移动或重新启动它。如需启动它，或移动、恢复、导入诊所数据库，请以“%1”身份登录本机。</translation>
    </message>
    <message>
        <source>This server PC has no server account: its installation does not name the account that runs the clinic&apos;s local server, so Tessara starts no server from this account. Ask the clinic&apos;s IT person to name that account: run &quot;sudo dpkg-reconfigure tessara&quot; (or &quot;pkexec dpkg-reconfigure tessara&quot;) from it, or run &quot;dpkg-reconfigure tessara&quot; as root and enter the account.</source>
        <translation>此服务器电脑没有服务器账户：其安装未指定运行诊所本地服务器的账户，因此 Tessara 不会从此账户启动服务器。请诊所的 IT 人员指定该账户：从该账户运行“sudo dpkg-reconfigure tessara”（或“pkexec dpkg-reconfigure tessara”），或以 root 身份运行“dpkg-reconfigure tessara”并输入该账户。</translation>
    </message>
    <message>
        <source>A program of the account &quot;%1&quot; holds the port of this PC&apos;s local server. It is not the clinic&apos;s server: Tessara starts no server there and sends it nothing, no sign-in either. Ask the administrator of this PC to end that program, then start Tessara again.</source>
        <translation>本机本地服务器的端口被账户“%1”的一个程序占用。它不是诊所的服务器：Tessara 不会在该端口启动服务器，也不会向它发送任何内容，包括登录信息。请让本机管理员结束该程序，然后重新启动 Tessara。</translation>
    </message>
    <message>
        <source>The local server of the account &quot;%1&quot; is not running, so Tessara cannot reach the clinic&apos;s data from this account. To start it, sign in to this PC as &quot;%1&quot; and start Tessara there.</source>
        <translation>账户“%1”的本地服务器未在运行，因此 Tessara 无法从此账户访问诊所的数据。要启动它，请以“%1”身份登录本机并在那里启动 Tessara。</translation>
    </message>
</context>
<context>
    <name>LoginCoordinator</name>
    <message>
        <source>Cannot connect to the server. Please check the network and try again.</source>
        <translation>无法连接到服务器。请检查网络后重试。</translation>
    </message>
    <message>
        <source>The account is incorrect. Please check the account and try again.</source>
        <translation>账户不正确。请检查账户后重试。</translation>
    </message>
    <message>
        <source>The password is incorrect. Please check the password and try again.</source>
        <translation>密码不正确。请检查密码后重试。</translation>
    </message>
    <message>
        <source>This account has been disabled. Please contact the administrator.</source>
        <translation>该账户已被停用。请联系管理员。</translation>
    </message>
    <message>
        <source>Sign-in failed (error code %1). Please try again later.</source>
        <translation>登录失败（错误代码 %1）。请稍后重试。</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>该账户已在另一台同类设备上登录。</translation>
    </message>
    <message>
        <source>The local data of this server could not be opened. Please try again or contact the administrator.</source>
        <translation>无法打开该服务器的本地数据。请重试或联系管理员。</translation>
    </message>
</context>
<context>
    <name>LoginModuleHost</name>
    <message>
        <source>Signed out</source>
        <translation>已退出登录</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>该账户已在另一台同类设备上登录。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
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
        <translation>账户</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>服务器</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;forgot-password&quot; style=&quot;color:white; text-decoration:none;&quot;&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>忘记密码？</translation>
    </message>
    <message>
        <source>For use by authorised clinic staff only.</source>
        <translation>仅限经授权的诊所工作人员使用。</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>版本：%1 %2</translation>
    </message>
    <message>
        <source>Default password: </source>
        <translation>默认密码：</translation>
    </message>
    <message>
        <source>Please input account.</source>
        <translation>请输入账户。</translation>
    </message>
    <message>
        <source>Account cannot exceed 30 characters.</source>
        <translation>账户不能超过 30 个字符。</translation>
    </message>
    <message>
        <source>Please input password.</source>
        <translation>请输入密码。</translation>
    </message>
    <message>
        <source>Password must be at least 6 characters.</source>
        <translation>密码至少需要 6 个字符。</translation>
    </message>
    <message>
        <source>Password cannot exceed 30 characters.</source>
        <translation>密码不能超过 30 个字符。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>This account does not support self-service password reset. Please contact your system administrator for assistance.</source>
        <translation>该账户不支持自助重置密码。请联系系统管理员获取帮助。</translation>
    </message>
    <message>
        <source>Server Connection</source>
        <translation>服务器连接</translation>
    </message>
    <message>
        <source>Server connection succeeded.</source>
        <translation>服务器连接成功。</translation>
    </message>
    <message>
        <source>Server connection failed.
Please check:
• Server computer is powered on
• Network connection is available
• Server address is correct
Please try again.</source>
        <translation>服务器连接失败。
请检查：
• 服务器计算机已开机
• 网络连接可用
• 服务器地址正确
请重试。</translation>
    </message>
</context>
<context>
    <name>MainContentWidget</name>
    <message>
        <source>New Patient</source>
        <translation>新建患者</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>患者列表</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation>教程</translation>
    </message>
    <message>
        <source>Software upgrade</source>
        <translation>软件升级</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>Server IP: %1 · Online</source>
        <translation>服务器 IP：%1 · 在线</translation>
    </message>
    <message>
        <source>Server IP: %1 · Offline</source>
        <translation>服务器 IP：%1 · 离线</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>服务器 IP：%1</translation>
    </message>
</context>
<context>
    <name>MainModuleHost</name>
    <message>
        <source>Quick Capture</source>
        <translation>快速采集</translation>
    </message>
    <message>
        <source>A quick capture was not saved when the program last ended. Its stills are shown again: save them to a patient or discard them.</source>
        <translation>程序上次结束时有一次快速采集尚未保存。其图像已重新显示：请将其保存到患者或放弃。</translation>
    </message>
    <message>
        <source>a patient</source>
        <translation>某位患者</translation>
    </message>
    <message>
        <source>The recording for %1 started at %2 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>为 %1 录制（开始于 %2）的视频在程序结束时被中断，无法播放，已被删除。</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>录制视频</translation>
    </message>
    <message>
        <source>The quick capture&apos;s recording started at %1 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>快速采集的录制（开始于 %1）在程序结束时被中断，无法播放，已被删除。</translation>
    </message>
</context>
<context>
    <name>MainTitleWidget</name>
    <message>
        <source>Patients</source>
        <translation>患者</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>搜索患者姓名、ID</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>我的账户</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Storage capacity</source>
        <translation>存储容量</translation>
    </message>
    <message>
        <source>New Patient</source>
        <translation>新建患者</translation>
    </message>
    <message>
        <source>Patient List</source>
        <translation>患者列表</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>收藏夹</translation>
    </message>
    <message>
        <source>Instruction For Use</source>
        <translation>使用说明</translation>
    </message>
    <message>
        <source>Check For Update</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>About Tessara</source>
        <translation>关于 Tessara</translation>
    </message>
    <message>
        <source>Data Sync Guide</source>
        <translation>数据同步指南</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>— GB free</source>
        <translation>可用 — GB</translation>
    </message>
    <message>
        <source>%1GB free</source>
        <translation>可用 %1 GB</translation>
    </message>
    <message>
        <source>Server disconnected</source>
        <translation>服务器已断开</translation>
    </message>
    <message>
        <source>Connection to server unavailable. 
 Current operations will be stored locally and synchronized automatically once the server connection is restored.</source>
        <translation>无法连接到服务器。
当前操作将保存在本地，并在服务器连接恢复后自动同步。</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>确定要退出 Tessara 吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Are you sure to logout Tessara?</source>
        <translation>确定要退出登录 Tessara 吗？</translation>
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
        <translation>退出</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>确定要退出 Tessara 吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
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
        <translation>上</translation>
    </message>
    <message>
        <source>L</source>
        <comment>mark of the lower eyelid painted on a picture</comment>
        <translation>下</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisService</name>
    <message>
        <source>Meibo analysis engine unavailable</source>
        <translation>睑板腺分析引擎不可用</translation>
    </message>
    <message>
        <source>Failed to read image: %1</source>
        <translation>无法读取图像：%1</translation>
    </message>
    <message>
        <source>Meibo analysis failed</source>
        <translation>睑板腺分析失败</translation>
    </message>
</context>
<context>
    <name>MeiboAnalysisText</name>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Image quality is too low to calculate the meibomian gland dropout rate. Please capture the image again.</source>
        <translation>图像质量过低，无法计算睑板腺缺失率。请重新拍摄图像。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>MeiboOverlayText</name>
    <message>
        <source>Analyzing...</source>
        <translation>分析中...</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>无法计算</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>未选择</translation>
    </message>
    <message>
        <source>Estimated Gland dropout: %1</source>
        <translation>估计腺体缺失率：%1</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>分级：%1</translation>
    </message>
</context>
<context>
    <name>MicphoneRecoderImpl</name>
    <message>
        <source>Cannot create recording file (existing files are never overwritten)</source>
        <translation>无法创建录音文件（绝不覆盖已有文件）</translation>
    </message>
    <message>
        <source>Recording file write failed or short write</source>
        <translation>录音文件写入失败或写入不完整</translation>
    </message>
    <message>
        <source>Recording input generation changed</source>
        <translation>录音输入已中断并重新开始</translation>
    </message>
    <message>
        <source>Cannot convert recording format</source>
        <translation>无法转换录音格式</translation>
    </message>
    <message>
        <source>Recording reached WAV size limit</source>
        <translation>录音已达到 WAV 文件大小上限</translation>
    </message>
    <message>
        <source>Cannot write or finalize WAV file</source>
        <translation>无法写入或完成 WAV 文件</translation>
    </message>
    <message>
        <source>Cannot flush recording file</source>
        <translation>无法刷新录音文件</translation>
    </message>
</context>
<context>
    <name>MicrophoneCaptureService</name>
    <message>
        <source>Native audio device operation is unresponsive</source>
        <translation>系统音频设备操作无响应</translation>
    </message>
    <message>
        <source>Native audio device operation is unresponsive; restart the application if it does not recover</source>
        <translation>系统音频设备操作无响应；如未恢复，请重新启动应用程序</translation>
    </message>
    <message>
        <source>Microphone disconnected by system sleep/resume</source>
        <translation>麦克风因系统睡眠/唤醒而断开</translation>
    </message>
    <message>
        <source>Capture ingress overflow</source>
        <translation>采集输入溢出</translation>
    </message>
    <message>
        <source>No microphone frames for 3 seconds</source>
        <translation>麦克风 3 秒无音频帧</translation>
    </message>
    <message>
        <source>Voice recognition is unresponsive; restart the application. Recording is unaffected.</source>
        <translation>语音识别无响应，请重新启动应用程序。录音不受影响。</translation>
    </message>
    <message>
        <source>Recording queue overflow or capture discontinuity</source>
        <translation>录音队列溢出或采集中断</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>所选麦克风不可用</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable; using system default</source>
        <translation>所选麦克风不可用；正在使用系统默认设备</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>没有可用的麦克风</translation>
    </message>
    <message>
        <source>Microphone start failed</source>
        <translation>麦克风启动失败</translation>
    </message>
    <message>
        <source>Saved microphone name is missing or ambiguous; reselect the device</source>
        <translation>保存的麦克风名称缺失或不唯一，请重新选择设备</translation>
    </message>
    <message>
        <source>Saved speaker name is missing or ambiguous; reselect the device</source>
        <translation>保存的扬声器名称缺失或不唯一，请重新选择设备</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>麦克风已断开</translation>
    </message>
    <message>
        <source>Microphone selection is locked during recording or switching</source>
        <translation>录音或切换期间无法更改麦克风</translation>
    </message>
    <message>
        <source>Microphone is unavailable</source>
        <translation>麦克风不可用</translation>
    </message>
    <message>
        <source>Another recording is active</source>
        <translation>另一个录音正在进行</translation>
    </message>
    <message>
        <source>Saved microphone is unavailable or ambiguous; reselect it or confirm the active fallback</source>
        <translation>保存的麦克风不可用或不唯一；请重新选择，或确认使用当前的备用设备</translation>
    </message>
</context>
<context>
    <name>NativeCaptureBackend</name>
    <message>
        <source>The audio device could not be opened</source>
        <translation>无法打开音频设备</translation>
    </message>
    <message>
        <source>The audio device stopped delivering data</source>
        <translation>音频设备停止传送数据</translation>
    </message>
    <message>
        <source>The audio device ran out of data</source>
        <translation>音频设备数据不足</translation>
    </message>
    <message>
        <source>The audio device failed</source>
        <translation>音频设备故障</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>所选麦克风不可用</translation>
    </message>
    <message>
        <source>The audio device offers no usable format</source>
        <translation>音频设备没有可用的格式</translation>
    </message>
</context>
<context>
    <name>NetworkIpConfigService</name>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>缺少 TessaraNetworkHelper。请重新安装完整的客户端。</translation>
    </message>
    <message>
        <source>The IP settings request is invalid.</source>
        <translation>IP 设置请求无效。</translation>
    </message>
    <message>
        <source>The network helper version does not match Tessara. Please reinstall the complete client.</source>
        <translation>网络助手的版本与 Tessara 不匹配。请重新安装完整的客户端。</translation>
    </message>
    <message>
        <source>Administrator permission is required to change IP settings.</source>
        <translation>更改 IP 设置需要管理员权限。</translation>
    </message>
    <message>
        <source>The system message bus (D-Bus) is unavailable.</source>
        <translation>系统消息总线（D-Bus）不可用。</translation>
    </message>
    <message>
        <source>The selected network adapter is disconnected or unavailable.</source>
        <translation>所选网络适配器已断开或不可用。</translation>
    </message>
    <message>
        <source>Virtual, VPN, device, and tunnel adapters cannot be configured here.</source>
        <translation>此处无法配置虚拟、VPN、设备和隧道适配器。</translation>
    </message>
    <message>
        <source>The selected network adapter was not found.</source>
        <translation>未找到所选网络适配器。</translation>
    </message>
    <message>
        <source>Failed to read the current network configuration. No changes were made.</source>
        <translation>读取当前网络配置失败。未做任何更改。</translation>
    </message>
    <message>
        <source>The IP address is already assigned to another network adapter on this computer. No changes were made.</source>
        <translation>该 IP 地址已分配给此计算机上的另一个网络适配器。未做任何更改。</translation>
    </message>
    <message>
        <source>Failed to enable the static IP configuration.</source>
        <translation>启用静态 IP 配置失败。</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting the gateway failed.</source>
        <translation>IP 地址已更改，但设置网关失败。</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting DNS failed.</source>
        <translation>IP 地址已更改，但设置 DNS 失败。</translation>
    </message>
    <message>
        <source>Failed to enable DHCP on the selected adapter.</source>
        <translation>在所选适配器上启用 DHCP 失败。</translation>
    </message>
    <message>
        <source>The new IP address is not usable. It may already be used by another device.</source>
        <translation>新的 IP 地址不可用，可能已被其他设备使用。</translation>
    </message>
    <message>
        <source>The system did not apply all requested IP settings.</source>
        <translation>系统未应用全部所请求的 IP 设置。</translation>
    </message>
    <message>
        <source>Failed to restore the previous network configuration.</source>
        <translation>恢复之前的网络配置失败。</translation>
    </message>
    <message>
        <source>The network helper failed unexpectedly.</source>
        <translation>网络助手意外失败。</translation>
    </message>
    <message>
        <source>The operation is not supported by this NetworkManager version.</source>
        <translation>此版本的 NetworkManager 不支持该操作。</translation>
    </message>
    <message>
        <source>NetworkManager reported an unknown network configuration failure.</source>
        <translation>NetworkManager 报告了未知的网络配置故障。</translation>
    </message>
    <message>
        <source>NetworkManager rejected the subnet mask.</source>
        <translation>NetworkManager 拒绝了该子网掩码。</translation>
    </message>
    <message>
        <source>NetworkManager rejected a network configuration parameter.</source>
        <translation>NetworkManager 拒绝了一个网络配置参数。</translation>
    </message>
    <message>
        <source>NetworkManager rejected the IP address.</source>
        <translation>NetworkManager 拒绝了该 IP 地址。</translation>
    </message>
    <message>
        <source>NetworkManager rejected the default gateway.</source>
        <translation>NetworkManager 拒绝了该默认网关。</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the IPv4 service.</source>
        <translation>NetworkManager 无法配置 IPv4 服务。</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the DHCP service.</source>
        <translation>NetworkManager 无法配置 DHCP 服务。</translation>
    </message>
    <message>
        <source>NetworkManager denied access to the network adapter.</source>
        <translation>NetworkManager 拒绝访问该网络适配器。</translation>
    </message>
    <message>
        <source>The requested network configuration already exists.</source>
        <translation>所请求的网络配置已存在。</translation>
    </message>
    <message>
        <source>The selected network adapter cannot be configured.</source>
        <translation>无法配置所选网络适配器。</translation>
    </message>
    <message>
        <source>Error code: %1.</source>
        <translation>错误代码：%1。</translation>
    </message>
    <message>
        <source>Network adapter details are unavailable. Reopen IP Settings and try again.</source>
        <translation>网络适配器详细信息不可用。请重新打开 IP 设置后重试。</translation>
    </message>
    <message>
        <source>IP settings applied and verified.</source>
        <translation>IP 设置已应用并验证。</translation>
    </message>
    <message>
        <source>Administrator permission was canceled. No changes were made.</source>
        <translation>已取消管理员权限。未做任何更改。</translation>
    </message>
    <message>
        <source>Failed to start the network helper. System error: %1.</source>
        <translation>启动网络助手失败。系统错误：%1。</translation>
    </message>
    <message>
        <source>The previous network configuration was restored.</source>
        <translation>已恢复之前的网络配置。</translation>
    </message>
    <message>
        <source>Restoring the previous network configuration also failed; please check the system network settings.</source>
        <translation>恢复之前的网络配置也失败了；请检查系统网络设置。</translation>
    </message>
    <message>
        <source>NetworkManager is not running or does not answer.</source>
        <translation>NetworkManager 未运行或没有响应。</translation>
    </message>
    <message>
        <source>Applying IP settings timed out; the settings may still change. Please verify the adapter configuration in the system network settings before retrying.</source>
        <translation>应用 IP 设置超时，设置仍可能发生变化。请先在系统网络设置中核实适配器配置，然后重试。</translation>
    </message>
</context>
<context>
    <name>NetworkIpPolicy</name>
    <message>
        <source>Network adapter is required.</source>
        <translation>需要选择网络适配器。</translation>
    </message>
    <message>
        <source>Invalid IP address format.</source>
        <translation>IP 地址格式无效。</translation>
    </message>
    <message>
        <source>Invalid subnet mask format.</source>
        <translation>子网掩码格式无效。</translation>
    </message>
    <message>
        <source>Invalid gateway address format.</source>
        <translation>网关地址格式无效。</translation>
    </message>
    <message>
        <source>Invalid DNS address format.</source>
        <translation>DNS 地址格式无效。</translation>
    </message>
</context>
<context>
    <name>NetworkIpSettingsDialog</name>
    <message>
        <source>IP Settings</source>
        <translation>IP 设置</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>适配器</translation>
    </message>
    <message>
        <source>Current IP</source>
        <translation>当前 IP</translation>
    </message>
    <message>
        <source>IP Assignment</source>
        <translation>IP 分配</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>自动（DHCP）</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>静态</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP 地址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>默认网关</translation>
    </message>
    <message>
        <source>Preferred DNS</source>
        <translation>首选 DNS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Loading network details…</source>
        <translation>正在加载网络详细信息…</translation>
    </message>
    <message>
        <source>No configurable network adapter was found.</source>
        <translation>未找到可配置的网络适配器。</translation>
    </message>
    <message>
        <source> (In use)</source>
        <translation>（使用中）</translation>
    </message>
    <message>
        <source>Mask / gateway / DNS are filled automatically. Apply needs admin permission.</source>
        <translation>掩码/网关/DNS 将自动填写。应用需要管理员权限。</translation>
    </message>
    <message>
        <source>Switch to Static to enter an IP address. Apply needs admin permission.</source>
        <translation>切换到“静态”以输入 IP 地址。应用需要管理员权限。</translation>
    </message>
    <message>
        <source>Applying…</source>
        <translation>正在应用…</translation>
    </message>
    <message>
        <source>Applying IP settings… Please approve the administrator prompt if shown.</source>
        <translation>正在应用 IP 设置…如出现管理员提示，请予以批准。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>缺少 TessaraNetworkHelper。请重新安装完整的客户端。</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP on the APP and other clients.</source>
        <translation>IP 设置已应用。请在 APP 和其他客户端上更新服务器 IP。</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP to %1 on the APP and other clients.</source>
        <translation>IP 设置已应用。请在 APP 和其他客户端上将服务器 IP 更新为 %1。</translation>
    </message>
    <message>
        <source>Failed to apply IP settings.</source>
        <translation>应用 IP 设置失败。</translation>
    </message>
    <message>
        <source>Network adapter details could not be loaded. %1</source>
        <translation>无法加载网络适配器详细信息。%1</translation>
    </message>
</context>
<context>
    <name>NimbrelUpgradeWidget</name>
    <message>
        <source>Nimbrel Update</source>
        <translation>Nimbrel 更新</translation>
    </message>
    <message>
        <source>Important: Keep the device turned on during the 
firmware update.</source>
        <translation>重要：固件更新期间请保持设备开机。
</translation>
    </message>
    <message>
        <source>Searching for your device..</source>
        <translation>正在搜索您的设备..</translation>
    </message>
    <message>
        <source>Please wait while we search for available devices...</source>
        <translation>正在搜索可用设备，请稍候...</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>Device not found</source>
        <translation>未找到设备</translation>
    </message>
    <message>
        <source>We couldn&apos;t find your device.
Please turn it on and connect it to your computer, then try again.</source>
        <translation>未能找到您的设备。
请打开设备并连接到电脑后重试。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>New version %1 %2 is available. You have %3 %4.</source>
        <translation>新版本 %1 %2 可用。当前版本为 %3 %4。</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest Nimbrel firmware available.</source>
        <translation>版本 %1 %2 是当前可用的最新 Nimbrel 固件。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Downloading Nimbrel firmware new version %1.
Please wait...</source>
        <translation>正在下载 Nimbrel 固件新版本 %1。
请稍候...</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 downloaded.</source>
        <translation>Nimbrel 固件新版本 %1 已下载。</translation>
    </message>
    <message>
        <source>Installing Nimbrel firmware new version %1. 
Please wait...
</source>
        <translation>正在安装 Nimbrel 固件新版本 %1。
请稍候...
</translation>
    </message>
    <message>
        <source>Failed to download Nimbrel firmware new version %1.</source>
        <translation>Nimbrel 固件新版本 %1 下载失败。</translation>
    </message>
    <message>
        <source>Failed to install Nimbrel firmware new version %1.</source>
        <translation>Nimbrel 固件新版本 %1 安装失败。</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 installed.</source>
        <translation>Nimbrel 固件新版本 %1 已安装。</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>PatientCoordinator</name>
    <message>
        <source>Patient operation is unavailable</source>
        <translation>患者操作不可用</translation>
    </message>
</context>
<context>
    <name>PatientModuleHost</name>
    <message>
        <source>Edit patient</source>
        <translation>编辑患者</translation>
    </message>
    <message>
        <source>Add patient</source>
        <translation>新建患者</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>患者重复</translation>
    </message>
    <message>
        <source>One or more patients with the same first and last name already exist. Do you want to create a new patient, or view the existing record(s)?</source>
        <translation>已存在一位或多位姓名相同的患者。要新建患者，还是查看已有记录？</translation>
    </message>
    <message>
        <source>Create new patient</source>
        <translation>新建患者</translation>
    </message>
    <message>
        <source>View record</source>
        <translation>查看记录</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to update patient.</source>
        <translation>更新患者失败。</translation>
    </message>
    <message>
        <source>Failed to save capture to patient.</source>
        <translation>无法将采集内容保存到该患者。</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>患者</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>没有可保存的采集内容。</translation>
    </message>
</context>
<context>
    <name>PatientReportPainter</name>
    <message>
        <source>Address: %1, %2</source>
        <translation>地址：%1, %2</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>地址：%1</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>地址：</translation>
    </message>
    <message>
        <source>Tel.: %1    Email: %2</source>
        <translation>电话：%1    邮箱：%2</translation>
    </message>
    <message>
        <source>Website: %1</source>
        <translation>网站：%1</translation>
    </message>
    <message>
        <source>Eye Check Report</source>
        <translation>眼部检查报告</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>姓名：</translation>
    </message>
    <message>
        <source>Gender:</source>
        <translation>性别：</translation>
    </message>
    <message>
        <source>Age:</source>
        <translation>年龄：</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>编号：</translation>
    </message>
    <message>
        <source>Exam date: </source>
        <translation>检查日期：</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>设备：</translation>
    </message>
    <message>
        <source> (cont.)</source>
        <translation>（续）</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>描述：</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>报告日期：%1</translation>
    </message>
    <message>
        <source>Doctor: %1</source>
        <translation>医生：%1</translation>
    </message>
    <message>
        <source>* Results should be interpreted by a qualified eye care professional.</source>
        <translation>* 结果应由合格的眼科专业人员解读。</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>上睑</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>下睑</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>分级：%1</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>无描述</translation>
    </message>
    <message>
        <source>OD/R</source>
        <translation>OD/右</translation>
    </message>
    <message>
        <source>OS/L</source>
        <translation>OS/左</translation>
    </message>
    <message>
        <source>G%1</source>
        <comment>grade under a picture of the grade legend</comment>
        <translation>%1级</translation>
    </message>
    <message>
        <source>TBUT:%1s</source>
        <translation>TBUT：%1秒</translation>
    </message>
</context>
<context>
    <name>PatientReportPreviewDialog</name>
    <message>
        <source>Report Preview</source>
        <translation>报告预览</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>另存为 PDF</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>保存 PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Failed to export report</source>
        <translation>导出报告失败</translation>
    </message>
</context>
<context>
    <name>PatientReportPrintService</name>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>The chosen pages start after the last page of the report (page %1). Nothing was printed.</source>
        <translation>所选页面从报告最后一页（第 %1 页）之后开始，未打印任何内容。</translation>
    </message>
</context>
<context>
    <name>PatientScreenController</name>
    <message>
        <source>The display configuration is changing. Please try again.</source>
        <translation>显示配置正在变化，请稍后重试。</translation>
    </message>
    <message>
        <source>Connect a second display to use Patient Screen.</source>
        <translation>请连接第二台显示器以使用患者屏幕。</translation>
    </message>
    <message>
        <source>The display mode could not be detected. Please try again.</source>
        <translation>无法检测显示模式，请重试。</translation>
    </message>
    <message>
        <source>The displays must be set to extend the desktop (not mirror) before using Patient Screen.</source>
        <translation>使用患者屏幕前，必须将显示器设置为扩展桌面（而非镜像）。</translation>
    </message>
    <message>
        <source>The selected display is no longer available. Please select it again.</source>
        <translation>所选显示器已不可用，请重新选择。</translation>
    </message>
    <message>
        <source>The primary display cannot be used as the Patient Screen.</source>
        <translation>主显示器不能用作患者屏幕。</translation>
    </message>
    <message>
        <source>Patient Screen could not be started on the selected display.</source>
        <translation>无法在所选显示器上启动患者屏幕。</translation>
    </message>
    <message>
        <source>A Patient Screen test is already running.</source>
        <translation>患者屏幕测试正在进行中。</translation>
    </message>
    <message>
        <source>The selected display is no longer available.</source>
        <translation>所选显示器已不可用。</translation>
    </message>
    <message>
        <source>The Patient Screen test ended because the display configuration changed.</source>
        <translation>显示配置已变化，患者屏幕测试已结束。</translation>
    </message>
</context>
<context>
    <name>PatientScreenModuleHost</name>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>患者屏幕不可用。</translation>
    </message>
</context>
<context>
    <name>PatientScreenSettingsDialog</name>
    <message>
        <source>Select a monitor to use for the Patient Screen.</source>
        <translation>请选择用作患者屏幕的显示器。</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Use this monitor by default</source>
        <translation>默认使用此显示器</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>自动（第一个副屏）</translation>
    </message>
    <message>
        <source>Stop Sync</source>
        <translation>停止同步</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>开始同步</translation>
    </message>
    <message>
        <source>Connect a second display to enable Patient Screen.</source>
        <translation>请连接第二台显示器以启用患者屏幕。</translation>
    </message>
    <message>
        <source>Patient Screen is syncing. Stop sync before selecting a different display.</source>
        <translation>患者屏幕正在同步。请先停止同步，再选择其他显示器。</translation>
    </message>
    <message>
        <source>Testing the selected display for approximately 3 seconds…</source>
        <translation>正在测试所选显示器，约 3 秒…</translation>
    </message>
    <message>
        <source>The displays must extend the desktop (not mirror). Test validates this selection without saving it.</source>
        <translation>显示器必须扩展桌面（而非镜像）。测试只验证此选择，不会保存。</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>患者屏幕</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>无法完成该操作。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>患者屏幕测试</translation>
    </message>
</context>
<context>
    <name>PatientScreenTestWindow</name>
    <message>
        <source>Patient Screen</source>
        <translation>患者屏幕</translation>
    </message>
    <message>
        <source>Test Successful</source>
        <translation>测试成功</translation>
    </message>
    <message>
        <source>This monitor is ready for patient presentation.</source>
        <translation>此显示器已可用于向患者展示。</translation>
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
        <translation>患者屏幕</translation>
    </message>
    <message>
        <source>Please wait…</source>
        <translation>请稍候…</translation>
    </message>
</context>
<context>
    <name>PatientService</name>
    <message>
        <source>Failed to save patient locally</source>
        <translation>无法在本地保存患者</translation>
    </message>
    <message>
        <source>Request superseded</source>
        <translation>请求已被更新的请求取代</translation>
    </message>
    <message>
        <source>Patient ID is not valid</source>
        <translation>患者 ID 无效</translation>
    </message>
    <message>
        <source>Failed to delete local entity</source>
        <translation>无法删除本地记录</translation>
    </message>
    <message>
        <source>Patient not found</source>
        <translation>未找到患者</translation>
    </message>
    <message>
        <source>Patient synchronization is in progress. Please retry shortly.</source>
        <translation>患者数据正在同步，请稍后重试。</translation>
    </message>
</context>
<context>
    <name>PatientServiceDataSource</name>
    <message>
        <source>Patient not found</source>
        <translation>未找到患者</translation>
    </message>
    <message>
        <source>Failed to delete patient</source>
        <translation>删除患者失败</translation>
    </message>
    <message>
        <source>Failed to update patient sharing</source>
        <translation>更新患者共享失败</translation>
    </message>
    <message>
        <source>Failed to save patient locally</source>
        <translation>无法在本地保存患者</translation>
    </message>
</context>
<context>
    <name>PatientValidator</name>
    <message>
        <source>Patient external ID is required</source>
        <translation>请填写患者 ID</translation>
    </message>
    <message>
        <source>Patient first name is required</source>
        <translation>请填写患者的名</translation>
    </message>
    <message>
        <source>Patient last name is required</source>
        <translation>请填写患者的姓</translation>
    </message>
    <message>
        <source>Patient birth date is required</source>
        <translation>请填写患者的出生日期</translation>
    </message>
    <message>
        <source>Patient birth date is invalid</source>
        <translation>患者出生日期无效</translation>
    </message>
    <message>
        <source>Patient external ID already exists</source>
        <translation>患者 ID 已存在</translation>
    </message>
</context>
<context>
    <name>PcmConverter</name>
    <message>
        <source>PCM converter is not configured</source>
        <translation>PCM 转换器尚未配置</translation>
    </message>
    <message>
        <source>Incomplete final PCM frame</source>
        <translation>最后的 PCM 帧不完整</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>偏好设置</translation>
    </message>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Imaging</source>
        <translation>成像</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Resume to home screen after</source>
        <translation>返回主屏幕的等待时间</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Default patient screen monitor</source>
        <translation>默认患者屏幕显示器</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Nimbrel maximum recording duration</source>
        <translation>Nimbrel 最长录制时长</translation>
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
        <translation>OS(左)/OD(右) 识别</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Default photo and video download folder</source>
        <translation>默认照片和视频下载文件夹</translation>
    </message>
    <message>
        <source>Save downloaded photos and videos to the selected folder automatically</source>
        <translation>自动将下载的照片和视频保存到所选文件夹</translation>
    </message>
    <message>
        <source>Download photos with annotations</source>
        <translation>下载带标注的照片</translation>
    </message>
    <message>
        <source>Include institution name, device name, examination date, eye laterality (OS/OD), upper/lower</source>
        <translation>包含机构名称、设备名称、检查日期、眼别（OS/OD）、上/下眼睑</translation>
    </message>
    <message>
        <source>Choose Export Folder</source>
        <translation>选择导出文件夹</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>自动（第一个副屏）</translation>
    </message>
    <message>
        <source>Use this monitor as the default patient screen for displaying examination images, videos and educational content.</source>
        <translation>将此显示器用作默认患者屏幕，用于显示检查图像、视频和宣教内容。</translation>
    </message>
    <message>
        <source>Connect a second display to enable the patient screen.</source>
        <translation>连接第二台显示器以启用患者屏幕。</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>患者屏幕测试</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ProgramUpdateNoticeWidget</name>
    <message>
        <source>Tessara Update</source>
        <translation>Tessara 更新</translation>
    </message>
    <message>
        <source>If your PC has permission restrictions or antivirus/security software enabled, please contact your IT administrator to complete the update.</source>
        <translation>如果您的电脑有权限限制或启用了杀毒/安全软件，请联系 IT 管理员完成更新。</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>立即更新</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message>
        <source>A new version (%1) is available. </source>
        <translation>有新版本（%1）可用。</translation>
    </message>
</context>
<context>
    <name>ProgramUpdateView</name>
    <message>
        <source>Tessara Update</source>
        <translation>Tessara 更新</translation>
    </message>
    <message>
        <source>New version %1 is available. You have %2 %3.</source>
        <translation>新版本 %1 可用。当前版本为 %2 %3。</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安装</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Program Download failed, please try again later.</source>
        <translation>程序下载失败，请稍后重试。</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Tessara will be updated, do you want to continue?</source>
        <translation>Tessara 将被更新，是否继续？</translation>
    </message>
    <message>
        <source>Installing the update...</source>
        <translation>正在安装更新...</translation>
    </message>
    <message>
        <source>The update was cancelled. Tessara keeps running.</source>
        <translation>更新已取消。Tessara 将继续运行。</translation>
    </message>
    <message>
        <source>The update could not be installed. Tessara keeps running.</source>
        <translation>无法安装更新。Tessara 将继续运行。</translation>
    </message>
    <message>
        <source>download %p%</source>
        <translation>下载 %p%</translation>
    </message>
    <message>
        <source>Nothing was installed: the installed version did not change. Tessara keeps running.</source>
        <translation>未安装任何内容：已安装的版本没有变化。Tessara 将继续运行。</translation>
    </message>
</context>
<context>
    <name>ProgramVersionView</name>
    <message>
        <source>Tessara update</source>
        <translation>Tessara 更新</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest version available</source>
        <translation>版本 %1 %2 是当前可用的最新版本</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>No update information</source>
        <translation>暂无更新信息</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information is available; please try again later.</source>
        <translation>当前版本为 %1 %2。暂时无法获取更新信息，请稍后再试。</translation>
    </message>
    <message>
        <source>The update check failed</source>
        <translation>检查更新失败</translation>
    </message>
    <message>
        <source>This is version %1 %2. The update server could not be reached; please check the network connection and try again later.</source>
        <translation>当前版本为 %1 %2。无法连接更新服务器，请检查网络连接后稍后再试。</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information was found on the update server; please try again later.</source>
        <translation>当前版本为 %1 %2。更新服务器上未找到更新信息，请稍后再试。</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Alias</source>
        <translation>别名</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>驱动器</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>快捷方式</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
目录未找到。
请检查指定的目录名是否正确。</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
文件未找到。
请检查指定的文件名是否正确。</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
您想要替换它吗？</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>选择(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>新建文件夹(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>重命名(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>“%1”已被写入保护。
您仍然想要删除它吗？</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>您确定要删除“%1”吗？</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>后退</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>更改为详情视图模式</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>更改为列表视图模式</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>无法删除目录。</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>新建一个文件夹</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>详情视图</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>目录：</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>文件名称(&amp;N)：</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>文件类型：</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>查找目录</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>前进</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>后退</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>前进</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>转到父目录</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>列表视图</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>位置和书签列表</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>查找范围：</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>父目录</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>最近位置</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>显示 </translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>显示隐藏文件(&amp;H)</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>侧边栏</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Computer</source>
        <translation>计算机</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>修改日期</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>我的电脑</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Device Binding</source>
        <translation>设备绑定</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>数据同步设置</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Nimbrel Drivers</source>
        <translation>Nimbrel 驱动程序</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>偏好设置</translation>
    </message>
    <message>
        <source>Diagnostic Templates</source>
        <translation>诊断模板</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>报告设置</translation>
    </message>
    <message>
        <source>User Management</source>
        <translation>用户管理</translation>
    </message>
    <message>
        <source>Database Management</source>
        <translation>数据库管理</translation>
    </message>
    <message>
        <source>Patient data source is unavailable</source>
        <translation>患者数据源不可用</translation>
    </message>
    <message>
        <source>Failed to fetch users.</source>
        <translation>获取用户失败。</translation>
    </message>
    <message>
        <source>Failed to add user.</source>
        <translation>添加用户失败。</translation>
    </message>
    <message>
        <source>Failed to edit user.</source>
        <translation>编辑用户失败。</translation>
    </message>
    <message>
        <source>Failed to delete user.</source>
        <translation>删除用户失败。</translation>
    </message>
    <message>
        <source>Failed to update password.</source>
        <translation>修改密码失败。</translation>
    </message>
    <message>
        <source>Please input the correct account name but not admin</source>
        <translation>请输入正确的账户名（不能为 admin）</translation>
    </message>
    <message>
        <source>Old password and new password cannot be empty.</source>
        <translation>旧密码和新密码不能为空。</translation>
    </message>
    <message>
        <source>Old password and new password cannot be the same.</source>
        <translation>新密码不能与旧密码相同。</translation>
    </message>
    <message>
        <source>New password and confirm password do not match.</source>
        <translation>新密码与确认密码不一致。</translation>
    </message>
    <message>
        <source>Account name, first name and last name cannot be empty</source>
        <translation>账户名、名和姓不能为空</translation>
    </message>
    <message>
        <source>The password can not be less than 6 characters. Please input again</source>
        <translation>密码不能少于 6 个字符，请重新输入</translation>
    </message>
    <message>
        <source>Oops! Your passwords don&apos;t match. Let&apos;s try that again?</source>
        <translation>两次输入的密码不一致，请重新输入。</translation>
    </message>
    <message>
        <source>Unsaved Meibomian Gland Analysis</source>
        <translation>睑板腺分析未保存</translation>
    </message>
    <message>
        <source>The Meibomian gland analysis has not been saved.
Save changes before leaving?</source>
        <translation>睑板腺分析尚未保存。
离开前是否保存更改？</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>不保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Exam data source is unavailable</source>
        <translation>检查数据源不可用</translation>
    </message>
    <message>
        <source>Favorite data source is unavailable</source>
        <translation>收藏数据源不可用</translation>
    </message>
    <message>
        <source>Exam is empty</source>
        <translation>检查为空</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>未选择患者</translation>
    </message>
    <message>
        <source>Exam is invalid</source>
        <translation>检查无效</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>检查创建失败</translation>
    </message>
    <message>
        <source>Exam audio is invalid</source>
        <translation>检查音频无效</translation>
    </message>
    <message>
        <source>Audio is empty</source>
        <translation>音频为空</translation>
    </message>
    <message>
        <source>Favorite is invalid</source>
        <translation>收藏无效</translation>
    </message>
    <message>
        <source>Exam item is empty</source>
        <translation>检查项为空</translation>
    </message>
    <message>
        <source>Exam item grade is invalid</source>
        <translation>检查项分级无效</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>保存分析失败，请重试。</translation>
    </message>
    <message>
        <source>Exam item oculus is invalid</source>
        <translation>检查项眼别无效</translation>
    </message>
    <message>
        <source>Exam item eyelid is invalid</source>
        <translation>检查项眼睑无效</translation>
    </message>
    <message>
        <source>Exam not found</source>
        <translation>未找到检查</translation>
    </message>
    <message>
        <source>%1 exceeds the %2 upload limit</source>
        <translation>%1 超过了 %2 的上传限制</translation>
    </message>
    <message>
        <source>No image or video files selected</source>
        <translation>未选择图片或视频文件</translation>
    </message>
    <message>
        <source>Failed to import media</source>
        <translation>导入媒体失败</translation>
    </message>
    <message>
        <source>Media export is invalid</source>
        <translation>媒体导出参数无效</translation>
    </message>
    <message>
        <source>Media file is unavailable</source>
        <translation>媒体文件不可用</translation>
    </message>
    <message>
        <source>Failed to download media file</source>
        <translation>下载媒体文件失败</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <source>Image unavailable</source>
        <translation>图像不可用</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Template not found.</source>
        <translation>未找到模板。</translation>
    </message>
    <message>
        <source>Invalid device model or serial number.</source>
        <translation>设备型号或序列号无效。</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>此电脑已绑定同类设备，请先解绑。</translation>
    </message>
    <message>
        <source>This device is already bound to another terminal on the LAN.</source>
        <translation>该设备已绑定到局域网内的其他终端。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>是否将此病例从收藏列表中移除？</translation>
    </message>
    <message>
        <source>Patient Screen Settings</source>
        <translation>患者屏幕设置</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>IP Settings</source>
        <translation>IP 设置</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>未指定</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>%1 不符合正确语法。请使用“,”来分隔范围和页面，“-”来定义范围，并确保不同范围不相互重叠。</translation>
    </message>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>页面定义无效</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>双面打印设置冲突</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>双面打印设置存在冲突。您想要修复它们吗？</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Printer Properties</source>
        <translation>打印机属性</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>高级选项冲突</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>页面设置冲突</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>页面设置选项存在冲突。您想要修复它们吗？</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>高级选项存在冲突。您想要修复它们吗？</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>某些选项存在冲突。请修复它们。</translation>
    </message>
</context>
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Pages</source>
        <translation>页码范围</translation>
    </message>
    <message>
        <source>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</source>
        <translation>指定页面或范围，以半角逗号分隔。范围通过在两个数字之间插入半角连字号指定。例如：3,5-7,9 将打印 3、5、6、7、9 页。</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>双面打印</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>长边装订</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>短边装订</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>复制链接地址(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>QuickGuideWidget</name>
    <message>
        <source>Data Sync Guide</source>
        <translation>数据同步指南</translation>
    </message>
</context>
<context>
    <name>ReportCoordinator</name>
    <message>
        <source>Report operation is unavailable</source>
        <translation>报告操作不可用</translation>
    </message>
</context>
<context>
    <name>ReportServiceDataSource</name>
    <message>
        <source>Failed to read report settings</source>
        <translation>读取报告设置失败</translation>
    </message>
    <message>
        <source>Failed to save report settings locally</source>
        <translation>在本地保存报告设置失败</translation>
    </message>
</context>
<context>
    <name>ReportSettingView</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Report Setting</source>
        <translation>报告设置</translation>
    </message>
    <message>
        <source>Institute information</source>
        <translation>机构信息</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Address 1</source>
        <translation>地址 1</translation>
    </message>
    <message>
        <source>Address 2</source>
        <translation>地址 2</translation>
    </message>
    <message>
        <source>Tel.</source>
        <translation>电话</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>网站</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>电子邮箱</translation>
    </message>
    <message>
        <source>Headline</source>
        <translation>报告标题</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4 纸张</translation>
    </message>
    <message>
        <source>A5</source>
        <translation>A5 纸张</translation>
    </message>
    <message>
        <source>B5</source>
        <translation>B5 纸张</translation>
    </message>
    <message>
        <source>US Letter</source>
        <translation>美国信纸</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>标志</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>纸张大小</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>打印预览</translation>
    </message>
    <message>
        <source>Select Logo</source>
        <translation>选择标志</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg)</source>
        <translation>图片 (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>无描述</translation>
    </message>
</context>
<context>
    <name>RestClient</name>
    <message>
        <source>Cannot save the file: %1</source>
        <translation>无法保存文件: %1</translation>
    </message>
</context>
<context>
    <name>RndisDeviceService</name>
    <message>
        <source>Nimbrel driver install</source>
        <translation>Nimbrel 驱动安装</translation>
    </message>
    <message>
        <source>Nimbrel driver</source>
        <translation>Nimbrel 驱动</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安装</translation>
    </message>
    <message>
        <source>The Nimbrel driver is not installed, so Nimbrel cannot be used. Please install the driver.</source>
        <translation>未安装 Nimbrel 驱动，无法使用 Nimbrel。请安装驱动。</translation>
    </message>
    <message>
        <source>The Nimbrel driver is installed but not working, so Nimbrel cannot be used. Please reinstall the driver.</source>
        <translation>Nimbrel 驱动已安装但无法正常工作，无法使用 Nimbrel。请重新安装驱动。</translation>
    </message>
    <message>
        <source>The Nimbrel device is running a generic system RNDIS driver instead of the Tessara driver, so Nimbrel cannot be used. Install the Tessara driver to switch the device over.</source>
        <translation>Nimbrel 设备正在使用系统通用 RNDIS 驱动而非 Tessara 驱动，无法使用 Nimbrel。请安装 Tessara 驱动以切换设备驱动。</translation>
    </message>
    <message>
        <source>The Nimbrel network device is disabled. Please allow it on this computer, then reconnect the device.</source>
        <translation>Nimbrel 网络设备已被禁用。请在此计算机上允许该设备，然后重新连接设备。</translation>
    </message>
    <message>
        <source>The Nimbrel driver installation requires a restart to take effect. Please restart this computer.</source>
        <translation>Nimbrel 驱动安装需要重启后才能生效。请重启此计算机。</translation>
    </message>
    <message>
        <source>Nimbrel network</source>
        <translation>Nimbrel 网络</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>修复</translation>
    </message>
    <message>
        <source>The Nimbrel driver is working, but its network address is not configured, so the device cannot be reached. Run the driver setup to repair the network configuration.</source>
        <translation>Nimbrel 驱动工作正常，但其网络地址未配置，无法访问设备。请运行驱动安装程序修复网络配置。</translation>
    </message>
    <message>
        <source>Unable to check the Nimbrel network status on this computer. Please run the driver setup manually or contact IT.</source>
        <translation>无法在此计算机上检查 Nimbrel 网络状态。请手动运行驱动安装程序或联系 IT 人员。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message>
        <source>Install Drivers</source>
        <translation>安装驱动</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>未找到 Tessara 必备组件安装程序。请重新安装 Tessara 或联系 IT 人员。</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>无法以管理员权限启动 Tessara 必备组件安装程序。</translation>
    </message>
</context>
<context>
    <name>ServerConnectionPopup</name>
    <message>
        <source>Server connection status</source>
        <translation>服务器连接状态</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>This client computer is not connected to the server.</source>
        <translation>此客户端计算机未连接到服务器。</translation>
    </message>
    <message>
        <source>Last known Server IP: —</source>
        <translation>上次已知的服务器 IP：—</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>服务器 IP：%1</translation>
    </message>
    <message>
        <source>Last known Server IP: %1</source>
        <translation>上次已知的服务器 IP：%1</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>This client computer is connected to the server.</source>
        <translation>此客户端计算机已连接到服务器。</translation>
    </message>
</context>
<context>
    <name>ServerMigrateWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Tessara database migration</source>
        <translation>Tessara 数据库迁移</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ServerOnlyOperation</name>
    <message>
        <source>The server is not reachable. Nothing was saved; try again once the server connection is restored.</source>
        <translation>无法连接服务器。未保存任何内容；请在与服务器的连接恢复后重试。</translation>
    </message>
    <message>
        <source>The connection to the server broke off before its answer came, so the change may have been saved all the same. Check before trying again.</source>
        <translation>在收到服务器响应之前连接已中断，因此更改可能仍已保存。请先检查，再重试。</translation>
    </message>
    <message>
        <source>The server cannot be reached. Try again once the server connection is restored.</source>
        <translation>无法连接服务器。请在与服务器的连接恢复后重试。</translation>
    </message>
</context>
<context>
    <name>ServerSettingWidget</name>
    <message>
        <source>Server setting</source>
        <translation>服务器设置</translation>
    </message>
    <message>
        <source>Computer role</source>
        <translation>计算机角色</translation>
    </message>
    <message>
        <source>Server computer</source>
        <translation>服务器计算机</translation>
    </message>
    <message>
        <source>Client computer</source>
        <translation>客户端计算机</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>服务器地址</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>服务器端口</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Input the server computer IP address below.</source>
        <translation>请在下方输入服务器计算机的 IP 地址。</translation>
    </message>
    <message>
        <source>This computer stores the main Tessara database.</source>
        <translation>此计算机存储 Tessara 的主数据库。</translation>
    </message>
</context>
<context>
    <name>ServiceCaptureUseCases</name>
    <message>
        <source>Capture data source is unavailable</source>
        <translation>采集数据源不可用</translation>
    </message>
    <message>
        <source>Capture binding is invalid</source>
        <translation>采集关联无效</translation>
    </message>
    <message>
        <source>Failed to save capture</source>
        <translation>保存采集内容失败</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>未选择患者</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>创建检查失败</translation>
    </message>
    <message>
        <source>Patient is invalid</source>
        <translation>患者信息无效</translation>
    </message>
    <message>
        <source>Patient creation failed</source>
        <translation>创建患者失败</translation>
    </message>
    <message>
        <source>Capture is invalid</source>
        <translation>采集记录无效</translation>
    </message>
    <message>
        <source>Capture is empty</source>
        <translation>采集记录为空</translation>
    </message>
    <message>
        <source>Capture session is empty</source>
        <translation>采集会话为空</translation>
    </message>
</context>
<context>
    <name>ServiceExamUseCases</name>
    <message>
        <source>Failed to save media file</source>
        <translation>保存媒体文件失败</translation>
    </message>
    <message>
        <source>Failed to import media file</source>
        <translation>导入媒体文件失败</translation>
    </message>
</context>
<context>
    <name>ServiceLoginUseCases</name>
    <message>
        <source>Login data source unavailable</source>
        <translation>登录数据源不可用</translation>
    </message>
</context>
<context>
    <name>ServiceTemplateUseCases</name>
    <message>
        <source>Template data source unavailable</source>
        <translation>模板数据源不可用</translation>
    </message>
</context>
<context>
    <name>ServiceUserUseCases</name>
    <message>
        <source>User data source unavailable</source>
        <translation>用户数据源不可用</translation>
    </message>
</context>
<context>
    <name>ShownNumbers</name>
    <message>
        <source>en_US</source>
        <extracomment>The locale of this translation as language_COUNTRY, the name of the translation&apos;s file (de_DE, fr_FR); numbers on screen follow it.</extracomment>
        <translation>zh_CN</translation>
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
        <translation>抓拍失败（HTTP %1）</translation>
    </message>
    <message>
        <source>The camera did not send a JPEG image</source>
        <translation>相机未发送 JPEG 图像</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>保存图像失败</translation>
    </message>
    <message>
        <source>Snapshot timed out</source>
        <translation>抓拍超时</translation>
    </message>
</context>
<context>
    <name>SyncNoticePresenter</name>
    <message>
        <source>Records with changes not yet sent to the server could not be carried into the current data and will not be sent: %1. They are kept in this folder:
%2</source>
        <translation>有 %1 条尚未发送到服务器的更改记录无法并入当前数据，将不会发送。它们保存在此文件夹中：
%2</translation>
    </message>
    <message>
        <source>A patient</source>
        <translation>一位患者</translation>
    </message>
    <message>
        <source>An exam</source>
        <translation>一项检查</translation>
    </message>
    <message>
        <source>A diagnosis template</source>
        <translation>一个诊断模板</translation>
    </message>
    <message>
        <source>A record</source>
        <translation>一条记录</translation>
    </message>
    <message>
        <source>Data not sent</source>
        <translation>数据未发送</translation>
    </message>
    <message>
        <source>The patient %1 (ID %2)</source>
        <translation>患者 %1（ID %2）</translation>
    </message>
    <message>
        <source>A picture or video of the exam of %1 (ID %2) on %3</source>
        <translation>%1（ID %2）于 %3 的检查中的一张图片或视频</translation>
    </message>
    <message>
        <source>The exam of %1 (ID %2) on %3</source>
        <translation>%1（ID %2）于 %3 的检查</translation>
    </message>
    <message>
        <source>A picture or video of an exam</source>
        <translation>某次检查的一张图片或视频</translation>
    </message>
    <message>
        <source>The diagnosis template &quot;%1&quot;</source>
        <translation>诊断模板“%1”</translation>
    </message>
    <message>
        <source>The favourite &quot;%1&quot;</source>
        <translation>收藏“%1”</translation>
    </message>
    <message>
        <source>A favourite</source>
        <translation>一个收藏</translation>
    </message>
    <message>
        <source>%1 was refused by the server and has not been sent:
%2
It stays on this PC only.</source>
        <translation>%1 被服务器拒绝，未发送：
%2
它仅保留在此电脑上。</translation>
    </message>
    <message>
        <source>Server&apos;s reply: %1</source>
        <translation>服务器回复：%1</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, for example by restoring a backup or importing a database on another PC. This workstation now shows the server&apos;s current data.</source>
        <translation>服务器的数据已被替换，例如在另一台电脑上恢复了备份或导入了数据库。此工作站现在显示服务器的当前数据。</translation>
    </message>
    <message>
        <source>Server data replaced</source>
        <translation>服务器数据已替换</translation>
    </message>
</context>
<context>
    <name>TemplateCoordinator</name>
    <message>
        <source>Template operation is unavailable</source>
        <translation>模板操作不可用</translation>
    </message>
</context>
<context>
    <name>TemplateServiceDataSource</name>
    <message>
        <source>Failed to read templates</source>
        <translation>读取模板失败</translation>
    </message>
</context>
<context>
    <name>TemplateValidator</name>
    <message>
        <source>Template fields are empty</source>
        <translation>模板字段为空</translation>
    </message>
    <message>
        <source>The code is duplicated, please re-input</source>
        <translation>编码重复，请重新输入</translation>
    </message>
</context>
<context>
    <name>ToolTipsItem</name>
    <message>
        <source>Preference</source>
        <translation>偏好设置</translation>
    </message>
</context>
<context>
    <name>ToolsModuleHost</name>
    <message>
        <source>Install Drivers</source>
        <translation>安装驱动程序</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>未找到 Tessara 必备组件安装程序。请重新安装 Tessara 或联系 IT 部门。</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>无法以管理员权限启动 Tessara 必备组件安装程序。</translation>
    </message>
</context>
<context>
    <name>TutorialVideoCatalog</name>
    <message>
        <source>Orvanta Data Sync Guide</source>
        <translation>Orvanta 数据同步指南</translation>
    </message>
    <message>
        <source>Eyelid Eversion Guide</source>
        <translation>眼睑翻转指南</translation>
    </message>
    <message>
        <source>Orvanta Capture Guide</source>
        <translation>Orvanta 拍摄指南</translation>
    </message>
</context>
<context>
    <name>TutorialVideoDownloadTask</name>
    <message>
        <source>The video address is invalid.</source>
        <translation>视频地址无效。</translation>
    </message>
    <message>
        <source>The video cache folder could not be created.</source>
        <translation>无法创建视频缓存文件夹。</translation>
    </message>
    <message>
        <source>The video could not be written: %1</source>
        <translation>无法写入视频：%1</translation>
    </message>
    <message>
        <source>The video download failed: %1</source>
        <translation>视频下载失败：%1</translation>
    </message>
    <message>
        <source>The video server returned HTTP %1.</source>
        <translation>视频服务器返回 HTTP %1。</translation>
    </message>
    <message>
        <source>The downloaded video size is incorrect.</source>
        <translation>下载的视频大小不正确。</translation>
    </message>
    <message>
        <source>The downloaded video did not pass verification.</source>
        <translation>下载的视频未通过校验。</translation>
    </message>
    <message>
        <source>The video cache could not be saved: %1</source>
        <translation>无法保存视频缓存：%1</translation>
    </message>
</context>
<context>
    <name>TutorialVideoPlayerDialog</name>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>The invalid video cache could not be removed.</source>
        <translation>无法删除无效的视频缓存。</translation>
    </message>
    <message>
        <source>The cached video file is missing.</source>
        <translation>缓存的视频文件不存在。</translation>
    </message>
    <message>
        <source>%1% · %2 / %3</source>
        <translation>%1% · %2 / %3</translation>
    </message>
    <message>
        <source>Checking video…</source>
        <translation>正在检查视频…</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <translation>请稍候。</translation>
    </message>
    <message>
        <source>Downloading video…</source>
        <translation>正在下载视频…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Verifying video…</source>
        <translation>正在校验视频…</translation>
    </message>
    <message>
        <source>Download complete. Checking file integrity.</source>
        <translation>下载完成，正在检查文件完整性。</translation>
    </message>
    <message>
        <source>Video not downloaded</source>
        <translation>视频未下载</translation>
    </message>
    <message>
        <source>Download the video to play it on this device.</source>
        <translation>下载视频后即可在本设备上播放。</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Video unavailable</source>
        <translation>视频不可用</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>The video could not be played.</source>
        <translation>无法播放该视频。</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>退出全屏</translation>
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
        <translation>用户操作不可用</translation>
    </message>
</context>
<context>
    <name>UserManagementWidget</name>
    <message>
        <source>User Management</source>
        <translation>用户管理</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>search name</source>
        <translation>搜索姓名</translation>
    </message>
    <message>
        <source>New user</source>
        <translation>新建用户</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>User account</source>
        <translation>用户账户</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>名</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>姓</translation>
    </message>
    <message>
        <source>Is admin</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Create date</source>
        <translation>创建日期</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source> (reserved)</source>
        <translation>（保留）</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>已停用</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>已启用</translation>
    </message>
</context>
<context>
    <name>UserModuleHost</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>All data under this user account %1 will be deleted permanently. Make sure you want to continue deleting??</source>
        <translation>用户账户 %1 下的所有数据将被永久删除。确定要继续删除吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Update User Account Success</source>
        <translation>用户账户更新成功</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>操作失败。</translation>
    </message>
</context>
<context>
    <name>VoiceControlManager</name>
    <message>
        <source>Voice recognition config is not configured.</source>
        <translation>语音识别配置尚未设置。</translation>
    </message>
    <message>
        <source>Voice keyword suppressed while the microphone is in use (recording or mic test)</source>
        <translation>麦克风正在使用（录音或麦克风测试），已忽略语音指令</translation>
    </message>
</context>
<context>
    <name>VoiceMicWorker</name>
    <message>
        <source>Voice recognition engine already loaded.</source>
        <translation>语音识别引擎已加载。</translation>
    </message>
    <message>
        <source>Failed to create voice recognition engine: %1</source>
        <translation>无法创建语音识别引擎：%1</translation>
    </message>
    <message>
        <source>Vosk engine loaded.</source>
        <translation>Vosk 引擎已加载。</translation>
    </message>
    <message>
        <source>Voice recognition engine unloaded.</source>
        <translation>语音识别引擎已卸载。</translation>
    </message>
    <message>
        <source>RNNoise/VAD unavailable at %1 Hz; using direct PCM conversion</source>
        <translation>RNNoise/VAD 在 %1 Hz 下不可用；改用直接 PCM 转换</translation>
    </message>
    <message>
        <source>Voice recognizer state reset after prolonged audio without a pause.</source>
        <translation>长时间无停顿的音频后已重置语音识别状态。</translation>
    </message>
    <message>
        <source>Microphone voice recognition error: %1</source>
        <translation>麦克风语音识别错误：%1</translation>
    </message>
</context>
<context>
    <name>WindowsPrerequisites</name>
    <message>
        <source>The Tessara driver setup has not been run on this computer yet.</source>
        <translation>此计算机尚未运行 Tessara 驱动程序安装。</translation>
    </message>
    <message>
        <source>The installed driver setup package (%1) is older than this Tessara build (%2).</source>
        <translation>已安装的驱动程序安装包（%1）早于当前的 Tessara 版本（%2）。</translation>
    </message>
</context>
</TS>
