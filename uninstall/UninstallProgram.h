#pragma once
// The removal of the installed client, once its programs are stopped: the
// update cache, the client's own clean-up program, the Windows Installer
// product, the registry values the install wrote, the configuration and
// resource files, the Startup shortcuts that start the client and, when they
// are empty, the install folders. UninstallProgram is the worker thread; it
// reports progress and its begin and end to a listener on its own thread.
// No step's failure stops the later ones and none is reported.
//
// Nothing is removed through a junction or symbolic link: a link inside the
// install folder is removed itself, never what it points to.

#include <cstdint>
#include <string>

#include "Kestro/Q5Foundation/Q5Thread.h"
#include "Kestro/vq7/registry/RegistryView.h"

namespace Kestro {

class UninstallProgramListener {
 public:
  virtual ~UninstallProgramListener() = default;
  virtual void onUninstallProgramProgress(int percent) = 0;
  virtual void onUninstallProgramBegin() = 0;
  virtual void onUninstallProgramEnd() = 0;
};

class UninstallProgram : public Q5Thread {
 public:
  // Stands for the install folder itself in removeFolderIfEmpty.
  static constexpr const wchar_t* kRootSentinel = L"~!@#$%^&*()_+TAVROROOT";

  UninstallProgram();
  ~UninstallProgram() override;

  // Stores the listener and starts the thread without waiting for it.
  bool start(UninstallProgramListener* listener);

  void main() override;
  void onTerminated() override;

  // 1 before anything is done, 100 when more is done than counted, else the
  // share done in whole percent.
  static int percent(int done, int total);

  // "\"<folder>\install\Cleaner.exe\" <product> <kind>" and " /quiet",
  // " /all", " /safemode" as asked; empty when the folder is empty or the
  // command line would be too long for Windows.
  static std::wstring cleanerCommandLine(const std::wstring& installPath, int32_t productId, uint32_t programKind,
                                         bool quiet, bool removeAll, bool safeMode);

  // "\"<system folder>\msiexec.exe\" /x <code> /qn /norestart"; empty unless
  // the code is a braced product code (it comes from the registry and goes
  // onto a command line). By full path: Uninstall lies in <install>\Install,
  // which every user may write to, and a bare "msiexec" is looked for there
  // first.
  static std::wstring msiRemovalCommandLine(const std::wstring& productCode);

  // The installed product code ("<prefix>VersionCode" under HKLM SOFTWARE\TAVRO).
  static bool readVersionCode(const wchar_t* prefix, std::wstring* out);

  // installPath + "\" (unless it ends with one) + relative.
  static std::wstring installedFilePath(const std::wstring& installPath, const std::wstring& relative);

  // The registry values the install wrote; true when both family keys went.
  static bool cleanRegistry();
  // Takes Family::kHeapExclusionPrograms, the programs Setup added
  // (addHeapExclusions), off the Fault Tolerant Heap exclusion list of the
  // view; other programs' entries stay. False when the list cannot be read
  // or written.
  static bool removeHeapExclusions(vq7::RegistryView view);
  static void removeInstalledFile(const std::wstring& installPath, const std::wstring& relative);
  static bool removeStartupShortcuts();
  static bool removeFolderIfEmpty(const std::wstring& installPath, const std::wstring& name);

 private:
  void report();

  UninstallProgramListener* listener_ = nullptr;
  int stepTotal_ = 0;
  int stepsDone_ = 0;
};

}  // namespace Kestro
