/*
 * Checks how settings are declared, loaded from a JSON file and set in code. The fixture declares
 * four settings on top of the platform's own, and the tests feed it file texts through LoadError
 * or values through Set, then read the results back by typed handle. Both routes must apply the
 * same rules on type, range and allowed words. They differ in how a message begins: with the
 * file's path for a loaded file, with "settings" for a value set in code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/EngineSettings.h"
#include "platform/Settings.h"
#include "platform/net/Network.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A handle carries the key and the type of its value; the default and range come with Declare.
constexpr TextSetting kStoreUrl{"storeUrl"};
constexpr NumberSetting kFill{"fill"};
constexpr NumberSetting kMetres{"metres"};
constexpr WholeSetting kRetries{"retries"};

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        settings.Declare(kStoreUrl, "market://details?id=", "store");
        settings.Declare(kFill, 0.8, {0, 1}, "ad fill");
        // The upper bound of 1e20 leaves room for 18446744073709551615, about 1.8e19, which a test
        // below loads.
        settings.Declare(kMetres, 1, {0, 1e20}, "a distance");
        settings.Declare(kRetries, 3, {0, 10}, "retries");
    }

    // Writes the text over the config file, loads it, and returns the error's message, or an empty
    // string if the file was taken.
    std::string LoadError(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before LoadFile reads it.
        std::ofstream(file) << text;
        try {
            settings.LoadFile(file);
        } catch (const Settings::Error& e) {
            return e.what();
        } catch (const std::exception& e) {
            // With this prefix the message no longer starts with the file's path, so the bad-file
            // cases fail on a wrong exception type even if its text is right.
            return std::string("not a Settings::Error: ") + e.what();  // the game would not catch it
        }
        return "";
    }

    Settings settings = Settings::WithPlatformDefaults();
    TempDir temp;
    // Members are initialised in the order of declaration, so temp has to stay above file, which
    // is built from it.
    fs::path file = temp / "config.json";
};

TEST_F(SettingsTest, FileOverridesDeclaredDefaults) {
    EXPECT_EQ(LoadError(R"({"storeUrl": "https://example.org/app?id=", "fill": 1, "pauseOnFocusLoss": false,
                         "networkReachability": "offline"})"),
              "");
    EXPECT_EQ(settings.Get(kStoreUrl), "https://example.org/app?id=");
    EXPECT_DOUBLE_EQ(settings.Get(kFill), 1.0);  // a whole number may stand for a number
    EXPECT_FALSE(settings.Get(EngineSettings::kPauseOnFocusLoss));
    EXPECT_EQ(settings.Get(Network::kReachability), "offline");
    EXPECT_EQ(settings.Get(EngineSettings::kApplicationId), "com.pizzacab.taxi");

    // A whole number beyond 64 signed bits is still the number written, not a wrapped one.
    EXPECT_EQ(LoadError(R"({"metres": 18446744073709551615})"), "");
    // As a signed 64-bit number this would wrap to -1 and fall outside the range. The literal here
    // rounds to the same double, 2^64, as the value read.
    EXPECT_DOUBLE_EQ(settings.Get(kMetres), 18446744073709551615.0);
}

TEST_F(SettingsTest, BadFilesAreRefusedWithTheFileAndTheKeyOrLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {R"({"storeURL": "x"})", ": unknown setting \"storeURL\""},
        {R"({"pauseOnFocusLoss": "yes"})", ": setting \"pauseOnFocusLoss\" must be true or false, not a string"},
        {R"({"fill": [1]})", ": setting \"fill\" has a value of no setting's type"},
        {"{\n\"fill\": 0.5,\n\"storeUrl\" \"x\"\n}", ":3: "},
        {"[]", ": expected an object of settings"},
        {R"({"networkReachability": "sometimes"})",
         ": setting \"networkReachability\" must be one of system, online, offline, not \"sometimes\""},
        // Numbers beyond what the reader holds are refused as a mistake of the file, not a crash.
        {R"({"fill": 1e400})", ":1: setting \"fill\": number overflow parsing '1e400'"},
        {"{\n\"fill\": 0.5,\n\"storeUrl\": -1e400\n}", ":3: setting \"storeUrl\": number overflow parsing '-1e400'"},
        {R"({"fill": [1, 2e308]})", ":1: setting \"fill\": number overflow parsing '2e308'"},
        {R"({"retries": 18446744073709551615})",
         ":1: setting \"retries\" must be a whole number from 0 to 10, not 18446744073709551615"},
        {R"({"retries": -2147483649})", ":1: setting \"retries\" must be a whole number from 0 to 10, not -2147483649"},
        {"{\n\"retries\": 11\n}", ":2: setting \"retries\" must be a whole number from 0 to 10, not 11"},
        {"{\"fill\": 0.5,\n\n \"fill\": 1.5}", ":3: setting \"fill\" must be a number from 0 to 1, not 1.5"},
        // The line is the member's, whatever its name's escapes or the texts and lists before it hold.
        {"{\n\"\\u0066ill\": 2}", ":2: setting \"fill\" must be a number from 0 to 1, not 2"},
        {"{\"fill\": -1,\n \"storeUrl\": \"\\\",\\\"fill\",\n \"x\": [{\"fill\": 0}, \"a\", \"fill\"]}",
         ":1: setting \"fill\" must be a number from 0 to 1, not -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error = LoadError(c.text);
        EXPECT_TRUE(error.starts_with(file.string())) << error;
        // The message may stand anywhere in the error, because for the syntax error only the line
        // number is fixed and the parser's own wording follows it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Tests set their settings before the engine starts, by key or by handle, under the same checks
// as a line of a file: the type, the words of a choice and the range.
TEST_F(SettingsTest, ASettingSetInCodeIsCheckedAsALineOfAFileIs) {
    settings.Set(kFill, 0.25);
    // The bounds belong to the range: 10 is taken here, while 11 is refused in the file cases
    // above.
    settings.Set("retries", 10);
    settings.Set(Network::kReachability, "online");
    EXPECT_DOUBLE_EQ(settings.Get(kFill), 0.25);
    EXPECT_EQ(settings.Get(kRetries), 10);
    EXPECT_EQ(settings.Get(Network::kReachability), "online");
    struct Case {
        std::string key;
        Settings::Value value;
        std::string message;
    };
    // NaN needs its own case because each ordered comparison with it is false, so a test for
    // "below 0 or above 1" would let it through. For "retries", -1 fails on the range but 2.5
    // already on the type.
    const Case cases[] = {
        {"fill", 2.0, "settings: setting \"fill\" must be a number from 0 to 1, not 2"},
        {"fill", -0.5, "settings: setting \"fill\" must be a number from 0 to 1, not -0.5"},
        {"fill", std::numeric_limits<double>::quiet_NaN(),
         "settings: setting \"fill\" must be a number from 0 to 1, not nan"},
        {"retries", -1, "settings: setting \"retries\" must be a whole number from 0 to 10, not -1"},
        {"retries", 2.5, "settings: setting \"retries\" must be a whole number, not a number"},
        {"networkReachability", std::string("sometimes"),
         "settings: setting \"networkReachability\" must be one of system, online, offline, not \"sometimes\""},
        {"fil", 0.5, "settings: unknown setting \"fil\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            settings.Set(c.key, c.value);
            // Reached only if Set did not throw. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "taken";
        } catch (const Settings::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // A refused value leaves the one set before.
    EXPECT_DOUBLE_EQ(settings.Get(kFill), 0.25);
    EXPECT_EQ(settings.Get(kRetries), 10);
}

TEST_F(SettingsTest, MissingFileIsAnError) {
    // The fixture only names this path and does not write to it; remove returns false for a file
    // that is not there instead of throwing.
    fs::remove(file);
    EXPECT_THROW(settings.LoadFile(file), Settings::Error);
}

}  // namespace
