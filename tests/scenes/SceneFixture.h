#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "game/PrefKeys.h"
#include "platform/ui/Text.h"
#include "scenes/SceneList.h"

// The game's real scenes, driven through their nodes and buttons as a player would.
class SceneTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    explicit SceneTest(const char* reachability = "offline") : engine(Options(reachability)) {
        RegisterScenes(engine.scenes());
        MarkHintsSeen(true);
    }

    // The first-time hint of each mode stops the level until it is dismissed; tests of anything
    // else play as a player who has read them. Tests of the hints call MarkHintsSeen(false).
    void MarkHintsSeen(bool seen) {
        for (const char* key : {PrefKeys::HintSeenFreeMode, PrefKeys::HintSeenCareerMode, PrefKeys::HintSeenMissionMode,
                                PrefKeys::HintSeenDrivingMode}) {
            engine.prefs().SetInt(key, seen ? 1 : 0);
        }
    }

public:
    // The options of the fixture's engine, for a test that must make its own (with other
    // settings or a data directory) and so cannot use the fixture's.
    static EngineOptions Options(const char* reachability = "offline") {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDirectory = PIZZACAB_ASSETS_DIR;
        o.loadingSeconds = 0.1;
        DeclareGameSettings(o.settings);
        // Whether ads come must not depend on the machine's network: tests of ads opt in.
        o.settings.Set("networkReachability", std::string(reachability));
        return o;
    }

protected:

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kStep))); }

    // A node by its path from the scene root, or by the end of that path as scripts name nodes
    // ("levelfailScreen/btn.Restart", "_COINSobject/#0" for child 0); it must be the only match.
    SceneNode& Node(const std::string& path) {
        if (SceneNode* n = engine.Find(path)) return *n;
        std::vector<SceneNode*> found;
        engine.ForEachNode([&](SceneNode& n) {
            if (PathEndsWith(n, path)) found.push_back(&n);
        });
        if (found.size() != 1) throw std::runtime_error(std::to_string(found.size()) + " nodes match " + path);
        return *found.front();
    }
    bool Active(const std::string& path) { return Node(path).activeInHierarchy(); }
    std::string TextOf(const std::string& path) { return Node(path).GetComponent<Text>()->text; }
    bool Interactable(const std::string& path) { return Node(path).GetComponent<Button>()->interactable; }
    // Presses a button; a press on one the player could not press fails the test.
    void Click(const std::string& path) {
        Button& button = *Node(path).GetComponent<Button>();
        ASSERT_TRUE(button.interactable && button.node().activeInHierarchy()) << path << " cannot be pressed";
        button.Click();
    }
    int Pref(const char* key, int fallback = -1) { return engine.prefs().GetInt(key, fallback); }
    int Pref(const std::string& key, int fallback = -1) { return Pref(key.c_str(), fallback); }

    Engine engine;

private:
    static bool PathEndsWith(const SceneNode& node, const std::string& path) {
        const SceneNode* at = &node;
        std::size_t end = path.size();
        while (true) {
            std::size_t slash = path.rfind('/', end - 1);
            std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
            std::string name = path.substr(begin, end - begin);
            if (!at) return false;
            if (name.starts_with('#')) {
                const SceneNode* parent = at->parent();
                if (!parent || std::to_string(IndexIn(*parent, *at)) != name.substr(1)) return false;
            } else if (at->name() != name) {
                return false;
            }
            if (begin == 0) return true;
            at = at->parent();
            end = begin - 1;
        }
    }
    static std::size_t IndexIn(const SceneNode& parent, const SceneNode& child) {
        for (std::size_t i = 0; i < parent.childCount(); ++i) {
            if (&parent.child(i) == &child) return i;
        }
        return parent.childCount();
    }
};
