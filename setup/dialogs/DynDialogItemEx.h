#pragma once
// One control of a dialog built in memory (CDynDialogEx). An item is either
// written into the dialog template, or created as a child window when the
// dialog's window is created; in the second case the item object is that
// window (or, when its data is the caller's control object, that object is).
//
// The data pointer is never owned. By control type it is the caller's control
// object (bound by data exchange) or the caller's variable (exchanged with the
// control): see DataKindOf. Items belong to the thread that runs the dialog.

#include "platform/platform.h"

#include <cstdint>

// Control types: the dialog template's predefined class atoms (128 to 133)
// followed by the common controls. 0 stands for a class this list lacks.
enum DynControlType : int {
  kDynTypeUnknown = 0,
  kDynTypeButton = 128,
  kDynTypeEdit = 129,
  kDynTypeStatic = 130,
  kDynTypeListBox = 131,
  kDynTypeScrollBar = 132,
  kDynTypeComboBox = 133,
  kDynTypeUpDown = 134,
  kDynTypeProgress = 135,
  kDynTypeTrackbar = 136,
  kDynTypeHotKey = 137,
  kDynTypeListView = 138,
  kDynTypeTreeView = 139,
  kDynTypeTabControl = 140,
  kDynTypeAnimate = 141,
  kDynTypeRichEdit = 142,
  kDynTypeDateTimePick = 143,
  kDynTypeMonthCal = 144,
  kDynTypeIpAddress = 145,
  kDynTypeComboBoxEx = 146,
};

// A date exchanged with date pickers and calendars: days since 30 December
// 1899 with the time as the fraction, and whether the control holds a date.
struct DynDateTimeValue {
  enum Status : int { valid = 0, invalid = 1, null = 2 };
  double date = 0.0;
  int status = valid;
};

class CDynDialogItemEx : public CWnd {
  DECLARE_DYNAMIC(CDynDialogItemEx)
 public:
  // What the data pointer stands for.
  enum class DataKind {
    none,        // nothing is exchanged (unknown class)
    control,     // a CWnd-derived object of the caller, bound to the control
    radioIndex,  // int
    checkState,  // int
    text,        // CString
    scrollPos,   // int
    sliderPos,   // int
    time64,      // __time64_t, local time
    dateTime,    // DynDateTimeValue
  };

  CDynDialogItemEx() = default;
  ~CDynDialogItemEx() override;

  // Class names compare exactly, case included ("Button" is unknown).
  static int TypeFromClassName(LPCWSTR className);
  // The class name of a known type; empty for any other value.
  static LPCWSTR ClassNameFromType(int type);
  static DataKind DataKindOf(int type, DWORD style);

  // Records the item; an id of 0 takes the next process-wide id (from 1024).
  // WS_EX_RTLREADING is added to the extended style while right-to-left is on.
  void Init(LPCWSTR className, int type, LPCWSTR text, DWORD style, DWORD exStyle, const RECT& rect, void* data,
            bool inTemplate, int id);

  // Creates the window as a child of the dialog: through the control object
  // when the data is one, else as this object. Unknown types create nothing
  // and count as created.
  BOOL CreateItem(CWnd* pDialog);
  // Exchanges the item's value with its control, or binds the control object.
  virtual void DoDataExchange(CDataExchange* pDX);

  DataKind GetDataKind() const { return DataKindOf(m_nType, m_dwStyle); }
  // The item's window is this object (not the caller's control object).
  bool IsOwnWindow() const { return GetDataKind() != DataKind::control || m_pData == nullptr; }

  CString m_strClassName;
  int m_nType = kDynTypeUnknown;
  int m_nID = 0;
  DWORD m_dwStyle = 0;
  DWORD m_dwExStyle = 0;
  RECT m_rect{};
  CString m_strText;
  void* m_pData = nullptr;
  bool m_bInTemplate = false;
};
