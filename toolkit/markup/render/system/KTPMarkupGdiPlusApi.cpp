#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"

namespace {

template <class Function>
void BindFunction(HMODULE hModule, Function& target, const char* pszName) {
  target = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, pszName)));
}

// The table bound for the module the application holds. A table handed out
// is never freed: a drawing context keeps its pointer for its life, and a
// new module (the application started again) gets a new table beside it.
struct CBoundTables {
  std::mutex lock;
  std::atomic<HMODULE> hModule{nullptr};
  std::atomic<const KTPMarkupGdiPlusFunctions*> pComplete{nullptr};
  std::vector<std::unique_ptr<KTPMarkupGdiPlusFunctions>> tables;
};

CBoundTables& BoundTables() {
  // Never destroyed: exit-time code may still ask for the table.
  static CBoundTables* pTables = new CBoundTables;
  return *pTables;
}

const KTPMarkupGdiPlusFunctions* g_pOverride = nullptr;

}  // namespace

BOOL KTPMarkupGdiPlusFunctions::IsComplete() const {
#define KTP_MARKUP_GDIPLUS_CHECK(name) \
  if (!name) return FALSE;
  KTP_MARKUP_GDIPLUS_FUNCTIONS(KTP_MARKUP_GDIPLUS_CHECK)
#undef KTP_MARKUP_GDIPLUS_CHECK
  return TRUE;
}

void KTPMarkupGdiPlusFunctions::Bind(HMODULE hModule) {
#define KTP_MARKUP_GDIPLUS_BIND(name) BindFunction(hModule, name, #name);
  KTP_MARKUP_GDIPLUS_FUNCTIONS(KTP_MARKUP_GDIPLUS_BIND)
#undef KTP_MARKUP_GDIPLUS_BIND
}

const KTPMarkupGdiPlusFunctions* KTPMarkupGetGdiPlus() {
  if (g_pOverride) return g_pOverride->IsComplete() ? g_pOverride : nullptr;
  CKTPApplication* pApplication = CKTPApplication::GetIfAlive();
  const HMODULE hModule = pApplication ? pApplication->GetGdiPlusModule() : nullptr;
  if (!hModule) return nullptr;
  CBoundTables& bound = BoundTables();
  if (bound.hModule.load(std::memory_order_acquire) != hModule) {
    std::lock_guard<std::mutex> guard(bound.lock);
    if (bound.hModule.load(std::memory_order_relaxed) != hModule) {
      auto pTable = std::make_unique<KTPMarkupGdiPlusFunctions>();
      pTable->Bind(hModule);
      bound.pComplete.store(pTable->IsComplete() ? pTable.get() : nullptr, std::memory_order_relaxed);
      bound.tables.push_back(std::move(pTable));
      bound.hModule.store(hModule, std::memory_order_release);
    }
  }
  return bound.pComplete.load(std::memory_order_relaxed);
}

CKTPMarkupGdiPlusOverride::CKTPMarkupGdiPlusOverride(const KTPMarkupGdiPlusFunctions* pFunctions)
    : m_pPrevious(g_pOverride) {
  g_pOverride = pFunctions;
}

CKTPMarkupGdiPlusOverride::~CKTPMarkupGdiPlusOverride() { g_pOverride = m_pPrevious; }
