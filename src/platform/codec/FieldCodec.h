#pragma once
// Declares how field values meet JSON, without the JSON library itself, so that component
// headers can declare the codecs of their value types. The codecs are defined in
// FieldCodecs.h, which .cpp files include (through TypeRegistry.h) where fields are read.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/codec/LoadContext.h"

namespace rg {

using Json = nlohmann::json;

namespace codec {
/// The longest text and the longest list a field takes from level data: far beyond what a
/// level needs, small enough that a typo or a hostile file cannot exhaust memory.
inline constexpr std::size_t kMaxTextBytes = 65536;
inline constexpr std::size_t kMaxListLength = 65536;
/// Why a JSON value is too long to load (names the limit), or empty.
std::string TooLong(const Json& j);
/// Why a JSON number does not fit a float, or empty.
std::string OutOfFloatRange(const Json& j);
/// What to do about a field's number outside its range: "must be from 0 to 1, got 2: ...".
std::string OutOfRange(const std::string& value, const std::string& min, const std::string& max);
/// A number as messages show it: integers whole, floats to 6 significant digits.
std::string NumberText(int v);
std::string NumberText(float v);
/// Short description of a JSON value for messages: `"fast" (a string)`.
std::string Describe(const Json& j);
bool ReadFloats(const Json& j, float* out, std::size_t n);
}  // namespace codec

/// How a field value of type `V` is read from JSON (`Load`), written back (`Dump`) and,
/// where it holds references, copied with a template (`Copy`); `Expected()` says what the
/// JSON must be. Without a specialization the member type is not a supported field type.
template <class V, class Enable = void>
struct FieldCodec;

}  // namespace rg
