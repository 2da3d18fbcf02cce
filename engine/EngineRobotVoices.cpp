// The robot voices stage and the voice operations the engine core calls, not
// yet in place: every voice stays idle and adds nothing to the mix. Replaced
// whole when the robot voice lands.

#include "Engine.h"

namespace Swashels
{
void Engine::renderRobotVoices (int)
{
    voices.robotLeft = nullptr;
    voices.robotRight = nullptr;
}

bool Engine::voiceInUtterance (int) const { return false; }

double Engine::voicePitch (int) const { return 0.0; }

void Engine::voiceGlideTo (int, double) {}

void Engine::voiceRelease (int, int) {}

void Engine::voiceCancel (int) {}

void Engine::voiceDropPending (int) {}
} // namespace Swashels
