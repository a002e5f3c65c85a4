#pragma once
// One typed value of a skin: what a "KEY = value" line of the skin's INI
// text becomes once its key is known.
//
// Parse reads the value text (already upper-cased by the reader) as the
// key's type. Numbers that do not fit are clamped, never wrapped; a font
// face keeps at most 31 characters and is always terminated; an image file
// name longer than a path may be (MAX_PATH - 1 characters) is refused, and
// the skin reads as if it named no file there. Properties are
// owned by their schema and read-only once the schema has been read; the
// value fields are public for the drawing code.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPSynchronized.h"

// Value types of the property table (property table value % 10).
enum KTPSkinPropertyType : int {
  ktpSkinPropNone = 0,
  ktpSkinPropString = 1,
  ktpSkinPropInt = 2,
  ktpSkinPropBool = 3,
  ktpSkinPropColor = 4,
  ktpSkinPropRect = 5,  // margins in the file: left, right, top, bottom
  ktpSkinPropFont = 6,
  ktpSkinPropIntList = 7,  // never stored
  ktpSkinPropEnum = 8,
  ktpSkinPropPosition = 9,
};

class CKTPSkinManagerSchemaProperty : public CKTPSynchronized {
 public:
  CKTPSkinManagerSchemaProperty() = default;
  CKTPSkinManagerSchemaProperty(const CKTPSkinManagerSchemaProperty&) = delete;
  CKTPSkinManagerSchemaProperty& operator=(const CKTPSkinManagerSchemaProperty&) = delete;

  // Reads strValue as nType for the property lpszKey (its name without the
  // "P_"; enumeration values are looked up as KEY_VALUE). FALSE, with
  // nothing set, for the types that are never stored (7 and unknown ones).
  BOOL Parse(LPCWSTR lpszKey, int nPropertyId, int nType, const CString& strValue);

  // The image file names: IMAGEFILE, IMAGEFILE1 to IMAGEFILE5,
  // STOCKIMAGEFILE and GLYPHIMAGEFILE.
  static constexpr int kFirstImageFileProperty = 3001;
  static constexpr int kLastImageFileProperty = 3008;
  static constexpr int kMaxImageFileName = MAX_PATH - 1;
  static BOOL IsImageFileProperty(int nPropertyId);

  // The scanners behind Parse, kept apart for their own tests. Each number
  // is clamped to the range of LONG.
  // "%i %i %i": decimal, 0x-hexadecimal or 0-prefixed octal; missing ones 0.
  static COLORREF ParseColor(LPCWSTR lpszText);
  // "%ld,%ld,%ld,%ld" read as left, right, top, bottom; missing ones 0.
  static RECT ParseMargins(LPCWSTR lpszText);
  // "%li,%li" as x and y; missing ones 0.
  static POINT ParsePosition(LPCWSTR lpszText);
  // Leading decimal digits with an optional sign, 0 when there are none.
  static int ParseInt(LPCWSTR lpszText);
  // "face, points, weight"; the face bounded to 31 characters.
  static void ParseFont(LPCWSTR lpszText, LOGFONTW& lf);

  int m_nType = ktpSkinPropNone;
  int m_nPropertyId = 0;

  CString m_strValue;       // string
  int m_nValue = 0;         // int, BOOL, enumeration (-1: name not found)
  COLORREF m_clrValue = 0;  // colour
  RECT m_rcValue = {};      // rectangle or margins
  LOGFONTW m_lfValue = {};  // font
  POINT m_ptValue = {};     // position or size
};
