#pragma once
// The system's text size (Settings > Accessibility > Text size), which Windows keeps as a
// percentage in the user's registry; WebView2 does not follow it by itself.

namespace twl {

// The text scale factor, 1 where the setting is absent or cannot be read.
double system_text_scale();

}  // namespace twl
