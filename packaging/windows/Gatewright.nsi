; Gatewright setup: the plug-ins for 64-bit and 32-bit VST 2 hosts, the factory bank beside
; each, the registry value that tells each plug-in where its bank is, the user's guide (with
; a Start-menu entry) and an uninstaller. Built by make-setup.sh beside this file, which
; defines VERSION, OUTFILE, BANK, GUIDE, ICON, WIZARD and FILES (a generated include with the
; macros InstallFiles64/32, RemoveFiles64/32 that name the plug-in files, and FORMATS, the
; plug-in formats they are).
;
; Command line: /S silent; /VST32=FOLDER the 32-bit folder (quoted as a whole or after the
; =); /D=FOLDER the main folder, last and unquoted. Every option is checked, and the folders
; tried, before anything is removed or written: an option the setup cannot use ends it with
; an exit code and a line in the log beside the setup program. The uninstaller takes /S too.
;
; Exit codes: 0 done, 1 cancelled, 3 Windows older than 7, 4 no administrator rights,
; 5 a folder refused, 6 a folder or the registry cannot be written, 7 an unknown option.

Unicode true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include WinVer.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include "${FILES}"

!define PRODUCT_KEY "SOFTWARE\brightloom\Gatewright Demo"
!define VENDOR_KEY "SOFTWARE\brightloom"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gatewright"
!define BANK_NAME "BLM-Gatewright-default.fxb"
!define GUIDE_NAME "Gatewright User's Guide.html"
!define MENU_FOLDER "$SMPROGRAMS\Gatewright"
; The plug-in reads at most 200 bytes of its registry value, the terminating zero included.
!define MAX_FOLDER_LENGTH 199
!define EXIT_FOLDER 5
!define EXIT_UNWRITABLE 6
!define EXIT_OPTION 7

Name "Gatewright ${VERSION}"
OutFile "${OUTFILE}"
; Chosen in .onInit, unless /D= gave it.
InstallDir ""
BrandingText "Gatewright ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Gatewright"
VIAddVersionKey "CompanyName" "brightloom"
VIAddVersionKey "FileDescription" "Gatewright setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "brightloom"

Var Vst32Dir
Var Refusal      ; why the command line is refused ("" when it is not)
Var RefusalCode
Var MadeFolders  ; folders this run made, "|" after each, deepest first

; ---- pages -------------------------------------------------------------------------------
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_ABORTWARNING

; Each page names itself in the window's title, as the classic pages do.
!macro PageTitle name
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:Gatewright ${VERSION} Setup: ${name}"
!macroend
Function ShowWelcome
  !insertmacro PageTitle "Welcome"
FunctionEnd
Function ShowFolder
  !insertmacro PageTitle "Installation Folder"
FunctionEnd
Function ShowFinish
  !insertmacro PageTitle "Completed"
FunctionEnd

!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowWelcome
!define MUI_WELCOMEPAGE_TITLE "Gatewright ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Gatewright is a tempo-synchronised 16-step gate with a resonant \
filter. This setup installs both editions:$\r$\n$\r$\n\
    Gatewright, for mono tracks and busses$\r$\n\
    Gatewright Stereo, for stereo tracks and busses$\r$\n$\r$\n\
as ${FORMATS} plug-ins for 64-bit and 32-bit hosts, each beside the factory bank of 30 \
programs, with the user's guide and an uninstaller.$\r$\n$\r$\n\
Close your music programs before you go on."
!insertmacro MUI_PAGE_WELCOME

; 64-bit Windows: the 64-bit folder ($INSTDIR), then the 32-bit one.
!define MUI_PAGE_CUSTOMFUNCTION_PRE Only64
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowFolder
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolders
!define MUI_PAGE_HEADER_TEXT "Folder for the 64-bit plug-ins"
!define MUI_PAGE_HEADER_SUBTEXT "For 64-bit hosts"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup installs the 64-bit plug-ins (for 64-bit hosts), the \
user's guide and the uninstaller into this folder. Add it to your 64-bit host's VST 2 folders."
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_PRE Only64
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowFolder
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolders
!define MUI_PAGE_HEADER_TEXT "Folder for the 32-bit plug-ins"
!define MUI_PAGE_HEADER_SUBTEXT "For 32-bit hosts"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst32Dir
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup installs the 32-bit plug-ins (for 32-bit hosts) into \
this folder. Add it to your 32-bit host's VST 2 folders."
!insertmacro MUI_PAGE_DIRECTORY
; 32-bit Windows: one folder.
!define MUI_PAGE_CUSTOMFUNCTION_PRE Only32
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowFolder
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolders
!define MUI_PAGE_HEADER_TEXT "Folder for the plug-ins"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup installs the plug-ins, the user's guide and the \
uninstaller into this folder. Add it to your host's VST 2 folders."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowFinish
!define MUI_FINISHPAGE_TITLE "Gatewright is installed"
!define MUI_FINISHPAGE_TEXT "Let your hosts scan their VST 2 folders again to find Gatewright \
and Gatewright Stereo. The user's guide is in the Start menu under Gatewright."
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\${GUIDE_NAME}"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the user's guide"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function Only64
  ${IfNot} ${RunningX64}
    Abort
  ${EndIf}
