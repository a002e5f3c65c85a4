#pragma once
// The skin vocabulary's numbers as the tests name them when they read a
// schema directly: the tables in the manager give each its name in a skin.

// Class codes and part and state numbers of the vocabulary.
constexpr int kGlobals = 1, kDocumentation = 2, kSysMetrics = 3, kWindow = 6, kButton = 7, kTab = 15, kTreeView = 18,
              kScrollBar = 21;
constexpr int kPushButton = 1, kCaption = 1, kTabItemBothEdge = 4, kGlyph = 2, kHotGlyph = 4, kArrowBtn = 1;
constexpr int kHot = 2, kActive = 1, kOpened = 2, kUpHot = 2;
// Property ids.
constexpr int kString = 201, kImageFile = 3001, kBorderSize = 2403, kTextColor = 3803, kTransparent = 2201,
              kSizingMargins = 3601, kCaptionFont = 801, kBgType = 4001, kTextShadowOffset = 3402, kIntList = 211;
