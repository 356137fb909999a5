/*
 * Passes the arguments and standard streams to RunGame, whose result becomes the exit status.
 */
#include <iostream>

#include "app/Game.h"

int main(int argc, char** argv) { return RunGame(argc, argv, std::cout, std::cerr); }
