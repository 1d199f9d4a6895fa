# SPDX-FileCopyrightText: 2026 TelvoranLAB
#
# SPDX-License-Identifier: GPL-2.0-or-later

; Installer of the Windows program, built by tools/build-windows with makensis:
;   makensis -DVERSION_NSH=... -DFILES_NSH=... -DUNFILES_NSH=... -DSAMPLE_DB=...
;            -DSAMPLE_DB_SHA256=... -DOUTFILE=... [-DIMPORT_WINDOW] pustakora.nsi
; VERSION_NSH holds the version, the publisher and the scripture file's fixed path (from CMake);
; FILES_NSH and UNFILES_NSH list the program files to install and to remove, made from the
; install manifest of the staged component `program` (packaging/windows/CMakeLists.txt).
; IMPORT_WINDOW: the stage holds pustakora-import-window.exe, which gets a Start-menu entry.
; A 64-bit installer for the 64-bit program (and Wine's wine64 runs it as it is).
Target amd64-unicode
!include "${VERSION_NSH}"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pustakora"

Name "Pustakora ${PUSTAKORA_VERSION}"
OutFile "${OUTFILE}"
InstallDir "${PUSTAKORA_INSTALL_DIR}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${PUSTAKORA_VERSION_QUAD}"
VIFileVersion "${PUSTAKORA_VERSION_QUAD}"
VIAddVersionKey "ProductName" "Pustakora"
VIAddVersionKey "CompanyName" "${PUSTAKORA_PUBLISHER}"
VIAddVersionKey "FileDescription" "Pustakora ${PUSTAKORA_VERSION} Setup"
VIAddVersionKey "FileVersion" "${PUSTAKORA_VERSION}"
VIAddVersionKey "ProductVersion" "${PUSTAKORA_VERSION}"
VIAddVersionKey "LegalCopyright" "${PUSTAKORA_PUBLISHER}"

; The licence page informs and asks no agreement: the GPL asks nothing of someone who only
; installs and runs the program. The same text is installed as COPYING.
LicenseText "Pustakora is free software under the GNU General Public License, version 2 or any later version. The notices of the software it includes are in THIRD-PARTY-NOTICES.txt in the program's folder." "$(^NextBtn)"
LicenseData "${__FILEDIR__}/../../LICENSES/GPL-2.0-or-later.txt"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Pustakora"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !include "${FILES_NSH}"
  ; SWORD, in pustakora-import.exe, takes the folder it runs in as its own when that folder has
  ; a mods.d: then it finds its book names in locales.d beside it, and the user's modules there.
  CreateDirectory "$INSTDIR\mods.d"

  ; The program reads its scripture at this fixed path, wherever the program itself goes. A file
  ; already there is the user's own and stays.
  CreateDirectory "${PUSTAKORA_DATABASE_DIR}"
  SetOutPath "${PUSTAKORA_DATABASE_DIR}"
  SetOverwrite off
  File "/oname=${PUSTAKORA_DATABASE_PATH}" "${SAMPLE_DB}"
  SetOverwrite on
  SetOutPath "$INSTDIR"

  CreateShortcut "$SMPROGRAMS\Pustakora.lnk" "$INSTDIR\pustakora.exe"
!ifdef IMPORT_WINDOW
  ; The import window, under its own title; it asks for an administrator when it starts.
  CreateShortcut "$SMPROGRAMS\Tambah terjemahan.lnk" "$INSTDIR\pustakora-import-window.exe"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Pustakora"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PUSTAKORA_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUSTAKORA_PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pustakora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; SHA-256 of the file named in $0, as lower-case hex in $0; empty when it cannot be read.
Function un.Sha256OfFile
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  Push $8
  StrCpy $7 ""
  ; PROV_RSA_AES (24), CRYPT_VERIFYCONTEXT; CALG_SHA_256 (0x800C)
  System::Call 'advapi32::CryptAcquireContextW(*p .r1, p 0, p 0, i 24, i 0xF0000000) i .r2'
  ${If} $2 <> 0
    System::Call 'advapi32::CryptCreateHash(p r1, i 0x800C, p 0, i 0, *p .r3) i .r2'
    ${If} $2 <> 0
      ; GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING
      System::Call 'kernel32::CreateFileW(w r0, i 0x80000000, i 1, p 0, i 3, i 0, p 0) p .r4'
      ${If} $4 != -1
        System::Alloc 1048576
        Pop $5
        StrCpy $8 "ok"
        ${Do}
          System::Call 'kernel32::ReadFile(p r4, p r5, i 1048576, *i 0 r6, p 0) i .r2'
          ${If} $2 = 0
            StrCpy $8 ""
            ${Break}
          ${EndIf}
          ${If} $6 = 0
            ${Break}
          ${EndIf}
          System::Call 'advapi32::CryptHashData(p r3, p r5, i r6, i 0) i .r2'
          ${If} $2 = 0
            StrCpy $8 ""
            ${Break}
          ${EndIf}
        ${Loop}
        System::Call 'kernel32::CloseHandle(p r4)'
        ${If} $8 == "ok"
          ; HP_HASHVAL (2) into the first 32 bytes of the buffer
          System::Call 'advapi32::CryptGetHashParam(p r3, i 2, p r5, *i 32, i 0) i .r2'
          ${If} $2 <> 0
            StrCpy $6 0
            ${Do}
              IntPtrOp $4 $5 + $6
              System::Call '*$4(&i1 .r2)'
              IntOp $2 $2 & 0xFF
              IntFmt $2 "%02x" $2
              StrCpy $7 "$7$2"
              IntOp $6 $6 + 1
            ${LoopUntil} $6 = 32
          ${EndIf}
        ${EndIf}
        System::Free $5
      ${EndIf}
      System::Call 'advapi32::CryptDestroyHash(p r3)'
    ${EndIf}
    System::Call 'advapi32::CryptReleaseContext(p r1, i 0)'
  ${EndIf}
  StrCpy $0 $7
  Pop $8
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${UNFILES_NSH}"
  Delete "$SMPROGRAMS\Pustakora.lnk"
  ; Whether or not this installer brought the window: an earlier one may have.
  Delete "$SMPROGRAMS\Tambah terjemahan.lnk"
  Delete "$INSTDIR\uninstall.exe"

  ; The scripture file goes only if it is still, byte for byte, the one this installer brought:
  ; a file the user replaced or changed is theirs.
  StrCpy $0 "${PUSTAKORA_DATABASE_PATH}"
  Call un.Sha256OfFile
  ${If} $0 == "${SAMPLE_DB_SHA256}"
    Delete "${PUSTAKORA_DATABASE_PATH}"
  ${Else}
    DetailPrint "Kept ${PUSTAKORA_DATABASE_PATH}: it is not the file this installer brought."
  ${EndIf}
  ; Folders go only when empty: modules the user added stay.
  RMDir "$INSTDIR\mods.d"
  RMDir "${PUSTAKORA_DATABASE_DIR}"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
