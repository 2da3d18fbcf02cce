#pragma once

// An engine fixture for the robot: the dictionary loaded, the robot on with a
// chosen timing, and helpers to read what the robot queued on its voices and
// what it reported.

#include "EngineFixture.h"
#include "PhoneText.h"

#include "engine/speech/LoadWords.h"

#include <string>
#include <vector>

namespace enginetest
{
enum class Timing { onTheBeat, natural, sing, singEarly, arp };

class RobotFixture : public EngineFixture
{
protected:
    static void SetUpTestSuite() { Swashels::speech::loadWords(); }

    // The robot on: `robot` is the character (1..6), `says` 0 Words, 1 Letters, 2 Babble.
    void robot (int character, Timing timing, int says = 0)
    {
        auto& s = settings();
        s.robot = character;
        s.robotSays = says;
        s.robotNatural = timing == Timing::natural;
        s.robotSing = timing == Timing::sing || timing == Timing::singEarly;
        s.robotArp = timing == Timing::arp;
        s.lookaheadMode = timing == Timing::singEarly ? 2 : 1;
    }

    Swashels::speech::Voice& voice (int v) { return engine->robotVoices[(size_t) v]; }

    // The utterance queued last on a voice.
    const Swashels::speech::Voice::Utterance& lastQueued (int v)
    {
        const auto& robot = voice (v);
        EXPECT_GT (robot.pendingCount, 0) << "voice " << v;
        return robot.pending[(size_t) std::max (0, robot.pendingCount - 1)];
    }

    static std::string phonesOf (const Swashels::speech::Voice::Utterance& u)
    {
        return testsupport::phoneText (
            std::vector<Swashels::speech::Token> (u.tokens.begin(), u.tokens.begin() + u.count));
    }

    // Character reports that are neither starts, ends nor cell changes.
    std::vector<Swashels::ReadEvent> reads() const
    {
        return eventsWhere ([] (const Swashels::ReadEvent& e) { return ! e.started && ! e.ended && ! e.changed; });
    }

    // The characters of the reports, as a string (spaces included).
    static std::u32string charactersOf (const std::vector<Swashels::ReadEvent>& events)
    {
        std::u32string s;
        for (const auto& e : events)
            s += e.character;
        return s;
    }

    Swashels::Engine::Reader handMadeReader (int id, int note, double level = 1.0)
    {
        Swashels::Engine::Reader r;
        r.id = id;
        r.note = note;
        r.column = Swashels::Engine::columnOfNote (note, engine->field.cols);
        r.level = level;
        return r;
    }
};
} // namespace enginetest
