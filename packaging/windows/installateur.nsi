; Per-user installer of VELDOR Orvanel Pro: no administrator rights, the
; program under the user's own programs folder, one Start-menu shortcut.
; Removal leaves the user's data (LOCALAPPDATA\VELDOR) where it is.
; makensis gets VERSION, EXECUTABLE, CHARGEUR, ICONE and SORTIE with -D.
; A 64-bit setup, like the program it installs (and what a 64-bit-only Wine runs).
Target amd64-unicode
!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUIT "VELDOR Orvanel Pro"
!define EDITEUR "VELDOR"
!define PROGRAMME "veldor-orvanel.exe"
!define DESINSTALLATEUR "desinstaller.exe"
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\com.veldor.orvanel"
!define CLE_WEBVIEW2 "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"

Name "${PRODUIT}"
OutFile "${SORTIE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUIT}"
RequestExecutionLevel user
SetCompressor /SOLID lzma
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAMME}"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer ${PRODUIT}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductName" "${PRODUIT}"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "CompanyName" "${EDITEUR}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileDescription" "Installation de ${PRODUIT}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "LegalCopyright" "${EDITEUR}"

Section "Application"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAMME}" "${EXECUTABLE}"
  File "/oname=WebView2Loader.dll" "${CHARGEUR}"
  WriteUninstaller "$INSTDIR\${DESINSTALLATEUR}"
  CreateShortCut "$SMPROGRAMS\${PRODUIT}.lnk" "$INSTDIR\${PROGRAMME}" "" "$INSTDIR\${PROGRAMME}" 0

  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayName" "${PRODUIT}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "Publisher" "${EDITEUR}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\${PROGRAMME},0"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\${DESINSTALLATEUR}"'
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\${DESINSTALLATEUR}" /S'
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoRepair" 1
SectionEnd

; The window needs Microsoft's WebView2 runtime, installed for the machine
; or for this user alone.
Function .onInstSuccess
  ReadRegStr $0 HKLM "SOFTWARE\WOW6432Node\${CLE_WEBVIEW2}" "pv"
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    ReadRegStr $0 HKCU "Software\${CLE_WEBVIEW2}" "pv"
  ${EndIf}
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUIT} a besoin du runtime Microsoft Edge WebView2, qui n'est pas installé sur cet ordinateur.$\r$\n$\r$\nInstallez-le depuis le site de Microsoft (page « Microsoft Edge WebView2 », « Evergreen Bootstrapper »), puis lancez ${PRODUIT} depuis le menu Démarrer." /SD IDOK
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUIT}.lnk"
  Delete "$INSTDIR\${PROGRAMME}"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\${DESINSTALLATEUR}"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${CLE_DESINSTALLATION}"
SectionEnd
