; The Windows installer: one 32-bit setup program for both players.
;
; It puts the 32-bit plug-in, the Tallix window, the tools and the user's guide into
; the 32-bit program folder ($PROGRAMFILES32\Tallix), with a Start-menu entry
; for the window, and, on 64-bit Windows only, the 64-bit plug-in into
; $PROGRAMFILES64\Tallix. Each DLL registers itself with the
; regsvr32 of its own bitness, so that its own registration writes the keys of
; its registry view and tells a running player. A failed step undoes what the
; setup did before it; an earlier installation comes back as it was.
;
; The setup and the uninstaller change nothing while a player has the plug-in
; loaded or the Tallix window is open: they ask the window to close, as its
; File > Exit does, or give up. The uninstaller leaves a file that is still in
; use for the next restart and finishes, Add/Remove Programs entry and all.
;
; Built by installer/build-installer, which passes:
;   SHIPPED32, SHIPPED64  the shipping folders (build/win32, build/win64)
;   GUIDE                 the user's guide, installed as "Tallix Guide.html"
;   LICENSE               the license as Windows text
;   ICON                  the product icon, for the setup, the uninstaller
;                         and the Start-menu entry's program
;   WIZARD_IMAGE          the side picture of the welcome and finish pages
;   HEADER_IMAGE          the header picture of the other pages
;   WEB_ADDRESS           the maker's web address the programs were built with
;   OUTDIR                where tallix-setup-<version>.exe goes
;   VERSION (optional)    a.b.c.d instead of the version of module/version.h
;   SIGN_FILE (optional)  a command that signs the file named after it in place:
;                         the uninstaller is signed before it goes into the setup

; The same sources give the same setup program: it keeps no file's time (the
; installed files get the time of their installation), nor anything else of
; the build's time or folder.

Unicode true
SetCompressor /SOLID lzma
SetDateSave off
!ifdef SIGN_FILE
  !uninstfinalize '"${SIGN_FILE}" "%1"'
!endif
RequestExecutionLevel admin

!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include Sections.nsh
!include MUI2.nsh
!include nsDialogs.nsh
!include WinMessages.nsh
!include WordFunc.nsh

; The version of the DLL's own version block, unless the build gives another.
!ifndef VERSION
  !searchparse /file "${__FILEDIR__}/../module/version.h" "#define TALLIX_VERSION_MAJOR " VERSION_MAJOR
  !searchparse /file "${__FILEDIR__}/../module/version.h" "#define TALLIX_VERSION_MINOR " VERSION_MINOR
  !searchparse /file "${__FILEDIR__}/../module/version.h" "#define TALLIX_VERSION_PATCH " VERSION_PATCH
  !searchparse /file "${__FILEDIR__}/../module/version.h" "#define TALLIX_VERSION_BUILD " VERSION_BUILD
  !define VERSION "${VERSION_MAJOR}.${VERSION_MINOR}.${VERSION_PATCH}.${VERSION_BUILD}"
!endif

!define PRODUCT "Tallix"
!define PUBLISHER "Tallix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tallix"
!define UNINSTALLER "uninstall.exe"
!define WINDOW "Tallix.exe"
; In every user's Start menu: the plug-in is installed for every user.
!define SHORTCUT "$SMPROGRAMS\Tallix.lnk"
; The Tallix window: its main window's class, and the object it holds for its
; whole life in its session. Asked to close, it gets this long to end.
!define WINDOW_CLASS "TallixMainWindow"
!define WINDOW_INSTANCE "Local\TallixWindowInstance"
!define WINDOW_CLOSE_MS 5000
; The history's watcher, tallix-history.exe: the class of its hidden window,
; which ends it on WM_CLOSE.
!define WATCHER "tallix-history.exe"
!define WATCHER_CLASS "TallixHistoryWatcher"
; With the history kept, the watcher starts at every user's logon. The choice
; is every user's setting until they choose in the window: the value Enabled
; of HISTORY_KEY, in the 32-bit view that the 32-bit window and watcher read.
; It is kept for the next upgrade too.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Tallix History"
!define HISTORY_KEY "Software\Tallix\History"
!define GUIDE_FILE "Tallix Guide.html"

; The history setting lives in the 32-bit view, where the 32-bit window and
; watcher read it; everything else of the setup's on 64-bit Windows in the
; 64-bit view.
!macro HistorySettingView
  ${If} ${RunningX64}
    SetRegView 32
  ${EndIf}
!macroend
!macro SetupView
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

; Exit codes besides NSIS's own (0 done, 1 cancelled by the user, 2 aborted).
!define EXIT_PLUGIN_LIVE 3
!define EXIT_FILE 4
!define EXIT_REGISTRATION 5
!define EXIT_NOT_ADMIN 6
!define EXIT_WINDOW_OPEN 7

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTDIR}/tallix-setup-${VERSION}.exe"
InstallDir "$PROGRAMFILES32\Tallix"
BrandingText "${PRODUCT} ${VERSION} - published by ${PUBLISHER}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ABORTWARNING
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_IMAGE}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_IMAGE}"
!define MUI_HEADERIMAGE_UNBITMAP "${HEADER_IMAGE}"

