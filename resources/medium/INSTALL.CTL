; Qorvanta 3.0: the control script of the installation medium.
; scripts/medium.sh lays the medium out: this script, install.exe, and the compressed files
; named here (the last character of each name replaced by "_").
TITL "Qorvanta 3.0 Installation"
SYSP
ALLP
CHKP
TEXT "Die Programmdateien werden kopiert"
PERC 0
COPY %SetupPath%QORVANTA.EX_ %SystemPath%Qorvanta.exe
PERC 60
COPY %SetupPath%KURZDOKU.RT_ %SystemPath%KurzDoku.rtf
PERC 65
TEXT "Die Beispielzeichnungen werden kopiert"
COPY %SetupPath%BENZOL.QV_ %GraphicPath%Benzol.qvz
COPY %SetupPath%CHINOLIN.QV_ %GraphicPath%Chinolin.qvz
PERC 75
TEXT "Die Einstellungen werden geschrieben"
OUTP
IREG %SystemPath%Qorvanta.reg
WREG "REGEDIT"
WREG "HKEY_CLASSES_ROOT\.qvz = Qorvanta_2"
WREG "HKEY_CLASSES_ROOT\Qorvanta_2 = Qorvanta Zeichnung"
WREG "HKEY_CLASSES_ROOT\Qorvanta_2\protocol\StdFileEditing\server = %SystemPath%Qorvanta.exe"
WREG "HKEY_CLASSES_ROOT\Qorvanta_2\protocol\StdFileEditing\verb\0 = Bearbeiten"
WREG "HKEY_CLASSES_ROOT\Qorvanta_2\shell\open\command = %SystemPath%Qorvanta.exe###"
EREG
PERC 85
; The symbol font of the second label fonts goes into the Windows fonts folder, where the
; system finds it at every start, and is added to the running session at once.
COPY %SetupPath%CHEMISTR.TT_ %WinSysPath%..\Fonts\Chemistry.ttf
FONT %WinSysPath%..\Fonts\Chemistry.ttf %WinSysPath%Chemistry.fot "Chemistry (TrueType)"
PERC 100
BNDE
PRMT "Die Installation ist abgeschlossen"
ENDE
