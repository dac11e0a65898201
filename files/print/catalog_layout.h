// The layout of a catalog page: how high the header lines above each drawing are, where each
// drawing's slot lies, and which drawings share a page.
#pragma once
#include <cstdint>

struct CatalogOptionsRecord {
  uint16_t WithFileNames;   // the file's name above each drawing
  uint16_t WithComment;     // the file's comment lines above it
  uint16_t SeparatorLine;   // a line across the page above it
  uint16_t Continuous;      // several drawings to a page (else one per page)
};
// All 0 at program start; kept until the program ends.
extern CatalogOptionsRecord CatalogOptions;

enum { CatalogSlotsPerPage = 33 };
struct PageSlot {
  float Left, Top, Right, Bottom;   // mm on paper
};

// One drawing as the layout sees it: its printed size, its offsets and its comment lines.
struct CatalogDrawing {
  float Width, Height;   // mm on paper (extents x Faktor)
  float XShift, YShift;  // the offsets of its alignment
  int CommentLines;
};

// The header height that the layout reserves above a drawing.
float CatalogLayoutHeader(const CatalogOptionsRecord& options, bool first_of_page, int comment_lines);

// The header as printed: the depth d the drawing moves down, the distances above the drawing of
// each comment line (k from 0) and of the file name; the separator line d_line above (0 without).
struct CatalogHeader {
  float Depth;
  float CommentAbove0, CommentStep;   // line k lies CommentAbove0 - k x CommentStep above
  int CommentLines;                   // 0 when none is printed
  float NameAbove;                    // 0 without the file name
  float LineAbove;                    // 0 without the separator line
};
CatalogHeader CatalogHeaderBuild(const CatalogOptionsRecord& options, bool first_of_page, int comment_lines,
                                 float faktor, bool scale_widths);

// Places one drawing on its page: y is the running position from the page's top (0 for the first
// drawing of a page), advanced past the drawing and its gap. false when several share a page and
// the drawing no longer fits: it begins the next page.
bool CatalogSlotPlace(const CatalogOptionsRecord& options, const CatalogDrawing& drawing, bool first_of_page,
                      float page_height, float* y, PageSlot* slot);
// Lays out drawings first .. last (indices into drawings) on one page of page_height mm: fills
// slots from slots[0] and returns the last drawing placed (at least first).
int CatalogPageLayout(const CatalogOptionsRecord& options, const CatalogDrawing* drawings, int first, int last,
                      float page_height, PageSlot* slots);
