#pragma once
// The ids of the generic interface instances we read results through, worked out once from
// their type signatures. Nothing when the system's SHA-1 could not be used.
#include <guiddef.h>

#include <optional>

namespace twl::generic_type_ids {

// IAsyncOperation<GlobalSystemMediaTransportControlsSessionManager>
const std::optional<GUID>& session_manager_operation();
// IVectorView<GlobalSystemMediaTransportControlsSession>
const std::optional<GUID>& session_list();
// IAsyncOperation<GlobalSystemMediaTransportControlsSessionMediaProperties>
const std::optional<GUID>& media_properties_operation();
// IAsyncOperation<IRandomAccessStreamWithContentType>
const std::optional<GUID>& stream_operation();
// IAsyncOperation<IVectorView<UserNotification>>
const std::optional<GUID>& notification_list_operation();
// IVectorView<UserNotification>
const std::optional<GUID>& notification_list();
// IVectorView<AdaptiveNotificationText>
const std::optional<GUID>& notification_text_list();

}  // namespace twl::generic_type_ids
