// The edit box's saved keys: which keys each schema exchanges, and loaded
// values kept within what the field can use.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/common/persistence/KTPPropExchange.h"

namespace {

// A keyed exchange that records the names in order; loading answers the
// values the test gave, else the default.
class CRecordingExchange : public CKTPPropExchange {
 public:
  // Both members belong to the base class. They are set before any exchange, because the control
  // chooses its keys by the schema and its direction by the loading flag.
  CRecordingExchange(BOOL bLoading, int nSchema) {
    m_bLoading = bLoading;
    m_nSchema = nSchema;
  }
  BOOL ExchangeProp(LPCWSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override {
    // The name is noted before the direction is looked at, so a save and a load leave lists that
    // can be compared. A save stops right after this and keeps no value.
    m_keys.push_back(pszPropName);
    if (!m_bLoading) return TRUE;
    // Values are held as text and converted by type. A number or flag without an entry takes the
    // caller's default, or 0 when no default is passed.
    const auto it = m_values.find(pszPropName);
    switch (vtProp) {
      case VT_I4:
        *static_cast<long*>(pvProp) =
            it != m_values.end() ? std::stol(it->second) : (pvDefault ? *static_cast<const long*>(pvDefault) : 0);
        break;
      case VT_BOOL:
        *static_cast<BOOL*>(pvProp) =
            it != m_values.end() ? std::stoi(it->second) : (pvDefault ? *static_cast<const BOOL*>(pvDefault) : 0);
        break;
      // Strings ignore the default: a key without an entry loads as an empty string.
      case VT_KTP_STRING:
        *static_cast<CString*>(pvProp) = it != m_values.end() ? CString(it->second.c_str()) : CString();
        break;
      // A type not handled here leaves the target as it was, yet the exchange still reports
      // success.
      default:
        break;
    }
    return TRUE;
  }
  CKTPPropExchange* GetSection(LPCWSTR) override { return nullptr; }
  std::vector<std::wstring> m_keys;
  std::map<std::wstring, std::wstring> m_values;
};

// The edit box's own keys in the order it exchanges them ("Width" is the
// control's too, so it is left out of the comparison).
std::vector<std::wstring> EditKeys(const std::vector<std::wstring>& keys) {
  // The result follows the order of the recorded keys, not of this table, so a key exchanged too
  // early, too late or twice makes the comparison fail.
  static const std::wstring own[] = {L"HasLabel",  L"ReadOnly",        L"EditHint",  L"ShellAutoCompleteFlags",
                                     L"EditStyle", L"ShowSpinButtons", L"TextLimit", L"EditIconId",
                                     L"BuddyButtonId"};
  std::vector<std::wstring> result;
  for (const auto& key : keys) {
    for (const auto& name : own) {
      if (key == name) result.push_back(key);
    }
  }
  return result;
}

}  // namespace

TEST(CommandBarEditPersist, SchemaDecidesTheKeys) {
  // Each list is the one before plus the keys its schema adds, and the number in its name is the
  // schema that brings them. So k17 is HasLabel, ReadOnly, EditHint, ShellAutoCompleteFlags and
  // EditStyle.
  const std::vector<std::wstring> k6 = {L"HasLabel"};
  std::vector<std::wstring> k8 = k6;
  k8.push_back(L"ReadOnly");
  std::vector<std::wstring> k9 = k8;
  k9.insert(k9.end(), {L"EditHint", L"ShellAutoCompleteFlags"});
  std::vector<std::wstring> k17 = k9;
  k17.push_back(L"EditStyle");
  std::vector<std::wstring> k19 = k17;
  k19.push_back(L"ShowSpinButtons");
  std::vector<std::wstring> k35 = k19;
  k35.push_back(L"TextLimit");
  std::vector<std::wstring> k37 = k35;
  k37.push_back(L"EditIconId");
  std::vector<std::wstring> k38 = k37;
  k38.push_back(L"BuddyButtonId");

  // Rows sit on both sides of a change where it matters: 16 still gives k9 while 17 adds
  // EditStyle, and 36 still gives k35 while 37 adds EditIconId. Schemas 44 and 60 must add nothing
  // to k38.
  const struct {
    int nSchema;
    std::vector<std::wstring> keys;
  } rows[] = {
      {0, {}},   {5, {}},    {6, k6},    {8, k8},    {9, k9},    {16, k9},   {17, k17},
      {18, k17}, {19, k19},  {34, k19},  {35, k35},  {36, k35},  {37, k37},  {38, k38},
      {44, k38}, {60, k38},
  };
  for (const auto& row : rows) {
    for (const BOOL bLoading : {FALSE, TRUE}) {
      // Each pass gets a fresh control, so nothing loaded in one can show up in the next. It is
      // reference counted and given up with InternalRelease, not delete.
      CKTPControlEdit* pEdit = new CKTPControlEdit;
      CRecordingExchange px(bLoading, row.nSchema);
      pEdit->DoPropExchange(&px);
      EXPECT_EQ(EditKeys(px.m_keys), row.keys) << "schema " << row.nSchema << (bLoading ? " loading" : " saving");
      const bool bHasWidth = std::find(px.m_keys.begin(), px.m_keys.end(), L"Width") != px.m_keys.end();
      EXPECT_EQ(bHasWidth, row.nSchema > 5) << "schema " << row.nSchema;
      pEdit->InternalRelease();
    }
  }
}

TEST(CommandBarEditPersist, LoadedValuesStayWithinWhatTheFieldCanUse) {
  CKTPControlEdit* pEdit = new CKTPControlEdit;
  // Taken before the load, since the refused -100 has to leave exactly this width behind.
  const int nWidth = pEdit->GetWidth();
  CRecordingExchange px(TRUE, CKTPPropExchange::kCurrentSchema);
  px.m_values = {
      {L"HasLabel", L"7"},
      {L"EditHint", L"Name"},
      {L"EditStyle", std::to_wstring(static_cast<long>(WS_POPUP | WS_CAPTION | ES_NUMBER | ES_RIGHT))},
      {L"TextLimit", L"-5"},
      {L"Width", L"-100"},
      {L"BuddyButtonId", L"12"},
  };
  pEdit->DoPropExchange(&px);
  EXPECT_EQ(pEdit->GetType(), ktpControlEdit) << "data without a kind give the class's own";
  EXPECT_EQ(pEdit->GetHasLabel(), TRUE);
  EXPECT_EQ(pEdit->GetEditHint(), CString(L"Name"));
  // The window styles are masked off: of the four loaded, ES_NUMBER (0x2000) and ES_RIGHT (0x2)
  // remain, which gives 0x2002.
  EXPECT_EQ(pEdit->GetEditStyle(), static_cast<int>(ES_NUMBER | ES_RIGHT)) << "only the edit window's own styles";
  // No key for this rule was given; it follows from ES_NUMBER in the loaded style.
  EXPECT_TRUE(pEdit->GetDigitsOnly());
  // The loaded -5 is raised to 0.
  EXPECT_EQ(pEdit->GetTextLimit(), 0);
  EXPECT_EQ(pEdit->GetWidth(), nWidth) << "a negative width is refused";
  EXPECT_EQ(pEdit->GetBuddyButtonId(), 12);

  // What was loaded is what a save writes, and what a clone carries.
  CKTPControlEdit* pClone = static_cast<CKTPControlEdit*>(pEdit->Clone());
  EXPECT_EQ(pClone->GetEditHint(), CString(L"Name"));
  EXPECT_EQ(pClone->GetEditStyle(), pEdit->GetEditStyle());
  EXPECT_EQ(pClone->GetBuddyButtonId(), 12);
  pClone->InternalRelease();
  pEdit->InternalRelease();
}
