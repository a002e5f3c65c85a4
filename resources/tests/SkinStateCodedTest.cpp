// The state-coded test skin: its table and its images agree, so that a test
// of the skin framework may read a drawn part and state back from one pixel.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "SkinIniCheck.h"
#include "SkinStateCodedTable.h"

namespace {

using namespace skincheck;

HMODULE Self() { return GetModuleHandleW(nullptr); }

}  // namespace

TEST(SkinStateCoded, EveryFrameIsOneFlatColourListedInTheTable) {
  const std::string ini = ResourceBytes(Self(), L"TEXTFILE", L"SKINSTATECODED_INI");
  ASSERT_EQ(EncodingProblem(ini), "");
  std::map<std::wstring, const IniSection*> bySection;
  const auto sections = ParseIni(ini);
  for (const IniSection& s : sections) {
    EXPECT_EQ(SectionProblem(s.name), "") << std::string(s.name.begin(), s.name.end());
    if (s.Find(L"IMAGEFILE")) bySection[s.name] = &s;
  }

  std::set<uint32_t> colours;
  std::set<std::wstring> covered;
  for (const SkinStateCodedPart& p : kSkinStateCodedParts) {
    SCOPED_TRACE(std::string(p.section) + " " + p.stateName);
    EXPECT_TRUE(colours.insert(p.colour).second) << "colour used twice";
    std::wstring section;
    for (char c : std::string(p.section)) section += static_cast<wchar_t>(toupper(static_cast<unsigned char>(c)));
    auto it = bySection.find(section);
    ASSERT_NE(it, bySection.end());
    covered.insert(section);
    const Png png = DecodePng(ResourceBytes(Self(), L"PNG", ImageResourceName(*it->second->Find(L"IMAGEFILE"))));
    ASSERT_FALSE(png.pixels.empty());
    ASSERT_EQ(png.height % p.stateCount, 0);
    const int frameHeight = png.height / p.stateCount;
    // Every pixel of the state's frame is the listed colour, opaque.
    for (int y = (p.state - 1) * frameHeight; y < p.state * frameHeight; ++y)
      for (int x = 0; x < png.width; ++x) {
        const uint8_t* px = &png.pixels[(y * png.width + x) * 4];
        ASSERT_EQ(px[0] | px[1] << 8 | px[2] << 16, static_cast<int>(p.colour)) << x << "," << y;
        ASSERT_EQ(px[3], 255);
      }
    EXPECT_EQ(SkinStateCodedColour(p.className, p.part, p.state), p.colour);
  }
  EXPECT_EQ(covered.size(), bySection.size()) << "an image section without table rows";
}

TEST(SkinStateCoded, LookupFollowsTheFrameRuleOfTheSkinFramework) {
  // State 0 and states past the strip show the first frame; unknown parts have no colour.
  EXPECT_EQ(SkinStateCodedColour("BUTTON", 1, 0), SkinStateCodedColour("BUTTON", 1, 1));
  EXPECT_EQ(SkinStateCodedColour("BUTTON", 1, 99), SkinStateCodedColour("BUTTON", 1, 1));
  EXPECT_NE(SkinStateCodedColour("BUTTON", 1, 2), SkinStateCodedColour("BUTTON", 1, 1));
  EXPECT_EQ(SkinStateCodedColour("BUTTON", 5, 1), 0xFFFFFFFFu);
  EXPECT_NE(SkinStateCodedColour("HEADER", 0, 1), 0xFFFFFFFFu);
}
