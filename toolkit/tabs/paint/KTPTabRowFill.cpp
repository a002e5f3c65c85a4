// Sharing a header's length out among tabs: size to fit and the rows of the
// multi-row layout.
#include "toolkit/tabs/paint/KTPTabRowFill.h"

#include <algorithm>
#include <numeric>

namespace {

// The recursive filling with its memory of (row, first tab) pairs that
// cannot be completed. Whether a row starting at a given tab can be filled
// depends on nothing else (what remains is the sum of the tabs from there
// on), so a pair that failed once fails again and is not searched twice.
class CRowFiller {
 public:
  CRowFiller(const std::vector<int>& lengths, int nRows, int nAvail, BOOL bJustify, std::vector<int>& rowOfTab)
      : m_lengths(lengths),
        m_nCount(static_cast<int>(lengths.size())),
        m_nRows(nRows),
        m_nAvail(nAvail),
        m_bJustify(bJustify),
        m_rowOfTab(rowOfTab),
        m_suffix(lengths.size() + 1, 0),
        m_failed(static_cast<size_t>(nRows) * (lengths.size() + 1), 0) {
    for (int i = m_nCount - 1; i >= 0; i--) m_suffix[i] = m_suffix[i + 1] + m_lengths[i];
  }

  BOOL Fill(int nDepth, int nFirst) {
    unsigned char& failed = m_failed[static_cast<size_t>(nDepth) * (m_nCount + 1) + nFirst];
    if (failed) return FALSE;
    if (!FillRow(nDepth, nFirst)) {
      failed = 1;
      return FALSE;
    }
    return TRUE;
  }

 private:
  BOOL FillRow(int nDepth, int nFirst) {
    const long long nRemaining = m_suffix[nFirst];
    const long long nTarget =
        m_bJustify ? std::min<long long>(nRemaining / (m_nRows - nDepth), m_nAvail) : m_nAvail;
    long long nSum = 0;
    int nInRow = 0;
    for (int i = nFirst; i < m_nCount; i++) {
      const int nLength = m_lengths[i];
      if (nSum + nLength > nTarget && nLength > 0 && nInRow > 0) {
        if (nDepth == m_nRows - 1) return FALSE;
        if (Fill(nDepth + 1, i)) return TRUE;
        if (nSum + nLength > m_nAvail) return FALSE;
      }
      m_rowOfTab[i] = nDepth;
      nSum += nLength;
      nInRow++;
    }
    return TRUE;
  }

  const std::vector<int>& m_lengths;
  const int m_nCount;
  const int m_nRows;
  const int m_nAvail;
  const BOOL m_bJustify;
  std::vector<int>& m_rowOfTab;
  std::vector<long long> m_suffix;
  std::vector<unsigned char> m_failed;
};

// One row of the capped greedy fill: tabs while the row stays within the
// target and, while the row holds fewer than nCap tabs, the one that
// overflows it. Returns the index after the row.
int FillCappedRow(const std::vector<int>& lengths, int nPos, long long nTarget, int nCap) {
  const int nCount = static_cast<int>(lengths.size());
  long long nSum = 0;
  int nInRow = 0;
  while (nPos < nCount) {
    if (nSum + lengths[nPos] <= nTarget) {
      nSum += lengths[nPos++];
      nInRow++;
    } else {
      if (nInRow < nCap) nPos++;
      break;
    }
  }
  return nPos;
}

std::vector<KTPTabRowSpan> SpansOfRows(const std::vector<int>& rowOfTab, int nRows) {
  std::vector<KTPTabRowSpan> spans(nRows, KTPTabRowSpan{-1, -1});
  for (int i = 0; i < static_cast<int>(rowOfTab.size()); i++) {
    KTPTabRowSpan& span = spans[rowOfTab[i]];
    if (span.nFirst < 0) span.nFirst = i;
    span.nLast = i;
  }
  // A filling may leave its last rows empty: they are no rows at all.
  spans.erase(std::remove_if(spans.begin(), spans.end(), [](const KTPTabRowSpan& s) { return s.nFirst < 0; }),
              spans.end());
  return spans;
}

}  // namespace

void KTPTabSizeToFit(std::vector<int>& lengths, int nAvail) {
  const int nCount = static_cast<int>(lengths.size());
  if (nCount == 0) return;
  // A header narrower than its margins leaves no room, never negative room.
  nAvail = std::max(nAvail, 0);
  const long long nTotal = std::accumulate(lengths.begin(), lengths.end(), 0LL);
  if (nAvail >= nTotal) return;
  if (nCount == 1) {
    lengths[0] = nAvail;
    return;
  }
  std::vector<int> order(nCount);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lengths[a] < lengths[b]; });

  int nLeft = nCount;
  size_t k = 0;
  for (; k < order.size(); k++, nLeft--) {
    const long long nLength = lengths[order[k]];
    if (nLeft * nLength >= nAvail) break;
    nAvail -= static_cast<int>(nLength);
  }
  for (; k < order.size(); k++, nLeft--) {
    const int nShare = nAvail / nLeft;
    lengths[order[k]] = nShare;
    nAvail -= nShare;
  }
}

