#pragma once
// Windows and the application: CWnd, every message-map entry macro, command
// routing and CCmdUI, idle updates, CWinThread/CWinApp, with what they build
// on (Graphics.h, Core.h).

#include <windows.h>
#include <commctrl.h>

#include "platform/Graphics.h"
#include "platform/wnd/Wnd.h"
#include "platform/wnd/CmdUI.h"
#include "platform/wnd/MsgMapEntries.h"
#include "platform/wnd/ModalLoop.h"
#include "platform/app/WinApp.h"
