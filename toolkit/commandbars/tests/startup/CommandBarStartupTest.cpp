// The command bars' classes and messages as a program linked like Setup
// finds them: registered while static objects were made, although nothing
// in this program names a class of the library (static libraries drop
// objects nobody references, so only the library's own list keeps them).
// The classes are looked up, checked and created by name only, and this
// file includes no header of the library.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr UINT kSchema = VERSIONABLE_SCHEMA | 44;
constexpr UINT kNotSerial = 0xFFFF;

struct ClassRow {
  const char* name;
  const char* base;
  UINT schema;
  bool creatable;
};

// Every class the library's list registers, in the list's order.
const ClassRow kClasses[] = {
    {"CKTPCommandBar", "CWnd", kSchema, true},
    {"CKTPPopupBar", "CKTPCommandBar", kSchema, true},
    {"CKTPPopupToolBar", "CKTPPopupBar", kSchema, true},
    {"CKTPCommandBars", "CKTPCmdTarget", kNotSerial, true},
    {"CKTPControl", "CKTPCmdTarget", kSchema, true},
    {"CKTPControlButton", "CKTPControl", kSchema, true},
    {"CKTPControlPopup", "CKTPControlButton", kSchema, true},
    {"CKTPControlOleItems", "CKTPControlButton", kSchema, true},
    {"CKTPControlRecentFileList", "CKTPControlButton", kSchema, true},
    {"CKTPControlToolbars", "CKTPControlButton", kSchema, true},
    {"CKTPControlWindowList", "CKTPControlButton", kSchema, true},
    {"CKTPControlWorkspaceActions", "CKTPControlButton", kSchema, true},
    {"CKTPControls", "CKTPCmdTarget", kNotSerial, true},
    {"CKTPOriginalControls", "CKTPControls", kNotSerial, true},
    {"CKTPControlAction", "CKTPCmdTarget", kNotSerial, false},  // belongs to an actions list
    {"CKTPPaintManager", "CKTPCmdTarget", kNotSerial, false},     // made by the theme factory
    {"CKTPCommandBarsOffice2000Theme", "CKTPPaintManager", kNotSerial, false},
    {"CKTPControlEdit", "CKTPControl", kSchema, true},
    {"CKTPControlComboBox", "CKTPControlPopup", kSchema, true},
    {"CKTPControlComboBoxPopupBar", "CKTPPopupBar", kSchema, true},
    {"CKTPControlComboBoxList", "CKTPControlComboBoxPopupBar", kSchema, true},
    {"CKTPControlComboBoxGalleryPopupBar", "CKTPControlComboBoxPopupBar", kSchema, true},
    {"CKTPControlCheckBox", "CKTPControlButton", kSchema, true},
    {"CKTPControlGallery", "CKTPControlPopup", kSchema, true},
    {"CKTPControlRadioButton", "CKTPControlButton", kSchema, true},
    {"CKTPScrollBarCtrl", "CScrollBar", kNotSerial, true},
    {"CKTPCommandBarScrollBarCtrl", "CKTPScrollBarCtrl", kNotSerial, true},
    {"CKTPScrollBarPaintManager", "CObject", kNotSerial, false},  // painters belong to a paint manager
    {"CKTPSliderPaintManager", "CKTPScrollBarPaintManager", kNotSerial, false},
    {"CKTPControlCustom", "CKTPControlButton", kSchema, true},
    {"CKTPVisualStudio6Theme", "CKTPCommandBarsOffice2000Theme", kNotSerial, false},
    {"CKTPToolBar", "CKTPCommandBar", kSchema, true},
    {"CControlButtonCustomize", "CKTPControlButton", kSchema, true},
    {"CKTPMenuBar", "CKTPToolBar", kSchema, true},
    {"CKTPMenuTitleBar", "CKTPMenuBar", kSchema, true},
    {"CKTPDialogBar", "CKTPToolBar", kSchema, true},
    {"CKTPDockBar", "CWnd", kNotSerial, true},
    {"CKTPControlGalleryPaintManager", "CObject", kNotSerial, false},
    {"CKTPProgressPaintManager", "CObject", kNotSerial, false},
    {"CKTPControlProgress", "CKTPControl", kSchema, true},
    {"CKTPControlLabel", "CKTPControl", kSchema, true},
    {"CKTPControlMarkupLabel", "CKTPControlLabel", kSchema, true},
    {"CKTPControlBitmap", "CKTPControlLabel", kSchema, true},
    {"CKTPControlHyperlink", "CKTPControl", kSchema, true},
    {"CKTPControlSelector", "CKTPControl", kSchema, true},
    {"CKTPSliderThemeOffice2007System", "CKTPSliderPaintManager", kNotSerial, false},
    {"CKTPStatusBarPaintManager", "CObject", kNotSerial, false},
    {"CKTPMessageBarPaintManager", "CObject", kNotSerial, false},
    {"CKTPMessageBarThemeOffice2010", "CKTPMessageBarPaintManager", kNotSerial, false},
    {"CKTPFrameShadow", "CWnd", kNotSerial, false},  // made by the frame-shadow manager for a frame
    {"CKTPFramePaintManager", "CObject", kNotSerial, false},
};

TEST(CommandBarsStartup, EveryClassResolvesByNameWithItsBaseAndSchema) {
  for (const ClassRow& row : kClasses) {
    SCOPED_TRACE(row.name);
    CRuntimeClass* pClass = CRuntimeClass::FromName(row.name);
    ASSERT_NE(pClass, nullptr);
    ASSERT_NE(pClass->GetBaseClass(), nullptr);
    EXPECT_STREQ(pClass->GetBaseClass()->m_lpszClassName, row.base);
    EXPECT_EQ(pClass->m_wSchema, row.schema);
    // Serialisable classes are the bars and controls: command targets all.
    if (row.schema == kSchema) {
      EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
    }

    CObject* pObject = pClass->CreateObject();
    if (!row.creatable) {
      EXPECT_EQ(pObject, nullptr);
      continue;
    }
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetRuntimeClass(), pClass);
    EXPECT_TRUE(pObject->IsKindOf(pClass->GetBaseClass()));
    // Reference-counted objects go through their last release.
    if (CCmdTarget* pTarget = DYNAMIC_DOWNCAST(CCmdTarget, pObject))
      pTarget->InternalRelease();
    else
      delete pObject;
  }
}

}  // namespace
