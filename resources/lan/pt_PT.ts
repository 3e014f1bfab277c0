<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en_US">
<context>
    <name>AboutWidget</name>
    <message>
        <source>About Tessara</source>
        <translation>Acerca do Tessara</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Versão: %1 %2</translation>
    </message>
    <message>
        <source>Open Logs Folder</source>
        <translation>Abrir pasta de registos</translation>
    </message>
    <message>
        <source>Copyright © Tessara Medical. All rights reserved.</source>
        <translation>Copyright © Tessara Medical. Todos os direitos reservados.</translation>
    </message>
</context>
<context>
    <name>AccountSettingWidget</name>
    <message>
        <source>Account Setting</source>
        <translation>Definições da conta</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Nome da conta</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Nome próprio</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Apelido</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>Confirmar palavra-passe</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Permissão</translation>
    </message>
    <message>
        <source>Access all patients</source>
        <translation>Acesso a todos os pacientes</translation>
    </message>
    <message>
        <source>Users with this permission can view and manage all patients.</source>
        <translation>Os utilizadores com esta permissão podem ver e gerir todos os pacientes.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>My Account</source>
        <translation>A minha conta</translation>
    </message>
    <message>
        <source>Old password</source>
        <translation>Palavra-passe antiga</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nova palavra-passe</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Adicionar conta</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Update server failed, please restart the application.</source>
        <translation>Falha ao atualizar o servidor. Reinicie a aplicação.</translation>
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
        <translation>Confirmar arquivamento</translation>
    </message>
    <message>
        <source>Archive Confirmation</source>
        <translation>Confirmação do arquivamento</translation>
    </message>
    <message>
        <source>Selected examinations will be saved in a password-protected ZIP archive and removed from the active database. This action cannot be undone.</source>
        <translation>Os exames selecionados serão guardados num arquivo ZIP protegido por palavra-passe e removidos da base de dados ativa. Esta ação não pode ser anulada.</translation>
    </message>
    <message>
        <source>%1 ~ %2 (inclusive)</source>
        <translation>%1 ~ %2 (inclusive)</translation>
    </message>
    <message>
        <source>Archive Range: %1</source>
        <translation>Período a arquivar: %1</translation>
    </message>
    <message>
        <source>Keep examinations from %1 onward.</source>
        <translation>Os exames a partir de %1 são mantidos.</translation>
    </message>
    <message>
        <source>Examinations: %1</source>
        <translation>Exames: %1</translation>
    </message>
    <message>
        <source>Images: %1</source>
        <translation>Imagens: %1</translation>
    </message>
    <message>
        <source>Videos: %1</source>
        <translation>Vídeos: %1</translation>
    </message>
    <message>
        <source>Archive File: %1</source>
        <translation>Ficheiro de arquivo: %1</translation>
    </message>
    <message>
        <source>Archive Size: %1</source>
        <translation>Tamanho do arquivo: %1</translation>
    </message>
    <message>
        <source>Archive Location: %1</source>
        <translation>Localização do arquivo: %1</translation>
    </message>
    <message>
        <source>No examinations match this archive range. Choose a more recent cutoff or verify exam dates.</source>
        <translation>Nenhum exame corresponde a este período. Escolha uma data-limite mais recente ou verifique as datas dos exames.</translation>
    </message>
    <message>
        <source>I understand that archived data cannot be imported back into the active database.</source>
        <translation>Compreendo que os dados arquivados não podem voltar a ser importados para a base de dados ativa.</translation>
    </message>
    <message>
        <source>Please keep the archive file and password in a secure location. Archived data cannot be recovered if the archive file is lost, damaged, or deleted.</source>
        <translation>Guarde o ficheiro de arquivo e a palavra-passe num local seguro. Os dados arquivados não podem ser recuperados se o ficheiro de arquivo se perder, ficar danificado ou for eliminado.</translation>
    </message>
    <message>
        <source>Archiving Data...</source>
        <translation>A arquivar dados...</translation>
    </message>
    <message>
        <source>Please do not close Tessara or turn off the computer during archiving.</source>
        <translation>Não feche o Tessara nem desligue o computador durante o arquivamento.</translation>
    </message>
    <message>
        <source>Archive completed successfully.</source>
        <translation>Arquivamento concluído com êxito.</translation>
    </message>
    <message>
        <source>Archived examinations have been removed from the active database. Patient records and recent examinations are retained.</source>
        <translation>Os exames arquivados foram removidos da base de dados ativa. Os registos dos pacientes e os exames recentes são mantidos.</translation>
    </message>
    <message>
        <source>Use this archive password to extract the complete ZIP with a ZIP tool that supports AES encryption, then open index.html. The extracted files can be opened without a password.</source>
        <translation>Utilize esta palavra-passe do arquivo para extrair o ZIP completo com uma ferramenta ZIP que suporte encriptação AES e, em seguida, abra index.html. Os ficheiros extraídos podem ser abertos sem palavra-passe.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Iniciar arquivamento</translation>
    </message>
    <message>
        <source>Copy Password</source>
        <translation>Copiar palavra-passe</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir pasta</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>Palavra-passe incorreta.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Archive File: %1
Password: %2
Examinations: %3
Archive Size: %4
Released Space: %5</source>
        <translation>Ficheiro de arquivo: %1
Palavra-passe: %2
Exames: %3
Tamanho do arquivo: %4
Espaço libertado: %5</translation>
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
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Confirm Your Password</source>
        <translation>Confirme a sua palavra-passe</translation>
    </message>
    <message>
        <source>Enter your current login password to authorize this archive.</source>
        <translation>Introduza a sua palavra-passe de início de sessão atual para autorizar este arquivamento.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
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
        <translation>Ocultar palavra-passe</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostrar palavra-passe</translation>
    </message>
</context>
<context>
    <name>AudioSettingWidget</name>
    <message>
        <source>System default</source>
        <translation>Predefinição do sistema</translation>
    </message>
    <message>
        <source> [Default]</source>
        <translation> [Predefinido]</translation>
    </message>
    <message>
        <source>Selected device unavailable</source>
        <translation>Dispositivo selecionado indisponível</translation>
    </message>
    <message>
        <source>Active microphone: %1</source>
        <translation>Microfone ativo: %1</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>Parar teste</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testar</translation>
    </message>
    <message>
        <source>Audio device</source>
        <translation>Dispositivo de áudio</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Audio Setting</source>
        <translation>Definições de áudio</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Altifalante</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microfone</translation>
    </message>
</context>
<context>
    <name>BackupCoordinator</name>
    <message>
        <source>Backup failed!</source>
        <translation>Falha na cópia de segurança!</translation>
    </message>
    <message>
        <source>Creating database backup...</source>
        <translation>A criar cópia de segurança da base de dados...</translation>
    </message>
    <message>
        <source>Database export could not be started.</source>
        <translation>Não foi possível iniciar a exportação da base de dados.</translation>
    </message>
    <message>
        <source>Unable to query database export progress.</source>
        <translation>Não foi possível consultar o progresso da exportação da base de dados.</translation>
    </message>
    <message>
        <source>Database export failed on the server.</source>
        <translation>A exportação da base de dados falhou no servidor.</translation>
    </message>
    <message>
        <source>Database export download failed.</source>
        <translation>Falha ao transferir a exportação da base de dados.</translation>
    </message>
    <message>
        <source>The server did not provide a valid backup file name.</source>
        <translation>O servidor não forneceu um nome de ficheiro de cópia de segurança válido.</translation>
    </message>
    <message>
        <source>The exported database file could not be saved to the selected directory.</source>
        <translation>Não foi possível guardar o ficheiro da base de dados exportado na pasta selecionada.</translation>
    </message>
    <message>
        <source>Failed to load automatic backup settings.</source>
        <translation>Falha ao carregar as definições da cópia de segurança automática.</translation>
    </message>
    <message>
        <source>Failed to save automatic backup settings.</source>
        <translation>Falha ao guardar as definições da cópia de segurança automática.</translation>
    </message>
    <message>
        <source>Database restore could not be started.</source>
        <translation>Não foi possível iniciar o restauro da base de dados.</translation>
    </message>
    <message>
        <source>Database restore failed!</source>
        <translation>Falha no restauro da base de dados!</translation>
    </message>
    <message>
        <source>Please select a database backup file.</source>
        <translation>Selecione um ficheiro de cópia de segurança da base de dados.</translation>
    </message>
    <message>
        <source>Uploading and validating the database backup...</source>
        <translation>A carregar e validar a cópia de segurança da base de dados...</translation>
    </message>
    <message>
        <source>Uploading database backup %1%...</source>
        <translation>A carregar a cópia de segurança da base de dados %1%...</translation>
    </message>
    <message>
        <source>Database backup upload failed.</source>
        <translation>Falha ao carregar a cópia de segurança da base de dados.</translation>
    </message>
    <message>
        <source>Validating the database backup...</source>
        <translation>A validar a cópia de segurança da base de dados...</translation>
    </message>
    <message>
        <source>Database import could not be started.</source>
        <translation>Não foi possível iniciar a importação da base de dados.</translation>
    </message>
    <message>
        <source>Import status is temporarily unavailable. Reconnecting...</source>
        <translation>O estado da importação está temporariamente indisponível. A restabelecer ligação...</translation>
    </message>
    <message>
        <source>Checking the backup file and disk space</source>
        <translation>A verificar o ficheiro de cópia de segurança e o espaço em disco</translation>
    </message>
    <message>
        <source>Extracting the backup file</source>
        <translation>A extrair o ficheiro de cópia de segurança</translation>
    </message>
    <message>
        <source>Restoring the database</source>
        <translation>A restaurar a base de dados</translation>
    </message>
    <message>
        <source>Updating the restored database</source>
        <translation>A atualizar a base de dados restaurada</translation>
    </message>
    <message>
        <source>Restoring installation settings</source>
        <translation>A restaurar as definições de instalação</translation>
    </message>
    <message>
        <source>Restoring media files</source>
        <translation>A restaurar os ficheiros multimédia</translation>
    </message>
    <message>
        <source>Updating patient timestamps</source>
        <translation>A atualizar as marcas temporais dos pacientes</translation>
    </message>
    <message>
        <source>Cleaning up backup records</source>
        <translation>A limpar os registos de cópias de segurança</translation>
    </message>
    <message>
        <source>Validating the legacy backup</source>
        <translation>A validar a cópia de segurança antiga</translation>
    </message>
    <message>
        <source>Identifying the legacy backup</source>
        <translation>A identificar a cópia de segurança antiga</translation>
    </message>
    <message>
        <source>Clearing current business data</source>
        <translation>A apagar os dados clínicos atuais</translation>
    </message>
    <message>
        <source>Migrating legacy data</source>
        <translation>A migrar os dados antigos</translation>
    </message>
    <message>
        <source>Database import failed while reading the backup.</source>
        <translation>A importação da base de dados falhou ao ler a cópia de segurança.</translation>
    </message>
    <message>
        <source>Database import failed because disk space is unavailable.</source>
        <translation>A importação da base de dados falhou por falta de espaço em disco.</translation>
    </message>
    <message>
        <source>Legacy data migration failed.</source>
        <translation>Falha na migração dos dados antigos.</translation>
    </message>
    <message>
        <source>Database import completed before the server restarted.</source>
        <translation>A importação da base de dados foi concluída antes de o servidor reiniciar.</translation>
    </message>
    <message>
        <source>Database import was interrupted by a server restart.</source>
        <translation>A importação da base de dados foi interrompida por um reinício do servidor.</translation>
    </message>
    <message>
        <source>Legacy data migration completed.</source>
        <translation>Migração dos dados antigos concluída.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>Base de dados restaurada com êxito!</translation>
    </message>
    <message>
        <source>Database import failed. Check the data state before retrying.</source>
        <translation>Falha na importação da base de dados. Verifique o estado dos dados antes de tentar novamente.</translation>
    </message>
    <message>
        <source>Importing the database backup</source>
        <translation>A importar a cópia de segurança da base de dados</translation>
    </message>
    <message>
        <source>%1 irregular records skipped or repaired; see server logs.</source>
        <translation>%1 registos irregulares ignorados ou reparados; consulte os registos do servidor.</translation>
    </message>
    <message>
        <source>Current business data was cleared; original data was not restored automatically.</source>
        <translation>Os dados clínicos atuais foram apagados; os dados originais não foram restaurados automaticamente.</translation>
    </message>
    <message>
        <source>Archive preview is unavailable.</source>
        <translation>A pré-visualização do arquivo não está disponível.</translation>
    </message>
    <message>
        <source>Archive preview failed.</source>
        <translation>Falha na pré-visualização do arquivo.</translation>
    </message>
    <message>
        <source>Password is required.</source>
        <translation>A palavra-passe é obrigatória.</translation>
    </message>
    <message>
        <source>Archive failed!</source>
        <translation>Falha no arquivamento!</translation>
    </message>
    <message>
        <source>Archive location is required.</source>
        <translation>A localização do arquivo é obrigatória.</translation>
    </message>
    <message>
        <source>Cannot write to the selected archive directory: %1. Choose another location before archiving.</source>
        <translation>Não é possível escrever na pasta de arquivo selecionada: %1. Escolha outra localização antes de arquivar.</translation>
    </message>
    <message>
        <source>Creating archive package...</source>
        <translation>A criar o pacote de arquivo...</translation>
    </message>
    <message>
        <source>Archive progress failed.</source>
        <translation>Falha ao consultar o progresso do arquivamento.</translation>
    </message>
    <message>
        <source>Archive failed on the server.</source>
        <translation>O arquivamento falhou no servidor.</translation>
    </message>
    <message>
        <source>Archive download failed!</source>
        <translation>Falha ao transferir o arquivo!</translation>
    </message>
    <message>
        <source>Archive completed successfully!</source>
        <translation>Arquivamento concluído com êxito!</translation>
    </message>
    <message>
        <source>Archive download information is incomplete.</source>
        <translation>As informações de transferência do arquivo estão incompletas.</translation>
    </message>
    <message>
        <source>Retrying archive download...</source>
        <translation>A tentar novamente a transferência do arquivo...</translation>
    </message>
    <message>
        <source>Backup completed successfully: %1</source>
        <translation>Cópia de segurança concluída: %1</translation>
    </message>
    <message>
        <source>The backup folder must be a full path, starting at the root of a drive.</source>
        <translation>A pasta de cópias de segurança tem de ser um caminho completo, a partir da raiz de uma unidade.</translation>
    </message>
    <message>
        <source>The backup folder is a file, not a folder. Choose another folder.</source>
        <translation>A pasta de cópias de segurança é um ficheiro, não uma pasta. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>The backup folder cannot be created on the server. Choose another folder.</source>
        <translation>Não é possível criar a pasta de cópias de segurança no servidor. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>The server cannot write to the backup folder. Choose another folder.</source>
        <translation>O servidor não consegue escrever na pasta de cópias de segurança. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>The backup folder path is too long. Choose a shorter one.</source>
        <translation>O caminho da pasta de cópias de segurança é demasiado longo. Escolha um mais curto.</translation>
    </message>
    <message>
        <source>The backup interval must be a whole number of hours, 0 or more.</source>
        <translation>O intervalo das cópias de segurança tem de ser um número inteiro de horas, 0 ou mais.</translation>
    </message>
    <message>
        <source>The file of this backup is missing on the server (moved or deleted), so it cannot be restored.</source>
        <translation>O ficheiro desta cópia de segurança já não existe no servidor (foi movido ou eliminado), pelo que não pode ser restaurada.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the backup may have been made all the same. Look for it in the backups list before exporting again.</source>
        <translation>A resposta do servidor perdeu-se, pelo que a cópia de segurança pode ter sido criada na mesma. Procure-a na lista de cópias de segurança antes de exportar novamente.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being downloaded. The backup is kept on the server and shown in the backups list; export again to save a copy on this PC.</source>
        <translation>A ligação ao servidor perdeu-se durante a transferência da cópia de segurança. A cópia de segurança fica guardada no servidor e aparece na lista de cópias de segurança; exporte novamente para guardar uma cópia neste PC.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the restore may have started all the same. Wait a few minutes and check the patient data before restoring again.</source>
        <translation>A resposta do servidor perdeu-se, pelo que o restauro pode ter sido iniciado na mesma. Aguarde alguns minutos e verifique os dados dos pacientes antes de restaurar novamente.</translation>
    </message>
    <message>
        <source>This file is an incremental backup; restore a full backup.</source>
        <translation>Este ficheiro é uma cópia de segurança incremental; restaure uma cópia de segurança completa.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the import may have started all the same. Wait a few minutes and check the patient data before importing again.</source>
        <translation>A resposta do servidor perdeu-se, pelo que a importação pode ter sido iniciada na mesma. Aguarde alguns minutos e verifique os dados dos pacientes antes de importar novamente.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was lost, so the archive may have been started all the same. Look in the archive history before archiving again.</source>
        <translation>A resposta do servidor perdeu-se, pelo que o arquivamento pode ter sido iniciado na mesma. Consulte o histórico de arquivos antes de arquivar novamente.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being downloaded. The archive is kept on the server: download it again from the archive history.</source>
        <translation>A ligação ao servidor perdeu-se durante a transferência do arquivo. O arquivo fica guardado no servidor: transfira-o novamente a partir do histórico de arquivos.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the backup was being made. Look in the backups list: once the server has made the backup, it is listed there. If the server was stopped or restarted meanwhile, the backup is listed as failed.</source>
        <translation>A ligação ao servidor perdeu-se enquanto a cópia de segurança era criada. Consulte a lista de cópias de segurança: quando o servidor tiver criado a cópia, ela aparece lá. Se o servidor foi parado ou reiniciado entretanto, a cópia aparece como falhada.</translation>
    </message>
    <message>
        <source>The connection to the server was lost while the archive was being made. Look in the archive history: once the server has made the archive, it can be downloaded from there. If the server was stopped or restarted meanwhile, the archive was not made.</source>
        <translation>A ligação ao servidor perdeu-se enquanto o arquivo era criado. Consulte o histórico de arquivos: quando o servidor tiver criado o arquivo, pode transferi-lo a partir daí. Se o servidor foi parado ou reiniciado entretanto, o arquivo não foi criado.</translation>
    </message>
    <message>
        <source>The backup folder cannot be one of the server&apos;s own folders (its media files folder, or the folders it keeps for uploads, archives and a restore&apos;s work) or lie inside one. Choose another folder.</source>
        <translation>A pasta de cópias de segurança não pode ser uma das pastas do próprio servidor (a dos seus ficheiros multimédia ou as que mantém para envios, arquivos e o trabalho de um restauro) nem estar dentro de uma delas. Escolha outra pasta.</translation>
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
        <translation>A cópia de segurança da base de dados transferida está vazia.</translation>
    </message>
    <message>
        <source>Database backup verification failed; the incomplete file was discarded.</source>
        <translation>Falha na verificação da cópia de segurança da base de dados; o ficheiro incompleto foi descartado.</translation>
    </message>
    <message>
        <source>The selected backup target already exists.</source>
        <translation>O destino da cópia de segurança selecionado já existe.</translation>
    </message>
    <message>
        <source>Unable to save database backup to the selected directory.</source>
        <translation>Não é possível guardar a cópia de segurança da base de dados na pasta selecionada.</translation>
    </message>
    <message>
        <source>Archive verification failed. Please retry the download from archive history.</source>
        <translation>Falha na verificação do arquivo. Repita a transferência a partir do histórico de arquivos.</translation>
    </message>
    <message>
        <source>The selected archive target already exists.</source>
        <translation>O destino do arquivo selecionado já existe.</translation>
    </message>
    <message>
        <source>Unable to save archive file to the selected directory.</source>
        <translation>Não é possível guardar o ficheiro de arquivo na pasta selecionada.</translation>
    </message>
    <message>
        <source>The database backup could not be stored on this PC. %1</source>
        <translation>Não foi possível guardar a cópia de segurança da base de dados neste PC. %1</translation>
    </message>
    <message>
        <source>The archive could not be stored on this PC. %1</source>
        <translation>Não foi possível guardar o arquivo neste PC. %1</translation>
    </message>
