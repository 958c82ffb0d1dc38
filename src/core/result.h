#pragma once
// What a fallible operation answers: its value, or why it failed. Every operation that can fail
// with a reason answers one of these; the pages meet the reason only as the router's
// {ok:false,error:"..."} answer.
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace twl {

// Why an operation failed, in words a user can read.
struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
  static_assert(!std::is_same_v<T, Error>, "a result holds a value or an Error, not both kinds");

 public:
  // A default value, as Result<void>'s default is success.
  Result() requires std::is_default_constructible_v<T> : state_(std::in_place_index<0>) {}
  // From anything a T is made of (a text from a literal, a derived pointer), not from an Error.
  template <class U = T>
  requires(std::is_convertible_v<U&&, T> && !std::is_same_v<std::remove_cvref_t<U>, Error> &&
           !std::is_same_v<std::remove_cvref_t<U>, Result>) Result(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}            // NOLINT: implicit
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only when !ok().
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

// An operation with nothing to answer but whether it worked: default-constructed is success.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT: implicit

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  // Only when !ok().
  const Error& error() const { return error_; }

 private:
  Error error_;
  bool failed_ = false;
};

// For logs and test output: "ok", or the reason.
template <class T>
std::string describe(const Result<T>& result) {
  return result.ok() ? std::string("ok") : result.error().message;
}

}  // namespace twl
