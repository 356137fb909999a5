#include "platform/PromoFileStore.h"

#include <system_error>

#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/detail/AtomicFile.h"
#include "platform/detail/JsonText.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFile = "descriptor.json";
constexpr const char* kRecordFile = "icons.json";
// A descriptor is a few kilobytes; anything much larger in its place is not one.
constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

// The files of the folder, whose temporaries the owner clears at start.
bool IsPromoFile(std::string_view name) {
    if (name == kSettingsFile || name == kRecordFile) return true;
    constexpr std::string_view kIcon = "icon-";
    if (!name.starts_with(kIcon) || name.size() == kIcon.size()) return false;
    return name.substr(kIcon.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

PromoFileStore::PromoFileStore(std::optional<fs::path> dataDirectory, Log& log, detail::FolderAccess access)
    : log_(log), access_(access) {
    if (dataDirectory) folder_ = *dataDirectory / kFolder;
    if (writesToDisk()) detail::RemoveLeftoverTemporaries(*folder_, IsPromoFile);
    LoadRecord();
}

// Without a data directory this is a relative path that serves only as a key into memory_, so
// reads and writes must build it the same way.
fs::path PromoFileStore::settingsFilePath() const { return (folder_ ? *folder_ : fs::path(kFolder)) / kSettingsFile; }

fs::path PromoFileStore::imagePath(int index) const {
    return (folder_ ? *folder_ : fs::path(kFolder)) / ("icon-" + std::to_string(index));
}

bool PromoFileStore::Exists(const fs::path& path) const {
    if (memory_.contains(path.string())) return true;
    if (!folder_ || absent_.contains(path.string())) return false;
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool PromoFileStore::settingsFileExists() const { return Exists(settingsFilePath()); }
bool PromoFileStore::imageFileExists(int index) const { return Exists(imagePath(index)); }

// This run's view of a file: what it wrote in memory, else (unless it dropped the file) what the
// folder holds, read only as a regular file of at most maxBytes. A file that cannot be read is
// logged; a missing one too when `absentIsAnError`.
std::optional<std::string> PromoFileStore::Read(const fs::path& path, std::size_t maxBytes, bool absentIsAnError) const {
    if (auto it = memory_.find(path.string()); it != memory_.end()) return it->second;
    if (!folder_ || absent_.contains(path.string())) return std::nullopt;
    detail::SmallFileRead file = detail::ReadSmallRegularFile(path, maxBytes);
    if (file.outcome == detail::SmallFileRead::Outcome::kRead) return std::move(file.text);
    if (file.outcome != detail::SmallFileRead::Outcome::kAbsent || absentIsAnError) {
        log_.Error("Promo: " + (file.problem.empty() ? path.string() + " cannot be read" : file.problem));
    }
    return std::nullopt;
}

std::optional<std::string> PromoFileStore::ReadSettingsFile() const {
    return Read(settingsFilePath(), kMaxSettingsBytes, true);
}

std::string PromoFileStore::Write(const fs::path& path, std::string_view bytes) {
    if (!writesToDisk()) {
        memory_[path.string()] = std::string(bytes);
        absent_.erase(path.string());
        return {};
    }
    std::error_code error;
    fs::create_directories(*folder_, error);
    if (error) return "cannot create " + folder_->string() + ": " + error.message();
    // Only the owner of the data directory writes here, so a temporary at this process's name is
    // one a dead process left behind.
    return detail::ReplaceFileAtomically(path, bytes, detail::StaleTemporary::kRemove);
}

void PromoFileStore::Forget(const fs::path& path) {
    memory_.erase(path.string());
    if (folder_) absent_.insert(path.string());
}

std::string PromoFileStore::WriteSettingsFile(std::string_view text) { return Write(settingsFilePath(), text); }
std::string PromoFileStore::WriteImage(int index, std::string_view bytes) { return Write(imagePath(index), bytes); }

void PromoFileStore::DeleteImage(int index) {
    fs::path path = imagePath(index);
    if (!writesToDisk()) {
        Forget(path);
        return;
    }
    std::error_code error;
    fs::remove(path, error);
}

// A file that is not what it should be is kept beside its place, never deleted, so that nothing
// of the player's is lost and it is not read again. A run that does not own the data directory
// leaves it where it is and only stops reading it.
void PromoFileStore::MoveAside(const fs::path& path, const std::string& what) {
    if (!writesToDisk()) {
        if (folder_ && !memory_.contains(path.string())) {
            log_.Error("Promo: " + path.string() + " " + what +
                       "; it is left as it is, since this run does not own the data directory, and reads as absent "
                       "for this run");
        }
        Forget(path);
        return;
    }
    fs::path aside = detail::CorruptAsideName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        log_.Error("Promo: " + path.string() + " could not be moved aside (" + error.message() + ")");
    } else {
        log_.Error("Promo: " + path.string() + " " + what + "; moved aside to " + aside.string());
    }
}

void PromoFileStore::MoveSettingsFileAside() { MoveAside(settingsFilePath(), "does not hold a descriptor"); }

std::optional<std::string> PromoFileStore::ReadImage(int index) const {
    return Read(imagePath(index), Sprite::kMaxFileBytes, false);
}

void PromoFileStore::MoveImageAside(int index) { MoveAside(imagePath(index), "is not a picture the game takes"); }

// --- The record of stored icons ----------------------------------------------------------

bool PromoFileStore::HasIconFor(int index, int version) const {
    // hasRecord_ tells "no record yet" apart from a real record of version 0, which is also the
    // initial value of recordVersion_.
    return hasRecord_ && recordVersion_ == version && recordedIcons_.contains(index) && imageFileExists(index);
}

// Old image files stay on disk but stop counting. With version 3 and icons {0, 1} recorded,
// BeginVersion(4) empties the set, so HasIconFor(0, 4) is false until RecordIcon(0). Repeating the
// current version keeps its icons.
void PromoFileStore::BeginVersion(int version) {
    if (hasRecord_ && recordVersion_ == version) return;
    hasRecord_ = true;
    recordVersion_ = version;
    recordedIcons_.clear();
    SaveRecord();
}

// Call this after the image is written, since the record vouches for the file. An index already in
// the set causes no second write.
void PromoFileStore::RecordIcon(int index) {
    if (!recordedIcons_.insert(index).second) return;
    SaveRecord();
}

void PromoFileStore::LoadRecord() {
    if (!folder_) return;
    fs::path path = *folder_ / kRecordFile;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return;
    detail::SmallFileRead file = detail::ReadSmallRegularFile(path, 64 * 1024);
    try {
        // Thrown to the handler below, so that a failed read and malformed JSON end the same way.
        if (file.outcome != detail::SmallFileRead::Outcome::kRead) throw std::runtime_error(file.problem);
        nlohmann::json doc = detail::ParseJsonFile(path.string(), file.text, 4);
        int version = doc.at("version").get<int>();
        std::set<int> icons;
        for (const auto& i : doc.at("icons")) icons.insert(i.get<int>());
        // The members change only after the whole document has been parsed, so a bad entry halfway
        // through leaves no partial record behind.
        recordVersion_ = version;
        recordedIcons_ = std::move(icons);
        hasRecord_ = true;
    } catch (const std::exception& e) {
        // Without the record every icon counts as missing and is fetched again: nothing is lost.
        log_.Error(std::string("Promo: the record of stored icons is unreadable (") + e.what() + "); icons will be fetched again");
    }
}

void PromoFileStore::SaveRecord() {
    if (!folder_) return;
    nlohmann::json doc = {{"version", recordVersion_}, {"icons", recordedIcons_}};
    std::string failure = Write(*folder_ / kRecordFile, doc.dump() + "\n");
    if (!failure.empty()) log_.Error("Promo: the record of stored icons was not written (" + failure + ")");
}
