// The registry script language: root blocks of keys, each key with an
// optional marker, default value, named values and subkeys in braces.
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove {...} = s 'Name'
//           {
//               InprocServer32 = s '%MODULE%'
//               {
//                   val ThreadingModel = s 'Apartment'
//               }
//           }
//       }
//   }
//
// Tokens stand between white space, so braces and '=' are written apart from
// names, and a class id in braces is a plain key name. Texts in single quotes
// write a single quote twice. Keywords, type letters and root names are
// matched without regard to case. The whole script is parsed before anything
// is written, so a malformed script changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix {

enum class RegistryRoot { kClassesRoot, kLocalMachine };

enum class RegistryKeyMarker {
  kNone,
  kNoRemove,     // never deleted by removal, even when empty
  kForceRemove,  // deleted with everything below it before registration writes it
};

struct RegistryScriptValue {
  enum class Type { kString, kDword };
  Type type = Type::kString;
  std::wstring strText;     // kString
  std::uint32_t dwNumber = 0;  // kDword, given in decimal
};

struct RegistryScriptNamedValue {
  std::wstring strName;
  RegistryScriptValue value;
};

struct RegistryScriptKey {
  RegistryKeyMarker marker = RegistryKeyMarker::kNone;
  std::wstring strName;
  std::optional<RegistryScriptValue> defaultValue;
  std::vector<RegistryScriptNamedValue> namedValues;
  std::vector<RegistryScriptKey> subkeys;
};

struct RegistryScriptBlock {
  RegistryRoot root = RegistryRoot::kClassesRoot;
  std::vector<RegistryScriptKey> keys;
};

// Parses a whole script. Returns false when it is malformed, leaving
// `blocks` in an unspecified state. Throws std::bad_alloc.
bool ParseRegistryScript(std::wstring_view script, std::vector<RegistryScriptBlock>& blocks);

}  // namespace tallix
