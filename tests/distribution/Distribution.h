// Lays down a distribution folder as Setup expects to find it: Setup.exe at
// the top, and in "bin" the product's package Varlo.znx (the client's Windows
// Installer package and the runtime installers), Uninstall.exe, and the
// look-and-feel and configuration archives. Built from the programs and
// fixtures of this build tree; used by the end-to-end tests and by the demo.
#pragma once

#include <string>
#include <vector>

namespace distribution {

struct Options {
  std::wstring folder;         // created when missing; existing files are replaced
  std::wstring buildBin;       // the build's bin folder (Setup.exe, Uninstall.exe, fixtures\...)
  std::wstring clientPackage;  // the client's QEN.msi; empty: <buildBin>\fixtures\QEN.msi
  bool archives = true;        // bin\setup.lnf and bin\setup.cfg
};

// The entries of the archives, as (name, content): what an installed client
// has under Client\profile\look\ and Client\ afterwards.
std::vector<std::pair<std::string, std::string>> lookArchiveEntries();
std::vector<std::pair<std::string, std::string>> configurationArchiveEntries();

// False with a message in error when something could not be read or written.
bool assemble(const Options& options, std::wstring& error);

// Writes a ZIP archive of the entries (deflated).
bool writeZip(const std::wstring& path, const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace distribution
