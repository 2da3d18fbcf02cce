#pragma once

// PLACEHOLDER owned by the effects-chain work: the engine declares members of
// these types (eq, eqGains, tone, echoFilter, echoLines) and calls
// Engine::prepareEffects, Engine::clearEffects and Engine::renderEffects,
// which engine/EngineEffects.cpp defines.

namespace Swashels
{
struct Equaliser {};
struct EqualiserGains {};
struct ToneFilter {};
struct EchoFilter {};
struct EchoLines {};
} // namespace Swashels
