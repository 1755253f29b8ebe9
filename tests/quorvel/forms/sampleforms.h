#pragma once

#include "database/database.h"

namespace quorvel::test {

/// Stored forms of every layout with realistic texts, for rendering and GUI tests.
struct SampleForms
{
    int gbcp = 0;  // kind 1, two levels, one one-option indicator, 6 places
    int gbcp2 = 0; // kind 4, options 4, 2, 3, 4, 1; 5 places
    int bzcp = 0;  // kind 2, one level, survey answers
    int mydc = 0;  // kind 3 (older data), four answers always
    int mcp = 0;   // extended format, 5 grades, 4 places
};

SampleForms storeSampleForms(Database &db);

} // namespace quorvel::test
