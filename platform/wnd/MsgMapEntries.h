#pragma once
// Every message-map entry macro, by message family. Toolkit code may include
// only the family it uses; the thunks need the complete CDC, CMenu and CWnd
// types, which platform/Windowing.h brings in.

#include "platform/wnd/MsgMapWindow.h"
#include "platform/wnd/MsgMapMouse.h"
#include "platform/wnd/MsgMapNonClient.h"
#include "platform/wnd/MsgMapKeyboard.h"
#include "platform/wnd/MsgMapCommand.h"
