#include "toolkit/commandbars/input/KTPMouseManager.h"

void CKTPMouseManager::SendTrackLost() {}
void CKTPMouseManager::AddTrackingBar(CKTPCommandBar*) {}
void CKTPMouseManager::RemoveTrackingBar(CKTPCommandBar*) {}
BOOL CKTPMouseManager::IsTrackedBar(const CKTPCommandBar*) const { return FALSE; }

CKTPMouseManager* KTPMouseManager() { return nullptr; }
CKTPKeyboardManager* KTPKeyboardManager() { return nullptr; }
