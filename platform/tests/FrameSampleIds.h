#pragma once
// Resource and command ids of the sample frame program (FrameSample.rc).

#define IDR_SAMPLEFRAME 400
#define IDR_SAMPLEMDI   401
#define IDR_SAMPLETYPE  402

#define ID_SAMPLE_VIEW_ALL 40001  // view, document, frame and application
#define ID_SAMPLE_DOC      40002  // document, frame and application
#define ID_SAMPLE_FRAME    40003  // frame and application
#define ID_SAMPLE_APP      40004  // application only
#define ID_SAMPLE_NOBODY   40005  // no handler anywhere

// The window commands' ids (the class library's).
#define ID_SAMPLE_WINDOW_CASCADE 0xE132
#define ID_SAMPLE_WINDOW_TILE    0xE133
#define IDS_SAMPLE_IDLE          0xE001