</context>
<context>
    <name>BindingAutoPromptService</name>
    <message>
        <source>Device Pairing</source>
        <translation>Emparelhamento do dispositivo</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: %3

Bind this device to this PC?</source>
        <translation>Produto: %1
SSID / ID do dispositivo: %2
Ligação: %3

Associar este dispositivo a este PC?</translation>
    </message>
    <message>
        <source>NMB-100 Eye Imaging Camera</source>
        <translation>Câmara de imagiologia ocular NMB-100</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Associar</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <source>Product: %1
SSID / Device ID: %2
Connection: Bluetooth

Bind this device to this PC?</source>
        <translation>Produto: %1
SSID / ID do dispositivo: %2
Ligação: Bluetooth

Associar este dispositivo a este PC?</translation>
    </message>
    <message>
        <source>PLX-100 Pellix Lighting Module</source>
        <translation>Módulo de iluminação PLX-100 Pellix</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Associação de dispositivos</translation>
    </message>
    <message>
        <source>Device bound successfully.</source>
        <translation>Dispositivo associado com êxito.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Falha ao associar o dispositivo.</translation>
    </message>
</context>
<context>
    <name>BindingModuleHost</name>
    <message>
        <source>Device Binding</source>
        <translation>Associação de dispositivos</translation>
    </message>
    <message>
        <source>This NMB device does not provide a stable device ID. Update the device firmware before binding.</source>
        <translation>Este dispositivo NMB não fornece um ID de dispositivo estável. Atualize o firmware do dispositivo antes de o associar.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>Este PC já tem um dispositivo deste tipo associado. Desassocie-o primeiro.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Falha ao associar o dispositivo.</translation>
    </message>
    <message>
        <source>Unbind Device</source>
        <translation>Desassociar dispositivo</translation>
    </message>
    <message>
        <source>Are you sure you want to unbind device &quot;%1&quot;?</source>
        <translation>Tem a certeza de que pretende desassociar o dispositivo «%1»?</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>Desassociar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Falha ao desassociar o dispositivo.</translation>
    </message>
</context>
<context>
    <name>BindingServiceDataSource</name>
    <message>
        <source>Another request is in progress. Please try again.</source>
        <translation>Está em curso outro pedido. Tente novamente.</translation>
    </message>
    <message>
        <source>Failed to load bindings.</source>
        <translation>Falha ao carregar as associações.</translation>
    </message>
    <message>
        <source>Failed to load devices.</source>
        <translation>Falha ao carregar os dispositivos.</translation>
    </message>
    <message>
        <source>Failed to query binding status.</source>
        <translation>Falha ao consultar o estado da associação.</translation>
    </message>
    <message>
        <source>Device binding failed.</source>
        <translation>Falha ao associar o dispositivo.</translation>
    </message>
    <message>
        <source>Device unbinding failed.</source>
        <translation>Falha ao desassociar o dispositivo.</translation>
    </message>
    <message>
        <source>Failed to update the last connected time.</source>
        <translation>Falha ao atualizar a hora da última ligação.</translation>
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
        <translation>Definições de sincronização de dados</translation>
    </message>
    <message>
        <source>Step 1</source>
        <translation>Passo 1</translation>
    </message>
    <message>
        <source>Cable Data Sync (Android only)</source>
        <translation>Sincronização por cabo (só Android)</translation>
    </message>
    <message>
        <source>Sync data via USB cable
Suitable for unstable or no Wi-Fi network
The phone connects directly to the device</source>
        <translation>Sincronizar dados por cabo USB
Adequado para redes Wi-Fi instáveis ou inexistentes
O telemóvel liga-se diretamente ao dispositivo</translation>
    </message>
    <message>
        <source>Cable Data Sync</source>
        <translation>Sincronização por cabo</translation>
    </message>
    <message>
        <source>Please turn on the device and connect it to the computer using the original data cable.</source>
        <translation>Ligue o dispositivo e conecte-o ao computador com o cabo de dados original.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
        <translation>Falha ao preparar o exame para a captura.</translation>
    </message>
    <message>
        <source>Failed to prepare exam for description.</source>
        <translation>Falha ao preparar o exame para a descrição.</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Não há conteúdo de captura para guardar.</translation>
    </message>
    <message>
        <source>The video could not be stored. Free some disk space and record it again.</source>
        <translation>Não foi possível guardar o vídeo. Liberte espaço em disco e grave-o novamente.</translation>
    </message>
</context>
<context>
    <name>CaptureLightCoordinator</name>
    <message>
        <source>White light is unavailable in Meibo mode.</source>
        <translation>A luz branca não está disponível no modo Meibo.</translation>
    </message>
    <message>
        <source>PLX-100 Unavailable</source>
        <translation>PLX-100 indisponível</translation>
    </message>
</context>
<context>
    <name>CaptureLivePanel</name>
    <message>
        <source>Please bind the Nimbrel device before capture.</source>
        <translation>Associe o dispositivo Nimbrel antes da captura.</translation>
    </message>
    <message>
        <source>The bound Nimbrel device is unavailable</source>
        <translation>O dispositivo Nimbrel associado não está disponível</translation>
    </message>
    <message>
        <source>Nimbrel preview unavailable</source>
        <translation>Pré-visualização Nimbrel indisponível</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Pré-visualização indisponível</translation>
    </message>
    <message>
        <source>Video preview unavailable</source>
        <translation>Pré-visualização de vídeo indisponível</translation>
    </message>
</context>
<context>
    <name>CaptureMediaDecoration</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
</context>
<context>
    <name>CapturePlxLightPolicy</name>
    <message>
        <source>Failed to connect to the PLX-100 lighting module. The infrared light cannot be turned on. Please turn on the PLX-100 and select Meibo mode again.</source>
        <translation>Falha ao ligar ao módulo de iluminação PLX-100. Não é possível acender a luz infravermelha. Ligue o PLX-100 e selecione novamente o modo Meibo.</translation>
    </message>
</context>
<context>
    <name>CaptureSaveChoiceDialog</name>
    <message>
        <source>Image process</source>
        <translation>Processamento de imagem</translation>
    </message>
    <message>
        <source>Save as new patient</source>
        <translation>Guardar como novo paciente</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Guardar em paciente existente</translation>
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
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CaptureSaveProgressDialog</name>
    <message>
        <source>Saving images</source>
        <translation>A guardar imagens</translation>
    </message>
    <message>
        <source>Saving images...</source>
        <translation>A guardar imagens...</translation>
    </message>
</context>
<context>
    <name>CaptureSessionMediaList</name>
    <message>
        <source>Captured image</source>
        <translation>Imagem captada</translation>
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
        <translation>Tem a certeza de que pretende eliminar os ficheiros multimédia selecionados?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Selecione um grau para guardar.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Falha ao guardar a análise. Tente novamente.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Análise guardada com êxito.</translation>
    </message>
    <message>
        <source>A Pellix lighting module is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Está ligado um módulo de iluminação Pellix que não está associado a este PC.

Abrir a Associação de dispositivos para o associar?</translation>
    </message>
    <message>
        <source>A Nimbrel camera and a Pellix lighting module are connected but not bound to this PC.

Open Device Binding to bind them?</source>
        <translation>Estão ligados uma câmara Nimbrel e um módulo de iluminação Pellix que não estão associados a este PC.

Abrir a Associação de dispositivos para os associar?</translation>
    </message>
    <message>
        <source>A Nimbrel camera is connected but not bound to this PC.

Open Device Binding to bind it?</source>
        <translation>Está ligada uma câmara Nimbrel que não está associada a este PC.

Abrir a Associação de dispositivos para a associar?</translation>
    </message>
    <message>
        <source>Device Binding</source>
        <translation>Associação de dispositivos</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Associar</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Gravar vídeo</translation>
    </message>
    <message>
        <source>The video could not be recorded. Check the live picture of the camera and record again.</source>
        <translation>Não foi possível gravar o vídeo. Verifique a imagem em direto da câmara e grave novamente.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the recording for %1 started at %2. The recording was ended; the video up to then is stored.</source>
        <translation>A imagem da câmara perdeu-se durante a gravação de %1 iniciada às %2. A gravação terminou; o vídeo gravado até então está guardado.</translation>
    </message>
    <message>
        <source>Capture Image</source>
        <translation>Capturar imagem</translation>
    </message>
    <message>
        <source>The still could not be taken: the camera is not connected or does not answer. Check the camera&apos;s connection and try again.</source>
        <translation>Não foi possível captar a imagem: a câmara não está ligada ou não responde. Verifique a ligação da câmara e tente novamente.</translation>
    </message>
    <message>
        <source>The camera picture was lost during the quick capture&apos;s recording started at %1. The recording was ended; the video up to then is stored.</source>
        <translation>A imagem da câmara perdeu-se durante a gravação da captura rápida iniciada às %1. A gravação terminou; o vídeo gravado até então está guardado.</translation>
    </message>
    <message>
        <source>The still could not be stored on this PC&apos;s disk. Free some disk space and take it again.</source>
        <translation>Não foi possível guardar a imagem no disco deste PC. Liberte espaço em disco e capte-a novamente.</translation>
    </message>
    <message>
        <source>The video could not be stored on this PC&apos;s disk. Free some disk space and record it again.</source>
        <translation>Não foi possível guardar o vídeo no disco deste PC. Liberte espaço em disco e grave-o novamente.</translation>
    </message>
</context>
<context>
    <name>ClinicMediaToolHost</name>
    <message>
        <source>OS</source>
        <translation>OE</translation>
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
        <translation>Seta</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Retângulo</translation>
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
        <translation>Borracha</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Lápis</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Medir</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linha</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Cor</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Anular</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>MeiboScale</source>
        <translation>Pontuação Meibo</translation>
    </message>
    <message>
        <source>Sync compare views</source>
        <translation>Sincronizar vistas de comparação</translation>
    </message>
    <message>
        <source>1x1 compare</source>
        <translation>Comparação 1x1</translation>
    </message>
    <message>
        <source>2x2 compare</source>
        <translation>Comparação 2x2</translation>
    </message>
    <message>
        <source>Compare tools</source>
        <translation>Ferramentas de comparação</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Carregar</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Transferir</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Gravação</translation>
    </message>
    <message>
        <source>Recording stopped because the maximum duration of %1 minutes was reached.</source>
        <translation>A gravação parou porque foi atingida a duração máxima de %1 minutos.</translation>
    </message>
    <message>
        <source>Re-Scale!</source>
        <translation>Reavaliar!</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Selecionar cor</translation>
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
        <translation>Fenda</translation>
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
        <translation>Feminino</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Masculino</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Não especificado</translation>
    </message>
</context>
<context>
    <name>ClinicPopupOrchestrator</name>
    <message>
        <source>Info</source>
        <translation>Informação</translation>
    </message>
    <message>
        <source>Save the capture to a patient before adding it to favorites.</source>
        <translation>Guarde a captura num paciente antes de a adicionar aos favoritos.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Pretende remover este caso da lista de favoritos?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>All data under this examination will be deleted permanently. Make sure you want to continue deleting?</source>
        <translation>Todos os dados deste exame serão eliminados permanentemente. Tem a certeza de que pretende continuar?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Please select a patient first.</source>
        <translation>Selecione primeiro um paciente.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>There is no progression data.</source>
        <translation>Não existem dados de evolução.</translation>
    </message>
    <message>
        <source>There is no exam image to print.</source>
        <translation>Não existe nenhuma imagem de exame para imprimir.</translation>
    </message>
</context>
<context>
    <name>ClinicQuickCaptureFlow</name>
    <message>
        <source>Info</source>
        <translation>Informação</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Não há conteúdo de captura para guardar.</translation>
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
        <translation>Falha na ligação do dispositivo</translation>
    </message>
    <message>
        <source>Please try again after connecting Nimbrel.</source>
        <translation>Tente novamente depois de ligar o Nimbrel.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Failed to save capture content. Please retry before leaving.</source>
        <translation>Falha ao guardar o conteúdo da captura. Tente novamente antes de sair.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Repetir</translation>
    </message>
    <message>
        <source>Failed to load patient detail</source>
        <translation>Falha ao carregar os detalhes do paciente</translation>
    </message>
    <message>
        <source>Patient screen: no additional display</source>
        <translation>Ecrã do paciente: sem ecrã adicional</translation>
    </message>
    <message>
        <source>Patient screen: available, sync off</source>
        <translation>Ecrã do paciente: disponível, sincronização desligada</translation>
    </message>
    <message>
        <source>Patient screen: syncing</source>
        <translation>Ecrã do paciente: a sincronizar</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Ecrã do paciente</translation>
    </message>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>O ecrã do paciente não está disponível.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Idade</translation>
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
        <translation>Masculino</translation>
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
        <translation>Educação do paciente</translation>
    </message>
    <message>
        <source>Patient screen</source>
        <translation>Ecrã do paciente</translation>
    </message>
    <message>
        <source>Edit patient</source>
        <translation>Editar paciente</translation>
    </message>
    <message>
        <source>Save to existing patient</source>
        <translation>Guardar em paciente existente</translation>
    </message>
    <message>
        <source>Save to new patient</source>
        <translation>Guardar como novo paciente</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Nimbrel</source>
        <translation>Nimbrel</translation>
    </message>
    <message>
        <source>New examination</source>
        <translation>Novo exame</translation>
    </message>
    <message>
        <source>Exam list</source>
        <translation>Lista de exames</translation>
    </message>
    <message>
        <source>Text diagnosis</source>
        <translation>Diagnóstico em texto</translation>
    </message>
    <message>
        <source>Voice diagnosis</source>
        <translation>Diagnóstico por voz</translation>
    </message>
    <message>
        <source>TBUT progression</source>
        <translation>Evolução do TBUT</translation>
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
        <translation>Utilize as teclas de seta: ← ou ↑ para a página anterior, → ou ↓ para a página seguinte.</translation>
    </message>
    <message>
        <source>Patient closed</source>
        <translation>Paciente fechado</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, and the patient that was open is not in them. The patient has been closed.</source>
        <translation>Os dados do servidor foram substituídos e o paciente aberto não consta deles. O paciente foi fechado.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>This exam no longer exists. The text conclusion typed for it was not kept.</source>
        <translation>Este exame já não existe. A conclusão em texto escrita para ele não foi guardada.</translation>
    </message>
</context>
<context>
    <name>CommonAudioManager</name>
    <message>
        <source>Speaker is unavailable</source>
        <translation>O altifalante não está disponível</translation>
    </message>
    <message>
        <source>Selected speaker is unavailable</source>
        <translation>O altifalante selecionado não está disponível</translation>
    </message>
    <message>
        <source>Cannot open speaker test audio</source>
        <translation>Não é possível abrir o áudio de teste do altifalante</translation>
    </message>
    <message>
        <source>Cannot start speaker test</source>
        <translation>Não é possível iniciar o teste do altifalante</translation>
    </message>
</context>
<context>
    <name>CommonExamList</name>
    <message>
        <source>Select all</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
