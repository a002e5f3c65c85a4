/*
 * Gives CPtrArray its run-time class data, with CObject named as base.
 */
#include "platform/collections/PtrArray.h"

IMPLEMENT_DYNCREATE(CPtrArray, CObject)
