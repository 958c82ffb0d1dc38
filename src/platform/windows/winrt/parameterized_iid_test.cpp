#include "platform/windows/winrt/parameterized_iid.h"

#include <gtest/gtest.h>

#include "platform/windows/com/guid.h"
#include "platform/windows/winrt/generic_type_ids.h"

namespace twl {
namespace {

std::string text(const std::optional<GUID>& id) {
  return id ? guid_signature(*id) : "nothing";
}

constexpr GUID voice_information = com::guid("B127D6A4-1291-4604-AA9C-83134083352C");
constexpr GUID media_marker = com::guid("1803DEF8-DCA5-4B6F-9C20-E3D3C0643625");
constexpr GUID speech_synthesis_stream = com::guid("83E46E93-244C-4622-BA0B-6229C4D0D65D");

// Ids published for these instances, one per kind of argument: a base type, a string, a runtime
// class, an interface.
TEST(ParameterizedIid, MatchesPublishedIds) {
  struct Case {
    std::string signature;
    const char* id;
  } cases[] = {
      {generic_signature(async_operation_generic, "b1"), "{cdb5efb3-5788-509d-9be1-71ccb8a3362a}"},
      {generic_signature(async_operation_handler_generic, "b1"),
       "{c1d3d1a2-ae17-5a5f-b5a2-bdcc8844889a}"},
      {generic_signature(vector_view_generic, "string"), "{2f13c006-a03a-5f69-b090-75a43e33423e}"},
      {generic_signature(
           vector_view_generic,
           class_signature("Windows.Media.SpeechSynthesis.VoiceInformation", voice_information)),
       "{ee8d63ce-51ac-5984-891b-d232fa7f6453}"},
      {generic_signature(vector_view_generic, guid_signature(media_marker)),
       "{b543562c-02b1-5824-80a8-9854130cdadd}"},
      {generic_signature(async_operation_generic,
                         class_signature("Windows.Media.SpeechSynthesis.SpeechSynthesisStream",
                                         speech_synthesis_stream)),
       "{df9d48ad-9cea-560c-9edc-cb8852cb55e3}"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(parameterized_iid(c.signature)), c.id) << c.signature;
}

// The instances the media sessions and the notification monitor read their results through, as
// the system's own headers give them: a slip in a class name or id cannot pass unnoticed.
TEST(ParameterizedIid, InstancesWeReadThrough) {
  namespace ids = generic_type_ids;
  struct Case {
    const std::optional<GUID>& id;
    const char* expected;
  } cases[] = {
      {ids::session_manager_operation(), "{3eec115e-7346-5c27-8c5f-da78514a277b}"},
      {ids::session_list(), "{9b2672da-5088-5a1d-acd9-a3fc5ef1cfa4}"},
      {ids::media_properties_operation(), "{b185e6f3-e0d8-51cb-913f-c98d48c93c46}"},
      {ids::stream_operation(), "{c4a57c5e-32b0-55b3-ad13-ce1c23041ed6}"},
      {ids::notification_list_operation(), "{bf7f3d3c-230f-54ea-ad74-0cf6c55cd8d1}"},
      {ids::notification_list(), "{5a08f98c-8e45-5705-af54-f5418e598392}"},
      {ids::notification_text_list(), "{b60de92b-4e12-55af-b42f-afe2d70ba278}"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.id), c.expected);
}

}  // namespace
}  // namespace twl
