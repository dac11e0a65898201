// The HP-GL reader and the plot object adders.
#include "files/exchange/hpgl_reader.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "files/exchange/exchange_record.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/import_driver.h"
#include "model/object_record.h"

// Turns a stream of plotter commands into drawing objects: tokens come from the import source, a
// loop hands interpreted commands to a switch, and strokes, arcs, ticks and labels become lines,
// circles and texts. PlotterState keeps pen, scaling and text settings between commands, with
// positions in millimetres. Control passes through the one-token look-ahead T, where a command
// leaves the token to look at next or puts the command to run next. The object adders take pen,
// start point and sizes from PlotterState, so it must be set before they are called, and they add
// nothing once the object buffer is full, until PlotObjectsReset runs.
PlotterStateRecord PlotterState = {};

// The row position plus one is the command number, so rows must keep their order. A '1' marks a
// command that is interpreted; a '0' makes the tokenizer return the number negated. The "oo" rows
// cannot match, because mnemonics are compared in upper case.
const HpglCommand HpglCommandTable[HpglCommandCount] = {
    {"AA", '1'}, {"AR", '1'}, {"CA", '0'}, {"CI", '1'}, {"CP", '0'}, {"CS", '0'}, {"DC", '0'}, {"DF", '1'},
    {"DI", '1'}, {"DP", '0'}, {"DR", '0'}, {"DT", '1'}, {"EA", '0'}, {"ER", '0'}, {"EW", '0'}, {"FT", '0'},
    {"IM", '0'}, {"IN", '1'}, {"IP", '1'}, {"IW", '0'}, {"LB", '1'}, {"LT", '1'}, {"OA", '0'}, {"OC", '0'},
    {"OD", '0'}, {"OE", '0'}, {"OF", '0'}, {"OH", '0'}, {"OI", '0'}, {"OO", '0'}, {"OP", '0'}, {"OS", '0'},
    {"OW", '0'}, {"PA", '1'}, {"PD", '1'}, {"PR", '1'}, {"PS", '0'}, {"PT", '0'}, {"PU", '1'}, {"RA", '0'},
    {"RO", '1'}, {"RR", '0'}, {"SA", '0'}, {"SC", '1'}, {"SI", '1'}, {"SL", '1'}, {"SM", '0'}, {"SP", '1'},
    {"SR", '1'}, {"SS", '0'}, {"TL", '1'}, {"UC", '0'}, {"VS", '1'}, {"WG", '0'}, {"XT", '1'}, {"YT", '1'},
    {"oo", '0'}, {"oo", '0'}, {"oo", '0'}, {"oo", '0'}, {"oo", '0'}, {"oo", '0'}, {"oo", '0'}, {"oo", '0'},
};

namespace {

// The values are row positions in HpglCommandTable plus one, for example PA in the 34th row;
// inserting a row shifts them.
enum Command {
  HpAA = 1, HpAR = 2, HpCI = 4, HpDF = 8, HpDI = 9, HpDT = 12, HpIN = 18, HpIP = 19, HpLB = 21, HpLT = 22, HpPA = 34, HpPD = 35,
  HpPR = 36, HpPU = 39, HpRO = 41, HpSC = 44, HpSI = 45, HpSL = 46, HpSP = 48, HpSR = 49, HpTL = 51, HpVS = 53, HpXT = 55, HpYT = 56,
};
enum { TokenEnd = -1, TokenNone = 0, TokenCommand = 1, TokenNumber = 2 };
enum { NumberLimit = 31, LabelLimit = 1023 };
const float HpglPi = 3.141593f;
const float Unit = 0.025f;   // mm per plotter unit

// The token being looked at, and the last number read (what a missing number takes).
struct Token {
  int Kind;
  // Negative for a known command that is not interpreted; it has meaning only while Kind is
  // TokenCommand.
  int Command;
  float Number;
};
Token T;
// Survives from one command to the next, so a missing number can take a value read by an earlier
// command.
float LastNumber;
// Counts commands not interpreted and labels cut short; a nonzero count turns the final result
// into ExchangeSkipped.
int Skipped;
bool Full;   // the object buffer had no room for an object of this reading

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsControl(char c) { return (unsigned char)c < 32 || (unsigned char)c == 127; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 32) : c; }

