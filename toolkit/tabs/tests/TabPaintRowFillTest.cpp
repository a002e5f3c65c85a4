// Sharing lengths out: size to fit, and the memoised row filling against
// the plain recursion it replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "toolkit/tabs/paint/KTPTabRowFill.h"

namespace {

TEST(TabPaintSizeToFit, ShortTabsKeepTheirLengthTheOthersShare) {
  struct Case {
    std::vector<int> lengths;
    int avail;
    std::vector<int> expected;
  } cases[] = {
      {{30, 50, 100}, 120, {30, 45, 45}},
      {{100, 30, 50}, 120, {45, 30, 45}},     // the order of the tabs stays
      {{100, 100, 100}, 100, {33, 33, 34}},   // the remainder goes to the last
      {{10, 10}, 100, {10, 10}},              // room enough: unchanged
      {{80}, 30, {30}},                       // a single tab takes the room
      {{30, 50, 100}, -10, {0, 0, 0}},        // no room is no room, not less
      {{}, 50, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> lengths = c.lengths;
    KTPTabSizeToFit(lengths, c.avail);
    EXPECT_EQ(c.expected, lengths) << "avail " << c.avail;
  }
}

TEST(TabPaintJustify, RowStretchedToFillTheRoom) {
  std::vector<int> lengths = {10, 60, 60, 30};
  KTPTabJustifyRow(lengths, 1, 3, 200);
  EXPECT_EQ((std::vector<int>{10, 76, 77, 47}), lengths);
  EXPECT_EQ(200, lengths[1] + lengths[2] + lengths[3]);
}

// The recursion as first written: every (row, first tab) pair searched again
// each time it is reached.
class CPlainFiller {
 public:
  CPlainFiller(const std::vector<int>& lengths, int nRows, int nAvail, bool bJustify)
      : m_lengths(lengths), m_nRows(nRows), m_nAvail(nAvail), m_bJustify(bJustify), m_rows(lengths.size(), 0) {}

  bool Fill(int nDepth, int nFirst, long long nRemaining) {
    const long long nTarget = m_bJustify ? std::min<long long>(nRemaining / (m_nRows - nDepth), m_nAvail) : m_nAvail;
    long long nSum = 0;
    int nInRow = 0;
    for (int i = nFirst; i < static_cast<int>(m_lengths.size()); i++) {
      const int nLength = m_lengths[i];
      if (nSum + nLength > nTarget && nLength > 0 && nInRow > 0) {
        if (nDepth == m_nRows - 1) return false;
        if (Fill(nDepth + 1, i, nRemaining - nSum)) return true;
        if (nSum + nLength > m_nAvail) return false;
      }
      m_rows[i] = nDepth;
      nSum += nLength;
      nInRow++;
    }
    return true;
  }
  const std::vector<int>& Rows() const { return m_rows; }

 private:
  const std::vector<int>& m_lengths;
  int m_nRows, m_nAvail;
  bool m_bJustify;
  std::vector<int> m_rows;
};

TEST(TabPaintFillRows, MemoisedFillingMatchesThePlainRecursion) {
  std::mt19937 random(20261213);
  int nCompared = 0, nFailed = 0;
  for (int nCase = 0; nCase < 3000; nCase++) {
    const int nCount = 1 + static_cast<int>(random() % 14);
    std::vector<int> lengths(nCount);
    // Mostly ordinary tabs, some empty (hidden) and some wider than the row.
    for (int& n : lengths) n = random() % 10 == 0 ? 0 : 5 + static_cast<int>(random() % 90);
    const int nAvail = 40 + static_cast<int>(random() % 160);
    const bool bJustify = random() % 4 != 0;
    const int nRows = std::max(1, KTPTabCountRows(lengths, nAvail) + static_cast<int>(random() % 3) - 1);

    CPlainFiller plain(lengths, nRows, nAvail, bJustify);
    const long long nTotal = std::accumulate(lengths.begin(), lengths.end(), 0LL);
    const bool bPlain = plain.Fill(0, 0, nTotal);
    std::vector<int> rows;
    const bool bMemo = !!KTPTabFillRows(lengths, nRows, nAvail, bJustify ? TRUE : FALSE, rows);
    ASSERT_EQ(bPlain, bMemo) << "case " << nCase;
    if (bPlain) {
      ASSERT_EQ(plain.Rows(), rows) << "case " << nCase;
      nCompared++;
    } else {
      nFailed++;
    }
  }
  // Both outcomes were exercised.
  EXPECT_GT(nCompared, 1000);
  EXPECT_GT(nFailed, 0);
}

TEST(TabPaintFillRows, ThousandTabsInManyRowsFinish) {
  // Unremembered, a search like this one revisits its pairs without end.
  std::vector<int> lengths(1000);
  for (size_t i = 0; i < lengths.size(); i++) lengths[i] = 40 + static_cast<int>((i * 37) % 61);
  KTPTabRowOptions options;
  options.nAvail = 400;
  const std::vector<KTPTabRowSpan> spans = KTPTabCalcRows(lengths, options);
  ASSERT_GT(spans.size(), 50u);
  // Every tab is in exactly one row, in order.
  std::vector<KTPTabRowSpan> sorted = spans;
  std::sort(sorted.begin(), sorted.end(), [](const KTPTabRowSpan& a, const KTPTabRowSpan& b) { return a.nFirst < b.nFirst; });
  int nNext = 0;
  for (const KTPTabRowSpan& span : sorted) {
    EXPECT_EQ(nNext, span.nFirst);
    nNext = span.nLast + 1;
  }
  EXPECT_EQ(1000, nNext);
}

TEST(TabPaintCalcRows, RowsOfEachFilling) {
  struct Case {
    const char* name;
    std::vector<int> lengths;
    KTPTabRowOptions options;
    std::vector<std::pair<int, int>> expected;  // row 0 first
  };
  KTPTabRowOptions recursive;
  recursive.nAvail = 200;
  KTPTabRowOptions selectedThird = recursive;
  selectedThird.nSelected = 2;
  KTPTabRowOptions greedy = recursive;
  greedy.bRecursive = FALSE;
  const Case cases[] = {
      {"OneRowWhenAllFit", {50, 50, 50}, recursive, {{0, 2}}},
      {"BalancedTwoRows", {60, 60, 60, 60}, recursive, {{0, 1}, {2, 3}}},
      {"SelectedRowComesFirst", {60, 60, 60, 60}, selectedThird, {{2, 3}, {0, 1}}},
      // The capped fill puts the first tabs farthest from the client.
      {"CappedFillFromTheOuterRow", {60, 60, 60, 60}, greedy, {{2, 3}, {0, 1}}},
      {"NoTabs", {}, recursive, {}},
  };
  for (const Case& c : cases) {
    const std::vector<KTPTabRowSpan> spans = KTPTabCalcRows(c.lengths, c.options);
    std::vector<std::pair<int, int>> got;
    for (const KTPTabRowSpan& s : spans) got.emplace_back(s.nFirst, s.nLast);
    EXPECT_EQ(c.expected, got) << c.name;
  }
}

}  // namespace
