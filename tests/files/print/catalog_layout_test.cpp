// Catalog pages: how many drawings share a page, their distances and their header lines.
#include <gtest/gtest.h>
#include <vector>
#include "files/print/catalog_layout.h"

namespace {

TEST(CatalogLayout, SmallDrawingsFillPagesOf33TenMillimetresApart) {
  const CatalogOptionsRecord continuous = {0, 0, 0, 1};
  std::vector<CatalogDrawing> drawings(34, CatalogDrawing{20, 2, 30, 99, 0});
  PageSlot slots[CatalogSlotsPerPage];
  // On a page that would hold more, 33 is the most.
  const int last = CatalogPageLayout(continuous, drawings.data(), 0, 33, 2000, slots);
  EXPECT_EQ(32, last) << "33 on the first page";
  EXPECT_EQ(33, CatalogPageLayout(continuous, drawings.data(), 33, 33, 2000, slots)) << "1 on the second";
  // An A4 page holds 24 of them at 12 mm each.
  EXPECT_EQ(23, CatalogPageLayout(continuous, drawings.data(), 0, 33, 284, slots));
  EXPECT_FLOAT_EQ(0, slots[0].Top) << "y-Shift has no effect";
  EXPECT_FLOAT_EQ(30, slots[0].Left);
  EXPECT_FLOAT_EQ(50, slots[0].Right);
  // Each later drawing starts 5 mm into its slot, the slot 5 mm after the last drawing ended.
  for (int i = 1; i < 5; ++i) {
    const float top = slots[i].Top + CatalogHeaderBuild(continuous, false, 0, 1, false).Depth;
    const float previous_end = slots[i - 1].Top + (i == 1 ? 0 : 5) + 2;
    EXPECT_FLOAT_EQ(10, top - previous_end) << i;
  }
}

TEST(CatalogLayout, ATallDrawingFirstOnAPageStandsAlone) {
  const CatalogOptionsRecord continuous = {0, 0, 0, 1};
  const CatalogDrawing drawings[] = {{20, 10, 0, 0, 0}, {20, 300, 0, 0, 0}, {20, 10, 0, 0, 0}};
  PageSlot slots[CatalogSlotsPerPage];
  EXPECT_EQ(0, CatalogPageLayout(continuous, drawings, 0, 2, 284, slots)) << "after another: a new page";
  EXPECT_EQ(1, CatalogPageLayout(continuous, drawings, 1, 2, 284, slots)) << "first: alone, from its top";
  EXPECT_FLOAT_EQ(0, slots[0].Top);
  // One drawing per page keeps y-Shift.
  const CatalogOptionsRecord single = {0, 0, 0, 0};
  const CatalogDrawing shifted[] = {{20, 10, 4, 7, 0}, {20, 10, 4, 7, 0}};
  EXPECT_EQ(0, CatalogPageLayout(single, shifted, 0, 1, 284, slots));
  EXPECT_FLOAT_EQ(7, slots[0].Top);
  EXPECT_FLOAT_EQ(17, slots[0].Bottom);
}

TEST(CatalogLayout, HeaderLinesOfNameAndThreeCommentLines) {
  const CatalogOptionsRecord names_comments = {1, 1, 0, 1};
  const CatalogHeader h = CatalogHeaderBuild(names_comments, true, 3, 1, false);
  ASSERT_EQ(3, h.CommentLines);
  EXPECT_FLOAT_EQ(13.75f, h.CommentAbove0);
  EXPECT_FLOAT_EQ(10.25f, h.CommentAbove0 - h.CommentStep);
  EXPECT_FLOAT_EQ(6.75f, h.CommentAbove0 - 2 * h.CommentStep);
  EXPECT_FLOAT_EQ(19.25f, h.NameAbove);
  EXPECT_FLOAT_EQ(21.25f, h.Depth);
  EXPECT_FLOAT_EQ(0, h.LineAbove);
  // The layout reserves 1.75 mm more when both are present.
  EXPECT_FLOAT_EQ(23.0f, CatalogLayoutHeader(names_comments, true, 3));
  // Separator line: 0.7 mm less reserved, the line 0.7 mm above the drawing (0.35 at Faktor 2
  // with scaled widths).
  const CatalogOptionsRecord line = {0, 0, 1, 1};
  EXPECT_FLOAT_EQ(5.7f, CatalogLayoutHeader(line, false, 0));
  const CatalogHeader l = CatalogHeaderBuild(line, false, 0, 2, true);
  EXPECT_FLOAT_EQ(5.7f, l.LineAbove);
  EXPECT_FLOAT_EQ(6.05f, l.Depth);
  // A comment of 254 line feeds: every line gets its place.
  const CatalogHeader many = CatalogHeaderBuild(names_comments, true, 255, 1, false);
  EXPECT_EQ(255, many.CommentLines);
  EXPECT_FLOAT_EQ((255 - 0.5f) * 3.5f + 5.0f, many.CommentAbove0);
}

}  // namespace
