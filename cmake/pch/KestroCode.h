// The system and standard headers nearly every translation unit of ours
// reads, compiled once (cmake/KestroUnits.cmake). Only headers that
// change nothing for a unit that did not include them belong here: no
// header of the tree, nothing that defines macros a unit might not expect
// (windowsx.h), nothing that depends on a macro defined before it.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <oaidl.h>
#include <shobjidl.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>
