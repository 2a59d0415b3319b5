/*
 * Shares the backend's fixed channels among sources by means of one slot table, which records the
 * source last started on each channel and the order of the starts. Play chooses a channel and
 * writes its slot; Stop, SetVolume and IsPlaying find the slot by source id and pass the channel
 * on to the backend. A slot keeps its source when a sound ends by itself, so the backend is asked
 * whether a channel still sounds.
 */
#include "engine/audio/audio_channels.h"

namespace engine {

int AudioChannels::ChannelOf(std::uint64_t source) const {
  // Zero marks an empty slot, so a search for it would match the first unused channel.
  if (source == 0) {
    return -1;
  }
  for (int c = 0; c < AUDIO_CHANNEL_COUNT; ++c) {
    if (slots_[static_cast<std::size_t>(c)].source == source) {
      return c;
    }
  }
  return -1;
}

std::uint64_t AudioChannels::SourceOn(int channel) const {
  if (channel < 0 || channel >= AUDIO_CHANNEL_COUNT) {
    return 0;
  }
  const Slot& slot = slots_[static_cast<std::size_t>(channel)];
  return backend_.IsPlaying(channel) ? slot.source : 0;
}

int AudioChannels::Play(std::uint64_t source, const ClipPtr& clip, bool loop, float volume,
                        bool music) {
  if (source == 0 || !clip) {
    return -1;
  }
  int channel = ChannelOf(source);
  const bool wrongKind = channel >= 0 && (channel >= AUDIO_MUSIC_CHANNEL) != music;
  if (wrongKind) {  // the source switched between music and effects
    backend_.Stop(channel);
    slots_[static_cast<std::size_t>(channel)].source = 0;
    channel = -1;
  }
  const int first = music ? AUDIO_MUSIC_CHANNEL : 0;
  const int end = music ? AUDIO_CHANNEL_COUNT : AUDIO_EFFECT_CHANNELS;
  if (channel < 0) {
    for (int c = first; c < end && channel < 0; ++c) {
      const Slot& slot = slots_[static_cast<std::size_t>(c)];
      if (slot.source == 0 || !backend_.IsPlaying(c)) {
        channel = c;
      }
    }
  }
  // Every channel of this kind is sounding, so the smallest startOrder gives way: with orders 7, 5
  // and 9 the second is taken. Overwriting its slot makes later calls for the old source find
  // nothing.
  if (channel < 0) {
    channel = first;
    for (int c = first + 1; c < end; ++c) {
      if (slots_[static_cast<std::size_t>(c)].startOrder <
          slots_[static_cast<std::size_t>(channel)].startOrder) {
        channel = c;
      }
    }
  }
  Slot& slot = slots_[static_cast<std::size_t>(channel)];
  slot.source = source;
  slot.startOrder = ++playCounter_;
  backend_.Play(channel, clip, loop, volume);
  return channel;
}

void AudioChannels::Stop(std::uint64_t source) {
  const int channel = ChannelOf(source);
  if (channel < 0) {
    return;
  }
  backend_.Stop(channel);
  slots_[static_cast<std::size_t>(channel)].source = 0;
}

void AudioChannels::SetVolume(std::uint64_t source, float volume) {
  const int channel = ChannelOf(source);
  if (channel >= 0) {
    backend_.SetVolume(channel, volume);
  }
}

bool AudioChannels::IsPlaying(std::uint64_t source) const {
  const int channel = ChannelOf(source);
  return channel >= 0 && backend_.IsPlaying(channel);
}

}  // namespace engine
