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

TEST_F(SettingsFile, NumbersFollowTheTokenRule) {
  struct Case {
    const char* text; int n; int integers; int stop;
    int signals; const char* got;   // per value: 'v' read, '-' kept
    double first, second;
  } cases[] = {
      {"700 700", 4, 1, 0, 0, "vv--", 700, 700},
      {"700 700;", 4, 1, 0, 1, "vv--", 700, 700},
      {"12.7", 1, 1, 0, 0, "v", 12, 0},
      {"abc", 1, 1, 0, 1, "-", 0, 0},
      {"-", 1, 1, 0, 1, "-", 0, 0},
      {"1,5", 2, 1, 0, 0, "vv", 1, 5},
      {"- 4", 2, 1, 0, 1, "-v", 0, 4},    // the next value is still read
      {"- 4", 2, 1, 1, 1, "--", 0, 0},    // colours stop at the first failure
      {"10 20 ", 3, 1, 1, 1, "vv-", 10, 20},
      {"2.5e1x 3", 2, 0, 0, 0, "vv", 25, 1},   // a value's run ends at the "e"; "1" is the next
      {"1 2 3 4 5", 2, 1, 0, 0, "vv", 1, 2},   // values beyond n are ignored
      // A real is a finite decimal number; anything else strtod takes is no number.
      {"nan", 1, 0, 0, 1, "-", 0, 0},        // words are passed as any text between values
      {"inf 2", 2, 0, 0, 0, "v-", 2, 0},
      {"-nan 2", 2, 0, 0, 1, "-v", 0, 2},
      {"-inf 2", 2, 0, 0, 1, "-v", 0, 2},
      {"-Infinity 2", 2, 0, 0, 1, "-v", 0, 2},
      {"0x1p3 2", 2, 0, 0, 1, "-v", 0, 2},
      {"0x10 2", 2, 0, 0, 1, "-v", 0, 2},
      {"1e999 2", 2, 0, 0, 1, "-v", 0, 2},
      {"-1e999", 1, 0, 0, 1, "-", 0, 0},
  };
  for (auto& c : cases) {
    double values[8] = {};
    bool present[8];
    EXPECT_EQ(c.signals, SettingsNumbersParse(c.text, c.n, c.integers, c.stop, values, present)) << c.text;
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(c.got[i] == 'v', present[i]) << c.text << " value " << i;
    EXPECT_EQ(c.first, present[0] ? values[0] : 0) << c.text;
    EXPECT_EQ(c.second, c.n > 1 && present[1] ? values[1] : 0) << c.text;
  }
}

TEST_F(SettingsFile, ValuesReadLenientlyFromTheFile) {
  FileText(
      "[FontParameters]\r\nWeight=700 700;\r\nItalic=\r\n"
      "[GraphicParameters]\r\nEnds=12.7\r\nLineType=-\r\n"
      "[PrintParameters]\r\nShadowColor=300 20 10\r\nHighlightColor=10 20\r\nBackground Colors=1,5\r\n");
  FontParameterSet& font = ParameterShadows.FontParameters;
  font.Weight[2] = font.Weight[3] = 111;
  font.Weight[0] = 1;
  IniInt16Array(At, "FontParameters", "Weight", font.Weight, 4, 0);
  EXPECT_EQ(700, font.Weight[0]);
  EXPECT_EQ(700, font.Weight[1]);
  EXPECT_EQ(111, font.Weight[3]);
  EXPECT_EQ(1u, Signals());
  uint8_t italic[4] = {9, 9, 9, 9};
  EXPECT_EQ(0, IniByteArray(At, "FontParameters", "Italic", italic, 4, 0));
  EXPECT_EQ(0, IniByteArray(At, "FontParameters", "Absent", italic, 4, 0));
  EXPECT_EQ(9, italic[0]);
  EXPECT_EQ(1u, Signals());

  GraphicParameterSet& graphic = ParameterShadows.GraphicParameters;
  graphic.LineType = 3;
  IniInt16Array(At, "GraphicParameters", "Ends", &graphic.Ends, 1, 0);
  IniInt16Array(At, "GraphicParameters", "LineType", &graphic.LineType, 1, 0);
  EXPECT_EQ(12, graphic.Ends);
  EXPECT_EQ(3, graphic.LineType);
  EXPECT_EQ(2u, Signals());

  PrintParameterSet& print = ParameterShadows.PrintParameters;
  IniColor(At, "PrintParameters", "ShadowColor", &print.ShadowColor, 0);
  IniColor(At, "PrintParameters", "HighlightColor", &print.HighlightColor, 0);
  IniInt16Array(At, "PrintParameters", "Background Colors", print.BackgroundColors, 2, 0);
  EXPECT_EQ(RGB(44, 20, 10), print.ShadowColor);
  EXPECT_EQ(RGB(255, 255, 255), print.HighlightColor);
  EXPECT_EQ(1, print.BackgroundColors[0]);
  EXPECT_EQ(5, print.BackgroundColors[1]);
  EXPECT_EQ(2u, Signals());
}

