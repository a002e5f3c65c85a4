/*
 * Holds the install path in two places, the edit box and `folder`, and brings them together at set
 * moments. OnInitDialog and onBrowse write `folder` first and then show it; typed text takes the
 * other way and reaches `folder` only when onNextButton accepts it. A refused Next returns before
 * the base class is called, so the page stays and `folder` is not overwritten by the refused text.
 */
#include "setup/pages/InstallFolderDlg.h"

#include <string>

#include "Kestro/product/OemProduct.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/vq7/files/ByteSize.h"
#include "Kestro/vq7/system/OsVersion.h"
#include "setup/dialogs/AlertDlg.h"
#include "setup/pages/FolderRules.h"
#include "setup/pages/TrimmedText.h"

namespace Kestro {

BEGIN_MESSAGE_MAP(InstallFolderDlg, BaseInstallDlg)
  ON_BN_CLICKED(InstallFolderDlg::kBrowseId, &InstallFolderDlg::onBrowse)
END_MESSAGE_MAP()

namespace {

// Fixed English, like the other messages that have no entry in the text tables.
constexpr const wchar_t* kFolderTooLongHeading = L"The folder path is too long.";
constexpr const wchar_t* kFolderTooLongBody = L"Choose a folder of at most %u characters.";

}  // namespace

InstallFolderDlg::InstallFolderDlg(bool folderFixed, const CString& initialFolder, int32_t programTypes,
                                   int32_t components, UINT templateId)
    : BaseInstallDlg(templateId),
      folderFixed(folderFixed),
      initialFolder(initialFolder),
      programTypes(programTypes),
      components(components) {}

InstallFolderDlg::~InstallFolderDlg() = default;

BOOL InstallFolderDlg::OnInitDialog() {
  BaseInstallDlg::OnInitDialog();
  helper.set_item_text_ptr(kTitleId, currentText(TextId::SelectInstallationFolder));
  helper.set_item_text_format(kMessage1Id, currentText(TextId::WillInstallToFolder), productName.c_str());
  helper.set_item_text_format(kMessage2Id, currentText(TextId::FolderInstructions), productName.c_str());

  if (!initialFolder.IsEmpty()) {
    folder = initialFolder;
  } else {
    folder.Format(L"C:\\%s", currentProduct.installFolderName().data());
  }
  helper.set_item_text_ptr(kLabelId, currentText(TextId::FolderLabel));
  helper.set_item_text_ptr(kBrowseId, currentText(TextId::Browse));

  if (folderFixed) {
    helper.enable_item(kFolderId, false);
    helper.enable_item(kBrowseId, false);
  } else {
    helper.limit_item_text(kFolderId, kFolderTextLimit);
  }
  helper.set_item_text_ptr(kFolderId, folder.GetString());
  return FALSE;
}

// Reads the edit box and not `folder`, so what the user has typed since the last browse is what
// gets checked.
std::wstring InstallFolderDlg::folderText() const { return trimmed(helper.item_text(kFolderId).c_str()); }

int InstallFolderDlg::warn(const std::wstring& heading, const std::wstring& body) {
  const Q5String caption(
      OemProduct::displayName(currentProduct.productId, currentProduct.programKind, currentProduct.flags));
  return AlertDlg::Show(this, {.caption = caption,
                               .heading = heading,
                               .body = body,
                               .icon = AlertDlg::kIconWarning,
                               .button1 = currentText(TextId::Ok)});
}

void InstallFolderDlg::onBrowse() {
  const std::wstring name = currentProduct.installFolderName().str();
  // The picker starts from the last stored path, not from text typed since. The copy also keeps
  // the old path at hand for folderFromPicker. Cancelling leaves both `folder` and the box as they
  // were.
  const std::wstring start = folder.GetString();
  CFolderPickerDialog picker(start.c_str(), OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, this);
  picker.m_ofn.lpstrTitle = currentText(TextId::SelectInstallationFolder);
  if (picker.DoModal() != IDOK) return;
  folder = folderFromPicker(picker.GetPathName().GetString(), start, name).c_str();
  helper.set_item_text_ptr(kFolderId, folder.GetString());
}

bool InstallFolderDlg::hasEnoughSpace() {
  return hasEnoughSpaceFor(folderText(), listDrives(), requiredSpace(components));
}

void InstallFolderDlg::onNextButton() {
  std::wstring f = folderText();
  if (f.empty()) {
    warn(currentText(TextId::SelectInstallationFolder), L"");
    // After the alert the picker opens at once. A folder chosen there only fills the box; the user
    // still has to press Next, which runs the checks from the top.
    onBrowse();
    return;
  }
  if (!hasEnoughSpace()) {
    CString body;
    body.Format(currentText(TextId::DiskSpaceRequired), vq7::format_byte_size(requiredSpace(components)).c_str());
    warn(currentText(TextId::NotEnoughSpace), body.GetString());
    return;
  }
  // Comes before the length check because the rewrite can lengthen the path: "C:\Program
  // Files\Abc" has 20 characters, "C:\Program Files (x86)\Abc" has 26. The limit has to hold for
  // the path that is really stored. A path of exactly kMaxInstallFolderLength characters passes.
  if (vq7::win32::os_version::get().is_64bit()) f = rewriteProgramFilesFolder(f, x86ProgramFilesFolder());
  if (f.size() > kMaxInstallFolderLength) {
    // Found here rather than as a failed step halfway through the install.
    CString body;
    // The cast matches the argument to %u; Format cannot convert a variable argument of another
    // size.
    body.Format(kFolderTooLongBody, static_cast<unsigned>(kMaxInstallFolderLength));
    warn(kFolderTooLongHeading, body.GetString());
    return;
  }
  folder = f.c_str();
  BaseInstallDlg::onNextButton();
}

}  // namespace Kestro