Var Dir64          ; the 64-bit folder, on 64-bit Windows only
Var Folders        ; the program folders, as the uninstaller names them
Var FreedText      ; what the uninstaller frees, as a size
Var WindowNote     ; the window page's line that says how closing went
Var WelcomeIntro   ; the welcome page's first words: an install, or an upgrade from which version
Var UserName       ; the account this program runs as, whose play counts the uninstaller may delete
Var CountsFolder   ; that account's Tallix folder
Var SpaceWord      ; what the components page's size is: required by the setup, freed by the uninstaller

!define MUI_WELCOMEPAGE_TEXT "$WelcomeIntro, the play-counting plug-in for Windows Media Player, for the 32-bit player and, on 64-bit Windows, for the 64-bit player too.$\r$\n$\r$\nPublisher: ${PUBLISHER} (${WEB_ADDRESS})$\r$\n$\r$\nClose the player before you continue.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_LICENSEPAGE_TEXT_TOP "$(^NameDA) is free software under the MIT License:"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "It is also installed as LICENSE.txt beside the plug-in. Click Next to continue."
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_COMPONENTSPAGE_TEXT_TOP "With $\"Keep a history of my plays$\", a watcher starts at each logon and records every player session, for plays by week, month and year. Each user can turn it off in the Tallix window's View menu. Click Install to start the installation."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW NameInstallButton
!insertmacro MUI_PAGE_COMPONENTS
Page custom WindowPageShow WindowPageLeave
; The details stay on the screen until the user goes on.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES
; The setup runs elevated; the window opens as the user at the desktop, through
; the shell, or is not offered.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open Tallix"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenWindowThroughShell
!define MUI_PAGE_CUSTOMFUNCTION_SHOW OfferWindowWithShell
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(^NameDA) will be removed from your computer: the plug-in, the Tallix window and the tools. This frees $FreedText.$\r$\n$\r$\n$_CLICK"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Removing from:"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowBothFolders
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP "The play counts of $UserName, in $CountsFolder, stay unless you check the box below. The uninstaller runs as $UserName: these are that account's counts."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.NameUninstallButton
!insertmacro MUI_UNPAGE_COMPONENTS
UninstPage custom un.WindowPageShow un.WindowPageLeave
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
; The setup's components page shows the space it needs, the uninstaller's
; the space it frees.
LangString ^SpaceRequired ${LANG_ENGLISH} "$SpaceWord: "

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 The Tallix authors (MIT License)"

Var Registered32   ; 1 once this setup has registered the 32-bit DLL
Var Registered64
Var Earlier32      ; 1 when an earlier installation's 32-bit folder was kept aside
Var Earlier64
Var EarlierShortcut ; 1 when the Start-menu entry was there before this setup

; Leaves regsvr32's exit code in $R0, or "" when it did not start. The 64-bit
; one is System32's, reached with the file-system redirection of this 32-bit
; process turned off; the 32-bit one is SysWOW64's there, System32's on 32-bit
; Windows.
!macro Regsvr32 BITS OPTIONS DLL
  StrCpy $R0 ""
  !if ${BITS} == 64
    ${DisableX64FSRedirection}
    ExecWait '"$WINDIR\System32\regsvr32.exe" /s ${OPTIONS} "${DLL}"' $R0
    ${EnableX64FSRedirection}
  !else
    ${If} ${RunningX64}
      ExecWait '"$WINDIR\SysWOW64\regsvr32.exe" /s ${OPTIONS} "${DLL}"' $R0
    ${Else}
      ExecWait '"$SYSDIR\regsvr32.exe" /s ${OPTIONS} "${DLL}"' $R0
    ${EndIf}
  !endif
!macroend

