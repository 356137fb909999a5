#pragma once

#include <array>
#include <cstddef>

#include "world/ModelPart.h"

// The player's vehicle as the passenger sequences see it. The vehicle's root holds the model as
// its first child; the model's children are the parts below, in this order, which the game's
// rules fix: boarding hides the closed doors and shows the open ones, alighting empties the
// passenger's seat and swaps the closed rear door for the open one, and each puts them back when
// the passenger is in or out.

enum class VehiclePart : std::size_t { Model, Count };

enum class TaxiPart : std::size_t {
    DoorClosedLeft,   // hidden while a passenger boards
    DoorClosedRight,  // hidden while a passenger boards
    DoorOpenLeft,     // shown while a passenger boards
    DoorOpenRight,    // shown while a passenger boards
    PassengerSeat,    // hidden while a passenger alights
    Body,
    Windows,
    RoofSign,
    Headlights,
    Taillights,
    PizzaBox,
    RearDoorClosed,  // hidden while a passenger alights
    RearDoorOpen,    // shown while a passenger alights
    Count
};

// The node names of the model's parts, in the parts' order; scripts and tests find them by these.
inline constexpr std::array<const char*, PartCount<TaxiPart>()> kTaxiPartNames = {
    "doorClosedLeft", "doorClosedRight", "doorOpenLeft", "doorOpenRight", "passengerSeat",
    "body",           "windows",         "roofSign",     "headlights",    "taillights",
    "pizzaBox",       "rearDoorClosed",  "rearDoorOpen"};

// The numbers the sequences switch are the rules', whatever else the model gains.
static_assert(PartIndex(VehiclePart::Model) == 0);
static_assert(PartIndex(TaxiPart::DoorClosedLeft) == 0 && PartIndex(TaxiPart::DoorClosedRight) == 1);
static_assert(PartIndex(TaxiPart::DoorOpenLeft) == 2 && PartIndex(TaxiPart::DoorOpenRight) == 3);
static_assert(PartIndex(TaxiPart::PassengerSeat) == 4);
static_assert(PartIndex(TaxiPart::RearDoorClosed) == 11 && PartIndex(TaxiPart::RearDoorOpen) == 12);
static_assert(PartCount<TaxiPart>() >= 13, "the alighting sequence switches the model's child 12");
