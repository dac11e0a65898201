// The script interpreter of the INSTALL dialog: keywords, waits, directories, displays, the disk
// check, the progress cylinder and the texts it keeps.
#include "installer/install_actions.h"
#include "installer/install_dialog.h"
#include "installer/install_directories.h"
#include "installer/install_ids.h"
#include "installer/install_program.h"
#include "installer/progress_cylinder.h"
#include "tests/installer/install_fakes.h"
#include "tests/installer/script_run.h"
#include "tests/support/dib.h"
#include <cstring>

namespace {

// Feeds small installation scripts to the interpreter and checks what they leave in InstallRun,
// InstallDirs and Installer, in the dialog and on disk. A run takes the script as text and, where
// a test needs one, a callback that plays the user: it gets the dialog and the number of the wait,
// counted from 1, and returns true to go on or false to give the run up. The state checked is
// global, so the fixture saves or clears it around each test. Scripts name their source files by
// %SetupPath%, the fixture's temporary folder unless a test sets another source.
struct Recorded {
  std::string Keyword, A, B, C;
};
std::vector<Recorded> Records;
void Record(const char* k, const std::string& a, const std::string& b, const std::string& c) {
  Records.push_back({k, a, b, c});
}

class InterpreterTest : public InstallTest {
 protected:
  // The base fixture goes first, so the directories and title saved here are the ones it leaves,
  // and TearDown puts exactly those back. InstallRun is only cleared: a status text or error flag
  // of an earlier test would otherwise satisfy an expectation here.
  void SetUp() override {
    InstallTest::SetUp();
    saved_ = InstallDirs;
    saved_title_ = std::string(Installer.Title);
    Installer.Title[0] = 0;   // no title yet, as before a script's TITL
    InstallRun = {};
    Records.clear();
    run_.SourceSet(dist_.Path());
  }
  // The recorder goes back to null, or a test after a dry run would still have its actions written
  // to Records.
  void TearDown() override {
    InstallRecorder.Record = nullptr;
    InstallDirs = saved_;
    snprintf(Installer.Title, sizeof Installer.Title, "%s", saved_title_.c_str());
  }
  // Hooks Record into the installer, so that the test can read from Records what the script's
  // actions were called with. It has to be called before the run; TearDown takes the hook out
  // again.
  void DryRun() { InstallRecorder.Record = Record; }
  TempDir dist_;
  ScriptRunner run_;
  InstallDirectories saved_;
  std::string saved_title_;
};

}  // namespace

// Only the first four characters of a line decide. "; BEEP" and "  BEEP" begin with other
// characters and are passed over like XXXX and the empty line, while TEXTTEXT counts as TEXT and
// NSYSTEM as NSYS. The second script ends its lines with a bare line feed, which must serve as
// well as CR LF.
TEST_F(InterpreterTest, KeywordsCountByFourLettersInAnyCase) {
  ScriptRun r = run_.Run(
      "nsys\r\n"
      "; BEEP in a comment\r\n"
      "  BEEP behind a blank\r\n"
      "XXXX\r\n"
      "\r\n"
      "Titl \"Erster Titel\"\r\n"
      "BEEPBEEP\r\n"
      "beep\r\n"
      "TEXTTEXT \"Status\"\r\n"
      "ENDE\r\n"
      "BEEP\r\n");
  EXPECT_TRUE(r.Ended);
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(r.Waits, 0);
  EXPECT_EQ(InstallRun.ProgramEnterable, 0);
  EXPECT_STREQ(Installer.Title, "Erster Titel");
  // The two beeps are those of BEEPBEEP, which counts once, and of the lower-case beep.
  EXPECT_EQ(InstallFake.MessageBeeps, 2) << "the lines behind ENDE do not run";
  EXPECT_STREQ(InstallRun.StatusText, "Status");
  r = run_.Run("NSYSTEM\nEnde\n");
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(InstallRun.ProgramEnterable, 0);
}

