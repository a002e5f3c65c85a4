// make_distribution FOLDER [--demo]
// Lays down a distribution of this build in FOLDER: with --demo the client is
// the demo window, else the tests' recorder.
#include "tests/distribution/Distribution.h"

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fwprintf(stderr, L"usage: make_distribution FOLDER [--demo]\n");
    return 2;
  }
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring bin = self;
  bin = bin.substr(0, bin.rfind(L'\\'));

  distribution::Options options;
  options.folder = argv[1];
  options.buildBin = bin;
  for (int i = 2; i < argc; ++i) {
    const std::wstring argument = argv[i];
    if (argument == L"--demo")
      options.clientPackage = bin + L"\\fixtures\\demo\\QEN.msi";
    else {
      std::fwprintf(stderr, L"make_distribution: unknown option %ls\n", argument.c_str());
      return 2;
    }
  }
  std::wstring error;
  if (!distribution::assemble(options, error)) {
    std::fwprintf(stderr, L"make_distribution: %ls\n", error.c_str());
    return 1;
  }
  std::wprintf(L"distribution in %ls\n", options.folder.c_str());
  return 0;
}
