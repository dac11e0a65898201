// Duplicating the selection, reordering, compaction and clearing of the object buffer.
#include "model/buffer_maintenance.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "model/record_init.h"
#include "core/tool_state.h"
#include "model/deletion.h"
#include "model/groups.h"
#include "core/memory.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/statistics.h"
#include "core/app_state.h"

enum { RingAtomsMax = 7 };

static bool IsSelectedLive(const ObjectRecord& r) { return IsLive(r) && (r.ObjectFlags & FlagSelected); }

// The length of the label of a text or atom inside the used text (0 for an offset outside it).
static uint32_t LabelLength(const ObjectRecord& r) {
  const uint32_t offset = r.Text.LabelOffset;
  if (offset >= TextBuffer.Used) return 0;
  return (uint32_t)strnlen(TextBuffer.Text + offset, TextBuffer.Used - offset);
}

// Room for the labels of the copies, asked for all of them at once as a paste of the same
// selection asks it. Without it message 923 (once for this refusal, whatever failed before) and
// false, the text as it was.
static bool CopyLabelsRoom(int count) {
  uint32_t bytes = 0;
  for (int i = 1; i <= count; ++i)
    if (IsSelectedLive(Rec(i)) && IsLabelled(Rec(i))) bytes += LabelLength(Rec(i)) + 1;
  if (!bytes) return true;
  const uint16_t used = TextBuffer.Used;
  TextBuffer.FullMessageShown = 0;
  if (bytes <= 0xFFFF && TextBufAppend(nullptr, (int)bytes)) return true;
  TextBuffer.Used = used;
  return false;
}

int SelectionDuplicate() {
  BufferStatistics();
  const int count = ObjectBuffer.Count;
  if (!ObjBufRoomFor(ObjectStatistics.Selected)) return 0;
  // Copies without their labels would lose what they are (an NH_4^+ would become a carbon): the
  // labels' room is had before anything is copied, and the labels go into it as one block.
  if (!CopyLabelsRoom(count)) return 0;
  OpsDirtySet(1);
  ObjectCopy(count + 1, 0);
  for (int i = 1; i <= count; ++i)
    if (Rec(i).Type == ObjAtom) RecWrite(i).Atom.AtomScratch = 0;

  int e = count;   // the last record written so far
  auto copy_record = [&](int i) {
    ObjectCopy(i, ++e);
    return e;
  };
  auto copy_labelled = [&](int i) {
    const uint32_t length = LabelLength(Rec(i)), from = Rec(i).Text.LabelOffset, at = TextBuffer.Used;
    const int t = copy_record(i);
    if (length) memcpy(TextBuffer.Text + at, TextBuffer.Text + from, length);
    TextBuffer.Text[at + length] = 0;
    TextBuffer.Used = (uint16_t)(at + length + 1);
    RecWrite(t).Text.LabelOffset = (uint16_t)at;
    return t;
  };
  // The copy of atom a, made on first use; AtomScratch holds the copy's index.
  auto atom_copy = [&](int a) {
    if (!Rec(a).Atom.AtomScratch) RecWrite(a).Atom.AtomScratch = (uint16_t)copy_labelled(a);
    return Rec(a).Atom.AtomScratch;
  };
  auto selected_atom = [&](int a) { return a >= 1 && a <= count && Rec(a).Type == ObjAtom && IsSelectedLive(Rec(a)); };

  for (int i = 1; i <= count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsSelectedLive(r)) continue;
    switch (r.Type) {
      case ObjText:
        copy_labelled(i);
        break;
      case ObjAtom:
        atom_copy(i);
        break;
      case ObjBond: {
        const int a1 = r.Bond.Atom1, a2 = r.Bond.Atom2;
        if (!selected_atom(a1) || !selected_atom(a2)) break;
        const int t = copy_record(i);
        RecWrite(t).Bond.Recompute = 1;
        RecWrite(t).Bond.Atom1 = atom_copy(a1);
        RecWrite(t).Bond.Atom2 = atom_copy(a2);
        break;
      }
      case ObjAromaticCircle: {
        bool complete = true;
        for (int k = 0; k < RingAtomsMax && r.Aromatic.RingAtoms[k]; ++k)
          complete = complete && selected_atom(r.Aromatic.RingAtoms[k]);
        if (!complete) break;
        const int t = copy_record(i);
        for (int k = 0; k < RingAtomsMax && Rec(t).Aromatic.RingAtoms[k]; ++k)
          RecWrite(t).Aromatic.RingAtoms[k] = atom_copy(Rec(t).Aromatic.RingAtoms[k]);
        break;
      }
      default:
        copy_record(i);
        break;
    }
  }
  ObjectBuffer.Count = (uint16_t)e;
  ToolState.ConstructionIndex = (uint16_t)(e + 1);
  ObjectCopy(0, e + 1);
  return 1;
}

