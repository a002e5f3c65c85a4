// The application's list of document templates: the order it walks them in,
// what it refuses to list, and that it deletes each listed template once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace {

// A template that writes its resource id into a shared list when it goes.
class CCountedTemplate : public CDocTemplate {
 public:
  CCountedTemplate(UINT nIDResource, std::vector<UINT>* pDeleted)
      : CDocTemplate(nIDResource, RUNTIME_CLASS(CDocument), nullptr, nullptr), m_pDeleted(pDeleted) {}
  ~CCountedTemplate() override { m_pDeleted->push_back(m_nIDResource); }

 private:
  std::vector<UINT>* m_pDeleted;
};

std::vector<UINT> walkIds(const CWinApp& app) {
  std::vector<UINT> ids;
  POSITION position = app.GetFirstDocTemplatePosition();
  while (position != nullptr) {
    CDocTemplate* pTemplate = app.GetNextDocTemplate(position);
    ids.push_back(pTemplate != nullptr ? pTemplate->m_nIDResource : 0);
    if (ids.size() > 10) break;  // a walk that never ends is the fault itself
  }
  return ids;
}

TEST(DocTemplateListTest, WalksTemplatesInTheOrderAddedAndSkipsNullAndRepeats) {
  std::vector<UINT> deleted;
  {
    CWinApp app(L"Templates");
    EXPECT_EQ(app.GetFirstDocTemplatePosition(), nullptr);

    auto* first = new CCountedTemplate(301, &deleted);
    auto* second = new CCountedTemplate(302, &deleted);
    auto* third = new CCountedTemplate(303, &deleted);
    app.AddDocTemplate(first);
    app.AddDocTemplate(nullptr);
    app.AddDocTemplate(second);
    app.AddDocTemplate(first);  // listed once, so deleted once
    app.AddDocTemplate(third);
    EXPECT_EQ(walkIds(app), (std::vector<UINT>{301, 302, 303}));

    // Finding a template by its resource id, as the menus of each document type do.
    CDocTemplate* found = nullptr;
    for (POSITION position = app.GetFirstDocTemplatePosition(); position != nullptr;) {
      CDocTemplate* pTemplate = app.GetNextDocTemplate(position);
      if (pTemplate->m_nIDResource == 302) found = pTemplate;
    }
    EXPECT_EQ(found, second);
    EXPECT_TRUE(deleted.empty());
  }
  // The application deleted what it listed, each once, newest first.
  EXPECT_EQ(deleted, (std::vector<UINT>{303, 302, 301}));
}

TEST(DocTemplateListTest, PositionsOutsideTheListEndTheWalk) {
  std::vector<UINT> deleted;
  CWinApp app(L"Templates");
  app.AddDocTemplate(new CCountedTemplate(401, &deleted));
  const POSITION outside[] = {nullptr, BEFORE_START_POSITION, reinterpret_cast<POSITION>(static_cast<INT_PTR>(2)),
                              reinterpret_cast<POSITION>(static_cast<INT_PTR>(0x7FFF))};
  for (POSITION position : outside) {
    POSITION walked = position;
    EXPECT_EQ(app.GetNextDocTemplate(walked), nullptr) << reinterpret_cast<INT_PTR>(position);
    EXPECT_EQ(walked, nullptr);
  }
}

}  // namespace
