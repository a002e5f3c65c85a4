/*
 * Fills the licence page when it opens and then follows one check box. OnInitDialog fetches the
 * text, picks a font for it and sets the box and the Next button from licenceAccepted. After that
 * onAccept copies each change of the box into the flag and into Next, so the two stay in step. The
 * mouse pointer is led along as well: to the box while the licence is unaccepted, to Next after a
 * tick.
 */
#include "setup/pages/InstallEulaDlg.h"

#include <cstring>
#include <vector>

#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/product/TextIds.h"
#include "Kestro/vq7/files/ByteOrderMark.h"
#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/system/Module.h"
#include "Kestro/vq7/files/Q5File.h"
#include "Kestro/vq7/system/SystemHelpers.h"
#include "Kestro/vq7/ui/UiFontSet.h"

namespace Kestro {

bool licenceAccepted = false;

BEGIN_MESSAGE_MAP(InstallEulaDlg, BaseInstallDlg)
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(InstallEulaDlg::kAcceptId, &InstallEulaDlg::onAccept)
END_MESSAGE_MAP()

namespace {

constexpr uint32_t kBlockSize = 4096;

std::wstring decodeUtf8(const char* data, size_t size) { return q5FromUtf8(data, size); }

}  // namespace

InstallEulaDlg::InstallEulaDlg() : BaseInstallDlg(IDD) {}

InstallEulaDlg::~InstallEulaDlg() = default;

std::wstring InstallEulaDlg::readLicenceFile(const std::wstring& path) {
  Q5File file;
  if (!file.open(path.c_str(), false)) return {};
  std::vector<char> bytes;
  std::vector<char> block(kBlockSize, 0);
  const int32_t markRead = file.read(block.data(), 3);
  const vq7::bom& utf8 = vq7::utf8_bom();
  // Goes back to the start unless the first three bytes are the mark, since they are then text.
  // With a 2-byte file markRead is not 3, so the comparison is skipped and both bytes are read
  // again below.
  if (!(markRead == 3 && std::memcmp(block.data(), utf8.bytes, 3) == 0)) file.seek(0, SEEK_SET);
  for (;;) {
    const int32_t count = file.read(block.data(), kBlockSize);
    if (count > 0) bytes.insert(bytes.end(), block.data(), block.data() + count);
    // A block that is not full is the last one: 10000 bytes come as 4096, 4096 and 1808. The cast
    // keeps the comparison signed; unsigned, a count of -1 would become a huge number and the loop
    // would not end.
    if (count < static_cast<int32_t>(kBlockSize)) break;
  }
  file.close();
  return decodeUtf8(bytes.data(), bytes.size());
}

std::wstring InstallEulaDlg::readLicenceResource() {
  vq7::win32::resource text(AfxGetResourceHandle());
  if (!text.load(L"TXT_EULA", RT_RCDATA)) return {};
  DWORD size = 0;
  const char* data = static_cast<const char*>(text.lock(&size));
  if (data == nullptr || size == 0) return {};
  const size_t mark = vq7::detect_bom(data, size).length;
  // A resource of nothing but the mark has mark == size and gives an empty text.
  return mark < size ? decodeUtf8(data + mark, size - mark) : std::wstring();
}

BOOL InstallEulaDlg::OnInitDialog() {
  BaseInstallDlg::OnInitDialog();
  helper.set_item_text_ptr(kTitleId, currentText(TextId::EndUserLicenseAgreement));

  std::wstring licence;
  const std::wstring file = std::wstring(vq7::ModuleInfo::get().directory().c_str()) + L"bin\\EULA.txt";
  if (pathExists(std::wstring_view(file))) licence = readLicenceFile(file);
  if (licence.empty()) licence = readLicenceResource();

  LOGFONTW lf{};
  if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); font != nullptr) ::GetObjectW(font, sizeof lf, &lf);
  lf.lfHeight = vq7::win32::logical_font_height(9, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = CLEARTYPE_NATURAL_QUALITY;
  // Without Roboto the face and character set of the dialog's own font stay in use at 9 points.
  // With it, the fields taken over from that font are reset so that they do not influence the
  // choice of font.
  if (UiFontSet::instance().hasRoboto) {
    std::wcsncpy(lf.lfFaceName, L"Roboto", LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
    lf.lfHeight = vq7::win32::logical_font_height(10, 72);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = 0;
    lf.lfPitchAndFamily = 0;
  }

  const RECT client = helper.client_rect();
  RECT textRect = helper.item_rect(kTextId);
  if (textRect.right < client.right) {
    textRect.right = client.right;
    helper.set_item_rect(kTextId, textRect, 0);
  }

  // Frees the handle first, because a CFont must be empty before a new font is created in it.
  licenceFont_.DeleteObject();
  licenceFont_.CreateFontIndirect(&lf);
  helper.show_item(kVersionId, false);
  helper.set_item_font(kTextId, licenceFont_, false);
  helper.set_item_text(kTextId, licence);

  helper.set_item_text_ptr(kAcceptId, currentText(TextId::AcceptLicenseTerms));
  helper.fit_item_to_text(kAcceptId, SIZE{20, 2}, 0);
  helper.check_item(kAcceptId, licenceAccepted);
  helper.focus_item(kAcceptId);
  helper.enable_item(kNextId, licenceAccepted);
  // FALSE keeps the focus set on the box above; TRUE would let Windows give it to the default
  // control.
  return FALSE;
}

void InstallEulaDlg::onAccept() {
  licenceAccepted = helper.is_item_checked(kAcceptId);
  helper.enable_item(kNextId, licenceAccepted);
  if (licenceAccepted) movePointerToNext();
}

void InstallEulaDlg::movePointerToNext() {
  const RECT next = helper.item_window_rect(kNextId);
  if (::IsRectEmpty(&next)) return;
  vq7::win32::set_cursor_pos((next.left + next.right) / 2, (next.top + next.bottom) / 2);
}

void InstallEulaDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  BaseInstallDlg::OnShowWindow(bShow, nStatus);
  if (!bShow || licenceAccepted) return;
  const RECT box = helper.item_window_rect(kAcceptId);
  vq7::win32::set_cursor_pos(box.left + 6, box.top + 6);
}

}  // namespace Kestro