// The next character that is not a control character: 0, or -1 at the end.
int CharGet(char* c) {
  for (;;) {
    if (ImportCharGet(c) != 0) return -1;
    if (!IsControl(*c)) return 0;
  }
}

void Read() { T.Kind = HpglTokenRead(&T.Command, &T.Number); }

// An optional number: true with it; false leaves the token that is no number to be looked at.
bool First(float* v) {
  Read();
  if (T.Kind != TokenNumber) return false;
  *v = LastNumber = T.Number;
  return true;
}

// A further number of a group: a missing one takes the last number read, and the token read in
// its place is dropped (unless it is the end of the input).
float Later() {
  Read();
  if (T.Kind == TokenNumber) return LastNumber = T.Number;
  // In "AA10,20;PU" the sweep is missing: it becomes 20 and the PU is lost. TokenEnd must stay, or
  // the main loop would read past the end.
  if (T.Kind != TokenEnd) T.Kind = TokenNone;
  return LastNumber;
}

float Diagonal() {
  const PlotterStateRecord& p = PlotterState;
  return std::sqrt((p.P2X - p.P1X) * (p.P2X - p.P1X) + (p.P2Y - p.P1Y) * (p.P2Y - p.P1Y));
}

// The user ranges must not be empty, since they are divisors; HpSC checks this before it stores
// them.
void ScaleCompute() {
  PlotterStateRecord& p = PlotterState;
  p.ScaleX = (p.P2X - p.P1X) / (p.UserXMax - p.UserXMin);
  p.ScaleY = (p.P2Y - p.P1Y) / (p.UserYMax - p.UserYMin);
}

// Sizes derive from P1 and P2, so these must be set first. With the initial points (250 by 180 mm,
// diagonal about 308 mm) the pattern is about 12.3 mm long and characters are 1.875 by 2.7 mm.
void Defaults() {
  PlotterStateRecord& p = PlotterState;
  p.PenNumber = 1;
  p.AbsoluteMode = 1;
  p.ScalingOn = 0;
  p.LineStyle = 0;
  p.PatternLength = 0.04f * Diagonal();
  p.TickPlus = p.TickMinus = 0.005f;
  p.CharWidth = 0.0075f * (p.P2X - p.P1X);
  p.CharHeight = 0.015f * (p.P2Y - p.P1Y);
  p.LabelDirection = 0;
  p.LabelTerminator = 3;
}

// Gives P1 = (15.075, 13.025) and P2 = (265.075, 193.025) mm. ScaleX and ScaleY are not renewed
// here; a caller with scaling on must do that.
void PointsReset() {
  PlotterStateRecord& p = PlotterState;
  p.P1X = 603 * Unit;
  p.P1Y = 521 * Unit;
  p.P2X = 10603 * Unit;
  p.P2Y = 7721 * Unit;
}

void PenColourSet(GraphicParameterSet* g, bool with_style) {
  if (!g) return;
  // A pen outside 0 to 8 uses entry 0, which keeps the index within the colour table entries used
  // here.
  const int pen = PlotterState.PenNumber >= 0 && PlotterState.PenNumber <= 8 ? PlotterState.PenNumber : 0;
  g->ColorNumber = (uint8_t)(ExchangeParameters.HPGL_ColorTable[pen] & 0xFF);
  if (with_style) {
    g->LineType = (int16_t)PlotterState.LineStyle;
    g->DashSpacing = PlotterState.PatternLength;
  }
}

void Emit(ObjectDescription& d) {
  d.Foreground = 0;
  if (Full) return;
  if (ObjectFromRecord(&d, &ExchangeRefs) != 0) {
    // The flag latches: later objects are dropped without another attempt, and ImportHpgl ends
    // with ExchangeFull.
    Full = true;
    return;
  }
  ++ExchangeState.ObjectCount;
}

