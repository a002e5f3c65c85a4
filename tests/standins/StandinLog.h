// Reads the log written by the stand-in programs (see README.md). Header only,
// for tests; the log is UTF-8, one record per run.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace standin {

struct Run {
  std::wstring program;  // the full path of the copy that ran
  std::wstring commandLine;
  std::wstring currentFolder;
  int showCommand = -1;                              // the SW_ value asked for at start, -1 when none
  std::map<std::wstring, std::wstring> environment;  // names as written
};

inline std::wstring widenUtf8(const std::string& text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// All complete records of the log, in the order they were written; empty
// when the log does not exist.
inline std::vector<Run> readLog(const std::wstring& path) {
  std::vector<Run> runs;
  std::ifstream in(path.c_str(), std::ios::binary);
  std::string line;
  Run current;
  bool open = false;
  while (std::getline(in, line)) {
    if (line == "run") {
      current = Run();
      open = true;
    } else if (line == "end") {
      if (open) runs.push_back(current);
      open = false;
    } else if (open && line.rfind("program=", 0) == 0) {
      current.program = widenUtf8(line.substr(8));
    } else if (open && line.rfind("cmdline=", 0) == 0) {
      current.commandLine = widenUtf8(line.substr(8));
    } else if (open && line.rfind("cwd=", 0) == 0) {
      current.currentFolder = widenUtf8(line.substr(4));
    } else if (open && line.rfind("show=", 0) == 0) {
      current.showCommand = std::atoi(line.c_str() + 5);
    } else if (open && line.rfind("env=", 0) == 0) {
      std::wstring entry = widenUtf8(line.substr(4));
      size_t eq = entry.find(L'=', 1);  // "=C:=C:\" style names start with '='
      if (eq != std::wstring::npos) current.environment[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
  }
  return runs;
}

// The arguments part of a recorded command line: everything after the
// program token (quoted or not) and the blanks that follow it.
inline std::wstring argumentsOf(const std::wstring& commandLine) {
  size_t i = 0;
  if (!commandLine.empty() && commandLine[0] == L'"') {
    size_t close = commandLine.find(L'"', 1);
    i = close == std::wstring::npos ? commandLine.size() : close + 1;
  } else {
    while (i < commandLine.size() && commandLine[i] != L' ' && commandLine[i] != L'\t') ++i;
  }
  while (i < commandLine.size() && (commandLine[i] == L' ' || commandLine[i] == L'\t')) ++i;
  return commandLine.substr(i);
}

}  // namespace standin
