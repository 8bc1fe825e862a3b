// The system-information values of the Preferences dialog: parsers of /proc/cpuinfo, os-release and GECOS,
// and the live values of this machine (present or left empty, never a machine identifier).
#include "settings/system_info.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace qv;

namespace {

TEST(SystemInfo, CpuInfo)
{
  // Each row pairs raw cpuinfo text with the model name and vendor expected from it, empty where
  // the text gives none.
  const struct {
    const char* name;
    QByteArray text;
    const char* model;
    const char* vendor;
  } cases[] = {
      {"x86", "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\n"
              "model name\t: Intel(R) Xeon(R) CPU @ 2.00GHz\n\nprocessor\t: 1\nvendor_id\t: Other\n"
              "model name\t: Second\n",
       "Intel(R) Xeon(R) CPU @ 2.00GHz", "GenuineIntel"},
      {"arm-without-names", "processor\t: 0\nBogoMIPS\t: 50.00\nCPU implementer\t: 0x41\n", "", ""},
      {"empty", "", "", ""},
      {"no-colon-lines", "garbage\nmore garbage\n", "", ""},
  };
  // SCOPED_TRACE names the row in any failure inside the loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the first processor block is used: the second block's vendor and name never replace the
    // first, and lines without a colon are ignored.
    const CpuDescription cpu = parseCpuInfo(c.text);
    EXPECT_EQ(cpu.model, c.model);
    EXPECT_EQ(cpu.vendor, c.vendor);
  }
}

TEST(SystemInfo, OsRelease)
{
  // Each row pairs raw os-release text with the pretty name and the product id text expected from
  // it.
  const struct {
    const char* name;
    QByteArray text;
    const char* pretty;
    const char* productId;
  } cases[] = {
      {"debian", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                 "ID=debian\n",
       "Debian GNU/Linux 12 (bookworm)", "debian 12"},
      {"single-quotes-and-escapes", "PRETTY_NAME='My \\\"Distro\\\"'\nID='my'\n# VERSION_ID=1\n", "My \"Distro\"",
       "my"},
      {"rolling-without-version", "PRETTY_NAME=\"Arch Linux\"\nID=arch\n", "Arch Linux", "arch"},
      {"empty", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Values may be in double or single quotes, and a backslash escape inside them yields the
    // escaped character.
    const OsRelease r = parseOsRelease(c.text);
    EXPECT_EQ(r.prettyName, c.pretty);
    // productIdText joins ID and VERSION_ID with a blank, as in "debian 12", and gives ID alone
    // when there is no version. A VERSION_ID on a line starting with # is not read.
    EXPECT_EQ(productIdText(r), c.productId);
  }
}

TEST(SystemInfo, GecosFullName)
{
  // Only the part before the first comma is the full name. A GECOS field without commas is
  // returned whole, and one starting with a comma gives an empty name.
  EXPECT_EQ(fullNameFromGecos("Alice Liddell,Room 1,555-1234,,"), "Alice Liddell");
  EXPECT_EQ(fullNameFromGecos("root"), "root");
  EXPECT_EQ(fullNameFromGecos(",,,"), "");
  EXPECT_EQ(fullNameFromGecos(""), "");
}

TEST(SystemInfo, GatheredValuesOfThisMachine)
{
  // Runs against the real machine, so only properties expected on a Linux host are checked.
  const SystemInfo info = gatherSystemInfo();
  EXPECT_EQ(info.userName, systemUserName());
  EXPECT_FALSE(info.userName.isEmpty());
  EXPECT_TRUE(info.organisation.isEmpty()) << "no such thing on Linux: shown as a dash";
  EXPECT_FALSE(info.processorType.isEmpty()) << "model name or at least the architecture";
  EXPECT_TRUE(info.connection == "Online" || info.connection == "Offline") << info.connection.toStdString();
  // When the machine identifier file is readable and not empty, its text must appear in none of
  // the shown product and owner values.
  QFile machineId("/etc/machine-id");
  if (machineId.open(QIODevice::ReadOnly)) {
    const QString id = QString::fromLatin1(machineId.readAll().trimmed());
    for (const QString& v : {info.productId, info.productName, info.registeredOwner})
      EXPECT_FALSE(!id.isEmpty() && v.contains(id)) << "the machine identifier is never shown";
  }
  // Name and product id are required only where os-release exists to provide them.
  if (QFile::exists("/etc/os-release")) {
    EXPECT_FALSE(info.productName.isEmpty());
    EXPECT_FALSE(info.productId.isEmpty());
  }
}

} // namespace
