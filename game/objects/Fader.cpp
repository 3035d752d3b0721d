#include "game/objects/Fader.h"

#include <utility>

#include "engine/data/FieldVisitor.h"
#include "engine/tween/Tweens.h"

namespace game {

void Fader::Reflect(eng::FieldVisitor& f) { f("faderImage", faderImage); }

void Fader::Awake() { instance = this; }

float Fader::CurrentAlpha() const { return faderImage ? faderImage->color.a : 0.0f; }

void Fader::SetBlack(float alpha) {
    if (faderImage) faderImage->color = eng::Color(0.0f, 0.0f, 0.0f, alpha);
}

void Fader::FadeOut(std::function<void()> onFadeComplete) {
    Fade(CurrentAlpha(), 0.0f, kFadeOutDuration,
         [self = eng::Ref<Fader>(this), onFadeComplete = std::move(onFadeComplete)] {
             if (onFadeComplete) onFadeComplete();
             if (Fader* fader = self.Get(); fader && fader->OnFadeOutComplete) fader->OnFadeOutComplete();
         });
}

void Fader::FadeIn(std::function<void()> onFadeComplete) {
    Fade(CurrentAlpha(), 1.0f, kFadeInDuration,
         [self = eng::Ref<Fader>(this), onFadeComplete = std::move(onFadeComplete)] {
             if (onFadeComplete) onFadeComplete();
             if (Fader* fader = self.Get(); fader && fader->OnFadeInComplete) fader->OnFadeInComplete();
         });
}

void Fader::Fade(float from, float to, float duration, std::function<void()> fadeCompleteAction) {
    // The tween dies with the fader, and its kill callback may then run after the fader's
    // memory is gone: the callbacks reach the fader through a Ref only.
    eng::Ref<Fader> self(this);
    currentFadeTween = eng::DOFloat(from, to, duration,
                                    [self](float alpha) {
                                        if (Fader* fader = self.Get()) fader->SetBlack(alpha);
                                    })
                           .SetEase(eng::Ease::OutSine)
                           .SetLink(this)
                           .OnKill([self, to] {
                               if (Fader* fader = self.Get()) fader->SetBlack(to);
                           })
                           // This fade is over by now. Completing whatever fade is current here
                           // would cut short a newer one started meanwhile: its callbacks early,
                           // and the image left at this fade's alpha.
                           .OnComplete(std::move(fadeCompleteAction));
}

} // namespace game
