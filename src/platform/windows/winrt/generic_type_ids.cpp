/*
 * Builds the type signature of each generic instance from the class names and ids in the abi
 * headers, and turns it into an interface id. The small helpers nest signatures from the inside
 * out. Each public function keeps its id in a function-local static, so the hashing runs on the
 * first call and later calls return the same object.
 */
#include "platform/windows/winrt/generic_type_ids.h"

#include <string>

#include "platform/windows/winrt/abi_media_control.h"
#include "platform/windows/winrt/abi_notifications.h"
#include "platform/windows/winrt/parameterized_iid.h"

namespace twl::generic_type_ids {
namespace {

std::string operation_of(const std::string& argument) {
  return generic_signature(async_operation_generic, argument);
}
std::string list_of(const std::string& argument) {
  return generic_signature(vector_view_generic, argument);
}
// Shared by the list and by the operation that yields it, so both ids rest on the same element
// signature.
std::string user_notification() {
  return class_signature(abi::user_notification_class, abi::UserNotification::iid);
}

}  // namespace

const std::optional<GUID>& session_manager_operation() {
  // Initialised once even when threads race here; an empty result is kept as well.
  static const auto id = parameterized_iid(
      operation_of(class_signature(abi::session_manager_class, abi::SessionManager::iid)));
  return id;
}

const std::optional<GUID>& session_list() {
  static const auto id =
      parameterized_iid(list_of(class_signature(abi::session_class, abi::Session::iid)));
  return id;
}

const std::optional<GUID>& media_properties_operation() {
  static const auto id = parameterized_iid(
      operation_of(class_signature(abi::media_properties_class, abi::MediaProperties::iid)));
  return id;
}

const std::optional<GUID>& stream_operation() {
  // An interface argument is its id alone.
  static const auto id =
      parameterized_iid(operation_of(guid_signature(abi::RandomAccessStreamWithContentType::iid)));
  return id;
}

const std::optional<GUID>& notification_list_operation() {
  // Two levels deep: pinterface({operation id};pinterface({view id};rc(name;{id}))).
  static const auto id = parameterized_iid(operation_of(list_of(user_notification())));
  return id;
}

const std::optional<GUID>& notification_list() {
  static const auto id = parameterized_iid(list_of(user_notification()));
  return id;
}

const std::optional<GUID>& notification_text_list() {
  static const auto id = parameterized_iid(list_of(
      class_signature(abi::adaptive_notification_text_class, abi::AdaptiveNotificationText::iid)));
  return id;
}

}  // namespace twl::generic_type_ids
