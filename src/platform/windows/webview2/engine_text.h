#pragma once
// A string the engine allocated, freed with CoTaskMemFree.
#include <objbase.h>

namespace twl::wv2 {

struct EngineText {
  LPWSTR text = nullptr;
  EngineText() = default;
  EngineText(const EngineText&) = delete;
  EngineText& operator=(const EngineText&) = delete;
  ~EngineText() { CoTaskMemFree(text); }
};

}  // namespace twl::wv2
