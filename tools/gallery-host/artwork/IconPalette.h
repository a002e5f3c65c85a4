#pragma once
// The palette the gallery host's icons are drawn in: one blue, one green,
// one red, one amber, two greys (0xAARRGGBB).

#include <cstdint>

namespace galleryhost::palette {

constexpr uint32_t kBlue = 0xFF2F6FBA;
constexpr uint32_t kBlueLight = 0xFFD6E4F5;
constexpr uint32_t kGreen = 0xFF2E9E4F;
constexpr uint32_t kRed = 0xFFD9363E;
constexpr uint32_t kAmber = 0xFFF2B544;
constexpr uint32_t kAmberDark = 0xFFD38E1F;
constexpr uint32_t kSlate = 0xFF4A5663;
constexpr uint32_t kGrey = 0xFF8A96A3;
constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace galleryhost::palette
