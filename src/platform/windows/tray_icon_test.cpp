#include "platform/windows/tray_icon.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace twl {
namespace {

// On this thread, which pumps the tray window's messages through SendMessage.
TEST(TrayIcon, IsAddedHandsOnClicksAndMenuChoicesAndIsRemoved) {
  std::vector<std::string> chosen;
  std::vector<std::pair<TrayButton, bool>> clicks;
  TrayIcon tray;
  TrayIconOptions options;
  options.icon = LoadIconW(nullptr, IDI_APPLICATION);
  options.tooltip = "Tidewell Pro";
  options.items = {{"quit", "\xe5\xbc\xba\xe5\x88\xb6\xe9\x80\x80\xe5\x87\xba"}};  // 强制退出
  options.on_menu = [&](const std::string& id) { chosen.push_back(id); };
  options.on_click = [&](TrayButton button, bool down) { clicks.emplace_back(button, down); };
  ASSERT_TRUE(tray.create(options).ok());

  // The messages the shell sends for the icon (press only: a release opens the modal menu).
  SendMessageW(tray.window(), TrayIcon::callback_message, 0, WM_LBUTTONDOWN);
  SendMessageW(tray.window(), TrayIcon::callback_message, 0, WM_RBUTTONDOWN);
  SendMessageW(tray.window(), TrayIcon::callback_message, 0, WM_MOUSEMOVE);
  SendMessageW(tray.window(), WM_COMMAND, TrayIcon::first_item_command, 0);
  SendMessageW(tray.window(), WM_COMMAND, TrayIcon::first_item_command + 7, 0);
  EXPECT_EQ(clicks, (std::vector<std::pair<TrayButton, bool>>{{TrayButton::Left, true},
                                                              {TrayButton::Right, true}}));
  EXPECT_EQ(chosen, std::vector<std::string>{"quit"});

  EXPECT_TRUE(tray.remove());
}

TEST(TrayIcon, WithoutAnIconNothingIsMade) {
  TrayIcon tray;
  EXPECT_EQ(tray.create({}).error().message, "no application icon");
  EXPECT_EQ(tray.window(), nullptr);
}

}  // namespace
}  // namespace twl