int KTPTabCountRows(const std::vector<int>& lengths, int nAvail) {
  if (lengths.empty()) return 0;
  int nRows = 1;
  long long nSum = 0;
  int nInRow = 0;
  for (int nLength : lengths) {
    if (nSum + nLength > nAvail && nInRow > 0) {
      nRows++;
      nSum = 0;
      nInRow = 0;
    }
    nSum += nLength;
    nInRow++;
  }
  return nRows;
}

BOOL KTPTabFillRows(const std::vector<int>& lengths, int nRows, int nAvail, BOOL bJustify,
                    std::vector<int>& rowOfTab) {
  rowOfTab.assign(lengths.size(), 0);
  if (lengths.empty() || nRows < 1) return !lengths.empty() ? FALSE : TRUE;
  CRowFiller filler(lengths, nRows, nAvail, bJustify, rowOfTab);
  return filler.Fill(0, 0);
}

std::vector<KTPTabRowSpan> KTPTabCalcRows(const std::vector<int>& lengths, const KTPTabRowOptions& options) {
  const int nCount = static_cast<int>(lengths.size());
  if (nCount == 0) return {};
  int nRows = KTPTabCountRows(lengths, options.nAvail);
  const long long nTotal = std::accumulate(lengths.begin(), lengths.end(), 0LL);

  long long nTarget = options.nAvail;
  int nCap = 1;
  if (!options.bRecursive && nRows > 1) {
    if (options.bJustify) nTarget = std::min<long long>(nTotal / nRows, options.nAvail);
    nCap = std::min(std::max(1, (nCount + nRows - 1) / nRows), nRows - 1);
    // Fewer rows may do when the capped rows take every tab early.
    int nPos = 0;
    for (int r = 0; r < nRows - 1; r++) {
      nPos = FillCappedRow(lengths, nPos, nTarget, nCap);
      if (nPos >= nCount) {
        nRows = r + 1;
        break;
      }
    }
  }
  if (nRows <= 1) return {KTPTabRowSpan{0, nCount - 1}};

  std::vector<KTPTabRowSpan> spans;
  if (options.bRecursive) {
    std::vector<int> rowOfTab;
    if (!KTPTabFillRows(lengths, nRows, options.nAvail, options.bJustify, rowOfTab)) {
      // No balanced filling: the greedy rows, which always exist.
      int nRow = 0;
      long long nSum = 0;
      int nInRow = 0;
      for (int i = 0; i < nCount; i++) {
        if (nSum + lengths[i] > options.nAvail && nInRow > 0) {
          nRow++;
          nSum = 0;
          nInRow = 0;
        }
        rowOfTab[i] = nRow;
        nSum += lengths[i];
        nInRow++;
      }
      nRows = nRow + 1;
    }
    spans = SpansOfRows(rowOfTab, nRows);
    if (!options.bKeepRowOrder && options.nSelected >= 0) {
      for (size_t r = 0; r < spans.size(); r++) {
        if (options.nSelected >= spans[r].nFirst && options.nSelected <= spans[r].nLast) {
          std::swap(spans[r], spans[0]);
          break;
        }
      }
    }
    return spans;
  }

  // The capped fill puts the first tabs in the row farthest from the client;
  // row 0 takes whatever is left.
  std::vector<KTPTabRowSpan> inOrder;
  int nPos = 0;
  for (int r = 0; r < nRows - 1 && nPos < nCount; r++) {
    const int nEnd = FillCappedRow(lengths, nPos, nTarget, nCap);
    inOrder.push_back(KTPTabRowSpan{nPos, nEnd - 1});
    nPos = nEnd;
  }
  if (nPos < nCount) inOrder.push_back(KTPTabRowSpan{nPos, nCount - 1});
  spans.assign(inOrder.rbegin(), inOrder.rend());
  return spans;
}

void KTPTabJustifyRow(std::vector<int>& lengths, int nFirst, int nLast, int nAvail) {
  long long nTotal = 0;
  for (int i = nFirst; i <= nLast; i++) nTotal += lengths[i];
  long long nRemaining = nAvail;
  int nLeft = nLast - nFirst + 1;
  for (int i = nFirst; i <= nLast; i++, nLeft--) {
    const int nOld = lengths[i];
    const int nNew = static_cast<int>(nOld + (nRemaining - nTotal) / nLeft);
    lengths[i] = nNew;
    nRemaining -= nNew;
    nTotal -= nOld;
  }
}