void ObjectReorder(int direction, int k) {
  const int count = ObjectBuffer.Count;
  if (k < 1 || k > count) return;
  const bool to_back = direction == ReorderToBack;
  auto renumber = [&](uint16_t& ref) {
    if (!ref) return;
    if (ref == k) ref = (uint16_t)(to_back ? 1 : count);
    else if (to_back && ref < k) ref++;
    else if (!to_back && ref > k) ref--;
  };
  for (int i = 1; i <= count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (r.Type == ObjBond) {
      renumber(r.Bond.Atom1);
      renumber(r.Bond.Atom2);
    } else if (r.Type == ObjAromaticCircle) {
      for (int n = 0; n < RingAtomsMax && r.Aromatic.RingAtoms[n]; ++n) renumber(r.Aromatic.RingAtoms[n]);
    }
  }
  ObjectCopy(k, 0);
  if (to_back) {
    memmove(&RecWrite(2), &RecWrite(1), (size_t)(k - 1) * sizeof(ObjectRecord));
    ObjectCopy(0, 1);
  } else {
    memmove(&RecWrite(k), &RecWrite(k + 1), (size_t)(count - k) * sizeof(ObjectRecord));
    ObjectCopy(0, count);
  }
}

namespace {

struct LabelSpan {
  uint32_t Offset, Length;   // the string and its NUL
};

// Removes the label strings of the removed records from the text buffer in one pass and moves the
// offsets of every kept record that owns a label. All spans are taken before any byte moves, so no
// removal works from an offset that an earlier removal made stale. A string that a kept record
// still names (records can share the text buffer's last empty string) is never removed.
void LabelsRemove(const std::vector<uint8_t>& kept, int count, bool count_progress) {
  const uint32_t used = TextBuffer.Used;
  char* text = TextBuffer.Text;
  std::vector<LabelSpan> spans;
  std::vector<uint32_t> survivors;
  for (int i = 1; i <= count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!OwnsLabel(r)) continue;
    const uint32_t offset = r.Text.LabelOffset;
    if (offset >= used) continue;
    if (kept[i]) survivors.push_back(offset);
    else spans.push_back({offset, (uint32_t)strnlen(text + offset, used - offset - 1) + 1});
  }
  if (spans.empty()) return;
  std::sort(spans.begin(), spans.end(), [](const LabelSpan& a, const LabelSpan& b) { return a.Offset < b.Offset; });
  std::sort(survivors.begin(), survivors.end());
  std::vector<LabelSpan> removed;
  for (const LabelSpan& s : spans) {
    if (!removed.empty() && s.Offset < removed.back().Offset + removed.back().Length) {
      LabelSpan& last = removed.back();
      last.Length = std::max(last.Length, s.Offset + s.Length - last.Offset);
      continue;
    }
    removed.push_back(s);
  }
  std::vector<LabelSpan> cut;
  for (const LabelSpan& s : removed) {
    auto it = std::lower_bound(survivors.begin(), survivors.end(), s.Offset);
    if (it == survivors.end() || *it >= s.Offset + s.Length) cut.push_back(s);
  }
  if (cut.empty()) return;

  // Bytes removed below each cut's end, for moving the survivors' offsets.
  std::vector<uint32_t> below(cut.size());
  uint32_t total = 0;
  for (size_t n = 0; n < cut.size(); ++n) below[n] = (total += cut[n].Length);
  for (int i = 1; i <= count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (!kept[i] || !OwnsLabel(r) || r.Text.LabelOffset >= used) continue;
    const uint32_t offset = r.Text.LabelOffset;
    auto it = std::upper_bound(cut.begin(), cut.end(), offset,
                               [](uint32_t o, const LabelSpan& s) { return o < s.Offset; });
    if (it != cut.begin()) r.Text.LabelOffset = (uint16_t)(offset - below[(it - cut.begin()) - 1]);
  }
  uint32_t write = cut[0].Offset;
  for (size_t n = 0; n < cut.size(); ++n) {
    const uint32_t from = cut[n].Offset + cut[n].Length;
    const uint32_t to = n + 1 < cut.size() ? cut[n + 1].Offset : used;
    memmove(text + write, text + from, to - from);
    write += to - from;
    if (count_progress) OpsProgressStep(1);
  }
  memset(text + write, 0, used - write);   // a stale offset there reads an empty label
  TextBuffer.Used = (uint16_t)write;
  const SIZE_T shrunk = (SIZE_T)TextBuffer.Used + 2000;
  if (shrunk > 8000 && shrunk < GlobalSize(TextBuffer.Handle)) MemReAlloc(TextBuffer.Handle, shrunk, 0);
}

}  // namespace

