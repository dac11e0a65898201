// The settings file: value forms and token rules, every section and key in its order with the
// built-in values, and the round trip through the platform's profile functions.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "files/document_state.h"
#include "files/paths.h"
#include "files/settings_format.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "core/app_state.h"
#include "tests/files/temp_folder.h"
#include "tests/support/dib.h"
#include "tests/support/ui_fakes.h"

namespace {

class SettingsFile : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ParameterSetsInit();
    LooseSettingsInit();
    ParameterShadows.ImportExportParameters = ImportExportParametersAtStart;
    memcpy(palette_, ColorPalette, sizeof palette_);
    paths_ = Paths;
    SystemParameters.Beep = 1;
    UseFile("s.ini");
  }
  void TearDown() override {
    memcpy(ColorPalette, palette_, sizeof palette_);
    Paths = paths_;
    FileSelection = FileSelectionRecord{};
    ParameterSetsInit();
    LooseSettingsInit();
    BetaTestMode = 0;
    CommentBufferFree();
  }
  // Makes name in the test's folder the settings file.
  void UseFile(const char* name) {
    snprintf(FileSelection.Directory, sizeof FileSelection.Directory, "%s\\", folder_.Path().c_str());
    strcpy(FileSelection.FileName, name);
    strcpy(FileSelection.FullPath, folder_.File(name).c_str());
  }
  // Gives the settings file exactly this text (profile cache flushed first).
  void FileText(const std::string& text) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, FileSelection.FullPath);
    folder_.Write(FileSelection.FileName, text);
  }
  size_t Signals() const { return UiFake.Beeps.size(); }
  const SettingsTarget At = SettingsSelected();   // the value forms on the settings file
  TempFolder folder_;
  COLORREF palette_[176];
  PathsRecord paths_;
};

TEST_F(SettingsFile, RealsAreWrittenWithAtLeastOneDecimal) {
  struct { double value; const char* text; } cases[] = {
      {8, "8.0"}, {0.4, "0.4"}, {3.5277, "3.528"}, {-0.0001, "-0.0"}, {0, "0.0"}, {100.5, "100.5"},
      {-12.25, "-12.25"}, {1e11, "100000000000.0"},
  };
  for (auto& c : cases) {
    char text[64];
    SettingsFloatText(c.value, text, sizeof text);
    EXPECT_STREQ(c.text, text) << c.value;
  }
}

size_t FieldBytes(const ParameterField& f);

// Each value is read whole: a token between blanks is wholly one number of its kind or none, and
// an exponent belongs to its number.
TEST_F(SettingsFile, NumbersFollowTheTokenRule) {
  struct Case {
    const char* text; int n; int integers;
    int refused; const char* got;   // per value: 'v' read, '-' kept
    double first, second;
  } cases[] = {
      {"700 700", 4, 1, 0, "vv--", 700, 700},
      {"700\t700 ", 2, 1, 1, "--", 0, 0},    // a tab inside a value is no blank between numbers
      {"\t700 700\t", 2, 1, 0, "vv", 700, 700},
      {"1.5 abc", 1, 0, 1, "v", 1.5, 0},     // a word after the numbers counts
      {"700 700;", 4, 1, 1, "v---", 700, 0},
      {"12.7", 1, 1, 1, "-", 0, 0},          // no integer
      {"abc", 1, 1, 1, "-", 0, 0},
      {"-", 1, 1, 1, "-", 0, 0},
      {"1,5", 2, 0, 1, "--", 0, 0},          // a decimal comma: no number
      {"1.5abc", 1, 2, 1, "-", 0, 0},        // trailing text
      {"6\x13" "5", 1, 2, 1, "-", 0, 0},     // a control byte among the digits
      {"- 4", 2, 1, 1, "-v", 0, 4},
      {"1e1 2e0 3.5 4.5E0", 4, 2, 0, "vvvv", 10, 2},   // four numbers, 10, 2, 3.5 and 4.5
      {"2.5e1x 3", 2, 0, 1, "-v", 0, 3},
      {"1 2 3 4 5", 2, 1, 0, "vv", 1, 2},    // values beyond n are not read
      // A real is a finite decimal number; anything else strtod takes is no number.
      {"nan", 1, 0, 1, "-", 0, 0},
      {"inf 2", 2, 0, 1, "-v", 0, 2},
      {"-Infinity 2", 2, 0, 1, "-v", 0, 2},
      {"0x1p3 2", 2, 0, 1, "-v", 0, 2},
      {"0x10 2", 2, 0, 1, "-v", 0, 2},
      {"1e999 2", 2, 0, 1, "-v", 0, 2},
      {"1e39 2", 2, 2, 1, "-v", 0, 2},      // no float
      {"99999999999", 1, 1, 1, "-", 0, 0},  // beyond the conversion's 32 bits
  };
  for (auto& c : cases) {
    double values[8] = {};
    bool present[8];
    EXPECT_EQ(c.refused, SettingsNumbersParse(c.text, c.n, c.integers, values, present)) << c.text;
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(c.got[i] == 'v', present[i]) << c.text << " value " << i;
    EXPECT_EQ(c.first, present[0] ? values[0] : 0) << c.text;
    EXPECT_EQ(c.second, c.n > 1 && present[1] ? values[1] : 0) << c.text;
  }
}