FunctionEnd

Function Only32
  ${If} ${RunningX64}
    Abort
  ${EndIf}
FunctionEnd

; ---- checks before anything is written ---------------------------------------------------

; Admin rights and Windows 7 or later, for the installer and the uninstaller alike.
!macro CheckSystem
  ${IfNot} ${AtLeastWin7}
    MessageBox MB_ICONSTOP|MB_OK "Gatewright needs Windows 7 or later." /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP|MB_OK "Gatewright's setup needs administrator rights: it writes to \
the Program Files folders and to HKEY_LOCAL_MACHINE. Run it as an administrator." /SD IDOK
    SetErrorLevel 4
    Quit
  ${EndIf}
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

; Appends a line to the log beside the setup program (in the temporary folder when that
; folder takes no file). Push the text.
Function LogLine
  Exch $0
  Push $1
  Push $2
  ${GetBaseName} $EXEFILE $1
  ClearErrors
  FileOpen $2 "$EXEDIR\$1.log" a
  ${If} ${Errors}
    ClearErrors
    FileOpen $2 "$TEMP\$1.log" a
  ${EndIf}
  ${IfNot} ${Errors}
    FileSeek $2 0 END
    FileWrite $2 "Gatewright ${VERSION} setup: $0$\r$\n"
    FileClose $2
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Refuses the run: the reason into the log and a message box (none when silent), then the
; exit code. Set $Refusal and $RefusalCode first.
Function EndRefused
  Push "refused (exit code $RefusalCode): $Refusal"
  Call LogLine
  MessageBox MB_ICONSTOP|MB_OK "Setup cannot go on: $Refusal$\r$\n$\r$\nNothing was changed." /SD IDOK
  SetErrorLevel $RefusalCode
  Quit
FunctionEnd

!macro Refuse code text
  ${If} $Refusal == ""
    StrCpy $RefusalCode ${code}
    StrCpy $Refusal "${text}"
  ${EndIf}
!macroend

; Cleans the folder in $0 as a user means it: spaces around it and a trailing backslash
; gone, forward slashes made backslashes. Answers in $0.
Function CleanFolder
  Push $1
  Push $2
  Push $3
  StrCpy $2 ""
  StrLen $3 $0
  StrCpy $1 0
  ${DoWhile} $1 < $3
    StrCpy $9 $0 1 $1
    ${If} $9 == "/"
      StrCpy $9 "\"
    ${EndIf}
    StrCpy $2 "$2$9"
    IntOp $1 $1 + 1
  ${Loop}
  ; Leading and trailing spaces.
  ${DoWhile} $2 != ""
    StrCpy $9 $2 1
    ${If} $9 != " "
      ${Break}
    ${EndIf}
    StrCpy $2 $2 "" 1
  ${Loop}
  ${DoWhile} $2 != ""
    StrCpy $9 $2 1 -1
    ${If} $9 != " "
    ${AndIf} $9 != "\"
      ${Break}
    ${EndIf}
    StrLen $3 $2
    ${If} $3 <= 3  ; "C:\" keeps its backslash
    ${AndIf} $9 == "\"
      ${Break}
    ${EndIf}
    StrCpy $2 $2 -1
  ${Loop}
  StrCpy $0 $2
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; Why the folder in $0, named by the option in $1, cannot be used; "" in $0 when it can.
Function FolderProblem
  Push $2
  Push $3
  Push $4
  StrCpy $2 ""
  StrLen $3 $0
  StrCpy $4 $0 2 1
  ${If} $0 == ""
    StrCpy $2 "$1 names no folder."
  ${ElseIf} $3 > ${MAX_FOLDER_LENGTH}
    StrCpy $2 "$1 names a folder of $3 characters; the plug-ins read at most \
${MAX_FOLDER_LENGTH}: $0"
  ${Else}
    ; A drive's folder (X:\...) or a network share (\\server\share...), without the characters
    ; Windows keeps out of names.
    StrCpy $4 $0 2 1
    StrCpy $9 $0 2
    ${If} $4 != ":\"
    ${AndIf} $9 != "\\"
      StrCpy $2 "$1 must name a whole folder, such as C:\VST\Gatewright, not $0"
    ${Else}
      StrCpy $4 2
      ${DoWhile} $4 < $3
        StrCpy $9 $0 1 $4
        ${If} $9 == '"'
          StrCpy $2 "$1 has quotes inside its folder: $0"
          ${Break}
        ${ElseIf} $9 == "<"
        ${OrIf} $9 == ">"
        ${OrIf} $9 == "|"
        ${OrIf} $9 == "?"
        ${OrIf} $9 == "*"
        ${OrIf} $9 == ":"
          StrCpy $2 "$1 names a folder with a character Windows does not take ($9): $0"
          ${Break}
        ${EndIf}
        IntOp $4 $4 + 1
      ${Loop}
    ${EndIf}
  ${EndIf}
  StrCpy $0 $2
  Pop $4
  Pop $3
  Pop $2
