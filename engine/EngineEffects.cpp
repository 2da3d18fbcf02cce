// The effects chain of the engine, not yet in place: the buffers pass
// unchanged. Replaced whole when the effects chain lands.

#include "Engine.h"

namespace Swashels
{
void Engine::prepareEffects() {}

void Engine::clearEffects() {}

void Engine::renderEffects (float*, float*, int) {}
} // namespace Swashels
