#pragma once
// Fixed at build time. TWL_VERSION is the project's version (CMakeLists.txt), given to every
// target by the build.
#ifndef TWL_VERSION
#error "TWL_VERSION is defined by the build"
#endif
namespace twl::app_metadata {

inline constexpr const char* product_name = "Tidewell Pro";
inline constexpr const char* version = TWL_VERSION;
inline constexpr const char* identifier = "app.tidewell.island";

}  // namespace twl::app_metadata
