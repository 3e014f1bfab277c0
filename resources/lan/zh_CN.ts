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
        <source>Version: %1
Clinic workstation software for ophthalmic imaging devices.</source>
        <translation>版本：%1
用于眼科影像设备的临床工作站软件。</translation>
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
        <source>Backup completed successfully!</source>
        <translation>备份成功完成！</translation>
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
        <translation>正在清除当前业务数据</translation>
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
        <translation>当前业务数据已被清除；原数据未自动恢复。</translation>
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
</context>
<context>
    <name>BirthDateEdit</name>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>年-月-日</translation>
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
</context>
<context>
    <name>CaptureMediaDecoration</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>OD</source>
        <translation>OD</translation>
    </message>
    <message>
        <source>OS</source>
        <translation>OS</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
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
</context>
<context>
    <name>ClinicView</name>
    <message>
        <source>Unsaved changes</source>
        <translation>未保存的更改</translation>
    </message>
    <message>
        <source>There is unsaved work. Leave anyway?</source>
        <translation>有尚未保存的工作，仍要离开吗？</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>离开</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>%1
ID: %2</source>
        <translation>%1
ID：%2</translation>
    </message>
    <message>
        <source>Exam</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>Quick capture</source>
        <translation>快速拍摄</translation>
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
        <translation>检查用例不可用</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>患者为空</translation>
    </message>
</context>
<context>
    <name>ExamTbutReport</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Report Setting</source>
        <translation>报告设置</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>保存 PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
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
        <translation>TBUT 变化报告</translation>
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
    <message>
        <source>Instructions for use</source>
        <translation>使用说明</translation>
    </message>
    <message>
        <source>The instructions for use are not installed with this version of Tessara. Please contact your distributor for the document.</source>
        <translation>此版本的 Tessara 未安装使用说明。请联系您的经销商获取该文档。</translation>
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
        <translation>无</translation>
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
        <source>NetworkManager is unavailable.</source>
        <translation>NetworkManager 不可用。</translation>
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
        <source>Applying IP settings timed out. Please verify the adapter configuration in the system network settings before retrying.</source>
        <translation>应用 IP 设置超时。请先在系统网络设置中核实适配器配置，然后重试。</translation>
    </message>
    <message>
        <source>The previous network configuration was restored.</source>
        <translation>已恢复之前的网络配置。</translation>
    </message>
    <message>
        <source>Restoring the previous network configuration also failed; please check the system network settings.</source>
        <translation>恢复之前的网络配置也失败了；请检查系统网络设置。</translation>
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
        <source>Network adapter details could not be loaded. Please reinstall the complete client.</source>
        <translation>无法加载网络适配器详细信息。请重新安装完整的客户端。</translation>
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
</context>
<context>
    <name>NimbrelUpgradeWidget</name>
    <message>
        <source>Firmware Upgrade</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Nimbrel firmware upgrade</source>
        <translation>Nimbrel 固件升级</translation>
    </message>
    <message>
        <source>Firmware upgrades of the camera are not available in this version of Tessara.</source>
        <translation>此版本的 Tessara 不提供相机固件升级。</translation>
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
</context>
<context>
    <name>ProgramVersionDialog</name>
    <message>
        <source>Check For Update</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Tessara %1 is up to date.</source>
        <translation>Tessara %1 已是最新版本。</translation>
    </message>
    <message>
        <source>Tessara %1 is available. You are using version %2.</source>
        <translation>Tessara %1 已发布。您当前使用的版本为 %2。</translation>
    </message>
    <message>
        <source>You are using Tessara %1. No update information is available.</source>
        <translation>您正在使用 Tessara %1。暂无更新信息。</translation>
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
        <translation>设备绑定</translation>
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
        <translation>患者为空</translation>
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
        <translation>设备绑定</translation>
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
        <translation>设备绑定</translation>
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
        <translation>设备绑定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Template not found.</source>
        <translation>未找到模板。</translation>
    </message>
</context>
<context>
    <name>QuickGuideWidget</name>
    <message>
        <source>Data Sync Guide</source>
        <translation>数据同步指南</translation>
    </message>
    <message>
        <source>Data sync guide</source>
        <translation>数据同步指南</translation>
    </message>
    <message>
        <source>The data sync guide is not installed with this version of Tessara. Please contact your distributor for the document.</source>
        <translation>此版本的 Tessara 未安装数据同步指南。请联系您的经销商获取该文档。</translation>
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
        <translation>采集数据源不可用</translation>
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
    <name>ToolInfoDialog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
    <message>
        <source>This tool is not available in this version of Tessara.</source>
        <translation>此版本的 Tessara 尚不提供该工具。</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>设备绑定</translation>
    </message>
    <message>
        <source>Database Management</source>
        <translation>数据库管理</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>收藏夹</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>报告设置</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>数据同步设置</translation>
    </message>
</context>
<context>
    <name>TutorialVideoCatalog</name>
    <message>
        <source>Getting started</source>
        <translation>入门</translation>
    </message>
    <message>
        <source>Capturing images and videos</source>
        <translation>拍摄图像和视频</translation>
    </message>
    <message>
        <source>Meibography analysis</source>
        <translation>睑板腺分析</translation>
    </message>
    <message>
        <source>Reports and export</source>
        <translation>报告与导出</translation>
    </message>
</context>
<context>
    <name>TutorialVideoPlayerDialog</name>
    <message>
        <source>Tutorial</source>
        <translation>教程</translation>
    </message>
    <message>
        <source>Tutorial videos cannot be played in this version of Tessara.</source>
        <translation>此版本的 Tessara 无法播放教程视频。</translation>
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
