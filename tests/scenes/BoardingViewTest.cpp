// The passenger sequences as the player sees them: the view closes in once the blackout has
// faded and eases back when the car is released, the open doors stand at the world rotation the
// rules give them, and the figure walks to the taxi's door or from it.
#include "CityPlayFixture.h"
#include "platform/Camera.h"
#include "platform/Shape.h"
#include "platform/ui/Image.h"
#include "world/CameraZoom.h"
#include "world/FigureModel.h"
#include "world/FigureWalk.h"
#include "world/PlayerTriggerHandler.h"

namespace {

class BoardingViewTest : public CityPlayTest {
protected:
    CameraZoom& Zoom() { return *Node("BikeCamera").GetComponent<CameraZoom>(); }
    Camera& View() { return *Node("BikeCamera").GetComponent<Camera>(); }
    Image& Blackout() { return *Node("Canvas/blackoutImg").GetComponent<Image>(); }
    SceneNode& ModelPart(const char* part) { return Node(std::string("Taxi.1/model/") + part); }
    // Where an open door's panel is drawn, in the car's frame: metres right of its middle, and
    // its long side's extent along the car (a door swung open stands out, short along the car).
    struct Panel {
        float right, alongCar;
    };
    Panel PanelOf(const char* part) {
        SceneNode& door = ModelPart(part);
        const Shape& shape = *door.GetComponent<Shape>();
        Quat toCar = Taxi().rotation().Inverse();
        Vec3 centre = toCar * (door.position() + door.rotation() * shape.offset - Taxi().position());
        Vec3 axis = toCar * (door.rotation() * Vec3{shape.size.x, 0, 0}), other = toCar * (door.rotation() * Vec3{0, 0, shape.size.z});
        return {centre.x, std::abs(axis.z) + std::abs(other.z)};
    }
    static float Flat(Vec3 a, Vec3 b) { return Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

    // Parks on the zone and runs to the parking frame: the blackout has just come on.
    void ParkAndWait(SceneNode& zone) {
        ParkOn(zone);
        Steps(101);
        ASSERT_TRUE(Active("Canvas/blackoutImg"));
    }
};

TEST_F(BoardingViewTest, ThePickUpIsSeenCloseFromTheBlackoutsFadeUntilTheCarIsReleased) {
    Play(1);
    SceneNode& passenger = Node("Customer");
    SceneNode& body = PartOf(passenger, FigurePart::Body);
    Vec3 standsAt = passenger.position();
    ParkAndWait(PartOf(passenger, FigurePart::Zone));
    // Under the blackout and while it fades the view stays where the parked car left it.
    double fadedAt = SecondsUntil([&] { return Zoom().closingIn(); }, 10, [&] {
        if (!Zoom().closingIn()) {
            EXPECT_GT(Blackout().opacity(), 0.0f) << "the blackout has faded, the view has not closed in";
        }
    });
    EXPECT_NEAR(fadedAt, 4.0, kOneFrame);  // 2 s black, 2 s fading
    EXPECT_NEAR(View().height, CameraZoom::kRestHeight, 0.3f);
    EXPECT_TRUE(ModelPart("doorOpenRight").activeSelf());
    // The open doors took the world rotation (0, 90, 0) on showing.
    EXPECT_NEAR(ModelPart("doorOpenRight").eulerAngles().y, 90, 0.01f);
    EXPECT_NEAR(ModelPart("doorOpenLeft").eulerAngles().y, 90, 0.01f);
    // Whatever the car's heading, the panels stand straight out of its sides.
    EXPECT_GT(PanelOf("doorOpenRight").right, 1.3f);
    EXPECT_LT(PanelOf("doorOpenLeft").right, -1.3f);
    EXPECT_LT(PanelOf("doorOpenRight").alongCar, 0.3f);
    EXPECT_LT(PanelOf("doorOpenLeft").alongCar, 0.3f);

    // Closed in while the passenger gets in, and walking to the door: the figure's own node,
    // which the rules read, stays where it stood.
    StepSeconds(2.5);
    EXPECT_TRUE(Zoom().closingIn());
    EXPECT_NEAR(View().height, CameraZoom::kCloseHeight, 0.3f);
    EXPECT_EQ(passenger.position(), standsAt);
    EXPECT_LT(Flat(body.position(), Taxi().position()), 2.0f) << "the figure stands by the taxi's side";
    EXPECT_GT(Flat(standsAt, Taxi().position()), 3.0f);

    // Released: the close-in ends in the very frame the car may drive again.
    double releasedAt = SecondsUntil([&] { return !Zoom().closingIn(); }, 10, [&] {
        if (Zoom().closingIn()) {
            EXPECT_FLOAT_EQ(TaxiBody().drag(), 1000) << "closed in on a car that drives";
        }
    });
    EXPECT_NEAR(releasedAt, 0.5, kOneFrame);  // 7 s after parking
    EXPECT_FLOAT_EQ(TaxiBody().drag(), PlayerTriggerHandler::kDrivingDrag);
    EXPECT_FALSE(passenger.activeSelf());
    EXPECT_EQ(body.localPosition(), Vec3{}) << "the hidden figure's parts are back in their places";
    StepSeconds(3);
    EXPECT_NEAR(View().height, CameraZoom::kRestHeight, 0.2f);
}

TEST_F(BoardingViewTest, AtTheDropOffThePassengerStepsOutOfTheRearDoorAndWalksToTheKerb) {
    Play(1);
    SceneNode& passenger = Node("Customer");
    ParkAndWait(PartOf(passenger, FigurePart::Zone));
    SecondsUntil([&] { return !passenger.activeSelf(); });
    game().OK_ButtonPressed();
    SecondsUntil([&] { return !Active("Canvas/blackoutImg"); });  // the pick-up's last blackout
    SceneNode& destination = Node("Destination");
    SceneNode& body = PartOf(destination, FigurePart::Body);
    ParkAndWait(PartOf(destination, FigurePart::Zone));
    EXPECT_NEAR(SecondsUntil([&] { return ModelPart("rearDoorOpen").activeSelf(); }), 2.0, kOneFrame);
    Steps(1);  // the door's first frame
    EXPECT_NEAR(ModelPart("rearDoorOpen").eulerAngles().y, 90, 0.01f);
    EXPECT_NEAR(Taxi().eulerAngles().y, 270, 0.01f) << "the heading at which the rule's turn would cross the car";
    EXPECT_GT(PanelOf("rearDoorOpen").right, 1.3f);
    EXPECT_LT(PanelOf("rearDoorOpen").alongCar, 0.3f);
    // Out of the door first, then on the kerb where the figure stands.
    EXPECT_LT(Flat(body.position(), ModelPart("rearDoorOpen").position()), 1.2f);
    EXPECT_GT(Flat(destination.position(), ModelPart("rearDoorOpen").position()), 3.0f);
    EXPECT_NEAR(SecondsUntil([&] { return Zoom().closingIn(); }, 10), 2.0 - kFrame, kOneFrame);
    StepSeconds(2.5);
    EXPECT_LT(Flat(body.position(), destination.position()), 0.05f);
    EXPECT_TRUE(Zoom().closingIn());
    EXPECT_NEAR(SecondsUntil([&] { return !Zoom().closingIn(); }, 10), 0.5, kOneFrame);
    EXPECT_FALSE(TaxiBody().isKinematic());
}

}  // namespace
