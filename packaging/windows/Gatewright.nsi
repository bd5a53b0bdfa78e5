; Gatewright setup: the plug-ins for 64-bit and 32-bit VST 2 hosts, the factory bank beside
; each, the registry value that tells each plug-in where its bank is, the user's guide and an
; uninstaller. Built by make-setup.sh beside this file, which defines VERSION, OUTFILE, BANK,
; GUIDE and FILES (a generated include with the macros InstallFiles64/32, RemoveFiles64/32
; that name the DLLs).
;
; Command line: /S silent; /VST32=FOLDER the 32-bit folder; /D=FOLDER (last) the main folder.
; The uninstaller takes /S too.

Unicode true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include x64.nsh
!include WinVer.nsh
!include FileFunc.nsh
!include "${FILES}"

!define PRODUCT_KEY "SOFTWARE\brightloom\Gatewright Demo"
!define VENDOR_KEY "SOFTWARE\brightloom"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gatewright"
!define BANK_NAME "BLM-Gatewright-default.fxb"
!define GUIDE_NAME "Gatewright User's Guide.html"
; The plug-in reads at most 200 bytes of its registry value, the terminating zero included.
!define MAX_FOLDER_LENGTH 199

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

; 64-bit Windows: the 64-bit folder ($INSTDIR), then the 32-bit one.
PageEx directory
  PageCallbacks Only64 "" CheckFolders
  DirText "Setup installs the 64-bit plug-ins (for 64-bit hosts), the user's guide and the \
uninstaller into this folder. Add it to your 64-bit host's VST 2 folders." \
    "Folder for the 64-bit plug-ins"
PageExEnd
PageEx directory
  PageCallbacks Only64 "" CheckFolders
  DirVar $Vst32Dir
  DirText "Setup installs the 32-bit plug-ins (for 32-bit hosts) into this folder. Add it to \
your 32-bit host's VST 2 folders." "Folder for the 32-bit plug-ins"
PageExEnd
; 32-bit Windows: one folder.
PageEx directory
  PageCallbacks Only32 "" CheckFolders
  DirText "Setup installs the plug-ins, the user's guide and the uninstaller into this folder. \
Add it to your host's VST 2 folders." "Folder for the plug-ins"
PageExEnd
Page instfiles

UninstPage uninstConfirm
UninstPage instfiles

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

; Both folders must fit the registry value the plug-in reads, and on 64-bit Windows differ,
; since both editions' DLLs have the same names in each. Sets the error flag when not.
Function ValidateFolders
  ClearErrors
  StrLen $0 $INSTDIR
  StrLen $1 $Vst32Dir
  ${If} $INSTDIR == ""
  ${OrIf} $0 > ${MAX_FOLDER_LENGTH}
  ${OrIf} $1 > ${MAX_FOLDER_LENGTH}
    MessageBox MB_ICONEXCLAMATION|MB_OK "Please choose folders of at most ${MAX_FOLDER_LENGTH} \
characters: the plug-ins cannot read a longer one." /SD IDOK
    SetErrors
  ${ElseIf} ${RunningX64}
  ${AndIf} $INSTDIR == $Vst32Dir
    MessageBox MB_ICONEXCLAMATION|MB_OK "The 64-bit and the 32-bit plug-ins need two different \
folders." /SD IDOK
    SetErrors
  ${EndIf}
FunctionEnd

Function CheckFolders
  ${IfNot} ${RunningX64}
    StrCpy $Vst32Dir $INSTDIR
  ${EndIf}
  Call ValidateFolders
  ${If} ${Errors}
    Abort
  ${EndIf}
FunctionEnd

Function .onInit
  !insertmacro CheckSystem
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
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/VST32=" $Vst32Dir
  ${If} ${Errors}
  ${OrIf} $Vst32Dir == ""
    ${If} $R2 != ""
      StrCpy $Vst32Dir $R2
    ${Else}
      StrCpy $Vst32Dir "$PROGRAMFILES32\VSTPlugins\Gatewright"
    ${EndIf}
  ${EndIf}
  ${IfNot} ${RunningX64}
    StrCpy $Vst32Dir $INSTDIR
  ${EndIf}
  ${If} ${Silent}
    Call ValidateFolders
    ${If} ${Errors}
      SetErrorLevel 5
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

!macro FailOnError what
  ${If} ${Errors}
    MessageBox MB_ICONSTOP|MB_OK "Setup could not ${what}." /SD IDOK
    SetErrorLevel 6
    Quit
  ${EndIf}
!macroend

Section "Gatewright"
  ; An earlier installation is removed by its own uninstaller first: it removes exactly the
  ; files it installed, also those this version no longer has, and a user's own files stay.
  ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 != ""
  ${AndIf} ${FileExists} "$R1\uninstall.exe"
    DetailPrint "Removing the earlier installation in $R1"
    ExecWait '"$R1\uninstall.exe" /S _?=$R1'
    Delete "$R1\uninstall.exe"
    RMDir "$R1"
  ${EndIf}

  ClearErrors
  SetOutPath $Vst32Dir
  !insertmacro InstallFiles32
  File "${BANK}"
  ${If} ${RunningX64}
    SetOutPath $INSTDIR
    !insertmacro InstallFiles64
    File "${BANK}"
  ${EndIf}
  SetOutPath $INSTDIR
  File "/oname=${GUIDE_NAME}" "${GUIDE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !insertmacro FailOnError "write the files"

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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "brightloom"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" $INSTDIR
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst32Location" $Vst32Dir
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  !insertmacro FailOnError "register Gatewright in Add/Remove Programs"
SectionEnd

Function un.onInit
  !insertmacro CheckSystem
  ReadRegStr $Vst32Dir HKLM "${UNINSTALL_KEY}" "Vst32Location"
  ${If} $Vst32Dir == ""
  ${OrIfNot} ${RunningX64}
    StrCpy $Vst32Dir $INSTDIR
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro RemoveFiles64 $INSTDIR
  !insertmacro RemoveFiles32 $Vst32Dir
  Delete "$INSTDIR\${BANK_NAME}"
  Delete "$Vst32Dir\${BANK_NAME}"
  Delete "$INSTDIR\${GUIDE_NAME}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: a user's own files keep their folder.
  RMDir $Vst32Dir
  RMDir $INSTDIR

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
