; The Windows installer: a per-user install without administrator rights into
; %LOCALAPPDATA%\Programs\Tavrin, a Start-menu entry for the window program and an
; uninstaller listed among the user's programs. Built by scripts/windows-package.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.1 -DVERSION4=0.1.0.0 -DSTAGE=<folder>
;            -DOUTFILE=<setup.exe> -DICON=<tavrin.ico> -DPUBLISHER=<name> -DCONTACT=<address>
;            -DSIZE_KB=<n> [-DWITH_WINDOW] tavrin.nsi
; STAGE holds tavrin-cli.exe, the text files and, with WITH_WINDOW, tavrin.exe.

Unicode true
; 64-bit stubs: the programs are 64-bit only, and Wine's 64-bit loader then runs the installer too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "青禾八字排盘 Tavrin"
!define LINK "$SMPROGRAMS\八字排盘.lnk"
; The user's own list of installed programs (Settings > Apps reads HKCU as well as HKLM).
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tavrin"
; An earlier install's folder, when the user chose another one.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Tavrin ${VERSION}"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!ifdef WITH_WINDOW
  !define MUI_FINISHPAGE_RUN "$INSTDIR\tavrin.exe"
!endif
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the fallback for a system in neither.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${PUBLISHER}, Expat licence"

Section "Tavrin"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/tavrin-cli.exe"
  File "${STAGE}/README.txt"
  File "${STAGE}/COPYRIGHT.txt"
  File "${STAGE}/THIRD-PARTY.txt"
!ifdef WITH_WINDOW
  File "${STAGE}/tavrin.exe"
  CreateShortcut "${LINK}" "$INSTDIR\tavrin.exe" "" "$INSTDIR\tavrin.exe" 0
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Contact" "${CONTACT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\uninstall.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ; In KiB, as Programs and Features shows it.
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: the folder stays when the user keeps
; files of their own in it, and the settings in %APPDATA%\tavrin stay for a later install.
Section "Uninstall"
  SetShellVarContext current
  Delete "${LINK}"
  Delete "$INSTDIR\tavrin.exe"
  Delete "$INSTDIR\tavrin-cli.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\COPYRIGHT.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
