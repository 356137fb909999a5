#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>

// Everything under a folder as a process would find it: each entry's path (relative to the
// folder), its kind, its bytes or a link's target, and its modification time in nanoseconds.
// Two snapshots compare equal only when nothing under the folder was written, replaced, moved,
// added or removed in between, even with the same bytes.
struct FolderSnapshot {
    struct Entry {
        std::filesystem::file_type type = std::filesystem::file_type::none;
        std::string content;  // a file's bytes, a link's target
        long long mtimeNs = 0;

        bool operator==(const Entry&) const = default;
    };
    std::map<std::string, Entry> entries;

    static FolderSnapshot Of(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        FolderSnapshot snapshot;
        snapshot.Add(folder, ".");  // a folder's time moves when a name is added to it or taken away
        for (const auto& e : fs::recursive_directory_iterator(folder)) snapshot.Add(e.path(), fs::relative(e.path(), folder).string());
        return snapshot;
    }

    bool operator==(const FolderSnapshot&) const = default;

private:
    void Add(const std::filesystem::path& path, const std::string& name) {
        namespace fs = std::filesystem;
        Entry entry;
        entry.type = fs::symlink_status(path).type();
        if (entry.type == fs::file_type::regular) {
            std::ifstream in(path, std::ios::binary);
            entry.content.assign(std::istreambuf_iterator<char>(in), {});
        } else if (entry.type == fs::file_type::symlink) {
            entry.content = fs::read_symlink(path).string();
        }
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0) {
            entry.mtimeNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
        }
        entries[name] = std::move(entry);
    }
};

// For a failed comparison: one line an entry, its size instead of its bytes.
inline std::ostream& operator<<(std::ostream& out, const FolderSnapshot& snapshot) {
    for (const auto& [name, entry] : snapshot.entries) {
        out << "\n  " << name << " (" << static_cast<int>(entry.type) << ", " << entry.content.size() << " bytes, mtime "
            << entry.mtimeNs << ")";
    }
    return out;
}
