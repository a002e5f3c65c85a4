#pragma once
// The object-verb item of an edit menu: AfxOleSetEditMenu turns one item of
// a menu into the commands of the embedded object an item holds.
//
// The verb with number n sends command nIDVerbMin + n, so the verbs shown are
// those the object lists with a number from 0 to nIDVerbMax - nIDVerbMin,
// for the container's menu, with a name; each number at most once, in the
// object's order, however many verbs or whatever names the object gives.
// The item becomes:
//   - no item or no object: "&Object", greyed;
//   - one verb: "<verb> <type> &Object" sending that verb's command;
//   - no verb: "<type> &Object" sending nIDVerbMin (the primary verb, which
//     every object accepts);
//   - several verbs, or a convert command: "<type> &Object" opening a
//     submenu of the verbs and, with nIDConvert, "&Convert..." below them.
// <type> is the object's short type name. A submenu the item opened before is
// destroyed. A position beyond the menu's items changes nothing.

#include <windows.h>

class CMenu;
class COleClientItem;

// The commands the library keeps for object verbs.
constexpr UINT ID_OLE_VERB_FIRST = 0xE210;  // 57872
constexpr UINT ID_OLE_VERB_LAST = 0xE21F;   // 57887

// nIDVerbMax below nIDVerbMin (as its default 0 is) gives the sixteen
// commands from nIDVerbMin.
void AfxOleSetEditMenu(COleClientItem* pClient, CMenu* pMenu, UINT iMenuItem, UINT nIDVerbMin, UINT nIDVerbMax = 0,
                       UINT nIDConvert = 0);
