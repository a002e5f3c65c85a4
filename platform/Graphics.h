#pragma once
// Drawing: device contexts, GDI objects, menus and CRect/CPoint/CSize, with
// what they build on (Core.h).

#include "platform/Core.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Menu.h"
