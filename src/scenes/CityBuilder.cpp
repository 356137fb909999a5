#include "scenes/CityBuilder.h"

#include <cmath>

#include "platform/MapMarker.h"
#include "platform/Shape.h"
#include "platform/SceneNode.h"
#include "platform/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/CityPlan.h"
#include "world/AiCarStopScript.h"
#include "world/BrakeLights.h"
#include "world/TrafficBrakeLights.h"

namespace {

// Also passed on as a whole number for the pavement's slabs, so a fraction would be cut off there.
constexpr float kSidewalk = 4;     // metres between kerb and buildings
// Measured along both legs that meet at a corner, so a leg must be longer than twice this, or its
// two points would change places and the route would double back.
constexpr float kCorner = 6;       // metres cut off each corner of a route, so cars turn round it
// Width, height and length: the collider, the drawn car and the position of its brake lights all
// use it.
constexpr Vec3 kTrafficCar{2.0f, 1.5f, 4.4f};

constexpr Color kAsphalt{0.23f, 0.24f, 0.27f, 1}, kLine{0.92f, 0.82f, 0.35f, 1}, kPavement{0.63f, 0.63f, 0.6f, 1},
    kLawn{0.36f, 0.6f, 0.33f, 1}, kLeaves{0.17f, 0.42f, 0.2f, 1}, kLot{0.42f, 0.42f, 0.44f, 1}, kLandmark{0.56f, 0.42f, 0.66f, 1};
// Roofs: warm brick, sand, slate, terracotta, cream.
constexpr Color kRoofs[] = {{0.72f, 0.38f, 0.3f, 1}, {0.82f, 0.7f, 0.5f, 1}, {0.45f, 0.5f, 0.58f, 1}, {0.78f, 0.5f, 0.32f, 1},
                            {0.88f, 0.84f, 0.72f, 1}};
// The traffic's paints; each car takes its model from kTrafficModels (the painter's models, in
// src/frontend/art/CarArt.cpp) so that paints and models mix.
constexpr int kTrafficModels = 6;
// The car loop picks from these with a literal 6, which must change along with the number of
// paints; kRoofs and its 5 are tied in the same way.
constexpr Color kCarPaints[] = {{0.8f, 0.15f, 0.15f, 1}, {0.2f, 0.35f, 0.75f, 1}, {0.92f, 0.92f, 0.94f, 1},
                                {0.2f, 0.55f, 0.35f, 1}, {0.35f, 0.36f, 0.4f, 1}, {0.1f, 0.1f, 0.12f, 1}};

// Hands back the new node, so that a caller can add a component to it or switch it off in the same
// statement.
SceneNode& At(SceneNode& parent, const std::string& name, const CityPlan::Pose& pose) {
    SceneNode& node = parent.AddChild(name);
    node.SetPositionAndRotation(pose.position, pose.rotation);
    return node;
}

// Lays the pavement first and then what the plan's letter for this cell asks for. The building
// count is the caller's and runs on from block to block, which keeps the building names distinct
// across the city.
void BuildBlock(SceneNode& blocks, const CityPlan& plan, int c, int r, int& buildings) {
    Vec3 centre = plan.BlockCentre(c, r);
    float inner = plan.block - plan.road - 2 * kSidewalk;  // the ground inside the sidewalks
    SceneNode& block = blocks.AddChild("block." + std::to_string(c) + "." + std::to_string(r));
    block.SetPosition(centre);
    float kerbToKerb = plan.block - plan.road;
    Shape& pavement = block.AddComponent<Shape>(Shape::Kind::Box, Vec3{kerbToKerb, 0, kerbToKerb}, kPavement, Shape::kGround);
    pavement.art = Shape::Art::Pavement;
    pavement.variant = static_cast<int>(kSidewalk);  // the slabs are laid along the walk
    char kind = plan.BlockAt(c, r);
    switch (kind) {
        case 'B': {
            block.AddComponent<MapMarker>(MapMarker::Kind::Buildings, Vec3{inner, 0, inner});
            // Four buildings, two by two, with 8 metres between them and their outer walls on the
            // sidewalk's edge. With an inner side of 48, size is 20 and offset 14, so a building
            // spans 4 to 24 metres from the block's centre.
            float size = (inner - 8) / 2, offset = size / 2 + 4;
            for (float dx : {-offset, offset}) {
                for (float dz : {-offset, offset}) {
                    // The count goes up here, before the roof is picked, so building.0 takes roof
                    // 1.
                    SceneNode& b = block.AddChild("building." + std::to_string(buildings++));
                    b.SetLocalPosition({dx, 0, dz});
                    // Heights vary from block to block, for the look of the skyline.
                    float height = 12 + static_cast<float>((c * 7 + r * 13 + buildings * 5) % 5) * 6;
                    // Heights are 12 to 36 metres in steps of 6: column 1, row 0 gives 7 % 5 = 2,
                    // hence 24. The collider and the shape share footprint and height, so a car
                    // stops where the wall is drawn.
                    Collider::AddBox(b, {size, height, size});
                    b.AddComponent<Shape>(Shape::Kind::Box, Vec3{size, 0, size}, kRoofs[buildings % 5], Shape::kBuilding, height).art =
                        Shape::Art::Roof;
                }
            }
            break;
        }
        case 'P': {
            block.AddComponent<MapMarker>(MapMarker::Kind::Park, Vec3{inner, 0, inner});
            block.AddChild("lawn").AddComponent<Shape>(Shape::Kind::Box, Vec3{inner, 0, inner}, kLawn, Shape::kGround).art = Shape::Art::Lawn;
            // Fixed offsets from the block's centre that do not scale with the plan: the inner
            // side must be over 44 metres for the outermost trunks to stand on the lawn.
            const Vec3 trees[] = {{-20, 0, -18}, {-6, 0, 20}, {15, 0, -10}, {22, 0, 18}, {-22, 0, 8}, {4, 0, -2}};
            int n = 0;
            for (Vec3 t : trees) {
                SceneNode& tree = block.AddChild("tree." + std::to_string(n++));
                tree.SetLocalPosition(t);
                // Smaller than the drawn crown, so a car can pass under the edge of the leaves.
                Collider::AddCircle(tree, 1.2f);
                Shape& crown = tree.AddComponent<Shape>(Shape::Kind::Circle, Vec3{4, 0, 4}, kLeaves, Shape::kTree, 6);
                crown.art = Shape::Art::Tree;
                // n has already gone up, so the six trees of column 2, row 1 get variants 4 to 9.
                crown.variant = n + c + r;
            }
            break;
        }
        case 'L': {
            // Stays the name when the plan lists no landmark for this cell; if it lists several,
            // the last one wins.
            std::string name = "Landmark";
            for (const auto& l : plan.landmarks) {
                if (l.column == c && l.row == r) name = l.name;
            }
            block.AddComponent<MapMarker>(MapMarker::Kind::Landmark, Vec3{inner, 0, inner}, name);
            SceneNode& b = block.AddChild("landmark");
            // Leaves 6 metres of open ground on each side.
            Collider::AddBox(b, {inner - 12, 40, inner - 12});
            b.AddComponent<Shape>(Shape::Kind::Box, Vec3{inner - 12, 0, inner - 12}, kLandmark, Shape::kBuilding, 40).art = Shape::Art::Roof;
            break;
        }
        // Any letter other than B, P and L ends up here. A lot gets no collider, so it can be
        // driven on.
        default:
            block.AddComponent<MapMarker>(MapMarker::Kind::Lot, Vec3{inner, 0, inner});
            block.AddChild("tarmac").AddComponent<Shape>(Shape::Kind::Box, Vec3{inner, 0, inner}, kLot, Shape::kRoad);
            break;
    }
}

// A street's asphalt and centre line, a piece per block: small shapes draw faster than one long one.
void AddStreetLook(SceneNode& street, const CityPlan& plan, int blocks, float length, bool eastWest) {
    float piece = length / static_cast<float>(blocks);
    for (int k = 0; k < blocks; ++k) {
        SceneNode& part = street.AddChild("piece." + std::to_string(k));
        // The centre of piece k, counted from the street's middle: a length of 100 in 4 pieces
        // gives -37.5, -12.5, 12.5 and 37.5.
        float along = -length / 2 + piece * (static_cast<float>(k) + 0.5f);
        part.SetLocalPosition(eastWest ? Vec3{along, 0, 0} : Vec3{0, 0, along});
        Vec3 size = eastWest ? Vec3{piece, 0, plan.road} : Vec3{plan.road, 0, piece};
        Vec3 line = eastWest ? Vec3{piece, 0, 0.3f} : Vec3{0.3f, 0, piece};
        part.AddComponent<Shape>(Shape::Kind::Box, size, kAsphalt, Shape::kRoad);
        part.AddChild("centreLine").AddComponent<Shape>(Shape::Kind::Box, line, kLine, Shape::kMarking);
    }
}

void BuildStreets(SceneNode& map, const CityPlan& plan) {
    SceneNode& streets = map.AddChild("streets");
    float width = plan.columns * plan.block + plan.road, height = plan.rows * plan.block + plan.road;
    for (int i = 0; i <= plan.columns; ++i) {
        SceneNode& s = streets.AddChild("street.ns." + std::to_string(i));
        s.SetPosition({plan.StreetX(i), 0, 0});
        s.AddComponent<MapMarker>(MapMarker::Kind::Street, Vec3{plan.road, 0, height});
        AddStreetLook(s, plan, plan.rows, height, false);
    }
    for (int j = 0; j <= plan.rows; ++j) {
        SceneNode& s = streets.AddChild("street.ew." + std::to_string(j));
        s.SetPosition({0, 0, plan.StreetZ(j)});
        s.AddComponent<MapMarker>(MapMarker::Kind::Street, Vec3{width, 0, plan.road});
        AddStreetLook(s, plan, plan.columns, width, true);
    }
    // Zebra crossings on every approach to a junction.
    SceneNode& crossings = streets.AddChild("crossings");
    const Color white{0.92f, 0.92f, 0.9f, 1};
    for (int i = 0; i <= plan.columns; ++i) {
        for (int j = 0; j <= plan.rows; ++j) {
            Vec3 centre{plan.StreetX(i), 0, plan.StreetZ(j)};
            float away = plan.road / 2 + 2;  // just outside the junction square
            for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
                Vec3 at = centre + dir * away;
                if (std::abs(at.x) > width / 2 || std::abs(at.z) > height / 2) continue;
                bool acrossX = dir.x != 0;  // the stripes run along the street they cross
                for (int k = -3; k <= 3; ++k) {
                    SceneNode& stripe = crossings.AddChild("stripe");
                    Vec3 offset = acrossX ? Vec3{0, 0, k * 3.0f} : Vec3{k * 3.0f, 0, 0};
                    stripe.SetPosition(at + offset);
                    Vec3 size = acrossX ? Vec3{3.0f, 0, 1.4f} : Vec3{1.4f, 0, 3.0f};
                    stripe.AddComponent<Shape>(Shape::Kind::Box, size, white, Shape::kMarking);
                }
            }
        }
    }

