#include "platform/WindowStateFile.h"

#include <cstdint>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/detail/AtomicFile.h"
#include "platform/detail/JsonText.h"

using nlohmann::json;

namespace {

// A few hundred bytes is what the file holds; anything much larger is not ours.
constexpr std::size_t kMaxFileBytes = 4096;
// Positions beyond this many pixels from the desktop's origin are no display's.
constexpr int kMaxOffset = 1000000;

int IntIn(const json& doc, const char* key, int low, int high) {
    if (!doc.contains(key) || !doc[key].is_number_integer()) throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    // A whole number above 2^63 is held as unsigned only; read as signed it would wrap round.
    if (doc[key].is_number_unsigned() && doc[key].get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    }
    auto v = doc[key].get<std::int64_t>();
    if (v < low || v > high) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(v);
}

WindowState Decode(const std::string& fileName, const std::string& text) {
    json doc = detail::ParseJsonFile(fileName, text, 4);
    if (!doc.is_object()) throw std::runtime_error("expected an object");
    if (!doc.contains("format") || doc["format"] != WindowStateFile::kFormat) {
        throw std::runtime_error("\"format\" is not " + std::to_string(WindowStateFile::kFormat));
    }
    WindowState state;
    state.width = IntIn(doc, "width", WindowStateFile::kMinSide, WindowStateFile::kMaxSide);
    state.height = IntIn(doc, "height", WindowStateFile::kMinSide, WindowStateFile::kMaxSide);
    if (doc.contains("x") || doc.contains("y")) {
        state.x = IntIn(doc, "x", -kMaxOffset, kMaxOffset);
        state.y = IntIn(doc, "y", -kMaxOffset, kMaxOffset);
    }
    if (!doc.contains("fullscreen") || !doc["fullscreen"].is_boolean()) throw std::runtime_error("\"fullscreen\" is not true or false");
    state.fullscreen = doc["fullscreen"].get<bool>();
    return state;
}

}  // namespace

std::optional<WindowState> WindowStateFile::Read(Log& log) const {
    detail::SmallFileRead file = detail::ReadSmallRegularFile(path_, kMaxFileBytes);
    using Outcome = detail::SmallFileRead::Outcome;
    if (file.outcome == Outcome::kAbsent) return std::nullopt;
    std::string why = file.problem;
    if (file.outcome == Outcome::kRead) {
        try {
            return Decode(path_.string(), file.text);
        } catch (const detail::JsonFileError& e) {
            why = e.what();
        } catch (const std::exception& e) {
            why = path_.string() + ": " + e.what();
        }
    }
    log.Error("Window: " + why + "; the window opens at its default size and place");
    return std::nullopt;
}

std::string WindowStateFile::Write(const WindowState& state) const {
    json doc = {{"format", kFormat}, {"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
    if (state.x && state.y) {
        doc["x"] = *state.x;
        doc["y"] = *state.y;
    }
    // Only the owner of the data directory's lock writes here, so a temporary at this process's
    // name is one a dead process left behind.
    return detail::ReplaceFileAtomically(path_, doc.dump(2) + "\n", detail::StaleTemporary::kRemove);
}
