#pragma once
// The application-facing class library: include this one header.
//
// Areas: core (CObject, CCmdTarget, exceptions, per-thread state), app
// (CWinApp and the entry point), wnd (CWnd, message maps), dialog (CDialog,
// data exchange, folder picker), controls (CStatic, CButton), gdi (DCs, GDI
// objects, menus, CRect/CPoint/CSize, the GDI+ session), string (CString), collections
// (CPtrArray), registry (CRegKey).

#include <windows.h>
#include <commctrl.h>

#include "platform/core/Object.h"
#include "platform/core/Exception.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/ThreadState.h"
#include "platform/string/String.h"
#include "platform/string/Format.h"
#include "platform/collections/PtrArray.h"
#include "platform/registry/RegKey.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Menu.h"
#include "platform/gdi/GdiPlusSession.h"
#include "platform/wnd/Wnd.h"
#include "platform/wnd/MsgMapEntries.h"
#include "platform/core/Module.h"
#include "platform/app/WinApp.h"
#include "platform/dialog/Dialog.h"
#include "platform/dialog/DataExchange.h"
#include "platform/dialog/FolderPickerDialog.h"
#include "platform/controls/StdControls.h"
#include "platform/ole/OleException.h"
#include "platform/ole/OleDispatchDriver.h"
#include "platform/ole/OleVariant.h"
#include "platform/ole/OleDateTime.h"
#include "platform/file/FileException.h"
#include "platform/file/File.h"
#include "platform/file/MemFile.h"
#include "platform/file/StdioFile.h"
#include "platform/file/ArchiveException.h"
#include "platform/file/Archive.h"
#include "platform/core/ThreadLocal.h"
#include "platform/collections/Array.h"
#include "platform/collections/List.h"
#include "platform/collections/Map.h"
#include "platform/parallel/ParallelFor.h"
#include "platform/gdi/DibSection.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/CommonControls.h"
#include "platform/ole/OleArchive.h"
#include "platform/wnd/CmdUI.h"
#include "platform/wnd/ModalLoop.h"
#include "platform/dialog/PropertyPage.h"
// The same library by area, for code that needs only part of it.
#include "platform/Core.h"
#include "platform/Graphics.h"
#include "platform/Windowing.h"
#include "platform/Dialogs.h"
#include "platform/app/RecentFileList.h"
#include "platform/frame/FrameLayout.h"
#include "platform/frame/FrameWnd.h"
#include "platform/frame/MiniFrameWnd.h"
#include "platform/frame/MDIWnd.h"
#include "platform/frame/Document.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/View.h"
#include "platform/core/SyncObject.h"
