#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace {

using httplib::Request;
using httplib::Response;

const std::string kGood = R"({"coins": 250, "showAds": false, "speed": 1.5})";

// The documents the server answers at /body/NAME. Each bad one opens with a good member, so
// that a download applied up to its fault, rather than not at all, shows.
const std::map<std::string, std::string> kBodies = {
    {"good", kGood},
    {"notJson", "<html>pizza</html>"},
    {"truncated", R"({"coins": 9, )"},
    {"empty", ""},
    {"array", R"([{"coins": 9}])"},
    {"nested", R"({"coins": 9, "ads": {"interval": 30}})"},
    {"overflow", R"({"coins": 9, "x": 1e400})"},
    {"string", R"({"coins": 9, "gameName": "pizzacab"})"},
    {"null", R"({"coins": 9, "x": null})"},
    {"deep", std::string(100000, '[') + std::string(100000, ']')},
    // A whole document with more after it: the JSON library would stop at a NUL as at the end.
    {"trailingNul", std::string("{\"coins\": 9}\0garbage", 20)},
    {"trailingText", R"({"coins": 9} {"coins": 10})"},
};

void Routes(httplib::Server& s, LoopbackServer& server) {
    s.Get(R"(/body/(\w+))", [](const Request& q, Response& r) {
        auto it = kBodies.find(q.matches[1]);
        if (it == kBodies.end()) {
            r.status = 404;
            return;
        }
        r.set_content(it->second, "application/json");
    });
    s.Get("/missing", [](const Request&, Response& r) { r.status = 404; });
    s.Get(R"(/late/([\d.]+))", [&server](const Request& q, Response& r) {
        server.Stall(std::stod(q.matches[1]));
        r.set_content(kGood, "application/json");
    });
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether one line of the log holds both parts.
bool LogHasLine(const Log& log, const std::string& first, const std::string& second) {
    for (const Log::Line& line : log.lines()) {
        if (line.text.find(first) != std::string::npos && line.text.find(second) != std::string::npos) return true;
    }
    return false;
}

std::string LogText(const Log& log) {
    std::string text;
    for (const Log::Line& line : log.lines()) text += line.text + "\n";
    return text;
}

// A download that takes longer than a second has failed: the stalling route shows it.
constexpr double kWebTimeout = 1.0;

class RemoteConfigTest : public ::testing::Test {
protected:
    EngineOptions StartWith(const std::string& path) const {
        EngineOptions options = QuietOptions();
        options.dataDirectory = dir.path();
        options.settings.Set("remoteConfigUrl", path.empty() ? std::string() : server.Url(path));
        options.settings.Set("webTimeoutSeconds", kWebTimeout);
        return options;
    }
    // Frames until the download started at the engine's start has ended, one way or the other.
    static void AwaitDownload(Engine& engine) {
        ASSERT_TRUE(FramesUntil(engine, [&] { return engine.web().activeCount() == 0; }));
    }
    std::filesystem::path kept() const { return dir / RemoteConfig::kFileName; }

    LoopbackServer server{Routes};
    TempDir dir;
};

// A good download replaces what was held and is what the next start begins with, whether that
// start has no address or cannot reach it.
TEST_F(RemoteConfigTest, AGoodDownloadIsAppliedAndKeptForTheNextStart) {
    WriteText(kept(), R"({"retired": 1})");  // what an older start kept
    {
        Engine engine(StartWith("/body/good"));
        RemoteConfig& config = engine.remoteConfig();
        ASSERT_EQ(config.GetInt("retired", 0), 1);
        AwaitDownload(engine);
        EXPECT_EQ(config.GetInt("coins", 0), 250);
        EXPECT_FALSE(config.GetBool("showAds", true));
        EXPECT_FALSE(config.HasKey("retired")) << "a download replaces the values, it does not add to them";
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == RemoteConfig::kFileName || name == "prefs.json" || name == FilePrefsStore::kLockFileName)
            << "left behind: " << name;
    }
    for (const char* path : {"", "/missing"}) {
        SCOPED_TRACE(std::string("next start with remoteConfigUrl \"") + path + "\"");
        Engine engine(StartWith(path));
        RemoteConfig& config = engine.remoteConfig();
        EXPECT_EQ(config.GetInt("coins", 0), 250) << "not held from the start";
        AwaitDownload(engine);
        EXPECT_EQ(config.GetInt("coins", 0), 250);
        EXPECT_FALSE(config.GetBool("showAds", true));
        EXPECT_FALSE(config.HasKey("retired"));
    }
}

