/*
 * Makes the command bar classes known by name and obtains two system-wide message ids before the
 * application object starts. The constructor of a static object at the end runs
 * KTPCommandBarsStartup, which registers the classes, installs a theme and stores the ids. The two
 * message functions return the stored id, or register the same text on the spot when asked
 * earlier, so a caller gets the same number whichever comes first. This works because Windows
 * gives equal strings equal ids for the whole session.
 */
#include "toolkit/commandbars/startup/KTPCommandBarsClasses.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPControlOleItems.h"
#include "toolkit/commandbars/controls/lists/KTPControlRecentFileList.h"
#include "toolkit/commandbars/controls/lists/KTPControlToolbars.h"
#include "toolkit/commandbars/controls/lists/KTPControlWindowList.h"
#include "toolkit/commandbars/controls/lists/KTPControlWorkspaceActions.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/scroll/KTPScrollBarCtrl.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/commandbars/controls/KTPControlCustom.h"
#include "toolkit/commandbars/paint/KTPVisualStudio6Theme.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"
#include "toolkit/commandbars/bars/dialogbar/KTPDialogBar.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"
#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"
#include "toolkit/commandbars/paint/KTPSliderThemeOffice2007System.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/small/KTPControlHyperlink.h"
#include "toolkit/commandbars/controls/small/KTPControlLabel.h"
#include "toolkit/commandbars/controls/small/KTPControlProgress.h"
#include "toolkit/commandbars/controls/small/KTPControlSelector.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"

// Referenced by the link option every program with the command bars gets,
// so that this object, and the registration it runs, is kept.
const int KTPCommandBarsLinked = 1;

namespace {
// Written once during static initialisation, read-only afterwards.
UINT g_nRedrawMsg = 0;
// Zero means not stored yet. It cannot be mistaken for a real id, since RegisterWindowMessage
// returns values from 0xC000 to 0xFFFF and zero only on failure. Both variables start from a
// constant, so they are zero before any constructor runs and are not reset after the start-up
// object has written them.
UINT g_nUpdateMDIChildThemeMsg = 0;
}  // namespace

