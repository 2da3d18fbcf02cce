// Robot scheduling of the engine, not yet in place: no units exist, so the
// robot never takes a step, sings or runs its arpeggio. Replaced whole when the
// robot scheduling lands.

#include "Engine.h"

namespace Swashels
{
int Engine::unitCount() const { return 0; }

Engine::Unit Engine::unitAt (int) const { return {}; }

void Engine::singUnit (Reader&, int, int, double, bool, bool, bool) {}

void Engine::printUnit (const Unit&, int, int, double, int, int, int64_t) {}

int Engine::robotTakes (Reader&, int, char32_t, int, double, double, int, int&, bool) { return 0; }

void Engine::runArp (const Stretch&) {}

void Engine::robotLookAhead (const Stretch&) {}

void Engine::startSinging (Reader&) {}

void Engine::glideArp (Reader&) {}
} // namespace Swashels
