/*
 * Keeps named texts in a folder of the data directory, or in memory when this run does not write
 * to disk. Read looks in memory first, so a run that leaves the disk alone still gets back what it
 * wrote. Problems come back as text, and an empty string from Write means none to report.
 */
#include "platform/GhostFiles.h"

#include <system_error>

#include "platform/detail/AtomicFile.h"

namespace fs = std::filesystem;

GhostFiles::GhostFiles(std::optional<fs::path> dataDirectory, detail::FolderAccess access) : access_(access) {
    if (dataDirectory) folder_ = *dataDirectory / kFolder;
    if (writesToDisk()) {
        detail::RemoveLeftoverTemporaries(*folder_, [](std::string_view target) { return target.ends_with(kExtension); });
    }
}

fs::path GhostFiles::PathOf(const std::string& name) const { return (folder_ ? *folder_ : fs::path(kFolder)) / name; }

// An absent file gives neither text nor problem. The size limit applies to files only, not to
// texts held in memory.
GhostFiles::ReadResult GhostFiles::Read(const std::string& name, std::size_t maxBytes) const {
    if (auto it = memory_.find(name); it != memory_.end()) return {.text = it->second};
    if (!folder_) return {};
    detail::SmallFileRead file = detail::ReadSmallRegularFile(PathOf(name), maxBytes);
    switch (file.outcome) {
        case detail::SmallFileRead::Outcome::kRead: return {.text = std::move(file.text)};
        case detail::SmallFileRead::Outcome::kAbsent: return {};
        // The problem is never left empty here, or a failed read would look like an absent file.
        default: return {.problem = file.problem.empty() ? PathOf(name).string() + " cannot be read" : file.problem};
    }
}

std::string GhostFiles::Write(const std::string& name, std::string_view text) {
    if (held_) return {};
    if (!writesToDisk()) {
        memory_[name] = std::string(text);
        return {};
    }
    std::error_code error;
    fs::create_directories(*folder_, error);
    if (error) return "cannot create " + folder_->string() + ": " + error.message();
    // Only the owner of the data directory writes here, so a temporary at this process's name is
    // one a dead process left behind.
    return detail::ReplaceFileAtomically(PathOf(name), text, detail::StaleTemporary::kRemove);
}
