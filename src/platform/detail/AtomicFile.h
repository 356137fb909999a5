#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace detail {

// Replaces `path` with `contents` so that a crash at any moment leaves the old or the new file:
// write a temporary file beside it, fsync it, rename it over `path`, fsync the folder.
// Returns an empty string on success, else what failed.
std::string ReplaceFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Where a file that cannot be read is moved so that nothing of the user's is lost:
// "<name>.corrupt-<UTC time>", with "-2", "-3", ... when that name is taken.
std::filesystem::path CorruptAsideName(const std::filesystem::path& path);

// The temporary files that ReplaceFileAtomically leaves when a process dies mid-write.
bool IsLeftoverTemporary(const std::filesystem::path& candidate, const std::filesystem::path& path);

}  // namespace detail
