/*
 * Turns a recorded run into the bytes of a replay file and back, and computes the digests that sum
 * up how a run ended. While the game plays, ReplayFrameStream::Add packs frames one by one;
 * EncodeReplay then puts the header in front of them and a checksum behind. DecodeReplay goes the
 * other way: it checks the mark, the format and the checksum before it parses the header, and
 * hands the frame bytes to DecodeFrames. Writer and reader share no code for the frame layout
 * beyond HasName, HasPoint and the constants, so a change to one side needs its match on the
 * other. Frames refer back to the step before them and to a name table, so they can be read only
 * in order from the first.
 */
#include "platform/ReplayFile.h"

#include <bit>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/detail/JsonText.h"

namespace {

using json = nlohmann::json;
constexpr std::string_view kMagic = "PZREPLAY";
constexpr std::size_t kChecksumBytes = 8;
// A frame's first byte: how its step is given (the low two bits), then how many inputs follow.
constexpr unsigned kSameStep = 0, kStepNanoseconds = 1, kStepBits = 2;
// The count sits above the two step bits: two inputs at an unchanged step give the byte 2 << 2 =
// 8. Counts up to 62 fit there; 63 is kept as the mark that the count follows as a varint.
constexpr unsigned kCountShift = 2, kCountInline = 62, kCountFollows = 63;

// --- Writing ---

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Seven bits to a byte, lowest first, the top bit saying that more follow: 300 becomes 0xAC 0x02,
// and 0 still takes one byte.
void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
void PutFloat(std::string& out, float v) { PutU32(out, std::bit_cast<std::uint32_t>(v)); }

// A step that is a whole number of nanoseconds, as the window's clock measures them, is kept as
// that number when it reads back to the same bits; any other as its bits.
bool AsNanoseconds(double step, std::uint64_t& ns) {
    // Written as a negated range so that NaN is refused too. The upper bound keeps the product
    // below 1e15, well inside what llround can return.
    if (!(step >= 0 && step < 1e6)) return false;
    ns = static_cast<std::uint64_t>(std::llround(step * 1e9));
    // This must stay the same division that DecodeFrames does, or the test proves nothing about
    // what is read back. 0.02 passes as 20000000; 1.0 / 60 rounds to 16666667, which reads back as
    // 0.016666667, so it is kept as bits.
    return static_cast<double>(ns) / 1e9 == step;
}

// --- Reading ---

class Reader {
public:
    // Both the bytes and the file name are borrowed, so they must outlive the reader.
    Reader(std::string_view bytes, const std::string& file) : bytes_(bytes), file_(file) {}
    bool empty() const { return at_ == bytes_.size(); }
    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{Byte()} << (8 * i);
        return v;
    }
    std::uint64_t U64() {
        std::uint64_t v = 0;
        // The byte is widened before the shift: left as an int, it could not be shifted by 32 or
        // more.
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{Byte()} << (8 * i);
        return v;
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Ten bytes are enough for 64 bits (nine give 63), so a run of bytes that all say "more
        // follows" is refused instead of read on.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = Byte();
            v |= std::uint64_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) return v;
        }
        Damaged("a number runs on");
    }
    float Float() { return std::bit_cast<float>(U32()); }
    // Returns a view into the reader's bytes, not a copy.
    std::string_view Take(std::size_t n) {
        Need(n);
        std::string_view s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }
    [[noreturn]] void Damaged(const std::string& what) const {
        throw ReplayError(file_ + ": the replay is damaged (" + what + ")");
    }

private:
    void Need(std::size_t n) const {
        // at_ moves only after this check and so stays within the size, which means the
        // subtraction cannot wrap. The sum at_ + n could, for a huge n.
        if (bytes_.size() - at_ < n) Damaged("it ends early");
    }
    std::string_view bytes_;
    const std::string& file_;
    std::size_t at_ = 0;
};

// --- The header's parts ---