// A download that fails, or whose document does not parse or is not an object, changes nothing,
// neither the values held nor the file kept, and the log says why.
TEST_F(RemoteConfigTest, AFailedDownloadKeepsTheValuesHeldAndTheFileKept) {
    struct Case {
        std::string path;
        std::string verdict;  // the start of the log line
        std::string reason;   // words of the line that name the fault
    };
    const std::string refused = "remote configuration: refused";
    const std::string failed = "remote configuration: download failed";
    const std::vector<Case> cases = {
        {"/missing", failed, "(HTTP 404)"},
        {"/late/5", failed, "(timed out after 1 s)"},
        {"/body/notJson", refused, "syntax error"},
        {"/body/truncated", refused, "syntax error"},
        {"/body/empty", refused, "syntax error"},
        {"/body/array", refused, "expected an object of numbers and booleans"},
        {"/body/overflow", refused, "number overflow"},
        {"/body/deep", refused, "nesting deeper than"},
        {"/body/trailingNul", refused, ":1: a NUL byte at byte 13, which no JSON text holds"},
        {"/body/trailingText", refused, "syntax error while parsing value - unexpected '{'; expected end of input"},
    };
    const std::string held = R"({"coins": 100, "showAds": true})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WriteText(kept(), held);
        const int requestsBefore = server.requests();
        Engine engine(StartWith(c.path));
        RemoteConfig& config = engine.remoteConfig();
        ASSERT_EQ(config.GetInt("coins", 0), 100);
        AwaitDownload(engine);
        EXPECT_EQ(server.requests(), requestsBefore + 1);
        EXPECT_EQ(config.GetInt("coins", 0), 100);
        EXPECT_TRUE(config.GetBool("showAds", false));
        EXPECT_FALSE(config.HasKey("x"));
        EXPECT_EQ(ReadText(kept()), held);
        EXPECT_TRUE(LogHasLine(engine.log(), c.verdict, c.reason)) << LogText(engine.log());
    }
}

// A document is read key by key: a member that is neither a number nor a boolean is named in the
// log and taken as not held, and the good members beside it replace what was held and are kept,
// with the whole document, for the next start.
TEST_F(RemoteConfigTest, AMemberOfTheWrongKindIsNotHeldAndTheMembersBesideItAreKept) {
    struct Case {
        std::string body;
        std::string illTyped;
    };
    const Case cases[] = {{"nested", "ads"}, {"string", "gameName"}, {"null", "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        WriteText(kept(), R"({"coins": 100, "showAds": true})");
        {
            Engine engine(StartWith("/body/" + c.body));
            AwaitDownload(engine);
            RemoteConfig& config = engine.remoteConfig();
            EXPECT_EQ(config.GetInt("coins", 0), 9);
            EXPECT_FALSE(config.HasKey("showAds")) << "the download replaced what was held";
            EXPECT_FALSE(config.HasKey(c.illTyped));
            EXPECT_EQ(config.GetInt(c.illTyped, -1), -1);
            EXPECT_TRUE(LogHasLine(engine.log(), "\"" + c.illTyped + "\" is neither a number nor true or false",
                                   "taken as not held"))
                << LogText(engine.log());
            EXPECT_EQ(ReadText(kept()), kBodies.at(c.body));
        }
        Engine next(StartWith(""));
        EXPECT_EQ(next.remoteConfig().GetInt("coins", 0), 9) << "the next start reads the kept document";
    }
}

// The kept file is read only when it is a regular file no larger than a download may be:
// anything else in its place is named in one line and left as it is, and the start goes on with
// the defaults, neither waiting on a FIFO nor reading a device without end. A kept document with
// bytes after its end is refused as a download would be.
TEST_F(RemoteConfigTest, AKeptFileThatIsNotASmallRegularDocumentIsNamedLeftAndTheDefaultsAnswer) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string line;  // the log line, after "remote configuration: " and the file's path
        std::filesystem::file_type type;
    };
    const std::string large = R"({"coins": 9, "pad": ")" + std::string(RemoteConfig::kMaxBytes, ' ') + "\"}";
    const std::string left = "; it is left as it is, and the defaults answer";
    const Case cases[] = {
        {"a FIFO, whose open would wait for a writer", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         " is a FIFO, not a regular file" + left, std::filesystem::file_type::fifo},
        {"a link to /dev/zero, which never ends", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         " is a character device, not a regular file" + left, std::filesystem::file_type::symlink},
        {"a folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); },
         " is a folder, not a regular file" + left, std::filesystem::file_type::directory},
        {"a file past the cap", [&large](const auto& p) { WriteText(p, large); },
         " holds " + std::to_string(large.size()) + " bytes or more, past the 1048576 that are read" + left,
         std::filesystem::file_type::regular},
        {"a document with a NUL and more after it",
         [](const auto& p) { WriteText(p, std::string("{\"coins\": 9}\0{\"coins\": 10}", 26)); },
         ":1: a NUL byte at byte 13, which no JSON text holds; keeping the values held", std::filesystem::file_type::regular},
    };
    // A start in a child process: what it read for "coins", the MiB its start took, its log.
    auto start = [this] {
        return RunInChild([this](int report) {
            rusage before{}, after{};
            ::getrusage(RUSAGE_SELF, &before);
            Engine engine(StartWith(""));
            ::getrusage(RUSAGE_SELF, &after);
            WriteAll(report, std::to_string(engine.remoteConfig().GetInt("coins", -1)) + " " +
                                 std::to_string((after.ru_maxrss - before.ru_maxrss) / 1024) + "\n" + LogText(engine.log()));
            return 0;
        });
    };
    // What a start takes with no kept file at all (more under the sanitizers): a device read
    // without end would take far more than that and a few MiB beside it.
    std::filesystem::remove_all(kept());
    long plainMiB = 0;
    std::istringstream(start().report) >> plainMiB >> plainMiB;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(kept());
        c.make(kept());
        ChildRun run = start();
        ASSERT_TRUE(run.finished && run.exitCode == 0) << "the start did not come back (signal " << run.signal << ")";
        std::istringstream report(run.report);
        int coins = 0;
        long grownMiB = 0;
        report >> coins >> grownMiB;
        EXPECT_EQ(coins, -1) << "the default answers";
        EXPECT_LT(grownMiB, plainMiB + 16) << "MiB of memory taken by the start, against " << plainMiB << " with no kept file";
        const std::string line = "remote configuration: " + std::string(c.line.starts_with(":") ? "refused " : "") +
                                 kept().string() + c.line + "\n";
        EXPECT_NE(run.report.find(line), std::string::npos) << run.report;
        EXPECT_EQ(std::count(run.report.begin(), run.report.end(), '\n'), 2) << "one line says why: " << run.report;
        EXPECT_EQ(std::filesystem::symlink_status(kept()).type(), c.type);
    }
}

