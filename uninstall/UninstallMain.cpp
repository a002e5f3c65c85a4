// The one application object of Uninstall.exe.
#include "uninstall/UninstallApp.h"

namespace Kestro {

CUninstallApp theApp;

}  // namespace Kestro