// Running off the end of the script is an orderly end, so Ended is true, but the result stays 0
// because only ENDE makes it 1. ENDX differs in the fourth letter and END is one letter short;
// neither may pass for ENDE.
TEST_F(InterpreterTest, AScriptWithoutEndeEndsWithZero) {
  for (const char* script : {"TEXT \"x\"\r\nBEEP\r\n", "", "ENDX\n", "END\n"}) {
    ScriptRun r = run_.Run(script);
    EXPECT_TRUE(r.Ended) << script;
    EXPECT_EQ(r.Result, 0) << script;
  }
}

// Gives each keyword a script of its own and counts the waits. A keyword that waits by mistake
// would hold up an installation, and one that fails to wait would rush past something the user has
// to read or fill in.
TEST_F(InterpreterTest, WhichKeywordsWait) {
  DryRun();
  FileWrite(dist_ / "show.txt", "Lies mich");
  struct Case {
    const char* Line;
    int Waits;
  } cases[] = {
      {"NSYS", 0}, {"TITL \"t\"", 0}, {"INIP", 1}, {"SYSP", 1}, {"ALLP", 1},
      {"OUTP", 0}, {"CHKP", 0}, {"COPY %SetupPath%a %SetupPath%b", 0}, {"BNDE", 0},
      {"DISK \"d\"", 0}, {"PERC 10", 0}, {"PRMT \"p\"", 1}, {"LABL \"l\"", 0}, {"TEXT \"t\"", 0},
      {"CFIL %SetupPath%show.txt", 1}, {"FILE %SetupPath%show.txt", 1}, {"BEEP", 0}, {"WAIT 10", 0},
      {"IREG %SetupPath%x.reg", 0}, {"WREG \"x\"", 0}, {"EREG", 0},
      {"FONT %SetupPath%a %SetupPath%b \"F\"", 0},
  };
  for (const Case& c : cases) {
    // The TEXT line behind the keyword proves that the run got past it: "danach" is in the status
    // only if the next line was really interpreted, whether or not there was a wait before it.
    ScriptRun r = run_.Run(std::string(c.Line) + "\r\nTEXT \"danach\"\r\nENDE\r\n");
    EXPECT_TRUE(r.Ended) << c.Line;
    EXPECT_EQ(r.Result, 1) << c.Line;
    EXPECT_EQ(r.Waits, c.Waits) << c.Line;
    EXPECT_STREQ(InstallRun.StatusText, "danach") << c.Line;
  }
}