; Both sides need these before they change anything.
; PROGRAM names this side for its Retry/Cancel questions: "Setup", "the uninstaller".
!macro SharedChecks UN PROGRAM
  ; A live plug-in object holds the server mutex for its whole life, and its
  ; player holds the DLL. A mutex that exists but may not be opened is live too.
  Function ${UN}WaitForClosedPlayer
    ${Do}
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "TALLIX_SERVER_MUTEX") p .r0 ?e'
      Pop $1
      ${If} $0 != 0
        System::Call 'kernel32::CloseHandle(p r0)'
      ${ElseIf} $1 != 5
        ${ExitDo}
      ${EndIf}
      ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "The Tallix plug-in is running: a player has it loaded.$\r$\n$\r$\nClose Windows Media Player, then click Retry. Cancel quits ${PROGRAM} without changing anything." /SD IDCANCEL IDRETRY`
        SetErrorLevel ${EXIT_PLUGIN_LIVE}
        Quit
      ${EndIf}
    ${Loop}
  FunctionEnd

  ; Pushes 1 while a Tallix window runs in this session: its main window is
  ; there, or the object it holds from its start to its end. An object that
  ; exists but may not be opened counts too.
  Function ${UN}IsWindowOpen
    Push $0
    Push $1
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 = 0
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${WINDOW_INSTANCE}") p .r0 ?e'
      Pop $1
      ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
      ${ElseIf} $1 = 5
        StrCpy $0 1
      ${EndIf}
    ${EndIf}
    ${If} $0 P<> 0
      StrCpy $0 1
    ${EndIf}
    Pop $1
    Exch $0
  FunctionEnd

  ; Asks every Tallix window to close, as its File > Exit does (WM_CLOSE, which
  ; it takes as Exit), and waits for its process to end: WINDOW_CLOSE_MS at
  ; most for each, then a second for one that was still starting.
  Function ${UN}CloseWindows
    Push $0
    Push $1
    Push $2
    StrCpy $2 0 ; process handles pushed
    StrCpy $0 0
    ${Do}
      FindWindow $0 "${WINDOW_CLASS}" "" 0 $0
      ${If} $0 = 0
        ${ExitDo}
      ${EndIf}
      System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
      System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r1'
      System::Call 'user32::PostMessageW(p r0, i ${WM_CLOSE}, p 0, p 0)'
      ${If} $1 P<> 0
        Push $1
        IntOp $2 $2 + 1
      ${EndIf}
    ${Loop}
    ${DoWhile} $2 > 0
      Pop $1
      System::Call 'kernel32::WaitForSingleObject(p r1, i ${WINDOW_CLOSE_MS})'
      System::Call 'kernel32::CloseHandle(p r1)'
      IntOp $2 $2 - 1
    ${Loop}
    ${Do}
      Call ${UN}IsWindowOpen
      Pop $0
      ${If} $0 = 0
      ${OrIf} $2 >= 10
        ${ExitDo}
      ${EndIf}
      Sleep 100
      IntOp $2 $2 + 1
    ${Loop}
    Pop $2
    Pop $1
    Pop $0
  FunctionEnd

  ; Asks every watcher of the history in this session to end (it keeps its
  ; program open while it waits), then waits for each: it ends as soon as it
  ; has finished a record it may be writing.
  Function ${UN}CloseWatchers
    Push $0
    Push $1
    Push $2
    StrCpy $2 0 ; process handles pushed
    StrCpy $0 0
    ${Do}
      FindWindow $0 "${WATCHER_CLASS}" "" 0 $0
      ${If} $0 = 0
        ${ExitDo}
      ${EndIf}
      System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
      System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r1'
      System::Call 'user32::PostMessageW(p r0, i ${WM_CLOSE}, p 0, p 0)'
      ${If} $1 P<> 0
        Push $1
        IntOp $2 $2 + 1
      ${EndIf}
    ${Loop}
    ${DoWhile} $2 > 0
      Pop $1
      System::Call 'kernel32::WaitForSingleObject(p r1, i ${WINDOW_CLOSE_MS})'
      System::Call 'kernel32::CloseHandle(p r1)'
      IntOp $2 $2 - 1
    ${Loop}
    Pop $2
    Pop $1
    Pop $0
  FunctionEnd

  ; Before the first change: no Tallix window, whose program the setup
  ; replaces or removes. A silent run asks it to close, and ends with
  ; EXIT_WINDOW_OPEN, changing nothing, when it stays; with pages, the page
  ; before has offered to close it, and here the user closes it or cancels.
  Function ${UN}WaitForClosedWindow
    ${Do}
      Call ${UN}IsWindowOpen
      Pop $0
      ${If} $0 = 0
        ${ExitDo}
      ${EndIf}
      ${If} ${Silent}
        DetailPrint "Closing Tallix"
        Call ${UN}CloseWindows
        Call ${UN}IsWindowOpen
        Pop $0
        ${If} $0 = 0
          ${ExitDo}
        ${EndIf}
        SetErrorLevel ${EXIT_WINDOW_OPEN}
        Quit
      ${EndIf}
      ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Tallix is open. Close it to continue.$\r$\n$\r$\nClose the Tallix window, then click Retry. Cancel quits ${PROGRAM} without changing anything." /SD IDCANCEL IDRETRY`
        SetErrorLevel ${EXIT_WINDOW_OPEN}
        Quit
      ${EndIf}
    ${Loop}
  FunctionEnd

  ; The page that stands before the changes while Tallix is open, and only
  ; then: "Close Tallix" asks it to close; Next, named Retry, goes on once it
  ; is closed; Cancel ends without changing anything.
  Function ${UN}WindowPageShow
    Call ${UN}IsWindowOpen
    Pop $0
    ${If} $0 = 0
      Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "Close Tallix" "Nothing is changed while the Tallix window is open."
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 40u "Tallix is open. Close it to continue.$\r$\n$\r$\nClose Tallix closes the window as its File > Exit does. If you close it yourself, click Retry."
    Pop $0
    ${NSD_CreateButton} 0 48u 80u 15u "&Close Tallix"
    Pop $0
    ${NSD_OnClick} $0 ${UN}WindowPageClose
    ${NSD_CreateLabel} 0 72u 100% 24u ""
    Pop $WindowNote
    GetDlgItem $0 $HWNDPARENT 1
    SendMessage $0 ${WM_SETTEXT} 0 "STR:&Retry"
    nsDialogs::Show
  FunctionEnd

  Function ${UN}WindowPageClose
    Pop $0
    EnableWindow $0 0
    ${NSD_SetText} $WindowNote "Waiting for Tallix to close..."
    Call ${UN}CloseWindows
    EnableWindow $0 1
    Call ${UN}IsWindowOpen
    Pop $0
    ${If} $0 = 0
      ${NSD_SetText} $WindowNote "Tallix is closed."
      ; On to the next page, as Retry would.
      SendMessage $HWNDPARENT 0x408 1 0
    ${Else}
      ${NSD_SetText} $WindowNote "Tallix did not close. Close it yourself, then click Retry."
    ${EndIf}
  FunctionEnd

  Function ${UN}WindowPageLeave
    Call ${UN}IsWindowOpen
    Pop $0
    ${If} $0 <> 0
      ${NSD_SetText} $WindowNote "Tallix is still open. Close it, then click Retry."
      Abort
    ${EndIf}
  FunctionEnd

  Function ${UN}RequireAdministrator
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "admin"
      MessageBox MB_OK|MB_ICONSTOP "$(^Name) needs administrator rights: it writes to the program folders and registers the plug-in for every user." /SD IDOK
      SetErrorLevel ${EXIT_NOT_ADMIN}
      Quit
    ${EndIf}
  FunctionEnd

  Function ${UN}FindFolders
    StrCpy $Dir64 ""
    ${If} ${RunningX64}
      SetRegView 64
      StrCpy $Dir64 "$PROGRAMFILES64\Tallix"
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro SharedChecks "" "Setup"
!insertmacro SharedChecks "un." "the uninstaller"

