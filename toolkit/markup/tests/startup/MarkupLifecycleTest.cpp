// The registry's whole life in one process, in a program linked with the
// toolkit libraries as the programs are: the toolkit's start-up registers the
// markup classes (found by tag, without this program naming their classes),
// and its shutdown takes them down for good.
#include <gtest/gtest.h>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/tests/testkit/MarkupTestClasses.h"

TEST(MarkupRegistry, StartUpRegistersAndShutdownUnregistersForGood) {
  ASSERT_NE(KTPMarkupGetEntryPoints(), nullptr) << "linking the engine installs its entry points";
  EXPECT_FALSE(KTPMarkupIsRegistered());
  ASSERT_TRUE(KTPInitializeApplication(0));
  EXPECT_TRUE(KTPMarkupIsRegistered());

  // The classes of every library linked are there by tag.
  const LPCWSTR tags[] = {L"Color",        L"DoubleCollection", L"SolidColorBrush", L"GradientBrush",
                          L"LinearGradientBrush", L"GradientStop", L"FrameworkElement", L"Panel",
                          L"Border"};
  for (LPCWSTR lpszTag : tags) {
    CKTPMarkupType* pType = CKTPMarkupType::LookupTag(lpszTag);
    ASSERT_NE(pType, nullptr) << lpszTag;
    EXPECT_TRUE(pType->IsInitialized()) << lpszTag;
    CKTPMarkupObject* pObject = pType->CreateObject(nullptr);
    ASSERT_NE(pObject, nullptr) << lpszTag;
    EXPECT_TRUE(pObject->IsKindOfType(pType));
    pObject->Release();
  }
  CTestElement::Register();
  ASSERT_NE(CTestElement::GetClassType(), nullptr);

  KTPApplication().Shutdown();
  EXPECT_FALSE(KTPMarkupIsRegistered());
  EXPECT_EQ(CTestElement::GetClassType(), nullptr);
  EXPECT_EQ(CKTPMarkupObject::GetClassType(), nullptr);
  EXPECT_EQ(CKTPMarkupString::GetClassType(), nullptr);

  KTPMarkupRegisterClasses();
  EXPECT_FALSE(KTPMarkupIsRegistered()) << "the engine cannot be started again";
  CTestElement::RegisterMarkupClass();
  EXPECT_EQ(CTestElement::GetClassType(), nullptr);
  EXPECT_EQ(CKTPMarkupType::GetClassType(), nullptr);
}
