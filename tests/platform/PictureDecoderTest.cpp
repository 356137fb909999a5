// The engine's picture decoder: pictures are decoded on its thread and delivered in a frame's
// poll, on the main thread; a frame never waits for one (under kWhenReady); a routine that ends
// while it awaits one drops it safely; and runs with a fixed step get each picture in the frame
// after they asked for it (kNextPoll).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetFixture.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "support/PictureBytes.h"

namespace {

std::shared_ptr<const std::string> Bytes(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

// Awaits one picture and notes what came.
struct Viewer : Component {
    std::shared_ptr<const Sprite> sprite;
    bool resumed = false;
    long resumedInFrame = -1;

    TimedRoutine Show(std::shared_ptr<const std::string> bytes) {
        sprite = co_await engine().pictures().Decode(std::move(bytes), "the picture");
        resumed = true;
        resumedInFrame = static_cast<long>(engine().time().frameCount());
    }
};

class PictureDecoderTest : public ::testing::Test {
protected:
    void Start(PictureDecoder::Delivery delivery = PictureDecoder::Delivery::kWhenReady) {
        EngineOptions options = QuietOptions();
        options.pictureDelivery = delivery;
        engine.reset();
        engine = std::make_unique<Engine>(std::move(options));
        engine->scenes().Register("view", [this](Scene& s) { viewer = &s.root().AddChild("viewer").AddComponent<Viewer>(); });
        engine->LoadScene("view");
        engine->Frame(1.0 / 60);
    }
    int Errors(const std::string& fragment) const {
        int n = 0;
        for (const Log::Line& line : engine->log().lines()) n += line.level == Log::Level::Error && line.text.find(fragment) != std::string::npos;
        return n;
    }

    std::unique_ptr<Engine> engine;
    Viewer* viewer = nullptr;
};

TEST_F(PictureDecoderTest, EachPictureIsDeliveredOnTheMainThreadInTheOrderGivenAndARefusalLoggedOnce) {
    Start();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> delivered;
    PictureDecoder& pictures = engine->pictures();
    auto note = [&](const std::string& what) {
        return [&, what](std::shared_ptr<const Sprite> sprite) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << what;
            delivered.push_back(what + (sprite ? " " + std::to_string(sprite->width()) : " refused"));
        };
    };
    pictures.Submit(Bytes(PngBytes(Pixels::Filled(3, 1, 1, 2, 3))), "first", note("first"));
    pictures.Submit(Bytes("<html>not a picture</html>"), "the second picture", note("second"));
    pictures.Submit(Bytes(JpegBytes(Pixels::Filled(5, 5, 9, 9, 9))), "third", note("third"));
    EXPECT_EQ(pictures.pendingCount(), 3u);
    EXPECT_TRUE(delivered.empty()) << "nothing is delivered from inside Submit";
    ASSERT_TRUE(FramesUntil(*engine, [&] { return pictures.pendingCount() == 0; }));
    EXPECT_EQ(delivered, (std::vector<std::string>{"first 3", "second refused", "third 5"}));
    EXPECT_EQ(Errors("Sprite: the second picture is neither a PNG nor a JPEG picture"), 1);
    EXPECT_EQ(Errors("Sprite:"), 1);
}

// Held at the gate, the picture stays on its way while the frames go on: no frame waits for
// it, and the routine that awaits it resumes only once it is delivered.
TEST_F(PictureDecoderTest, TheFramesGoOnWhileAPictureIsOnItsWay) {
    Start();
    engine->pictures().CloseGate();
    viewer->StartRoutine(viewer->Show(Bytes(PngBytes(Pixels::Filled(4, 4, 200, 0, 0)))));
    // Were a frame to wait for the picture, this would never return. A tenth of a second of
    // frames is ample time for the thread to decode it, were the gate not closed.
    FramesFor(*engine, 0.1);
    EXPECT_GT(engine->time().frameCount(), 2u);
    EXPECT_FALSE(viewer->resumed);
    EXPECT_EQ(engine->pictures().pendingCount(), 1u);

    engine->pictures().OpenGate();
    ASSERT_TRUE(FramesUntil(*engine, [this] { return viewer->resumed; }));
    ASSERT_NE(viewer->sprite, nullptr);
    EXPECT_EQ(viewer->sprite->rgba()[0], 200);
    EXPECT_EQ(engine->pictures().pendingCount(), 0u);
}

// However the routine ends while its picture is held, the picture is dropped: nothing is
// delivered into the ended routine's frame (the sanitizer build would see a write there) and
// the decoder forgets it.
TEST_F(PictureDecoderTest, ARoutineEndedWhileAwaitingAPictureDropsIt) {
    enum class End { kStopped, kNodeDestroyed, kSceneUnloaded, kEngineDestroyed };
    for (End end : {End::kStopped, End::kNodeDestroyed, End::kSceneUnloaded, End::kEngineDestroyed}) {
        SCOPED_TRACE(static_cast<int>(end));
        Start();
        engine->pictures().CloseGate();
        RoutineHandle routine = viewer->StartRoutine(viewer->Show(Bytes(PngBytes(Pixels::Filled(64, 64, 1, 1, 1)))));
        engine->Frame(1.0 / 60);
        ASSERT_EQ(engine->pictures().pendingCount(), 1u);
        switch (end) {
            case End::kStopped: viewer->StopRoutine(routine); break;
            case End::kNodeDestroyed: engine->DestroyImmediate(viewer->node()); break;
            case End::kSceneUnloaded: engine->LoadScene("view"); break;
            case End::kEngineDestroyed: engine.reset(); continue;
        }
        EXPECT_FALSE(routine.running());
        EXPECT_EQ(engine->pictures().pendingCount(), 0u);
        engine->pictures().OpenGate();
        for (int i = 0; i < 10; ++i) engine->Frame(1.0 / 60);
        EXPECT_EQ(engine->pictures().pendingCount(), 0u);
    }
}

// Under kNextPoll a picture asked for in one frame is delivered in the next, however long the
// thread takes: a 1024 x 1024 picture takes it many times a frame's few microseconds.
TEST_F(PictureDecoderTest, UnderNextPollAPictureComesInTheFrameAfterItWasAskedFor) {
    Start(PictureDecoder::Delivery::kNextPoll);
    Pixels big = Pixels::Filled(Sprite::kMaxSide, Sprite::kMaxSide, 0, 0, 0);
    for (std::size_t i = 0; i < big.rgba.size(); ++i) big.rgba[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    for (const std::string& bytes : {PngBytes(big), JpegBytes(big)}) {
        viewer->resumed = false;
        const long asked = static_cast<long>(engine->time().frameCount());
        viewer->StartRoutine(viewer->Show(Bytes(bytes)));
        engine->Frame(1.0 / 60);
        EXPECT_TRUE(viewer->resumed);
        EXPECT_EQ(viewer->resumedInFrame, asked + 1);
        ASSERT_NE(viewer->sprite, nullptr);
        EXPECT_EQ(viewer->sprite->width(), Sprite::kMaxSide);
    }
}

}  // namespace