; The welcome page's first words: over an installed copy, from which
; version to which.
Function FindInstalledVersion
  StrCpy $WelcomeIntro "Setup will install $(^NameDA)"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} "$0" "${VERSION}" $1
    ${If} $1 = 2
      StrCpy $WelcomeIntro "Setup will upgrade ${PRODUCT} $0 to ${VERSION}"
    ${ElseIf} $1 = 1
      StrCpy $WelcomeIntro "Setup will replace ${PRODUCT} $0 with the earlier version ${VERSION}"
    ${Else}
      StrCpy $WelcomeIntro "Setup will install ${PRODUCT} ${VERSION} again over the installed copy"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onInit
  StrCpy $SpaceWord "Space required"
  Call RequireAdministrator
  Call FindFolders
  Call FindInstalledVersion
  Call ChooseHistoryDefault
  StrCpy $INSTDIR "$PROGRAMFILES32\Tallix"
  Call WaitForClosedPlayer
  ; With pages, the window page offers to close it.
  ${If} ${Silent}
    Call WaitForClosedWindow
  ${EndIf}
FunctionEnd

; ---- Installing -------------------------------------------------------------

; Extracts one file into $OUTDIR. A file that cannot be replaced (a program
; holds it) is never left for a reboot: the user closes the program and
; retries, or the setup is undone.
!macro PutFile SOURCE NAME
  SetOverwrite try
  ${Do}
    ClearErrors
    File "/oname=${NAME}" "${SOURCE}"
    ${IfNot} ${Errors}
      ${ExitDo}
    ${EndIf}
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONSTOP "$OUTDIR\${NAME} cannot be replaced: a program is using it.$\r$\n$\r$\nClose the player, the Tallix window and tallix-top, then click Retry. Cancel quits Setup and undoes what it did." /SD IDCANCEL IDRETRY`
      Push ${EXIT_FILE}
      Call FailAndUndo
    ${EndIf}
  ${Loop}
!macroend

; Keeps a copy of an earlier installation's folder, to bring it back if this
; setup fails.
!macro KeepEarlier FOLDER COPY FLAG
  StrCpy ${FLAG} ""
  ${If} ${FileExists} "${FOLDER}\*.*"
    CreateDirectory "${COPY}"
    ClearErrors
    CopyFiles /SILENT "${FOLDER}\*.*" "${COPY}"
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONSTOP "$(^Name) could not keep a copy of the earlier installation in ${FOLDER}; nothing was changed." /SD IDOK
      SetErrorLevel ${EXIT_FILE}
      Abort
    ${EndIf}
    StrCpy ${FLAG} 1
  ${EndIf}
!macroend

!macro RemovePutFiles32
  Delete "$INSTDIR\TallixServer.dll"
  Delete "$INSTDIR\${WINDOW}"
  Delete "$INSTDIR\tallix-top.exe"
  Delete "$INSTDIR\tallix-db.exe"
  Delete "$INSTDIR\${WATCHER}"
  Delete "$INSTDIR\${GUIDE_FILE}"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
!macroend

; Undoes this setup: its registrations, its files, its folders; an earlier
; installation is copied back and registered again. Then ends the setup with
; the exit code on the stack.
Function FailAndUndo
  Pop $R9
  DetailPrint "Undoing the setup..."
  ${If} $Registered64 == 1
    !insertmacro Regsvr32 64 "/u" "$Dir64\TallixServer.dll"
  ${EndIf}
  ${If} $Registered32 == 1
    !insertmacro Regsvr32 32 "/u" "$INSTDIR\TallixServer.dll"
  ${EndIf}
  ${If} $Dir64 != ""
    Delete "$Dir64\TallixServer.dll"
    ${If} $Earlier64 == 1
      CopyFiles /SILENT "$PLUGINSDIR\earlier64\*.*" "$Dir64"
      !insertmacro Regsvr32 64 "" "$Dir64\TallixServer.dll"
    ${EndIf}
    RMDir "$Dir64"
  ${EndIf}
  !insertmacro RemovePutFiles32
  ${If} $Earlier32 == 1
    CopyFiles /SILENT "$PLUGINSDIR\earlier32\*.*" "$INSTDIR"
    !insertmacro Regsvr32 32 "" "$INSTDIR\TallixServer.dll"
  ${EndIf}
  ${If} $EarlierShortcut != 1
    SetShellVarContext all
    Delete "${SHORTCUT}"
  ${EndIf}
  SetOutPath "$TEMP"
  RMDir "$INSTDIR"
  SetErrorLevel $R9
  Abort "$(^Name) failed and has undone what it did."
FunctionEnd

; Registers one installed DLL, or undoes the setup.
!macro RegisterInstalled BITS DLL FLAG
  DetailPrint "Registering ${DLL}"
  !insertmacro Regsvr32 ${BITS} "" "${DLL}"
  ${If} $R0 != 0
    MessageBox MB_OK|MB_ICONSTOP "The ${BITS}-bit plug-in ${DLL} could not be registered (regsvr32 ended with $R0)." /SD IDOK
    Push ${EXIT_REGISTRATION}
    Call FailAndUndo
  ${EndIf}
  StrCpy ${FLAG} 1
!macroend

Section "Tallix" SecMain
  SectionIn RO
  ; The player or the window may have been started while the pages were shown.
  Call WaitForClosedPlayer
  Call WaitForClosedWindow
  Call CloseWatchers
  InitPluginsDir
  !insertmacro KeepEarlier "$INSTDIR" "$PLUGINSDIR\earlier32" $Earlier32
  ${If} $Dir64 != ""
    !insertmacro KeepEarlier "$Dir64" "$PLUGINSDIR\earlier64" $Earlier64
  ${EndIf}
  SetShellVarContext all
  StrCpy $EarlierShortcut ""
  ${If} ${FileExists} "${SHORTCUT}"
    StrCpy $EarlierShortcut 1
  ${EndIf}

  SetOutPath "$INSTDIR"
  !insertmacro PutFile "${SHIPPED32}/TallixServer.dll" "TallixServer.dll"
  !insertmacro PutFile "${SHIPPED32}/${WINDOW}" "${WINDOW}"
  !insertmacro PutFile "${SHIPPED32}/tallix-top.exe" "tallix-top.exe"
  !insertmacro PutFile "${SHIPPED32}/tallix-db.exe" "tallix-db.exe"
  !insertmacro PutFile "${SHIPPED32}/${WATCHER}" "${WATCHER}"
  !insertmacro PutFile "${GUIDE}" "${GUIDE_FILE}"
  !insertmacro PutFile "${LICENSE}" "LICENSE.txt"
  ${If} $Dir64 != ""
    SetOutPath "$Dir64"
    !insertmacro PutFile "${SHIPPED64}/TallixServer.dll" "TallixServer.dll"
  ${EndIf}
  SetOutPath "$INSTDIR"
  ; Earlier versions installed the developers' README; the guide replaces it.
  Delete "$INSTDIR\README.txt"

  !insertmacro RegisterInstalled 32 "$INSTDIR\TallixServer.dll" $Registered32
  ${If} $Dir64 != ""
    !insertmacro RegisterInstalled 64 "$Dir64\TallixServer.dll" $Registered64
  ${EndIf}

  ClearErrors
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\${UNINSTALLER} could not be written." /SD IDOK
    Push ${EXIT_FILE}
    Call FailAndUndo
  ${EndIf}

  SetShellVarContext all
  ClearErrors
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${WINDOW}" "" "$INSTDIR\${WINDOW}" 0 SW_SHOWNORMAL "" \
    "See your play counts"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "The Start-menu entry ${SHORTCUT} could not be written." /SD IDOK
    Push ${EXIT_FILE}
    Call FailAndUndo
  ${EndIf}

  ; One entry, in the 64-bit view on 64-bit Windows: an upgrade rewrites it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${If} $Dir64 != ""
    ${GetSize} "$Dir64" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3
  ${EndIf}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${WEB_ADDRESS}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${WINDOW},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The choice alone; the hidden section after it writes or removes the entry,
; as an upgrade may turn the history off.
Section "Keep a history of my plays" SecHistory
SectionEnd

; Last, once everything else is installed: a failed setup never leaves an
; entry that starts a program it did not install.
Section "-Logon entry"
  ${If} ${SectionIsSelected} ${SecHistory}
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  !insertmacro HistorySettingView
  WriteRegDWORD HKLM "${HISTORY_KEY}" "Enabled" $0
  !insertmacro SetupView
  ${If} $0 = 1
    DetailPrint "The history's watcher starts at every logon"
    ClearErrors
    WriteRegStr HKLM "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\${WATCHER}" --watch'
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONSTOP "The history's watcher could not be set to start at logon ($\"${RUN_VALUE}$\" in HKLM\${RUN_KEY}). Tallix is installed; the Tallix window starts the watcher while it is open." /SD IDOK
    ${EndIf}
  ${Else}
    DeleteRegValue HKLM "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}
SectionEnd

; The history is kept unless an earlier installation was told not to keep it,
; or a silent run's /NOHISTORY says so; /HISTORY keeps it again.
Function ChooseHistoryDefault
  !insertmacro HistorySettingView
  ClearErrors
  ReadRegDWORD $0 HKLM "${HISTORY_KEY}" "Enabled"
  ${IfNot} ${Errors}
  ${AndIf} $0 = 0
    !insertmacro UnselectSection ${SecHistory}
  ${EndIf}
  !insertmacro SetupView
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOHISTORY" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecHistory}
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/HISTORY" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecHistory}
  ${EndIf}
FunctionEnd

; The components page comes last before the changes, whether or not the
; window page follows it.
Function NameInstallButton
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^InstallBtn)"
FunctionEnd

; The finish page's offer to open the window. Started from this elevated
; process, the window would run with the administrator's rights; the shell
; that owns the desktop starts it as the user who is logged on, so the offer
; stands only while there is such a shell.
Function OfferWindowWithShell
  System::Call 'user32::GetShellWindow() p .r0'
  ${If} $0 P= 0
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

Function OpenWindowThroughShell
  ; explorer.exe hands a program to open to the shell that is running.
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\${WINDOW}"'
FunctionEnd

; ---- Uninstalling -----------------------------------------------------------

Var Unregistered32 ; 1 once this run has removed the 32-bit registration
Var Unregistered64
Var Remaining      ; the files that could be neither deleted nor scheduled
Var Scheduled      ; the files that go when Windows restarts
Var Going64        ; 1 once the 64-bit DLL is scheduled to go when Windows restarts

; Registers again what this run unregistered, so that a failed removal leaves
; a working installation. A DLL that goes when Windows restarts is not
; registered again: its registration would stay after the file has gone,
; and a later uninstall, finding no file, could never remove it.
Function un.RegisterAgain
  ${If} $Unregistered64 == 1
  ${AndIf} $Going64 != 1
  ${AndIf} ${FileExists} "$Dir64\TallixServer.dll"
    !insertmacro Regsvr32 64 "" "$Dir64\TallixServer.dll"
  ${EndIf}
  ${If} $Unregistered32 == 1
  ${AndIf} ${FileExists} "$INSTDIR\TallixServer.dll"
    !insertmacro Regsvr32 32 "" "$INSTDIR\TallixServer.dll"
  ${EndIf}
FunctionEnd

!macro UnregisterInstalled BITS DLL FLAG
  ${If} ${FileExists} "${DLL}"
    DetailPrint "Removing the registration of ${DLL}"
    !insertmacro Regsvr32 ${BITS} "/u" "${DLL}"
    ${If} $R0 != 0
      Call un.RegisterAgain
      MessageBox MB_OK|MB_ICONSTOP "The registration of the ${BITS}-bit plug-in ${DLL} could not be removed (regsvr32 ended with $R0). Nothing was removed." /SD IDOK
      SetErrorLevel ${EXIT_REGISTRATION}
      Abort
    ${EndIf}
    StrCpy ${FLAG} 1
  ${EndIf}
!macroend

; Removes a file. One that is in use is scheduled for removal when Windows
; restarts, and listed in $Scheduled ($R1 is then "scheduled"); one that can
; be neither removed nor scheduled is listed in $Remaining.
!macro RemoveFile FILE
  StrCpy $R1 ""
  ClearErrors
  Delete "${FILE}"
  ${If} ${Errors}
    ; MOVEFILE_DELAY_UNTIL_REBOOT
    System::Call 'kernel32::MoveFileExW(w "${FILE}", p 0, i 4) i .r0'
    ${If} $0 <> 0
      SetRebootFlag true
      DetailPrint "Removed when Windows restarts: ${FILE}"
      StrCpy $Scheduled "$Scheduled$\r$\n${FILE}"
      StrCpy $R1 scheduled
    ${Else}
      StrCpy $Remaining "$Remaining$\r$\n${FILE}"
    ${EndIf}
  ${EndIf}
!macroend

; A folder that is empty, or will be once Windows has restarted.
!macro RemoveFolder FOLDER
  ${If} $Scheduled == ""
    RMDir "${FOLDER}"
  ${Else}
    RMDir /REBOOTOK "${FOLDER}"
  ${EndIf}
!macroend

; Files that could be neither removed nor scheduled: the plug-in is
; registered again and the uninstaller and its entry stay, to be run again.
Function un.KeepWhatRemains
  Call un.RegisterAgain
  StrCpy $0 ""
  ${If} $Going64 == 1
    StrCpy $0 "$\r$\n$\r$\nThe 64-bit plug-in is no longer registered and goes when Windows restarts."
  ${EndIf}
  MessageBox MB_OK|MB_ICONSTOP "These files are in use and could not be removed, nor scheduled for removal when Windows restarts:$Remaining$0$\r$\n$\r$\nClose the programs that use them and run the uninstaller again." /SD IDOK
  SetErrorLevel ${EXIT_FILE}
  Abort
FunctionEnd

Section "un.Tallix (the plug-in and its tools)" SecUnMain
  SectionIn RO
  ; Every check before the first change; un.onInit made them too, but the
  ; player or the window may have been started since.
  Call un.WaitForClosedPlayer
  Call un.WaitForClosedWindow
  Call un.CloseWatchers
  !insertmacro UnregisterInstalled 64 "$Dir64\TallixServer.dll" $Unregistered64
  !insertmacro UnregisterInstalled 32 "$INSTDIR\TallixServer.dll" $Unregistered32

  ; The programs first and the plug-in last, so that a program that stays
  ; leaves the plug-in whole to be registered again.
  StrCpy $Remaining ""
  StrCpy $Scheduled ""
  !insertmacro RemoveFile "$INSTDIR\${WINDOW}"
  !insertmacro RemoveFile "$INSTDIR\tallix-top.exe"
  !insertmacro RemoveFile "$INSTDIR\tallix-db.exe"
  !insertmacro RemoveFile "$INSTDIR\${WATCHER}"
  !insertmacro RemoveFile "$INSTDIR\${GUIDE_FILE}"
  !insertmacro RemoveFile "$INSTDIR\LICENSE.txt"
  ${If} $Remaining != ""
    Call un.KeepWhatRemains
  ${EndIf}
  StrCpy $Going64 ""
  ${If} $Dir64 != ""
    !insertmacro RemoveFile "$Dir64\TallixServer.dll"
    ${If} $R1 == scheduled
      StrCpy $Going64 1
    ${EndIf}
  ${EndIf}
  !insertmacro RemoveFile "$INSTDIR\TallixServer.dll"
  ${If} $Remaining != ""
    Call un.KeepWhatRemains
  ${EndIf}

  ; Nothing of the plug-in is left, or only what goes at the next restart: the
  ; entry goes too. Run in place (_?=), the uninstaller cannot delete itself.
  ${If} $EXEPATH != "$INSTDIR\${UNINSTALLER}"
    !insertmacro RemoveFile "$INSTDIR\${UNINSTALLER}"
  ${EndIf}
  SetShellVarContext all
  !insertmacro RemoveFile "${SHORTCUT}"
  SetOutPath "$TEMP"
  ${If} $Dir64 != ""
    !insertmacro RemoveFolder "$Dir64"
  ${EndIf}
  !insertmacro RemoveFolder "$INSTDIR"
  DeleteRegValue HKLM "${RUN_KEY}" "${RUN_VALUE}"
  !insertmacro HistorySettingView
  DeleteRegKey HKLM "${HISTORY_KEY}"
  DeleteRegKey /ifempty HKLM "Software\Tallix"
  !insertmacro SetupView
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; What the window remembers of its place and view, this user's only.
  DeleteRegKey HKCU "Software\Tallix\Window"
  DeleteRegKey /ifempty HKCU "Software\Tallix"
  ${If} $Scheduled != ""
    MessageBox MB_OK|MB_ICONINFORMATION "These files are in use and will be removed when Windows restarts:$Scheduled" /SD IDOK
  ${EndIf}
SectionEnd

; Deletes the files of the user's that match PATTERN; one that cannot be
; deleted is listed.
!macro DeleteChecked PATTERN
  Delete "${PATTERN}"
  ${If} ${FileExists} "${PATTERN}"
    StrCpy $Remaining "$Remaining$\r$\n${PATTERN}"
  ${EndIf}
!macroend

; The counts are the user's data: deleted only when asked for. Everything
; Tallix keeps in the user's folder goes: the counts, every temporary file
; a save or a writer left (TallixDB.dat.tmp, TallixDB.dat.<pid>-<n>.tmp,
; ...), the backups, and the history of plays with its journal files.
Section /o "un.Delete my play counts" SecUnPurge
  SetShellVarContext current
  StrCpy $Remaining ""
  !insertmacro DeleteChecked "$APPDATA\Tallix\TallixDB.dat"
  !insertmacro DeleteChecked "$APPDATA\Tallix\*.tmp"
  !insertmacro DeleteChecked "$APPDATA\Tallix\History.db"
  !insertmacro DeleteChecked "$APPDATA\Tallix\History.db-*"
  ; The backups hold the counts as they were before each change.
  RMDir /r "$APPDATA\Tallix\Backups"
  ${If} ${FileExists} "$APPDATA\Tallix\Backups\*.*"
    StrCpy $Remaining "$Remaining$\r$\n$APPDATA\Tallix\Backups"
  ${EndIf}
  RMDir "$APPDATA\Tallix"
  ${If} ${FileExists} "$APPDATA\Tallix\*.*"
  ${AndIf} $Remaining == ""
    ; A file that is not Tallix's own, or a folder that could not go.
    StrCpy $Remaining "$\r$\n$APPDATA\Tallix"
  ${EndIf}
  ${If} $Remaining != ""
    MessageBox MB_OK|MB_ICONSTOP "The play counts of $UserName could not all be deleted. These are left:$Remaining" /SD IDOK
    SetErrorLevel ${EXIT_FILE}
    Abort
  ${EndIf}
SectionEnd

; A size in KB as the components page shows it: "850 KB", "1.4 MB", rounded
; to the nearest tenth.
Function un.SizeText
  Exch $0
  Push $1
  ${If} $0 < 1024
    StrCpy $0 "$0 KB"
  ${Else}
    IntOp $0 $0 + 51
    IntOp $1 $0 % 1024
    IntOp $1 $1 * 10
    IntOp $1 $1 / 1024
    IntOp $0 $0 / 1024
    StrCpy $0 "$0.$1 MB"
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; What the removal frees, for the confirm page and for each component.
Function un.MeasureFreed
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  StrCpy $Folders "$INSTDIR"
  ${If} $Dir64 != ""
  ${AndIf} ${FileExists} "$Dir64\*.*"
    ${GetSize} "$Dir64" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3
    StrCpy $Folders "$INSTDIR  and  $Dir64"
  ${EndIf}
  SectionSetSize ${SecUnMain} $0
  Push $0
  Call un.SizeText
  Pop $FreedText
  SetShellVarContext current
  StrCpy $0 0
  ${If} ${FileExists} "$APPDATA\Tallix\*.*"
    ${GetSize} "$APPDATA\Tallix" "/S=0K" $0 $1 $2
  ${EndIf}
  SectionSetSize ${SecUnPurge} $0
FunctionEnd

; The confirm page names both program folders in its one folder line.
Function un.ShowBothFolders
  FindWindow $0 "#32770" "" $HWNDPARENT
  GetDlgItem $0 $0 1000
  SendMessage $0 ${WM_SETTEXT} 0 "STR:$Folders"
FunctionEnd

; The page before the changes, whether or not the window page follows it.
Function un.NameUninstallButton
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^UninstallBtn)"
FunctionEnd

Function un.onInit
  StrCpy $SpaceWord "Space freed"
  Call un.RequireAdministrator
  Call un.FindFolders
  ; Elevated with another account's password, the uninstaller runs as that
  ; account, and $APPDATA is its folder: the page names whose counts go.
  System::Call 'advapi32::GetUserNameW(w .r0, *i ${NSIS_MAX_STRLEN}) i .r1'
  ${If} $1 = 0
    StrCpy $0 "this account"
  ${EndIf}
  StrCpy $UserName $0
  SetShellVarContext current
  StrCpy $CountsFolder "$APPDATA\Tallix"
  SectionSetText ${SecUnPurge} "Delete the play counts of $UserName"
  ; /PURGE on the command line checks the box, for silent removal.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PURGE" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecUnPurge}
  ${EndIf}
  Call un.WaitForClosedPlayer
  ; With pages, the window page offers to close it.
  ${If} ${Silent}
    Call un.WaitForClosedWindow
  ${EndIf}
  Call un.MeasureFreed
FunctionEnd
