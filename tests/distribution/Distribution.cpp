/*
 * Builds a distribution folder on disk from a build's output. The work runs through assemble: it
 * creates the folders, copies the two programs, packs the client package and runtime installers
 * into one package file, and then writes or removes the two optional ZIP archives. It stops at the
 * first failure with a message in error, and whatever was laid down by then stays in the folder.
 */
#include "tests/distribution/Distribution.h"

#include "setup/install/tests/ZnxWriter.h"

#include <zip.h>
// After zip.h, which brings the zlib macros it relies on.
#include <iowin32.h>

#include <windows.h>
#include <shlobj.h>

#include <fstream>
#include <sstream>

namespace distribution {

namespace {

// Reads in binary mode, so line ends and zero bytes survive. An empty file counts as read and
// gives an empty content.
bool readFile(const std::wstring& path, std::string& content) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  content = text.str();
  return true;
}

bool copyFile(const std::wstring& from, const std::wstring& to, std::wstring& error) {
  // FALSE lets the copy replace an existing file.
  if (CopyFileW(from.c_str(), to.c_str(), FALSE)) return true;
  error = L"cannot copy " + from + L" to " + to + L" (error " + std::to_wstring(GetLastError()) + L")";
  return false;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> lookArchiveEntries() {
  return {{"look.ini", "[look]\r\ntheme=dark\r\naccent=#3c8dbc\r\n"},
          {"icons/readme.txt", "icons of the client's look\r\n"}};
}

std::vector<std::pair<std::string, std::string>> configurationArchiveEntries() {
  return {{"config/client.ini", "[client]\r\nserver=demo.local\r\nport=5550\r\n"}};
}

bool writeZip(const std::wstring& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  zlib_filefunc64_def files;
  // The wide variant makes zipOpen2_64 take its untyped path argument as UTF-16, which is why a
  // wide string can be passed below.
  fill_win32_filefunc64W(&files);
  zipFile zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &files);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const auto& [name, content] : entries) {
    zip_fileinfo info = {};
    // After one failure ok stays false and the remaining zip calls are skipped, for this entry and
    // those after it.
    ok = ok && zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose stands first so that it runs even when ok is false; it writes the central directory
  // and frees the handle.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool assemble(const Options& options, std::wstring& error) {
  const std::wstring bin = options.folder + L"\\bin";
  // Creates missing parent folders too, options.folder among them. An existing folder is reported
  // as an error, so the attribute check lets that case pass.
  if (SHCreateDirectoryExW(nullptr, bin.c_str(), nullptr) != ERROR_SUCCESS &&
      GetFileAttributesW(bin.c_str()) == INVALID_FILE_ATTRIBUTES) {
    error = L"cannot create " + bin;
    return false;
  }
  if (!copyFile(options.buildBin + L"\\Setup.exe", options.folder + L"\\Setup.exe", error) ||
      !copyFile(options.buildBin + L"\\Uninstall.exe", bin + L"\\Uninstall.exe", error))
    return false;

  const std::wstring packagePath =
      options.clientPackage.empty() ? options.buildBin + L"\\fixtures\\QEN.msi" : options.clientPackage;
  std::string package, runtime;
  if (!readFile(packagePath, package) || !readFile(options.buildBin + L"\\fixtures\\vcredist_x64.exe", runtime)) {
    error = L"cannot read " + packagePath + L" or the runtime installer stand-in";
    return false;
  }
  {
    std::ofstream out((bin + L"\\Varlo.znx").c_str(), std::ios::binary | std::ios::trunc);
    znxtest::ZnxWriter writer(out, 5, true);
    writer.file(L"QEN.msi", package);
    // The same runtime bytes go in under four names, one for each version and architecture.
    for (const wchar_t* name : {L"vcredist_v142\\vcredist_x64.exe", L"vcredist_v142\\vcredist_x86.exe",
                                L"vcredist_v80\\vcredist_x64.exe", L"vcredist_v80\\vcredist_x86.exe"})
      writer.file(name, runtime);
    if (!out.flush()) {
      error = L"cannot write " + bin + L"\\Varlo.znx";
      return false;
    }
  }
  if (options.archives) {
    if (!writeZip(bin + L"\\setup.lnf", lookArchiveEntries()) ||
        !writeZip(bin + L"\\setup.cfg", configurationArchiveEntries())) {
      error = L"cannot write the archives in " + bin;
      return false;
    }
  } else {
    // Removes archives that an earlier call may have left in the same folder; the result is
    // ignored because they may not exist.
    DeleteFileW((bin + L"\\setup.lnf").c_str());
    DeleteFileW((bin + L"\\setup.cfg").c_str());
  }
  return true;
}

}  // namespace distribution
