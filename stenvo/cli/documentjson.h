#pragma once

#include "jsonvalue.h"

#include "templatecontent.h"

namespace stenvo::cli {

// The template as JSON: members named after the document's fields in file order,
// byte blocks as their size and SHA-256, points with all 19 values.
JsonValue documentToJson(const TemplateContent &content);

} // namespace stenvo::cli
