// The producers' files (tests/shell/producers): what Open Babel's and RDKit's writers make of
// ligands of the corpus, and hand-made files of the conventions other writers use, each brought in
// with Importieren in its format. index.txt pins what each brings today (molecules, atoms, bonds,
// the messages, a digest of the drawing's atoms, bonds and texts and of the messages); a reader that refuses or changes any of
// them fails here. With QV_PRODUCERS_WRITE set the program's columns are written anew instead.
#include <windows.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "model/object_buffer.h"
#include "tests/shell/molecule_import_fixture.h"

namespace {

using ProducersTest = MoleculeImportTest;

const std::string Folder = std::string(QV_TEST_DATA) + "\\producers\\";

// One file's line of the index: its name, producer, format row and both toolkits' counts, then
// the program's counts, its messages' number, the digest and the mark.
struct Entry {
  std::string Name, Producer;
  int Row = 0;
  std::string Obabel, Rdkit, Program, Said, Digest, Mark;
};

uint64_t Fnv(const void* data, size_t n, uint64_t h) {
  const unsigned char* p = (const unsigned char*)data;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Molecules (the drawing's connected pieces), atoms and bonds, as "m/a/b".
std::string Counts(const Drawn& d) {
  std::vector<int> parent(d.Atoms.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const DrawnBond& b : d.Bonds)
    if (b.Atom1 >= 0 && b.Atom2 >= 0) parent[find(b.Atom1)] = find(b.Atom2);
  std::set<int> pieces;
  for (size_t i = 0; i < parent.size(); ++i) pieces.insert(find((int)i));
  return std::to_string(pieces.size()) + "/" + std::to_string(d.Atoms.size()) + "/" + std::to_string(d.Bonds.size());
}

// The labels of the drawing's texts, in order (what a TEST description brings besides molecules).
std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  BuffersLock();
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (IsLive(Rec(i)) && Rec(i).Type == ObjText) texts.push_back(RecLabel(Rec(i)));
  BuffersUnlock();
  return texts;
}

std::string Digest(const Drawn& d, const std::vector<std::string>& said) {
  uint64_t h = 1469598103934665603ull;
  for (const std::string& t : Texts()) h = Fnv(t.c_str(), t.size() + 1, h);
  for (const DrawnAtom& a : d.Atoms) {
    h = Fnv(a.Label.c_str(), a.Label.size() + 1, h);
    const float place[3] = {a.X, a.Y, a.Z};
    h = Fnv(place, sizeof place, h);
  }
  for (const DrawnBond& b : d.Bonds) {
    const int bond[3] = {b.Atom1, b.Atom2, b.Type};
    h = Fnv(bond, sizeof bond, h);
  }
  for (const std::string& s : said) h = Fnv(s.c_str(), s.size() + 1, h);
  char text[20];
  snprintf(text, sizeof text, "%016llx", (unsigned long long)h);
  return text;
}

// Whether a toolkit's "m/a/b" holds more of any of the three than the program's.
bool More(const std::string& toolkit, const std::string& program) {
  int t[3] = {}, p[3] = {};
  if (sscanf(toolkit.c_str(), "%d/%d/%d", &t[0], &t[1], &t[2]) != 3) return false;
  if (sscanf(program.c_str(), "%d/%d/%d", &p[0], &p[1], &p[2]) != 3) return true;
  return t[0] > p[0] || t[1] > p[1] || t[2] > p[2];
}

std::string Line(const Entry& e) {
  char line[256];
  snprintf(line, sizeof line, "%-30s %-7s %d %-10s %-10s %-10s %s %s %s", e.Name.c_str(), e.Producer.c_str(), e.Row,
           e.Obabel.c_str(), e.Rdkit.c_str(), e.Program.c_str(), e.Said.c_str(), e.Digest.c_str(), e.Mark.c_str());
  return line;
}

// The files of the folder that the index has to list: all but the index, the script and the
// checkout's own (.gitattributes).
std::set<std::string> FolderFiles() {
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((Folder + "*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "index.txt" && name != "make.py" && name[0] != '.')
      names.insert(name);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

}  // namespace

TEST_F(ProducersTest, EveryProducersFileComesInAsPinned) {
  const std::string index = TempFolder::Read(Folder + "index.txt");
  ASSERT_FALSE(index.empty()) << Folder << "index.txt";
  char wanted[8];
  const bool write = GetEnvironmentVariableA("QV_PRODUCERS_WRITE", wanted, sizeof wanted) != 0;
  std::istringstream lines(index);
  std::string line, written;
  std::set<std::string> listed;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') {
      written += line + "\n";
      continue;
    }
    std::istringstream words(line);
    Entry e;
    words >> e.Name >> e.Producer >> e.Row >> e.Obabel >> e.Rdkit >> e.Program >> e.Said >> e.Digest >> e.Mark;
    ASSERT_FALSE(e.Obabel.empty()) << line;
    SCOPED_TRACE(e.Name);
    listed.insert(e.Name);
    New();
    Said();
    Command(CmdImport, Folder + e.Name, e.Row);
    const Drawn d = Drawing();
    const std::vector<std::string> said = Said();
    Entry now = e;
    now.Program = Counts(d);
    now.Said = std::to_string(said.size());
    now.Digest = Digest(d, said);
    now.Mark = More(e.Obabel, now.Program) || More(e.Rdkit, now.Program) ? "more" : "=";
    if (write) {
      written += Line(now) + "\n";
      continue;
    }
    EXPECT_EQ(e.Program, now.Program) << "molecules/atoms/bonds";
    EXPECT_EQ(e.Said, now.Said) << "messages" << (said.empty() ? "" : ": " + said[0]);
    EXPECT_EQ(e.Digest, now.Digest) << "the drawing or the messages changed";
    EXPECT_EQ(e.Mark, now.Mark);
  }
  EXPECT_EQ(FolderFiles(), listed) << "every file of the folder is listed in index.txt, and every one listed is there";
  if (write) {
    HANDLE out = CreateFileA((Folder + "index.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, out);
    DWORD done = 0;
    const BOOL ok = WriteFile(out, written.data(), (DWORD)written.size(), &done, nullptr);
    CloseHandle(out);
    ASSERT_TRUE(ok && done == written.size());
    printf("producers: the program's columns of %d files written to %sindex.txt\n", (int)listed.size(), Folder.c_str());
  }
}
