#pragma once
// BossTheme: the fight's music. While the boss is live and has made its
// entrance, its theme takes over from the run's theme with a short
// crossfade; once the boss is gone (removed at its death) the run's theme
// comes back from its beginning, faded in.
//
// It sits on an object inside the run's music object, so whatever switches
// the run's music off and on (the game over, the continue) does the same to
// the boss theme. Like the run's music it plays on under the pause, and the
// crossfade counts real time; the boss theme follows the run's source's
// mute. A fade moves only the two sources' fade gains, never their volumes,
// so the sound setting (which sets volumes) and a crossfade do not undo each
// other: at rest both gains are 1, and the source not heard is stopped, not muted.
#include "engine/audio/audio_source.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/handle.hpp"

namespace game {

class Megolodn_Mein_Skript;

class BossTheme : public engine::Behaviour {
public:
    HADAL_COMPONENT(BossTheme)
    engine::Handle<engine::AudioSource> runTheme; // the run's music ("AudioMenegerr")
    engine::Handle<engine::GameObject> boss;      // the boss ("Boss"), switched off until its warning
    float fadeSeconds = 1.0f;                     // real seconds each crossfade takes; 0 cuts

    template <class D>
    static void describe(D& d) {
        d.name("BossTheme");
        d.field("runTheme", &BossTheme::runTheme);
        d.field("boss", &BossTheme::boss);
        d.field("fadeSeconds", &BossTheme::fadeSeconds);
    }

    void onStart() override;
    void eachFrame() override;
    // Back on after a game over's continue: the run's source has just started
    // its theme again, so the music is settled where it was heading, at once.
    void liveChanged(bool live) override;

    // 0 while the run's theme plays alone, 1 while the boss theme does; between them during a crossfade.
    float mix() const { return fade_; }

private:
    bool bossHere() const; // live and entered
    void setMix(engine::AudioSource& run, engine::AudioSource& theme, float fade);

    engine::Handle<engine::AudioSource> theme_; // the boss theme: the source on this object
    engine::Handle<Megolodn_Mein_Skript> brain_;
    float fade_ = 0;
    bool ready_ = false; // every reference was found at the start
};

} // namespace game
