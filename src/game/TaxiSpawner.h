#pragma once

// The part of the spawn handler that the game-play controller calls when the phone call ends:
// it places the player's taxi. The city's spawn handler implements it.
class TaxiSpawner {
public:
    virtual ~TaxiSpawner() = default;
    virtual void SpawnTaxi() = 0;
};
