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

const ClassRow kClasses[] = {
    {"CKTPCommandBar", "CWnd", kSchema, true},
    {"CKTPPopupBar", "CKTPCommandBar", kSchema, true},
    {"CKTPControl", "CKTPCmdTarget", kSchema, true},
    {"CKTPControlButton", "CKTPControl", kSchema, true},
    {"CKTPControlPopup", "CKTPControlButton", kSchema, true},
    {"CKTPControlWindowList", "CKTPControlButton", kSchema, true},
    {"CKTPControlWorkspaceActions", "CKTPControlButton", kSchema, true},
    {"CKTPControlRecentFileList", "CKTPControlButton", kSchema, true},
    {"CKTPControlOleItems", "CKTPControlButton", kSchema, true},
    {"CKTPControlToolbars", "CKTPControlButton", kSchema, true},
    {"CKTPControls", "CKTPCmdTarget", kNotSerial, true},
    {"CKTPOriginalControls", "CKTPControls", kNotSerial, true},
    {"CKTPCommandBars", "CKTPCmdTarget", kNotSerial, true},
    {"CKTPControlAction", "CKTPCmdTarget", kNotSerial, false},  // belongs to an actions list
    {"CKTPPaintManager", "CKTPCmdTarget", kNotSerial, false},     // made by the theme factory
    {"CKTPCommandBarsOffice2000Theme", "CKTPPaintManager", kNotSerial, false},
};

TEST(CommandBarsStartup, EveryClassResolvesByNameWithItsBaseAndSchema) {
  for (const ClassRow& row : kClasses) {
    SCOPED_TRACE(row.name);
    CRuntimeClass* pClass = CRuntimeClass::FromName(row.name);
    ASSERT_NE(pClass, nullptr);
    ASSERT_NE(pClass->GetBaseClass(), nullptr);
    EXPECT_STREQ(pClass->GetBaseClass()->m_lpszClassName, row.base);
    EXPECT_EQ(pClass->m_wSchema, row.schema);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));

    CObject* pObject = pClass->CreateObject();
    if (!row.creatable) {
      EXPECT_EQ(pObject, nullptr);
      continue;
    }
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetRuntimeClass(), pClass);
    EXPECT_TRUE(pObject->IsKindOf(pClass->GetBaseClass()));
    // Reference-counted objects go through their last release.
    static_cast<CCmdTarget*>(pObject)->InternalRelease();
  }
}

}  // namespace
