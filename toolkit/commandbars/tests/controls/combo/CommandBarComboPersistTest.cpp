// The combo box's saved keys: which exist from which schema (a table), the
// values they give back, loading applying the drop-down and the shell
// auto-complete, the list's items and item data by schema, a round trip
// through the archive form, and hostile values kept in bounds.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file/Archive.h"
#include "platform/file/MemFile.h"
#include "CommandBarComboKit.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"

using combo_test::Held;

namespace {

// A keyed exchange for tests: storing records every name (with its section
// path) and value; loading answers the values of a table by name, the
// default for any other. The schema is the one given.
class CKeyedExchange : public CKTPPropExchange {
 public:
  using Values = std::map<std::wstring, long>;
  using Strings = std::map<std::wstring, std::wstring>;

  CKeyedExchange(BOOL bLoading, int nSchema, std::wstring strPath = L"") : m_strPath(std::move(strPath)) {
    m_bLoading = bLoading;
    m_nSchema = nSchema;
  }

  BOOL ExchangeProp(LPCWSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override {
    const std::wstring strKey = m_strPath + pszPropName;
    m_pNames->push_back(strKey);
    if (!m_bLoading) {
      if (vtProp == VT_I4) (*m_pValues)[strKey] = *static_cast<long*>(pvProp);
      if (vtProp == VT_BOOL) (*m_pValues)[strKey] = *static_cast<BOOL*>(pvProp);
      if (vtProp == VT_KTP_STRING) (*m_pStrings)[strKey] = static_cast<LPCWSTR>(*static_cast<CString*>(pvProp));
      return TRUE;
    }
    if (vtProp == VT_KTP_STRING) {
      auto it = m_pStrings->find(strKey);
      *static_cast<CString*>(pvProp) =
          it != m_pStrings->end() ? it->second.c_str() : (pvDefault ? static_cast<LPCWSTR>(pvDefault) : L"");
      return TRUE;
    }
    auto it = m_pValues->find(strKey);
    if (vtProp == VT_I4)
      *static_cast<long*>(pvProp) = it != m_pValues->end() ? it->second : (pvDefault ? *static_cast<const long*>(pvDefault) : 0);
    if (vtProp == VT_BOOL)
      *static_cast<BOOL*>(pvProp) =
          it != m_pValues->end() ? static_cast<BOOL>(it->second) : (pvDefault ? *static_cast<const BOOL*>(pvDefault) : 0);
    return TRUE;
  }
  CKTPPropExchange* GetSection(LPCWSTR pszSection) override {
    auto* pSection = new CKeyedExchange(m_bLoading, m_nSchema, m_strPath + pszSection + L"/");
    pSection->m_pNames = m_pNames;
    pSection->m_pValues = m_pValues;
    pSection->m_pStrings = m_pStrings;
    return pSection;
  }
  BOOL IsAllowDefaultValues() const override { return FALSE; }

  std::wstring m_strPath;
  std::vector<std::wstring> m_ownNames;
  Values m_ownValues;
  Strings m_ownStrings;
  std::vector<std::wstring>* m_pNames = &m_ownNames;
  Values* m_pValues = &m_ownValues;
  Strings* m_pStrings = &m_ownStrings;
};


}  // namespace

// Which of the combo's keys a schema has, when storing and when loading.
TEST(ComboPersist, KeysBySchema) {
  const struct {
    const wchar_t* key;
    int nFirst;  // the first schema with the key
    int nLast;   // the last one (0: still there)
  } keys[] = {
      {L"CommandBarId", 0, 0},  {L"DropDown", 0, 0},        {L"Width", 0, 0},
      {L"ComboStyle", 0, 0},    {L"Style", 5, 17},          {L"EditHint", 9, 0},
      {L"ShellAutoCompleteFlags", 9, 0}, {L"AutoComplete", 9, 0}, {L"EditIconId", 9, 0},
      {L"DropDownItemCount", 9, 0},      {L"EditStyle", 17, 0},   {L"TextLimit", 35, 0},
      {L"StyleEx", 44, 0},
  };
  for (int nSchema : {4, 5, 8, 9, 16, 17, 18, 34, 35, 43, 44}) {
    for (BOOL bLoading : {FALSE, TRUE}) {
      Held<CKTPControlComboBox> combo(new CKTPControlComboBox);
      CKeyedExchange px(bLoading, nSchema);
      combo->DoPropExchange(&px);
      // The control's own keys come first ("Style" and "Width" among them
      // in later schemas); they are the control's to test and are counted
      // from a plain control.
      Held<CKTPControl> plain(new CKTPControl);
      CKeyedExchange pxControl(bLoading, nSchema);
      plain->DoPropExchange(&pxControl);
      for (const auto& k : keys) {
        const BOOL bExpected = nSchema >= k.nFirst && (k.nLast == 0 || nSchema <= k.nLast);
        int nCount = 0;
        for (const auto& n : px.m_ownNames) nCount += n == k.key;
        int nControlCount = 0;
        for (const auto& n : pxControl.m_ownNames) nControlCount += n == k.key;
        EXPECT_EQ(nCount, (bExpected ? 1 : 0) + nControlCount)
            << "schema " << nSchema << (bLoading ? " loading " : " storing ") << std::string(k.key, k.key + wcslen(k.key));
      }
    }
  }
}

// Values come back as stored; loading applies the drop-down and keeps
// hostile numbers in bounds.
TEST(ComboPersist, LoadAppliesValues) {
  const struct {
    const char* name;
    int nSchema;
    CKeyedExchange::Values values;
    CKeyedExchange::Strings strings;
    BOOL bDropDown;
    int nItemCount;
    int nTextLimit;
    DWORD dwEditStyle;
    const wchar_t* hint;
  } cases[] = {
      {"defaults", 44, {}, {}, TRUE, 12, 0, 0, L""},
      {"values", 44,
       {{L"DropDown", 0}, {L"DropDownItemCount", 7}, {L"TextLimit", 20}, {L"EditStyle", ES_UPPERCASE}},
       {{L"EditHint", L"Font name"}}, FALSE, 7, 20, ES_UPPERCASE, L"Font name"},
      {"schema 8 ignores the later keys", 8,
       {{L"DropDownItemCount", 7}, {L"TextLimit", 20}}, {{L"EditHint", L"Font name"}}, TRUE, 12, 0, 0, L""},
      {"schema 34 has no text limit", 34, {{L"TextLimit", 20}}, {}, TRUE, 12, 0, 0, L""},
      {"hostile counts and styles", 44,
       {{L"DropDownItemCount", -5}, {L"TextLimit", -1}, {L"EditStyle", static_cast<long>(WS_POPUP | WS_CHILD | ES_PASSWORD)}},
       {}, TRUE, 1, 0, ES_PASSWORD, L""},
      {"a huge count", 44, {{L"DropDownItemCount", 0x7FFFFFFF}}, {}, TRUE, 0x7FFFFFFF, 0, 0, L""},
  };
  for (const auto& c : cases) {
    Held<CKTPControlComboBox> combo(new CKTPControlComboBox);
    CKeyedExchange px(TRUE, c.nSchema);
    px.m_ownValues = c.values;
    px.m_ownStrings = c.strings;
    combo->DoPropExchange(&px);
    EXPECT_EQ(combo->GetDropDown(), c.bDropDown) << c.name;
    EXPECT_EQ(combo->GetEditCtrl() != nullptr, c.bDropDown) << c.name << ": the edit object follows DropDown";
    EXPECT_EQ(combo->GetDropDownItemCount(), c.nItemCount) << c.name;
    EXPECT_EQ(combo->GetTextLimit(), c.nTextLimit) << c.name;
    EXPECT_EQ(combo->GetEditStyle(), c.dwEditStyle) << c.name;
    EXPECT_EQ(CString(combo->GetEditHint()), CString(c.hint)) << c.name;
  }
}

// The list's items: texts always, item data from schema 37, the icon id
// from schema 24; a count claiming more than a list holds is cut.
TEST(ComboPersist, ListItemsBySchema) {
  const struct {
    const char* name;
    int nSchema;
    BOOL bData;
    BOOL bIconId;
  } cases[] = {
      {"schema 23", 23, FALSE, FALSE},
      {"schema 24", 24, FALSE, TRUE},
      {"schema 36", 36, FALSE, TRUE},
      {"schema 37", 37, TRUE, TRUE},
  };
  for (const auto& c : cases) {
    Held<CKTPControlComboBoxList> list(new CKTPControlComboBoxList);
    CKeyedExchange px(TRUE, c.nSchema);
    px.m_ownValues = {{L"Items/Count", 3}, {L"Items/ItemData0", 10}, {L"Items/ItemData1", 11},
                      {L"Items/ItemData2", 12}, {L"ListIconId", 500}};
    px.m_ownStrings = {{L"Items/Item0", L"One"}, {L"Items/Item1", L"Two"}, {L"Items/Item2", L"Three"}};
    list->DoPropExchange(&px);
    ASSERT_EQ(list->GetCount(), 3) << c.name;
    CString strText;
    list->GetText(2, strText);
    EXPECT_EQ(strText, CString(L"Three")) << c.name;
    EXPECT_EQ(list->GetItemData(1), c.bData ? 11u : 0u) << c.name;
    EXPECT_EQ(list->m_nListIconId, c.bIconId ? 500 : -1) << c.name;
  }
  Held<CKTPControlComboBoxList> list(new CKTPControlComboBoxList);
  CKeyedExchange px(TRUE, 44);
  px.m_ownValues = {{L"Items/Count", 0x7FFFFFFF}};
  list->DoPropExchange(&px);
  EXPECT_LE(list->GetCount(), 0x8000) << "a hostile count is read only so far";
}

// The combo and its list saved in the archive form and read back into new
// objects give the same values and a second save the same bytes.
TEST(ComboPersist, ArchiveRoundTrip) {
  auto save = [](CKTPControlComboBox* pCombo) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      CKTPPropExchangeArchive px(ar);
      pCombo->DoPropExchange(&px);
      pCombo->GetListBar()->DoPropExchange(&px);
      ar.Close();
    }
    const UINT nLength = static_cast<UINT>(file.GetLength());
    BYTE* pData = file.Detach();
    std::vector<BYTE> bytes(pData, pData + nLength);
    free(pData);
    return bytes;
  };
  Held<CKTPControlComboBox> source(new CKTPControlComboBox);
  source->SetDropDown(FALSE);
  source->SetComboStyle(1);
  source->SetEditHint(L"Size");
  source->SetAutoComplete(TRUE);
  source->SetDropDownItemCount(5);
  source->SetTextLimit(3);
  for (LPCWSTR item : {L"8", L"10", L"12"}) source->AddString(item);
  source->GetListBar()->SetItemData(1, 42);
  const std::vector<BYTE> first = save(source.get());

  Held<CKTPControlComboBox> loaded(new CKTPControlComboBox);
  {
    CMemFile file(const_cast<BYTE*>(first.data()), static_cast<UINT>(first.size()));
    CArchive ar(&file, CArchive::load);
    CKTPPropExchangeArchive px(ar);
    loaded->DoPropExchange(&px);
    loaded->GetListBar()->DoPropExchange(&px);
  }
  EXPECT_FALSE(loaded->GetDropDown());
  EXPECT_EQ(loaded->GetComboStyle(), 1);
  EXPECT_EQ(CString(loaded->GetEditHint()), CString(L"Size"));
  EXPECT_TRUE(loaded->GetAutoComplete());
  EXPECT_EQ(loaded->GetDropDownItemCount(), 5);
  EXPECT_EQ(loaded->GetTextLimit(), 3);
  EXPECT_EQ(loaded->GetCount(), 3);
  EXPECT_EQ(CString(loaded->GetLBText(2)), CString(L"12"));
  EXPECT_EQ(loaded->GetListBar()->GetItemData(1), 42u);
  EXPECT_EQ(save(loaded.get()), first);
}

// A copy and a clone carry the combo's settings and its list's items, and
// a copy onto a list that had items holds only the source's.
TEST(ComboPersist, CopyAndClone) {
  Held<CKTPControlComboBox> source(new CKTPControlComboBox);
  source->SetEditHint(L"Zoom");
  source->SetDropDownItemCount(4);
  for (LPCWSTR item : {L"50%", L"100%"}) source->AddString(item);
  Held<CKTPControlComboBox> clone(static_cast<CKTPControlComboBox*>(source->Clone(TRUE)));
  EXPECT_EQ(CString(clone->GetEditHint()), CString(L"Zoom"));
  EXPECT_EQ(clone->GetDropDownItemCount(), 4);
  EXPECT_EQ(clone->GetCount(), 2);
  EXPECT_NE(clone->GetListBar(), source->GetListBar()) << "a recursive clone has its own list";

  Held<CKTPControlComboBoxList> target(new CKTPControlComboBoxList);
  target->AddString(L"old");
  target->Copy(source->GetListBar());
  EXPECT_EQ(target->GetCount(), 2);
  CString strFirst;
  target->GetText(0, strFirst);
  EXPECT_EQ(strFirst, CString(L"50%"));
}
