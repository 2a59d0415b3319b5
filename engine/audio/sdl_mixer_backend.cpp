// The SDL2_mixer backend: 20 effect channels plus one reserved for music. Clips are
// converted once to the device format and handed to the mixer with Mix_QuickLoad_RAW;
// the converted buffers live here until the backend closes.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/synthesizer.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// SDL_mixer reads channel -1 as every channel in its halt and volume calls, so a stray negative
// number has to be turned away before it gets there.
bool InRange(int channel) {
  return channel >= 0 && channel < AUDIO_CHANNEL_COUNT;
}

// Scales 0..1 to the mixer's integer range, so 0.5 gives half of MIX_MAX_VOLUME. The clamp matters
// below zero as well, because Mix_Volume takes a negative volume as a query and would leave the
// old level in place.
int MixVolume(float volume) {
  if (!std::isfinite(volume)) {
    return 0;
  }
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlMixerBackend : public AudioBackend {
 public:
  ~SdlMixerBackend() override {
    // The mixer reads the sample buffers from its audio thread, so playback stops before any chunk
    // is released.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_) {
      // Frees only the Mix_Chunk itself. Mix_QuickLoad_RAW leaves the sample memory with the
      // caller, and the pcm vectors release it when chunks_ is destroyed after this body.
      Mix_FreeChunk(chunk.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("SDL audio could not start: ") + SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(AUDIO_SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0) {
      error = std::string("the audio device could not be opened: ") + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // The device may have been opened with other settings than those asked for. ChunkFor converts
    // to the values read here, so they must be in place before the first Play.
    Mix_QuerySpec(&frequency_, &format_, &channelsOut_);
    Mix_AllocateChannels(AUDIO_CHANNEL_COUNT);
    // Only explicit channel numbers are used, so nothing else may grab the music channel.
    Mix_ReserveChannels(AUDIO_CHANNEL_COUNT);
    return true;
  }

  std::string_view Name() const override { return "sdl2_mixer"; }

  void Play(int channel, const ClipPtr& clip, bool loop, float volume) override {
    if (!InRange(channel) || !clip || clip->Samples().empty()) {
      return;
    }
    // Looked up before the halt below, so a clip that cannot be converted leaves the channel's
    // current sound running.
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (!chunk) {
      return;
    }
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume));
    // A loop count of -1 repeats without end; 0 plays the clip once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
      LogWarning("audio: could not play " + clip->Name() + ": " + Mix_GetError());
    }
  }

  void Stop(int channel) override {
    if (InRange(channel)) {
      Mix_HaltChannel(channel);
    }
  }

  void SetVolume(int channel, float volume) override {
    if (InRange(channel)) {
      Mix_Volume(channel, MixVolume(volume));
    }
  }

  bool IsPlaying(int channel) const override {
    return InRange(channel) && Mix_Playing(channel) != 0;
  }

  // The mixer keeps its own time on the audio thread, so there is nothing to step.
  void Advance(float) override {}

 private:
  // Ties a mixer chunk to the bytes it points into. pcm must stay alive and unresized for as long
  // as chunk is in use.
  struct Chunk {
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  // Converts a clip the first time it is played and finds it by id afterwards, so an id must keep
  // standing for the same samples. A failure is not remembered: the next Play tries again and may
  // warn again.
  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    auto found = chunks_.find(clip.Id());
    if (found != chunks_.end()) {
      return found->second.chunk;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AUDIO_SAMPLE_RATE, format_,
                          static_cast<Uint8>(channelsOut_), frequency_) < 0) {
      LogWarning("audio: cannot convert " + clip.Name() + ": " + SDL_GetError());
      return nullptr;
    }
    const auto bytes = static_cast<int>(clip.Samples().size() * sizeof(std::int16_t));
    Chunk entry;
    // SDL_ConvertAudio works in place, so the buffer needs room for its largest intermediate size,
    // not just the input. One second of mono is 88200 bytes and becomes 176400 as 16-bit stereo at
    // the same rate.
    entry.pcm.resize(static_cast<std::size_t>(bytes) *
                     static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(entry.pcm.data(), clip.Samples().data(), static_cast<std::size_t>(bytes));
    cvt.len = bytes;
    cvt.buf = entry.pcm.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
      LogWarning("audio: cannot convert " + clip.Name() + ": " + SDL_GetError());
      return nullptr;
    }
    const int length = cvt.needed ? cvt.len_cvt : bytes;
    // Cut to the real length before the chunk takes the pointer, since growing the vector later
    // could move the samples.
    entry.pcm.resize(static_cast<std::size_t>(length));
    entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(length));
    if (!entry.chunk) {
      return nullptr;
    }
    // The vector's buffer does not move when the entry moves into the map.
    return chunks_.emplace(clip.Id(), std::move(entry)).first->second.chunk;
  }

  int frequency_ = AUDIO_SAMPLE_RATE;
  Uint16 format_ = AUDIO_S16SYS;
  int channelsOut_ = 2;
  std::unordered_map<std::uint64_t, Chunk> chunks_;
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