FunctionEnd

; Splits the process's own command line, as typed: the options in $R0 (after the program's
; name, before /D=) and what follows " /D=" in $R1, as it stands (NSIS drops a folder it
; cannot use from $INSTDIR, so it is read here); $R2 is 1 when /D= is there.
Function SplitCommandLine
  System::Call 'kernel32::GetCommandLine() t .r0'
  ; The program's name ends at its closing quote when quoted, else at the first space.
  StrCpy $1 $0 1
  StrCpy $5 " "
  StrCpy $2 0
  ${If} $1 == '"'
    StrCpy $5 '"'
    StrCpy $2 1
  ${EndIf}
  ${Do}
    StrCpy $1 $0 1 $2
    IntOp $2 $2 + 1
    ${If} $1 == $5
    ${OrIf} $1 == ""
      ${Break}
    ${EndIf}
  ${Loop}
  StrCpy $0 $0 "" $2
  StrCpy $R0 " $0"
  StrCpy $R1 ""
  StrCpy $R2 0
  StrLen $3 $R0
  StrCpy $2 0
  ${DoWhile} $2 < $3
    StrCpy $1 $R0 4 $2
    ${If} $1 S== " /D="
      IntOp $4 $2 + 4
      StrCpy $R1 $R0 "" $4
      StrCpy $R0 $R0 $2
      StrCpy $R2 1
      ${Break}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd

; Reads the options in $R0: words apart by spaces, quotes joining a word and taken away, as
; Windows programs read them. Sets $Vst32Dir when /VST32= is there (and pushes 1, else 0),
; and $Refusal for anything it cannot use.
Function ReadOptions
  StrLen $R1 $R0
  StrCpy $R2 0   ; position
  StrCpy $R3 ""  ; the word so far
  StrCpy $R4 0   ; inside quotes
  StrCpy $R5 0   ; a word has begun
  StrCpy $R6 0   ; /VST32= seen
  ${DoWhile} $R2 <= $R1
    StrCpy $R7 $R0 1 $R2
    IntOp $R2 $R2 + 1
    ${If} $R7 == '"'
      IntOp $R4 1 - $R4
      StrCpy $R5 1
      ${Continue}
    ${ElseIf} $R7 == ""
      ; The end: the last word, if any, is whole.
    ${ElseIf} $R4 == 1
      StrCpy $R3 "$R3$R7"
      ${Continue}
    ${ElseIf} $R7 != " "
    ${AndIf} $R7 != "$\t"
      StrCpy $R3 "$R3$R7"
      StrCpy $R5 1
      ${Continue}
    ${EndIf}
    ${If} $R5 == 0
      ${Continue}
    ${EndIf}
    ; A whole word in $R3.
    StrCpy $R8 $R3 7
    StrCpy $R9 $R3 3
    ${If} $R3 == "/S"
    ${OrIf} $R3 == "/NCRC"
      ; NSIS's own.
    ${ElseIf} $R8 == "/VST32="
      StrCpy $R8 $R3 "" 7
      ${If} $R6 == 1
        !insertmacro Refuse ${EXIT_OPTION} "/VST32= is given twice."
      ${ElseIfNot} ${RunningX64}
        !insertmacro Refuse ${EXIT_OPTION} "/VST32= has no use on 32-bit Windows, where one folder \
holds the plug-ins: name it with /D=."
      ${Else}
        StrCpy $Vst32Dir $R8
        StrCpy $R6 1
      ${EndIf}
    ${ElseIf} $R9 == "/D="
      !insertmacro Refuse ${EXIT_FOLDER} "/D= must come last on the line and without quotes, even \
with spaces: /D=C:\VST 64\Gatewright (this one was quoted: $R3)."
    ${Else}
      !insertmacro Refuse ${EXIT_OPTION} "$R3 is no option of this setup. It takes /S, \
/VST32=FOLDER (quoted when the folder has spaces) and /D=FOLDER (last, unquoted)."
    ${EndIf}
    StrCpy $R3 ""
    StrCpy $R5 0
  ${Loop}
  ${If} $R4 == 1
    !insertmacro Refuse ${EXIT_OPTION} "the options have a quote that is not closed: $R0"
  ${EndIf}
  Push $R6
