#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

// A fresh engine per test, quiet, with a fixed frame step.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    EngineTest() : engine(Quiet()) {}

    static EngineOptions Quiet() {
        EngineOptions options;
        options.echoLog = false;
        return options;
    }

    void Frames(int n, double step = kStep) {
        for (int i = 0; i < n; ++i) engine.Frame(step);
    }

    // Registers a scene and loads it at once.
    Scene& Load(const std::string& name, SceneBuilder build) {
        if (!engine.scenes().Has(name)) engine.scenes().Register(name, std::move(build));
        engine.LoadScene(name);
        return *engine.activeScene();
    }

    // What Recorders write; it outlives the engine, whose teardown still sends steps.
    std::vector<std::string> journal;
    Engine engine;
};

// Writes each step it receives to a shared journal as "<label>.<Step>".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& step) { journal_.push_back(label_ + "." + step); }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};
