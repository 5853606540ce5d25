// ShortText against std::string: three texts of capacities 1, 15 and 255, each with a string model,
// driven by operations the input picks: set from bytes (cut to the capacity), copy one into another
// (cut to the target's capacity), append a byte (nothing when full), compare two (equality and
// ordering against the strings' byte-wise comparison).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/short_text.hpp"
#include "console/testing/raw_text.hpp"

namespace {

// Aborting works in builds with NDEBUG too, where assert would vanish, and the fuzzer reports it
// as a crash.
void check(bool condition) {
    if (!condition) std::abort();
}

// After every operation models[i] must hold the same bytes as text i: 0 is tiny, 1 short_one, 2
// long_one.
struct Texts {
    ShortText<1> tiny;
    ShortText<15> short_one;
    ShortText<255> long_one;
    std::string models[3];
};

// Indexed like the models; each number must equal the template argument of its text.
constexpr std::size_t capacities[3] = {1, 15, 255};

std::string_view view_of(const Texts& texts, int which) {
    switch (which) {
    case 0: return texts.tiny.view();
    case 1: return texts.short_one.view();
    default: return texts.long_one.view();
    }
}

// The three texts have different types, so the action is a generic lambda, and its body must
// compile for every capacity.
template <typename Action>
void with_text(Texts& texts, int which, Action action) {
    switch (which) {
    case 0: action(texts.tiny); break;
    case 1: action(texts.short_one); break;
    default: action(texts.long_one); break;
    }
}

std::strong_ordering model_order(const std::string& a, const std::string& b) {
    const int order = a.compare(b);  // char_traits<char> compares as unsigned bytes
    return order < 0   ? std::strong_ordering::less
           : order > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
}

template <typename A>
void compare_with(const A& a, const Texts& texts, int b, const std::string& model_a) {
    const std::string& model_b = texts.models[b];
    // Both operators are checked on each pair, across different capacities as well as equal ones.
    const auto check_pair = [&](const auto& other) {
        check((a == other) == (model_a == model_b));
        check((a <=> other) == model_order(model_a, model_b));
    };
    switch (b) {
    case 0: check_pair(texts.tiny); break;
    case 1: check_pair(texts.short_one); break;
    default: check_pair(texts.long_one); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new ShortText has to be empty like its model, since the first round of checks also covers
    // the texts not yet written.
    Texts texts;
    std::size_t at = 0;
    // Past the end of the input this gives 0, so a last operation byte still gets its operand.
    const auto next = [&]() -> unsigned { return at < size ? data[at++] : 0u; };
    while (at < size) {
        const unsigned operation = next();
        // The low two bits pick the operation, the higher ones the texts. For example 37 is a copy
        // (37 & 3 = 1) into tiny (9 % 3 = 0) from long_one (2 % 3 = 2).
        const int target = static_cast<int>((operation >> 2) % 3);
        const int source = static_cast<int>((operation >> 4) % 3);
        switch (operation & 3) {
        case 0: {  // set from the next n bytes
            const std::size_t n = next() % 300;
            // Since at never passes size, the subtraction cannot wrap, and the view stays inside
            // the input.
            const std::size_t available = n < size - at ? n : size - at;
            const std::string_view bytes(reinterpret_cast<const char*>(data + at), available);
            at += available;
            with_text(texts, target, [&](auto& text) { text = make_text<sizeof(text.bytes)>(bytes); });
            texts.models[target] = std::string(bytes.substr(0, capacities[target]));
            break;
        }
        case 1:  // copy source into target
            // Source and target may be the same text, which must then keep its value.
            with_text(texts, target, [&](auto& text) {
                using Target = std::remove_reference_t<decltype(text)>;
                switch (source) {
                case 0: text = Target(texts.tiny); break;
                case 1: text = Target(texts.short_one); break;
                default: text = Target(texts.long_one); break;
                }
            });
            texts.models[target] = texts.models[source].substr(0, capacities[target]);
            break;
        case 2: {  // append one byte
            const unsigned char byte = static_cast<unsigned char>(next());
            with_text(texts, target, [&](auto& text) { append(text, byte); });
            // A full text leaves its model alone too, though the byte has been consumed.
            if (texts.models[target].size() < capacities[target]) texts.models[target] += static_cast<char>(byte);
            break;
        }
        default:  // compare target with source
            with_text(texts, target,
                      [&](const auto& text) { compare_with(text, texts, source, texts.models[target]); });
            break;
        }
        // All three are checked, not just the target, so an operation that disturbs another text
        // is caught.
        for (int which = 0; which < 3; ++which) {
            // The comparison covers length and every byte, zeros included.
            check(view_of(texts, which) == texts.models[which]);
            check(view_of(texts, which).size() <= capacities[which]);
        }
    }
    return 0;
}
