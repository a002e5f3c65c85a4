// CWinApp's list of document templates. It lives with the frames because only
// here is a template known to be a CCmdTarget; the application object keeps the
// list as that base and deletes the templates through it.
#include <algorithm>

#include "platform/app/WinApp.h"
#include "platform/collections/CollectionElements.h"
#include "platform/frame/DocTemplate.h"

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (pTemplate == nullptr) return;
  CCmdTarget* target = pTemplate;
  if (std::find(m_docTemplates.begin(), m_docTemplates.end(), target) != m_docTemplates.end()) return;
  m_docTemplates.push_back(target);
}

// A position is the index of the next template plus one, so that null ends the walk.
POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return m_docTemplates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const {
  const auto index = static_cast<size_t>(reinterpret_cast<INT_PTR>(rPosition)) - 1;
  if (rPosition == nullptr || index >= m_docTemplates.size()) {
    rPosition = nullptr;
    return nullptr;
  }
  rPosition = index + 1 < m_docTemplates.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(index + 2)) : nullptr;
  return static_cast<CDocTemplate*>(m_docTemplates[index]);
}