// Whole numbers of the header, refused (as a damaged file) outside their type's range rather than
// converted with a loss.
std::int64_t Whole(const json& j, std::int64_t low, std::int64_t high) {
    if (!j.is_number_integer()) throw std::out_of_range("a whole number is not one");
    // An unsigned value above INT64_MAX would turn negative in get<std::int64_t>(), so it is
    // clamped first. Int() then refuses it by range; for levelFrame, whose limit is INT64_MAX, it
    // passes here and fails against the number of frames.
    std::int64_t v = j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)
                         ? INT64_MAX
                         : j.get<std::int64_t>();
    if (v < low || v > high) throw std::out_of_range("a whole number is out of its range");
    return v;
}
int Int(const json& j) { return static_cast<int>(Whole(j, INT32_MIN, INT32_MAX)); }
std::uint64_t Unsigned(const json& j) {
    // The JSON library parses a whole number without a minus sign as unsigned, so -1 and 1.0 are
    // both refused. The seed and the digests use the full 64 bits, which Whole() could not return.
    if (!j.is_number_unsigned()) throw std::out_of_range("a whole number is not one from 0 up");
    return j.get<std::uint64_t>();
}

json SettingToJson(const Settings::Value& v) {
    return std::visit([](const auto& x) { return json(x); }, v);
}
// The order of the tests matters: is_number() is true for whole numbers too, so they must be
// picked out first. A double such as 5.0 is written with its decimal point and so comes back as a
// double. What is neither a boolean, a number nor a string throws, and DecodeReplay reports it as
// damage.
Settings::Value SettingFromJson(const json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return Int(j);
    if (j.is_number()) return j.get<double>();
    return j.get<std::string>();
}

// HasName and HasPoint decide which fields follow an input's kind byte, for Add and DecodeFrames
// alike. Changing the answer for a kind changes the file's layout, and files already written would
// be misread.
bool HasName(Input::Fed::Kind kind) {
    using K = Input::Fed::Kind;
    return kind == K::KeyDown || kind == K::KeyUp || kind == K::KeyTap || kind == K::Axis;
}
bool HasPoint(Input::Fed::Kind kind) {
    using K = Input::Fed::Kind;
    return kind == K::PointerDown || kind == K::PointerUp || kind == K::PointerMove;
}

// Reads frames until the bytes run out, as no frame count is stored. `previous` mirrors the
// stream's previous_: the byte 1 with the varint 20000000, then the byte 0, gives two frames of
// 0.02 s without inputs.
std::vector<Replay::Frame> DecodeFrames(Reader& in, const std::vector<std::string>& names) {
    std::vector<Replay::Frame> frames;
    std::optional<double> previous;
    while (!in.empty()) {
        std::uint8_t head = in.Byte();
        unsigned stepCode = head & 3u, countCode = head >> kCountShift;
        std::uint64_t count = countCode == kCountFollows ? in.Varint() : countCode;
        Replay::Frame f;
        if (stepCode == kSameStep) {
            if (!previous) in.Damaged("the first frame has no step");
            f.step = *previous;
        } else if (stepCode == kStepNanoseconds) {
            f.step = static_cast<double>(in.Varint()) / 1e9;
        } else if (stepCode == kStepBits) {
            f.step = std::bit_cast<double>(in.U64());
        } else {
            in.Damaged("a frame of no kind");
        }
        // The negated form also refuses NaN, which a step given as raw bits can hold. It runs
        // before the step is remembered, so a later "same step" repeats a value already checked.
        if (!(f.step >= 0 && f.step <= 1)) in.Damaged("a frame's step is out of range");
        previous = f.step;
        // Nothing is reserved from the count. Each input takes at least its kind byte, so a count
        // larger than the data ends as "it ends early".
        for (std::uint64_t i = 0; i < count; ++i) {
            Input::Fed fed;
            std::uint8_t kind = in.Byte();
            // Kinds are accepted up to Focus; one numbered after it would be refused until this
            // limit moves.
            if (kind > static_cast<std::uint8_t>(Input::Fed::Kind::Focus)) in.Damaged("an input of no kind");
            fed.kind = static_cast<Input::Fed::Kind>(kind);
            if (HasName(fed.kind)) {
                std::uint64_t n = in.Varint();
                if (n >= names.size()) in.Damaged("an input names no key");
                fed.name = names[n];
            }
            if (HasPoint(fed.kind)) {
                fed.at.x = in.Float();
                fed.at.y = in.Float();
            }
            if (fed.kind == Input::Fed::Kind::Axis) fed.value = in.Float();
            if (fed.kind == Input::Fed::Kind::Focus) fed.value = in.Byte() ? 1.0f : 0.0f;
            f.fed.push_back(std::move(fed));
        }
        frames.push_back(std::move(f));
    }
    return frames;
}

}  // namespace

