#pragma once
// Fixed at build time.
namespace twl::app_metadata {

inline constexpr const char* product_name = "Tidewell Pro";
inline constexpr const char* version = "2.3.9";
inline constexpr const char* identifier = "app.tidewell.island";

}  // namespace twl::app_metadata
