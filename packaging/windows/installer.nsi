; The per-user installer: no administrator rights, the program in the user's own programs
; folder, a Start-menu entry, and an uninstaller listed under the user's installed apps.
; makensis -DVERSION=... -DSTAGE=<folder with the zip's files> -DICON=<.ico> -DOUTFILE=<setup.exe>
Unicode true
; NSIS' default stub is 32-bit; a 64-bit-only Windows (or Wine) would run it but install nothing.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessark"

Name "Tessark ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tessark"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tessark"
VIAddVersionKey /LANG=1033 "FileDescription" "Tessark installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 The Tessark developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tessark"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/tessark.exe"
  File "${STAGE}/LICENSE.txt"
  File "${STAGE}/README.txt"
  SetOutPath "$INSTDIR\licences"
  File "${STAGE}/licences/*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Tessark.lnk" "$INSTDIR\tessark.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tessark"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tessark developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tessark.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes only what the installer put there: the player's settings and records in
; %APPDATA%\olvendor\tessark stay, and so does a folder that holds files of the player's own.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tessark.lnk"
  Delete "$INSTDIR\tessark.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\licences\*.txt"
  RMDir "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