// A settings file whose values are not wholly numbers, or lie beyond what the program's dialog or
// command for them can produce, or where none, what keeps every computation working: each such key
// keeps every field it has, the others are taken, and the read names each refused key once with
// the range it must lie in, with no tone. The bounds themselves are taken.
TEST_F(SettingsFile, AValueIsTakenOnlyWholeAndWithinWhatTheProgramProduces) {
  struct Case {
    const char* Section;
    const char* Key;
    const char* Text;
    const char* Told;   // the refusal's line, null when taken
  } cases[] = {
      {"Import/ExportParameters", "Ang_to_mm", "1e30", "Ang_to_mm (-2000000 <-> 2000000)"},
      {"Import/ExportParameters", "Ang_to_mm", "1e-7", nullptr},
      {"Import/ExportParameters", "Ang_to_mm", "1,5", "Ang_to_mm (-2000000 <-> 2000000)"},
      {"Import/ExportParameters", "Ang_to_mm", "1.5abc", "Ang_to_mm (-2000000 <-> 2000000)"},
      {"Import/ExportParameters", "Ang_to_mm", "6\x13" "5", "Ang_to_mm (-2000000 <-> 2000000)"},
      {"Import/ExportParameters", "Ang_to_mm", "100", nullptr},
      {"Import/ExportParameters", "Ang_to_mm", "1.5e1", nullptr},
      {"PrintParameters", "x-Shift", "-5000", nullptr},
      {"PrintParameters", "x-Shift", "-3e6", "x-Shift (-2000000 <-> 2000000)"},
      {"PrintParameters", "x-Shift", "-1000", nullptr},
      {"PrintParameters", "Faktor", "0", nullptr},
      {"BondParameters", "Double", "1000", nullptr},
      {"BondParameters", "Double", "2000000.05", nullptr},   // the float of 2,000,000
      {"BondParameters", "Double", "2000000.1", "Double (-2000000 <-> 2000000)"},   // the float above it
      {"BondParameters", "Double", "2000200", "Double (-2000000 <-> 2000000)"},
      {"BondParameters", "Double", "0.01", nullptr},
      {"GridParameters", "x-0-position", "1e7", "x-0-position (-2000000 <-> 2000000)"},
      {"ColorParameters", "X_Calibration", "1e-30", "X_Calibration (0 oder 0.1 <-> 1000)"},
      {"ColorParameters", "X_Calibration", "0", nullptr},
      {"ColorParameters", "X_Calibration", "3.78", nullptr},
      {"FontParameters", "Height", "1e1 2e0 3.5 4.5E0", nullptr},
      {"FontParameters", "Weight", "700 700;", "Weight (-32768 <-> 32767)"},
      {"FontParameters", "Weight", "70000", "Weight (-32768 <-> 32767)"},
      {"FontParameters", "Weight", "5000", nullptr},
      {"FontParameters", "Width Relation", "0 100", "Width Relation (1 <-> 255)"},
      {"GraphicParameters", "Ends", "12.7", "Ends (-32768 <-> 32767)"},
      {"GraphicParameters", "LineType", "7", nullptr},
      {"GraphicParameters", "LineType", "40000", "LineType (-32768 <-> 32767)"},
      {"PrintParameters", "ShadowColor", "300 20 10", "ShadowColor (0 <-> 255)"},
      {"PrintParameters", "HighlightColor", "10 20", "HighlightColor (0 <-> 255)"},
      {"PrintParameters", "Background Colors", "1,5", "Background Colors (-32768 <-> 32767)"},
      {"SystemParameters", "Unit", "3", "Unit (0 <-> 2)"},
      {"SystemParameters", "RotationFactor", "0", "RotationFactor (0.001 <-> 1000)"},
      {"SystemParameters", "RotationFactor", "2.5", nullptr},
      {"SystemParameters", "DepthCueing", "70 50 150 50", "DepthCueing (0 <-> 100)"},
      {"SystemParameters", "RotationSkips", "-1", "RotationSkips (0 <-> 1000)"},
      {"Import/ExportParameters", "Persp_Werte", "50 1000", "Persp_Werte (1 <-> 999)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Key << "=" << c.Text);
    ParameterSetsInit();
    LooseSettingsInit();
    ParameterShadows.ImportExportParameters = ImportExportParametersAtStart;
    // The bytes of the key's field in its set's file copy, or the loose settings.
    auto field = [&]() {
      for (const ParameterSetInfo& info : ParameterSetTable)
        for (int f = 0; f < info.FieldCount; ++f)
          if (!strcmp(info.Section, c.Section) && !strcmp(info.Fields[f].Key, c.Key))
            return std::string((const char*)info.Shadow + info.Fields[f].Offset, FieldBytes(info.Fields[f]));
      return std::string((const char*)&RotationFactor, 4) + std::string((const char*)DepthCueing, 16) +
             std::string((const char*)&RotationSkips, 2);
    };
    const std::string before = field();
    FileText(std::string("[") + c.Section + "]\r\n" + c.Key + "=" + c.Text + "\r\n");
    UiFake.Beeps.clear();
    ASSERT_EQ(1, SettingsFileIO(0, 0, 0));
    EXPECT_EQ(SettingsRefusalsText(ParamGroupsAll), c.Told ? std::string("\n") + c.Told : std::string());
    EXPECT_EQ(field() == before, c.Told != nullptr) << "kept when refused, else taken";
    EXPECT_EQ(0u, Signals());
  }
  // The four numbers of a height with exponents.
  FileText("[FontParameters]\r\nHeight=1e1 2e0 3.5 4.5E0\r\n");
  ASSERT_EQ(1, SettingsFileIO(0, 0, 0));
  const float* h = ParameterShadows.FontParameters.Height;
  EXPECT_EQ(h[0], 10.0f);
  EXPECT_EQ(h[1], 2.0f);
  EXPECT_EQ(h[2], 3.5f);
  EXPECT_EQ(h[3], 4.5f);
  // Several keys refused in one read: each named once, in the file's order of the sets.
  FileText("[BondParameters]\r\nDouble=3e6\r\nTriple=abc\r\n[PrintParameters]\r\nx-Shift=-5e6\r\n");
  ASSERT_EQ(1, SettingsFileIO(0, 0, 0));
  EXPECT_EQ(SettingsRefusalsText(ParamGroupsAll),
            "\nDouble (-2000000 <-> 2000000)\nTriple (-2000000 <-> 2000000)\nx-Shift (-2000000 <-> 2000000)");
  EXPECT_EQ(SettingsRefusalsText(ParamGroupPrint), "\nx-Shift (-2000000 <-> 2000000)");
}

TEST_F(SettingsFile, FontFormsKeepFacesWithBlanks) {
  FileText(
      "[F]\r\nA=-20 0 0 0 400 1 0 0 0 3 2 1 18 Times New Roman\r\n"
      "B=-20 0 0 0 400 1 0 0 0 3 2 1 18 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijkl\r\n"
      "C=-16 5 x\r\nD=34 Courier New\r\nE=oops\r\n"
      "G=-20 0 0 0 400 1 0 0 0 3 2 1 18 Arial\r\nH=2 Arial\r\n");
  // A face read over a longer one leaves zeros behind it: the fields travel whole into drawings.
  auto zeros_behind = [](const char* field) {
    size_t n = strlen(field);
    return std::string(field + n, field + 32) == std::string(32 - n, '\0');
  };
  LOGFONTA font = FontParametersDefault.LogFontAtom1;
  IniLogFont(At, "F", "A", &font, 0);
  EXPECT_EQ(-20, font.lfHeight);
  EXPECT_EQ(1, font.lfItalic);
  EXPECT_EQ(18, font.lfPitchAndFamily);
  EXPECT_STREQ("Times New Roman", font.lfFaceName);
  IniLogFont(At, "F", "B", &font, 0);
  EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", font.lfFaceName);
  SettingsRefusalsClear();
  IniLogFont(At, "F", "C", &font, 0);   // not 13 whole numbers: nothing taken
  EXPECT_EQ(-20, font.lfHeight);
  EXPECT_EQ(0, font.lfWidth);
  EXPECT_EQ(400, font.lfWeight);
  EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", font.lfFaceName);
  FontFaceRecord face = FontParametersDefault.FontNameAtom1;
  IniFontName(At, "F", "D", &face, 0);
  EXPECT_EQ(34, face.PitchAndFamily);
  EXPECT_STREQ("Courier New", face.FaceName);
  IniFontName(At, "F", "E", &face, 0);
  EXPECT_STREQ("Courier New", face.FaceName);
  IniLogFont(At, "F", "G", &font, 0);
  EXPECT_STREQ("Arial", font.lfFaceName);
  EXPECT_TRUE(zeros_behind(font.lfFaceName));
  IniFontName(At, "F", "H", &face, 0);
  EXPECT_STREQ("Arial", face.FaceName);
  EXPECT_TRUE(zeros_behind(face.FaceName));
  EXPECT_EQ(0u, Signals());   // the font forms never signal
  EXPECT_EQ(SettingsRefusalsText(ParamGroupsAll), "\nC (13 ganze Zahlen und ein Name)\nE (0 <-> 255 und ein Name)");
  // A number with a decimal comma or text after its digits, or a byte beyond 255: nothing taken.
  FileText("[F]\r\nA=-20 0 0 0 400 1 0 0 0 3 2 1 18x Arial\r\nB=-20 0 0 0 400 1,5 0 0 0 3 2 1 18 Arial\r\n"
           "C=-20 0 0 0 400 1 0 0 0 3 2 1 300 Arial\r\nD=300 Arial\r\n");
  SettingsRefusalsClear();
  for (const char* key : {"A", "B", "C"}) IniLogFont(At, "F", key, &font, 0);
  IniFontName(At, "F", "D", &face, 0);
  EXPECT_STREQ("Arial", font.lfFaceName);
  EXPECT_EQ(18, font.lfPitchAndFamily);
  EXPECT_EQ(2, face.PitchAndFamily);
  EXPECT_EQ(SettingsRefusalsText(ParamGroupsAll), "\nA (13 ganze Zahlen und ein Name)\nB (13 ganze Zahlen und ein Name)"
                                                  "\nC (13 ganze Zahlen und ein Name)\nD (0 <-> 255 und ein Name)");
}

TEST_F(SettingsFile, BuiltInsWriteTheGoldenFile) {
  strcpy(Paths.GraphicPath, "D:\\Zeichnungen");
  strcpy(Paths.LibraryPath, "D:\\Bibliothek");
  strcpy(Paths.TemplatePath, "D:\\Templates");
  strcpy(Paths.SymbolPath, "C:\\Qorvanta");
  strcpy(Paths.CatalogPath, "D:\\Zeichnungen");
  strcpy(Paths.SubstPath, "C:\\Qorvanta");
  ASSERT_EQ(1, CommentBufferCreate());
  CommentBufferSet("Voreinstellungen");
  EXPECT_EQ(1, SettingsFileIO(1, 0, 0));
  std::string written = TempFolder::Read(FileSelection.FullPath);
  std::string golden = TempFolder::Read(QV_TEST_DATA "\\settings_builtin.ini");
  EXPECT_EQ(golden, written);
  if (written != golden) {
    HANDLE h = CreateFileA(ArtefactPath("settings_builtin.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done;
    WriteFile(h, written.data(), (DWORD)written.size(), &done, nullptr);
    CloseHandle(h);
  }
}

// Fills every keyed field of every set copy with values of its own, different from the built-ins.
void KeyedFieldsFill() {
  int serial = 1;
  for (const ParameterSetInfo& info : ParameterSetTable) {
    uint8_t* set = (uint8_t*)info.Shadow;
    for (int f = 0; f < info.FieldCount; ++f) {
      const ParameterField& field = info.Fields[f];
      void* at = set + field.Offset;
      for (int i = 0; i < field.Count; ++i, ++serial) {
        switch (field.Form) {
          // Integers of their own within the range of their field.
          case FormInt16Array:
            ((int16_t*)at)[i] = (int16_t)(field.Lower + (serial * 37) % (int)(field.Upper - field.Lower + 1));
            break;
          case FormByteArray:
            ((uint8_t*)at)[i] = (uint8_t)(field.Lower + (serial * 7) % (int)(field.Upper - field.Lower + 1));
            break;
          // A value of its own for each real, within the range of its field.
          case FormFloatArray: ((float*)at)[i] = (float)(field.Lower + (field.Upper - field.Lower) * (1 + serial % 89) / 100); break;
          case FormDoubleArray: ((double*)at)[i] = field.Lower + (field.Upper - field.Lower) * (1 + serial % 89) / 100; break;
          case FormColor: *(COLORREF*)at = RGB(serial, 255 - serial, serial * 3); break;
          case FormString: memset(at, 0, 32); snprintf((char*)at, 32, "Face %d", serial); break;
          case FormLogFont: {
            LOGFONTA& lf = *(LOGFONTA*)at;
            memset(&lf, 0, sizeof lf);
            lf = {-serial, serial, 900, 900, 600, 1, 1, 1, 2, 3, 4, 5, 0x31, {}};
            snprintf(lf.lfFaceName, 32, "Times New Roman %d", serial);
            break;
          }
          case FormFontName: {
            FontFaceRecord& face = *(FontFaceRecord*)at;
            memset(&face, 0, sizeof face);
            face.PitchAndFamily = (uint8_t)serial;
            snprintf(face.FaceName, 32, "Name %d", serial);
            break;
          }
        }
      }
    }
  }
}

size_t FieldBytes(const ParameterField& f) {
  switch (f.Form) {
    case FormInt16Array: return 2u * f.Count;
    case FormByteArray: return f.Count;
    case FormFloatArray: return 4u * f.Count;
    case FormDoubleArray: return 8u * f.Count;
    case FormColor: return 4;
    case FormString: return 32;
    case FormLogFont: return sizeof(LOGFONTA);
    case FormFontName: return sizeof(FontFaceRecord);
  }
  return 0;
}

TEST_F(SettingsFile, EveryKeyedFieldSurvivesARoundTrip) {
  KeyedFieldsFill();
  RotationFactor = 2.5f;
  RotationHotSpot = 0.25f;
  RotationSkips = 9;
  DepthCueing[3] = 12.5f;
  Flag1 = 1;
  SkipRegistration = 0;
  BigGridPoints = 1;
  FontDescription[4] = 49;
  for (int i = 0; i < 176; ++i) ColorPalette[i] = RGB(i, 175 - i, 7);
  ParameterShadowSets written = ParameterShadows;
  ASSERT_EQ(1, SettingsFileIO(1, 0, 0));

  ParameterShadows = ParameterShadowSets{};
  LooseSettingsInit();
  memset(ColorPalette, 0, 176 * sizeof(COLORREF));
  ASSERT_EQ(1, SettingsFileIO(0, 0, 0));
  for (const ParameterSetInfo& info : ParameterSetTable) {
    const uint8_t* before = (const uint8_t*)&written + ((const uint8_t*)info.Shadow - (const uint8_t*)&ParameterShadows);
    const uint8_t* after = (const uint8_t*)info.Shadow;
    for (int f = 0; f < info.FieldCount; ++f) {
      const ParameterField& field = info.Fields[f];
      if (field.Form == FormFloatArray || field.Form == FormDoubleArray) {
        for (int i = 0; i < field.Count; ++i) {
          double a = field.Form == FormFloatArray ? ((const float*)(before + field.Offset))[i]
                                                  : ((const double*)(before + field.Offset))[i];
          double b = field.Form == FormFloatArray ? ((const float*)(after + field.Offset))[i]
                                                  : ((const double*)(after + field.Offset))[i];
          EXPECT_NEAR(a, b, 0.0005) << info.Section << " " << field.Key;
        }
      } else {
        EXPECT_EQ(0, memcmp(before + field.Offset, after + field.Offset, FieldBytes(field)))
            << info.Section << " " << field.Key;
      }
    }
  }
  EXPECT_EQ(2.5f, RotationFactor);
  EXPECT_EQ(0.25f, RotationHotSpot);
  EXPECT_EQ(9, RotationSkips);
  EXPECT_EQ(12.5f, DepthCueing[3]);
  EXPECT_EQ(1, Flag1);
  EXPECT_EQ(0, SkipRegistration);
  EXPECT_EQ(1, BigGridPoints);
  EXPECT_EQ(49, FontDescription[4]);
  EXPECT_EQ(1, FontDescriptionRead);
  for (int i = 0; i < 176; ++i) EXPECT_EQ(RGB(i, 175 - i, 7), ColorPalette[i]) << i;
  EXPECT_EQ(0u, Signals());
}

TEST_F(SettingsFile, OldSpellingOfXPositionIsReadButNeverWritten) {
  struct { const char* section; int16_t expected; } cases[] = {
      {"[PrintParameters]\r\nx-Posistion=1\r\n", 1},
      {"[PrintParameters]\r\nx-Position=3\r\nx-Posistion=1\r\n", 3},
  };
  for (auto& c : cases) {
    FileText(c.section);
    ParameterShadows.PrintParameters.XPosition = 2;
    SettingsFileIO(0, 0, 0);
    EXPECT_EQ(c.expected, ParameterShadows.PrintParameters.XPosition) << c.section;
  }
  // Saved over the file it came from, the old spelling goes.
  SettingsFileIO(1, 0, 0);
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, FileSelection.FullPath);
  std::string over = TempFolder::Read(FileSelection.FullPath);
  EXPECT_EQ(std::string::npos, over.find("x-Posistion"));
  EXPECT_NE(std::string::npos, over.find("x-Position=3\r\n"));
  UseFile("neu.ini");
  SettingsFileIO(1, 0, 0);
  std::string text = TempFolder::Read(FileSelection.FullPath);
  EXPECT_EQ(std::string::npos, text.find("x-Posistion"));
  EXPECT_NE(std::string::npos, text.find("x-Position=3\r\n"));
}

TEST_F(SettingsFile, CommentLineBreaksAreWrittenAsBlanks) {
  ASSERT_EQ(1, CommentBufferCreate());
  CommentBufferSet("Zeile 1\r\n[Paths]\nGraphicPath=C:\\Fremd\rEnde");
  ASSERT_EQ(1, SettingsFileIO(1, 1, 0));
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, FileSelection.FullPath);
  std::string text = TempFolder::Read(FileSelection.FullPath);
  EXPECT_NE(std::string::npos, text.find("Comment=Zeile 1  [Paths] GraphicPath=C:\\Fremd Ende\r\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("\n[Paths]")) << text;
  ASSERT_EQ(1, SettingsFileIO(0, 1, 0));
  EXPECT_STREQ("Zeile 1  [Paths] GraphicPath=C:\\Fremd Ende", FileHeaderBlock.Comment);
}

TEST_F(SettingsFile, HeaderOnlyReadTakesNothingButTheComment) {
  FileText(
      "[Header]\r\nComment=Eine Beschreibung\r\n[Paths]\r\nGraphicPath=D:\\X\r\n"
      "[GraphicParameters]\r\nEnds=0\r\n[SystemParameters]\r\nRotationSkips=77\r\n");
  strcpy(Paths.GraphicPath, "C:\\Alt");
  SettingsFileIO(0, 1, 1);
  EXPECT_STREQ("Eine Beschreibung", FileHeaderBlock.Comment);
  EXPECT_STREQ("C:\\Alt", Paths.GraphicPath);
  EXPECT_EQ(1, ParameterShadows.GraphicParameters.Ends);
  EXPECT_EQ(4, RotationSkips);
  // The full read with [Paths] takes all of it, loose settings included.
  SettingsFileIO(0, 0, 1);
  EXPECT_STREQ("D:\\X", Paths.GraphicPath);
  EXPECT_EQ(0, ParameterShadows.GraphicParameters.Ends);
  EXPECT_EQ(77, RotationSkips);
}

TEST_F(SettingsFile, AbsentKeysKeepValuesExceptTextsAndComment) {
  FileText("[TestParameters]\r\nPerspective=1\r\nBeta_TestMode=1\r\n");
  ParameterShadows.ImportExportParameters.Persp_Werte[7] = 321;
  SettingsFileIO(0, 0, 0);
  EXPECT_STREQ("---", FileHeaderBlock.Comment);
  EXPECT_STREQ("", ParameterShadows.SystemParameters.FontName);
  EXPECT_EQ(321, ParameterShadows.ImportExportParameters.Persp_Werte[7]);
  EXPECT_EQ(FontParametersDefault.LogFontAtom2.lfWeight, ParameterShadows.FontParameters.LogFontAtom2.lfWeight);
  EXPECT_EQ(0, FontDescriptionRead);
  EXPECT_EQ(1, TestParameters.Perspective);
  EXPECT_EQ(1, BetaTestMode);
  // [TestParameters] is never written.
  SettingsFileIO(1, 0, 0);
  EXPECT_EQ(std::string::npos, TempFolder::Read(FileSelection.FullPath).find("Perspective=0"));
}

}  // namespace
