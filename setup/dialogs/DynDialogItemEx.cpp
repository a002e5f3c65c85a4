/*
 * Describes one control of an in-memory dialog, creates its window and moves its value between the
 * control and the caller's variable. The type number and style recorded by Init decide, through
 * DataKindOf, what the untyped data pointer refers to; both CreateItem and DoDataExchange rely on
 * that answer, so type, style and pointer must agree. Dates pass through SYSTEMTIME on their way
 * to and from the controls, either as day counts or as seconds. The id counter is shared by the
 * whole process.
 */
#include "setup/dialogs/DynDialogItemEx.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "Kestro/product/Language.h"

IMPLEMENT_DYNAMIC(CDynDialogItemEx, CWnd)

namespace {

struct TypeRow {
  int type;
  const wchar_t* className;
};

// Read in both directions, by name and by number, so each type and each class name may appear only
// once. A class not listed here gets no window.
constexpr TypeRow kTypes[] = {
    {kDynTypeButton, L"BUTTON"},
    {kDynTypeEdit, L"EDIT"},
    {kDynTypeStatic, L"STATIC"},
    {kDynTypeListBox, L"LISTBOX"},
    {kDynTypeScrollBar, L"SCROLLBAR"},
    {kDynTypeComboBox, L"COMBOBOX"},
    {kDynTypeUpDown, L"msctls_updown32"},
    {kDynTypeProgress, L"msctls_progress32"},
    {kDynTypeTrackbar, L"msctls_trackbar32"},
    {kDynTypeHotKey, L"msctls_hotkey32"},
    {kDynTypeListView, L"SysListView32"},
    {kDynTypeTreeView, L"SysTreeView32"},
    {kDynTypeTabControl, L"SysTabControl32"},
    {kDynTypeAnimate, L"SysAnimate32"},
    {kDynTypeRichEdit, L"RICHEDIT"},
    {kDynTypeDateTimePick, L"SysDateTimePick32"},
    {kDynTypeMonthCal, L"SysMonthCal32"},
    {kDynTypeIpAddress, L"SysIPAddress32"},
    {kDynTypeComboBoxEx, L"ComboBoxEx32"},
};

// Items added with id 0 share one counter across every dialog of the process;
// atomic because alerts may be built on worker threads.
std::atomic<int> nextItemId{1024};

// Compares with the full mask: a style that has only some of the bits does not count.
bool hasAllBits(DWORD style, DWORD bits) { return (style & bits) == bits; }

// FILETIME ticks (100 ns) between 1 January 1601 and 30 December 1899.
constexpr double kTicksTo1899 = 94353120000000000.0;
// 24 * 3600 seconds of 10,000,000 ticks each. The offset above is exactly 109205 such days.
constexpr double kTicksPerDay = 864000000000.0;
// Seconds between 1 January 1601 and 1 January 1970.
constexpr long long kSecondsTo1970 = 11644473600LL;

// Noon on 1 January 1900 gives 2.5: two whole days after 30 December 1899 and half a day. On
// failure the output is left as it was.
bool systemTimeToDays(const SYSTEMTIME& st, double& days) {
  FILETIME ft{};
  if (!::SystemTimeToFileTime(&st, &ft)) return false;
  ULARGE_INTEGER ticks{};
  ticks.LowPart = ft.dwLowDateTime;
  ticks.HighPart = ft.dwHighDateTime;
  days = (static_cast<double>(ticks.QuadPart) - kTicksTo1899) / kTicksPerDay;
  return true;
}

bool daysToSystemTime(double days, SYSTEMTIME& st) {
  double ticks = days * kTicksPerDay + kTicksTo1899;
  // Written as a negated comparison so that NaN is refused along with dates before 1601, ahead of
  // the conversion to an unsigned number.
  if (!(ticks >= 0)) return false;
  ULARGE_INTEGER value{};
  value.QuadPart = static_cast<ULONGLONG>(std::llround(ticks));
  FILETIME ft{value.LowPart, value.HighPart};
  return ::FileTimeToSystemTime(&ft, &st) != FALSE;
}

// __time64_t values are local times, as the platform's time class keeps them.
bool time64ToSystemTime(__time64_t value, SYSTEMTIME& st) {
  // The value is shifted to the 1601 epoch and scaled to ticks, so 0 becomes 116444736000000000.
  // That is taken as UTC and moved to the local zone for display.
  ULARGE_INTEGER ticks{};
  ticks.QuadPart = static_cast<ULONGLONG>(value + kSecondsTo1970) * 10000000ULL;
  FILETIME utc{ticks.LowPart, ticks.HighPart};
  FILETIME local{};
  return ::FileTimeToLocalFileTime(&utc, &local) && ::FileTimeToSystemTime(&local, &st);
}

// Reverses the conversion above: local time to UTC, then to whole seconds since 1970, dropping
// fractions of a second. The value is written only when both steps succeed.
bool systemTimeToTime64(const SYSTEMTIME& st, __time64_t& value) {
  FILETIME local{};
  FILETIME utc{};
  if (!::SystemTimeToFileTime(&st, &local) || !::LocalFileTimeToFileTime(&local, &utc)) return false;
  ULARGE_INTEGER ticks{};
  ticks.LowPart = utc.dwLowDateTime;
  ticks.HighPart = utc.dwHighDateTime;
  value = static_cast<__time64_t>(ticks.QuadPart / 10000000ULL) - kSecondsTo1970;
  return true;
}

// On saving, a picker without a date, or one whose date cannot be converted, stores 0. On loading,
// a value that cannot be converted leaves the control unchanged.
void exchangeTime64(CDataExchange* pDX, int id, __time64_t& value) {
  HWND control = pDX->PrepareCtrl(id);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    if (::SendMessageW(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID ||
        !systemTimeToTime64(st, value))
      value = 0;
  } else if (time64ToSystemTime(value, st)) {
    ::SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  }
}

// Pickers and calendars answer different messages: the calendar reports success as non-zero, the
// picker as GDT_VALID. On saving, the status tells an empty control (null) from a date that failed
// to convert (invalid), and in both cases the old day count stays in place.
void exchangeDateTime(CDataExchange* pDX, int id, DynDateTimeValue& value, bool calendar) {
  HWND control = pDX->PrepareCtrl(id);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    bool got = calendar ? ::SendMessageW(control, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st)) != 0
                        : ::SendMessageW(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID;
    if (!got) {
      value.status = DynDateTimeValue::null;
    } else if (systemTimeToDays(st, value.date)) {
      value.status = DynDateTimeValue::valid;
    } else {
      value.status = DynDateTimeValue::invalid;
    }
    return;
  }
  if (value.status != DynDateTimeValue::valid || !daysToSystemTime(value.date, st)) {
    // A calendar has no empty state, so it keeps its current selection. A picker can be emptied
    // only if it has the DTS_SHOWNONE style.
    if (!calendar) ::SendMessageW(control, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    return;
  }
  if (calendar)
    ::SendMessageW(control, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  else
    ::SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

}  // namespace

CDynDialogItemEx::~CDynDialogItemEx() = default;

int CDynDialogItemEx::TypeFromClassName(LPCWSTR className) {
  if (className == nullptr) return kDynTypeUnknown;
  for (const TypeRow& row : kTypes) {
    if (std::wcscmp(row.className, className) == 0) return row.type;
  }
  return kDynTypeUnknown;
}

LPCWSTR CDynDialogItemEx::ClassNameFromType(int type) {
  for (const TypeRow& row : kTypes) {
    if (row.type == type) return row.className;
  }
  return L"";
}

// The result fixes the C++ type that the data pointer is cast to, so changing a style bit can
// change what the caller has to pass.
CDynDialogItemEx::DataKind CDynDialogItemEx::DataKindOf(int type, DWORD style) {
  switch (type) {
    case kDynTypeButton:
      // The order matters: a style ending in 0xB contains both masks and is taken as a radio
      // button. A button matching neither mask, such as a plain push button, is bound as a control
      // object.
      if (hasAllBits(style, 0x9)) return DataKind::radioIndex;
      if (hasAllBits(style, 0x3)) return DataKind::checkState;
      return DataKind::control;
    case kDynTypeEdit:
    case kDynTypeStatic:
      return DataKind::text;
    case kDynTypeScrollBar:
      return DataKind::scrollPos;
    case kDynTypeTrackbar:
      return DataKind::sliderPos;
    case kDynTypeDateTimePick:
      return hasAllBits(style, 0x9) ? DataKind::time64 : DataKind::dateTime;
    case kDynTypeMonthCal:
      return DataKind::dateTime;
    case kDynTypeUnknown:
      return DataKind::none;
    default:
      // The types with their own case are gone by now; the rest of the range 131 to 146 are
      // controls without a simple value.
      return type >= kDynTypeListBox && type <= kDynTypeComboBoxEx ? DataKind::control : DataKind::none;
  }
}

void CDynDialogItemEx::Init(LPCWSTR className, int type, LPCWSTR text, DWORD style, DWORD exStyle, const RECT& rect,
                            void* data, bool inTemplate, int id) {
  m_strClassName = className != nullptr ? className : L"";
  m_nType = type;
  m_dwStyle = style;
  // The reading direction is taken when the item is added; switching language later does not alter
  // it.
  m_dwExStyle = exStyle | Kestro::RightToLeft::instance().windowExStyle();
  m_rect = rect;
  m_strText = text != nullptr ? text : L"";
  m_pData = data;
  m_bInTemplate = inTemplate;
  // fetch_add returns the value before the increment, so the first automatic id is 1024. Ids given
  // by the caller are not checked against the counter.
  m_nID = id != 0 ? id : nextItemId.fetch_add(1);
}

BOOL CDynDialogItemEx::CreateItem(CWnd* pDialog) {
  if (m_nType == kDynTypeUnknown) return TRUE;
  // The pointer must hold the address of the object's CWnd part, since a cast from void* cannot
  // adjust it.
  CWnd* target = IsOwnWindow() ? static_cast<CWnd*>(this) : static_cast<CWnd*>(m_pData);
  return target->CreateEx(m_dwExStyle, m_strClassName, m_strText, m_dwStyle, m_rect, pDialog, static_cast<UINT>(m_nID));
}

void CDynDialogItemEx::DoDataExchange(CDataExchange* pDX) {
  if (m_pData == nullptr) return;
  switch (GetDataKind()) {
    case DataKind::none:
      break;
    case DataKind::control:
      // Attaches the object only if it has no window yet; one that CreateItem created is already
      // attached.
      DDX_Control(pDX, m_nID, *static_cast<CWnd*>(m_pData));
      break;
    case DataKind::radioIndex:
      // Stores the zero-based position within the group, or -1 when none is chosen. The item must
      // be the first button of its group and carry WS_GROUP.
      DDX_Radio(pDX, m_nID, *static_cast<int*>(m_pData));
      break;
    case DataKind::checkState:
      DDX_Check(pDX, m_nID, *static_cast<int*>(m_pData));
      break;
    case DataKind::text:
      DDX_Text(pDX, m_nID, *static_cast<CString*>(m_pData));
      break;
    case DataKind::scrollPos:
      DDX_Scroll(pDX, m_nID, *static_cast<int*>(m_pData));
      break;
    case DataKind::sliderPos:
      DDX_Slider(pDX, m_nID, *static_cast<int*>(m_pData));
      break;
    case DataKind::time64:
      exchangeTime64(pDX, m_nID, *static_cast<__time64_t*>(m_pData));
      break;
    case DataKind::dateTime:
      exchangeDateTime(pDX, m_nID, *static_cast<DynDateTimeValue*>(m_pData), m_nType == kDynTypeMonthCal);
      break;
  }
}
