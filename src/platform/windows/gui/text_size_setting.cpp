/*
 * Reads the user's text size percentage from the registry and turns it into a factor, answering 1
 * when the read fails.
 */
#include "platform/windows/gui/text_size_setting.h"

#include <windows.h>

#include "core/text_scale.h"

namespace twl {

double system_text_scale() {
  DWORD percent = 0;
  DWORD size = sizeof percent;
  LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Accessibility",
                                L"TextScaleFactor", RRF_RT_REG_DWORD, nullptr, &percent, &size);
  return status == ERROR_SUCCESS ? text_scale_from_percent(percent) : 1.0;
}

}  // namespace twl
