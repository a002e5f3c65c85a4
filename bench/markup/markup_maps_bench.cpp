// The markup engine's maps that untrusted markup fills: a resource
// dictionary (one entry per resource) and the context's delegate map (one
// entry per handler name). Each figure fills and reads one map of 100,000
// entries against one of 10,000: 10 is linear growth, and the goal is at
// most 12 (a map that kept its first bucket count would come out near 100).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/markup/input/KTPMarkupDelegate.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/styles/KTPMarkupResourceDictionary.h"

namespace {

constexpr int kLarge = 100000;
constexpr int kSmall = 10000;

std::vector<std::wstring> Names(int nCount) {
  std::vector<std::wstring> names;
  names.reserve(nCount);
  for (int i = 0; i < nCount; ++i) names.push_back(L"resource" + std::to_wstring(i));
  return names;
}

}  // namespace

KESTRO_BENCH_FIGURE(markup_resource_dictionary_growth) {
  bench::StartToolkit();
  const std::vector<std::wstring> names = Names(kLarge);
  // The keys are made beforehand: the figure is the dictionary's own work.
  std::vector<CKTPMarkupString*> keys;
  for (const std::wstring& name : names) keys.push_back(CKTPMarkupString::CreateValue(name.c_str()));
  CKTPMarkupString* pValue = CKTPMarkupString::CreateValue(L"value");
  auto fill = [&](int nCount) {
    auto* pDictionary = new CKTPMarkupResourceDictionary();
    for (int i = 0; i < nCount; ++i) pDictionary->Add(keys[i], pValue);
    for (int i = 0; i < nCount; ++i) bench::keep(pDictionary->Lookup(keys[i]));
    pDictionary->Release();
  };
  bench::Result result = bench::compare(kLarge, [&] { fill(kLarge); }, [&] { fill(kSmall); }, 5);
  for (CKTPMarkupString* pKey : keys) pKey->Release();
  pValue->Release();
  result.note = "100,000 resources added and looked up vs 10,000 (goal: ratio <= 12; 10 is linear)";
  return result;
}

KESTRO_BENCH_FIGURE(markup_delegate_map_growth) {
  bench::StartToolkit();
  const std::vector<std::wstring> names = Names(kLarge);
  auto fill = [&](int nCount) {
    CKTPMarkupDelegateMap map;
    for (int i = 0; i < nCount; ++i) bench::keep(map.Resolve(names[i].c_str()));
    for (int i = 0; i < nCount; ++i) bench::keep(map.Lookup(names[i].c_str()));
  };
  bench::Result result = bench::compare(kLarge, [&] { fill(kLarge); }, [&] { fill(kSmall); }, 5);
  result.note = "100,000 handler names resolved and looked up vs 10,000 (goal: ratio <= 12; 10 is linear)";
  return result;
}
