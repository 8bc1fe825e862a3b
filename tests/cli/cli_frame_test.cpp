/*
 * Checks the bare command-line frame of quorvale-cli. --help and --version succeed on standard
 * output, while no arguments or an unknown command exit 2 with one prefixed line on standard
 * error.
 */
#include "support/cli_runner.h"

#include <gtest/gtest.h>

using qv::test::runCli;

TEST(CliFrame, HelpAndVersionSucceed)
{
  const auto help = runCli({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith("Usage: quorvale-cli COMMAND")) << help.out.constData();
  const auto version = runCli({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // QV_VERSION_STRING joins the adjacent literals into one string at compile time.
  EXPECT_EQ(version.out, QByteArray("quorvale-cli " QV_VERSION_STRING "\n"));
}

TEST(CliFrame, UsageErrorsExitNonZeroWithOneLine)
{
  for (const QStringList& args : {QStringList{}, QStringList{"no-such-command", "x"}}) {
    const auto r = runCli(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
    EXPECT_TRUE(r.err.startsWith("quorvale-cli: "));
  }
}
