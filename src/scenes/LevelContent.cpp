#include "scenes/LevelContent.h"

#include <cmath>
#include <iterator>
#include <string>

#include "game/GameConstants.h"
#include "platform/Animator.h"
#include "platform/MapMarker.h"
#include "platform/Shape.h"
#include "platform/physics/Collider.h"
#include "scenes/CityPlan.h"
#include "world/Autopilot.h"
#include "world/CourseModel.h"
#include "world/FigureModel.h"
#include "world/FigureWalk.h"
#include "world/MissionModel.h"
#include "world/Passenger.h"
#include "world/ZoneModel.h"

namespace {

constexpr int kMissions = 5;
constexpr int kTests = 3;
// The zone is the parking bay in the lane in front of the figure on the kerb.
constexpr Vec3 kZoneSize{4.2f, 2, 9};

// A figure's width across the shoulders, metres: half again a person's, as a top-down game
// draws its people, so that one waiting by a cab that stands in its bay reads as a person (some
// 30 px at 800 x 600, 40 with its shadow and waving arm) rather than as a 20 px blob. Only the
// drawing uses it.
constexpr float kFigureWidth = 1.3f;

// The looks of figures, in the order of the painter's hair and faces (src/frontend/art/FigureArt.cpp).
constexpr const char* kLooks[] = {"woman", "girl", "teen", "man", "oldman", "boy", "waiting"};

int LookIndex(const std::string& look) {
    for (int i = 0; i < static_cast<int>(std::size(kLooks)); ++i) {
        if (look == kLooks[i]) return i;
    }
    return 0;
}

// What a bay shows: a person where one waits to be picked up; where one is dropped, a pizza in
// free roam (where the rides are pizza deliveries), else a flag.
int ZoneIcon(bool pickUp) { return pickUp ? 0 : GameConstants::currentMode == 1 ? 1 : 2; }  // mode 1: free roam

// A figure facing the street, holding its zone: its parts in their order (AddPart refuses any
// other), the pizza box and the thanks hidden until the passenger sequence shows them.
void BuildFigure(SceneNode& figure, float toLane, const char* zoneTag, MapMarker::Kind marker, const std::string& look) {
    Animator& animator = figure.AddComponent<Animator>();
    animator.SetBool("receive", false);
    figure.AddComponent<MapMarker>(marker, Vec3{});
    bool woman = look == "woman" || look == "girl";
    Shape& body = AddPart(figure, FigurePart::Body, "body." + look)
                      .AddComponent<Shape>(Shape::Kind::Circle, Vec3{kFigureWidth, 0, kFigureWidth},
                                           woman ? Color{0.85f, 0.3f, 0.55f, 1} : Color{0.25f, 0.45f, 0.8f, 1}, Shape::kFigure);
    body.art = Shape::Art::Figure;
    body.variant = LookIndex(look);
    Shape& head = AddPart(figure, FigurePart::Head, "head")
                      .AddComponent<Shape>(Shape::Kind::Circle, Vec3{kFigureWidth / 2, 0, kFigureWidth / 2},
                                           Color{0.92f, 0.76f, 0.6f, 1}, Shape::kFigure);
    head.art = Shape::Art::Head;
    head.variant = body.variant;
    SceneNode& pizzaBox = AddPart(figure, FigurePart::PizzaBox, "pizzaBox");
    pizzaBox.SetActive(false);
    // The box held out in front, two thirds of the figure's width.
    Shape& box = pizzaBox.AddComponent<Shape>(Shape::Kind::Box, Vec3{kFigureWidth * 2 / 3, 0, kFigureWidth * 2 / 3},
                                              Color{0.95f, 0.9f, 0.8f, 1}, Shape::kFigure);
    box.offset = {0, 0, kFigureWidth * 5 / 9};
    box.art = Shape::Art::PizzaBox;
    AddPart(figure, FigurePart::Phone, "phone");
    AddPart(figure, FigurePart::Thanks, "thanks").SetActive(false);

    bool pickUp = std::string(zoneTag) == "Customer";
    SceneNode& zone = AddPart(figure, FigurePart::Zone, pickUp ? "pickupZone" : "dropoffZone");
    zone.SetTag(zoneTag);
    zone.SetLocalPosition({0, 0, toLane});
    Collider::AddBox(zone, kZoneSize, true);
    Color glow = pickUp ? Color{0.3f, 0.95f, 0.4f, 0.35f} : Color{0.3f, 0.6f, 1, 0.35f};
    Shape& bay = zone.AddComponent<Shape>(Shape::Kind::Box, kZoneSize, glow, Shape::kZone);
    bay.art = Shape::Art::Zone;
    bay.variant = ZoneIcon(pickUp);
    SceneNode& pose = AddPart(zone, ZonePart::ParkingPose, "parkingPose");
    pose.SetLocalEulerAngles({0, 90, 0});  // heading with the traffic, the kerb on the right
    figure.AddComponent<FigureWalk>().boards = pickUp;  // walks to the taxi, or from it
}

// From a figure on the kerb to the centre of the lane in front of it, metres.
float ToLane(const CityPlan& plan) { return 1.5f + (plan.road / 2 - plan.OuterLane()); }

// Templates run during play, long after the plan is gone: they keep only numbers and nodes.
Template Destination(float toLane) {
    return [toLane](SceneNode& root) {
        root.SetName("Destination");
        BuildFigure(root, toLane, "ReachPoint", MapMarker::Kind::DropOff, "waiting");
    };
}

std::vector<Template> Characters(SceneNode& sites, const CityPlan& plan) {
    std::vector<Passenger::Place> destinations;
    for (std::size_t i = 0; i < plan.sites.size(); ++i) {
        const std::string& name = plan.sites[i].name;
        if (!name.starts_with("dropoff.")) continue;
        std::size_t k = static_cast<std::size_t>(std::stoi(name.substr(8)));
        SceneNode* site = sites.Find(name);
        if (site && k >= 1 && k <= plan.places.size()) destinations.push_back({site, plan.places[k - 1].name});
    }
    std::vector<Template> templates;
    for (const char* look : {"woman", "girl", "teen", "man", "oldman", "boy"}) {
        float toLane = ToLane(plan);
        templates.push_back([toLane, destinations, look](SceneNode& root) {
            root.SetName("Customer");
            BuildFigure(root, toLane, "Customer", MapMarker::Kind::PickUp, look);
            Passenger& passenger = root.AddComponent<Passenger>();
            passenger.destinations = destinations;
            passenger.destination = Destination(toLane);
        });
    }
    return templates;
}

SceneNode* Site(SceneNode& sites, const std::string& name) { return sites.Find(name); }

const CityPlan::Spot* PlanSite(const CityPlan& plan, const std::string& name) {
    for (const CityPlan::Spot& s : plan.sites) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// What the HUD calls a mission's stop: the delivery place on that side of the block when there
// is one, else the block side itself ("West side of block C3", columns lettered from the west,
// rows numbered from the north), so that the player can find it on the map.
std::string StopName(const CityPlan& plan, const CityPlan::Spot& site) {
    for (const CityPlan::Spot& place : plan.places) {
        if (place.column == site.column && place.row == site.row && place.side == site.side) return place.name;
    }
    const char* sides[] = {"North", "East", "South", "West", "Middle"};
    return std::string(sides[static_cast<int>(site.side)]) + " side of block " + static_cast<char>('A' + site.column) +
           std::to_string(site.row + 1);
}

void BuildMissions(SceneNode& holder, SceneNode& sites, const CityPlan& plan, std::vector<SceneNode*>& missions) {
    missions.assign(1, nullptr);
    for (int m = 1; m <= kMissions; ++m) {
        std::string prefix = "mission." + std::to_string(m);
        SceneNode& mission = holder.AddChild(prefix);
        SceneNode& start = AddPart(mission, MissionPart::Start, "start");
        if (SceneNode* s = Site(sites, prefix + ".start")) start.SetPositionAndRotation(s->position(), s->rotation());
        for (int k = 1;; ++k) {
            SceneNode* site = Site(sites, prefix + ".stop." + std::to_string(k));
            if (!site) break;
            SceneNode& stop = mission.AddChild("stop." + std::to_string(k));
            stop.SetTag(kMissionStopTag);
            stop.SetPositionAndRotation(site->position(), site->rotation());
            BuildFigure(stop, ToLane(plan), "ReachPoint", MapMarker::Kind::DropOff, k % 2 ? "man" : "woman");
            const CityPlan::Spot* spot = PlanSite(plan, prefix + ".stop." + std::to_string(k));
            if (spot) stop.GetComponent<MapMarker>()->label = StopName(plan, *spot);
            stop.SetActive(k == 1);  // the next stop opens after each drop-off
        }
        mission.SetActive(false);
        missions.push_back(&mission);
    }
}

// A corridor of cones along a path of points (lot-local metres), the goal at its end.
struct Course {
    std::vector<Vec3> path;
    float halfWidth;
};

const Course kCourses[kTests] = {
    {.path = {{0, 0, -24}, {0, 0, 22}}, .halfWidth = 4.4f},                                         // beginner: straight
    {.path = {{-20, 0, -24}, {-20, 0, 10}, {22, 0, 10}}, .halfWidth = 3.9f},                        // advance: one turn
    {.path = {{-22, 0, -24}, {-22, 0, 0}, {2, 0, 0}, {2, 0, 20}, {24, 0, 20}}, .halfWidth = 3.6f},  // pro: three turns
};

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a, ap = p - a;
    float t = std::clamp((ap.x * ab.x + ap.z * ab.z) / (ab.x * ab.x + ab.z * ab.z), 0.0f, 1.0f);
    return Vec3::Distance(p, a + ab * t);
}

void BuildCourse(SceneNode& test, const Course& course) {
    const auto& path = course.path;
    SceneNode& start = AddPart(test, CoursePart::Start, "start");
    Vec3 first = path[1] - path[0];
    start.SetLocalPosition(path[0]);
    start.SetLocalEulerAngles({0, std::atan2(first.x, first.z) * 57.2957795f, 0});
    int cones = 0;
    for (std::size_t s = 0; s + 1 < path.size(); ++s) {
        Vec3 a = path[s], b = path[s + 1], dir = (b - a) * (1 / (b - a).Length());
        Vec3 side{dir.z, 0, -dir.x};
        for (float along = 0; along <= (b - a).Length(); along += 3) {
            for (float sign : {-1.0f, 1.0f}) {
                Vec3 p = a + dir * along + side * (course.halfWidth * sign);
                bool inCorridor = false, byCorner = false;
                for (std::size_t k = 0; k + 1 < path.size(); ++k) {
                    inCorridor = inCorridor || DistanceToSegment(p, path[k], path[k + 1]) < course.halfWidth - 0.2f;
                }
                for (std::size_t k = 1; k + 1 < path.size(); ++k) byCorner = byCorner || Vec3::Distance(p, path[k]) < 10.0f;
                if (inCorridor || byCorner) continue;
                SceneNode& cone = test.AddChild("cone." + std::to_string(cones++));
                cone.SetTag("Hurdles");
                cone.SetLocalPosition(p);
                Collider::AddCircle(cone, 0.35f);
                cone.AddComponent<Shape>(Shape::Kind::Circle, Vec3{0.7f, 0, 0.7f}, Color{1, 0.5f, 0.1f, 1}, Shape::kFigure, 0.8f).art =
                    Shape::Art::Cone;
            }
        }
    }
    Vec3 end = path.back(), last = path.back() - path[path.size() - 2];
    SceneNode& goal = test.AddChild("goal");
    goal.SetTag("ReachPoint");
    goal.SetLocalPosition(end);
    goal.SetLocalEulerAngles({0, std::atan2(last.x, last.z) * 57.2957795f, 0});
    Collider::AddBox(goal, {course.halfWidth * 2 - 1, 2, 5}, true);
    Shape& bay = goal.AddComponent<Shape>(Shape::Kind::Box, Vec3{course.halfWidth * 2 - 1, 0, 5}, Color{1, 0.85f, 0.2f, 0.4f}, Shape::kZone);
    bay.art = Shape::Art::Zone;
    bay.variant = 2;  // the flag at the end of the course
    goal.AddComponent<MapMarker>(MapMarker::Kind::Goal, Vec3{});
    AddPart(goal, ZonePart::ParkingPose, "parkingPose");
    // The line the autopilot drives through the cones.
    CoursePath& line = test.AddComponent<CoursePath>();
    for (Vec3 p : path) line.points.push_back(test.position() + p);
}

void BuildTests(SceneNode& holder, SceneNode& sites, std::vector<SceneNode*>& tests) {
    tests.assign(1, nullptr);
    for (int t = 1; t <= kTests; ++t) {
        SceneNode& test = holder.AddChild("test." + std::to_string(t));
        if (SceneNode* s = Site(sites, "test." + std::to_string(t))) test.SetPosition(s->position());
        BuildCourse(test, kCourses[t - 1]);  // after the test is in place: the course line is in world terms
        test.SetActive(false);
        tests.push_back(&test);
    }
}

}  // namespace

LevelContent BuildLevelContent(SceneNode& root, SceneNode& sites, const CityPlan& plan) {
    LevelContent content;
    content.characters = Characters(sites, plan);
    BuildMissions(root.AddChild("missions"), sites, plan, content.missions);
    BuildTests(root.AddChild("drivingTests"), sites, content.drivingTest);
    return content;
}
