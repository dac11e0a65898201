// Catalog page layout.
#include "files/print/catalog_layout.h"

// Computes where catalog drawings and their header lines lie on paper, in mm. CatalogPageLayout
// calls CatalogSlotPlace for one drawing after another, and that reserves the height given by
// CatalogLayoutHeader. CatalogHeaderBuild works out the distances for printing the header itself.
CatalogOptionsRecord CatalogOptions = {0, 0, 0, 0};

float CatalogLayoutHeader(const CatalogOptionsRecord& o, bool first_of_page, int n) {
  float h = 0;
  if (!o.SeparatorLine) {
    if (!first_of_page) h = 5.0f;
    if (o.WithFileNames) h += 2.0f;
    if (o.WithComment && n > 0) h += 1.75f;
  } else {
    h = !o.WithFileNames && !o.WithComment ? 5.7f : 3.7f;
  }
  if (o.WithFileNames) h += !o.WithComment || n == 0 ? 7.0f : 5.5f;
  if (o.WithComment && n > 0) h += (n - 0.5f) * 3.5f + 5.0f;
  return h;
}

CatalogHeader CatalogHeaderBuild(const CatalogOptionsRecord& o, bool first_of_page, int n, float faktor,
                                 bool scale_widths) {
  // d grows upward from the drawing's top edge. Two comment lines, a name, no separator, not first
  // on the page: comments at 10.25 and 6.75, name at 15.75, Depth 22.75.
  CatalogHeader h = {};
  float d = 0;
  if (o.WithComment && n > 0) {
    d = (n - 0.5f) * 3.5f + 5.0f;
    h.CommentAbove0 = d;
    h.CommentStep = 3.5f;
    h.CommentLines = n;
  }
  if (o.WithFileNames) {
    d += h.CommentLines ? 5.5f : 7.0f;
    h.NameAbove = d;
  }
  if (!o.SeparatorLine) {
    if (o.WithFileNames) d += 2.0f;
    else if (h.CommentLines) d += 1.75f;
    if (!first_of_page) d += 5.0f;
  } else {
    d += !o.WithFileNames && !o.WithComment ? 5.7f : 3.7f;
    h.LineAbove = d;
    // Scaled widths divide by faktor: 0.5 makes the 0.7 mm 1.4.
    d += scale_widths && faktor > 0 ? 0.7f / faktor : 0.7f;
  }
  h.Depth = d;
  return h;
}

bool CatalogSlotPlace(const CatalogOptionsRecord& o, const CatalogDrawing& c, bool first_of_page, float page_height,
                      float* y, PageSlot* s) {
  const float header = CatalogLayoutHeader(o, first_of_page, c.CommentLines);
  s->Left = c.XShift;
  s->Right = c.XShift + c.Width;
  if (!o.Continuous) {
    // One drawing per page is never tested for fit, and y stays unchanged.
    if (header == 0) {
      s->Top = c.YShift;
      s->Bottom = c.YShift + c.Height;
    } else {
      s->Top = 0;
      s->Bottom = c.YShift + header + c.Height;
    }
    return true;
  }
  // The first drawing of a page is placed even when it is taller than the page.
  if (*y + header + c.Height > page_height && !first_of_page) return false;
  // The fit test leaves out the 5 mm gap, so a drawing may end exactly at the page's bottom. A
  // refused drawing leaves y unchanged.
  s->Top = *y;
  *y += 5.0f + header + c.Height;
  s->Bottom = *y;
  return true;
}

int CatalogPageLayout(const CatalogOptionsRecord& o, const CatalogDrawing* drawings, int first, int last,
                      float page_height, PageSlot* slots) {
  float y = 0;
  int placed = first;
  for (int i = first; i <= last && i - first < CatalogSlotsPerPage; ++i) {
    if (!CatalogSlotPlace(o, drawings[i], i == first, page_height, &y, &slots[i - first])) break;
    placed = i;
    if (!o.Continuous) break;
  }
  return placed;
}
