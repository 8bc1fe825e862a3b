// The two worked examples: written byte for byte, committed as fixtures, read back to the same model.
#include "nativeformat/native_format.h"
#include "support/little_endian.h"
#include "support/scoped_config_home.h"
#include "tests/nativeformat/native_test_util.h"
#include "tests/nativeformat/sample_documents.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// The document-level records both examples share (example style sheet, default layout, no background).
QByteArray documentRecords()
{
  // The text-style table is assembled from length-prefixed names and values. The size check below
  // pins it at 60 bytes, the same length as its hex copy in ConvertRewritesWithTheProgramOptions.
  QByteArray text = QByteArray("\x0E\x01", 2) + shortString("StyleName") + "\x06" + shortString("Normal")
                    + shortString("FontName") + "\x06" + shortString("Arial") + shortString("JumpCursor") + "\x07"
                    + shortString("crDefault") + QByteArray("\0\0", 2);
  QByteArray para = QByteArray("\x0E\x01", 2) + shortString("StyleName") + "\x06" + shortString("Left")
                    + shortString("Tabs") + QByteArray("\x0E\0\0\0", 4);
  // Eight little-endian 32-bit values make 32 bytes, and one trailing byte makes the 33 checked
  // below. The reader tests place the eighth value in maxTextWidth, which is why dump reports 698.
  QByteArray layout = le32({0, 25, 5, 5, 5, 10, 698, 698})
                      + QByteArray(1, '\0');
  // The size checks fail here, on one small block, when shortString or le32 changes, instead of
  // only as a whole-file mismatch later.
  EXPECT_EQ(text.size(), 60);
  EXPECT_EQ(para.size(), 27);
  EXPECT_EQ(layout.size(), 33);
  // Header lines and blocks must appear in exactly this order, because IsWrittenByteForByte
  // compares whole byte arrays.
  return lines({"-8 1 3", "-7 0 -1 0 0 0 0 536870911", "-9 2 0 0 2 0 1", "RVStyle1"}) + block(text)
         + lines({"-9 2 0 0 2 0 2", "RVStyle1"}) + block(para) + lines({"-9 2 0 0 2 0 4", "RVStyle1"})
         + block(QByteArray("\x0E\x00", 2)) + lines({"-9 2 0 0 2 0 3", ""}) + block(layout);
}

// The hello example is the shared document records followed by a single text record holding
// "Hello".
QByteArray helloExpected()
{
  return documentRecords() + lines({"0 1 0 0 0 0", "Hello"});
}

QByteArray seeHiExpected(const QByteArray& jpeg)
{
  // The cell is a complete nested stream of 25 bytes. Its size is written as the le32 prefix of
  // C.Data, so the two must agree.
  const QByteArray cell = lines({"-8 1 3", "0 1 0 0 0 0", "Hi"});
  EXPECT_EQ(cell.size(), 25);
  const QByteArray sep = shortString("T.TextRowSeparator") + "\x06\x02\r\n";
  // The table object embeds the cell stream after its four-byte length and adds fixed framing, for
  // 119 bytes in all.
  const QByteArray object = "TPF0" + shortString("TRVTableSW") + QByteArray(1, '\0') + sep
                            + shortString("T.TextColSeparator") + "\x06\x02\r\n" + shortString("C")
                            + QByteArray("\x02\x01\x02\x01\x01", 5) + QByteArray("\x02\x01\x02\x01", 4)
                            + shortString("TD") + QByteArray(1, '\0') + shortString("C.Data") + "\x0A" + le32({25})
                            + cell + QByteArray("\0\0\0\0\0", 5);
  EXPECT_EQ(object.size(), 119);
  // The picture block carries the JPEG fixture unchanged, so these expected bytes are rebuilt from
  // tiny.jpg rather than stored.
  return documentRecords() + lines({"0 1 0 0 0 0", "See ", "-3 3 -1 1 2 0 0", "", "TJPEGImage"}) + block(jpeg)
         + lines({"-60 3 0 0 2 0 ", "", "1"}) + block(object) + lines({"0 1 0 0 0 0", ""});
}

struct ExampleCase {
  const char* name;
  const char* fixture;
};

// build and expected choose by name, so any name other than "hello" selects the see-hi case.
class WorkedExample : public ::testing::TestWithParam<ExampleCase> {
protected:
  doc::Document build() const
  {
    return QByteArray(GetParam().name) == "hello" ? helloDocument() : seeHiDocument(jpeg());
  }
  QByteArray expected() const
  {
    return QByteArray(GetParam().name) == "hello" ? helloExpected() : seeHiExpected(jpeg());
  }
  // The fixture is read on every call. The first test asserts it is non-empty, because an empty
  // picture on both sides would still compare equal.
  static QByteArray jpeg() { return readFixture(dataPath("native/tiny.jpg")); }
};

TEST_P(WorkedExample, IsWrittenByteForByte)
{
  ASSERT_FALSE(jpeg().isEmpty());
  EXPECT_EQ(rvf::saveDocumentBytes(build()), expected());
}

TEST_P(WorkedExample, CommittedFixtureHoldsTheExpectedBytes)
{
  // This keeps the committed .qvd fixtures equal to the hand-built bytes, so the file and CLI
  // tests that compare against them check the same format.
  EXPECT_EQ(readFixture(dataPath(QStringLiteral("native/") + GetParam().fixture)), expected());
}

TEST_P(WorkedExample, ReadsBackToTheSameModel)
{
  doc::Document read;
  const rvf::ReadResult r = rvf::LoadDocumentStream(read, expected());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // Reading back the program's own output must raise no warnings at all.
  EXPECT_EQ(r.warnings, 0u);
  EXPECT_EQ(read, build());
}

// The name generator gives Hello and SeeHi, because gtest parameter names may hold only letters,
// digits and underscores, and "see-hi" has a hyphen.
INSTANTIATE_TEST_SUITE_P(Native, WorkedExample,
                         ::testing::Values(ExampleCase{"hello", "example-hello.qvd"},
                                           ExampleCase{"see-hi", "example-see-hi.qvd"}),
                         [](const auto& info) { return std::string(info.param.name) == "hello" ? "Hello" : "SeeHi"; });

} // namespace
