#include "midi/settings_feed/audition_feed.h"

#include "midi/audition.h"
#include "settings/settings.h"

AuditionSettings ReadAuditionSettings() {
    AuditionSettings settings;
    const int kind = Settings::audition_Kind();
    settings.kind = kind == static_cast<int>(AuditionKind::Chord)    ? AuditionKind::Chord
                    : kind == static_cast<int>(AuditionKind::Phrase) ? AuditionKind::Phrase
                                                                     : AuditionKind::Note;
    settings.key = Settings::audition_Key();
    settings.velocity = Settings::audition_Velocity();
    settings.lengthMs = Settings::audition_Length();
    return settings;
}

bool PlayAudition(Audition& audition) {
    return audition.Play(ReadAuditionSettings());
}

void AuditionAfterChange(Audition& audition) {
    if (Settings::audition_PlayOnSelect()) {
        PlayAudition(audition);
    } else {
        audition.Stop();
    }
}
