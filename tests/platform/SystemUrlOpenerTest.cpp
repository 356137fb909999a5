#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "support/StandInXdgOpen.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A process's fields in /proc after its name: state, parent, process group, session, ...; empty
// when there is no such process any more.
std::vector<std::string> ProcessStat(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat) || stat.rfind(')') == std::string::npos) return {};
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::vector<std::string> result;
    for (std::string field; fields >> field;) result.push_back(field);
    return result;
}

// The state letter of a process ('Z' for a child that ended and was not reaped), or 0 when
// there is no such process any more.
char ProcessState(pid_t pid) {
    std::vector<std::string> stat = ProcessStat(pid);
    return stat.empty() ? 0 : stat[0][0];
}

bool BecomesZombie(pid_t pid) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ProcessState(pid) != 'Z' && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ProcessState(pid) == 'Z';
}

TEST(SystemUrlOpenerTest, HandsTheAddressToXdgOpenAsOneArgumentWithoutAShellOrAWait) {
    StandInXdgOpen xdgOpen(/*holdUntilGo=*/true);
    Log log;
    log.SetEcho(false);
    SystemUrlOpener opener(log);
    // A shell would run these substitutions, split at ';', '&' and '|', redirect at '>', and
    // stop at the unclosed quotes.
    const std::string touched = xdgOpen.Path("x"), alsoTouched = xdgOpen.Path("y"), redirected = xdgOpen.Path("f");
    const std::vector<std::string> addresses = {
        "https://example.com/a?b=1&c=$(touch${IFS}" + touched + ");d",
        "https://example.com/a?b=`touch${IFS}" + alsoTouched + "`|e>" + redirected + "'\"",
    };

    for (const std::string& address : addresses) ASSERT_TRUE(opener.Open(address)) << address;
    EXPECT_TRUE(xdgOpen.Calls().empty());  // xdg-open waits for the go-ahead: Open did not wait for it
    xdgOpen.Go();
    std::vector<StandInXdgOpen::Call> calls = xdgOpen.WaitForCalls(2);
    std::vector<std::vector<std::string>> arguments;
    for (const auto& call : calls) arguments.push_back(call.arguments);
    std::sort(arguments.begin(), arguments.end());
    EXPECT_EQ(arguments, (std::vector<std::vector<std::string>>{{addresses[0]}, {addresses[1]}}));
    for (const std::string& file : {touched, alsoTouched, redirected}) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_EQ(opener.opened(), addresses);

    // An ended xdg-open is reaped without a wait: by the next address opened at the latest.
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        ASSERT_TRUE(BecomesZombie(call.pid));
        // It ran in a session of its own, so the game's terminal ending the game spares the browser.
        EXPECT_EQ(ProcessStat(call.pid).at(3), std::to_string(call.pid));
    }
    ASSERT_TRUE(opener.Open("https://example.com/next"));
    for (const auto& call : calls) EXPECT_EQ(ProcessState(call.pid), 0);
    EXPECT_EQ(xdgOpen.WaitForCalls(3).size(), 3u);
}

TEST(SystemUrlOpenerTest, WithoutXdgOpenTheAddressIsNotOpenedAndTheLogSaysWhy) {
    TempDir empty;
    const char* path = std::getenv("PATH");
    std::string oldPath = path ? path : "";
    ::setenv("PATH", empty.path().c_str(), 1);
    Log log;
    log.SetEcho(false);
    SystemUrlOpener opener(log);
    bool opened = opener.Open("https://example.com/");
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_TRUE(log.Contains("UrlOpener: cannot run xdg-open")) << (log.lines().empty() ? "" : log.lines().back().text);
}

}  // namespace
