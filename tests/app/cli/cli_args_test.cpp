/*
 * Checks that the shared options are taken out of an argument list with their values, and that a
 * missing or malformed value is refused with an exact message.
 */
#include <gtest/gtest.h>

#include "app/cli_args.h"

namespace {

TEST(CommonOptions, AreTakenOutAndTheRestKeepsItsOrder) {
  std::vector<std::string> args{"--headless", "--save", "/tmp/a.db", "--seed", "42",   "--frames",
                                "5",          "--data", "d",         "--log",  "l.txt"};
  app::CommonOptions options;
  std::string error;
  ASSERT_TRUE(app::TakeCommonOptions(args, options, error)) << error;
  // --frames is not a shared option, so it and its 5 stay behind for the caller.
  EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--frames", "5"}));
  EXPECT_EQ(options.savePath, "/tmp/a.db");
  EXPECT_EQ(options.seed, 42u);
  EXPECT_EQ(options.dataDir, "d");
  EXPECT_EQ(options.logFile, "l.txt");
}

TEST(CommonOptions, RefuseMissingAndMalformedValues) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--save"}, "--save needs a value"},
      {{"--seed", "-3"}, "--seed needs a whole non-negative number, not '-3'"},
      {{"--seed", "12abc"}, "--seed needs a whole non-negative number, not '12abc'"},
  };
  // Each case is copied, because the call takes a list it may change and the table is const.
  for (auto [args, message] : cases) {
    app::CommonOptions options;
    std::string error;
    EXPECT_FALSE(app::TakeCommonOptions(args, options, error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