// Follows the directories through three keywords: SYSP proposes the program directory and waits,
// ALLP takes what the field then holds, derives the working directories from it and waits, and
// CHKP takes those fields and creates the directories without a wait of its own. Hence two waits
// for three lines.
TEST_F(InterpreterTest, SysAllAndChkpProposeTakeAndCreateTheDirectories) {
  std::string target = dist_ / "Ziel\\Qorvanta";
  HWND dialog = nullptr;
  std::string proposed, system_dir;
  bool program_visible = false, others_hidden = false, others_shown = false;
  std::string fields[3];
  ScriptRun r = run_.Run("SYSP\r\nALLP\r\nCHKP\r\nENDE\r\n", [&](HWND d, int wait) {
    dialog = d;
    if (wait == 1) {
      proposed = ItemText(d, kIdProgramField);
      program_visible = ItemVisible(d, kIdProgramField) && ItemVisible(d, kIdProgramLabel);
      others_hidden = !ItemVisible(d, kIdGraphicField) && !ItemVisible(d, kIdSpareField);
      // Typed without a closing backslash; the directory stored is expected to have one, as file
      // names are put straight behind it.
      SetDlgItemTextA(d, kIdProgramField, target.c_str());
    } else if (wait == 2) {
      // The dialog as the user sees it with the working directories proposed.
      RECT rc;
      GetWindowRect(d, &rc);
      // The bitmap has the size of the whole window, frame and caption included, which is why the
      // picture is taken from GetWindowDC and not from the client area.
      TestDib shot(rc.right - rc.left, rc.bottom - rc.top);
      HDC dc = GetWindowDC(d);
      BitBlt(shot.Dc, 0, 0, shot.Width, shot.Height, dc, 0, 0, SRCCOPY);
      ReleaseDC(d, dc);
      shot.SaveBmp(ArtefactPath("installer_dialog.bmp"));
      // Guards against an empty shot: more than a quarter of the pixels must differ from white.
      EXPECT_GT(shot.CountNot(RGB(255, 255, 255)), shot.Width * shot.Height / 4);
      others_shown = ItemVisible(d, kIdParameterField) && ItemVisible(d, kIdGraphicField) &&
                     ItemVisible(d, kIdLibraryField) && ItemVisible(d, kIdLibraryLabel);
      // Relies on the ids of the parameter, graphic and library fields being consecutive in this
      // order.
      for (int i = 0; i < 3; ++i) fields[i] = ItemText(d, kIdParameterField + i);
      // Changed only after the fields were read, so that fields[2] still holds the proposal Biblio
      // while the run goes on with Biblio2.
      SetDlgItemTextA(d, kIdLibraryField, (dist_ / "Biblio2").c_str());
    }
    PressContinue(d);
    return true;
  });
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(r.Waits, 2);
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  // The proposal lies on the drive of Windows: the first two characters of C:\WINDOWS, for
  // instance, give C:\Programme\Qorvanta\.
  EXPECT_EQ(proposed, std::string(windows, 2) + "\\Programme\\Qorvanta\\");
  EXPECT_TRUE(program_visible);
  EXPECT_TRUE(others_hidden);
  EXPECT_TRUE(others_shown);
  char system[MAX_PATH];
  GetSystemDirectoryA(system, sizeof system);
  EXPECT_EQ(std::string(InstallDirs.System), std::string(system) + "\\");
  EXPECT_EQ(std::string(InstallDirs.Program), target + "\\");
  EXPECT_EQ(fields[0], target + "\\");
  EXPECT_EQ(fields[1], target + "\\Bilder\\");
  EXPECT_EQ(fields[2], target + "\\Biblio\\");
  EXPECT_EQ(std::string(InstallDirs.Library), dist_ / "Biblio2\\");
  EXPECT_TRUE(DirExists(target));
  EXPECT_TRUE(DirExists(target + "\\Bilder"));
  EXPECT_TRUE(DirExists(dist_ / "Biblio2"));
  EXPECT_FALSE(DirExists(target + "\\Biblio")) << "only what the fields say is created";
}

// A keyword that finds a bad directory waits on its own line and is run again at continue. The
// four waits are SYSP, ALLP refusing the program directory, ALLP once more with the working
// directories, and CHKP refusing the graphic directory; without errors there would be two.
TEST_F(InterpreterTest, ABadDirectoryKeepsTheLineWithTheFocusOnItsFieldUntilCorrected) {
  std::string good = dist_ / "Gut";
  std::string status_at_error, status_after_edit, focus_field;
  int error_shown_after_edit = -1;
  ScriptRun r = run_.Run("SYSP\r\nALLP\r\nCHKP\r\nENDE\r\n", [&](HWND d, int wait) {
    switch (wait) {
      case 1: SetDlgItemTextA(d, kIdProgramField, "Q:\\nirgends"); break;
      case 2:
        // ALLP failed and waits on its own line.
        status_at_error = ItemText(d, kIdStatusLine);
        if (GetFocus() == GetDlgItem(d, kIdProgramField)) focus_field = "program";
        SetDlgItemTextA(d, kIdProgramField, good.c_str());
        status_after_edit = ItemText(d, kIdStatusLine);
        error_shown_after_edit = InstallRun.ErrorShown;
        break;
      case 3: SetDlgItemTextA(d, kIdGraphicField, "Q:\\auch nicht"); break;
      case 4:
        if (GetFocus() == GetDlgItem(d, kIdGraphicField)) focus_field += ",graphic";
        SetDlgItemTextA(d, kIdGraphicField, (good + "\\Bilder").c_str());
        break;
    }
    PressContinue(d);
    return true;
  });
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(r.Waits, 4);
  EXPECT_EQ(status_at_error, "Ung\xFCltiges Verzeichnis");
  // A cleared status line holds a single blank, not an empty text.
  EXPECT_EQ(status_after_edit, " ") << "editing a field clears the error";
  EXPECT_EQ(error_shown_after_edit, 0);
  EXPECT_EQ(focus_field, "program,graphic");
  EXPECT_EQ(std::string(InstallDirs.Graphic), good + "\\Bilder\\");
  EXPECT_TRUE(DirExists(good + "\\Bilder"));
}

