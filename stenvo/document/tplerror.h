#pragma once

#include <string>
#include <string_view>

namespace stenvo {

// Why a template file could not be read or written.
enum class TplError {
    None,
    EndOfFile,        // the file ends early, or declares more than it holds
    UnexpectedObject, // a class other than the two template classes
    BadSchema,        // a class schema other than 1
    BadIndex,         // a class or object index that does not name a class
    ReadError,        // any other read failure
    WriteError,       // the file could not be written
};

// The user-facing message for `error` with `fileName` in place of %1 (UTF-8).
std::string tplErrorMessage(TplError error, std::string_view fileName);

} // namespace stenvo