// A number that does not fit its field is read like no number: the field keeps its value and a
// signal sounds, as for an infinity. Floats end at their range, doubles at theirs, integers at
// the 32 bits of their conversion (within them the low bits are stored).
TEST_F(SettingsFile, NumbersBeyondTheirFieldsRangeKeepTheField) {
  const std::string digits41 = "1" + std::string(40, '0'), digits38 = "34" + std::string(37, '0');
  struct Case {
    const char* key;   // [FontParameters] Height (float), [GridParameters] Direction (double),
                       // [FontParameters] Weight (16-bit integer)
    std::string text;
    double want[4];    // 9 = kept
    size_t signals;
  } cases[] = {
      {"Height", "1e39 3.5 -1e39 2", {9, 3.5, 9, 2}, 2},   // each whole text passed, as for 1e999
      {"Height", "3.5e38 1e308 " + digits41 + " -3.5e38", {9, 9, 9, 9}, 4},
      {"Height", digits38 + " -" + digits38 + " 0.5", {3.4e38, -3.4e38, 0.5, 9}, 0},
      {"Direction", "1e309 5", {9, 5}, 1},
      {"Direction", "-" + digits41 + " 2", {-1e40, 2}, 0},
      {"Weight", "70000 2147483648 -2147483649 99999999999", {4464, 9, 9, 9}, 3},
      {"Weight", "2147483647 -2147483648 -1 " + digits41, {-1, 0, -1, 9}, 1},
  };
  for (const Case& c : cases) {
    const bool grid = !strcmp(c.key, "Direction");
    FileText(std::string(grid ? "[GridParameters]\r\n" : "[FontParameters]\r\n") + c.key + "=" + c.text + "\r\n");
    UiFake.Beeps.clear();
    double got[4];
    int n = 4;
    if (grid) {
      double* d = ParameterShadows.GridParameters.Direction;
      d[0] = d[1] = 9;
      IniDoubleArray(At, "GridParameters", c.key, d, 2, 0);
      got[0] = d[0], got[1] = d[1], n = 2;
    } else if (!strcmp(c.key, "Height")) {
      float* f = ParameterShadows.FontParameters.Height;
      for (int i = 0; i < 4; ++i) f[i] = 9;
      IniFloatArray(At, "FontParameters", c.key, f, 4, 0);
      for (int i = 0; i < 4; ++i) got[i] = f[i];
    } else {
      int16_t* w = ParameterShadows.FontParameters.Weight;
      for (int i = 0; i < 4; ++i) w[i] = 9;
      IniInt16Array(At, "FontParameters", c.key, w, 4, 0);
      for (int i = 0; i < 4; ++i) got[i] = w[i];
    }
    for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(grid ? c.want[i] : (float)c.want[i], got[i]) << c.text << " value " << i;
    EXPECT_EQ(c.signals, Signals()) << c.text;
  }
}

