/*
 * Carries a value or an error message back to the caller, who tests the outcome before reading it.
 * Result holds one of the two in a variant; Status has no value and keeps just a failure flag and
 * an error.
 */
#pragma once
// Loading and decoding return a value or an error; nothing in the frame loop throws.
#include <string>
#include <utility>
#include <variant>

namespace keldra::engine {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    // Both constructors are implicit, so a function can return a plain value or an Error directly.
    Result(T value) : m_State(std::move(value)) {}
    Result(Error error) : m_State(std::move(error)) {}

    bool IsOk() const { return m_State.index() == 0; }
    explicit operator bool() const { return IsOk(); }

    // Reading the side that isn't held makes std::get throw std::bad_variant_access, so check
    // IsOk() first.
    T& Value() & { return std::get<0>(m_State); }
    const T& Value() const& { return std::get<0>(m_State); }
    T&& Value() && { return std::get<0>(std::move(m_State)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    const Error& GetError() const { return std::get<1>(m_State); }
    const std::string& ErrorMessage() const { return GetError().message; }

    T ValueOr(T fallback) const& { return IsOk() ? Value() : std::move(fallback); }

private:
    std::variant<T, Error> m_State;
};

// For operations that only succeed or fail.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : m_Failed(true), m_Error(std::move(error)) {}
    static Status Ok() { return {}; }

    bool IsOk() const { return !m_Failed; }
    explicit operator bool() const { return IsOk(); }
    // Unlike Result, this can be read after success and then gives an empty message.
    const Error& GetError() const { return m_Error; }
    const std::string& ErrorMessage() const { return m_Error.message; }

private:
    bool m_Failed = false;
    Error m_Error;
};

}  // namespace keldra::engine
