#pragma once
// KTPMARKUPWORK: the work a markup context's trees have done, counted where
// it is done: the elements hit tests read, the lookups in value stores, the
// repaints asked of the host, the elements drawn, the text and clips and
// surfaces handed to the system.
//
// A hostile document is held to what its size calls for by these counts:
// they say the same on a busy machine as on a quiet one, where processor
// time does not, and each grows with one kind of cost that came back
// before (a move that reads every element of the tree, a clip whose cost
// grows with the nesting, a system call per run, a long text laid out or
// drawn whole at every paint, a surface copied and blended per nested
// control).
//
// Always kept: each count is one add on the context every element and
// drawing context already holds. Counts only grow (a reader takes the
// difference across what it measures); one thread, the context's, writes
// and reads them.

#include <windows.h>

struct KTPMARKUPWORK {
  // ---- the mouse ----
  // Elements whose own hit test ran: a child that its parent's bounds turn
  // away unread is not counted.
  LONGLONG nHitTestElements;
  // ---- values ----
  // Lookups in an object's own value store (an inherited value's walk up
  // the tree counts each level it asks).
  LONGLONG nPropertyReads;
  // ---- repainting ----
  // Areas the context asked the host window to repaint.
  LONGLONG nInvalidations;
  // ---- drawing ----
  // Elements whose own drawing ran.
  LONGLONG nDrawnElements;
  // Text measured or drawn through a back end, and its characters.
  LONGLONG nTextCalls;
  LONGLONG nTextCharacters;
  // Clips a back end had the system combine with the clip it held (on
  // GDI+ each costs what the clip's whole history holds).
  LONGLONG nCombinedClips;
  // Pixels of the surfaces of their own that dedicated DCs drew on (each
  // is copied from beneath and blended back).
  LONGLONG nSurfacePixels;
};