TEST_F(InterpreterTest, ADirectoryFieldOfTooManyCharactersIsRefusedNotOverrun) {
  // 127 characters fill the field's record and leave no room for the backslash; more are not
  // taken at all.
  for (size_t n : {127u, 300u}) {
    std::string typed = "C:\\" + std::string(n - 3, 'v');
    std::string status;
    ScriptRun r = run_.Run("SYSP\r\nALLP\r\nENDE\r\n", [&](HWND d, int wait) {
      if (wait == 1) SetDlgItemTextA(d, kIdProgramField, typed.c_str());
      if (wait == 2) {
        status = ItemText(d, kIdStatusLine);
        // The line would refuse the same text at each continue, so the run is given up here; that
        // is why Ended is false below.
        return false;
      }
      PressContinue(d);
      return true;
    });
    EXPECT_FALSE(r.Ended) << n;
    EXPECT_EQ(status, "Ung\xFCltiges Verzeichnis") << n;
    EXPECT_EQ(strlen(InstallDirs.Program), 127u) << n;
    EXPECT_EQ(std::string(InstallDirs.Program), typed.substr(0, 127)) << n;
  }
}

// INIP replaces the questions of SYSP and ALLP by fixed directories on C: and clears Asking. The
// parameter directory is the program directory itself, so four entries of InstallDirs hold three
// different paths, and three records are expected.
TEST_F(InterpreterTest, InipFixesTheStandardDirectoriesAndStopsAsking) {
  DryRun();
  ScriptRun r = run_.Run("INIP\r\nENDE\r\n");
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(r.Waits, 1);
  EXPECT_STREQ(InstallDirs.Program, "C:\\Programme\\Qorvanta\\");
  EXPECT_STREQ(InstallDirs.Parameter, "C:\\Programme\\Qorvanta\\");
  EXPECT_STREQ(InstallDirs.Graphic, "C:\\Programme\\Qorvanta\\Bilder\\");
  EXPECT_STREQ(InstallDirs.Library, "C:\\Programme\\Qorvanta\\Biblio\\");
  EXPECT_EQ(InstallRun.Asking, 0);
  ASSERT_EQ(Records.size(), 3u);
  EXPECT_EQ(Records[0].A, "C:\\Programme\\Qorvanta\\");
  EXPECT_EQ(Records[2].A, "C:\\Programme\\Qorvanta\\Biblio\\");
  EXPECT_FALSE(ItemVisible(run_.Dialog(), kIdProgramField));
}

TEST_F(InterpreterTest, TitleTextAndPromptShowInCaptionsAndStatusLine) {
  std::string caption, backdrop, status;
  // The texts are read while PRMT waits, with the dialog still open. TITL must reach both the
  // dialog's caption and the backdrop, which is the dialog's owner.
  ScriptRun r = run_.Run("TITL \"Qorvanta 3.0 Installation\"\r\nPRMT \"Weiter?\"\r\nENDE\r\n", [&](HWND d, int) {
    char t[256];
    GetWindowTextA(d, t, sizeof t);
    caption = t;
    GetWindowTextA(run_.Owner(), t, sizeof t);
    backdrop = t;
    status = ItemText(d, kIdStatusLine);
    PressContinue(d);
    return true;
  });
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(caption, "Qorvanta 3.0 Installation");
  EXPECT_EQ(backdrop, "Qorvanta 3.0 Installation");
  EXPECT_EQ(status, "Weiter?");
  EXPECT_EQ(InstallFake.MessageBeeps, 1) << "PRMT beeps";
}

