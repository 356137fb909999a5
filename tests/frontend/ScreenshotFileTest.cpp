#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend/ScreenshotFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 2024-05-01 14:30:05 UTC.
constexpr std::time_t kTaken = 1714573805;

// A picture is named by the time it was taken and never lands on a name that is taken: not on an
// earlier picture of that second (yesterday's run, another game's), not through a link planted at
// a name. Every file that stood there before is left as it was.
TEST(ScreenshotFileTest, APictureTakesTheFirstFreeNameOfItsSecondAndTouchesNoOtherFile) {
    ScopedEnv utc("TZ", "UTC");
    ::tzset();
    TempDir temp;
    const std::string folder = temp.path().string();
    std::string why;
    EXPECT_EQ(WriteNewScreenshot(folder, "first", kTaken, why), folder + "/pizzacab-2024-05-01-14-30-05.png") << why;
    EXPECT_EQ(WriteNewScreenshot(folder, "second", kTaken, why), folder + "/pizzacab-2024-05-01-14-30-05-2.png") << why;
    // A link at the next name, to a file of the player's, is passed over like a picture.
    std::ofstream(temp / "notes.txt") << "the player's notes";
    fs::create_symlink(temp / "notes.txt", temp / "pizzacab-2024-05-01-14-30-05-3.png");
    EXPECT_EQ(WriteNewScreenshot(folder, "third", kTaken, why), folder + "/pizzacab-2024-05-01-14-30-05-4.png") << why;
    EXPECT_EQ(WriteNewScreenshot(folder, "later", kTaken + 1, why), folder + "/pizzacab-2024-05-01-14-30-06.png") << why;

    EXPECT_EQ(Read(temp / "pizzacab-2024-05-01-14-30-05.png"), "first");
    EXPECT_EQ(Read(temp / "pizzacab-2024-05-01-14-30-05-2.png"), "second");
    EXPECT_EQ(Read(temp / "notes.txt"), "the player's notes");
    EXPECT_EQ(Read(temp / "pizzacab-2024-05-01-14-30-05-4.png"), "third");
    EXPECT_EQ(Read(temp / "pizzacab-2024-05-01-14-30-06.png"), "later");
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 6);
}

TEST(ScreenshotFileTest, AFolderThatCannotTakeTheFileSaysWhy) {
    TempDir temp;
    std::string why;
    EXPECT_EQ(WriteNewScreenshot((temp / "gone").string(), "png", kTaken, why), "");
    EXPECT_NE(why.find("cannot create " + (temp / "gone").string() + "/pizzacab-"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(temp / "gone"));
}

}  // namespace
