#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/detail/FileLock.h"

class Log;

// The cross-promotion's cache in the data directory's promo/ folder: the downloaded descriptor
// (the settings file), one icon file per app index, and a record of which icons were stored for
// which descriptor version, so that a start after a crash between the descriptor and its icons
// fetches the icons it lacks. Every write replaces its file atomically, as the prefs are
// written. Without a data directory the files are kept in memory for the run.
//
// A process that does not own the data directory (FolderAccess::kReadOnly) reads the cache that
// stands there but writes, moves and deletes nothing in it: a file it writes is kept in memory
// and read from there for the rest of the run, and one it deletes or moves aside reads as absent
// for the run, while the files on disk stay as the owner left them.
class PromoFileStore {
public:
    // With FolderAccess::kOwned, the temporary files that a writer killed mid-write left in
    // promo/ are removed first.
    PromoFileStore(std::optional<std::filesystem::path> dataDirectory, Log& log, detail::FolderAccess access);

    // The settings file: the descriptor exactly as downloaded.
    std::filesystem::path settingsFilePath() const;
    bool settingsFileExists() const;
    // Its text; nullopt (and an error line) when it cannot be read.
    std::optional<std::string> ReadSettingsFile() const;
    // Empty on success, else why the file could not be written.
    std::string WriteSettingsFile(std::string_view text);
    // Moves a settings file that does not parse out of the way (kept beside it, never deleted).
    void MoveSettingsFileAside();

    // Image file i: app i's icon exactly as downloaded.
    std::filesystem::path imagePath(int index) const;
    bool imageFileExists(int index) const;
    std::string WriteImage(int index, std::string_view bytes);
    void DeleteImage(int index);
    // The bytes of image file i, for the picture decoder; nullopt when it is missing, and with
    // an error line when it cannot be read or is larger than Sprite::kMaxFileBytes (such a file
    // is left where it is, as prefs.json would be).
    std::optional<std::string> ReadImage(int index) const;
    // Moves an image file that is not a picture the game takes out of the way (kept beside it,
    // never deleted), so that it is fetched again rather than decoded at every start.
    void MoveImageAside(int index);

    // Which icons belong to which descriptor version: BeginVersion forgets every icon stored for
    // another version; RecordIcon notes one stored for the current one.
    bool HasIconFor(int index, int version) const;
    void BeginVersion(int version);
    void RecordIcon(int index);

    static constexpr const char* kFolder = "promo";

private:
    std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes, bool absentIsAnError) const;
    std::string Write(const std::filesystem::path& path, std::string_view bytes);
    bool Exists(const std::filesystem::path& path) const;
    // True when writes go to the folder on disk; else to memory_.
    bool writesToDisk() const { return folder_ && access_ == detail::FolderAccess::kOwned; }
    // Takes a file out of this run's view: gone from memory, and read as absent from disk.
    void Forget(const std::filesystem::path& path);
    void MoveAside(const std::filesystem::path& path, const std::string& what);
    void LoadRecord();
    void SaveRecord();

    std::optional<std::filesystem::path> folder_;
    Log& log_;
    detail::FolderAccess access_;
    // The files written this run when they do not go to disk, by path; they shadow the disk's.
    std::map<std::string, std::string> memory_;
    // The files on disk that this run deleted or moved aside without touching them.
    std::set<std::string> absent_;
    int recordVersion_ = 0;
    bool hasRecord_ = false;
    std::set<int> recordedIcons_;
};