// Gives 0 when levelFrame equals the number of frames, which DecodeReplay accepts.
double Replay::levelSeconds() const {
    double total = 0;
    for (std::size_t i = levelFrame; i < frames.size(); ++i) total += frames[i].step;
    return total;
}

void ReplayFrameStream::Add(double step, const std::vector<Input::Fed>& fed) {
    unsigned stepCode = kSameStep;
    std::uint64_t ns = 0;
    // Compares bits, not values, since == holds 0.0 and -0.0 to be equal. With no previous step,
    // the first frame has to state its own, as DecodeFrames demands.
    if (!previous_ || std::bit_cast<std::uint64_t>(*previous_) != std::bit_cast<std::uint64_t>(step)) {
        stepCode = AsNanoseconds(step, ns) ? kStepNanoseconds : kStepBits;
    }
    previous_ = step;
    ++count_;
    std::size_t count = fed.size();
    unsigned countCode = count <= kCountInline ? static_cast<unsigned>(count) : kCountFollows;
    bytes_.push_back(static_cast<char>(stepCode | (countCode << kCountShift)));
    // The fields go out in the order DecodeFrames takes them: head byte, long count, step, inputs.
    // 62 inputs need no extra count; 63 put the mark in the head and then the varint 63.
    if (countCode == kCountFollows) PutVarint(bytes_, count);
    if (stepCode == kStepNanoseconds) PutVarint(bytes_, ns);
    if (stepCode == kStepBits) PutU64(bytes_, std::bit_cast<std::uint64_t>(step));
    for (const Input::Fed& f : fed) {
        bytes_.push_back(static_cast<char>(f.kind));
        if (HasName(f.kind)) {
            // The size is taken before the insertion, so a new name gets the number of its place
            // in names_: 0, then 1, and so on. A name already known keeps its number and adds
            // nothing.
            auto [it, added] = index_.emplace(f.name, index_.size());
            if (added) names_.push_back(f.name);
            PutVarint(bytes_, it->second);
        }
        if (HasPoint(f.kind)) {
            PutFloat(bytes_, f.at.x);
            PutFloat(bytes_, f.at.y);
        }
        if (f.kind == Input::Fed::Kind::Axis) PutFloat(bytes_, f.value);
        if (f.kind == Input::Fed::Kind::Focus) bytes_.push_back(f.value != 0 ? 1 : 0);
    }
}

// Passing an earlier result as `hash` continues it, so hashing "a" and then "b" equals hashing
// "ab". Bytes are read as unsigned char because a negative char would spread its sign into the
// high bits; the product is meant to wrap at 64 bits.
std::uint64_t ReplayHash(std::string_view bytes, std::uint64_t hash) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001B3ULL;
    return hash;
}

// Takes the log's present count as the baseline, so lines written before this call are left out.
void ReplayLogDigest::Start(const Log& log) {
    seen_ = log.written();
    lines_ = 0;
    digest_ = ReplayHash({});
}

void ReplayLogDigest::CatchUp(const Log& log) {
    // With 3 new lines and 100 kept, hashing starts at index 97. With 150 new ones it starts at 0,
    // so 150 are counted but 100 hashed; the digest therefore covers the text in full only if
    // calls come before the log drops new lines.
    std::uint64_t fresh = log.written() - seen_;
    seen_ = log.written();
    lines_ += fresh;
    const auto& kept = log.lines();
    // Lines past what the log keeps are counted, though their text is gone.
    std::size_t first = fresh < kept.size() ? kept.size() - static_cast<std::size_t>(fresh) : 0;
    for (std::size_t i = first; i < kept.size(); ++i) {
        char level = static_cast<char>('0' + static_cast<int>(kept[i].level));
        digest_ = ReplayHash(std::string_view(&level, 1), digest_);
        digest_ = ReplayHash(kept[i].text, digest_);
        // The line end keeps neighbours apart: without it, moving characters from the end of one
        // line to the start of the next could give the same digest.
        digest_ = ReplayHash("\n", digest_);
    }
}