// RUNTIME_CLASS yields a pointer to a class's static description, so the table creates no object
// of these classes. Each entry must have the MFC run-time class declaration, or the macro does not
// compile. A new class that has to be found by name belongs in this table even when other code of
// the library already uses it.
void KTPCommandBarsRegisterClasses() {
  // Naming each class here is what keeps its object in a program linked
  // against the static library: a class no code of the program mentions
  // still resolves by name. Registering again changes nothing.
  CRuntimeClass* const classes[] = {
      RUNTIME_CLASS(CKTPCommandBar),
      RUNTIME_CLASS(CKTPPopupBar),
      RUNTIME_CLASS(CKTPPopupToolBar),
      RUNTIME_CLASS(CKTPCommandBars),
      RUNTIME_CLASS(CKTPControl),
      RUNTIME_CLASS(CKTPControlButton),
      RUNTIME_CLASS(CKTPControlPopup),
      RUNTIME_CLASS(CKTPControlOleItems),
      RUNTIME_CLASS(CKTPControlRecentFileList),
      RUNTIME_CLASS(CKTPControlToolbars),
      RUNTIME_CLASS(CKTPControlWindowList),
      RUNTIME_CLASS(CKTPControlWorkspaceActions),
      RUNTIME_CLASS(CKTPControls),
      RUNTIME_CLASS(CKTPOriginalControls),
      RUNTIME_CLASS(CKTPControlAction),
      RUNTIME_CLASS(CKTPPaintManager),
      RUNTIME_CLASS(CKTPCommandBarsOffice2000Theme),
      RUNTIME_CLASS(CKTPControlEdit),
      RUNTIME_CLASS(CKTPControlComboBox),
      RUNTIME_CLASS(CKTPControlComboBoxPopupBar),
      RUNTIME_CLASS(CKTPControlComboBoxList),
      RUNTIME_CLASS(CKTPControlComboBoxGalleryPopupBar),
      RUNTIME_CLASS(CKTPControlCheckBox),
      RUNTIME_CLASS(CKTPControlGallery),
      RUNTIME_CLASS(CKTPControlRadioButton),
      RUNTIME_CLASS(CKTPScrollBarCtrl),
      RUNTIME_CLASS(CKTPCommandBarScrollBarCtrl),
      RUNTIME_CLASS(CKTPScrollBarPaintManager),
      RUNTIME_CLASS(CKTPSliderPaintManager),
      RUNTIME_CLASS(CKTPControlCustom),
      RUNTIME_CLASS(CKTPVisualStudio6Theme),
      RUNTIME_CLASS(CKTPToolBar),
      RUNTIME_CLASS(CControlButtonCustomize),
      RUNTIME_CLASS(CKTPMenuBar),
      RUNTIME_CLASS(CKTPMenuTitleBar),
      RUNTIME_CLASS(CKTPDialogBar),
      RUNTIME_CLASS(CKTPDockBar),
      RUNTIME_CLASS(CKTPControlGalleryPaintManager),
      RUNTIME_CLASS(CKTPProgressPaintManager),
      RUNTIME_CLASS(CKTPControlProgress),
      RUNTIME_CLASS(CKTPControlLabel),
      RUNTIME_CLASS(CKTPControlMarkupLabel),
      RUNTIME_CLASS(CKTPControlBitmap),
      RUNTIME_CLASS(CKTPControlHyperlink),
      RUNTIME_CLASS(CKTPControlSelector),
      RUNTIME_CLASS(CKTPSliderThemeOffice2007System),
      RUNTIME_CLASS(CKTPStatusBarPaintManager),
      RUNTIME_CLASS(CKTPMessageBarPaintManager),
      RUNTIME_CLASS(CKTPMessageBarThemeOffice2010),
      RUNTIME_CLASS(CKTPFrameShadow),
      RUNTIME_CLASS(CKTPFramePaintManager),
  };
  // The loop takes its length from the table, so an added entry needs no count changed elsewhere.
  for (CRuntimeClass* pClass : classes) AfxRegisterRuntimeClass(pClass);
}

// The first run happens during static initialisation, which is why the ids are stored in plain
// variables without a lock. A later run writes the same values again, because the strings are the
// same.
void KTPCommandBarsStartup() {
  KTPCommandBarsRegisterClasses();
  KTPInstallVisualStudio6Theme();
  // The text must stay identical to the one in KTPCommandBarsRedrawMessage. If they differed, a
  // caller that asked before start-up would hold another id than one that asked after it, and
  // messages between the two would go unrecognised.
  g_nRedrawMsg = ::RegisterWindowMessageW(L"CKTPCommandBars::m_nRedrawMsg");
  g_nUpdateMDIChildThemeMsg = ::RegisterWindowMessageW(L"KTP_WM_UPDATE_MDI_CHILD_THEME");
}

// A static object of another file may ask before this file's start-up ran.
UINT KTPCommandBarsRedrawMessage() {
  // If the stored value is 0 and Windows assigns, say, 0xC123 here, start-up later receives 0xC123
  // too. The fallback does not store its result; writing the variable is left to start-up.
  return g_nRedrawMsg ? g_nRedrawMsg : ::RegisterWindowMessageW(L"CKTPCommandBars::m_nRedrawMsg");
}
// Uses the same fallback as the function above, so its text too must match the one registered in
// KTPCommandBarsStartup.
UINT KTPUpdateMDIChildThemeMessage() {
  return g_nUpdateMDIChildThemeMsg ? g_nUpdateMDIChildThemeMsg
                                   : ::RegisterWindowMessageW(L"KTP_WM_UPDATE_MDI_CHILD_THEME");
}

namespace {
// Runs the start-up step while the program's static objects are made,
// before the application object starts.
const struct CommandBarsStartup {
  // C++ does not fix the order in which static objects of different source files are constructed.
  // Whatever this constructor calls, now or after a change, must therefore work before the static
  // objects of other files exist. Within this file the order is that of definition.
  CommandBarsStartup() { KTPCommandBarsStartup(); }
} g_startup;
}  // namespace
