#pragma once
// The toolkit's process-wide aux data and its right-to-left switch.
//
// KTPAuxData() returns the one CKTPAuxData, made on first use after the
// toolkit start-up and destroyed at its shutdown. Its creation takes, once,
// what painters of the toolkit may read without asking the system again: 40
// colours from the colour manager (overrides kept), seven cursors, a few
// sizes and metrics, ten fonts from the font cache, the OS flags and the
// common-controls version. Nothing refreshes them afterwards; a caller that
// wants fresh values calls ReadSystemColors or CreateSystemFonts itself.
//
// SetRightToLeft sets the switch and the process-wide flags every toolkit
// text drawing and window creation adds: DT_RTLREADING (0x20000) and
// WS_EX_RTLREADING (0x2000), or 0 for both. The flags are plain process-wide
// values: the programs set them on the UI thread before any toolkit window
// exists, and any thread may read them, also when the aux data was never
// made. The object itself belongs to the UI thread.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPGdiObject.h"

class CKTPAuxData {
 public:
  static constexpr int kSystemColorCount = 20;
  static constexpr int kToolkitColorCount = 20;
  static constexpr int kFirstToolkitColor = 30;
  static constexpr int kCursorCount = 7;
  static constexpr int kFontCount = 10;

  // The system colour index behind each cached system colour, in order:
  // 3D face, 3D shadow, 3D dark shadow, 3D highlight, 3D light, button text,
  // grey text, highlight, highlight text, menu, menu text, window, window
  // frame, window text, active and inactive caption, the two gradient
  // caption colours, caption text, inactive caption text.
  static const int kSystemColorIndexes[kSystemColorCount];

  // In member order; the toolkit's own ones come from the program's
  // resources under these ids.
  enum Cursor {
    cursor9310,
    cursor9311,
    cursor9312,
    cursorHand,  // the system hand, else toolkit cursor 9973
    cursor9970,
    cursor9971,
    cursorSizeAll,  // the system size-all cursor
  };
  enum Font {
    fontRegular,
    fontBold,
    fontUnderline,
    fontVertical,
    fontVerticalBold,
    fontIconTitle,
    fontIconTitleBold,
    fontMarlett,
    fontStatus,
    fontSmallCaption,
  };
  // LoadCursorW's shape; a null instance asks for a system cursor.
  using CursorLoadFn = HCURSOR(WINAPI*)(HINSTANCE hInstance, LPCWSTR lpCursorName);

  CKTPAuxData();
  virtual ~CKTPAuxData();
  CKTPAuxData(const CKTPAuxData&) = delete;
  CKTPAuxData& operator=(const CKTPAuxData&) = delete;

  void SetRightToLeft(BOOL bRightToLeft);
  BOOL IsRightToLeft() const { return m_bRightToLeft; }

  // Refreshes the colour manager without dropping its overrides, then
  // copies the 20 system and the 20 toolkit colours (indexes 30 to 49).
  void ReadSystemColors();
  // Loads the cursors from the program's resources and the system (pfnLoad
  // null = LoadCursorW). Stops at the first cursor that cannot be loaded,
  // leaving it and the ones after it null; FALSE then.
  BOOL LoadCursors(CursorLoadFn pfnLoad = nullptr);
  // Makes the ten fonts from the menu font of the non-client metrics, in the
  // face given when it is installed (null = the menu font's face), and the
  // vertical ones in the vertical face (null = "Arial" when the menu font
  // is "Tahoma"). Stops with FALSE at the first font that cannot be made;
  // the fonts after it stay empty.
  BOOL CreateSystemFonts(LPCWSTR lpszFace = nullptr, LPCWSTR lpszVerticalFace = nullptr);
  // Lets go of all ten fonts.
  void DeleteFonts();

  COLORREF GetSystemColor(int nIndex) const { return m_clrSystem[nIndex]; }
  // nIndex 0 to 19 for toolkit colour 30 + nIndex.
  COLORREF GetToolkitColor(int nIndex) const { return m_clrToolkit[nIndex]; }
  HCURSOR GetCursor(Cursor nCursor) const { return m_hCursors[nCursor]; }
  CKTPFont& GetFont(Font nFont) { return m_fonts[nFont]; }

  int GetSmallIconWidth() const { return m_cxSmallIcon; }
  int GetSmallIconHeight() const { return m_cySmallIcon; }
  int GetFixedWidth() const { return m_cxFixed; }
  int GetFixedHeight() const { return m_cyFixed; }
  int GetHorzThumbWidth() const { return m_cxHThumb; }
  int GetVertThumbHeight() const { return m_cyVThumb; }
  int GetMenuBarHeight() const { return m_cyMenu; }

  BOOL IsWin95() const { return m_bWin95; }
  BOOL IsWin98() const { return m_bWin98; }
  BOOL IsWinNT4() const { return m_bWinNT4; }
  BOOL IsWin2000() const { return m_bWin2000; }
  BOOL IsWinXP() const { return m_bWinXP; }
  // MAKELONG(minor, major) of the common controls.
  DWORD GetComCtlVersion() const { return m_dwComCtlVersion; }

  // Whether a font family of this face is installed.
  static BOOL IsFontInstalled(LPCWSTR lpszFace);
  // The character set the toolkit's text is in: that of the icon-title
  // font, as the toolkit's resources carry no language of their own.
  static BYTE GetResourcesCharset();

 private:
  COLORREF m_clrSystem[kSystemColorCount] = {};
  COLORREF m_clrToolkit[kToolkitColorCount] = {};
  HCURSOR m_hCursors[kCursorCount] = {};
  int m_cxSmallIcon = 0;
  int m_cySmallIcon = 0;
  int m_cxFixed = 18;
  int m_cyFixed = 18;
  int m_cxHThumb = 0;
  int m_cyVThumb = 0;
  int m_cyMenu = 0;
  CKTPFont m_fonts[kFontCount];
  BOOL m_bWin95 = FALSE;
  BOOL m_bWin98 = FALSE;
  BOOL m_bWinNT4 = FALSE;
  BOOL m_bWin2000 = FALSE;
  BOOL m_bWinXP = FALSE;
  BOOL m_bRightToLeft = FALSE;
  DWORD m_dwComCtlVersion = static_cast<DWORD>(-1);
};

CKTPAuxData* KTPAuxData();

// DT_RTLREADING while right-to-left is on, else 0.
DWORD KTPGetDrawTextRtlFlags();
// WS_EX_RTLREADING while right-to-left is on, else 0.
DWORD KTPGetWindowRtlExStyle();
// The right-to-left switch itself, for drawing code that lays text out.
BOOL KTPIsRightToLeft();
