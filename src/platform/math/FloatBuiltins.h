#pragma once
// The float functions the math headers need, straight from the compiler's builtins: these
// headers reach nearly every unit, and <cmath> alone is tens of thousands of lines. Each is
// what the std:: overload for float calls, so results are the same.

namespace rg::detail {

inline float Sqrt(float v) { return __builtin_sqrtf(v); }
inline float Abs(float v) { return __builtin_fabsf(v); }
inline float Floor(float v) { return __builtin_floorf(v); }
inline float Pow(float base, float exponent) { return __builtin_powf(base, exponent); }
inline float Sin(float radians) { return __builtin_sinf(radians); }
inline float Cos(float radians) { return __builtin_cosf(radians); }
inline float Acos(float v) { return __builtin_acosf(v); }
inline bool IsFinite(float v) { return __builtin_isfinite(v); }
/// std::min and std::max for floats and ints, NaN and ties handled as they do.
template <class T>
constexpr T Min(T a, T b) {
  return b < a ? b : a;
}
template <class T>
constexpr T Max(T a, T b) {
  return a < b ? b : a;
}

}  // namespace rg::detail
