#pragma once

namespace stenvo {

// The two sides of an answer sheet: A the main table, B the secondary one.
enum class Side { A, B };

} // namespace stenvo
