#pragma once
// The search both the text block's formatting and a run's drawing make over
// the prefixes of a text: the longest prefix that fits a width, found with
// a handful of measurements however long the text is.

#include <algorithm>

// The largest k in [0, kHigh] for which fits(k) holds, where fits holds up
// to some k and fails beyond it (fits(0) is taken to hold, untried):
// doubling from 1, then halving the interval. Each step measures a prefix,
// so a fit of k characters costs O(log k) measurements, each of at most 2k
// characters.
template <class Fits>
int KTPMarkupLongestFit(int kHigh, Fits fits) {
  int nGood = 0;
  int nBad = kHigh + 1;
  int nStep = 1;
  while (nGood + nStep < nBad) {
    const int k = std::min(nGood + nStep, kHigh);
    if (!fits(k)) {
      nBad = k;
      break;
    }
    nGood = k;
    if (k == kHigh) break;
    nStep *= 2;
  }
  while (nBad - nGood > 1) {
    const int k = nGood + (nBad - nGood) / 2;
    if (fits(k))
      nGood = k;
    else
      nBad = k;
  }
  return nGood;
}