// A settings file whose reals lie beyond what their dialogs allow (millimetres per Angstrom of
// 1e30 or 1e-7, a print offset of 5 m, a print factor of 0, a double-bond spacing of a metre, a
// grid origin 10 km out, beyond the reach of a drawing): reading keeps each such field as it was
// and sounds one signal for it; the bounds themselves are taken.
TEST_F(SettingsFile, RealsBeyondTheRangeOfTheirDialogKeepTheField) {
  struct Case {
    const char* Section;
    const char* Key;
    const char* Text;
    const float* Field;
    float Taken;   // 0: kept
  } cases[] = {
      {"Import/ExportParameters", "Ang_to_mm", "1e30", &ParameterShadows.ImportExportParameters.Ang_to_mm, 0},
      {"Import/ExportParameters", "Ang_to_mm", "1e-7", &ParameterShadows.ImportExportParameters.Ang_to_mm, 0},
      {"Import/ExportParameters", "Ang_to_mm", "100", &ParameterShadows.ImportExportParameters.Ang_to_mm, 100},
      {"PrintParameters", "x-Shift", "-5000", &ParameterShadows.PrintParameters.XShift, 0},
      {"PrintParameters", "x-Shift", "-1000", &ParameterShadows.PrintParameters.XShift, -1000},
      {"PrintParameters", "Faktor", "0", &ParameterShadows.PrintParameters.Faktor, 0},
      {"BondParameters", "Double", "1000", &ParameterShadows.BondParameters.Double, 0},
      {"BondParameters", "Double", "0.01", &ParameterShadows.BondParameters.Double, 0.01f},
      {"GridParameters", "x-0-position", "1e7", &ParameterShadows.GridParameters.X0Position[0], 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Key << "=" << c.Text);
    ParameterSetsInit();
    const float before = *c.Field;
    FileText(std::string("[") + c.Section + "]\r\n" + c.Key + "=" + c.Text + "\r\n");
    UiFake.Beeps.clear();
    ASSERT_EQ(1, SettingsFileIO(0, 0, 0));
    EXPECT_EQ(c.Taken ? c.Taken : before, *c.Field);
    EXPECT_EQ(c.Taken ? 0u : 1u, Signals());
  }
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
  IniLogFont(At, "F", "C", &font, 0);   // the fields after the last number read keep theirs
  EXPECT_EQ(-16, font.lfHeight);
  EXPECT_EQ(5, font.lfWidth);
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
          case FormInt16Array: ((int16_t*)at)[i] = (int16_t)(serial * 37 - 900); break;
          case FormByteArray: ((uint8_t*)at)[i] = (uint8_t)(serial * 7); break;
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
      {"[PrintParameters]\r\nx-Posistion=5\r\n", 5},
      {"[PrintParameters]\r\nx-Position=7\r\nx-Posistion=5\r\n", 7},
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
  EXPECT_NE(std::string::npos, over.find("x-Position=7\r\n"));
  UseFile("neu.ini");
  SettingsFileIO(1, 0, 0);
  std::string text = TempFolder::Read(FileSelection.FullPath);
  EXPECT_EQ(std::string::npos, text.find("x-Posistion"));
  EXPECT_NE(std::string::npos, text.find("x-Position=7\r\n"));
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
      "[GraphicParameters]\r\nEnds=5\r\n[SystemParameters]\r\nRotationSkips=77\r\n");
  strcpy(Paths.GraphicPath, "C:\\Alt");
  SettingsFileIO(0, 1, 1);
  EXPECT_STREQ("Eine Beschreibung", FileHeaderBlock.Comment);
  EXPECT_STREQ("C:\\Alt", Paths.GraphicPath);
  EXPECT_EQ(1, ParameterShadows.GraphicParameters.Ends);
  EXPECT_EQ(4, RotationSkips);
  // The full read with [Paths] takes all of it, loose settings included.
  SettingsFileIO(0, 0, 1);
  EXPECT_STREQ("D:\\X", Paths.GraphicPath);
  EXPECT_EQ(5, ParameterShadows.GraphicParameters.Ends);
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
