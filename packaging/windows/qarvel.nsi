; The Windows installer, qarvel-<version>-setup.exe: qarvel.exe and
; qarvel-split.exe for the current user (no administrator rights needed) or
; for all users, in a folder "Zinnow", a Start-menu shortcut "Zinnow" with the
; program's icon, the Explorer verb "用 Zinnow 拆分" for .xml files, an entry
; "Zinnow" under Add/Remove Programs whose uninstaller removes all of it, and
; a finish page that offers to start the program.
;
; Built by makensis (packaging/windows/CMakeLists.txt, target
; qarvel_installer) with these defines, all required:
;   VERSION   the version, e.g. 1.0.0      PUBLISHER  the version record's CompanyName
;   COPYRIGHT LICENSE's copyright line
;   PROGRAM   qarvel.exe                   SPLITTER   qarvel-split.exe
;   README    README.txt (UTF-8, its BOM)  LICENSE    LICENSE
;   ICON      the program's icon (.ico)    OUTFILE    the installer to write
;
; Silent use: setup.exe /S /CurrentUser or /S /AllUsers (the default for an
; administrator is all users); uninstall.exe /S.
; A 64-bit installer for the 64-bit programs: it runs where they run.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define TITLE "Zinnow"  ; the application title
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${TITLE}"
!define SHORTCUT "$SMPROGRAMS\${TITLE}.lnk"
; The verb beside the file types' own, for every .xml file whatever program
; opens it: the user's classes (HKCU) or the machine's (HKLM), by SHCTX.
!define VERB_KEY "Software\Classes\SystemFileAssociations\.xml\shell\${TITLE}"

Name "${TITLE}"
OutFile "${OUTFILE}"
BrandingText "${TITLE} ${VERSION}"

; Per user or for all users: MultiUser picks the folders, the shortcut's
; Start menu and the registry root (SHCTX) for either mode. The uninstall
; entry's InstallLocation tells a later run which mode was installed.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${TITLE}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
; The one MultiUser message that the language files leave in English.
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "您的帐户没有足够的权限为本机的所有用户安装 $(^Name)。"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The license page's text tells the user to click [我同意(I)]: so says its
; button (the language file's own button text is 我接受).
!define MUI_LICENSEPAGE_BUTTON "我同意(&I)"
; The finish page offers to start the program (its check box: "运行 Zinnow").
!define MUI_FINISHPAGE_RUN "$INSTDIR\qarvel.exe"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Simplified Chinese only: NSIS's own texts come from its Chinese language
; file; the few that have no Chinese form there stay English.
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${TITLE} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${TITLE}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${COPYRIGHT}"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "${TITLE}"
  SetOutPath "$INSTDIR"
  File "/oname=qarvel.exe" "${PROGRAM}"
  File "/oname=qarvel-split.exe" "${SPLITTER}"
  File "/oname=README.txt" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts the program in its own folder, with its icon.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\qarvel.exe" "" "$INSTDIR\qarvel.exe" 0

  ; Explorer's verb: the file's path is the program's one argument.
  WriteRegStr SHCTX "${VERB_KEY}" "" "用 ${TITLE} 拆分"
  WriteRegStr SHCTX "${VERB_KEY}" "Icon" "$INSTDIR\qarvel.exe,0"
  WriteRegStr SHCTX "${VERB_KEY}\command" "" '"$INSTDIR\qarvel.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'  ; SHCNE_ASSOCCHANGED

  ; The uninstaller is told the mode, so that it cleans the same place.
  StrCpy $0 "/$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qarvel.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" $0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" $0 /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

; Removes what the installer put there, and the folder if nothing else is
; left in it: files a user saved there stay.
Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\qarvel.exe"
  Delete "$INSTDIR\qarvel-split.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${VERB_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'  ; SHCNE_ASSOCCHANGED
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
