// The command-line rules in their Linux form: rejoining split paths, dropping switches, choosing the reader.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace qv::app;

namespace {

// One table entry: the case name gtest shows, the parameters as the shell split them, and the file
// name and kind interpretCommandLine must give back.
struct Row {
  const char* name;
  QStringList parameters;
  QString fileName;
  CommandLineKind kind;
};

// Value-parameterised fixture; each Row becomes its own case, named from Row::name by the
// generator passed last to INSTANTIATE_TEST_SUITE_P.
class CommandLineTable : public ::testing::TestWithParam<Row> {};

// Files that "exist" for the table; everything else is missing.
const QSet<QString> kExisting = {QStringLiteral("/home/u/My Files/letter.qvd"), QStringLiteral("letter.rtf"),
                                 QStringLiteral("notes.txt"), QStringLiteral("REPORT.QVD"),
                                 QStringLiteral("/tmp/a b c.Rtf"), QStringLiteral("/tmp/noext"),
                                 QStringLiteral("/tmp/dir.qvd/readme")};

TEST_P(CommandLineTable, NameAndKind)
{
  const Row& row = GetParam();
  // The existence check handed in answers from kExisting alone, so the result never depends on the
  // real file system; "/nowhere/x.qvd" is absent and must come back Missing.
  const CommandLineRequest r = interpretCommandLine(row.parameters, [](const QString& n) { return kExisting.contains(n); });
  EXPECT_EQ(r.fileName, row.fileName);
  // Compared as int so that a mismatch prints as a number.
  EXPECT_EQ(int(r.kind), int(row.kind));
}

// A switch is dropped only after a first part: {"-p", "letter.rtf"} joins to "-p letter.rtf",
// which is not in kExisting, so Missing; {"/tmp/a", "b", "-x", "c.Rtf"} drops "-x" and joins the
// rest with blanks, and ".Rtf" still counts as RTF, so the extension match ignores case.
INSTANTIATE_TEST_SUITE_P(
    Linux, CommandLineTable,
    ::testing::Values(
        Row{"no_parameters", {}, {}, CommandLineKind::NewDocument},
        Row{"split_path_rejoined", {"/home/u/My", "Files/letter.qvd"}, "/home/u/My Files/letter.qvd", CommandLineKind::OpenNative},
        Row{"switch_after_is_dropped", {"letter.rtf", "-p"}, "letter.rtf", CommandLineKind::OpenRtf},
        Row{"switch_first_is_kept", {"-p", "letter.rtf"}, "-p letter.rtf", CommandLineKind::Missing},
        Row{"other_type_is_untitled", {"notes.txt"}, "notes.txt", CommandLineKind::OtherType},
        Row{"upper_case_extension", {"REPORT.QVD"}, "REPORT.QVD", CommandLineKind::OpenNative},
        Row{"mixed_case_rtf_three_parts", {"/tmp/a", "b", "-x", "c.Rtf"}, "/tmp/a b c.Rtf", CommandLineKind::OpenRtf},
        Row{"no_extension", {"/tmp/noext"}, "/tmp/noext", CommandLineKind::OtherType},
        Row{"extension_of_a_folder_does_not_count", {"/tmp/dir.qvd/readme"}, "/tmp/dir.qvd/readme", CommandLineKind::OtherType},
        Row{"missing_file", {"/nowhere/x.qvd"}, "/nowhere/x.qvd", CommandLineKind::Missing}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(CommandLine, SlashInLaterParameterIsNotASwitchOnLinux)
{
#ifndef Q_OS_WIN
  // A part that contains a slash is still joined as part of the path, not dropped as a switch.
  EXPECT_EQ(commandLineFileName({"/home/u/My", "Files/sub/x.qvd"}), QStringLiteral("/home/u/My Files/sub/x.qvd"));
  EXPECT_FALSE(isSwitch(QStringLiteral("a/b")));
  EXPECT_TRUE(isSwitch(QStringLiteral("--print")));
#else
  // On Windows a leading slash marks a switch.
  EXPECT_TRUE(isSwitch(QStringLiteral("/p")));
#endif
}

TEST(CommandLine, MissingFileMessage)
{
  // The line break comes before " does not exist!", with the blank after it.
  EXPECT_EQ(missingFileMessage(QStringLiteral("x.qvd")), QStringLiteral("File: x.qvd\n does not exist!"));
}

} // namespace
