; The Windows installer: a per-user install without administrator rights into
; %LOCALAPPDATA%\Programs\Tavrin, a Start-menu folder (the window program, the README, the
; uninstaller), optionally a desktop shortcut and tavrin-cli.exe on the user's PATH, and an
; uninstaller listed among the user's programs. An install into another folder than the one
; before removes the earlier one first; neither installing nor uninstalling goes on while
; tavrin.exe runs. Built by scripts/windows-package.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.1 -DVERSION4=0.1.0.0 -DSTAGE=<folder>
;            -DOUTFILE=<setup.exe> -DICON=<tavrin.ico> -DCOMPANY=<name> -DSIZE_KB=<n>
;            [-DWITH_WINDOW] tavrin.nsi
; STAGE holds tavrin-cli.exe, the text files and, with WITH_WINDOW, tavrin.exe.
; A silent install (/S) takes the options from its command line: /PATH and /DESKTOP.

Unicode true
; 64-bit stubs: the programs are 64-bit only, and Wine's 64-bit loader then runs the installer too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "青禾八字排盘 Tavrin"
!define MENU "$SMPROGRAMS\八字排盘"
!define LINK "${MENU}\八字排盘.lnk"
!define DESKTOP_LINK "$DESKTOP\八字排盘.lnk"
; The single Start-menu link of versions before the folder.
!define OLD_LINK "$SMPROGRAMS\八字排盘.lnk"
; The class of tavrin.exe's window (toolkit/win32/Win32Backend.cpp): one open means it runs.
!define WINDOW_CLASS "TavrinWindow"
!define ENVIRONMENT_KEY "Environment"
; A string read this long may have been cut to the installer's string size.
!define /math PATH_LIMIT ${NSIS_MAX_STRLEN} - 1
; The user's own list of installed programs (Settings > Apps reads HKCU as well as HKLM).
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tavrin"
; An earlier install's folder, when the user chose another one.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Tavrin ${VERSION}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "StrFunc.nsh"
!include "WinMessages.nsh"
${StrStr}
${UnStrRep}
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!ifdef WITH_WINDOW
  !define MUI_FINISHPAGE_RUN "$INSTDIR\tavrin.exe"
!endif
!insertmacro MUI_PAGE_COMPONENTS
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
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COMPANY}, Expat licence"

; Waits while tavrin.exe runs: the user closes it and retries, or gives up (a silent run gives
; up at once), which ends the installer or uninstaller with status 2.
!macro WAIT_FOR_WINDOW_PROGRAM
  ${Do}
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "八字排盘正在运行，请先关闭它。$\r$\nTavrin is running: close it first." \
      /SD IDCANCEL IDRETRY +2
    Abort
  ${Loop}
!macroend

; An earlier install in another folder is uninstalled first, by its own uninstaller run in
; place, so that the uninstall entry and the PATH never name a folder left behind. An install
; into the same folder replaces the files where they are.
Section "-earlier"
  SetShellVarContext current
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    ; Run in place, the uninstaller cannot remove itself.
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}
  Delete "${OLD_LINK}"
SectionEnd

Section "八字排盘 Tavrin" SEC_PROGRAM
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/tavrin-cli.exe"
  File "${STAGE}/README.txt"
  File "${STAGE}/COPYRIGHT.txt"
  File "${STAGE}/THIRD-PARTY.txt"
  CreateDirectory "${MENU}"
!ifdef WITH_WINDOW
  File "${STAGE}/tavrin.exe"
  CreateShortcut "${LINK}" "$INSTDIR\tavrin.exe" "" "$INSTDIR\tavrin.exe" 0
!endif
  CreateShortcut "${MENU}\说明 README.lnk" "$INSTDIR\README.txt"
  CreateShortcut "${MENU}\卸载 Uninstall.lnk" "$INSTDIR\uninstall.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\uninstall.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ; In KiB, as Programs and Features shows it.
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!ifdef WITH_WINDOW
Section /o "桌面快捷方式 Desktop shortcut" SEC_DESKTOP
  SetShellVarContext current
  CreateShortcut "${DESKTOP_LINK}" "$INSTDIR\tavrin.exe" "" "$INSTDIR\tavrin.exe" 0
SectionEnd
!else
Section /o "-desktop" SEC_DESKTOP
SectionEnd
!endif

; The folder at the end of the user's own PATH (HKCU\Environment), once; the uninstaller takes
; it out again. A PATH longer than the installer's strings hold (1024 characters) is left as
; it is rather than cut: the user is told to add the folder by hand.
Section /o "把 tavrin-cli.exe 加入 PATH / Add tavrin-cli.exe to PATH" SEC_PATH
  ClearErrors
  ReadRegStr $0 HKCU "${ENVIRONMENT_KEY}" "Path"
  StrLen $1 $0
  ${If} $1 >= ${PATH_LIMIT}
    MessageBox MB_OK|MB_ICONINFORMATION "PATH 太长，请手动加入 / PATH is too long, add by hand: $INSTDIR" /SD IDOK
    Return
  ${EndIf}
  ${StrStr} $2 ";$0;" ";$INSTDIR;"
  ${If} $2 == ""
    ${If} $0 == ""
      WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$INSTDIR"
    ${Else}
      WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$0;$INSTDIR"
    ${EndIf}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "AddedToPath" 1
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
SectionEnd

; Removes what the installer put there and nothing else: the folder stays when the user keeps
; files of their own in it, and the settings in %APPDATA%\tavrin stay for a later install.
Section "Uninstall"
  SetShellVarContext current
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $0 == 1
    ReadRegStr $1 HKCU "${ENVIRONMENT_KEY}" "Path"
    StrLen $2 $1
    ${If} $2 < ${PATH_LIMIT}
      ${UnStrRep} $3 ";$1;" ";$INSTDIR;" ";"
      ; Back from ";...;" to the list without the two ends.
      StrCpy $3 $3 "" 1
      StrCpy $3 $3 -1
      ${If} $3 == ""
        DeleteRegValue HKCU "${ENVIRONMENT_KEY}" "Path"
      ${Else}
        WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" $3
      ${EndIf}
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
  ${EndIf}
  Delete "${LINK}"
  Delete "${MENU}\说明 README.lnk"
  Delete "${MENU}\卸载 Uninstall.lnk"
  RMDir "${MENU}"
  Delete "${OLD_LINK}"
  Delete "${DESKTOP_LINK}"
  Delete "$INSTDIR\tavrin.exe"
  Delete "$INSTDIR\tavrin-cli.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\COPYRIGHT.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; After the sections: the options are set by their indexes.
Function .onInit
  !insertmacro WAIT_FOR_WINDOW_PROGRAM
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/PATH" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SEC_PATH} ${SF_SELECTED}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/DESKTOP" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SEC_DESKTOP} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro WAIT_FOR_WINDOW_PROGRAM
FunctionEnd
