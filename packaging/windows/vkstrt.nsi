; SPDX-License-Identifier: GPL-2.0-or-later
; The Windows installer, built by scripts/windows-installer.sh with NSIS's
; makensis from the zip's folder: a per-user install (no administrator
; rights) into %LOCALAPPDATA%\Programs\vkstrt, a Start-menu shortcut that
; opens the add-on library, an optional desktop shortcut, "Open with vkstrt"
; on folders, and an uninstaller registered in "Apps & features" that takes
; away what it installed and leaves the player's own files.
;
; Defines given by the script: VERSION, STAGE (the zip's folder), OUTFILE,
; FILES and UNFILES (include files that install and remove the files one by
; one, so that the uninstaller touches nothing it did not install).

; A 64-bit installer, for the 64-bit programs (and Wine without 32-bit support).
Target amd64-unicode
!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vkstrt"
!define FOLDER_VERB_KEY "Software\Classes\Directory\shell\vkstrt"

Name "vkstrt"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\vkstrt"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "vkstrt"
VIAddVersionKey /LANG=1033 "FileDescription" "vkstrt ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "2026-2027 The vkstrt developers; GPL-2.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vkstrt.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Open the add-on library"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licences\vkstrt-GPL-2.0-or-later.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "vkstrt" SectionProgram
  SectionIn RO
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The Start menu's entry starts in the install folder, which holds no
  ; vkstrt.ini: the library.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\vkstrt.lnk" "$INSTDIR\vkstrt.exe" "" "$INSTDIR\vkstrt.exe" 0
  WriteRegStr HKCU "${FOLDER_VERB_KEY}" "" "Open with vkstrt"
  WriteRegStr HKCU "${FOLDER_VERB_KEY}" "Icon" "$INSTDIR\vkstrt.exe,0"
  WriteRegStr HKCU "${FOLDER_VERB_KEY}\command" "" '"$INSTDIR\vkstrt.exe" "%1"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "vkstrt"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The vkstrt developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vkstrt.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section /o "A shortcut on the desktop" SectionDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\vkstrt.lnk" "$INSTDIR\vkstrt.exe" "" "$INSTDIR\vkstrt.exe" 0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\vkstrt.lnk"
  Delete "$DESKTOP\vkstrt.lnk"
  DeleteRegKey HKCU "${FOLDER_VERB_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The demo's folder is the program's own, and playing the demo writes into
  ; it: it goes whole.
  RMDir /r "$INSTDIR\demo"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: the player's own files (shots) stay.
  RMDir "$INSTDIR"
SectionEnd
