#pragma once
#include <string>
#include <typeinfo>

namespace rg {

/// A C++ type's name as written, without namespaces ("rg::Target" reads "Target"), for
/// messages and for components that have no registered name.
std::string DemangledName(const std::type_info& type);
/// The same from a mangled name, as `std::type_index::name()` gives it.
std::string DemangledName(const char* mangledName);

}  // namespace rg
