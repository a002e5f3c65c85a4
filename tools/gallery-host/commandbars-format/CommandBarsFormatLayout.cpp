// The "command-bars format" page's layout through the command bars' own
// persistence (CKTPCommandBarsLayout), in memory, in the archive form.
#include "tools/gallery-host/commandbars-format/CommandBarsFormatLayout.h"

#include "platform/file/Archive.h"
#include "platform/file/MemFile.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/persistence/KTPCommandBarsLayout.h"
#include "tools/gallery-host/commandbars-format/CommandBarsFormat.h"

namespace galleryhost {

namespace {

// A null exception, a failed lookup or an empty message all give the generic text, so the reason
// is never blank. The exception stays the caller's to delete.
std::wstring describe(CException* pError) {
  wchar_t text[256] = {};
  if (pError == nullptr || !pError->GetErrorMessage(text, 256) || text[0] == 0) return L"an archive error";
  return text;
}

}  // namespace

std::optional<std::vector<BYTE>> saveFormatLayout(FormatFrame& frame, std::wstring& error) {
  try {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      CKTPCommandBarsLayout::SaveLayout(frame.scene().owner(), ar);
      // Closing flushes what the archive still buffers into the file; the length taken below would
      // otherwise miss those bytes.
      ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    std::vector<BYTE> bytes(length);
    // Writing left the position at the end, where a read would return nothing.
    file.SeekToBegin();
    // A length of zero skips the read and returns an empty vector, which is still success, unlike
    // nullopt.
    if (length != 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length) {
      error = L"the saved layout could not be read back";
      return std::nullopt;
    }
    return bytes;
  } catch (CException* pError) {
    // The text must be copied out before Delete destroys the exception.
    error = describe(pError);
    pError->Delete();
    return std::nullopt;
  }
}

bool loadFormatLayout(FormatFrame& frame, const std::vector<BYTE>& bytes, std::wstring& error) {
  try {
    // CMemFile takes a writable buffer and does not own it, so it works on a copy, declared first
    // to outlive both file and archive.
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    CKTPCommandBarsLayout::LoadLayout(frame.scene().owner(), ar);
    ar.Close();
    return true;
  } catch (CException* pError) {
    error = describe(pError);
    pError->Delete();
    return false;
  }
}

}  // namespace galleryhost