// The waits are FILE, CFIL and PRMT in turn. Each display is looked at during its own wait, and
// its disappearance during the next one, since it is the continue that hides it.
TEST_F(InterpreterTest, DisplaysShowTheFileUntilTheNextContinue) {
  FileWrite(dist_ / "liesmich.txt", "Willkommen\r\nbei Qorvanta");
  struct Seen {
    bool Left, Centred;
    std::string Text;
  } seen[2] = {};
  bool hidden_after = false;
  ScriptRun r = run_.Run("FILE %SetupPath%liesmich.txt\r\nCFIL %SetupPath%liesmich.txt\r\nPRMT \"p\"\r\nENDE\r\n",
                         [&](HWND d, int wait) {
                           if (wait <= 2) {
                             seen[wait - 1] = {ItemVisible(d, kIdTextDisplay), ItemVisible(d, kIdCenteredDisplay),
                                               ItemText(d, wait == 1 ? kIdTextDisplay : kIdCenteredDisplay)};
                           } else {
                             hidden_after = !ItemVisible(d, kIdTextDisplay) && !ItemVisible(d, kIdCenteredDisplay);
                           }
                           PressContinue(d);
                           return true;
                         });
  EXPECT_EQ(r.Result, 1);
  EXPECT_TRUE(seen[0].Left);
  EXPECT_FALSE(seen[0].Centred);
  EXPECT_EQ(seen[0].Text, "Willkommen\r\nbei Qorvanta");
  EXPECT_TRUE(seen[1].Centred);
  EXPECT_FALSE(seen[1].Left) << "the next continue hid the first display";
  EXPECT_TRUE(hidden_after);
  // A missing file: error 10, the display stays hidden, the run goes on at continue.
  std::string status;
  // The error does not spoil the result: FILE waits with the message in the status line, and after
  // continue ENDE still gives 1.
  r = run_.Run("FILE %SetupPath%fehlt.txt\r\nENDE\r\n", [&](HWND d, int) {
    status = ItemText(d, kIdStatusLine);
    EXPECT_FALSE(ItemVisible(d, kIdTextDisplay));
    PressContinue(d);
    return true;
  });
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(status, "Fehler bei Quell-Datei");
}

// The swap is looked at while PRMT waits behind BNDE. The run must still go on from there to ENDE,
// although the usual continue button is hidden.
TEST_F(InterpreterTest, BndeSwapsContinueForFinishAndRemovesCancel) {
  bool swapped = false;
  ScriptRun r = run_.Run("BNDE\r\nPRMT \"fertig\"\r\nENDE\r\n", [&](HWND d, int) {
    swapped = !ItemVisible(d, kIdContinue) && ItemVisible(d, kIdFinish) && !ItemVisible(d, kIdCancel);
    PressContinue(d);
    return true;
  });
  EXPECT_TRUE(swapped);
  EXPECT_EQ(r.Result, 1);
}

// ENDE has not been reached when the user cancels, so the result is still 0. Ended is true all the
// same: the dialog closed by itself, unlike a run given up by returning false.
TEST_F(InterpreterTest, CancelEndsWithTheResultSoFar) {
  ScriptRun r = run_.Run("PRMT \"p\"\r\nENDE\r\n", [&](HWND d, int) {
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(kIdCancel, BN_CLICKED), 0);
    return true;
  });
  EXPECT_TRUE(r.Ended);
  EXPECT_EQ(r.Result, 0);
}

// The time is measured on InstallFake.Ticks, with 100 ms allowed beyond the 2500 asked for. A
// missing number or one that is no number counts as no wait, like -1, which as an unsigned tick
// count would mean more than 49 days.
TEST_F(InterpreterTest, WaitWaitsOnTheTickCountAndANegativeTimeNotAtAll) {
  DWORD before = InstallFake.Ticks;
  run_.Run("WAIT 2500\r\nENDE\r\n");
  EXPECT_GE(InstallFake.Ticks - before, 2500u);
  EXPECT_LE(InstallFake.Ticks - before, 2600u);
  before = InstallFake.Ticks;
  ScriptRun r = run_.Run("WAIT -1\r\nWAIT\r\nWAIT x\r\nENDE\r\n");
  EXPECT_EQ(r.Result, 1);
  EXPECT_LE(InstallFake.Ticks - before, 100u);
}