void LineFromTo(float x1, float y1, float x2, float y2) {
  ObjectDescription& d = Description;
  d.Kind = ObjLine;
  d.X1 = x1;
  d.Y1 = y1;
  d.X2 = x2;
  d.Y2 = y2;
  PenColourSet(ExchangeRefs.GraphicSet, true);
  Emit(d);
}

// An arc about the centre (world mm) through the current point over sweep radians.
void Arc(float cx, float cy, float sweep) {
  PlotterStateRecord& p = PlotterState;
  // A centre on the current point leaves no radius or start angle, so nothing is drawn and the pen
  // stays.
  if (cx == p.PenX && cy == p.PenY) return;
  float vx, vy;
  // Angles are taken in plotter or user units, because with different X and Y scales a circle
  // there is an ellipse in the world.
  WorldToHpgl(p.PenX - cx, p.PenY - cy, &vx, &vy);
  const float a0 = vx == 0 && vy == 0 ? 0.0f : std::atan2(vy, vx);
  // A negative sweep swaps the ends, so the emitted range always ascends: from 0 over -90 degrees
  // it is -1.571 to 0.
  const float start = std::min(a0, a0 + sweep), end = std::max(a0, a0 + sweep);
  const float r = std::sqrt(vx * vx + vy * vy);
  float rx = 0, ry = 0;
  HpglToWorldRel(r, r, &rx, &ry);
  if (p.PenDown) HpglElementEmit(cx, cy, rx, ry, start, end);
  const float c = std::cos(sweep), s = std::sin(sweep);
  // HpglToWorldRel adds to its outputs, so they start at the centre. Unscaled, a pen at (10, 0) mm
  // turning 90 degrees about (0, 0) ends near (0, 10). The pen moves even when it is up.
  float nx = cx, ny = cy;
  HpglToWorldRel(vx * c - vy * s, vx * s + vy * c, &nx, &ny);
  p.PenX = nx;
  p.PenY = ny;
}

// The label up to the terminator: 0, or 1 when the input ends first.
int Label() {
  PlotterStateRecord& p = PlotterState;
  int n = 0;
  bool collecting = true, cut = false;
  char c;
  for (;;) {
    // Read without the control character filter, since the default terminator is character 3.
    if (ImportCharGet(&c) != 0) return 1;
    if (c == p.LabelTerminator) break;
    // Text after the first line end is dropped, but reading goes on to the terminator so that it
    // is not taken for commands.
    if (collecting && (c == '\r' || c == '\n')) collecting = false;
    if (!collecting || n >= LabelLimit) {
      cut = true;
      continue;
    }
    p.LabelText[n++] = c;
  }
  p.LabelText[n] = 0;
  // ImportTextAdd keeps at most DescriptionLabelSize - 1 characters, so a longer label counts as
  // cut too.
  if (n >= DescriptionLabelSize) cut = true;
  if (cut) ++Skipped;
  ImportTextAdd(p.LabelText, p.PenX + p.CharWidth / 2, p.PenY + p.CharHeight / 2);
  return 0;
}

// The pairs of PD and PU: one pair, then the command runs again; the first token that is no
// number ends it.
void Pair(bool down) {
  PlotterStateRecord& p = PlotterState;
  p.PenDown = down;
  float x;
  if (!First(&x)) return;
  const float y = Later();
  float tx = p.PenX, ty = p.PenY;
  if (p.AbsoluteMode) HpglToWorld(x, y, &tx, &ty);
  else HpglToWorldRel(x, y, &tx, &ty);
  // The line starts at the pen position, so it must be added before the pen moves.
  if (down) ImportLineAdd(tx, ty);
  p.PenX = tx;
  p.PenY = ty;
  // Queuing the command again lets the main loop check for a stop and a full buffer between pairs.
  if (T.Kind != TokenEnd) T = Token{TokenCommand, down ? HpPD : HpPU, T.Number};
}

enum { Again = -100 };