    // Dashed lines between the two lanes of each direction, from junction to junction (clear of
    // the crossings). They are looks only: no collider.
    SceneNode& dashes = streets.AddChild("laneDashes");
    float between = (plan.OuterLane() + plan.InnerLane()) / 2, clear = plan.road / 2 + 5;
    const Color dash{0.9f, 0.9f, 0.88f, 0.85f};
    for (int i = 0; i <= plan.columns; ++i) {
        for (int j = 0; j < plan.rows; ++j) {
            for (float side : {-between, between}) {
                SceneNode& line = dashes.AddChild("dashes");
                line.SetPosition({plan.StreetX(i) + side, 0, (plan.StreetZ(j) + plan.StreetZ(j + 1)) / 2});
                line.AddComponent<Shape>(Shape::Kind::Box, Vec3{0.25f, 0, plan.block - 2 * clear}, dash, Shape::kMarking).art = Shape::Art::Dashes;
            }
        }
    }
    for (int j = 0; j <= plan.rows; ++j) {
        for (int i = 0; i < plan.columns; ++i) {
            for (float side : {-between, between}) {
                SceneNode& line = dashes.AddChild("dashes");
                line.SetPosition({(plan.StreetX(i) + plan.StreetX(i + 1)) / 2, 0, plan.StreetZ(j) + side});
                line.AddComponent<Shape>(Shape::Kind::Box, Vec3{plan.block - 2 * clear, 0, 0.25f}, dash, Shape::kMarking).art = Shape::Art::Dashes;
            }
        }
    }