// A search for the quote that ran past the line's end would make "der Text" the title and give
// LABL an argument from further down. Both must stay empty, and a COPY without usable arguments
// must not stop the script. TEXT shows its placeholder as written, without replacing it.
TEST_F(InterpreterTest, ArgumentsAreTakenFromTheKeywordsOwnLineOnly) {
  // The TITL line lacks its quote: the next line's quotes stay that line's own.
  ScriptRun r = run_.Run("TITL ohne Anfuehrung\r\nTEXT \"der Text\"\r\nLABL\r\nCOPY kein Platzhalter\r\n"
                         "TEXT \"%SetupPath%\"\r\nENDE\r\n");
  EXPECT_EQ(r.Result, 1);
  EXPECT_STREQ(Installer.Title, "");
  EXPECT_STREQ(InstallRun.StatusText, "%SetupPath%");
  EXPECT_STREQ(InstallRun.LabelFile, "");
}

// Each record keeps one place for the closing zero: 300 characters of title become 255, 40 of
// label 15 and 2000 of status 1023.
TEST_F(InterpreterTest, LongTextsAreCutToTheirRecords) {
  std::string title(300, 't'), label(40, 'l'), status(2000, 's');
  ScriptRun r = run_.Run("TITL \"" + title + "\"\r\nLABL \"" + label + "\"\r\nTEXT \"" + status + "\"\r\nENDE\r\n");
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(std::string(Installer.Title), title.substr(0, 255));
  EXPECT_EQ(std::string(InstallRun.LabelFile), label.substr(0, 15));
  EXPECT_EQ(std::string(InstallRun.StatusText), status.substr(0, 1023));
  EXPECT_EQ(ItemText(run_.Dialog(), kIdStatusLine), status.substr(0, 1023));
}

// The disk check reads the label file of drive A:, a folder of the test prefix.
TEST_F(InterpreterTest, DiskAsksUntilTheLabelMatches) {
  std::string label = "A:\\QVLABEL.TXT";
  // A label file left by an earlier run could match at once, and the first prompt would never
  // come.
  DeleteFileA(label.c_str());
  run_.SourceSet("A:\\");
  std::vector<std::string> statuses;
  int beeps_at_second = -1;
  ScriptRun r = run_.Run("LABL \"QVLABEL.TXT\"\r\nDISK \"Diskette 2\"\r\nTEXT \"weiter\"\r\nENDE\r\n", [&](HWND d, int wait) {
    statuses.push_back(ItemText(d, kIdStatusLine));
    // The wrong disk comes first: the comparison fails, error 6 beeps, and the same prompt returns
    // as wait 2. The right label then differs in case and has a second line behind it, so the
    // match must ignore case and read the first line only.
    if (wait == 1) FileWrite(label, "Diskette 1\r\n");
    if (wait == 2) {
      beeps_at_second = InstallFake.MessageBeeps;
      FileWrite(label, "DISKETTE 2\r\nmehr");
    }
    PressContinue(d);
    return true;
  });
  EXPECT_EQ(r.Result, 1);
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0], "Bitte legen Sie die Diskette 2 in Laufwerk A:\\") << "no label file reads ----";
  EXPECT_EQ(statuses[1], statuses[0]);
  EXPECT_EQ(beeps_at_second, 1) << "error 6 flashed before the second prompt";
  EXPECT_STREQ(InstallRun.StatusText, "weiter");
  DeleteFileA(label.c_str());
  // From a hard disk there is no check at all.
  run_.SourceSet(dist_.Path());
  r = run_.Run("LABL \"QVLABEL.TXT\"\r\nDISK \"Diskette 2\"\r\nENDE\r\n");
  EXPECT_EQ(r.Waits, 0);
  EXPECT_EQ(r.Result, 1);
  // A disk name longer than its record is cut, never written past it.
  run_.SourceSet("A:\\");
  std::string disk(2000, 'd');
  // No label can match this name, so the first wait ends the run. The prompt built around the name
  // is longer still, and the status line is cut to 1023 characters as a whole.
  r = run_.Run("DISK \"" + disk + "\"\r\nENDE\r\n", [](HWND, int) { return false; });
  EXPECT_EQ(std::string(InstallRun.DiskName), disk.substr(0, 1023));
  EXPECT_EQ(ItemText(run_.Dialog(), kIdStatusLine).size(), 1023u);
  DeleteFileA("A:\\INSTALL.CTL");
}

