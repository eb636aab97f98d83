; The Windows installer: caromin-VERSION-setup.exe, built by makensis (cmake/win32.cmake) with
;   /DVERSION=1.01 /DVERSION_QUAD=1.1.0.0 /DPROGRAM=caromin.exe /DHELP=DataFiles/Help
;   /DLICENSE=LICENSE /DICON=caromin.ico /DOUTFILE=caromin-1.01-setup.exe
; A per-user install that needs no administrator, into %LOCALAPPDATA%\Programs\Caromin, with a
; Start menu entry and an entry in the installed programs' list. Installed.txt beside the
; program tells it to keep its data in %APPDATA%\Caromin, which the uninstaller leaves alone.
; It speaks Chinese or English, as the user's Windows does. /S installs and uninstalls silently.

Unicode true
; 64-bit stubs: the program is 64-bit, and they run where only 64-bit Windows code can.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Caromin"

Name "Caromin"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Caromin"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "Caromin"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Caromin ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "Caromin developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 Caromin developers. MIT License."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\caromin.exe"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the default; a Chinese Windows gets Chinese.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

Section "Caromin"
  SetOutPath "$INSTDIR"
  File "/oname=caromin.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  SetOutPath "$INSTDIR\DataFiles\Help"
  File "${HELP}/*.*"
  SetOutPath "$INSTDIR"

  FileOpen $0 "$INSTDIR\Installed.txt" w
  FileWrite $0 "Caromin ${VERSION} was installed here by its setup program.$\r$\n"
  FileWrite $0 "It keeps its data (Data.dat, Caromin.ini) in %APPDATA%\Caromin.$\r$\n"
  FileClose $0

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Caromin.lnk" "$INSTDIR\caromin.exe" "" "$INSTDIR\caromin.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Caromin"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Caromin developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\caromin.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  ; The program's own files only: the user's data is in %APPDATA%\Caromin.
  Delete "$INSTDIR\caromin.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Installed.txt"
  RMDir /r "$INSTDIR\DataFiles\Help"
  RMDir "$INSTDIR\DataFiles"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Caromin.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
