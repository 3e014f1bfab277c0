<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>ApplicationSetupView</name>
    <message>
        <source>Tessara</source>
        <translation>Tessara 眼科影像</translation>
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
        <source>Firmware Upgrade</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>数据同步设置</translation>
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
        <source>Nimbrel Drivers</source>
        <translation>Nimbrel 驱动程序</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>设备绑定</translation>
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
        <source>Speaker</source>
        <translation>扬声器</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麦克风</translation>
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
    <name>CommonAudioManager</name>
    <message>
        <source>System default</source>
        <translation>系统默认</translation>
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
</TS>
