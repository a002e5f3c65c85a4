#pragma once
// CKTPCommandBarsOffice2007SystemTheme (theme 11): the flat look's bars and
// controls with a window frame drawn in the Office 2007 style from system
// colours (CKTPFrameThemeOffice2007System, made with the look and owned by
// it, its markup parts read from the "KTP_IDR_OFFICE2007SYSTEM_STYLE"
// archive when the resource module carries one, once for the process;
// without it the frame is drawn in the system's caption colours with the
// icon, the caption text and the system's caption buttons) and its own
// ribbon painter
// (CKTPRibbonThemeOffice2007System, one reference held by the look), both
// made with the look. Making the painter sets the look's font (the
// "Segoe UI" face, 12 pixels) on Vista and later.
//
// The look holds a markup context of its own (no owner window, its own DPI
// helper) for its whole life; letting the look go releases it with its
// scripts, images, fonts and extensions cleared. UI thread only.
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"

class CKTPMarkupContext;

class CKTPCommandBarsOffice2007SystemTheme : public CKTPCommandBarsOfficeXPTheme {
  DECLARE_DYNAMIC(CKTPCommandBarsOffice2007SystemTheme)
 public:
  CKTPCommandBarsOffice2007SystemTheme();
  ~CKTPCommandBarsOffice2007SystemTheme() override;

  // The frame painter the constructor made: never a second one.
  CKTPFramePaintManager* GetFramePaintManager() override;
  // The ribbon painter the constructor made.
  CKTPRibbonPaintManager* GetRibbonPaintManager() override;

  CKTPMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }

 private:
  CKTPMarkupContext* m_pMarkupContext = nullptr;
};

// Enters theme 11 into the theme factory's table (start-up).
void KTPInstallOffice2007SystemTheme();
