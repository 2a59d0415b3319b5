#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/object/component.h"

namespace engine {

class AudioSystem;

/// Plays one clip at a time through the world's AudioSystem. The clip is named in scene
/// data (`clip`, looked up in the system's clip library) or set from code. Muting is a
/// flag apart from the volume, so unmuting restores the last volume. A source stops when it
/// is deactivated or destroyed.
class AudioSource : public Component {
  SCRAPLINE_COMPONENT(AudioSource)

 public:
  std::string clip;     ///< name of the clip in the library
  float volume = 1.0f;  ///< 0..1
  bool mute = false;
  bool loop = false;
  bool playOnActivate = false;  ///< starts playing each time it becomes active
  bool music = false;           ///< plays on the music channel instead of an effect channel

  void DeclareFields(FieldList& f) override;

  /// Plays the clip from its first sample, cutting off this source's own sound.
  void Play();
  void Stop();
  bool IsPlaying() const;

  /// Sets the clip played by the next Play (the name follows the clip).
  void SetClip(ClipPtr newClip);
  /// The clip the next Play uses: the one set from code, else `clip` from the library.
  ClipPtr Clip() const;

  float Volume() const { return volume; }
  /// Clamped to 0..1; a sounding clip changes at once.
  void SetVolume(float value);
  /// A factor 0..1 under the volume, for fades made by code; never stored, starts at 1.
  float Fade() const { return fade_; }
  /// Clamped to 0..1; a sounding clip changes at once.
  void SetFade(float value);
  bool IsMuted() const { return mute; }
  void SetMute(bool muted);
  bool IsLooping() const { return loop; }
  void SetLoop(bool looping) { loop = looping; }

  /// The level the mixer gets: 0 while muted, else the volume times the fade.
  float EffectiveVolume() const;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  AudioSystem* System() const;
  void ApplyVolume();

  ClipPtr clipFromCode_;
  float fade_ = 1.0f;
};

}  // namespace engine