// Integer reads take whole numbers in the 32-bit range only; anything else is the caller's
// default, so a mistyped remote value never turns into a wrapped or truncated one.
TEST(RemoteConfigValuesTest, ReadsAnswerTheDefaultForValuesOfAnotherKindOrRange) {
    Log log;
    log.SetEcho(false);
    RemoteConfig config(log, std::nullopt, detail::FolderAccess::kOwned);
    ASSERT_TRUE(config.Apply(R"({"whole": 42, "negative": -7, "exponent": 3e2, "pointZero": 5.0,
                                 "top": 2147483647, "bottom": -2147483648, "half": 2.5, "tiny": 1e-9,
                                 "aboveTop": 2147483648, "belowBottom": -2147483649, "huge": 1e300,
                                 "flag": true, "off": false})",
                             "test"));
    constexpr int kDefault = -99;
    struct Case {
        const char* key;
        int expected;
    };
    const Case ints[] = {
        {"whole", 42},          {"negative", -7},         {"exponent", 300},      {"pointZero", 5},
        {"top", INT_MAX},       {"bottom", INT_MIN},      {"half", kDefault},     {"tiny", kDefault},
        {"aboveTop", kDefault}, {"belowBottom", kDefault}, {"huge", kDefault},    {"flag", kDefault},
        {"absent", kDefault},
    };
    for (const Case& c : ints) {
        EXPECT_EQ(config.GetInt(c.key, kDefault), c.expected) << c.key;
    }
    EXPECT_TRUE(config.GetBool("flag", false));
    EXPECT_FALSE(config.GetBool("off", true));
    EXPECT_FALSE(config.GetBool("whole", false)) << "a number read as a boolean";
    EXPECT_FALSE(config.GetBool("absent", false));

    // A value of the other kind than its reader asks for is named in the log, once.
    for (int i = 0; i < 2; ++i) config.GetInt("flag", kDefault);
    for (int i = 0; i < 2; ++i) config.GetBool("whole", false);
    int named = 0;
    for (const Log::Line& line : log.lines()) {
        named += line.text.find("\"flag\" is read as a whole number") != std::string::npos;
        named += line.text.find("\"whole\" is read as true or false") != std::string::npos;
    }
    EXPECT_EQ(named, 2) << LogText(log);
}

}  // namespace
