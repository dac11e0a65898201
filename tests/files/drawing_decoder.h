// An independent decoder of the native drawing stream (version 6) for the tests: it knows the
// layout from its own tables, not from the program's writer, and names every field it decodes,
// so a golden file can be checked field by field against the drawing it was made from.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DecodedObject {
  int FileType = 0;
  bool Selected = false;   // bit 7 of the file type
  int Color = 0, WidthWord = 0, Foreground = 0, Group = 0;
  std::map<std::string, double> Fields;   // payload fields by name ("m0", "origin x", "dash", ...)
};

struct DecodedFace {
  int PitchAndFamily = 0;
  std::string Name;
  bool ZeroPadded = true;   // every byte after the name is 0
};

struct DecodedDrawing {
  std::string Error;       // empty when the whole stream decoded
  std::string Magic;
  std::vector<std::string> Tags;   // in stream order, "/e/" included
  std::string Comment;
  bool CommentTerminated = false;
  uint32_t Time = 0;
  std::vector<DecodedFace> Faces;
  std::map<std::string, std::vector<uint8_t>> Sets;   // "/F/", "/B/", "/G/", "/D/": the bytes after the length
  std::vector<uint8_t> LabelBytes;
  std::vector<DecodedObject> Objects;
};

DecodedDrawing DrawingDecode(const std::vector<uint8_t>& bytes);
// The zero-terminated label at offset of the "/t/" bytes ("<bad offset>" outside them).
std::string DecodedLabel(const DecodedDrawing& d, int offset);
