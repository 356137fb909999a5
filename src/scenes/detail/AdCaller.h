#pragma once

#include "ads/AdsCallerVok.h"

class SceneNode;

// Puts an interstitial request on a screen: each time the screen opens, its AdsCallerVok asks
// for an ad and, when the network can be reached, a "Loading ad..." panel shows for a moment so
// that the player sees why the screen waits.
AdsCallerVok& AddAdCaller(SceneNode& screen, AdLocation location);