    // The town's edge: drivers stay inside it. Each wall is drawn whole but stands in physics
    // as a row of boxes of at most kEdgePiece metres: one box the length of the town would have
    // a bounding box that Box2D's broad-phase tree must take into the boxes of the blocks and
    // cars along it, and every car's search for its contacts would descend into them each step.
    const float wall = 2;
    constexpr float kEdgePiece = 42;  // metres
    struct Edge {
        Vec3 at, size;
    };
    for (Edge e : {Edge{{0, 0, height / 2 + wall / 2}, {width, 3, wall}}, Edge{{0, 0, -height / 2 - wall / 2}, {width, 3, wall}},
                   Edge{{width / 2 + wall / 2, 0, 0}, {wall, 3, height}}, Edge{{-width / 2 - wall / 2, 0, 0}, {wall, 3, height}}}) {
        SceneNode& edge = streets.AddChild("edge");
        edge.SetPosition(e.at);
        bool alongX = e.size.x > e.size.z;
        float length = alongX ? e.size.x : e.size.z;
        int pieces = static_cast<int>(std::ceil(length / kEdgePiece));
        float piece = length / static_cast<float>(pieces);
        for (int i = 0; i < pieces; ++i) {
            float offset = -length / 2 + piece * (static_cast<float>(i) + 0.5f);
            Collider::AddBox(edge, alongX ? Vec3{piece, e.size.y, e.size.z} : Vec3{e.size.x, e.size.y, piece}, false,
                             alongX ? Vec3{offset, 0, 0} : Vec3{0, 0, offset});
        }
        edge.AddComponent<Shape>(Shape::Kind::Box, e.size, Color{0.3f, 0.28f, 0.26f, 1}, Shape::kBuilding, 3);
    }
}

