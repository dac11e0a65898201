// The test decoder of the native drawing stream: magic, tagged sections and objects, with the
// payload layout of every object type in a table of named fields.
#include "tests/files/drawing_decoder.h"
#include <cstring>

namespace {

// Decodes a drawing stream into named values without using the program's reader or writer.
// DrawingDecode checks the magic, then walks the tagged sections; for each object it reads a
// six-byte header, looks up the payload's Layout by file type and lets Reader turn each Field into
// a double. Each step asks Reader::Need for its bytes before touching them. The first problem ends
// the decoding with a text in Error, and what was decoded up to there is still returned.
enum Kind { U8, U16, I16, F32 };
// Offset counts from the first payload byte, after the object's six-byte header. Names must be
// unique within a layout, as they become map keys.
struct Field {
  const char* Name;
  int Offset;
  Kind Form;
};
// Bytes is the distance to the next object, so a wrong size throws off everything after it, even
// if each field is right.
struct Layout {
  int FileType;
  int Bytes;
  std::vector<Field> Fields;
};

// The placement block that most payloads begin with: the 2 x 2 matrix and the origin.
std::vector<Field> Placed(std::vector<Field> rest) {
  std::vector<Field> f = {{"m0", 0, F32}, {"m1", 4, F32}, {"m2", 8, F32}, {"m3", 12, F32},
                          {"origin x", 16, F32}, {"origin y", 20, F32}};
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}

// All four x values come first, then the four y values: with at = 16, x1 lies at 16 and y1 at 32.
std::vector<Field> Points(int at) {
  std::vector<Field> f;
  static const char* names[8] = {"x1", "x2", "x3", "x4", "y1", "y2", "y3", "y4"};
  for (int i = 0; i < 8; ++i) f.push_back({names[i], at + 4 * i, F32});
  return f;
}

std::vector<Field> Join(std::vector<Field> a, const std::vector<Field>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Built once, on the first call, and kept, so pointers into the table stay valid. Fields are
// packed without alignment gaps; in type 3, for example, the two-byte dash at 29 is followed by a
// float at 31. A type without a row here, such as 7, is reported as unknown.
const std::vector<Layout>& Layouts() {
  static const std::vector<Layout> layouts = {
      {1, 30, Placed({{"length", 24, F32}, {"dash", 28, U16}})},
      {2, 40, Placed({{"width", 24, F32}, {"height", 28, F32}, {"dash", 32, U16}, {"fill", 34, U8},
                      {"spare", 35, U8}, {"spare value", 36, F32}})},
      {3, 43, Placed({{"length", 24, F32}, {"head style", 28, U8}, {"dash", 29, U16}, {"head width", 31, F32},
                      {"head length", 35, F32}, {"shaft", 39, F32}})},
      {4, 43, Placed({{"label", 24, U16}, {"face 1", 26, U8}, {"face 2", 27, U8}, {"proportional", 28, U8},
                      {"kerning", 29, U8}, {"index size", 30, U8}, {"italic 1", 31, U8}, {"italic 2", 32, U8},
                      {"weight 1", 33, U16}, {"weight 2", 35, U16}, {"font 2 height", 37, U16},
                      {"font 2 width", 39, U16}, {"super shift", 41, U8}, {"sub shift", 42, U8}})},
      {5, 37, Placed({{"radius", 24, F32}, {"start", 28, I16}, {"end", 30, I16}, {"direction", 32, U8},
                      {"dash", 33, U16}, {"fill", 35, U8}, {"spare", 36, U8}})},
      {6, 36, Join(Points(0), {{"dash", 32, U16}, {"fill", 34, U8}, {"spare", 35, U8}})},
      {8, 8, {{"origin x", 0, F32}, {"origin y", 4, F32}}},
      {9, 44, Placed({{"radius", 24, F32}, {"start", 28, I16}, {"end", 30, I16}, {"direction", 32, U8},
                      {"dash", 33, U16}, {"head type", 35, U8}, {"head width", 36, F32}, {"head length", 40, F32}})},
      {10, 59, Join(Join({{"m0", 0, F32}, {"m1", 4, F32}, {"m2", 8, F32}, {"m3", 12, F32}}, Points(16)),
                    {{"dash", 48, U16}, {"head type", 50, U8}, {"head width", 51, F32}, {"head length", 55, F32}})},
      {11, 13, {{"atom 1", 0, U16}, {"atom 2", 2, U16}, {"bond type", 4, U8}, {"width 1", 5, F32},
                {"width 2", 9, F32}}},
      {12, 49, Placed({{"label", 24, U16}, {"face 1", 26, U8}, {"face 2", 27, U8}, {"proportional", 28, U8},
                       {"kerning", 29, U8}, {"index size", 30, U8}, {"clearance", 31, U8}, {"italic 1", 32, U8},
                       {"italic 2", 33, U8}, {"weight 1", 34, U16}, {"weight 2", 36, U16},
                       {"font 2 height", 38, U16}, {"font 2 width", 40, U16}, {"super shift", 42, U8},
                       {"sub shift", 43, U8}, {"aromatic", 44, U8}, {"z", 45, F32}})},
      {13, 4, {{"atom 1", 0, U16}, {"atom 2", 2, U16}}},
      {14, 54, Placed({{"radius", 24, F32}, {"start", 28, I16}, {"end", 30, I16}, {"direction", 32, U8},
                       {"dash", 33, U16}, {"z", 35, F32}, {"size", 39, U8}, {"ring 1", 40, U16},
                       {"ring 2", 42, U16}, {"ring 3", 44, U16}, {"ring 4", 46, U16}, {"ring 5", 48, U16},
                       {"ring 6", 50, U16}, {"ring 7", 52, U16}})},
  };
  return layouts;
}

// Refers to the caller's bytes, which must outlive it. Only Need checks bounds; the value readers
// rely on the caller having asked first.
struct Reader {
  const std::vector<uint8_t>& B;
  size_t At = 0;
  bool Need(size_t n) const { return At + n <= B.size(); }
  uint32_t U8At(size_t p) const { return B[p]; }
  // Low byte first: 2C 01 gives 0x012C, which is 300.
  uint32_t U16At(size_t p) const { return B[p] | B[p + 1] << 8; }
  uint32_t U32At(size_t p) const { return U16At(p) | U16At(p + 2) << 16; }
  double Value(size_t p, Kind k) const {
    switch (k) {
      case U8: return U8At(p);
      case U16: return U16At(p);
      // The cast brings back the sign: 30 F8 is read as 63536 and becomes -2000.
      case I16: return (int16_t)U16At(p);
      case F32: {
        // The bits are copied into the float, since a cast would convert the integer's value
        // instead. The widening to double is exact.
        uint32_t bits = U32At(p);
        float f;
        memcpy(&f, &bits, 4);
        return f;
      }
    }
    return 0;
  }
};

}  // namespace

DecodedDrawing DrawingDecode(const std::vector<uint8_t>& bytes) {
  DecodedDrawing d;
  Reader r{bytes};
  // Four characters and a zero. Which characters they are is not checked here; the caller can
  // compare Magic.
  if (!r.Need(5) || bytes[4] != 0) {
    d.Error = "no magic";
    return d;
  }
  d.Magic.assign(bytes.begin(), bytes.begin() + 4);
  r.At = 5;
  while (r.At < bytes.size()) {
    if (!r.Need(3)) {
      d.Error = "cut tag";
      return d;
    }
    std::string tag(bytes.begin() + r.At, bytes.begin() + r.At + 3);
    r.At += 3;
    // Recorded before the section is read, so after an error the last tag names the section that
    // failed.
    d.Tags.push_back(tag);
    // The end tag has no length word.
    if (tag == "/e/") break;
    // The time is also stored without a length: four bytes follow the tag directly.
    if (tag == "/T/") {
      if (!r.Need(4)) return d.Error = "cut time", d;
      d.Time = r.U32At(r.At);
      r.At += 4;
      continue;
    }
    if (!r.Need(2)) return d.Error = "cut length of " + tag, d;
    // What the word counts depends on the tag: faces in "/f/", objects in "/g/" and "/b/", bytes
    // in the rest.
    const size_t n = r.U16At(r.At);
    r.At += 2;
    if (tag == "/f/") {
      if (!r.Need(n * 33)) return d.Error = "cut faces", d;
      for (size_t i = 0; i < n; ++i, r.At += 33) {
        DecodedFace face;
        face.PitchAndFamily = bytes[r.At];
        const char* name = (const char*)&bytes[r.At + 1];
        // A name may fill all 32 bytes and then has no zero, hence the limit. The padding check
        // below then has nothing to look at and ZeroPadded stays true.
        size_t length = strnlen(name, 32);
        face.Name.assign(name, length);
        for (size_t k = length; k < 32; ++k) face.ZeroPadded = face.ZeroPadded && name[k] == 0;
        d.Faces.push_back(face);
      }
      continue;
    }
    if (tag == "/g/" || tag == "/b/") {
      for (size_t i = 0; i < n; ++i) {
        if (!r.Need(6)) return d.Error = "cut object header", d;
        DecodedObject o;
        // Bit 7 is the selection mark, so 0x8B is a selected object of type 11.
        o.FileType = bytes[r.At] & 0x7F;
        o.Selected = (bytes[r.At] & 0x80) != 0;
        o.Color = bytes[r.At + 1];
        o.WidthWord = (int)r.U16At(r.At + 2);
        o.Foreground = bytes[r.At + 4];
        o.Group = bytes[r.At + 5];
        r.At += 6;
        const Layout* layout = nullptr;
        for (const Layout& l : Layouts())
          if (l.FileType == o.FileType) layout = &l;
        if (!layout) return d.Error = "unknown file type " + std::to_string(o.FileType), d;
        // One check for the whole payload covers every field, as the offsets all lie within the
        // layout's size.
        if (!r.Need(layout->Bytes)) return d.Error = "cut payload", d;
        for (const Field& f : layout->Fields) o.Fields[f.Name] = r.Value(r.At + f.Offset, f.Form);
        r.At += layout->Bytes;
        d.Objects.push_back(o);
      }
      continue;
    }
    if (!r.Need(n)) return d.Error = "cut section " + tag, d;
    std::vector<uint8_t> body(bytes.begin() + r.At, bytes.begin() + r.At + n);
    r.At += n;
    if (tag == "/c/") {
      // The test for n comes first because back() must not be called on an empty body.
      d.CommentTerminated = n > 0 && body.back() == 0;
      d.Comment.assign(body.begin(), body.end() - (d.CommentTerminated ? 1 : 0));
    } else if (tag == "/t/") {
      d.LabelBytes = body;
    } else {
      // Unknown tags end up here too, without an error.
      d.Sets[tag] = body;
    }
  }
  // Running out of bytes ends the loop as well, but then the last tag is not "/e/". A stream of
  // nothing but the magic has no tags at all.
  if (d.Tags.empty() || d.Tags.back() != "/e/") d.Error = "no end tag";
  else if (r.At != bytes.size()) d.Error = "bytes after the end tag";
  return d;
}

std::string DecodedLabel(const DecodedDrawing& d, int offset) {
  if (offset < 0 || (size_t)offset >= d.LabelBytes.size()) return "<bad offset>";
  const char* s = (const char*)d.LabelBytes.data() + offset;
  // A last label without a zero ends with the block.
  return std::string(s, strnlen(s, d.LabelBytes.size() - offset));
}
