#pragma once
// Dialogs, data exchange, the folder picker and the standard controls, with
// what they build on (Windowing.h).

#include "platform/Windowing.h"
#include "platform/dialog/Dialog.h"
#include "platform/dialog/DataExchange.h"
#include "platform/dialog/FolderPickerDialog.h"
#include "platform/dialog/PropertyPage.h"
#include "platform/controls/StdControls.h"