// A row stands for two percent, and p percent reaches up to row 49 - p/2: 50 gives 24, 60 gives 19
// and 100 gives -1. PERC toggles only the rows between the last percentage and a higher new one.
// After 50 and 30, the step to 60 toggles rows 19 to 33: 24 to 33 go out, 19 to 23 come on. Values
// above 100 count as 100.
TEST_F(InterpreterTest, TheCylinderFillsByXorRows) {
  // The rows filled (from the base, row 48 is the lowest) after each PERC, as the cylinder shows
  // them inside the tube.
  std::vector<std::vector<int>> filled;
  std::vector<std::string> percent;
  // The first prompt lets the new dialog paint itself before the cylinder is drawn.
  ScriptRun r = run_.Run("PRMT \"\"\r\nPERC 0\r\nPRMT \"\"\r\nPERC 50\r\nPRMT \"\"\r\nPERC 30\r\nPRMT \"\"\r\nPERC 60\r\nPRMT \"\"\r\n"
                         "PERC 150\r\nPRMT \"\"\r\nPERC -70\r\nPRMT \"\"\r\nENDE\r\n",
                         [&](HWND d, int wait) {
                           if (wait == 1) {
                             PressContinue(d);
                             return true;
                           }
                           HWND c = GetDlgItem(d, kIdCylinder);
                           RECT rc;
                           GetClientRect(c, &rc);
                           TestDib dib(rc.right, rc.bottom);
                           HDC dc = GetDC(c);
                           BitBlt(dib.Dc, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
                           ReleaseDC(c, dc);
                           std::vector<int> rows;
                           // Starts one row above the highest that 100 % may fill, so that a row
                           // too many would be found.
                           for (int row = -2; row <= 48; ++row) {
                             int y = Cylinder.Y0 + row + 17;
                             int yellow = 0;
                             // Counts the 11 pixels from X0 + 10 to X0 + 20. A row is either
                             // filled across all of them or not at all; anything between fails.
                             for (int x = Cylinder.X0 + 10; x <= Cylinder.X0 + 20; ++x) yellow += dib.Pixel(x, y) == RGB(0, 0, 255);
                             if (yellow == 11) rows.push_back(row);
                             EXPECT_TRUE(yellow == 0 || yellow == 11) << row;
                             EXPECT_NE(dib.Pixel(Cylinder.X0 + 21, y), RGB(0, 0, 255)) << "the end point stays out";
                           }
                           filled.push_back(rows);
                           percent.push_back(ItemText(d, kIdPercent));
                           PressContinue(d);
                           return true;
                         });
  EXPECT_EQ(r.Result, 1);
  auto range = [](int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  };
  // Seven prompts wait, but the first is skipped above, which leaves one entry for each PERC.
  ASSERT_EQ(filled.size(), 6u);
  EXPECT_EQ(filled[0], std::vector<int>{});
  EXPECT_EQ(filled[1], range(24, 48));
  EXPECT_EQ(filled[2], range(24, 48)) << "30 after 50 draws nothing";
  std::vector<int> after60 = range(19, 23);
  for (int i : range(34, 48)) after60.push_back(i);
  EXPECT_EQ(filled[3], after60) << "the rows from 30 % up to 60 % toggle again";
  std::vector<int> after100 = range(-1, 23);
  for (int i : range(34, 48)) after100.push_back(i);
  EXPECT_EQ(filled[4], after100);
  EXPECT_EQ(filled[5], std::vector<int>{}) << "a negative percentage empties the cylinder like 0";
  // The text follows each PERC, even the 30 that draws nothing, and shows the limited value: 100
  // for 150 and 0 for -70.
  EXPECT_EQ(percent, (std::vector<std::string>{"   0 % ", " 50 %  ", " 30 %  ", " 60 %  ", "100 %  ", "   0 % "}));
  // The picture sits in the control as placed.
  RECT rc = Cylinder.Client;
  // A quarter of the spare width lies to the left, and the height is centred less one pixel, in
  // whole numbers. A client area of 131 by 173 at 0,0 would give X0 = 25 and Y0 = 49.
  EXPECT_EQ(Cylinder.X0, rc.left + (rc.right - rc.left - 31) / 4);
  EXPECT_EQ(Cylinder.Y0, rc.top + (rc.bottom - rc.top - 73) / 2 - 1);
}