int ObjBufCompact(int flags) {
  if (ToolState.Constructing || ToolState.PointMoveMode) return 0;
  const int count = ObjectBuffer.Count;
  for (int i = 1; i <= count; ++i)
    if (Rec(i).Type == ObjAtom) RecWrite(i).Atom.AtomScratch = 0;

  if (flags & CompactLooseAtoms) {
    auto mark = [&](int a) {
      if (a >= 1 && a <= count && Rec(a).Type == ObjAtom) RecWrite(a).Atom.AtomScratch = 1;
    };
    for (int i = 1; i <= count; ++i) {
      if (Rec(i).Type != ObjBond) continue;
      mark(Rec(i).Bond.Atom1);
      mark(Rec(i).Bond.Atom2);
    }
    for (int i = 1; i <= count; ++i) {
      ObjectRecord& r = RecWrite(i);
      if (r.Type != ObjAtom) continue;
      if (!r.Atom.AtomScratch && !*RecLabel(r)) {
        // Emptied like a purged atom, so that compaction also removes its (empty) label.
        r.Type = ObjEmpty;
        r.DeletionGeneration = ObjAtom;
        r.Group = 0;
      }
      r.Atom.AtomScratch = 0;
    }
  }
  if (!(flags & (CompactEmpty | CompactDeleted))) return 0;

  // Numbering pass: the new index of every kept record.
  std::vector<uint8_t> kept(count + 1, 0);
  std::vector<uint16_t> renumbered(count + 1, 0);
  int removed = 0, n = 0;
  for (int i = 1; i <= count; ++i) {
    const ObjectRecord& r = Rec(i);
    const bool drop = ((flags & CompactEmpty) && r.Type == ObjEmpty) ||
                      ((flags & CompactDeleted) && r.DeletionGeneration != 0);
    if (drop) {
      ++removed;
    } else {
      kept[i] = 1;
      renumbered[i] = (uint16_t)++n;
    }
  }
  const bool progress = removed > 200;
  if (progress) OpsProgressStep(0);

  // Renumbering pass; a reference to a record that goes becomes 0.
  auto renumber = [&](uint16_t& ref) {
    ref = (ref >= 1 && ref <= count) ? renumbered[ref] : 0;
    return ref != 0;
  };
  for (int i = 1; i <= count; ++i) {
    if (!kept[i]) continue;
    ObjectRecord& r = RecWrite(i);
    if (r.Type == ObjBond) {
      const bool both = renumber(r.Bond.Atom1) & renumber(r.Bond.Atom2);
      if (!both) r.Bond.Recompute = 1;
    } else if (r.Type == ObjAromaticCircle) {
      for (int k = 0; k < RingAtomsMax && r.Aromatic.RingAtoms[k]; ++k) renumber(r.Aromatic.RingAtoms[k]);
    }
  }

  if (removed) LabelsRemove(kept, count, progress);

  // Move pass.
  int j = 0;
  for (int i = 1; i <= count; ++i) {
    if (!kept[i]) continue;
    ++j;
    if (j != i) ObjectCopy(i, j);
  }
  ObjectCopy(count + 1, j + 1);
  ObjectBuffer.Count = (uint16_t)j;
  // The checkpoint follows the records: it stays before the first record of the last drawing
  // action that remains (past the end when none does), so that BkSp takes back what is left of
  // that action and nothing drawn before it.
  if (uint16_t& checkpoint = ToolState.ConstructionCheckpoint) {
    int before = 0;
    for (int i = 1; i < checkpoint && i <= count; ++i) before += kept[i];
    checkpoint = (uint16_t)(before + 1);
  }
  ToolState.ConstructionIndex = (uint16_t)(j + 1);
  ObjectParamsSet((uint16_t)(j + 1), 2);
  if (progress) OpsProgressStep(0);
  return removed;
}

void DrawingClear(View* view, int mode) {
  if (mode == 2) {
    OpsDocumentUntitled();
    GroupsUpdate(1);
    DeletionCounterReset();
  }
  ObjectBuffer.Count = 0;
  ToolState.ConstructionCheckpoint = 0;
  TextBuffer.Used = 0;
  ToolState.ConstructionIndex = 1;
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = 0;
  OpsViewReset(view);
  OpsDirtySet(0);
  OpsDrawingShown(view);
}
