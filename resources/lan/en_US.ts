<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>ApplicationSetupView</name>
    <message>
        <source>Tessara</source>
        <translation>Tessara</translation>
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
        <source>Firmware Upgrade</source>
        <translation>Firmware Upgrade</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>Data Sync Settings</translation>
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
        <source>Nimbrel Drivers</source>
        <translation>Nimbrel Drivers</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Device Binding</translation>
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
        <source>Speaker</source>
        <translation>Speaker</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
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
</context>
<context>
    <name>CommonAudioManager</name>
    <message>
        <source>System default</source>
        <translation>System default</translation>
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
    <message>
        <source>This tool is not available in this version of Tessara.</source>
        <translation>This tool is not available in this version of Tessara.</translation>
    </message>
</context>
<context>
    <name>TutorialVideoCatalog</name>
    <message>
        <source>Getting started</source>
        <translation>Getting started</translation>
    </message>
    <message>
        <source>Capturing images and videos</source>
        <translation>Capturing images and videos</translation>
    </message>
    <message>
        <source>Meibography analysis</source>
        <translation>Meibography analysis</translation>
    </message>
    <message>
        <source>Reports and export</source>
        <translation>Reports and export</translation>
    </message>
</context>
</TS>
