/*
 * Checks the choice of drawing path and the parsing of its override. One table pairs a renderer
 * name and a choice with the expected path; the second test covers the override's texts.
 */
#include "core/rendering_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace twl {
namespace {

TEST(RenderingPath, ChosenByTheRendererUnlessOverridden) {
  using enum RenderingPath;
  // An absent renderer is a separate case from an empty name, though both lead to software under
  // the automatic choice.
  const std::optional<std::string_view> none;
  struct Case {
    std::optional<std::string_view> renderer;
    RenderingChoice choice;
    RenderingPath expected;
  };
  // RenderingPath's names are used bare here, while RenderingChoice stays qualified because it
  // shares `composited` and `software`. The AMD row guards the matching: its name contains LLVM,
  // as the llvmpipe row does, yet it must stay composited, so a search for "llvm" alone would be
  // too wide.
  const Case cases[] = {
      {none, RenderingChoice::automatic, software},
      {"", RenderingChoice::automatic, software},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderingChoice::automatic, software},
      {"softpipe", RenderingChoice::automatic, software},
      {"Mesa DRI swrast", RenderingChoice::automatic, software},
      {"Software Rasterizer", RenderingChoice::automatic, software},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderingChoice::automatic, composited},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", RenderingChoice::automatic, composited},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", RenderingChoice::automatic,
       composited},
      {"virgl (Intel UHD Graphics)", RenderingChoice::automatic, composited},
      // The override wins both ways.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderingChoice::composited, composited},
      {none, RenderingChoice::composited, composited},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderingChoice::software, software},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choose_rendering_path(c.renderer, c.choice), c.expected)
        << (c.renderer ? *c.renderer : "(none)");
}

TEST(RenderingPath, OverrideTexts) {
  EXPECT_EQ(parse_rendering_choice(nullptr), RenderingChoice::automatic);
  EXPECT_EQ(parse_rendering_choice(""), RenderingChoice::automatic);
  EXPECT_EQ(parse_rendering_choice("auto"), RenderingChoice::automatic);
  EXPECT_EQ(parse_rendering_choice("composited"), RenderingChoice::composited);
  EXPECT_EQ(parse_rendering_choice("software"), RenderingChoice::software);
  // Override texts are compared with regard to case, unlike renderer names.
  EXPECT_EQ(parse_rendering_choice("Software"), std::nullopt);
  EXPECT_EQ(parse_rendering_choice("gpu"), std::nullopt);
}

}  // namespace
}  // namespace twl