// Runs one interpreted command. Again: look at the token in T; otherwise a reader result (only 1).
int Run(int command) {
  PlotterStateRecord& p = PlotterState;
  float a, b, c;
  switch (command) {
    case HpAA:
    case HpAR:
      if (!First(&a)) return Again;
      b = Later();
      c = Later();
      if (command == HpAA) {
        HpglToWorld(a, b, &a, &b);
      } else {
        float x = p.PenX, y = p.PenY;
        HpglToWorldRel(a, b, &x, &y);
        a = x;
        b = y;
      }
      Arc(a, b, c * HpglPi / 180);
      break;
    case HpCI: {
      if (!First(&a)) return Again;
      float rx = 0, ry = 0;
      HpglToWorldRel(a, a, &rx, &ry);
      HpglElementEmit(p.PenX, p.PenY, rx, ry, 0, 0);
      break;
    }
    case HpDF:
      Defaults();
      break;
    case HpDI:
      p.LabelDirection = 0;
      if (First(&a)) {
        b = Later();
        // The sign of the vertical part is turned, so DI0,1 gives -pi/2; a zero vector gives 0.
        p.LabelDirection = a == 0 && b == 0 ? 0.0f : std::atan2(-b, a);
      }
      return Again;
    case HpDT: {
      char t;
      if (ImportCharGet(&t) != 0) return ExchangeEnded;
      p.LabelTerminator = t;
      break;
    }
    case HpIN:
      p.PenDown = 0;
      PointsReset();
      // Defaults run as the next command, after the points they are computed from have been reset.
      T = Token{TokenCommand, HpDF, T.Number};
      return Again;
    case HpIP:
      if (!First(&a)) {
        PointsReset();
      } else {
        b = Later();
        p.P1X = Unit * a;
        p.P1Y = Unit * b;
        // P2 is read only when the second number was really there; with two numbers P2 stays as it
        // was.
        if (T.Kind == TokenNumber && First(&a)) {
          b = Later();
          p.P2X = Unit * a;
          p.P2Y = Unit * b;
        }
      }
      // The scale factors depend on P1 and P2, so the user ranges must be fitted to the new
      // points.
      if (p.ScalingOn) ScaleCompute();
      return Again;
    case HpLB:
      if (Label() != 0) return ExchangeEnded;
      break;
    case HpLT:
      if (!First(&a)) {
        p.LineStyle = 0;
        return Again;
      }
      switch ((int)a) {
        case 0: p.LineStyle = 0; break;
        case 1: p.LineStyle = 2; break;
        case 4: p.LineStyle = 3; break;
        default: p.LineStyle = 1; break;
      }
      // The pattern length is a percentage of the P1-P2 diagonal: 4 gives about 12.3 mm with the
      // initial points.
      if (First(&b)) p.PatternLength = b / 100 * Diagonal();
      return Again;
    case HpPA:
    case HpPR:
      p.AbsoluteMode = command == HpPA;
      // Coordinates may follow PA or PR directly, so they are read as pairs of the present pen
      // state.
      T = Token{TokenCommand, p.PenDown ? HpPD : HpPU, T.Number};
      return Again;
    case HpPD:
    case HpPU:
      Pair(command == HpPD);
      return Again;
    case HpRO:
    case HpSL:
      First(&a);
      return Again;
    case HpSC: {
      if (!First(&a)) {
        p.ScalingOn = 0;
        return Again;
      }
      b = Later();
      c = Later();
      const float d = Later();
      // An empty range would divide by zero, so it leaves the scaling as it was. SC0,1000,0,1000
      // with the initial points gives 0.25 mm per unit across and 0.18 up.
      if (b != a && d != c) {
        p.UserXMin = a;
        p.UserXMax = b;
        p.UserYMin = c;
        p.UserYMax = d;
        ScaleCompute();
        p.ScalingOn = 1;
      }
      return Again;
    }
    case HpSI:
      if (!First(&a)) {
        p.CharWidth = 1.9f;
        p.CharHeight = 2.7f;
      } else {
        b = Later();
        // The sizes are given in centimetres and kept in millimetres.
        p.CharWidth = 10 * a;
        p.CharHeight = 10 * b;
      }
      return Again;
    case HpSP:
      if (!First(&a)) p.PenNumber = 0;
      else if (a >= 0 && a < 9) p.PenNumber = (int32_t)a;
      return Again;
    case HpSR:
      if (!First(&a)) {
        p.CharWidth = 0.0075f * (p.P2X - p.P1X);
        p.CharHeight = 0.015f * (p.P2Y - p.P1Y);
      } else {
        b = Later();
        p.CharWidth = 0.01f * a * (p.P2X - p.P1X);
        p.CharHeight = 0.01f * b * (p.P2Y - p.P1Y);
      }
      return Again;
    case HpTL:
      if (!First(&a)) {
        p.TickPlus = p.TickMinus = 0.005f;
        return Again;
      }
      p.TickPlus = 0.01f * a;
      // A single number sets the positive half of the tick and removes the negative one.
      p.TickMinus = First(&b) ? 0.01f * b : 0.0f;
      return Again;
    case HpVS:
      break;
    case HpXT:
      // The tick runs vertically through the pen, its halves being fractions of the P1-P2 height:
      // 0.005 of 180 mm is 0.9 mm. The pen does not move.
      LineFromTo(p.PenX, p.PenY + p.TickPlus * (p.P2Y - p.P1Y), p.PenX, p.PenY - p.TickMinus * (p.P2Y - p.P1Y));
      break;
    case HpYT:
      LineFromTo(p.PenX + p.TickPlus * (p.P2X - p.P1X), p.PenY, p.PenX - p.TickMinus * (p.P2X - p.P1X), p.PenY);
      break;
    default:
      break;
  }
  // Marks the token as used, so the main loop reads on and passes over surplus numbers up to the
  // next command.
  if (T.Kind != TokenEnd) T.Kind = TokenNone;
  return Again;
}

}  // namespace

