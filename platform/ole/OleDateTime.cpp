/*
 * Builds dates from parts, system times and variants, and compares them. The conversions are left
 * to the system's variant functions, and each failed one leaves a zero date marked invalid.
 * Constructors from parts or a VARIANT reuse SetDateTime and the matching assignment, so the rules
 * live in one place.
 */
#include "platform/ole/OleDateTime.h"

#include <cmath>

namespace {
// The stored number as a position on the time line: before 1899 the day
// counts down but the time of day still counts up.
double moment(DATE dt) {
  if (dt >= 0) return dt;
  const double day = std::trunc(dt);
  // For -1.25, day is -1 and the rest -0.25, so the result is -1 + 0.25 = -0.75.
  return day - (dt - day);
}
}  // namespace

COleDateTime::COleDateTime(const VARIANT& varSrc) { *this = varSrc; }

COleDateTime::COleDateTime(const SYSTEMTIME& systimeSrc) {
  SYSTEMTIME st = systimeSrc;
  st.wMilliseconds = 0;
  // On success the status is already valid from its member initialiser.
  if (!::SystemTimeToVariantTime(&st, &m_dt)) {
    m_dt = 0;
    m_status = invalid;
  }
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
  SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime COleDateTime::GetCurrentTime() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  return COleDateTime(st);
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
  // Set first, so that the early returns below leave an invalid zero date.
  m_dt = 0;
  m_status = invalid;
  // The system call accepts some out-of-range parts by carrying them over;
  // a date given as parts must name a real day and time.
  if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 ||
      nSec < 0 || nSec > 59)
    return 1;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
  // The month was checked above, so the index stays within 0 to 11. February 2000 gets 28 + 1 = 29
  // days; 1900 divides by 100 but not by 400 and keeps 28.
  const int nMaxDay = kDays[nMonth - 1] + ((nMonth == 2 && bLeap) ? 1 : 0);
  if (nDay < 1 || nDay > nMaxDay) return 1;
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(nYear);
  st.wMonth = static_cast<WORD>(nMonth);
  st.wDay = static_cast<WORD>(nDay);
  st.wHour = static_cast<WORD>(nHour);
  st.wMinute = static_cast<WORD>(nMin);
  st.wSecond = static_cast<WORD>(nSec);
  if (!::SystemTimeToVariantTime(&st, &m_dt)) {
    m_dt = 0;
    return 1;
  }
  m_status = valid;
  return 0;
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& sysTime) const {
  // When the status is not valid, sysTime is left untouched.
  return m_status == valid && ::VariantTimeToSystemTime(m_dt, &sysTime);
}

COleDateTime& COleDateTime::operator=(DATE dtSrc) {
  m_dt = dtSrc;
  m_status = valid;
  return *this;
}

COleDateTime& COleDateTime::operator=(const VARIANT& varSrc) {
  if (varSrc.vt == VT_DATE) {
    m_dt = varSrc.date;
    m_status = valid;
    return *this;
  }
  VARIANT date;
  ::VariantInit(&date);
  // The result goes to a separate variant, so the source is not changed despite the cast.
  if (SUCCEEDED(::VariantChangeType(&date, const_cast<VARIANT*>(&varSrc), 0, VT_DATE))) {
    m_dt = date.date;
    m_status = valid;
  } else {
    m_dt = 0;
    m_status = invalid;
  }
  ::VariantClear(&date);
  return *this;
}

bool COleDateTime::operator==(const COleDateTime& other) const {
  // Two dates that share a status other than valid are equal whatever their numbers.
  return m_status == other.m_status && (m_status != valid || m_dt == other.m_dt);
}

// By stored number -1.25 would sort before -1, though it is six hours later.
bool COleDateTime::operator<(const COleDateTime& other) const { return moment(m_dt) < moment(other.m_dt); }
