// The script keywords that change the target system: COPY expands or copies one file from the
// distribution, OUTP writes the program's working directories into its INI file, IREG, WREG and
// EREG write and import the registration file and associate the drawing extension, FONT installs
// a TrueType font. Each runs inside the interpreter's line loop on the keyword's own line.
#pragma once
#include <windows.h>
#include <string>

// What a keyword leaves the line loop to do.
enum class LineOutcome {
  Next,    // go on with the next line
  Wait,    // return to the user; continue goes on with the next line
  Retry,   // return to the user; continue runs this line again
  End,     // end the INSTALL dialog with the result
};

// The keyword's line: from behind the keyword to its line end (the LF, or the text's end).
struct ScriptLine {
  char* Start;   // the line's first character
  char* End;     // its LF, or the NUL that ends the text
};

// Finds the quoted text behind the script cursor on the line: overwrites the closing quote with
// NUL and moves the cursor behind it. Null when the line holds no pair of quotes.
char* QuotedText(const ScriptLine& line);
// Expands the path token behind the script cursor on the line into output (kExpandedPathMax + 1
// bytes). False, with nothing changed, when no percent sign stands on the rest of the line.
bool PathToken(const ScriptLine& line, char* output);

LineOutcome KeywordCopy(HWND dialog, const ScriptLine& line);
LineOutcome KeywordOutp(HWND dialog);
LineOutcome KeywordIreg(HWND dialog, const ScriptLine& line);
LineOutcome KeywordWreg(const ScriptLine& line);
LineOutcome KeywordEreg(HWND dialog);
LineOutcome KeywordFont(const ScriptLine& line);

// A run that only records: with Record set, every keyword that would change the system (copies,
// INI and WIN.INI entries, the registration file and its import, fonts, directory creation,
// waits) reports what it would do, with its arguments, and does nothing. For tests of the
// script's parsing.
struct InstallDryRun {
  void (*Record)(const char* keyword, const std::string& a, const std::string& b, const std::string& c);
};
extern InstallDryRun InstallRecorder;
bool DryRunRecord(const char* keyword, const std::string& a = "", const std::string& b = "", const std::string& c = "");
