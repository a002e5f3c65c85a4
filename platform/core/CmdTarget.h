#pragma once
// CCmdTarget: the base of every class that receives messages or commands.
//
// A class lists what it handles in a static message map (DECLARE_MESSAGE_MAP
// in the class, BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP in its source). A map is
// an immutable table of entries, each with a small function (a "thunk") that
// unpacks the message and calls the handler on the object; each map links to
// its base class's map, so a derived class's entry hides the base's entry for
// the same message. CWnd::OnWndMsg walks these tables for window messages and
// OnCmdMsg walks them for commands. Tables are built once and only read, so
// they are safe from any thread.

#include "platform/core/Object.h"
#include "platform/core/InterfaceMap.h"
#include "platform/core/DispatchMap.h"

class CCmdTarget;

// Unpacks one message for one handler. Returns FALSE when the handler declined
// the message (a reflection handler that wants the parent to see it too, an
// ON_COMMAND_EX handler that lets routing go on). pExtra is what the routing
// passes beside the message: the CCmdUI* of a command-state update, the
// AFX_NOTIFY* of a notification; null for plain window messages and commands.
using AFX_MSGTHUNK = BOOL (*)(CCmdTarget* pTarget, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                              void* pExtra);

// How an entry is matched against what arrives.
enum AfxEntryKind : UINT {
  AfxEntry_Message = 0,     // nMessage equals the window message
  AfxEntry_Registered = 1,  // *pnRegisteredMessage equals the window message
  AfxEntry_Command = 2,     // WM_COMMAND with nCode, id in nID..nLastID (OnCmdMsg)
  AfxEntry_Notify = 3,      // nMessage and nCode equal (reflected notifications)
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nKind;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  const UINT* pnRegisteredMessage;
  AFX_MSGTHUNK pfn;  // null ends the table
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Reflected messages reach the child as WM_REFLECT_BASE + the parent's message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The one message code all WM_CTLCOLOR... messages are mapped under.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
constexpr int CN_COMMAND = 0;
// The code under which OnCmdMsg asks for a command's state (pExtra is a CCmdUI*).
constexpr int CN_UPDATE_COMMAND_UI = -1;
// The code ON_UPDATE_COMMAND_UI entries are kept under (beyond 16 bits, so no control's code).
constexpr UINT AfxCode_UpdateCommandUI = 0x10000;

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;

  // Routes a command to this object's map. nCode is CN_COMMAND or a control's
  // notification code (a WM_COMMAND entry), CN_UPDATE_COMMAND_UI (pExtra is a
  // CCmdUI*), or MAKELONG(code, message) for other families (WM_NOTIFY with
  // an AFX_NOTIFY* in pExtra). With pHandlerInfo the call only asks whether a
  // handler exists (and fills pHandlerInfo) without running it. Classes that
  // pass commands on to other objects (frames, views, documents) override it
  // and call the base for their own map.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // First matching entry in this object's maps, most derived first; null when none.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;
  static const AFX_MSGMAP_ENTRY* FindEntryInMaps(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // ---- COM identity (InterfaceMap.h, DispatchMap.h) ----------------------
  // A command target starts with one reference, owned by its creator; the
  // release that takes the count to 0 calls OnFinalRelease, which deletes the
  // object. Counting is interlocked. An object that never uses COM carries
  // only the counter and a null pointer; EnableAutomation creates its
  // IDispatch on first use.
 public:
  ~CCmdTarget() override;
  DWORD InternalAddRef();
  DWORD InternalRelease();
  DWORD InternalQueryInterface(const void* iid, LPVOID* ppvObj);
  DWORD ExternalAddRef();
  DWORD ExternalRelease();
  DWORD ExternalQueryInterface(const void* iid, LPVOID* ppvObj);
  virtual void OnFinalRelease();
  // The interface for iid without a reference added; null when not offered.
  LPUNKNOWN GetInterface(const void* iid);
  // The object's IUnknown identity (no reference added).
  LPUNKNOWN GetControllingUnknown();

  void EnableAutomation();
  // Null until EnableAutomation.
  LPDISPATCH GetIDispatch(BOOL bAddRef);
  // The command target behind an IDispatch this layer made; null otherwise.
  static CCmdTarget* FromIDispatch(LPDISPATCH lpDispatch);
  // Setter of a read-only and getter of a write-only automation property:
  // both throw the automation error the caller sees.
  void GetNotSupported();
  void SetNotSupported();

  // The automation part's IDispatch calls: the dispatch map walk.
  HRESULT DispatchGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId);
  HRESULT DispatchInvoke(DISPID dispid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                         EXCEPINFO* pExcepInfo, UINT* puArgErr);

 protected:
  static const AFX_INTERFACEMAP* GetThisInterfaceMap();
  virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;
  static const AFX_DISPMAP* GetThisDispatchMap();
  virtual const AFX_DISPMAP* GetDispatchMap() const;

  LONG m_dwRef = 1;

 private:
  IDispatch* m_pDispatchPart = nullptr;
  // Where EnableAutomation makes the automation part: in the object, not a
  // heap block of its own (every markup object enables automation, and
  // markup trees make thousands of objects).
  alignas(void*) unsigned char m_dispatchPartStorage[2 * sizeof(void*)];
};

// ---- message-map declaration and definition -------------------------------

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, 0, 0, nullptr, nullptr }                                                           \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

// The body of a thunk: `pThis_` is the object as ThisClass, `wParam_`,
// `lParam_` the message parameters, `*pResult_` the result to return and
// `pExtra_` the routing's extra argument.
#define PLATFORM_THUNK(...)                                                                                            \
  [](CCmdTarget* pTarget_, UINT nMessage_, WPARAM wParam_, LPARAM lParam_, LRESULT* pResult_, void* pExtra_) -> BOOL { \
    ThisClass* pThis_ = static_cast<ThisClass*>(pTarget_);                                                             \
    (void)pThis_;                                                                                                      \
    (void)pExtra_;                                                                                                     \
    (void)nMessage_;                                                                                                   \
    (void)wParam_;                                                                                                     \
    (void)lParam_;                                                                                                     \
    (void)pResult_;                                                                                                    \
    __VA_ARGS__                                                                                                        \
  }

#define PLATFORM_MESSAGE_ENTRY(msg, ...) {(msg), AfxEntry_Message, 0, 0, 0, nullptr, PLATFORM_THUNK(__VA_ARGS__)},

// Commands: handlers are given as pointers to members (&CMyDlg::OnApply).
#define ON_COMMAND(id, memberFxn)                                                                    \
  {                                                                                                  \
    WM_COMMAND, AfxEntry_Command, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
        PLATFORM_THUNK((pThis_->*(memberFxn))(); return TRUE;)                                       \
  }                                                                                                  \
  ,
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                          \
  {                                                                                                      \
    WM_COMMAND, AfxEntry_Command, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr, \
        PLATFORM_THUNK((pThis_->*(memberFxn))(static_cast<UINT>(LOWORD(wParam_))); return TRUE;)         \
  }                                                                                                      \
  ,
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                                  \
  {                                                                                                             \
    WM_COMMAND, AfxEntry_Command, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), \
        nullptr, PLATFORM_THUNK((pThis_->*(memberFxn))(); return TRUE;)                                         \
  }                                                                                                             \
  ,
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                        \
  {                                                                                                                 \
    WM_COMMAND, AfxEntry_Command, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast), \
        nullptr, PLATFORM_THUNK((pThis_->*(memberFxn))(static_cast<UINT>(LOWORD(wParam_))); return TRUE;)           \
  }                                                                                                                 \
  ,
