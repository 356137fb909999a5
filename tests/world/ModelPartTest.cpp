#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Engine.h"
#include "world/FigureModel.h"
#include "world/ZoneModel.h"

namespace {

// A bare figure node in a scene of its own, for builders to add parts to.
class ModelPartTest : public ::testing::Test {
protected:
    ModelPartTest() : engine([] {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }()) {
        engine.scenes().Register("figure", [this](Scene& s) { figure = &s.root().AddChild("figure"); });
        engine.LoadScene("figure");
    }

    Engine engine;
    SceneNode* figure = nullptr;
};

// The passenger sequence switches a figure's parts by their child numbers, so a builder that
// skipped or swapped a part would make it show the wrong one: it is stopped at the first part
// out of place, which is not added.
TEST_F(ModelPartTest, APartAddedOutOfItsOrderIsRefusedAndNotAdded) {
    AddPart(*figure, FigurePart::Body, "body.man");
    EXPECT_THROW(AddPart(*figure, FigurePart::PizzaBox, "pizzaBox"), std::logic_error);
    EXPECT_EQ(figure->childCount(), 1u);
    AddPart(*figure, FigurePart::Head, "head");
    EXPECT_EQ(PartOf(*figure, FigurePart::Head).name(), "head");
    EXPECT_THROW(AddPart(*figure, FigurePart::Body, "body.woman"), std::logic_error);
    EXPECT_EQ(figure->childCount(), 2u);
}

// The trigger handler and the autopilot meet zones and figures that lack a part (a zone built
// without its parking pose): they find nothing rather than a neighbour or a crash.
TEST_F(ModelPartTest, APartTheModelLacksIsNotFound) {
    SceneNode& zone = figure->AddChild("pickupZone");
    EXPECT_EQ(FindPart(zone, ZonePart::ParkingPose), nullptr);
    SceneNode& pose = AddPart(zone, ZonePart::ParkingPose, "parkingPose");
    EXPECT_EQ(FindPart(zone, ZonePart::ParkingPose), &pose);
    EXPECT_EQ(FindPart(*figure, FigurePart::Zone), nullptr);  // the figure's first child is not its zone
}

}  // namespace