</context>
<context>
    <name>CommonMessageBox</name>
    <message>
        <source>Message</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupModuleHost</name>
    <message>
        <source>Select Export Directory</source>
        <translation>Selecionar pasta de exportação</translation>
    </message>
    <message>
        <source>Select Import File</source>
        <translation>Selecionar ficheiro de importação</translation>
    </message>
    <message>
        <source>Backup Files (*.zip *.qrdb);;All Files (*.*)</source>
        <translation>Ficheiros de cópia de segurança (*.zip *.qrdb);;Todos os ficheiros (*.*)</translation>
    </message>
    <message>
        <source>Import Database</source>
        <translation>Importar base de dados</translation>
    </message>
    <message>
        <source>Import pre-check failed. The backup must be a non-empty file and the database directory must be writable with at least %1 free (%2 available).</source>
        <translation>A verificação prévia da importação falhou. A cópia de segurança tem de ser um ficheiro não vazio e a pasta da base de dados tem de permitir escrita e ter pelo menos %1 livres (%2 disponíveis).</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Capacity check passed: %1 available, approximately %2 required. The imported data will overwrite the existing database. Continue?</source>
        <translation>Verificação de capacidade aprovada: %1 disponíveis, cerca de %2 necessários. Os dados importados vão substituir a base de dados existente. Continuar?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Restarting QuorServer...</source>
        <translation>A reiniciar o QuorServer...</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Este posto de trabalho não está instalado como servidor, pelo que o QuorServer não foi iniciado aqui. Reinicie o QuorServer no computador servidor antes de voltar a iniciar sessão; caso contrário, o início de sessão continuará a falhar.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Não foi possível reiniciar o QuorServer, que não consegue responder a pedidos. Reinicie-o manualmente antes de voltar a iniciar sessão; caso contrário, o início de sessão continuará a falhar.</translation>
    </message>
    <message>
        <source>Restart QuorServer</source>
        <translation>Reiniciar QuorServer</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>Base de dados restaurada com êxito! Pretende reiniciar o Tessara?</translation>
    </message>
    <message>
        <source>The database import did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>A importação da base de dados não foi concluída e o QuorServer foi reiniciado. Pretende reiniciar o Tessara?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Reiniciar Tessara</translation>
    </message>
    <message>
        <source>Old version data migration</source>
        <translation>Migração de dados da versão antiga</translation>
    </message>
    <message>
        <source>The old data in %1 will be migrated into %2. Migration clears current business data and imports the old data; the original directory is kept unchanged. Close the old Tessara / QuorServer before starting. Continue?</source>
        <translation>Os dados antigos em %1 serão migrados para %2. A migração apaga os dados clínicos atuais e importa os dados antigos; a pasta original mantém-se inalterada. Feche o Tessara / QuorServer antigo antes de começar. Continuar?</translation>
    </message>
    <message>
        <source>Tessara is migrating the old database to newest version...</source>
        <translation>O Tessara está a migrar a base de dados antiga para a versão mais recente...</translation>
    </message>
    <message>
        <source>Tessara is packing the old database %1%...</source>
        <translation>O Tessara está a compactar a base de dados antiga %1%...</translation>
    </message>
    <message>
        <source>Import completed, but its local migration record could not be saved.</source>
        <translation>Importação concluída, mas não foi possível guardar o registo local da migração.</translation>
    </message>
    <message>
        <source>Database restored successfully!</source>
        <translation>Base de dados restaurada com êxito!</translation>
    </message>
    <message>
        <source>Data migration failed. Please try again later.</source>
        <translation>Falha na migração de dados. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>The imported data will overwrite the existing database. Continue?</source>
        <translation>Os dados importados vão substituir a base de dados existente. Continuar?</translation>
    </message>
</context>
<context>
    <name>DatabaseBackupProgress</name>
    <message>
        <source>Restore database</source>
        <translation>Restaurar base de dados</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Restoring &apos;%1&apos;. Please wait... This 
process may take several minutes.</source>
        <translation>A restaurar «%1». Aguarde... Este 
processo pode demorar vários minutos.</translation>
    </message>
    <message>
        <source>Backup restoration completed successfully.</source>
        <translation>Restauro da cópia de segurança concluído com êxito.</translation>
    </message>
    <message>
        <source>Backup restoration failed.</source>
        <translation>Falha no restauro da cópia de segurança.</translation>
    </message>
    <message>
        <source>Database restored successfully! Do you want to restart Tessara?</source>
        <translation>Base de dados restaurada com êxito! Pretende reiniciar o Tessara?</translation>
    </message>
    <message>
        <source>The database restore did not complete, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>O restauro da base de dados não foi concluído e o QuorServer foi reiniciado. Pretende reiniciar o Tessara?</translation>
    </message>
    <message>
        <source>The database restore status could not be confirmed, and QuorServer has been restarted. Do you want to restart Tessara?</source>
        <translation>Não foi possível confirmar o estado do restauro da base de dados e o QuorServer foi reiniciado. Pretende reiniciar o Tessara?</translation>
    </message>
    <message>
        <source>Restart Tessara</source>
        <translation>Reiniciar Tessara</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>This workstation is not installed as the server, so QuorServer was not started here. Restart QuorServer on the server machine before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Este posto de trabalho não está instalado como servidor, pelo que o QuorServer não foi iniciado aqui. Reinicie o QuorServer no computador servidor antes de voltar a iniciar sessão; caso contrário, o início de sessão continuará a falhar.</translation>
    </message>
    <message>
        <source>QuorServer could not be restarted and cannot serve requests. Restart it manually before signing in again, otherwise sign-in will keep failing.</source>
        <translation>Não foi possível reiniciar o QuorServer, que não consegue responder a pedidos. Reinicie-o manualmente antes de voltar a iniciar sessão; caso contrário, o início de sessão continuará a falhar.</translation>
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
        <translation>Base de dados</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Database storage</source>
        <translation>Armazenamento da base de dados</translation>
    </message>
    <message>
        <source>Database backup</source>
        <translation>Cópia de segurança da base de dados</translation>
    </message>
    <message>
        <source>Database transfer</source>
        <translation>Transferência da base de dados</translation>
    </message>
    <message>
        <source>Database archive</source>
        <translation>Arquivo da base de dados</translation>
    </message>
    <message>
        <source>Database storage path</source>
        <translation>Caminho de armazenamento da base de dados</translation>
    </message>
    <message>
        <source>Select the folder</source>
        <translation>Selecionar a pasta</translation>
    </message>
    <message>
        <source>Automatic database backup storage path</source>
        <translation>Caminho das cópias de segurança automáticas</translation>
    </message>
    <message>
        <source>Loading automatic backup settings...</source>
        <translation>A carregar as definições da cópia de segurança automática...</translation>
    </message>
    <message>
        <source>*This release creates and restores full backups only.</source>
        <translation>*Esta versão só cria e restaura cópias de segurança completas.</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Página seguinte</translation>
    </message>
    <message>
        <source>Backup name</source>
        <translation>Nome da cópia</translation>
    </message>
    <message>
        <source>Backup type</source>
        <translation>Tipo de cópia</translation>
    </message>
    <message>
        <source>Create time</source>
        <translation>Data de criação</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Export database</source>
        <translation>Exportar base de dados</translation>
    </message>
    <message>
        <source>Import database</source>
        <translation>Importar base de dados</translation>
    </message>
    <message>
        <source>Create Archive</source>
        <translation>Criar arquivo</translation>
    </message>
    <message>
        <source>Archive examinations older than:</source>
        <translation>Arquivar exames com mais de:</translation>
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
        <translation>Localização do arquivo</translation>
    </message>
    <message>
        <source>Analyzing archive data...</source>
        <translation>A analisar os dados a arquivar...</translation>
    </message>
    <message>
        <source>Scanning examinations</source>
        <translation>A analisar exames</translation>
    </message>
    <message>
        <source>Calculating archive size</source>
        <translation>A calcular o tamanho do arquivo</translation>
    </message>
    <message>
        <source>Generating archive information</source>
        <translation>A gerar as informações do arquivo</translation>
    </message>
    <message>
        <source>Checking storage location</source>
        <translation>A verificar a localização de armazenamento</translation>
    </message>
    <message>
        <source>Start Archive</source>
        <translation>Iniciar arquivamento</translation>
    </message>
    <message>
        <source>Archive History</source>
        <translation>Histórico de arquivos</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Exams</source>
        <translation>Exames</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Ficheiro</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Database Manager</source>
        <translation>Gestor da base de dados</translation>
    </message>
    <message>
        <source>The operation failed.</source>
        <translation>A operação falhou.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Default backups directory next to the database</source>
        <translation>Pasta de cópias de segurança predefinida junto à base de dados</translation>
    </message>
    <message>
        <source>Select backup directory</source>
        <translation>Selecionar pasta de cópias de segurança</translation>
    </message>
    <message>
        <source>Select database directory</source>
        <translation>Selecionar pasta da base de dados</translation>
    </message>
    <message>
        <source>Preparing to copy database...</source>
        <translation>A preparar a cópia da base de dados...</translation>
    </message>
    <message>
        <source>Database transfer successfully</source>
        <translation>Base de dados transferida com êxito</translation>
    </message>
    <message>
        <source>Database transfer failed</source>
        <translation>Falha na transferência da base de dados</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Completa</translation>
    </message>
    <message>
        <source>Incremental (not restorable)</source>
        <translation>Incremental (não restaurável)</translation>
    </message>
    <message>
        <source>Restore backup</source>
        <translation>Restaurar cópia</translation>
    </message>
    <message>
        <source>Incremental backups cannot be restored in this release.</source>
        <translation>As cópias de segurança incrementais não podem ser restauradas nesta versão.</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Restaurar cópia de segurança</translation>
    </message>
    <message>
        <source>Restore pre-check failed. Required space: %1; available space: %2. The target database directory must be writable and have enough free space.</source>
        <translation>A verificação prévia do restauro falhou. Espaço necessário: %1; espaço disponível: %2. A pasta de destino da base de dados tem de permitir escrita e ter espaço livre suficiente.</translation>
    </message>
    <message>
        <source>Are you sure you want to restore the backup: &apos;%1&apos;?
Capacity check: sufficient (%2 available, approximately %3 required).
Please note, this will overwrite any existing data. The restoration process may take several minutes.</source>
        <translation>Tem a certeza de que pretende restaurar a cópia de segurança «%1»?
Verificação de capacidade: suficiente (%2 disponíveis, cerca de %3 necessários).
Tenha em atenção que esta ação substitui todos os dados existentes. O restauro pode demorar vários minutos.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>No examinations are available for archiving</source>
        <translation>Não há exames disponíveis para arquivar</translation>
    </message>
    <message>
        <source>Archive examinations before: %1</source>
        <translation>Arquivar exames anteriores a: %1</translation>
    </message>
    <message>
        <source>Analysis complete</source>
        <translation>Análise concluída</translation>
    </message>
    <message>
        <source>No examinations are available for archiving.</source>
        <translation>Não há exames disponíveis para arquivar.</translation>
    </message>
    <message>
        <source>Select archive directory</source>
        <translation>Selecionar pasta de arquivo</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Arquivar</translation>
    </message>
    <message>
        <source>Please select an archive location.</source>
        <translation>Selecione uma localização para o arquivo.</translation>
    </message>
    <message>
        <source>Archive failed. Please close and try again.</source>
        <translation>Falha no arquivamento. Feche e tente novamente.</translation>
    </message>
    <message>
        <source>Open archive folder</source>
        <translation>Abrir pasta do arquivo</translation>
    </message>
    <message>
        <source>Retry archive download</source>
        <translation>Repetir transferência do arquivo</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostrar palavra-passe</translation>
    </message>
    <message>
        <source>Copy password</source>
        <translation>Copiar palavra-passe</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Ocultar palavra-passe</translation>
    </message>
    <message>
        <source>Database files copy is in progress, please wait…</source>
        <translation>A copiar os ficheiros da base de dados, aguarde…</translation>
    </message>
    <message>
        <source>; failed to restart the original database service</source>
        <translation>; não foi possível reiniciar o serviço da base de dados original</translation>
    </message>
    <message>
        <source>The source database directory is empty</source>
        <translation>A pasta de origem da base de dados está vazia</translation>
    </message>
    <message>
        <source>Failed to stop the database service</source>
        <translation>Falha ao parar o serviço da base de dados</translation>
    </message>
    <message>
        <source>Counting files...</source>
        <translation>A contar ficheiros...</translation>
    </message>
    <message>
        <source>Failed to create target database directory</source>
        <translation>Falha ao criar a pasta de destino da base de dados</translation>
    </message>
    <message>
        <source>Failed to copy database file: %1</source>
        <translation>Falha ao copiar o ficheiro da base de dados: %1</translation>
    </message>
    <message>
        <source>Database verification failed after copying</source>
        <translation>A verificação da base de dados falhou após a cópia</translation>
    </message>
    <message>
        <source>Failed to start the database service with the new path</source>
        <translation>Falha ao iniciar o serviço da base de dados com o novo caminho</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Falhou</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Em curso</translation>
    </message>
    <message>
        <source>The backup failed.</source>
        <translation>A cópia de segurança falhou.</translation>
    </message>
    <message>
        <source>Only a completed backup can be restored.</source>
        <translation>Só é possível restaurar uma cópia de segurança concluída.</translation>
    </message>
    <message>
        <source>The archive was saved to %1</source>
        <translation>O arquivo foi guardado em %1</translation>
    </message>
    <message>
        <source>The archive download failed.</source>
        <translation>A transferência do arquivo falhou.</translation>
    </message>
    <message>
        <source>The database is kept on the server PC; it can be moved there only.</source>
        <translation>A base de dados está no PC servidor; só pode ser movida nesse PC.</translation>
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
        <translation>Tem a certeza de que pretende restaurar a cópia de segurança «%1»?
Tenha em atenção que esta ação substitui todos os dados existentes. O restauro pode demorar vários minutos.</translation>
    </message>
</context>
<context>
    <name>DeviceBindingWidget</name>
    <message>
        <source>Device Binding</source>
        <translation>Associação de dispositivos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Manage devices bound to this Tessara. Bound devices will be connected automatically when available.</source>
        <translation>Gerir os dispositivos associados a este Tessara. Os dispositivos associados ligam-se automaticamente quando estiverem disponíveis.</translation>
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
        <translation>Dispositivos disponíveis</translation>
    </message>
    <message>
        <source>Device SSID</source>
        <translation>SSID do dispositivo</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Last connected</source>
        <translation>Última ligação</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Ação</translation>
    </message>
    <message>
        <source>No device available</source>
        <translation>Nenhum dispositivo disponível</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Disponível</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Indisponível</translation>
    </message>
    <message>
        <source>Bound</source>
        <translation>Associado</translation>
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
        <translation>Desassociar</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Associar</translation>
    </message>
</context>
<context>
    <name>DeviceFirmwareInfo</name>
    <message>
        <source>Unknown Device</source>
        <translation>Dispositivo desconhecido</translation>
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
        <translation>Definições de sincronização de dados</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please unplug the device and restart it. The power indicator will flash rapidly for about 20 seconds during Wi-Fi setup. Afterward, a network named “%1” will become visible in your phone’s Wi-Fi list. To use the &quot;Cable Data Sync.&quot; mode, connect to this network and enter the password: %2.</source>
        <translation>Desligue o dispositivo e reinicie-o. O indicador de alimentação pisca rapidamente durante cerca de 20 segundos enquanto o Wi-Fi é configurado. Depois, uma rede chamada «%1» fica visível na lista Wi-Fi do seu telemóvel. Para usar o modo «Sincronização por cabo», ligue-se a essa rede e introduza a palavra-passe: %2.</translation>
    </message>
</context>
<context>
    <name>DeviceWifiMessage</name>
    <message>
        <source>Data Sync Setting</source>
        <translation>Definições de sincronização de dados</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>A configurar a sincronização de dados, aguarde...</translation>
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
        <translation>Definições de sincronização de dados</translation>
    </message>
    <message>
        <source>Step 2</source>
        <translation>Passo 2</translation>
    </message>
    <message>
        <source>Please select the device to be used out of the office</source>
        <translation>Selecione o dispositivo a utilizar fora do consultório</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Seguinte</translation>
    </message>
    <message>
        <source>Data Sync Setting is in progress, please wait...</source>
        <translation>A configurar a sincronização de dados, aguarde...</translation>
    </message>
    <message>
        <source>Unsupported device</source>
        <translation>Dispositivo não suportado</translation>
    </message>
    <message>
        <source>Data Sync Setting succeeded. Please restart the device and Tessara App in the phone.</source>
        <translation>Sincronização de dados configurada com êxito. Reinicie o dispositivo e a aplicação Tessara no telemóvel.</translation>
    </message>
    <message>
        <source>Data Sync Setting timeout. Please try again.</source>
        <translation>A configuração da sincronização de dados excedeu o tempo limite. Tente novamente.</translation>
    </message>
    <message>
        <source>Tessara is transferring the “Cable Data Sync configuration to the device. Please wait...</source>
        <translation>O Tessara está a transferir a configuração da «Sincronização por cabo» para o dispositivo. Aguarde...</translation>
    </message>
    <message>
        <source>Failed to transfer the “Cable Data Sync configuration to the device. Please try again.</source>
        <translation>Falha ao transferir a configuração da «Sincronização por cabo» para o dispositivo. Tente novamente.</translation>
    </message>
    <message>
        <source>The device refused to switch to its own network.</source>
        <translation>O dispositivo recusou mudar para a sua própria rede.</translation>
    </message>
    <message>
        <source>The device did not answer on the network.</source>
        <translation>O dispositivo não respondeu na rede.</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>O dispositivo respondeu com o erro %1.</translation>
    </message>
    <message>
        <source>Data Sync Setting failed: %1 Please try again.</source>
        <translation>Falha na configuração da sincronização de dados: %1 Tente novamente.</translation>
    </message>
    <message>
        <source>its Wi-Fi service (NetworkManager) is not running</source>
        <translation>o seu serviço Wi-Fi (NetworkManager) não está em execução</translation>
    </message>
    <message>
        <source>no Wi-Fi adapter was found</source>
        <translation>não foi encontrado nenhum adaptador Wi-Fi</translation>
    </message>
    <message>
        <source>its Wi-Fi adapter is switched off or not managed by the system</source>
        <translation>o seu adaptador Wi-Fi está desligado ou não é gerido pelo sistema</translation>
    </message>
    <message>
        <source>This PC has no usable Wi-Fi adapter: %1. The device cannot be set up over the network; use Cable Data Sync instead, with the device connected to this PC by its USB cable.</source>
        <translation>Este PC não tem nenhum adaptador Wi-Fi utilizável: %1. Não é possível configurar o dispositivo através da rede; utilize antes a «Sincronização por cabo», com o dispositivo ligado a este PC pelo respetivo cabo USB.</translation>
    </message>
