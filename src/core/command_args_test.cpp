/*
 * Checks how a struct's member types become argument specs and how converted arguments fill that
 * struct. The first two tests share one field table and follow a page object through convert_args
 * and decode_args; both steps need the same table, because values meet their fields by index. The
 * window test extends such a table with a label. The last test builds commands from structs and
 * calls them through a Dispatcher, so conversion, command body and reply run together.
 */
#include "core/command_args.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/dispatcher.h"
#include "core/shell_facilities.h"

namespace twl {
namespace {

// Has one member for each type that type_of accepts, plus an optional one, so every valid branch
// of the mapping is used.
struct Everything {
  std::int32_t count = 0;
  double share = 0;
  bool on = false;
  std::string name;
  Json items;
  std::optional<std::string> note;
};

// The expected list in the first test follows this order, so a field added here needs its entry
// there at the same place.
const ArgFields<Everything> everything = {
    arg("count", &Everything::count), arg("share", &Everything::share),
    arg("on", &Everything::on),       arg("name", &Everything::name),
    arg("items", &Everything::items), arg("note", &Everything::note)};

// "ok VALUE" or "err TEXT" of one call, however the command answers.
std::string seen(const Dispatcher& dispatcher, std::string_view name, const Json& args) {
  // The future serves commands that reply inside dispatch and those that reply from another
  // thread. A command that never replies would block get() for good, and a second reply would make
  // set_value throw.
  std::promise<Answer> answered;
  auto answer = answered.get_future();
  dispatcher.dispatch(name, args, CallContext{"widget"},
                      [&](const Answer& a) { answered.set_value(a); });
  Answer a = answer.get();
  // A value is printed as JSON, so a text answer keeps its quotes, while an error is read as a
  // bare string.
  return a.ok ? "ok " + encode_json(a.value) : "err " + a.value.get<std::string>();
}

TEST(CommandArgs, TheMembersTypeIsTheTypeThePageMustSend) {
  std::vector<ArgSpec> specs = arg_specs(everything);
  // Must stop the test on failure, since the loop below indexes `expected` by the size of `specs`.
  ASSERT_EQ(specs.size(), 6u);
  // The bool is `required`. Only the optional member gives false, and its type is that of the
  // value inside the optional.
  const std::pair<ArgType, bool> expected[] = {{ArgType::Int32, true},   {ArgType::Float64, true},
                                               {ArgType::Boolean, true}, {ArgType::Text, true},
                                               {ArgType::Array, true},   {ArgType::Text, false}};
  for (std::size_t i = 0; i < specs.size(); ++i) {
    EXPECT_EQ(specs[i].key, everything[i].spec.key);
    EXPECT_EQ(specs[i].type, expected[i].first) << specs[i].key;
    EXPECT_EQ(specs[i].required, expected[i].second) << specs[i].key;
  }
}

TEST(CommandArgs, EachKeyFillsItsOwnMember) {
  // The page's object in another order than the declaration: the keys decide, not places.
  Json page = {{"note", "n"}, {"items", {1, 2}}, {"name", "x"},
               {"on", true},  {"share", 0.5},    {"count", -3}};
  Result<Args> converted = convert_args("c", arg_specs(everything), page);
  ASSERT_TRUE(converted);
  Everything got = decode_args(everything, *converted);
  EXPECT_EQ(got.count, -3);
  EXPECT_EQ(got.share, 0.5);
  EXPECT_TRUE(got.on);
  EXPECT_EQ(got.name, "x");
  EXPECT_EQ(got.items, Json({1, 2}));
  EXPECT_EQ(got.note, "n");
  // An optional key that is null or absent leaves its member empty.
  page["note"] = nullptr;
  // The first round has a null note; the loop's last expression then erases the key, so the second
  // round has none.
  for (int absent = 0; absent < 2; ++absent, page.erase("note")) {
    Result<Args> without = convert_args("c", arg_specs(everything), page);
    ASSERT_TRUE(without);
    EXPECT_EQ(decode_args(everything, *without).note, std::nullopt);
  }
}

TEST(CommandArgs, AWindowOperationsLabelIsItsLastOptionalField) {
  struct Place {
    double x, y;
  };
  auto fields = on_window_fields<Place>({arg("x", &Place::x), arg("y", &Place::y)});
  std::vector<ArgSpec> specs = arg_specs(fields);
  ASSERT_EQ(specs.size(), 3u);
  EXPECT_EQ(specs[2].key, "label");
  EXPECT_EQ(specs[2].type, ArgType::Text);
  EXPECT_FALSE(specs[2].required);
  const CallContext caller{"widget"};
  // Named, null, absent.
  const std::pair<std::optional<Json>, const char*> cases[] = {
      {Json("main"), "main"}, {Json(nullptr), "widget"}, {std::nullopt, "widget"}};
  for (const auto& [label, target] : cases) {
    // Both numbers are JSON integers although the members are double, so the converter has to
    // accept 3 where Float64 is declared.
    Json page = {{"x", 3}, {"y", 4}};
    // An empty optional leaves the key out, while Json(nullptr) writes it as null.
    if (label) page["label"] = *label;
    Result<Args> converted = convert_args("window_set_position", specs, page);
    ASSERT_TRUE(converted);
    OnWindow<Place> call = decode_args(fields, *converted);
    EXPECT_EQ(call.args.x, 3);
    EXPECT_EQ(call.args.y, 4);
    EXPECT_EQ(target_window_label(call.label, caller), target) << page.dump();
  }
}

TEST(MakeCommand, RunsAndStartsGetTheirStructAndRejectionsStayTheConvertersOwn) {
  struct Bounds {
    std::int32_t x, width;
  };
  // Declared before the dispatcher, so it is destroyed after it.
  AsyncRuntime runtime(1);
  std::vector<Command> table;
  table.push_back(make_command<Bounds>({
      .name = "right_edge",
      .args = {arg("x", &Bounds::x), arg("width", &Bounds::width)},
      .run =
          [](const Bounds& b, const CallContext& context) {
            return Answer::success(Json{{"edge", b.x + b.width}, {"from", context.window_label}});
          },
  }));
  table.push_back(make_command<Bounds>({
      .name = "right_edge_later",
      .kind = CommandKind::Async,
      .args = {arg("x", &Bounds::x), arg("width", &Bounds::width)},
      .start =
          [](const Bounds& b, const CallContext&, Reply reply) {
            // Bounds and reply are captured by copy, because start returns while the thread may
            // still be running.
            std::thread([b, reply] { reply(Answer::success(b.x + b.width)); }).detach();
          },
  }));
  table.push_back(make_command({
      .name = "nothing",
      .kind = CommandKind::Async,
      .run = [](NoArgs, const CallContext&) { return Answer::success("none"); },
      .single_flight = true,
  }));
  // The table is inspected here because it is moved into the dispatcher below.
  EXPECT_EQ(table[0].args.size(), 2u);
  EXPECT_FALSE(table[0].start);
  EXPECT_FALSE(table[1].run);
  EXPECT_TRUE(table[2].single_flight);
  Dispatcher dispatcher(std::move(table), runtime);
  EXPECT_EQ(seen(dispatcher, "right_edge", {{"width", 5}, {"x", -2}}),
            R"(ok {"edge":3,"from":"widget"})");
  EXPECT_EQ(seen(dispatcher, "right_edge_later", {{"x", 10}, {"width", 5}}), "ok 15");
  // `x` is present and only `width` is missing, so the error names the first key that fails, not
  // the whole call.
  EXPECT_EQ(seen(dispatcher, "right_edge", {{"x", 1}}),
            "err invalid args `width` for `right_edge`: expected a 32-bit integer, found nothing");
  EXPECT_EQ(seen(dispatcher, "nothing", nullptr), R"(ok "none")");
}

}  // namespace
}  // namespace twl