int HpglTokenRead(int* command, float* number) {
  char c;
  for (;;) {
    if (CharGet(&c) != 0) return TokenEnd;
    if (IsLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') break;
  }
  if (IsLetter(c)) {
    char second;
    if (CharGet(&second) != 0) return TokenEnd;
    if (!IsLetter(second)) return TokenNone;
    const char a = Upper(c), b = Upper(second);
    for (int i = 0; i < HpglCommandCount; ++i)
      if (HpglCommandTable[i].Mnemonic[0] == a && HpglCommandTable[i].Mnemonic[1] == b) {
        *command = HpglCommandTable[i].Interpreted == '1' ? i + 1 : -(i + 1);
        return TokenCommand;
      }
    // Hands back the second letter, which may begin a command: in "XPD" the pair XP is unknown,
    // then PD is found.
    ImportSeek(-1);
    return TokenNone;
  }
  // Digits beyond the buffer are read and dropped.
  // Digits beyond the buffer keep the magnitude they stand for: whole-number digits scale the
  // value by ten each, fraction digits are dropped.
  char text[NumberLimit + 1];
  int n = 0, extra = 0;
  bool fraction = c == '.';
  text[n++] = c;
  for (;;) {
    if (CharGet(&c) != 0) return TokenEnd;
    if (!((c >= '0' && c <= '9') || c == '.')) break;
    if (c == '.') fraction = true;
    if (n < NumberLimit) text[n++] = c;
    else if (!fraction) ++extra;
  }
  // The character that ended the number is handed back, so in "5-3" the minus begins the next
  // number.
  ImportSeek(-1);
  text[n] = 0;
  double v = strtod(text, nullptr);
  // A 33-digit whole number keeps 31 digits and is multiplied by 100.
  if (extra) v *= std::pow(10.0, extra);
  *number = (float)v;
  return TokenNumber;
}

void HpglToWorld(float x, float y, float* wx, float* wy) {
  const PlotterStateRecord& p = PlotterState;
  if (!p.ScalingOn) {
    *wx = Unit * x;
    *wy = Unit * y;
  } else {
    *wx = (x - p.UserXMin) * p.ScaleX + p.P1X;
    *wy = (y - p.UserYMin) * p.ScaleY + p.P1Y;
  }
}

// Adds the scaled distance to what x and y hold, so callers must preset them: 0 for a length, a
// position for a move.
void HpglToWorldRel(float dx, float dy, float* x, float* y) {
  const PlotterStateRecord& p = PlotterState;
  if (!p.ScalingOn) {
    *x += Unit * dx;
    *y += Unit * dy;
  } else {
    *x += dx * p.ScaleX;
    *y += dy * p.ScaleY;
  }
}

void WorldToHpgl(float dx, float dy, float* hx, float* hy) {
  const PlotterStateRecord& p = PlotterState;
  if (!p.ScalingOn) {
    *hx = dx / Unit;
    *hy = dy / Unit;
  } else {
    *hx = dx / p.ScaleX;
    *hy = dy / p.ScaleY;
  }
}

void ImportLineAdd(float x, float y) { LineFromTo(PlotterState.PenX, PlotterState.PenY, x, y); }

void ImportBezierAdd(float x2, float y2, float x3, float y3, float x4, float y4) {
  ObjectDescription& d = Description;
  d.Kind = ObjBezier;
  d.X1 = PlotterState.PenX;
  d.Y1 = PlotterState.PenY;
  d.X2 = x2;
  d.Y2 = y2;
  d.X3 = x3;
  d.Y3 = y3;
  d.X4 = x4;
  d.Y4 = y4;
  PenColourSet(ExchangeRefs.GraphicSet, true);
  Emit(d);
}

void ImportTextAdd(const char* text, float x, float y) {
  ObjectDescription& d = Description;
  d.Kind = ObjText;
  d.X1 = x;
  d.Y1 = y;
  strncpy(d.Label, text, sizeof d.Label - 1);
  d.Label[sizeof d.Label - 1] = 0;
  PenColourSet(ExchangeRefs.GraphicSet, false);
  if (FontParameterSet* f = ExchangeRefs.FontSet) {
    f->Height[2] = f->Height[3] = PlotterState.CharHeight;
    f->Width[2] = f->Width[3] = PlotterState.CharWidth;
    f->Direction[1] = PlotterState.LabelDirection;
  }
  Emit(d);
}

// The two half axes go in as the vectors (rx, 0) and (0, ry), the angles in X4 and Y4 in radians;
// HpCI passes 0 for both.
void HpglElementEmit(float cx, float cy, float rx, float ry, float a0, float a1) {
  ObjectDescription& d = Description;
  d.Kind = ObjCircle;
  d.X1 = cx;
  d.Y1 = cy;
  d.X2 = rx;
  d.Y2 = 0;
  d.X3 = 0;
  d.Y3 = ry;
  d.X4 = a0;
  d.Y4 = a1;
  PenColourSet(ExchangeRefs.GraphicSet, true);
  Emit(d);
}

void PlotObjectsReset() { Full = false; }

bool ImportObjectsFull() { return Full; }

int ImportHpgl() {
  T = Token{TokenCommand, HpIN, 0};
  LastNumber = 0;
  Skipped = 0;
  PlotObjectsReset();
  // The initial IN and the DF it queues bring this to 0, so a positive count means the input
  // itself held an interpreted command.
  int counter = -2;
  for (;;) {
    if (T.Kind == TokenEnd) break;
    if (T.Kind != TokenCommand) {
      Read();
      continue;
    }
    if (T.Command < 0) {
      ++Skipped;
      Read();
      continue;
    }
    if (ExchangeStepAborted()) return ExchangeAborted;
    ++counter;
    const int r = Run(T.Command);
    if (Full) return ExchangeFull;
    if (r != Again) return r;
  }
  if (counter <= 0) return ExchangeFormatError;
  return Skipped ? ExchangeSkipped : ExchangeOk;
}