</context>
<context>
    <name>DiagnosticTemplateEditor</name>
    <message>
        <source>Diagnostic Template</source>
        <translation>Modelo de diagnóstico</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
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
        <translation>Descrição</translation>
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
        <translation>Descrição</translation>
    </message>
    <message>
        <source>Diagnostic Template List</source>
        <translation>Lista de modelos de diagnóstico</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>search code,type,description</source>
        <translation>pesquisar código, tipo, descrição</translation>
    </message>
    <message>
        <source>New template</source>
        <translation>Novo modelo</translation>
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
        <translation>Página seguinte</translation>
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
        <translation>(vazio)</translation>
    </message>
    <message>
        <source>Changed on another workstation</source>
        <translation>Alterado noutro posto de trabalho</translation>
    </message>
    <message>
        <source>Another workstation saved a change while you were editing. Choose what to keep.</source>
        <translation>Outro posto de trabalho guardou uma alteração enquanto editava. Escolha o que pretende manter.</translation>
    </message>
    <message>
        <source>Other workstation</source>
        <translation>Outro posto de trabalho</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>A sua versão (este posto)</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Manter a minha</translation>
    </message>
    <message>
        <source>Take theirs</source>
        <translation>Aceitar a outra</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Manter ambas</translation>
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
        <translation>Não há materiais educativos.</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>A carregar...</translation>
    </message>
    <message>
        <source>Patient Education</source>
        <translation>Educação do paciente</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Dry Eye</source>
        <translation>Olho seco</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Ficheiro temporariamente indisponível</translation>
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
        <translation>Educação do paciente</translation>
    </message>
    <message>
        <source>The Patient Education catalog could not be loaded. Please check the server connection.</source>
        <translation>Não foi possível carregar o catálogo de Educação do paciente. Verifique a ligação ao servidor.</translation>
    </message>
    <message>
        <source>Please upgrade the local server to view the Patient Education catalog.</source>
        <translation>Atualize o servidor local para ver o catálogo de Educação do paciente.</translation>
    </message>
    <message>
        <source>The cached Patient Education catalog is shown. Upgrade the local server to refresh it.</source>
        <translation>É apresentado o catálogo de Educação do paciente em cache. Atualize o servidor local para o renovar.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Ficheiro temporariamente indisponível</translation>
    </message>
</context>
<context>
    <name>EducationCoverPage</name>
    <message>
        <source>Patient name</source>
        <translation>Nome do paciente</translation>
    </message>
    <message>
        <source>Examination date</source>
        <translation>Data do exame</translation>
    </message>
</context>
<context>
    <name>EducationPhotoLoader</name>
    <message>
        <source>The selected photos are invalid. Please select them again.</source>
        <translation>As fotografias selecionadas são inválidas. Selecione-as novamente.</translation>
    </message>
    <message>
        <source>Unable to load photo: %1</source>
        <translation>Não é possível carregar a fotografia: %1</translation>
    </message>
</context>
<context>
    <name>EducationPhotoPageWidget</name>
    <message>
        <source>Right Eye</source>
        <translation>Olho direito</translation>
    </message>
    <message>
        <source>Left Eye</source>
        <translation>Olho esquerdo</translation>
    </message>
</context>
<context>
    <name>EducationPresentation</name>
    <message>
        <source>The Patient Education template is incompatible. Please update the content.</source>
        <translation>O modelo de Educação do paciente é incompatível. Atualize o conteúdo.</translation>
    </message>
    <message>
        <source>File temporarily unavailable</source>
        <translation>Ficheiro temporariamente indisponível</translation>
    </message>
</context>
<context>
    <name>EducationSelection</name>
    <message>
        <source>The patient has changed. Please open Patient Education again.</source>
        <translation>O paciente mudou. Abra novamente a Educação do paciente.</translation>
    </message>
    <message>
        <source>The selected photos do not match the current patient. Please select them again.</source>
        <translation>As fotografias selecionadas não correspondem ao paciente atual. Selecione-as novamente.</translation>
    </message>
    <message>
        <source>Please correct the examination date for photo: %1</source>
        <translation>Corrija a data do exame da fotografia: %1</translation>
    </message>
</context>
<context>
    <name>EducationViewerWidget</name>
    <message>
        <source>Unable to display the selected content. Please open Patient Education again.</source>
        <translation>Não é possível apresentar o conteúdo selecionado. Abra novamente a Educação do paciente.</translation>
    </message>
    <message>
        <source>Preparing Patient Education...</source>
        <translation>A preparar a Educação do paciente...</translation>
    </message>
</context>
<context>
    <name>ExamAudioDescription</name>
    <message>
        <source>Audio Description</source>
        <translation>Descrição por voz</translation>
    </message>
    <message>
        <source>%1
Active microphone: %2
Continue?</source>
        <translation>%1
Microfone ativo: %2
Continuar?</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microfone</translation>
    </message>
    <message>
        <source>Failed to start audio recording. Please check your microphone settings.</source>
        <translation>Falha ao iniciar a gravação de áudio. Verifique as definições do microfone.</translation>
    </message>
    <message>
        <source>Recording Error</source>
        <translation>Erro de gravação</translation>
    </message>
    <message>
        <source>Audio recording failed: %1</source>
        <translation>Falha na gravação de áudio: %1</translation>
    </message>
    <message>
        <source>Recording interrupted</source>
        <translation>Gravação interrompida</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Parar gravação</translation>
    </message>
    <message>
        <source>Start recording</source>
        <translation>Iniciar gravação</translation>
    </message>
    <message>
        <source>click microphone to start audio recording</source>
        <translation>clique no microfone para iniciar a gravação de áudio</translation>
    </message>
    <message>
        <source>Delete Audio</source>
        <translation>Eliminar áudio</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this audio file?</source>
        <translation>Tem a certeza de que pretende eliminar este ficheiro de áudio?</translation>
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
        <translation>O som do microfone foi interrompido e a gravação terminou. O que foi gravado não é guardado. Grave a nota novamente.</translation>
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
        <translation>Falha ao importar as imagens.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Transferir</translation>
    </message>
    <message>
        <source>Failed to save media file.</source>
        <translation>Falha ao guardar o ficheiro multimédia.</translation>
    </message>
    <message>
        <source>Exam use cases are unavailable</source>
        <translation>As funções de exame não estão disponíveis</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Paciente não indicado</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Failed to save the text conclusion. Please try again.</source>
        <translation>Falha ao guardar a conclusão em texto. Tente novamente.</translation>
    </message>
    <message>
        <source>Failed to save the audio conclusion. Please try again.</source>
        <translation>Falha ao guardar a conclusão por voz. Tente novamente.</translation>
    </message>
    <message>
        <source>Failed to save the change. Please try again.</source>
        <translation>Falha ao guardar a alteração. Tente novamente.</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Falha ao guardar a análise. Tente novamente.</translation>
    </message>
    <message>
        <source>Analysis saved successfully.</source>
        <translation>Análise guardada com êxito.</translation>
    </message>
    <message>
        <source>This historical result cannot be updated without its clean render source. Please analyze the original image again and save a new result.</source>
        <translation>Este resultado anterior não pode ser atualizado sem a respetiva imagem de origem sem anotações. Analise novamente a imagem original e guarde um novo resultado.</translation>
    </message>
    <message>
        <source>Failed to download the clean render source. Please try again.</source>
        <translation>Falha ao transferir a imagem de origem sem anotações. Tente novamente.</translation>
    </message>
</context>
<context>
    <name>ExamDescription</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Descrição</translation>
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
        <translation>Degenerescência da mácula e do polo posterior</translation>
    </message>
    <message>
        <source>Save current description as a diagnostic template</source>
        <translation>Guardar a descrição atual como modelo de diagnóstico</translation>
    </message>
    <message>
        <source>Select Template</source>
        <translation>Selecionar modelo</translation>
    </message>
</context>
<context>
    <name>ExamDeviceSelector</name>
    <message>
        <source>Device select</source>
        <translation>Seleção do dispositivo</translation>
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
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Descrição do favorito</translation>
    </message>
    <message>
        <source>Please enter a brief description for this favorite.</source>
        <translation>Introduza uma breve descrição para este favorito.</translation>
    </message>
    <message>
        <source>Favorites description %1</source>
        <translation>Descrição do favorito %1</translation>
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
        <translation>Examinado em: %1</translation>
    </message>
    <message>
        <source>Preview unavailable</source>
        <translation>Pré-visualização indisponível</translation>
    </message>
</context>
<context>
    <name>ExamMediaSession</name>
    <message>
        <source>This historical result cannot be updated without its clean render source.</source>
        <translation>Este resultado anterior não pode ser atualizado sem a respetiva imagem de origem sem anotações.</translation>
    </message>
    <message>
        <source>Select a grade to save.</source>
        <translation>Selecione um grau para guardar.</translation>
    </message>
</context>
<context>
    <name>ExamMediaViewer</name>
    <message>
        <source>No images available</source>
        <translation>Sem imagens disponíveis</translation>
    </message>
</context>
<context>
    <name>ExamTbutReport</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Guardar PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Ficheiros PDF (*.pdf)</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>Relatório de evolução do TBUT</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportFirstPage</name>
    <message>
        <source>Female</source>
        <translation>Feminino</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Masculino</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Não especificado</translation>
    </message>
    <message>
        <source>TBUT Progression Report</source>
        <translation>Relatório de evolução do TBUT</translation>
    </message>
    <message>
        <source>TBUT Progression</source>
        <translation>Evolução do TBUT</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Idade</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Examination Date</source>
        <translation>Data do exame</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportPage</name>
    <message>
        <source>OS(L)</source>
        <translation>OE(E)</translation>
    </message>
    <message>
        <source>OD(R)</source>
        <translation>OD(D)</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Data do relatório: %1</translation>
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
        <translation>Data do exame</translation>
    </message>