FunctionEnd

; Both folders cleaned and checked: each usable and fitting the registry value, and on
; 64-bit Windows different, since both editions' DLLs have the same names in each. Sets
; $Refusal when not.
Function CheckFolderValues
  StrCpy $0 $INSTDIR
  Call CleanFolder
  StrCpy $INSTDIR $0
  StrCpy $1 "/D="
  ${IfNot} ${Silent}
    StrCpy $1 "The folder"
  ${EndIf}
  Call FolderProblem
  ${If} $0 != ""
    !insertmacro Refuse ${EXIT_FOLDER} $0
  ${EndIf}
  ${If} ${RunningX64}
    StrCpy $0 $Vst32Dir
    Call CleanFolder
    StrCpy $Vst32Dir $0
    StrCpy $1 "/VST32="
    ${IfNot} ${Silent}
      StrCpy $1 "The 32-bit folder"
    ${EndIf}
    Call FolderProblem
    ${If} $0 != ""
      !insertmacro Refuse ${EXIT_FOLDER} $0
    ${ElseIf} $INSTDIR == $Vst32Dir
      !insertmacro Refuse ${EXIT_FOLDER} "the 64-bit and the 32-bit plug-ins need two different \
folders, not $INSTDIR twice."
    ${EndIf}
  ${Else}
    StrCpy $Vst32Dir $INSTDIR
  ${EndIf}
FunctionEnd

; Notes in $MadeFolders the folder in $0 and those of its parents that are not there yet,
; deepest first.
Function NoteMissingFolders
  Push $0
  ${DoWhile} $0 != ""
    ${If} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $MadeFolders "$MadeFolders$0|"
    ${GetParent} $0 $0
  ${Loop}
  Pop $0
FunctionEnd

; Removes the folders of $MadeFolders that are empty, deepest first.
!macro RemoveMadeFolders list
  Push $0
  Push $1
  StrCpy $0 ${list}
  ${DoWhile} $0 != ""
    StrCpy $1 0
    ${Do}
      StrCpy $9 $0 1 $1
      ${If} $9 == "|"
      ${OrIf} $9 == ""
        ${Break}
      ${EndIf}
      IntOp $1 $1 + 1
    ${Loop}
    StrCpy $9 $0 $1
    RMDir $9
    IntOp $1 $1 + 1
    StrCpy $0 $0 "" $1
  ${Loop}
  Pop $1
  Pop $0
!macroend

; Whether the folder in $0 takes files: made if needed, a file written and taken away, and
; what was made for the trial removed again. Error flag set when not.
Function TryFolder
  Push $1
  Push $2
  StrCpy $2 $MadeFolders
  StrCpy $MadeFolders ""
  Call NoteMissingFolders
  ClearErrors
  CreateDirectory $0
  FileOpen $1 "$0\gatewright-setup.trial" w
  ${IfNot} ${Errors}
    FileClose $1
    Delete "$0\gatewright-setup.trial"
  ${EndIf}
  !insertmacro RemoveMadeFolders $MadeFolders
  StrCpy $MadeFolders $2
  Pop $2
  Pop $1
FunctionEnd

Function TryFolders
  StrCpy $0 $INSTDIR
  Call TryFolder
  ${If} ${Errors}
    !insertmacro Refuse ${EXIT_UNWRITABLE} "Setup cannot write into the folder $INSTDIR."
  ${EndIf}
  ${If} ${RunningX64}
    StrCpy $0 $Vst32Dir
    Call TryFolder
    ${If} ${Errors}
      !insertmacro Refuse ${EXIT_UNWRITABLE} "Setup cannot write into the folder $Vst32Dir."
    ${EndIf}
  ${EndIf}
