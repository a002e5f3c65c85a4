#pragma once
// The non-window part of the class library: CObject and runtime classes,
// CCmdTarget and message maps, exceptions, per-thread state, module handles,
// CString, CPtrArray and CRegKey. For code that has no windows of its own.

#include <windows.h>

#include "platform/core/Object.h"
#include "platform/core/Exception.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/ThreadState.h"
#include "platform/core/Module.h"
#include "platform/string/String.h"
#include "platform/string/Format.h"
#include "platform/collections/PtrArray.h"
#include "platform/registry/RegKey.h"
