#pragma once
// The walk the bars' keyboard navigation makes over a row of nCount items:
// from nIndex one step at a time in nStep's direction (-1 or +1), wrapping
// round the ends once, to the first index bAccept(index) takes. Starting
// from -1 the walk begins at the first (or, backwards, the last) item and
// does not wrap. Answers nIndex when the walk comes back to it, -1 when it
// runs out or the row is empty.

template <class TIndex, class TAccept>
TIndex KTPCyclicWalk(TIndex nIndex, int nStep, TIndex nCount, TAccept bAccept) {
  if (nCount <= 0) return -1;
  nStep = nStep < 0 ? -1 : +1;
  TIndex nCandidate = nIndex + nStep;
  if (nStep < 0 && nIndex == -1) nCandidate = nCount - 1;
  bool bWrapped = false;
  while (nCandidate != nIndex) {
    if (nCandidate >= nCount) {
      if ((nIndex == -1 && nStep > 0) || bWrapped) return -1;
      nCandidate = 0;
      bWrapped = true;
      continue;
    }
    if (nCandidate < 0) {
      if ((nIndex == -1 && nStep < 0) || bWrapped) return -1;
      nCandidate = nCount - 1;
      bWrapped = true;
      continue;
    }
    if (bAccept(nCandidate)) return nCandidate;
    nCandidate += nStep;
  }
  return nIndex;
}