FunctionEnd

; A page's folders: a refusal is shown and the page stays.
Function CheckFolders
  StrCpy $Refusal ""
  Call CheckFolderValues
  ${If} $Refusal == ""
    Call TryFolders
  ${EndIf}
  ${If} $Refusal != ""
    MessageBox MB_ICONEXCLAMATION|MB_OK $Refusal
    Abort
  ${EndIf}
FunctionEnd

Function .onInit
  !insertmacro CheckSystem
  StrCpy $Refusal ""
  Call SplitCommandLine
  ; /D= swallows whatever follows it: options after it mean it was not last. A /S among
  ; them asked for a silent run, so the refusal waits for no one.
  ; ($INSTDIR takes only what is a folder: the value is checked as typed first.)
  StrCpy $INSTDIR ""
  ${If} $R2 == 1
    StrCpy $0 $R1
    StrLen $1 $0
    StrCpy $2 0
    ${DoWhile} $2 < $1
      StrCpy $3 $0 2 $2
      ${If} $3 == " /"
        StrCpy $3 $0 3 $2
        ${If} $3 == " /S"
          SetSilent silent
        ${EndIf}
        !insertmacro Refuse ${EXIT_FOLDER} "/D= must come last on the line: after it \
'$R1' holds more options."
        ${Break}
      ${EndIf}
      IntOp $2 $2 + 1
    ${Loop}
    StrCpy $3 $0 1
    ${If} $3 == '"'
      !insertmacro Refuse ${EXIT_FOLDER} "/D= takes its folder without quotes, even with \
spaces: /D=C:\VST 64\Gatewright, not /D=$R1."
    ${EndIf}
    Call CleanFolder
    StrCpy $1 "/D="
    Push $0
    Call FolderProblem
    ${If} $0 != ""
      !insertmacro Refuse ${EXIT_FOLDER} $0
    ${EndIf}
    Pop $0
    StrCpy $INSTDIR $0
  ${EndIf}
  Call ReadOptions
  Pop $R6
  ; A previous installation's folders are the defaults, so that setup upgrades it in place.
  ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "Vst32Location"
  ${If} $INSTDIR == ""
    ${If} $R1 != ""
      StrCpy $INSTDIR $R1
    ${ElseIf} ${RunningX64}
      StrCpy $INSTDIR "$PROGRAMFILES64\VSTPlugins\Gatewright"
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES32\VSTPlugins\Gatewright"
    ${EndIf}
  ${EndIf}
  ${If} $R6 == 0
    ${If} $R2 != ""
      StrCpy $Vst32Dir $R2
    ${Else}
      StrCpy $Vst32Dir "$PROGRAMFILES32\VSTPlugins\Gatewright"
    ${EndIf}
  ${EndIf}
  ; The pages show the folders cleaned; a silent run is checked whole here.
  ${If} $Refusal == ""
    Call CheckFolderValues
  ${EndIf}
  ${If} $Refusal == ""
  ${AndIf} ${Silent}
    Call TryFolders
  ${EndIf}
  ${If} $Refusal != ""
    Call EndRefused
  ${EndIf}
FunctionEnd

!macro FailOnError what
  ${If} ${Errors}
    Push "failed (exit code ${EXIT_UNWRITABLE}): Setup could not ${what}."
    Call LogLine
    MessageBox MB_ICONSTOP|MB_OK "Setup could not ${what}." /SD IDOK
    SetErrorLevel ${EXIT_UNWRITABLE}
    Quit
  ${EndIf}
!macroend

; ---- installing --------------------------------------------------------------------------
Section "Gatewright"
  ; The folders are tried once more, now that nothing else will ask: an earlier
  ; installation is removed only when the new one can be written.
  StrCpy $Refusal ""
  Call TryFolders
  ${If} $Refusal != ""
    Call EndRefused
  ${EndIf}
  ; An earlier installation is removed by its own uninstaller first: it removes exactly the
  ; files it installed, also those this version no longer has, and a user's own files stay.
  ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ; The folders it made and could not remove while its uninstaller was in one of them.
  ReadRegStr $R3 HKLM "${UNINSTALL_KEY}" "MadeFolders"
  ${If} $R1 != ""
  ${AndIf} ${FileExists} "$R1\uninstall.exe"
    DetailPrint "Removing the earlier installation in $R1"
    ExecWait '"$R1\uninstall.exe" /S _?=$R1'
    Delete "$R1\uninstall.exe"
    RMDir "$R1"
  ${EndIf}

  ; The folders this installation makes, so that the uninstaller removes them when empty.
  StrCpy $MadeFolders ""
  StrCpy $0 $INSTDIR
  Call NoteMissingFolders
  ${If} ${RunningX64}
    StrCpy $0 $Vst32Dir
    Call NoteMissingFolders
  ${EndIf}
  StrCpy $MadeFolders "$MadeFolders$R3"

  ClearErrors
  SetOutPath $Vst32Dir
  !insertmacro InstallFiles32
  File "${BANK}"
  ${If} ${RunningX64}
    SetOutPath $INSTDIR
    !insertmacro InstallFiles64
    File "${BANK}"
