// The parts and states a skinned scroll bar is drawn from, for vertical and
// horizontal bars, disabled bars, pressed and hot parts, hover arrows, the
// gripper threshold and the size box.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "toolkit/skin/images/KTPSkinScrollBarParts.h"

namespace {

using Parts = std::vector<std::pair<int, int>>;  // part, state

// The baseline bar is 100 long with arrows at 0-17 and 83-100, which leaves a shaft of 66 with a
// 20-pixel thumb at 30-50. Each case changes its own copy, so altering a number here shifts the
// expectations of both tests.
KTPSkinScrollBarFacts VerticalBar() {
  KTPSkinScrollBarFacts f;
  f.bVertical = TRUE;
  f.rcBar = {0, 0, 17, 100};
  f.pxUpArrowEnd = 17;
  f.pxDownArrowStart = 83;
  f.pxThumbTop = 30;
  f.pxThumbBottom = 50;
  f.nMin = 0;
  f.nMax = 100;
  f.nPage = 10;
  return f;
}

KTPSkinScrollBarFacts HorizontalBar() {
  // The px fields are offsets along the bar, whichever way it runs, so the vertical numbers serve
  // again and only the rectangle is turned.
  KTPSkinScrollBarFacts f = VerticalBar();
  f.bVertical = FALSE;
  f.rcBar = {0, 0, 100, 17};
  return f;
}

// Returns the pairs in the order the layout wrote them. Rectangles are appended to rects, so a
// caller that reuses the vector clears it first.
Parts Layout(const KTPSkinScrollBarFacts& facts, std::vector<RECT>* rects = nullptr) {
  KTPSkinScrollBarPiece pieces[kKTPSkinScrollBarMaxPieces];
  const int n = KTPSkinLayoutScrollBar(facts, pieces);
  Parts parts;
  for (int i = 0; i < n; ++i) {
    parts.emplace_back(pieces[i].iPartId, pieces[i].iStateId);
    if (rects) rects->push_back(pieces[i].rc);
  }
  return parts;
}

TEST(SkinScrollBarParts, PartsAndStatesFollowTheBar) {
  struct Case {
    const char* name;
    KTPSkinScrollBarFacts facts;
    Parts expected;
  };
  std::vector<Case> cases;
  // Order matters in the comparison: both arrows, the track before the thumb, the thumb, its
  // gripper, then the track after the thumb.
  cases.push_back({"vertical", VerticalBar(), {{1, 1}, {1, 5}, {6, 1}, {3, 1}, {9, 1}, {7, 1}}});
  {
    KTPSkinScrollBarFacts f = VerticalBar();
    // The range 0 to 100 holds 100 - 0 + 1 = 101 positions, so a page of 101 leaves nothing to
    // scroll.
    f.nPage = 101;  // the page covers the whole range
    cases.push_back({"page covers the range: disabled, no thumb", f, {{1, 4}, {1, 8}, {6, 4}}});
  }
  {
    KTPSkinScrollBarFacts f = VerticalBar();
    f.bWindowDisabled = TRUE;
    cases.push_back({"disabled control", f, {{1, 4}, {1, 8}, {6, 4}}});
  }
  {
    KTPSkinScrollBarFacts f = VerticalBar();
    f.pxThumbBottom = f.pxThumbTop + 13;
    cases.push_back({"thumb of 13: no gripper", f, {{1, 1}, {1, 5}, {6, 1}, {3, 1}, {7, 1}}});
    // The vector already holds a copy of the 13-pixel case, so f can move on to 30-44, the
    // shortest vertical thumb that gets a gripper.
    f.pxThumbBottom += 1;
    cases.push_back({"thumb of 14: gripper", f, {{1, 1}, {1, 5}, {6, 1}, {3, 1}, {9, 1}, {7, 1}}});
  }
  {
    KTPSkinScrollBarFacts f = VerticalBar();
    f.nPressedPart = SBHT_LINEUP;
    // Pressed and hot are judged part by part: the up arrow takes state 3 while the track after
    // the thumb takes 2.
    f.nHotPart = SBHT_PAGEDOWN;
    cases.push_back({"pressed up arrow, hot lower page", f, {{1, 3}, {1, 5}, {6, 1}, {3, 1}, {9, 1}, {7, 2}}});
  }
  {
    KTPSkinScrollBarFacts f = VerticalBar();
    f.bOver = TRUE;
    cases.push_back({"over, sixteen arrow images: no hover", f, {{1, 1}, {1, 5}, {6, 1}, {3, 1}, {9, 1}, {7, 1}}});
    f.nArrowImageCount = 20;
    // The hot arrow shows its hot state 6; the hover state 17 goes to the arrow that is not hot.
    f.nHotPart = SBHT_LINEDOWN;
    cases.push_back({"over, twenty arrow images: hover", f, {{1, 17}, {1, 6}, {6, 1}, {3, 1}, {9, 1}, {7, 1}}});
  }
  {
    KTPSkinScrollBarFacts f = VerticalBar();
    // The thumb would end at 90, past the arrow at 83, so thumb, gripper and second track are
    // dropped, yet the remaining track stays in state 1, not the disabled 4.
    f.pxThumbBottom = 90;  // beyond the down arrow
    cases.push_back({"thumb that does not fit", f, {{1, 1}, {1, 5}, {6, 1}}});
  }
  {
    KTPSkinScrollBarFacts f = VerticalBar();
    // Both arrows now meet at 17, so the shaft is empty and the thumb offsets no longer count.
    f.pxDownArrowStart = 17;
    cases.push_back({"no shaft", f, {{1, 1}, {1, 5}}});
  }
  cases.push_back({"horizontal", HorizontalBar(), {{1, 9}, {1, 13}, {4, 1}, {2, 1}, {8, 1}, {5, 1}}});
  {
    KTPSkinScrollBarFacts f = HorizontalBar();
    f.nPressedPart = SBHT_THUMB;
    f.pxThumbBottom = f.pxThumbTop + 9;  // no gripper at 9 across
    f.nArrowImageCount = 20;
    f.bOver = TRUE;
    cases.push_back({"horizontal, pressed narrow thumb, hover", f, {{1, 19}, {1, 20}, {4, 1}, {2, 3}, {5, 1}}});
    // The pressed thumb, hover and twenty images are still set from the case above; being disabled
    // overrides them all.
    f.nPage = 200;
    cases.push_back({"horizontal disabled", f, {{1, 12}, {1, 16}, {4, 4}}});
  }
  {
    KTPSkinScrollBarFacts f = VerticalBar();
    f.bSizeBox = TRUE;
    cases.push_back({"size box", f, {{10, 0}}});
  }
  for (const Case& c : cases) EXPECT_EQ(c.expected, Layout(c.facts)) << c.name;
}

TEST(SkinScrollBarParts, PiecesCoverTheBarInOrder) {
  std::vector<RECT> rects;
  Layout(VerticalBar(), &rects);
  ASSERT_EQ(6u, rects.size());
  // Listed in drawing order, not by position. The gripper shares the thumb's rectangle, and the
  // other five add up to the bar's length: 17 + 13 + 20 + 33 + 17 = 100.
  const RECT expected[6] = {{0, 0, 17, 17},  {0, 83, 17, 100}, {0, 17, 17, 30},
                            {0, 30, 17, 50}, {0, 30, 17, 50},  {0, 50, 17, 83}};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(::EqualRect(&expected[i], &rects[i])) << i;

  rects.clear();
  KTPSkinScrollBarFacts disabled = VerticalBar();
  disabled.nPage = 101;
  Layout(disabled, &rects);
  ASSERT_EQ(3u, rects.size());
  const RECT shaft{0, 17, 17, 83};  // the lower track fills the shaft
  EXPECT_TRUE(::EqualRect(&shaft, &rects[2]));

  rects.clear();
  Layout(HorizontalBar(), &rects);
  // On a horizontal bar the same offsets become left and right edges, with the full height of 17.
  const RECT left{0, 0, 17, 17}, thumb{30, 0, 50, 17};
  EXPECT_TRUE(::EqualRect(&left, &rects[0]));
  EXPECT_TRUE(::EqualRect(&thumb, &rects[3]));
}

}  // namespace