// The map's key order makes the result independent of the order in which values were stored. The
// letter marks the type, so the number 5 ("=i5") and the text "5" ("=s5") differ.
std::uint64_t ReplayDigest(const std::map<std::string, PrefsStore::Value>& prefs) {
    std::uint64_t hash = ReplayHash({});
    for (const auto& [key, value] : prefs) {
        hash = ReplayHash(key, hash);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            hash = ReplayHash("=i" + std::to_string(*i) + "\n", hash);
        } else {
            hash = ReplayHash("=s" + std::get<std::string>(value) + "\n", hash);
        }
    }
    return hash;
}

std::uint64_t ReplaySceneDigest(const Engine& engine, const std::function<bool(const SceneNode&)>& leftOut) {
    std::uint64_t hash = ReplayHash({});
    auto bits = [&](float v) {
        std::uint32_t b = std::bit_cast<std::uint32_t>(v);
        hash = ReplayHash(std::string_view(reinterpret_cast<const char*>(&b), sizeof b), hash);
    };
    engine.ForEachNode([&](SceneNode& node) {
        // Passes over this one node; the return cannot tell the walk to skip its children, so
        // `leftOut` must also answer for those that should go. An empty function leaves nothing
        // out.
        if (leftOut && leftOut(node)) return;
        hash = ReplayHash(node.name(), hash);
        // The node's own flag, so switching a parent off changes the parent's mark and not its
        // children's.
        hash = ReplayHash(node.activeSelf() ? "+" : "-", hash);
        Vec3 p = node.position();
        Quat q = node.rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) bits(v);
    });
    return hash;
}