// A loop round the blocks of a route, corners cut. Traffic keeps to the right: a loop that
// turns right runs clockwise with its blocks on the right, in the lanes on their side of each
// street; one that turns left runs counter-clockwise in the lanes on the far side (so the loop
// is wider than its blocks by a lane each way: an edge street's outer half has room for it).
WaypointRoute RouteOf(const CityPlan& plan, const CityPlan::Route& r) {
    float d = r.innerLane ? plan.InnerLane() : plan.OuterLane();  // lane centre from the street's centre line
    // The sign alone moves the loop to the other side of the streets. With the west street at -100
    // and d at 3, a loop that turns right drives at -97 and one that turns left at -103.
    float out = r.turnsLeft ? -d : d;  // toward the blocks, for a loop that turns right
    // Street i lies before column i, so the far side of the last column is street column1 + 1;
    // rows work the same way, with z falling from north to south.
    float west = plan.StreetX(r.column0) + out, east = plan.StreetX(r.column1 + 1) - out;
    float north = plan.StreetZ(r.row0) - out, south = plan.StreetZ(r.row1 + 1) + out;
    const Vec3 clockwise[] = {{west, 0, north}, {east, 0, north}, {east, 0, south}, {west, 0, south}};
    const Vec3 counterClockwise[] = {{east, 0, north}, {west, 0, north}, {west, 0, south}, {east, 0, south}};
    const Vec3* corners = r.turnsLeft ? counterClockwise : clockwise;
    WaypointRoute route;
    for (int i = 0; i < 4; ++i) {
        // Adding 3 instead of taking 1 away keeps the index from going negative at the first
        // corner.
        Vec3 corner = corners[i], before = corners[(i + 3) % 4], after = corners[(i + 1) % 4];
        // This out is the leg leaving the corner and hides the lane offset of the same name. Both
        // legs are divided by their length below, so neighbouring corners must not coincide.
        Vec3 in = before - corner, out = after - corner;
        // The corner itself is left out: the point before it and then the point after it go in, in
        // driving order, eight for a loop. For a corner at the origin reached from z = -50 and
        // left toward x = 50, they are z = -6 and x = 6.
        route.points.push_back(corner + in * (kCorner / in.Length()));
        route.points.push_back(corner + out * (kCorner / out.Length()));
    }
    return route;
}

