#pragma once

#include <cstring>
#include <type_traits>

namespace detail {

// The result of a pure function for the last argument it was given, kept so that asking again
// with the same argument costs a comparison. Arguments compare bit for bit, so that 0 and -0
// (whose sines, and so whose results, differ in sign) are told apart: the result is always the
// one the function gives, to the last bit.
template <class Arg, class Result>
class LastResult {
    static_assert(std::is_trivially_copyable_v<Arg>, "arguments are compared by their bytes, with no padding");

public:
    template <class F>
    const Result& Get(const Arg& arg, F&& compute) {
        if (!kept_ || std::memcmp(&arg, &arg_, sizeof(Arg)) != 0) {
            result_ = compute(arg);
            arg_ = arg;
            kept_ = true;
        }
        return result_;
    }

private:
    Arg arg_{};
    Result result_{};
    bool kept_ = false;
};

}  // namespace detail
