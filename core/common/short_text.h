#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kelpwise {

// Text of at most Capacity bytes held inline. A record that is stored a million times over
// (a sample's count field) stays small and trivially copyable with it; the count field is
// at most 11 characters long or the line is refused. Every MAC header includes this one, so
// it includes only what it needs (<iosfwd>; <string_view> writes a view to a stream).
template <std::size_t Capacity>
class ShortText {
    static_assert(Capacity < 256);

public:
    static constexpr std::size_t capacity = Capacity;

    ShortText() = default;
    // Callers check the length first: longer text would be cut here.
    ShortText(std::string_view text)  // NOLINT(google-explicit-constructor): a text value
        : size_(static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity)) {
        text.copy(chars_.data(), size_);
    }

    [[nodiscard]] std::string_view view() const { return {chars_.data(), size_}; }
    operator std::string_view() const { return view(); }  // NOLINT: reads as text
    [[nodiscard]] std::string str() const { return std::string{view()}; }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }

    friend bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }
    friend bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const ShortText& t) {
        return out << t.view();
    }

private:
    std::array<char, Capacity> chars_{};
    std::uint8_t size_ = 0;
};

}  // namespace kelpwise
