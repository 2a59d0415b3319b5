#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/cli_args.h"

namespace app {

/// One play of the game: the store, the world with its systems, the scene data and the frame
/// runner, from the start of the run to its end. The program drives its frames: the desktop's
/// paced loop, or a browser's animation frames.
class GameSession {
 public:
  /// Opens the store, builds the world, loads the scene data and "MainScene", and opens the
  /// window unless headless. `args` are the command-line words left after the common options.
  /// Null with the process exit code in `exitCode` (and a message on stderr) on failure.
  static std::unique_ptr<GameSession> Start(const char* argv0, const CommonOptions& common,
                                            const std::vector<std::string>& args, int& exitCode);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  /// One frame; false once the run is over.
  bool Frame();
  /// Holds the game still (a hidden page) or lets it go on.
  void SetPaused(bool paused);
  /// No window: frames of 1/60 s as fast as they come.
  bool Headless() const;
  /// Writes every change to the save now.
  void Flush();
  /// Ends the run and writes what is left to the save. Returns the process exit code.
  int Stop();
  /// Runs the frames to the end with the desktop's loop, then stops.
  int RunToEnd();

 private:
  struct Parts;
  explicit GameSession(std::unique_ptr<Parts> parts);
  /// Lets go of the world, writes the save and says what it could not keep.
  int Finish(int exitCode);
  std::unique_ptr<Parts> parts_;
};

/// Plays the game to the end: GameSession::Start, its frames, then Stop.
int RunGame(const char* argv0, const CommonOptions& common, const std::vector<std::string>& args);

/// `check-data [DIR]`: validates the data folder (DIR, or the one the game would use).
int RunCheckDataCommand(const char* argv0, const CommonOptions& common,
                        const std::vector<std::string>& args);

}  // namespace app
