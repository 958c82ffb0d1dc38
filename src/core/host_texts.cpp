/*
 * Keeps the host's texts in one table, a row per key with both languages, and looks them up by
 * using the key's number as the row index. A compile-time check keeps table and enum in step,
 * which is what makes that index right. fill_host_text takes its template from the same lookup and
 * replaces the named fields in a single pass from left to right.
 */
#include "core/host_texts.h"

#include <algorithm>
#include <array>

namespace twl {
namespace {

struct Row {
  HostText key;
  std::string_view chinese;
  std::string_view english;
};

// A new HostText key needs its row at the same position as in the enum; a row missing or out of
// place stops the build.
constexpr auto rows = std::to_array<Row>({
    {HostText::tray_tooltip, "Tidewell Pro", "Tidewell Pro"},
    {HostText::tray_quit, "强制退出", "Quit"},
    {HostText::main_panel_title, "TWL 控制台", "TWL Control Panel"},
    {HostText::island_title, "TWL Widget", "TWL Widget"},
    {HostText::volume_message, "当前系统音量 {percent}%", "System volume {percent}%"},
    {HostText::on_battery, "正在使用电池供电", "Running on battery power"},
    {HostText::notification_app_fallback, "系统通知", "System notification"},
    // The Chinese box carries the English text too, for a reader who needs the download page.
    {HostText::engine_runtime_missing,
     "{product} 需要 Microsoft Edge WebView2 运行时来显示窗口，但本机尚未安装。"
     "请从微软下载页面安装 Evergreen 运行时后重新启动 {product}。\n\n"
     "{product} needs the Microsoft Edge WebView2 Runtime to show its windows, and it is not "
     "installed. Install the Evergreen Runtime from Microsoft's download page ({page}), then "
     "start {product} again.",
     "{product} needs the Microsoft Edge WebView2 Runtime to show its windows, and it is not "
     "installed. Install the Evergreen Runtime from Microsoft's download page ({page}), then "
     "start {product} again."},
    {HostText::engine_runtime_failed,
     "Microsoft Edge WebView2 运行时已安装，但无法使用（{reason}）。"
     "请从微软下载页面修复或重新安装 Evergreen 运行时后重新启动 {product}。\n\n"
     "The Microsoft Edge WebView2 Runtime is installed but {reason}, so {product} cannot show "
     "its windows. Repair or reinstall the Evergreen Runtime from Microsoft's download page "
     "({page}), then start {product} again.",
     "The Microsoft Edge WebView2 Runtime is installed but {reason}, so {product} cannot show "
     "its windows. Repair or reinstall the Evergreen Runtime from Microsoft's download page "
     "({page}), then start {product} again."},
});

// Every key has its row, in key order, with a text in each language.
constexpr bool complete() {
  // With equal sizes, the comparison of each row's key with its index below also rules out
  // duplicate and skipped keys.
  if (rows.size() != static_cast<std::size_t>(HostText::count)) return false;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].key != static_cast<HostText>(i) || rows[i].chinese.empty() ||
        rows[i].english.empty())
      return false;
  return true;
}
static_assert(complete(), "every host text needs its row, in key order, in both languages");

}  // namespace

std::string_view host_text(HostText key, Language language) {
  // HostText::count is no text: at() throws std::out_of_range for it instead of reading past the
  // table.
  const Row& row = rows.at(static_cast<std::size_t>(key));
  return language == Language::Chinese ? row.chinese : row.english;
}

// For "System volume {percent}%" with percent = 40, the text before the brace is copied, "40" is
// appended, reading goes on after the closing brace, and the final "%" is added as the tail.
// Values go only to `out`, never back into `text`, so braces inside a value are not looked at
// again.
std::string fill_host_text(HostText key, Language language,
                           std::initializer_list<TextField> fields) {
  std::string_view text = host_text(key, language);
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    out.append(text, at, open - at);
    const std::size_t close = text.find('}', open);
    const TextField* field = nullptr;
    // The search does not stop at a match, so when a name is given twice the last value wins.
    if (close != std::string_view::npos)
      for (const TextField& candidate : fields)
        if (candidate.first == text.substr(open + 1, close - open - 1)) field = &candidate;
    // Only the brace itself is copied and the scan resumes right behind it, so a field that starts
    // later is still found: "{a{percent}" with percent = 40 gives "{a40". An opening brace that is
    // never closed ends up here too.
    if (!field) {
      out += '{';
      at = open + 1;
      continue;
    }
    out += field->second;
    at = close + 1;
  }
  // When the text ends with a replaced field, `at` equals text.size() and nothing is appended.
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

}  // namespace twl