</context>
<context>
    <name>ExamTbutReportViewer</name>
    <message>
        <source>Generating PDF</source>
        <translation>A gerar PDF</translation>
    </message>
    <message>
        <source>Preparing document for export...</source>
        <translation>A preparar o documento para exportação...</translation>
    </message>
    <message>
        <source>Rendering page %1 of %2...</source>
        <translation>A processar a página %1 de %2...</translation>
    </message>
    <message>
        <source>PDF generation completed!</source>
        <translation>PDF gerado com êxito!</translation>
    </message>
    <message>
        <source>PDF generation failed!</source>
        <translation>Falha ao gerar o PDF!</translation>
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
        <translation>Tem a certeza de que pretende eliminar os ficheiros multimédia selecionados?</translation>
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
        <translation>Selecione um exame antes de importar ficheiros multimédia.</translation>
    </message>
    <message>
        <source>Import Media</source>
        <translation>Importar multimédia</translation>
    </message>
    <message>
        <source>Media (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</source>
        <translation>Multimédia (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.heic *.heif *.mp4 *.mov *.avi *.mkv)</translation>
    </message>
    <message>
        <source>Choose Download Folder</source>
        <translation>Escolher pasta de transferências</translation>
    </message>
</context>
<context>
    <name>ExamVideoViewer</name>
    <message>
        <source>Preview unavailable</source>
        <translation>Pré-visualização indisponível</translation>
    </message>
</context>
<context>
    <name>ExamnationList</name>
    <message>
        <source>Examinations</source>
        <translation>Exames</translation>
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
        <translation>Grau 0 ≈0%</translation>
    </message>
    <message>
        <source>Grade 1 1%~≤25%</source>
        <translation>Grau 1 1%~≤25%</translation>
    </message>
    <message>
        <source>Grade 2 26%~50%</source>
        <translation>Grau 2 26%~50%</translation>
    </message>
    <message>
        <source>Grade 3 51%~75%</source>
        <translation>Grau 3 51%~75%</translation>
    </message>
    <message>
        <source>Grade 4 &gt;75%</source>
        <translation>Grau 4 &gt;75%</translation>
    </message>
    <message>
        <source>Confirm Grade</source>
        <translation>Confirmar grau</translation>
    </message>
    <message>
        <source>Save Analysis</source>
        <translation>Guardar análise</translation>
    </message>
    <message>
        <source>Select Grade</source>
        <translation>Selecionar grau</translation>
    </message>
    <message>
        <source>Grade %1</source>
        <translation>Grau %1</translation>
    </message>
    <message>
        <source>Show grading reference</source>
        <translation>Mostrar referência de graduação</translation>
    </message>
    <message>
        <source>Hide grading reference</source>
        <translation>Ocultar referência de graduação</translation>
    </message>
</context>
<context>
    <name>FavoriteCoordinator</name>
    <message>
        <source>Favorite operation is unavailable</source>
        <translation>A operação de favoritos não está disponível</translation>
    </message>
</context>
<context>
    <name>FavoriteListServiceDataSource</name>
    <message>
        <source>Failed to read favorites</source>
        <translation>Falha ao ler os favoritos</translation>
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
        <translation>introduza a descrição deste favorito.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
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
        <translation>pesquisar descrição</translation>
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
        <translation>Exame</translation>
    </message>
    <message>
        <source>Favorites description</source>
        <translation>Descrição do favorito</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
</context>
<context>
    <name>FirstAdministratorDialog</name>
    <message>
        <source>First administrator</source>
        <translation>Primeiro administrador</translation>
    </message>
    <message>
        <source>This PC&apos;s server has no administrator yet. Set the password of the administrator account &quot;%1&quot;: choose one, or let Tessara generate one.</source>
        <translation>O servidor deste PC ainda não tem administrador. Defina a palavra-passe da conta de administrador «%1»: escolha uma ou deixe o Tessara gerar uma.</translation>
    </message>
    <message>
        <source>Choose a password</source>
        <translation>Escolher uma palavra-passe</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Repetir palavra-passe</translation>
    </message>
    <message>
        <source>Generate a password</source>
        <translation>Gerar uma palavra-passe</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copy this password or write it down now: it will not be shown again.</source>
        <translation>Copie esta palavra-passe ou anote-a agora: não voltará a ser mostrada.</translation>
    </message>
    <message>
        <source>Create administrator</source>
        <translation>Criar administrador</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>The password must have at least %1 characters.</source>
        <translation>A palavra-passe tem de ter pelo menos %1 caracteres.</translation>
    </message>
    <message>
        <source>The two passwords are not the same.</source>
        <translation>As duas palavras-passe não são iguais.</translation>
    </message>
</context>
<context>
    <name>HospitalInfoDao</name>
    <message>
        <source>Local hospital logo is unavailable</source>
        <translation>O logótipo local da clínica não está disponível</translation>
    </message>
    <message>
        <source>Failed to persist uploaded hospital logo</source>
        <translation>Falha ao guardar o logótipo da clínica carregado</translation>
    </message>
</context>
<context>
    <name>InstructionForUseWidget</name>
    <message>
        <source>Instruction For Use</source>
        <translation>Instruções de utilização</translation>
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
        <translation>Fechar</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>pesquisar nome, ID do paciente</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Add new patient</source>
        <translation>Adicionar novo paciente</translation>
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
        <translation>Página seguinte</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID do paciente</translation>
    </message>
    <message>
        <source>Patient name</source>
        <translation>Nome do paciente</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Idade</translation>
    </message>
    <message>
        <source>Last activity</source>
        <translation>Última atividade</translation>
    </message>
    <message>
        <source>Physician</source>
        <translation>Médico</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Não especificado</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Feminino</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Masculino</translation>
    </message>
    <message>
        <source>All data under this patient will be deleted permanently.
Make sure you want to continue deleting?</source>
        <translation>Todos os dados deste paciente serão eliminados permanentemente.
Tem a certeza de que pretende continuar?</translation>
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
        <translation>Perfil do paciente</translation>
    </message>
    <message>
        <source>Enter patient ID</source>
        <translation>Introduza o ID do paciente</translation>
    </message>
    <message>
        <source>Enter first name</source>
        <translation>Introduza o nome próprio</translation>
    </message>
    <message>
        <source>Enter last name</source>
        <translation>Introduza o apelido</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Não especificado</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Feminino</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Masculino</translation>
    </message>
    <message>
        <source>*ID</source>
        <translation>*ID</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Nome próprio</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Apelido</translation>
    </message>
    <message>
        <source>Birth date</source>
        <translation>Data de nascimento</translation>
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
        <translation>Introduza informações adicionais</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Patient ID</source>
        <translation>ID do paciente</translation>
    </message>
</context>
<context>
    <name>LegacyDirectoryImport</name>
    <message>
        <source>The configured old directory is unavailable: %1</source>
        <translation>A pasta antiga configurada não está disponível: %1</translation>
    </message>
    <message>
        <source>The old data directory is unavailable: %1</source>
        <translation>A pasta de dados antiga não está disponível: %1</translation>
    </message>
    <message>
        <source>Select a directory containing exactly one old business database: %1</source>
        <translation>Selecione uma pasta que contenha exatamente uma base de dados clínica antiga: %1</translation>
    </message>
    <message>
        <source>The selected directory is the current database or an installation template.</source>
        <translation>A pasta selecionada é a base de dados atual ou um modelo de instalação.</translation>
    </message>
    <message>
        <source>The old database file is empty.</source>
        <translation>O ficheiro da base de dados antiga está vazio.</translation>
    </message>
    <message>
        <source>Cannot read source file: %1</source>
        <translation>Não é possível ler o ficheiro de origem: %1</translation>
    </message>
    <message>
        <source>The source contains a directory link: %1</source>
        <translation>A origem contém uma ligação de pasta: %1</translation>
    </message>
    <message>
        <source>Invalid source or temporary directory.</source>
        <translation>Pasta de origem ou temporária inválida.</translation>
    </message>
    <message>
        <source>Close the old Tessara and QuorServer before importing this directory.</source>
        <translation>Feche o Tessara e o QuorServer antigos antes de importar esta pasta.</translation>
    </message>
    <message>
        <source>Cannot create temporary directory.</source>
        <translation>Não é possível criar a pasta temporária.</translation>
    </message>
    <message>
        <source>Not enough free space for the migration ZIP.</source>
        <translation>Espaço livre insuficiente para o ZIP de migração.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP, or source files changed. Close the old program and retry.</source>
        <translation>Não é possível criar o ZIP de migração ou os ficheiros de origem foram alterados. Feche o programa antigo e tente novamente.</translation>
    </message>
    <message>
        <source>Cannot create migration ZIP: %1</source>
        <translation>Não é possível criar o ZIP de migração: %1</translation>
    </message>
</context>
<context>
    <name>LocalServerManager</name>
    <message>
        <source>This PC&apos;s local server belongs to the account &quot;%1&quot;. Tessara uses the running server as it is and does not move or restart it from this account. To start it, or to move, restore or import the clinic&apos;s database, sign in to this PC as &quot;%1&quot;.</source>
        <translation>O servidor local deste PC pertence à conta de utilizador «%1». O Tessara utiliza o servidor em execução tal como está e não o move nem o reinicia a partir desta conta. Para o iniciar, ou para mover, restaurar ou importar a base de dados da clínica, inicie sessão neste PC como «%1».</translation>
    </message>
    <message>
        <source>This server PC has no server account: its installation does not name the account that runs the clinic&apos;s local server, so Tessara starts no server from this account. Ask the clinic&apos;s IT person to name that account: run &quot;sudo dpkg-reconfigure tessara&quot; (or &quot;pkexec dpkg-reconfigure tessara&quot;) from it, or run &quot;dpkg-reconfigure tessara&quot; as root and enter the account.</source>
        <translation>Este PC servidor não tem conta de servidor: a sua instalação não indica a conta de utilizador com que é executado o servidor local da clínica, pelo que o Tessara não inicia nenhum servidor a partir desta conta. Peça ao responsável informático da clínica que indique essa conta: executar «sudo dpkg-reconfigure tessara» (ou «pkexec dpkg-reconfigure tessara») a partir dela, ou executar «dpkg-reconfigure tessara» como root e introduzir a conta.</translation>
    </message>
    <message>
        <source>A program of the account &quot;%1&quot; holds the port of this PC&apos;s local server. It is not the clinic&apos;s server: Tessara starts no server there and sends it nothing, no sign-in either. Ask the administrator of this PC to end that program, then start Tessara again.</source>
        <translation>Um programa da conta «%1» ocupa a porta do servidor local deste PC. Não é o servidor da clínica: o Tessara não inicia ali nenhum servidor e não lhe envia nada, nem sequer um início de sessão. Peça ao administrador deste PC que termine esse programa e inicie o Tessara novamente.</translation>
    </message>
    <message>
        <source>The local server of the account &quot;%1&quot; is not running, so Tessara cannot reach the clinic&apos;s data from this account. To start it, sign in to this PC as &quot;%1&quot; and start Tessara there.</source>
        <translation>O servidor local da conta «%1» não está em execução, pelo que o Tessara não consegue aceder aos dados da clínica a partir desta conta. Para o iniciar, inicie sessão neste PC como «%1» e inicie o Tessara aí.</translation>
    </message>
</context>
<context>
    <name>LoginCoordinator</name>
    <message>
        <source>Cannot connect to the server. Please check the network and try again.</source>
        <translation>Não é possível ligar ao servidor. Verifique a rede e tente novamente.</translation>
    </message>
    <message>
        <source>The account is incorrect. Please check the account and try again.</source>
        <translation>A conta está incorreta. Verifique a conta e tente novamente.</translation>
    </message>
    <message>
        <source>The password is incorrect. Please check the password and try again.</source>
        <translation>A palavra-passe está incorreta. Verifique a palavra-passe e tente novamente.</translation>
    </message>
    <message>
        <source>This account has been disabled. Please contact the administrator.</source>
        <translation>Esta conta foi desativada. Contacte o administrador.</translation>
    </message>
    <message>
        <source>Sign-in failed (error code %1). Please try again later.</source>
        <translation>Falha no início de sessão (código de erro %1). Tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>Esta conta iniciou sessão noutro dispositivo do mesmo tipo.</translation>
    </message>
    <message>
        <source>The local data of this server could not be opened. Please try again or contact the administrator.</source>
        <translation>Não foi possível abrir os dados locais deste servidor. Tente novamente ou contacte o administrador.</translation>
    </message>
</context>
<context>
    <name>LoginModuleHost</name>
    <message>
        <source>Signed out</source>
        <translation>Sessão terminada</translation>
    </message>
    <message>
        <source>This account has signed in on another device of the same type.</source>
        <translation>Esta conta iniciou sessão noutro dispositivo do mesmo tipo.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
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
        <translation>Conta</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Palavra-passe</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Iniciar sessão</translation>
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
        <translation>Esqueceu-se da palavra-passe?</translation>
    </message>
    <message>
        <source>For use by authorised clinic staff only.</source>
        <translation>Para utilização exclusiva por pessoal autorizado da clínica.</translation>
    </message>
    <message>
        <source>Version: %1 %2</source>
        <translation>Versão: %1 %2</translation>
    </message>
    <message>
        <source>Default password: </source>
        <translation>Palavra-passe predefinida: </translation>
    </message>
    <message>
        <source>Please input account.</source>
        <translation>Introduza a conta.</translation>
    </message>
    <message>
        <source>Account cannot exceed 30 characters.</source>
        <translation>A conta não pode exceder 30 caracteres.</translation>
    </message>
    <message>
        <source>Please input password.</source>
        <translation>Introduza a palavra-passe.</translation>
    </message>
    <message>
        <source>Password must be at least 6 characters.</source>
        <translation>A palavra-passe tem de ter pelo menos 6 caracteres.</translation>
    </message>
    <message>
        <source>Password cannot exceed 30 characters.</source>
        <translation>A palavra-passe não pode exceder 30 caracteres.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>Palavra-passe esquecida</translation>
    </message>
    <message>
        <source>This account does not support self-service password reset. Please contact your system administrator for assistance.</source>
        <translation>Esta conta não permite a reposição autónoma da palavra-passe. Contacte o administrador do sistema para obter ajuda.</translation>
    </message>
    <message>
        <source>Server Connection</source>
        <translation>Ligação ao servidor</translation>
    </message>
    <message>
        <source>Server connection succeeded.</source>
        <translation>Ligação ao servidor estabelecida.</translation>
    </message>
    <message>
        <source>Server connection failed.
Please check:
• Server computer is powered on
• Network connection is available
• Server address is correct
Please try again.</source>
        <translation>Falha na ligação ao servidor.
Verifique se:
• O computador servidor está ligado
• A ligação de rede está disponível
• O endereço do servidor está correto
Tente novamente.</translation>
    </message>
</context>
<context>
    <name>MainContentWidget</name>
    <message>
        <source>New Patient</source>
        <translation>Novo paciente</translation>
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
        <translation>Tutoriais</translation>
    </message>
    <message>
        <source>Software upgrade</source>
        <translation>Atualização do software</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Versão: %1</translation>
    </message>
    <message>
        <source>Server IP: %1 · Online</source>
        <translation>IP do servidor: %1 · Online</translation>
    </message>
    <message>
        <source>Server IP: %1 · Offline</source>
        <translation>IP do servidor: %1 · Offline</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>IP do servidor: %1</translation>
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
        <translation>Uma captura rápida não foi guardada quando o programa terminou pela última vez. As suas imagens são novamente mostradas: guarde-as num paciente ou descarte-as.</translation>
    </message>
    <message>
        <source>a patient</source>
        <translation>um paciente</translation>
    </message>
    <message>
        <source>The recording for %1 started at %2 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>A gravação de %1 iniciada em %2 foi interrompida quando o programa terminou. Não podia ser reproduzida e foi removida.</translation>
    </message>
    <message>
        <source>Record Video</source>
        <translation>Gravar vídeo</translation>
    </message>
    <message>
        <source>The quick capture&apos;s recording started at %1 was cut off when the program ended. It could not be played and was removed.</source>
        <translation>A gravação da captura rápida iniciada em %1 foi interrompida quando o programa terminou. Não podia ser reproduzida e foi removida.</translation>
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
        <translation>Definições</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Início</translation>
    </message>
    <message>
        <source>search patient name, ID</source>
        <translation>pesquisar nome, ID do paciente</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>A minha conta</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Terminar sessão</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Storage capacity</source>
        <translation>Capacidade de armazenamento</translation>
    </message>
    <message>
        <source>New Patient</source>
        <translation>Novo paciente</translation>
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
        <translation>Instruções de utilização</translation>
    </message>
    <message>
        <source>Check For Update</source>
        <translation>Procurar atualizações</translation>
    </message>
    <message>
        <source>About Tessara</source>
        <translation>Acerca do Tessara</translation>
    </message>
    <message>
        <source>Data Sync Guide</source>
        <translation>Guia de sincronização</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>— GB free</source>
        <translation>— GB livres</translation>
    </message>
    <message>
        <source>%1GB free</source>
        <translation>%1 GB livres</translation>
    </message>
    <message>
        <source>Server disconnected</source>
        <translation>Servidor desligado</translation>
    </message>
    <message>
        <source>Connection to server unavailable. 
 Current operations will be stored locally and synchronized automatically once the server connection is restored.</source>
        <translation>Ligação ao servidor indisponível. 
 As operações atuais serão guardadas localmente e sincronizadas automaticamente quando a ligação ao servidor for restabelecida.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Tem a certeza de que pretende sair do Tessara?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Terminar sessão</translation>
    </message>
    <message>
        <source>Are you sure to logout Tessara?</source>
        <translation>Tem a certeza de que pretende terminar sessão no Tessara?</translation>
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
        <translation>Sair</translation>
    </message>
    <message>
        <source>Are you sure to exit Tessara?</source>
        <translation>Tem a certeza de que pretende sair do Tessara?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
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
        <translation>OE</translation>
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
        <translation>Motor de análise de meibografia indisponível</translation>
    </message>
    <message>
        <source>Failed to read image: %1</source>
        <translation>Falha ao ler a imagem: %1</translation>
    </message>
    <message>
        <source>Meibo analysis failed</source>
        <translation>Falha na análise de meibografia</translation>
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
        <translation>A qualidade da imagem é demasiado baixa para calcular a taxa de perda das glândulas de Meibomius. Capte novamente a imagem.</translation>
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
        <translation>A analisar...</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Não selecionado</translation>
    </message>
    <message>
        <source>Estimated Gland dropout: %1</source>
        <translation>Perda glandular estimada: %1</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Grau: %1</translation>
    </message>
</context>
<context>
    <name>MicphoneRecoderImpl</name>
    <message>
        <source>Cannot create recording file (existing files are never overwritten)</source>
        <translation>Não é possível criar o ficheiro de gravação (os ficheiros existentes nunca são substituídos)</translation>
    </message>
    <message>
        <source>Recording file write failed or short write</source>
        <translation>Falha ou escrita incompleta no ficheiro de gravação</translation>
    </message>
    <message>
        <source>Recording input generation changed</source>
        <translation>A entrada de gravação foi reinicializada</translation>
    </message>
    <message>
        <source>Cannot convert recording format</source>
        <translation>Não é possível converter o formato da gravação</translation>
    </message>
    <message>
        <source>Recording reached WAV size limit</source>
        <translation>A gravação atingiu o limite de tamanho WAV</translation>
    </message>
    <message>
        <source>Cannot write or finalize WAV file</source>
        <translation>Não é possível escrever ou finalizar o ficheiro WAV</translation>
    </message>
    <message>
        <source>Cannot flush recording file</source>
        <translation>Não é possível esvaziar a memória do ficheiro de gravação</translation>
    </message>
</context>
<context>
    <name>MicrophoneCaptureService</name>
    <message>
        <source>Native audio device operation is unresponsive</source>
        <translation>O dispositivo de áudio do sistema não responde</translation>
    </message>
    <message>
        <source>Native audio device operation is unresponsive; restart the application if it does not recover</source>
        <translation>O dispositivo de áudio do sistema não responde; reinicie a aplicação se não recuperar</translation>
    </message>
    <message>
        <source>Microphone disconnected by system sleep/resume</source>
        <translation>Microfone desligado pela suspensão/retoma do sistema</translation>
    </message>
    <message>
        <source>Capture ingress overflow</source>
        <translation>Excesso de dados na entrada de captura</translation>
    </message>
    <message>
        <source>No microphone frames for 3 seconds</source>
        <translation>Sem dados do microfone há 3 segundos</translation>
    </message>
    <message>
        <source>Voice recognition is unresponsive; restart the application. Recording is unaffected.</source>
        <translation>O reconhecimento de voz não responde; reinicie a aplicação. A gravação não é afetada.</translation>
    </message>
    <message>
        <source>Recording queue overflow or capture discontinuity</source>
        <translation>Excesso na fila de gravação ou descontinuidade da captura</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>O microfone selecionado não está disponível</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable; using system default</source>
        <translation>O microfone selecionado não está disponível; a utilizar a predefinição do sistema</translation>
    </message>
    <message>
        <source>No microphone available</source>
        <translation>Nenhum microfone disponível</translation>
    </message>
    <message>
        <source>Microphone start failed</source>
        <translation>Falha ao iniciar o microfone</translation>
    </message>
    <message>
        <source>Saved microphone name is missing or ambiguous; reselect the device</source>
        <translation>O nome do microfone guardado está em falta ou é ambíguo; selecione novamente o dispositivo</translation>
    </message>
    <message>
        <source>Saved speaker name is missing or ambiguous; reselect the device</source>
        <translation>O nome do altifalante guardado está em falta ou é ambíguo; selecione novamente o dispositivo</translation>
    </message>
    <message>
        <source>Microphone disconnected</source>
        <translation>Microfone desligado</translation>
    </message>
    <message>
        <source>Microphone selection is locked during recording or switching</source>
        <translation>A seleção do microfone está bloqueada durante a gravação ou a mudança</translation>
    </message>
    <message>
        <source>Microphone is unavailable</source>
        <translation>O microfone não está disponível</translation>
    </message>
    <message>
        <source>Another recording is active</source>
        <translation>Já está em curso outra gravação</translation>
    </message>
    <message>
        <source>Saved microphone is unavailable or ambiguous; reselect it or confirm the active fallback</source>
        <translation>O microfone guardado não está disponível ou é ambíguo; selecione-o novamente ou confirme o dispositivo alternativo ativo</translation>
    </message>
</context>
<context>
    <name>NativeCaptureBackend</name>
    <message>
        <source>The audio device could not be opened</source>
        <translation>Não foi possível abrir o dispositivo de áudio</translation>
    </message>
    <message>
        <source>The audio device stopped delivering data</source>
        <translation>O dispositivo de áudio deixou de enviar dados</translation>
    </message>
    <message>
        <source>The audio device ran out of data</source>
        <translation>O dispositivo de áudio ficou sem dados</translation>
    </message>
    <message>
        <source>The audio device failed</source>
        <translation>Falha no dispositivo de áudio</translation>
    </message>
    <message>
        <source>Selected microphone is unavailable</source>
        <translation>O microfone selecionado não está disponível</translation>
    </message>
    <message>
        <source>The audio device offers no usable format</source>
        <translation>O dispositivo de áudio não oferece nenhum formato utilizável</translation>
    </message>
</context>
<context>
    <name>NetworkIpConfigService</name>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>TessaraNetworkHelper em falta. Reinstale o cliente completo.</translation>
    </message>
    <message>
        <source>The IP settings request is invalid.</source>
        <translation>O pedido de definições de IP é inválido.</translation>
    </message>
    <message>
        <source>The network helper version does not match Tessara. Please reinstall the complete client.</source>
        <translation>A versão do assistente de rede não corresponde ao Tessara. Reinstale o cliente completo.</translation>
    </message>
    <message>
        <source>Administrator permission is required to change IP settings.</source>
        <translation>São necessárias permissões de administrador para alterar as definições de IP.</translation>
    </message>
    <message>
        <source>The system message bus (D-Bus) is unavailable.</source>
        <translation>O barramento de mensagens do sistema (D-Bus) não está disponível.</translation>
    </message>
    <message>
        <source>The selected network adapter is disconnected or unavailable.</source>
        <translation>O adaptador de rede selecionado está desligado ou indisponível.</translation>
    </message>
    <message>
        <source>Virtual, VPN, device, and tunnel adapters cannot be configured here.</source>
        <translation>Os adaptadores virtuais, VPN, de dispositivo e de túnel não podem ser configurados aqui.</translation>
    </message>
    <message>
        <source>The selected network adapter was not found.</source>
        <translation>O adaptador de rede selecionado não foi encontrado.</translation>
    </message>
    <message>
        <source>Failed to read the current network configuration. No changes were made.</source>
        <translation>Falha ao ler a configuração de rede atual. Não foram feitas alterações.</translation>
    </message>
    <message>
        <source>The IP address is already assigned to another network adapter on this computer. No changes were made.</source>
        <translation>O endereço IP já está atribuído a outro adaptador de rede deste computador. Não foram feitas alterações.</translation>
    </message>
    <message>
        <source>Failed to enable the static IP configuration.</source>
        <translation>Falha ao ativar a configuração de IP estático.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting the gateway failed.</source>
        <translation>O endereço IP foi alterado, mas falhou a definição do gateway.</translation>
    </message>
    <message>
        <source>The IP address was changed, but setting DNS failed.</source>
        <translation>O endereço IP foi alterado, mas falhou a definição do DNS.</translation>
    </message>
    <message>
        <source>Failed to enable DHCP on the selected adapter.</source>
        <translation>Falha ao ativar o DHCP no adaptador selecionado.</translation>
    </message>
    <message>
        <source>The new IP address is not usable. It may already be used by another device.</source>
        <translation>O novo endereço IP não é utilizável. Pode já estar a ser utilizado por outro dispositivo.</translation>
    </message>
    <message>
        <source>The system did not apply all requested IP settings.</source>
        <translation>O sistema não aplicou todas as definições de IP pedidas.</translation>
    </message>
    <message>
        <source>Failed to restore the previous network configuration.</source>
        <translation>Falha ao restaurar a configuração de rede anterior.</translation>
    </message>
    <message>
        <source>The network helper failed unexpectedly.</source>
        <translation>O assistente de rede falhou inesperadamente.</translation>
    </message>
    <message>
        <source>The operation is not supported by this NetworkManager version.</source>
        <translation>A operação não é suportada por esta versão do NetworkManager.</translation>
    </message>
    <message>
        <source>NetworkManager reported an unknown network configuration failure.</source>
        <translation>O NetworkManager comunicou uma falha desconhecida na configuração de rede.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the subnet mask.</source>
        <translation>O NetworkManager rejeitou a máscara de sub-rede.</translation>
    </message>
    <message>
        <source>NetworkManager rejected a network configuration parameter.</source>
        <translation>O NetworkManager rejeitou um parâmetro da configuração de rede.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the IP address.</source>
        <translation>O NetworkManager rejeitou o endereço IP.</translation>
    </message>
    <message>
        <source>NetworkManager rejected the default gateway.</source>
        <translation>O NetworkManager rejeitou o gateway predefinido.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the IPv4 service.</source>
        <translation>O NetworkManager não conseguiu configurar o serviço IPv4.</translation>
    </message>
    <message>
        <source>NetworkManager could not configure the DHCP service.</source>
        <translation>O NetworkManager não conseguiu configurar o serviço DHCP.</translation>
    </message>
    <message>
        <source>NetworkManager denied access to the network adapter.</source>
        <translation>O NetworkManager negou o acesso ao adaptador de rede.</translation>
    </message>
    <message>
        <source>The requested network configuration already exists.</source>
        <translation>A configuração de rede pedida já existe.</translation>
    </message>
    <message>
        <source>The selected network adapter cannot be configured.</source>
        <translation>O adaptador de rede selecionado não pode ser configurado.</translation>
    </message>
    <message>
        <source>Error code: %1.</source>
        <translation>Código de erro: %1.</translation>
    </message>
    <message>
        <source>Network adapter details are unavailable. Reopen IP Settings and try again.</source>
        <translation>Os detalhes do adaptador de rede não estão disponíveis. Abra novamente as definições de IP e tente novamente.</translation>
    </message>
    <message>
        <source>IP settings applied and verified.</source>
        <translation>Definições de IP aplicadas e verificadas.</translation>
    </message>
    <message>
        <source>Administrator permission was canceled. No changes were made.</source>
        <translation>A permissão de administrador foi cancelada. Não foram feitas alterações.</translation>
    </message>
    <message>
        <source>Failed to start the network helper. System error: %1.</source>
        <translation>Falha ao iniciar o assistente de rede. Erro do sistema: %1.</translation>
    </message>
    <message>
        <source>The previous network configuration was restored.</source>
        <translation>A configuração de rede anterior foi restaurada.</translation>
    </message>
    <message>
        <source>Restoring the previous network configuration also failed; please check the system network settings.</source>
        <translation>O restauro da configuração de rede anterior também falhou; verifique as definições de rede do sistema.</translation>
    </message>
    <message>
        <source>NetworkManager is not running or does not answer.</source>
        <translation>O NetworkManager não está em execução ou não responde.</translation>
    </message>
    <message>
        <source>Applying IP settings timed out; the settings may still change. Please verify the adapter configuration in the system network settings before retrying.</source>
        <translation>A aplicação das definições de IP excedeu o tempo; as definições ainda podem mudar. Verifique a configuração do adaptador nas definições de rede do sistema antes de tentar novamente.</translation>
    </message>
</context>
<context>
    <name>NetworkIpPolicy</name>
    <message>
        <source>Network adapter is required.</source>
        <translation>É necessário um adaptador de rede.</translation>
    </message>
    <message>
        <source>Invalid IP address format.</source>
        <translation>Formato de endereço IP inválido.</translation>
    </message>
    <message>
        <source>Invalid subnet mask format.</source>
        <translation>Formato de máscara de sub-rede inválido.</translation>
    </message>
    <message>
        <source>Invalid gateway address format.</source>
        <translation>Formato de endereço de gateway inválido.</translation>
    </message>
    <message>
        <source>Invalid DNS address format.</source>
        <translation>Formato de endereço DNS inválido.</translation>
    </message>
</context>
<context>
    <name>NetworkIpSettingsDialog</name>
    <message>
        <source>IP Settings</source>
        <translation>Definições de IP</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Adaptador</translation>
    </message>
    <message>
        <source>Current IP</source>
        <translation>IP atual</translation>
    </message>
    <message>
        <source>IP Assignment</source>
        <translation>Atribuição de IP</translation>
    </message>
    <message>
        <source>Automatic (DHCP)</source>
        <translation>Automático (DHCP)</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Estático</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Endereço IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Máscara de sub-rede</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>Gateway predefinido</translation>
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
        <translation>A carregar os detalhes da rede…</translation>
    </message>
    <message>
        <source>No configurable network adapter was found.</source>
        <translation>Não foi encontrado nenhum adaptador de rede configurável.</translation>
    </message>
    <message>
        <source> (In use)</source>
        <translation> (em utilização)</translation>
    </message>
    <message>
        <source>Mask / gateway / DNS are filled automatically. Apply needs admin permission.</source>
        <translation>A máscara, o gateway e o DNS são preenchidos automaticamente. Aplicar requer permissão de administrador.</translation>
    </message>
    <message>
        <source>Switch to Static to enter an IP address. Apply needs admin permission.</source>
        <translation>Mude para Estático para introduzir um endereço IP. Aplicar requer permissão de administrador.</translation>
    </message>
    <message>
        <source>Applying…</source>
        <translation>A aplicar…</translation>
    </message>
    <message>
        <source>Applying IP settings… Please approve the administrator prompt if shown.</source>
        <translation>A aplicar as definições de IP… Aprove o pedido de administrador, se for apresentado.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>TessaraNetworkHelper is missing. Please reinstall the complete client.</source>
        <translation>TessaraNetworkHelper em falta. Reinstale o cliente completo.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP on the APP and other clients.</source>
        <translation>Definições de IP aplicadas. Atualize o IP do servidor na APP e nos outros clientes.</translation>
    </message>
    <message>
        <source>IP settings applied. Please update the server IP to %1 on the APP and other clients.</source>
        <translation>Definições de IP aplicadas. Atualize o IP do servidor para %1 na APP e nos outros clientes.</translation>
    </message>
    <message>
        <source>Failed to apply IP settings.</source>
        <translation>Falha ao aplicar as definições de IP.</translation>
    </message>
    <message>
        <source>Network adapter details could not be loaded. %1</source>
        <translation>Não foi possível carregar os detalhes do adaptador de rede. %1</translation>
    </message>
</context>
<context>
    <name>NimbrelUpgradeWidget</name>
    <message>
        <source>Nimbrel Update</source>
        <translation>Atualização do Nimbrel</translation>
    </message>
    <message>
        <source>Important: Keep the device turned on during the 
firmware update.</source>
        <translation>Importante: mantenha o dispositivo ligado durante a 
atualização do firmware.</translation>
    </message>
    <message>
        <source>Searching for your device..</source>
        <translation>A procurar o seu dispositivo..</translation>
    </message>
    <message>
        <source>Please wait while we search for available devices...</source>
        <translation>Aguarde enquanto procuramos dispositivos disponíveis...</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Tem a versão mais recente</translation>
    </message>
    <message>
        <source>Device not found</source>
        <translation>Dispositivo não encontrado</translation>
    </message>
    <message>
        <source>We couldn&apos;t find your device.
Please turn it on and connect it to your computer, then try again.</source>
        <translation>Não foi possível encontrar o seu dispositivo.
Ligue-o e conecte-o ao computador e, em seguida, tente novamente.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Repetir</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>New version %1 %2 is available. You have %3 %4.</source>
        <translation>Está disponível a nova versão %1 %2. Tem a versão %3 %4.</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest Nimbrel firmware available.</source>
        <translation>A versão %1 %2 é atualmente o firmware Nimbrel mais recente disponível.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Downloading Nimbrel firmware new version %1.
Please wait...</source>
        <translation>A transferir a nova versão %1 do firmware Nimbrel.
Aguarde...</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 downloaded.</source>
        <translation>Nova versão %1 do firmware Nimbrel transferida.</translation>
    </message>
    <message>
        <source>Installing Nimbrel firmware new version %1. 
Please wait...
</source>
        <translation>A instalar a nova versão %1 do firmware Nimbrel. 
Aguarde...
</translation>
    </message>
    <message>
        <source>Failed to download Nimbrel firmware new version %1.</source>
        <translation>Falha ao transferir a nova versão %1 do firmware Nimbrel.</translation>
    </message>
    <message>
        <source>Failed to install Nimbrel firmware new version %1.</source>
        <translation>Falha ao instalar a nova versão %1 do firmware Nimbrel.</translation>
    </message>
    <message>
        <source>Nimbrel firmware new version %1 installed.</source>
        <translation>Nova versão %1 do firmware Nimbrel instalada.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Concluir</translation>
    </message>
</context>
<context>
    <name>PatientCoordinator</name>
    <message>
        <source>Patient operation is unavailable</source>
        <translation>A operação de paciente não está disponível</translation>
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
        <translation>Adicionar paciente</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicado</translation>
    </message>
    <message>
        <source>One or more patients with the same first and last name already exist. Do you want to create a new patient, or view the existing record(s)?</source>
        <translation>Já existem um ou mais pacientes com o mesmo nome próprio e apelido. Pretende criar um novo paciente ou ver os registos existentes?</translation>
    </message>
    <message>
        <source>Create new patient</source>
        <translation>Criar novo paciente</translation>
    </message>
    <message>
        <source>View record</source>
        <translation>Ver registo</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Failed to update patient.</source>
        <translation>Falha ao atualizar o paciente.</translation>
    </message>
    <message>
        <source>Failed to save capture to patient.</source>
        <translation>Falha ao guardar a captura no paciente.</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>Paciente</translation>
    </message>
    <message>
        <source>No capture content to save.</source>
        <translation>Não há conteúdo de captura para guardar.</translation>
    </message>
</context>
<context>
    <name>PatientReportPainter</name>
    <message>
        <source>Address: %1, %2</source>
        <translation>Morada: %1, %2</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Morada: %1</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Morada:</translation>
    </message>
    <message>
        <source>Tel.: %1    Email: %2</source>
        <translation>Tel.: %1    E-mail: %2</translation>
    </message>
    <message>
        <source>Website: %1</source>
        <translation>Sítio Web: %1</translation>
    </message>
    <message>
        <source>Eye Check Report</source>
        <translation>Relatório de exame ocular</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Nome: </translation>
    </message>
    <message>
        <source>Gender:</source>
        <translation>Sexo:</translation>
    </message>
    <message>
        <source>Age:</source>
        <translation>Idade:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Exam date: </source>
        <translation>Data do exame: </translation>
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
        <translation>Descrição:</translation>
    </message>
    <message>
        <source>Report date: %1</source>
        <translation>Data do relatório: %1</translation>
    </message>
    <message>
        <source>Doctor: %1</source>
        <translation>Médico: %1</translation>
    </message>
    <message>
        <source>* Results should be interpreted by a qualified eye care professional.</source>
        <translation>* Os resultados devem ser interpretados por um profissional de saúde ocular qualificado.</translation>
    </message>
    <message>
        <source>OD/R</source>
        <translation>OD/D</translation>
    </message>
    <message>
        <source>OS/L</source>
        <translation>OE/E</translation>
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
        <translation>Grau: %1</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Sem descrição</translation>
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
        <translation>Pré-visualização do relatório</translation>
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
        <translation>Ficheiros PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Failed to export report</source>
        <translation>Falha ao exportar o relatório</translation>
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
        <translation>As páginas escolhidas começam depois da última página do relatório (página %1). Nada foi impresso.</translation>
    </message>
</context>
<context>
    <name>PatientScreenController</name>
    <message>
        <source>The display configuration is changing. Please try again.</source>
        <translation>A configuração dos ecrãs está a mudar. Tente novamente.</translation>
    </message>
    <message>
        <source>Connect a second display to use Patient Screen.</source>
        <translation>Ligue um segundo ecrã para utilizar o Ecrã do paciente.</translation>
    </message>
    <message>
        <source>The display mode could not be detected. Please try again.</source>
        <translation>Não foi possível detetar o modo de apresentação. Tente novamente.</translation>
    </message>
    <message>
        <source>The displays must be set to extend the desktop (not mirror) before using Patient Screen.</source>
        <translation>Os ecrãs têm de estar configurados para expandir o ambiente de trabalho (não duplicar) antes de utilizar o Ecrã do paciente.</translation>
    </message>
    <message>
        <source>The selected display is no longer available. Please select it again.</source>
        <translation>O ecrã selecionado já não está disponível. Selecione-o novamente.</translation>
    </message>
    <message>
        <source>The primary display cannot be used as the Patient Screen.</source>
        <translation>O ecrã principal não pode ser utilizado como Ecrã do paciente.</translation>
    </message>
    <message>
        <source>Patient Screen could not be started on the selected display.</source>
        <translation>Não foi possível iniciar o Ecrã do paciente no ecrã selecionado.</translation>
    </message>
    <message>
        <source>A Patient Screen test is already running.</source>
        <translation>Já está em curso um teste do Ecrã do paciente.</translation>
    </message>
    <message>
        <source>The selected display is no longer available.</source>
        <translation>O ecrã selecionado já não está disponível.</translation>
    </message>
    <message>
        <source>The Patient Screen test ended because the display configuration changed.</source>
        <translation>O teste do Ecrã do paciente terminou porque a configuração dos ecrãs mudou.</translation>
    </message>
</context>
<context>
    <name>PatientScreenModuleHost</name>
    <message>
        <source>Patient Screen is not available.</source>
        <translation>O ecrã do paciente não está disponível.</translation>
    </message>
</context>
<context>
    <name>PatientScreenSettingsDialog</name>
    <message>
        <source>Select a monitor to use for the Patient Screen.</source>
        <translation>Selecione um monitor para o Ecrã do paciente.</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testar</translation>
    </message>
    <message>
        <source>Use this monitor by default</source>
        <translation>Utilizar este monitor por predefinição</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Automático (primeiro secundário)</translation>
    </message>
    <message>
        <source>Stop Sync</source>
        <translation>Parar sincronização</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Iniciar sincronização</translation>
    </message>
    <message>
        <source>Connect a second display to enable Patient Screen.</source>
        <translation>Ligue um segundo ecrã para ativar o Ecrã do paciente.</translation>
    </message>
    <message>
        <source>Patient Screen is syncing. Stop sync before selecting a different display.</source>
        <translation>O Ecrã do paciente está a sincronizar. Pare a sincronização antes de selecionar outro ecrã.</translation>
    </message>
    <message>
        <source>Testing the selected display for approximately 3 seconds…</source>
        <translation>A testar o ecrã selecionado durante cerca de 3 segundos…</translation>
    </message>
    <message>
        <source>The displays must extend the desktop (not mirror). Test validates this selection without saving it.</source>
        <translation>Os ecrãs têm de expandir o ambiente de trabalho (não duplicar). O teste valida esta seleção sem a guardar.</translation>
    </message>
    <message>
        <source>Patient Screen</source>
        <translation>Ecrã do paciente</translation>
    </message>
    <message>
        <source>The operation could not be completed.</source>
        <translation>Não foi possível concluir a operação.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Teste do Ecrã do paciente</translation>
    </message>
</context>
<context>
    <name>PatientScreenTestWindow</name>
    <message>
        <source>Patient Screen</source>
        <translation>Ecrã do paciente</translation>
    </message>
    <message>
        <source>Test Successful</source>
        <translation>Teste bem-sucedido</translation>
    </message>
    <message>
        <source>This monitor is ready for patient presentation.</source>
        <translation>Este monitor está pronto para apresentação ao paciente.</translation>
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
        <translation>Ecrã do paciente</translation>
    </message>
    <message>
        <source>Please wait…</source>
        <translation>Aguarde…</translation>
    </message>
</context>
<context>
    <name>PatientService</name>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Falha ao guardar o paciente localmente</translation>
    </message>
    <message>
        <source>Request superseded</source>
        <translation>Pedido substituído por outro mais recente</translation>
    </message>
    <message>
        <source>Patient ID is not valid</source>
        <translation>O ID do paciente não é válido</translation>
    </message>
    <message>
        <source>Failed to delete local entity</source>
        <translation>Falha ao eliminar o registo local</translation>
    </message>
    <message>
        <source>Patient not found</source>
        <translation>Paciente não encontrado</translation>
    </message>
    <message>
        <source>Patient synchronization is in progress. Please retry shortly.</source>
        <translation>A sincronização dos pacientes está em curso. Tente novamente dentro de momentos.</translation>
    </message>
</context>
<context>
    <name>PatientServiceDataSource</name>
    <message>
        <source>Patient not found</source>
        <translation>Paciente não encontrado</translation>
    </message>
    <message>
        <source>Failed to delete patient</source>
        <translation>Falha ao eliminar o paciente</translation>
    </message>
    <message>
        <source>Failed to update patient sharing</source>
        <translation>Falha ao atualizar a partilha do paciente</translation>
    </message>
    <message>
        <source>Failed to save patient locally</source>
        <translation>Falha ao guardar o paciente localmente</translation>
    </message>
</context>
<context>
    <name>PatientValidator</name>
    <message>
        <source>Patient external ID is required</source>
        <translation>O ID do paciente é obrigatório</translation>
    </message>
    <message>
        <source>Patient first name is required</source>
        <translation>O nome próprio do paciente é obrigatório</translation>
    </message>
    <message>
        <source>Patient last name is required</source>
        <translation>O apelido do paciente é obrigatório</translation>
    </message>
    <message>
        <source>Patient birth date is required</source>
        <translation>A data de nascimento do paciente é obrigatória</translation>
    </message>
    <message>
        <source>Patient birth date is invalid</source>
        <translation>A data de nascimento do paciente é inválida</translation>
    </message>
    <message>
        <source>Patient external ID already exists</source>
        <translation>O ID do paciente já existe</translation>
    </message>
</context>
<context>
    <name>PcmConverter</name>
    <message>
        <source>PCM converter is not configured</source>
        <translation>O conversor PCM não está configurado</translation>
    </message>
    <message>
        <source>Incomplete final PCM frame</source>
        <translation>Último fotograma PCM incompleto</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Áudio</translation>
    </message>
    <message>
        <source>Imaging</source>
        <translation>Imagiologia</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Transferências</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Resume to home screen after</source>
        <translation>Voltar ao ecrã inicial após</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutos</translation>
    </message>
    <message>
        <source>Default patient screen monitor</source>
        <translation>Monitor predefinido do ecrã do paciente</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testar</translation>
    </message>
    <message>
        <source>Nimbrel maximum recording duration</source>
        <translation>Duração máxima de gravação do Nimbrel</translation>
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
        <translation>Identificação OE(E)/OD(D)</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Default photo and video download folder</source>
        <translation>Pasta predefinida para transferência de fotografias e vídeos</translation>
    </message>
    <message>
        <source>Save downloaded photos and videos to the selected folder automatically</source>
        <translation>Guardar automaticamente as fotografias e vídeos transferidos na pasta selecionada</translation>
    </message>
    <message>
        <source>Download photos with annotations</source>
        <translation>Transferir fotografias com anotações</translation>
    </message>
    <message>
        <source>Include institution name, device name, examination date, eye laterality (OS/OD), upper/lower</source>
        <translation>Incluir nome da instituição, nome do dispositivo, data do exame, lateralidade do olho (OE/OD), pálpebra superior/inferior</translation>
    </message>
    <message>
        <source>Choose Export Folder</source>
        <translation>Escolher pasta de exportação</translation>
    </message>
    <message>
        <source>Auto (First Secondary)</source>
        <translation>Automático (primeiro secundário)</translation>
    </message>
    <message>
        <source>Use this monitor as the default patient screen for displaying examination images, videos and educational content.</source>
        <translation>Utilizar este monitor como ecrã do paciente predefinido para apresentar imagens e vídeos de exames e conteúdos educativos.</translation>
    </message>
    <message>
        <source>Connect a second display to enable the patient screen.</source>
        <translation>Ligue um segundo ecrã para ativar o ecrã do paciente.</translation>
    </message>
    <message>
        <source>Patient Screen Test</source>
        <translation>Teste do Ecrã do paciente</translation>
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
        <translation>Atualização do Tessara</translation>
    </message>
    <message>
        <source>If your PC has permission restrictions or antivirus/security software enabled, please contact your IT administrator to complete the update.</source>
        <translation>Se o seu PC tiver restrições de permissões ou software antivírus/de segurança ativo, contacte o administrador de TI para concluir a atualização.</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Atualizar agora</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <source>A new version (%1) is available. </source>
        <translation>Está disponível uma nova versão (%1). </translation>
    </message>
</context>
<context>
    <name>ProgramUpdateView</name>
    <message>
        <source>Tessara Update</source>
        <translation>Atualização do Tessara</translation>
    </message>
    <message>
        <source>New version %1 is available. You have %2 %3.</source>
        <translation>Está disponível a nova versão %1. Tem a versão %2 %3.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Falha na transferência</translation>
    </message>
    <message>
        <source>Program Download failed, please try again later.</source>
        <translation>Falha na transferência do programa. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Tessara will be updated, do you want to continue?</source>
        <translation>O Tessara vai ser atualizado. Pretende continuar?</translation>
    </message>
    <message>
        <source>Installing the update...</source>
        <translation>A instalar a atualização...</translation>
    </message>
    <message>
        <source>The update was cancelled. Tessara keeps running.</source>
        <translation>A atualização foi cancelada. O Tessara continua em execução.</translation>
    </message>
    <message>
        <source>The update could not be installed. Tessara keeps running.</source>
        <translation>Não foi possível instalar a atualização. O Tessara continua em execução.</translation>
    </message>
    <message>
        <source>download %p%</source>
        <translation>transferência %p%</translation>
    </message>
    <message>
        <source>Nothing was installed: the installed version did not change. Tessara keeps running.</source>
        <translation>Não foi instalado nada: a versão instalada não mudou. O Tessara continua em execução.</translation>
    </message>
</context>
<context>
    <name>ProgramVersionView</name>
    <message>
        <source>Tessara update</source>
        <translation>Atualização do Tessara</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Tem a versão mais recente</translation>
    </message>
    <message>
        <source>Version %1 %2 is currently the latest version available</source>
        <translation>A versão %1 %2 é atualmente a versão mais recente disponível</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No update information</source>
        <translation>Sem informação de atualização</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information is available; please try again later.</source>
        <translation>Esta é a versão %1 %2. Não há informação de atualização disponível; tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>The update check failed</source>
        <translation>A verificação de atualizações falhou</translation>
    </message>
    <message>
        <source>This is version %1 %2. The update server could not be reached; please check the network connection and try again later.</source>
        <translation>Esta é a versão %1 %2. Não foi possível contactar o servidor de atualizações; verifique a ligação de rede e tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>This is version %1 %2. No update information was found on the update server; please try again later.</source>
        <translation>Esta é a versão %1 %2. Não foi encontrada informação de atualização no servidor de atualizações; tente novamente mais tarde.</translation>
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
        <translation>Unidade</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Ficheiro</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>Pasta de ficheiros</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Atalho</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Pasta não encontrada.
Verifique se foi indicado o nome correto da pasta.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Ficheiro não encontrado.
Verifique se foi indicado o nome correto do ficheiro.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 já existe.
Pretende substituí-lo?</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>Es&amp;colher</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>E&amp;liminar</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nova pasta</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Mudar o nome</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>&apos;%1&apos; está protegido contra escrita.
Pretende eliminá-lo mesmo assim?</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos os ficheiros (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os ficheiros (*)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>Tem a certeza de que pretende eliminar &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Mudar para a vista de detalhes</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Mudar para a vista de lista</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Não foi possível eliminar a pasta.</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Criar nova pasta</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Criar uma nova pasta</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Vista de detalhes</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Pastas</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Pasta:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nome do ficheiro:</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Ficheiros</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Ficheiros do tipo:</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Procurar pasta</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Seguinte</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Recuar</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Ir para a pasta superior</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Vista de lista</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Lista de locais e marcadores</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Procurar em:</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nova pasta</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Pasta superior</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Locais recentes</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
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
        <translation>Mostrar ficheiros &amp;ocultos</translation>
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
        <translation>Computador</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Data de modificação</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>O meu computador</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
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
        <translation>&amp;Anular</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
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
        <translation>Co&amp;lar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Device Binding</source>
        <translation>Associação de dispositivos</translation>
    </message>
    <message>
        <source>Data Sync Settings</source>
        <translation>Definições de sincronização de dados</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Atualização do firmware</translation>
    </message>
    <message>
        <source>Nimbrel Drivers</source>
        <translation>Controladores Nimbrel</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Diagnostic Templates</source>
        <translation>Modelos de diagnóstico</translation>
    </message>
    <message>
        <source>Report Settings</source>
        <translation>Definições de relatórios</translation>
    </message>
    <message>
        <source>User Management</source>
        <translation>Gestão de utilizadores</translation>
    </message>
    <message>
        <source>Database Management</source>
        <translation>Gestão da base de dados</translation>
    </message>
    <message>
        <source>Patient data source is unavailable</source>
        <translation>A origem de dados dos pacientes não está disponível</translation>
    </message>
    <message>
        <source>Failed to fetch users.</source>
        <translation>Falha ao obter os utilizadores.</translation>
    </message>
    <message>
        <source>Failed to add user.</source>
        <translation>Falha ao adicionar o utilizador.</translation>
    </message>
    <message>
        <source>Failed to edit user.</source>
        <translation>Falha ao editar o utilizador.</translation>
    </message>
    <message>
        <source>Failed to delete user.</source>
        <translation>Falha ao eliminar o utilizador.</translation>
    </message>
    <message>
        <source>Failed to update password.</source>
        <translation>Falha ao alterar a palavra-passe.</translation>
    </message>
    <message>
        <source>Please input the correct account name but not admin</source>
        <translation>Introduza um nome de conta correto que não seja admin</translation>
    </message>
    <message>
        <source>Old password and new password cannot be empty.</source>
        <translation>A palavra-passe antiga e a nova não podem estar vazias.</translation>
    </message>
    <message>
        <source>Old password and new password cannot be the same.</source>
        <translation>A palavra-passe antiga e a nova não podem ser iguais.</translation>
    </message>
    <message>
        <source>New password and confirm password do not match.</source>
        <translation>A nova palavra-passe e a confirmação não coincidem.</translation>
    </message>
    <message>
        <source>Account name, first name and last name cannot be empty</source>
        <translation>O nome da conta, o nome próprio e o apelido não podem estar vazios</translation>
    </message>
    <message>
        <source>The password can not be less than 6 characters. Please input again</source>
        <translation>A palavra-passe não pode ter menos de 6 caracteres. Introduza-a novamente</translation>
    </message>
    <message>
        <source>Oops! Your passwords don&apos;t match. Let&apos;s try that again?</source>
        <translation>As palavras-passe não coincidem. Pretende tentar novamente?</translation>
    </message>
    <message>
        <source>Unsaved Meibomian Gland Analysis</source>
        <translation>Análise das glândulas de Meibomius não guardada</translation>
    </message>
    <message>
        <source>The Meibomian gland analysis has not been saved.
Save changes before leaving?</source>
        <translation>A análise das glândulas de Meibomius não foi guardada.
Guardar as alterações antes de sair?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Não guardar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Exam data source is unavailable</source>
        <translation>A origem de dados dos exames não está disponível</translation>
    </message>
    <message>
        <source>Favorite data source is unavailable</source>
        <translation>A origem de dados dos favoritos não está disponível</translation>
    </message>
    <message>
        <source>Exam is empty</source>
        <translation>Exame não indicado</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Paciente não indicado</translation>
    </message>
    <message>
        <source>Exam is invalid</source>
        <translation>O exame é inválido</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Falha ao criar o exame</translation>
    </message>
    <message>
        <source>Exam audio is invalid</source>
        <translation>O áudio do exame é inválido</translation>
    </message>
    <message>
        <source>Audio is empty</source>
        <translation>Áudio não indicado</translation>
    </message>
    <message>
        <source>Favorite is invalid</source>
        <translation>O favorito é inválido</translation>
    </message>
    <message>
        <source>Exam item is empty</source>
        <translation>Item de exame não indicado</translation>
    </message>
    <message>
        <source>Exam item grade is invalid</source>
        <translation>O grau do item de exame é inválido</translation>
    </message>
    <message>
        <source>Failed to save the analysis. Please try again.</source>
        <translation>Falha ao guardar a análise. Tente novamente.</translation>
    </message>
    <message>
        <source>Exam item oculus is invalid</source>
        <translation>A lateralidade do item de exame é inválida</translation>
    </message>
    <message>
        <source>Exam item eyelid is invalid</source>
        <translation>A pálpebra do item de exame é inválida</translation>
    </message>
    <message>
        <source>Exam not found</source>
        <translation>Exame não encontrado</translation>
    </message>
    <message>
        <source>%1 exceeds the %2 upload limit</source>
        <translation>%1 excede o limite de carregamento de %2</translation>
    </message>
    <message>
        <source>No image or video files selected</source>
        <translation>Nenhum ficheiro de imagem ou vídeo selecionado</translation>
    </message>
    <message>
        <source>Failed to import media</source>
        <translation>Falha ao importar multimédia</translation>
    </message>
    <message>
        <source>Media export is invalid</source>
        <translation>A exportação de multimédia é inválida</translation>
    </message>
    <message>
        <source>Media file is unavailable</source>
        <translation>O ficheiro multimédia não está disponível</translation>
    </message>
    <message>
        <source>Failed to download media file</source>
        <translation>Falha ao transferir o ficheiro multimédia</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Masculino</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Feminino</translation>
    </message>
    <message>
        <source>Image unavailable</source>
        <translation>Imagem indisponível</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Template not found.</source>
        <translation>Modelo não encontrado.</translation>
    </message>
    <message>
        <source>Invalid device model or serial number.</source>
        <translation>Modelo ou número de série do dispositivo inválido.</translation>
    </message>
    <message>
        <source>This PC already has a device of this type bound. Unbind it first.</source>
        <translation>Este PC já tem um dispositivo deste tipo associado. Desassocie-o primeiro.</translation>
    </message>
    <message>
        <source>This device is already bound to another terminal on the LAN.</source>
        <translation>Este dispositivo já está associado a outro terminal da rede local.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Do you want to remove this case from favorites list?</source>
        <translation>Pretende remover este caso da lista de favoritos?</translation>
    </message>
    <message>
        <source>Patient Screen Settings</source>
        <translation>Definições do Ecrã do paciente</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>IP Settings</source>
        <translation>Definições de IP</translation>
    </message>
    <message>
        <source>Not Specified</source>
        <translation>Não especificado</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>%1 não segue a sintaxe correta. Utilize &apos;,&apos; para separar intervalos e páginas, &apos;-&apos; para definir intervalos e certifique-se de que os intervalos não se sobrepõem.</translation>
    </message>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>Definição de páginas inválida</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>Conflitos nas definições de impressão frente e verso</translation>
    </message>
    <message>
        <source>There are conflicts in duplex settings. Do you want to fix them?</source>
        <translation>Há conflitos nas definições de impressão frente e verso. Pretende corrigi-los?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesDialog</name>
    <message>
        <source>Printer Properties</source>
        <translation>Propriedades da impressora</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>Conflitos nas opções avançadas</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>Conflitos na configuração da página</translation>
    </message>
    <message>
        <source>There are conflicts in page setup options. Do you want to fix them?</source>
        <translation>Há conflitos nas opções de configuração da página. Pretende corrigi-los?</translation>
    </message>
    <message>
        <source>There are conflicts in some advanced options. Do you want to fix them?</source>
        <translation>Há conflitos em algumas opções avançadas. Pretende corrigi-los?</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>Há conflitos em algumas opções. Corrija-os.</translation>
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
        <translation>Indique as páginas ou intervalos separados por vírgulas. Um intervalo indica-se com dois números separados por um hífen. Ex.: 3,5-7,9 imprime as páginas 3, 5, 6, 7 e 9.</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>Impressão frente e verso</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>Encadernação no lado maior</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>Encadernação no lado menor</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Anular</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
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
        <translation>Copiar &amp;localização da ligação</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;lar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
</context>
<context>
    <name>QuickGuideWidget</name>
    <message>
        <source>Data Sync Guide</source>
        <translation>Guia de sincronização</translation>
    </message>
</context>
<context>
    <name>ReportCoordinator</name>
    <message>
        <source>Report operation is unavailable</source>
        <translation>A operação de relatório não está disponível</translation>
    </message>
</context>
<context>
    <name>ReportServiceDataSource</name>
    <message>
        <source>Failed to read report settings</source>
        <translation>Falha ao ler as definições do relatório</translation>
    </message>
    <message>
        <source>Failed to save report settings locally</source>
        <translation>Falha ao guardar localmente as definições do relatório</translation>
    </message>
</context>
<context>
    <name>ReportSettingView</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Report Setting</source>
        <translation>Definições do relatório</translation>
    </message>
    <message>
        <source>Institute information</source>
        <translation>Informações da instituição</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Address 1</source>
        <translation>Morada 1</translation>
    </message>
    <message>
        <source>Address 2</source>
        <translation>Morada 2</translation>
    </message>
    <message>
        <source>Tel.</source>
        <translation>Tel.</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Sítio Web</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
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
        <translation>Carta (EUA)</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logótipo</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Tamanho do papel</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Pré-visualizar impressão</translation>
    </message>
    <message>
        <source>Select Logo</source>
        <translation>Selecionar logótipo</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg)</source>
        <translation>Imagens (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>No description</source>
        <translation>Sem descrição</translation>
    </message>
</context>
<context>
    <name>RestClient</name>
    <message>
        <source>Cannot save the file: %1</source>
        <translation>Não é possível guardar o ficheiro: %1</translation>
    </message>
</context>
<context>
    <name>RndisDeviceService</name>
    <message>
        <source>Nimbrel driver install</source>
        <translation>Instalação do controlador Nimbrel</translation>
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
        <translation>O controlador Nimbrel não está instalado, pelo que o Nimbrel não pode ser utilizado. Instale o controlador.</translation>
    </message>
    <message>
        <source>The Nimbrel driver is installed but not working, so Nimbrel cannot be used. Please reinstall the driver.</source>
        <translation>O controlador Nimbrel está instalado mas não funciona, pelo que o Nimbrel não pode ser utilizado. Reinstale o controlador.</translation>
    </message>
    <message>
        <source>The Nimbrel device is running a generic system RNDIS driver instead of the Tessara driver, so Nimbrel cannot be used. Install the Tessara driver to switch the device over.</source>
        <translation>O dispositivo Nimbrel está a utilizar um controlador RNDIS genérico do sistema em vez do controlador Tessara, pelo que o Nimbrel não pode ser utilizado. Instale o controlador Tessara para mudar o dispositivo.</translation>
    </message>
    <message>
        <source>The Nimbrel network device is disabled. Please allow it on this computer, then reconnect the device.</source>
        <translation>O dispositivo de rede Nimbrel está desativado. Permita-o neste computador e volte a ligar o dispositivo.</translation>
    </message>
    <message>
        <source>The Nimbrel driver installation requires a restart to take effect. Please restart this computer.</source>
        <translation>A instalação do controlador Nimbrel requer um reinício para ter efeito. Reinicie este computador.</translation>
    </message>
    <message>
        <source>Nimbrel network</source>
        <translation>Rede Nimbrel</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparar</translation>
    </message>
    <message>
        <source>The Nimbrel driver is working, but its network address is not configured, so the device cannot be reached. Run the driver setup to repair the network configuration.</source>
        <translation>O controlador Nimbrel está a funcionar, mas o respetivo endereço de rede não está configurado, pelo que não é possível aceder ao dispositivo. Execute a configuração do controlador para reparar a configuração de rede.</translation>
    </message>
    <message>
        <source>Unable to check the Nimbrel network status on this computer. Please run the driver setup manually or contact IT.</source>
        <translation>Não é possível verificar o estado da rede Nimbrel neste computador. Execute manualmente a configuração do controlador ou contacte a equipa de TI.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <source>Install Drivers</source>
        <translation>Instalar controladores</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>O programa de configuração de pré-requisitos do Tessara não foi encontrado. Reinstale o Tessara ou contacte a equipa de TI.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Falha ao iniciar o programa de configuração de pré-requisitos do Tessara com privilégios de administrador.</translation>
    </message>
</context>
<context>
    <name>ServerConnectionPopup</name>
    <message>
        <source>Server connection status</source>
        <translation>Estado da ligação ao servidor</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>This client computer is not connected to the server.</source>
        <translation>Este computador cliente não está ligado ao servidor.</translation>
    </message>
    <message>
        <source>Last known Server IP: —</source>
        <translation>Último IP do servidor conhecido: —</translation>
    </message>
    <message>
        <source>Server IP: %1</source>
        <translation>IP do servidor: %1</translation>
    </message>
    <message>
        <source>Last known Server IP: %1</source>
        <translation>Último IP do servidor conhecido: %1</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Ligado</translation>
    </message>
    <message>
        <source>This client computer is connected to the server.</source>
        <translation>Este computador cliente está ligado ao servidor.</translation>
    </message>
</context>
<context>
    <name>ServerMigrateWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <source>Tessara database migration</source>
        <translation>Migração da base de dados do Tessara</translation>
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
        <translation>O servidor não está acessível. Nada foi guardado; tente novamente quando a ligação ao servidor for restabelecida.</translation>
    </message>
    <message>
        <source>The connection to the server broke off before its answer came, so the change may have been saved all the same. Check before trying again.</source>
        <translation>A ligação ao servidor foi interrompida antes de chegar a resposta, pelo que a alteração pode ter sido guardada na mesma. Verifique antes de tentar novamente.</translation>
    </message>
    <message>
        <source>The server cannot be reached. Try again once the server connection is restored.</source>
        <translation>O servidor não está acessível. Tente novamente quando a ligação ao servidor for restabelecida.</translation>
    </message>
</context>
<context>
    <name>ServerSettingWidget</name>
    <message>
        <source>Server setting</source>
        <translation>Definições do servidor</translation>
    </message>
    <message>
        <source>Computer role</source>
        <translation>Função do computador</translation>
    </message>
    <message>
        <source>Server computer</source>
        <translation>Computador servidor</translation>
    </message>
    <message>
        <source>Client computer</source>
        <translation>Computador cliente</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Endereço do servidor</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>Porta do servidor</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>Input the server computer IP address below.</source>
        <translation>Introduza abaixo o endereço IP do computador servidor.</translation>
    </message>
    <message>
        <source>This computer stores the main Tessara database.</source>
        <translation>Este computador guarda a base de dados principal do Tessara.</translation>
    </message>
</context>
<context>
    <name>ServiceCaptureUseCases</name>
    <message>
        <source>Capture data source is unavailable</source>
        <translation>A origem de dados da captura não está disponível</translation>
    </message>
    <message>
        <source>Capture binding is invalid</source>
        <translation>A associação da captura é inválida</translation>
    </message>
    <message>
        <source>Failed to save capture</source>
        <translation>Falha ao guardar a captura</translation>
    </message>
    <message>
        <source>Patient is empty</source>
        <translation>Paciente não indicado</translation>
    </message>
    <message>
        <source>Exam creation failed</source>
        <translation>Falha ao criar o exame</translation>
    </message>
    <message>
        <source>Patient is invalid</source>
        <translation>O paciente é inválido</translation>
    </message>
    <message>
        <source>Patient creation failed</source>
        <translation>Falha ao criar o paciente</translation>
    </message>
    <message>
        <source>Capture is invalid</source>
        <translation>A captura é inválida</translation>
    </message>
    <message>
        <source>Capture is empty</source>
        <translation>Captura não indicada</translation>
    </message>
    <message>
        <source>Capture session is empty</source>
        <translation>A sessão de captura está vazia</translation>
    </message>
</context>
<context>
    <name>ServiceExamUseCases</name>
    <message>
        <source>Failed to save media file</source>
        <translation>Falha ao guardar o ficheiro multimédia</translation>
    </message>
    <message>
        <source>Failed to import media file</source>
        <translation>Falha ao importar o ficheiro multimédia</translation>
    </message>
</context>
<context>
    <name>ServiceLoginUseCases</name>
    <message>
        <source>Login data source unavailable</source>
        <translation>Origem de dados de início de sessão indisponível</translation>
    </message>
</context>
<context>
    <name>ServiceTemplateUseCases</name>
    <message>
        <source>Template data source unavailable</source>
        <translation>Origem de dados de modelos indisponível</translation>
    </message>
</context>
<context>
    <name>ServiceUserUseCases</name>
    <message>
        <source>User data source unavailable</source>
        <translation>Origem de dados de utilizadores indisponível</translation>
    </message>
</context>
<context>
    <name>ShownNumbers</name>
    <message>
        <source>en_US</source>
        <extracomment>The locale of this translation as language_COUNTRY, the name of the translation&apos;s file (de_DE, fr_FR); numbers on screen follow it.</extracomment>
        <translation>pt_PT</translation>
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
        <translation>Falha no instantâneo (HTTP %1)</translation>
    </message>
    <message>
        <source>The camera did not send a JPEG image</source>
        <translation>A câmara não enviou uma imagem JPEG</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>Falha ao guardar a imagem</translation>
    </message>
    <message>
        <source>Snapshot timed out</source>
        <translation>O instantâneo excedeu o tempo limite</translation>
    </message>
</context>
<context>
    <name>SyncNoticePresenter</name>
    <message>
        <source>Records with changes not yet sent to the server could not be carried into the current data and will not be sent: %1. They are kept in this folder:
%2</source>
        <translation>Os registos com alterações ainda não enviadas ao servidor não puderam ser transferidos para os dados atuais e não serão enviados: %1. São guardados nesta pasta:
%2</translation>
    </message>
    <message>
        <source>A patient</source>
        <translation>Um paciente</translation>
    </message>
    <message>
        <source>An exam</source>
        <translation>Um exame</translation>
    </message>
    <message>
        <source>A diagnosis template</source>
        <translation>Um modelo de diagnóstico</translation>
    </message>
    <message>
        <source>A record</source>
        <translation>Um registo</translation>
    </message>
    <message>
        <source>Data not sent</source>
        <translation>Dados não enviados</translation>
    </message>
    <message>
        <source>The patient %1 (ID %2)</source>
        <translation>O paciente %1 (ID %2)</translation>
    </message>
    <message>
        <source>A picture or video of the exam of %1 (ID %2) on %3</source>
        <translation>Uma imagem ou vídeo do exame de %1 (ID %2) de %3</translation>
    </message>
    <message>
        <source>The exam of %1 (ID %2) on %3</source>
        <translation>O exame de %1 (ID %2) de %3</translation>
    </message>
    <message>
        <source>A picture or video of an exam</source>
        <translation>Uma imagem ou vídeo de um exame</translation>
    </message>
    <message>
        <source>The diagnosis template &quot;%1&quot;</source>
        <translation>O modelo de diagnóstico «%1»</translation>
    </message>
    <message>
        <source>The favourite &quot;%1&quot;</source>
        <translation>O favorito «%1»</translation>
    </message>
    <message>
        <source>A favourite</source>
        <translation>Um favorito</translation>
    </message>
    <message>
        <source>%1 was refused by the server and has not been sent:
%2
It stays on this PC only.</source>
        <translation>Registo recusado pelo servidor e não enviado: %1
%2
Este registo fica apenas neste PC.</translation>
    </message>
    <message>
        <source>Server&apos;s reply: %1</source>
        <translation>Resposta do servidor: %1</translation>
    </message>
    <message>
        <source>The server&apos;s data were replaced, for example by restoring a backup or importing a database on another PC. This workstation now shows the server&apos;s current data.</source>
        <translation>Os dados do servidor foram substituídos, por exemplo ao restaurar uma cópia de segurança ou importar uma base de dados noutro PC. Este posto de trabalho mostra agora os dados atuais do servidor.</translation>
    </message>
    <message>
        <source>Server data replaced</source>
        <translation>Dados do servidor substituídos</translation>
    </message>
</context>
<context>
    <name>TemplateCoordinator</name>
    <message>
        <source>Template operation is unavailable</source>
        <translation>A operação de modelo não está disponível</translation>
    </message>
</context>
<context>
    <name>TemplateServiceDataSource</name>
    <message>
        <source>Failed to read templates</source>
        <translation>Falha ao ler os modelos</translation>
    </message>
</context>
<context>
    <name>TemplateValidator</name>
    <message>
        <source>Template fields are empty</source>
        <translation>Os campos do modelo estão vazios</translation>
    </message>
    <message>
        <source>The code is duplicated, please re-input</source>
        <translation>O código está duplicado; introduza-o novamente</translation>
    </message>
</context>
<context>
    <name>ToolTipsItem</name>
    <message>
        <source>Preference</source>
        <translation>Preferências</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.</source>
        <translation>O programa de configuração de pré-requisitos do Tessara não foi encontrado. Reinstale o Tessara ou contacte a equipa de TI.</translation>
    </message>
    <message>
        <source>Failed to start Tessara Prerequisites Setup with administrator privileges.</source>
        <translation>Falha ao iniciar o programa de configuração de pré-requisitos do Tessara com privilégios de administrador.</translation>
    </message>
</context>
<context>
    <name>TutorialVideoCatalog</name>
    <message>
        <source>Orvanta Data Sync Guide</source>
        <translation>Guia de sincronização de dados Orvanta</translation>
    </message>
    <message>
        <source>Eyelid Eversion Guide</source>
        <translation>Guia de eversão palpebral</translation>
    </message>
    <message>
        <source>Orvanta Capture Guide</source>
        <translation>Guia de captura Orvanta</translation>
    </message>
</context>
<context>
    <name>TutorialVideoDownloadTask</name>
    <message>
        <source>The video address is invalid.</source>
        <translation>O endereço do vídeo é inválido.</translation>
    </message>
    <message>
        <source>The video cache folder could not be created.</source>
        <translation>Não foi possível criar a pasta de cache de vídeo.</translation>
    </message>
    <message>
        <source>The video could not be written: %1</source>
        <translation>Não foi possível escrever o vídeo: %1</translation>
    </message>
    <message>
        <source>The video download failed: %1</source>
        <translation>Falha na transferência do vídeo: %1</translation>
    </message>
    <message>
        <source>The video server returned HTTP %1.</source>
        <translation>O servidor de vídeo devolveu HTTP %1.</translation>
    </message>
    <message>
        <source>The downloaded video size is incorrect.</source>
        <translation>O tamanho do vídeo transferido está incorreto.</translation>
    </message>
    <message>
        <source>The downloaded video did not pass verification.</source>
        <translation>O vídeo transferido não passou na verificação.</translation>
    </message>
    <message>
        <source>The video cache could not be saved: %1</source>
        <translation>Não foi possível guardar a cache de vídeo: %1</translation>
    </message>
</context>
<context>
    <name>TutorialVideoPlayerDialog</name>
    <message>
        <source>Full screen</source>
        <translation>Ecrã inteiro</translation>
    </message>
    <message>
        <source>The invalid video cache could not be removed.</source>
        <translation>Não foi possível remover a cache de vídeo inválida.</translation>
    </message>
    <message>
        <source>The cached video file is missing.</source>
        <translation>O ficheiro de vídeo em cache está em falta.</translation>
    </message>
    <message>
        <source>%1% · %2 / %3</source>
        <translation>%1% · %2 / %3</translation>
    </message>
    <message>
        <source>Checking video…</source>
        <translation>A verificar o vídeo…</translation>
    </message>
    <message>
        <source>Please wait.</source>
        <translation>Aguarde.</translation>
    </message>
    <message>
        <source>Downloading video…</source>
        <translation>A transferir o vídeo…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Verifying video…</source>
        <translation>A validar o vídeo…</translation>
    </message>
    <message>
        <source>Download complete. Checking file integrity.</source>
        <translation>Transferência concluída. A verificar a integridade do ficheiro.</translation>
    </message>
    <message>
        <source>Video not downloaded</source>
        <translation>Vídeo não transferido</translation>
    </message>
    <message>
        <source>Download the video to play it on this device.</source>
        <translation>Transfira o vídeo para o reproduzir neste dispositivo.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Transferir</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Video unavailable</source>
        <translation>Vídeo indisponível</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Repetir</translation>
    </message>
    <message>
        <source>The video could not be played.</source>
        <translation>Não foi possível reproduzir o vídeo.</translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation>Sair do ecrã inteiro</translation>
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
        <translation>A operação de utilizador não está disponível</translation>
    </message>
</context>
<context>
    <name>UserManagementWidget</name>
    <message>
        <source>User Management</source>
        <translation>Gestão de utilizadores</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>search name</source>
        <translation>pesquisar nome</translation>
    </message>
    <message>
        <source>New user</source>
        <translation>Novo utilizador</translation>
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
        <translation>Conta</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Nome próprio</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Apelido</translation>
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
        <translation>Data de criação</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Página seguinte</translation>
    </message>
    <message>
        <source> (reserved)</source>
        <translation> (reservado)</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inativo</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Ativo</translation>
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
        <translation>Todos os dados da conta de utilizador %1 serão eliminados permanentemente. Tem a certeza de que pretende continuar a eliminar?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Êxito</translation>
    </message>
    <message>
        <source>Update User Account Success</source>
        <translation>Conta de utilizador atualizada com êxito</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>A operação falhou.</translation>
    </message>
</context>
<context>
    <name>VoiceControlManager</name>
    <message>
        <source>Voice recognition config is not configured.</source>
        <translation>A configuração do reconhecimento de voz não está definida.</translation>
    </message>
    <message>
        <source>Voice keyword suppressed while the microphone is in use (recording or mic test)</source>
        <translation>Comando de voz ignorado enquanto o microfone está em utilização (gravação ou teste do microfone)</translation>
    </message>
</context>
<context>
    <name>VoiceMicWorker</name>
    <message>
        <source>Voice recognition engine already loaded.</source>
        <translation>Motor de reconhecimento de voz já carregado.</translation>
    </message>
    <message>
        <source>Failed to create voice recognition engine: %1</source>
        <translation>Falha ao criar o motor de reconhecimento de voz: %1</translation>
    </message>
    <message>
        <source>Vosk engine loaded.</source>
        <translation>Motor Vosk carregado.</translation>
    </message>
    <message>
        <source>Voice recognition engine unloaded.</source>
        <translation>Motor de reconhecimento de voz descarregado.</translation>
    </message>
    <message>
        <source>RNNoise/VAD unavailable at %1 Hz; using direct PCM conversion</source>
        <translation>RNNoise/VAD indisponível a %1 Hz; a utilizar conversão PCM direta</translation>
    </message>
    <message>
        <source>Voice recognizer state reset after prolonged audio without a pause.</source>
        <translation>Estado do reconhecimento de voz reposto após áudio prolongado sem pausa.</translation>
    </message>
    <message>
        <source>Microphone voice recognition error: %1</source>
        <translation>Erro de reconhecimento de voz do microfone: %1</translation>
    </message>
</context>
<context>
    <name>WindowsPrerequisites</name>
    <message>
        <source>The Tessara driver setup has not been run on this computer yet.</source>
        <translation>A configuração do controlador Tessara ainda não foi executada neste computador.</translation>
    </message>
    <message>
        <source>The installed driver setup package (%1) is older than this Tessara build (%2).</source>
        <translation>O pacote de configuração do controlador instalado (%1) é anterior a esta versão do Tessara (%2).</translation>
    </message>
</context>
</TS>
