#pragma once
// COleDateTime: an automation DATE with a status.
//
// m_dt counts days from 30 December 1899 midnight; the fraction is the time
// of day, and it is added to the day also for dates before 1899 (so -1.25 is
// 29 December 1899, 06:00). Comparisons order by the moment, not by the
// stored number. A value made from parts or a VARIANT that is no date has the
// status invalid; the value is then meaningless.

#include <windows.h>
#include <oaidl.h>

class COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  COleDateTime() = default;
  COleDateTime(DATE dtSrc) : m_dt(dtSrc) {}
  COleDateTime(const VARIANT& varSrc);
  COleDateTime(const SYSTEMTIME& systimeSrc);
  COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

  static COleDateTime GetCurrentTime();

  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }
  // Sets the value and status from parts; 0 when valid, 1 when not.
  int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
  BOOL GetAsSystemTime(SYSTEMTIME& sysTime) const;

  COleDateTime& operator=(DATE dtSrc);
  COleDateTime& operator=(const VARIANT& varSrc);
  operator DATE() const { return m_dt; }

  bool operator==(const COleDateTime& other) const;
  bool operator!=(const COleDateTime& other) const { return !(*this == other); }
  bool operator<(const COleDateTime& other) const;
  bool operator>(const COleDateTime& other) const { return other < *this; }
  bool operator<=(const COleDateTime& other) const { return !(other < *this); }
  bool operator>=(const COleDateTime& other) const { return !(*this < other); }

  DATE m_dt = 0;
  DateTimeStatus m_status = valid;
};
