// The SDL2_mixer backend: SDL2_mixer opens the device and calls our hook for every block;
// the hook mixes the 20 effect channels and the music channels itself (VoiceMixer), so the
// whole mix passes one limiter before it reaches the device, and clips play from their
// mono samples without a converted copy each. The game thread and the device's thread meet
// under one mutex.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/synthesizer.h"
#include "engine/audio/voice_mixer.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

class SdlMixerBackend : public AudioBackend {
 public:
  ~SdlMixerBackend() override {
    if (opened_) {
      Mix_HookMusic(nullptr, nullptr);
      Mix_CloseAudio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("SDL audio could not start: ") + SDL_GetError();
      return false;
    }
    // No format change allowed: SDL converts to the device, so the hook always writes
    // signed 16-bit stereo at the clips' own rate.
    if (Mix_OpenAudioDevice(AUDIO_SAMPLE_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      error = std::string("the audio device could not be opened: ") + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    opened_ = true;
    Mix_HookMusic(&SdlMixerBackend::Fill, this);
    return true;
  }

  std::string_view Name() const override { return "sdl2_mixer"; }

  void Play(int channel, const ClipPtr& clip, bool loop, float volume) override {
    if (clip) {
      clip->Samples();  // made here, not on the device's thread
    }
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Play(channel, clip, loop, volume);
  }

  void Stop(int channel) override {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Stop(channel);
  }

  void SetVolume(int channel, float volume) override {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.SetVolume(channel, volume);
  }

  bool IsPlaying(int channel) const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return mixer_.IsPlaying(channel);
  }

  // The mixer keeps its own time on the audio thread, so there is nothing to step.
  void Advance(float) override {}

 private:
  static void Fill(void* self, Uint8* stream, int bytes) {
    static_cast<SdlMixerBackend*>(self)->FillStereo(stream, bytes);
  }

  void FillStereo(Uint8* stream, int bytes) {
    const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(Sint16));
    if (mono_.size() < frames) {
      mono_.resize(frames);  // once, at the first block: the device's block size is fixed
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      mixer_.Mix(mono_.data(), frames);
    }
    auto* out = reinterpret_cast<Sint16*>(stream);
    for (std::size_t i = 0; i < frames; ++i) {
      const auto sample = static_cast<Sint16>(std::lround(mono_[i] * 32767.0f));
      out[2 * i] = out[2 * i + 1] = sample;
    }
  }

  bool opened_ = false;
  mutable std::mutex mutex_;
  VoiceMixer mixer_;
  std::vector<float> mono_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error) {
  auto backend = std::make_unique<SdlMixerBackend>();
  if (!backend->Open(error)) {
    return nullptr;
  }
  return backend;
}

// Never returns null: headless runs, SDL's dummy driver and a device that fails to open all end in
// the silent backend, so callers need no special case for a machine without sound.
std::unique_ptr<AudioBackend> CreateAudioBackend(const AudioBackendOptions& options) {
  if (options.headless) {
    return std::make_unique<SilentAudioBackend>();
  }
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && std::strcmp(driver, "dummy") == 0) {
    return std::make_unique<SilentAudioBackend>();
  }
  std::string error;
  if (auto backend = OpenSdlMixerBackend(error)) {
    return backend;
  }
  LogWarning("audio: " + error + "; playing silently");
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
