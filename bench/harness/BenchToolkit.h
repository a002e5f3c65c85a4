#pragma once
// The toolkit started as the programs start it. Any figure may be the first
// to run, so each starts it; KTPInitializeApplication acts on its first call
// only and hands every later caller that call's result.
#include "toolkit/common/core/KTPApplication.h"

namespace bench {

inline void StartToolkit() {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
}

}  // namespace bench