// The frames come from the stream; r.frames is not written. The name table must be the same
// stream's, because the frame bytes hold only numbers into it.
std::string EncodeReplay(const Replay& r, const ReplayFrameStream& stream) {
    const std::string& frames = stream.bytes();
    json settings = json::object();
    for (const auto& [key, value] : r.settings) settings[key] = SettingToJson(value);
    json ints = json::object(), strings = json::object();
    for (const auto& [key, value] : r.prefs) {
        // Numbers and texts go into separate objects, from which DecodeReplay knows the type to
        // restore.
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            ints[key] = *i;
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    json remote = json::object();
    for (const auto& [key, value] : r.remoteConfig) remote[key] = std::visit([](auto v) { return json(v); }, value);
    json header = {
        {"game", r.gameVersion},
        {"rules", r.rules},
        {"mode", r.mode},
        {"level", r.level},
        {"recordedAt", r.recordedAt},
        {"seed", r.seed},
        {"startScene", r.startScene},
        {"settings", settings},
        {"prefs", {{"ints", ints}, {"strings", strings}}},
        {"remoteConfig", remote},
        {"reachable", r.reachable},
        {"startFiles", r.startFiles},
        {"levelBuild", r.levelBuild},
        {"levelFrame", r.levelFrame},
        {"names", stream.names()},
        {"ending",
         {{"how", r.ending.how}, {"logLines", r.ending.logLines}, {"logDigest", r.ending.logDigest},
          {"prefsDigest", r.ending.prefsDigest}, {"sceneDigest", r.ending.sceneDigest}}},
    };
    // dump() throws on a string that is not valid UTF-8.
    std::string text = header.dump();
    std::string out(kMagic);
    PutU32(out, Replay::kFormat);
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
    PutU32(out, static_cast<std::uint32_t>(frames.size()));
    out += frames;
    // The hash is computed before PutU64 appends to `out`, so it covers the mark, the format, both
    // lengths and both parts, but not itself.
    PutU64(out, ReplayHash(out));
    return out;
}

Replay DecodeReplay(std::string_view bytes, const std::string& file) {
    Reader in(bytes, file);
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
        throw ReplayError(file + ": not a pizzacab replay");
    }
    in.Take(kMagic.size());
    std::uint32_t format = in.U32();
    // Checked before the checksum, so that a file of another format is named as such and not
    // called damaged.
    if (format != Replay::kFormat) {
        throw ReplayError(file + ": a replay of format " + std::to_string(format) + "; this game plays format " +
                          std::to_string(Replay::kFormat) + " only");
    }
    // The size test comes first because the subtraction after it would wrap on shorter input.
    if (bytes.size() < kChecksumBytes ||
        Reader(bytes.substr(bytes.size() - kChecksumBytes), file).U64() != ReplayHash(bytes.substr(0, bytes.size() - kChecksumBytes))) {
        in.Damaged("its checksum does not match: cut short or altered");
    }
    // A length that reaches past the data is refused by Take. Both parts are views into `bytes`,
    // and the two lengths must add up so that exactly the checksum is left.
    std::string_view headerText = in.Take(in.U32());
    std::string_view frameBytes = in.Take(in.U32());
    in.Take(kChecksumBytes);
    if (!in.empty()) in.Damaged("bytes follow its end");

    Replay r;
    try {
        json h = detail::ParseJsonFile(file, headerText, 8);
        r.gameVersion = h.at("game").get<std::string>();
        r.rules = h.at("rules").get<std::string>();
        r.mode = h.at("mode").get<std::string>();
        r.level = Int(h.at("level"));
        r.recordedAt = h.at("recordedAt").get<std::string>();
        r.seed = Unsigned(h.at("seed"));
        r.startScene = h.at("startScene").get<std::string>();
        for (const auto& [key, value] : h.at("settings").items()) r.settings[key] = SettingFromJson(value);
        for (const auto& [key, value] : h.at("prefs").at("ints").items()) r.prefs[key] = Int(value);
        for (const auto& [key, value] : h.at("prefs").at("strings").items()) r.prefs[key] = value.get<std::string>();
        for (const auto& [key, value] : h.at("remoteConfig").items()) {
            if (value.is_boolean()) {
                r.remoteConfig[key] = value.get<bool>();
            } else {
                // Accepts a whole number as well and converts it; a text throws and is reported as
                // damage.
                r.remoteConfig[key] = value.get<double>();
            }
        }
        r.reachable = h.at("reachable").get<bool>();
        r.startFiles = h.at("startFiles").get<std::map<std::string, std::string>>();
        r.levelBuild = Int(h.at("levelBuild"));
        r.levelFrame = static_cast<std::size_t>(Whole(h.at("levelFrame"), 0, INT64_MAX));
        std::vector<std::string> names = h.at("names").get<std::vector<std::string>>();
        const json& e = h.at("ending");
        // Filled by position: four of the five fields share a type, so reordering Ending would mix
        // them up without a compile error.
        r.ending = {e.at("how").get<std::string>(), Unsigned(e.at("logLines")), Unsigned(e.at("logDigest")),
                    Unsigned(e.at("prefsDigest")), Unsigned(e.at("sceneDigest"))};
        // A reader of its own, because DecodeFrames stops at the end of its reader's bytes. The
        // names must be read by now, as inputs are resolved while decoding.
        Reader frames(frameBytes, file);
        r.frames = DecodeFrames(frames, names);
        // With 100 frames, a levelFrame of 100 passes and gives a level without frames; 101 is
        // refused.
        if (r.levelFrame > r.frames.size() || r.levelBuild < 1) in.Damaged("its level lies outside its frames");
    } catch (const json::exception& e) {
        // A missing key arrives here too: the library's own out_of_range derives from
        // json::exception, not from std::out_of_range.
        in.Damaged(std::string("its header: ") + e.what());
    } catch (const std::out_of_range& e) {
        in.Damaged(std::string("its header: ") + e.what());
    } catch (const ReplayError&) {
        // ReplayError is itself a runtime_error, so this must stand before the next handler, which
        // would otherwise wrap a finished message in a second one.
        throw;
    } catch (const std::runtime_error& e) {
        in.Damaged(std::string("its header: ") + e.what());  // syntax or depth, with the line
    }
    return r;
}
