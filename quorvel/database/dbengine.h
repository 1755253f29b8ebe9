#pragma once

namespace quorvel {

/// The two database engines the program runs on: the embedded file of the single-user
/// edition and the server of the network edition.
enum class DbEngine {
    Sqlite,
    Postgres,
};

} // namespace quorvel
