// Box2D's profiling clock, switched off.
//
// Box2D 2.4.1 times every world step, every island and every phase of the solver on the wall
// clock (`b2Timer`, about 250 reads of gettimeofday a step in the game-play city, some 30 ns
// each: a third of the game-play frame). It uses those figures only to fill its `b2Profile`,
// which no part of the game reads, and Debian builds the library with no switch to leave them
// out. These definitions take the place of the library's own: libbox2d calls its b2Timer members
// through its procedure linkage table, and the dynamic loader binds such calls to the first
// definition in load order, which is this library's, since every program loads the platform
// before libbox2d. Nothing the world computes depends on the clock, so every step gives the same
// bits as before; only the profile reads zero. tests/platform/Box2DClockTest.cpp fails when these
// stop taking effect (a library that binds its calls locally, or a program that loads libbox2d
// first).
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0; }
