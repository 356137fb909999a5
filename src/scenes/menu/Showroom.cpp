#include <string>

#include "menus/CameraFitsCanvas.h"
#include "menus/CarSelectionScript.h"
#include "menus/InUseMark.h"
#include "menus/MainMenuScript.h"
#include "platform/AudioSystem.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Shape.h"
#include "scenes/TaxiFleet.h"
#include "scenes/menu/MenuLayout.h"
#include "scenes/menu/MenuPanels.h"
#include "world/CameraFollowPlayer.h"

namespace palette = ui::palette;

namespace menu {

namespace {

// Metres between the showroom's bays: wide enough that the next turntable lies wholly off
// screen even in a 21:9 window, so that no turntable shows cut at the edge.
constexpr float kBaySpacing = 34;
// How fast a car on show turns on its turntable, degrees a second of game time.
constexpr float kTurntableDegreesPerSecond = 18;
// The camera's height in metres: the turntable (8.1 m across) then fills about 250 of the 720
// lines, the free band between the car's name and the buy button (higher in a window narrower
// than the canvas, CameraFitsCanvas).
constexpr float kCameraHeight = 13;

// The showroom floor: one lit bay per car along x, a viewpoint over each, and the camera. The
// floor is all there is, reaching past the view on every side, so that whatever the window's
// shape, the view round the canvas (the bars of a 4:3 window) shows the same plain floor.
CameraFollowPlayer& BuildShowroomWorld(SceneNode& root, CarSelectionScript& s) {
    SceneNode& showroom = root.AddChild("showroom");
    float length = kBaySpacing * kCarCount;
    SceneNode& floor = showroom.AddChild("floor");
    floor.SetLocalPosition({length / 2 - kBaySpacing / 2, 0, 0});
    floor.AddComponent<Shape>(Shape::Kind::Box, Vec3{length + 40, 0, 60}, Color{0.2f, 0.21f, 0.24f, 1}, Shape::kGround);

    SceneNode& cars = showroom.AddChild("allCars");
    s.allCars = &cars;
    SceneNode& viewpoints = showroom.AddChild("Cameraposition");
    for (int n = 1; n <= kCarCount; ++n) {
        Vec3 bay{(n - 1) * kBaySpacing, 0, 0};
        SceneNode& turntable = showroom.AddChild("turntable." + std::to_string(n));
        turntable.SetLocalPosition(bay);
        turntable.AddComponent<Shape>(Shape::Kind::Circle, Vec3{7.5f, 0, 7.5f}, Color{0.32f, 0.33f, 0.37f, 1}, Shape::kRoad);
        SceneNode& ring = turntable.AddChild("ring");
        ring.AddComponent<Shape>(Shape::Kind::Circle, Vec3{8.1f, 0, 8.1f}, palette::kTaxiYellow, Shape::kGround);

        SceneNode& car = cars.AddChild("Car." + std::to_string(n));
        car.SetLocalPosition(bay);
        AddCarLook(car, n);
        car.engine().tweens().Spin(car, kTurntableDegreesPerSecond);

        SceneNode& viewpoint = viewpoints.AddChild("viewpoint." + std::to_string(n));
        // A little south of the car, so that it shows just above the middle of the screen: in the
        // free band between the car's name (down to line 205) and the price bar (from line 495).
        viewpoint.SetLocalPosition(bay + Vec3{0, 0, -0.3f});
        s.Cameraposition.push_back(&viewpoint);
    }

    SceneNode& cameraNode = root.AddChild("ShowroomCamera");
    cameraNode.SetTag(Camera::kMainCameraTag);
    cameraNode.SetPosition(s.Cameraposition[0]->position());
    cameraNode.AddComponent<Camera>().height = kCameraHeight;
    cameraNode.AddComponent<CameraFitsCanvas>().height = kCameraHeight;
    CameraFollowPlayer& follow = cameraNode.AddComponent<CameraFollowPlayer>();
    follow.target = s.Cameraposition[0];
    return follow;
}

void BuildShowroomPanel(SceneNode& panel, CarSelectionScript& s) {
    auto Node = [](Button& button) { return &button.node(); };
    ui::Label(panel, "title", "Showroom", {kTop, {0, 130}, {600, 70}}, ui::type::kTitle, palette::kTaxiYellow);
    // The name plate: the car on show's name and top speed.
    Text* plate = ui::Label(panel, "carName", "", {kTop, {0, 185}, {800, 40}}, 28).GetComponent<Text>();
    s.carShown.Subscribe([plate](int car) { plate->text = car ? CarDescription(car) : ""; });
    s.previousButton = Node(ui::MakeButton(panel, "btn.PreviousCar", "<", {kLeft, {90, 0}, {110, 160}}, nullptr));
    s.nextButton = Node(ui::MakeButton(panel, "btn.NextCar", ">", {kRight, {-90, 0}, {110, 160}}, nullptr));
    Button& back = ui::MakeButton(panel, "btn.BackToMM", "Menu", {kBottomLeft, {120, -60}, {180, 64}}, nullptr, palette::kQuiet);
    ui::AddIcon(back, ui::glyph::kBack);
    s.backButton = Node(back);

    SceneNode& price = ui::Panel(panel, "priceBar", {kBottom, {0, -195}, {260, 60}}, palette::kPanel);
    ui::Label(price, "price", "0", {kCentre, {20, 0}, {180, 50}}, ui::type::kHeading, palette::kTaxiYellow);  // child 0
    ui::Label(price, "icon", "$", {kCentre, {-95, 0}, {40, 50}}, ui::type::kHeading, palette::kTaxiYellow);
    s.priceBar = &price;
    s.purchaseButton = Node(ui::MakeButton(panel, "btn.PurchaseCar", "Buy", {kBottom, {0, -110}, {260, 76}}, nullptr));
    s.selectButton =
        Node(ui::MakeButton(panel, "btn.SelectCar", "Select", {kBottom, {0, -110}, {260, 76}}, nullptr, palette::kGood));

    SceneNode& result = ui::Panel(panel, "purchasePannel", {kCentre, {0, 0}, {560, 260}}, palette::kCard);  // opaque over the car
    ui::Label(result, "bought", "It's yours! Press Select to drive it.", {kCentre, {0, -40}, {500, 60}}, 28, palette::kGood);
    ui::Label(result, "short", "Not enough coins for this car yet.", {kCentre, {0, -40}, {500, 60}}, 28, palette::kBad);
    // The panel leaves the showroom's buttons in reach round it: the keys' highlight goes to its
    // OK as it shows, and Escape closes it as a card.
    Button& ok = ui::MakeButton(result, "btn.ClosePurchasePannel", "OK", {kBottom, {0, -55}, {200, 64}}, [&s] { s.ClosePurchasePannel(); });
    ok.role = ButtonRole::CloseCard;
    ok.mainAction = true;
    result.SetActive(false);
    s.purchasePannel = &result;

    // The car already in use says so where Select would be: a quiet plate over the button, a
    // later sibling so that it takes the taps (a child would pass them on to the button).
    SceneNode& inUse = ui::Panel(panel, "inUse", {kBottom, {0, -110}, {260, 76}}, palette::kInset);
    ui::Label(inUse, "caption", std::string(ui::glyph::kCheck) + "  In use", {kCentre, {0, 0}, {240, 60}}, ui::type::kBody,
              palette::kGood);
    inUse.SetActive(false);
    InUseMark& mark = s.selectButton->AddComponent<InUseMark>();
    mark.showroom = &s;
    mark.mark = &inUse;
}

}  // namespace

CarSelectionScript& BuildShowroom(SceneNode& root, SceneNode& canvas, MainMenuScript& menu) {
    SceneNode& panel = FullPanel(canvas, "selectionPannel", false);
    menu.selectionPannel = &panel;
    CarSelectionScript& s = panel.AddComponent<CarSelectionScript>();
    s.buttonclicksound = panel.engine().audio().LoadClip("sounds/button_click.ogg");
    s._LSSobject = menu._LSSobject;
    s.cam = &BuildShowroomWorld(root, s);
    BuildShowroomPanel(panel, s);
    return s;
}

}  // namespace menu
