#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace kelpwise {

// Text of at most Capacity bytes held inline. A record that is stored a million times over
// (a sample's count field) stays small and trivially copyable with it; the count field is
// at most 11 characters long or the line is refused.
template <std::size_t Capacity>
class ShortText {
    static_assert(Capacity < 256);

public:
    static constexpr std::size_t capacity = Capacity;

    ShortText() = default;
    // Callers check the length first: longer text would be cut here.
    ShortText(std::string_view text)  // NOLINT(google-explicit-constructor): a text value
        : size_(static_cast<std::uint8_t>(std::min(text.size(), Capacity))) {
        std::copy_n(text.begin(), size_, chars_.begin());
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