void BuildTraffic(SceneNode& traffic, WaypointSystem& system, const CityPlan& plan) {
    for (int i = 0; i <= plan.columns; ++i) {
        // The junction list has to be complete before the first route is finished against it.
        for (int j = 0; j <= plan.rows; ++j) system.junctions.push_back({{plan.StreetX(i), 0, plan.StreetZ(j)}, plan.road / 2});
    }
    int car = 0;
    for (const CityPlan::Route& r : plan.routes) {
        WaypointRoute route = RouteOf(plan, r);
        route.Finish(system.junctions);
        // The slot the push below will fill. Cars keep this index and not a pointer, since the
        // vector may move its routes as it grows.
        int index = static_cast<int>(system.routes.size());
        // Read before the route is moved into the system, after which the local one can no longer
        // be relied on.
        float length = route.length();
        system.routes.push_back(std::move(route));
        // k restarts with each route and spaces its cars, while car runs on over all routes and
        // gives names, paints, models and speeds. A route with no cars is still stored.
        for (int k = 0; k < r.cars; ++k, ++car) {
            SceneNode& node = traffic.AddChild("trafficCar." + std::to_string(car));
            node.SetTag("Traffic");
            Rigidbody& body = node.AddComponent<Rigidbody>();
            // A kinematic body follows the positions it is given and is not pushed about by
            // collisions.
            body.SetKinematic(true);
            Collider::AddBox(node, kTrafficCar);
            Shape& look = node.AddComponent<Shape>(Shape::Kind::Box, kTrafficCar, kCarPaints[car % 6], Shape::kCar);
            look.art = Shape::Art::Car;
            // Each round of six cars shifts the models by one against the paints: car 0 has paint
            // 0 and model 0, car 6 paint 0 and model 1. The 36 pairs are all used before one
            // repeats.
            look.variant = (car * 7 + car / 6) % kTrafficModels;
            WaypointMover& mover = node.AddComponent<WaypointMover>();
            mover.system = &system;
            mover.route = index;
            // Spreads the cars evenly round the loop: four on 400 metres start at 30, 130, 230 and
            // 330.
            mover.distance = length * (static_cast<float>(k) + 0.3f) / static_cast<float>(r.cars);
            mover.maxSpeed = 8.5f + static_cast<float>(car % 4) * 1.1f;  // some hurry, some dawdle
            node.AddComponent<AiCarStopScript>();
            SceneNode& lamps = node.AddChild("brakeLights");
            // The lamps are 0.2 deep, so a centre 0.1 in from the tail puts their back edge flush
            // with it.
            lamps.SetLocalPosition({0, 0, -kTrafficCar.z / 2 + 0.1f});
            node.AddComponent<TrafficBrakeLights>().lamps = &lamps.AddComponent<Shape>(Shape::Kind::Box, Vec3{1.8f, 0, 0.2f}, BrakeLights::kDark, Shape::kCar);
        }
    }
}

}  // namespace

CityNodes BuildCity(SceneNode& root, const CityPlan& plan, SceneNode& map, SceneNode& traffic,
                    SceneNode& waypointSystem) {
    // Only the three nodes handed in are set here; the others are filled in as they are made
    // below.
    CityNodes nodes{&map, &traffic, &waypointSystem};
    BuildStreets(map, plan);
    SceneNode& blocks = map.AddChild("blocks");
    int buildings = 0;
    for (int r = 0; r < plan.rows; ++r) {
        for (int c = 0; c < plan.columns; ++c) BuildBlock(blocks, plan, c, r, buildings);
    }
    SceneNode& places = map.AddChild("places");
    for (const auto& p : plan.places) {
        // A place is a point with a name, hence the empty size.
        At(places, "place." + p.name, plan.Kerb(p)).AddComponent<MapMarker>(MapMarker::Kind::Place, Vec3{}, p.name);
    }

    nodes.spawnHandler = &root.AddChild("SpawnHandler");
    int n = 0;
    // Customer points stand at the kerb and start inactive; taxi points below lie in a lane and
    // are left active.
    for (const auto& c : plan.customers) At(*nodes.spawnHandler, "customerSpawnPoint." + std::to_string(n++), plan.Kerb(c)).SetActive(false);
    nodes.taxiSpawnPoints = &root.AddChild("taxiSpawnPoints");
    n = 0;
    for (const auto& t : plan.taxis) At(*nodes.taxiSpawnPoints, "taxiSpawnPoint." + std::to_string(n++), plan.Lane(t));
    nodes.sites = &root.AddChild("sites");
    for (const auto& s : plan.sites) {
        // The ending of a site's name decides where it lies, in the lane or at the kerb, so
        // renaming a site can move it.
        bool start = s.name.ends_with(".start");
        At(*nodes.sites, s.name, start ? plan.Lane(s) : plan.Kerb(s));
    }

    // The component is made before the cars, because each mover keeps a pointer to it.
    BuildTraffic(traffic, waypointSystem.AddComponent<WaypointSystem>(), plan);
    return nodes;
}