!ifdef CLAP
    ; Both editions in one file, where 64-bit CLAP hosts look.
    SetOutPath "$COMMONFILES64\CLAP"
    File "/oname=Gatewright.clap" "${CLAP}"
!endif
  ${EndIf}
  ; The VST 3 bundle (64-bit) where VST 3 hosts look: Common Files\VST3.
  ${If} ${RunningX64}
    !insertmacro InstallVst3
  ${EndIf}
  SetOutPath $INSTDIR
  File "/oname=${GUIDE_NAME}" "${GUIDE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !insertmacro FailOnError "write the files"

  SetShellVarContext all
  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\Gatewright User's Guide.lnk" "$INSTDIR\${GUIDE_NAME}"
  CreateShortcut "${MENU_FOLDER}\Uninstall Gatewright.lnk" "$INSTDIR\uninstall.exe"
  ClearErrors

  ; Each plug-in reads the view of its own architecture.
  ${If} ${RunningX64}
    SetRegView 64
    WriteRegStr HKLM "${PRODUCT_KEY}" "path" $INSTDIR
  ${EndIf}
  SetRegView 32
  WriteRegStr HKLM "${PRODUCT_KEY}" "path" $Vst32Dir
  !insertmacro FailOnError "write the registry value that tells the plug-ins where they are"

  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Gatewright"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "brightloom"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" $INSTDIR
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst32Location" $Vst32Dir
  WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolders" $MadeFolders
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  !insertmacro FailOnError "register Gatewright in Add/Remove Programs"
  Push "installed: 64-bit folder $INSTDIR, 32-bit folder $Vst32Dir"
  Call LogLine
SectionEnd

; ---- uninstalling ------------------------------------------------------------------------
Function un.onInit
  !insertmacro CheckSystem
  ReadRegStr $Vst32Dir HKLM "${UNINSTALL_KEY}" "Vst32Location"
  ReadRegStr $MadeFolders HKLM "${UNINSTALL_KEY}" "MadeFolders"
  ${If} $Vst32Dir == ""
  ${OrIfNot} ${RunningX64}
    StrCpy $Vst32Dir $INSTDIR
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro RemoveFiles64 $INSTDIR
  ${If} ${RunningX64}
    !insertmacro RemoveVst3
  ${EndIf}
  !insertmacro RemoveFiles32 $Vst32Dir
  Delete "$INSTDIR\${BANK_NAME}"
  Delete "$Vst32Dir\${BANK_NAME}"
  Delete "$INSTDIR\${GUIDE_NAME}"
  Delete "$INSTDIR\uninstall.exe"
!ifdef CLAP
  ${If} ${RunningX64}
    Delete "$COMMONFILES64\CLAP\Gatewright.clap"
    RMDir "$COMMONFILES64\CLAP"
  ${EndIf}
!endif
  ; Only when empty: a user's own files keep their folder; so do the folders setup made
  ; (such as VSTPlugins) when something else is in them.
  RMDir $Vst32Dir
  RMDir $INSTDIR
  ; Twice: a folder of an earlier installation's list may hold one of this one's.
  !insertmacro RemoveMadeFolders $MadeFolders
  !insertmacro RemoveMadeFolders $MadeFolders

  SetShellVarContext all
  Delete "${MENU_FOLDER}\Gatewright User's Guide.lnk"
  Delete "${MENU_FOLDER}\Uninstall Gatewright.lnk"
  RMDir "${MENU_FOLDER}"

  ${If} ${RunningX64}
    SetRegView 64
    DeleteRegValue HKLM "${PRODUCT_KEY}" "path"
    DeleteRegKey /ifempty HKLM "${PRODUCT_KEY}"
    DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"
  ${EndIf}
  SetRegView 32
  DeleteRegValue HKLM "${PRODUCT_KEY}" "path"
  DeleteRegKey /ifempty HKLM "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"

  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
