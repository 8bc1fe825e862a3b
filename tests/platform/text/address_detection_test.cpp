// Automatic-link detection of the word before the caret.
#include "platform/text/address_detection.h"

#include <gtest/gtest.h>

namespace {

// One row per input: before is the whole text up to the caret, kind the expected classification,
// text the span that should be recognised, and target the link it should open. Rows with kind None
// expect both strings to be empty.
struct AddressCase {
  const char* name;
  const char* before;
  qv::AddressKind kind;
  const char* text;
  const char* target;
};

TEST(AddressDetection, Table)
{
  using K = qv::AddressKind;
  const AddressCase cases[] = {
    {"web-with-scheme", "see http://example.com/a?b=1", K::Web, "http://example.com/a?b=1",
     "http://example.com/a?b=1"},
    {"bare-www-gets-scheme", "go to www.example.org", K::Web, "www.example.org", "http://www.example.org"},
    {"trailing-full-stop-stripped", "visit www.example.org.", K::Web, "www.example.org", "http://www.example.org"},
    {"one-leading-and-trailing-stripped", "(https://x.org/)", K::Web, "https://x.org/", "https://x.org/"},
    {"only-one-trailing-stripped", "www.example.org).", K::None, "", ""},
    {"email-gets-mailto", "write to jo.smith@example.co.uk", K::Email, "jo.smith@example.co.uk",
     "mailto:jo.smith@example.co.uk"},
    {"email-in-angle-brackets", "<jo@example.com>", K::Email, "jo@example.com", "mailto:jo@example.com"},
    {"typed-mailto-kept", "mailto:jo@example.com", K::Email, "mailto:jo@example.com", "mailto:jo@example.com"},
    {"ftp-host", "ftp.gnu.org", K::Web, "ftp.gnu.org", "ftp://ftp.gnu.org"},
    {"plain-word", "hello world", K::None, "", ""},
    {"dotted-word-is-not-a-host", "e.g.", K::None, "", ""},
    {"www-alone", "www.", K::None, "", ""},
    {"scheme-alone", "http://", K::None, "", ""},
    {"at-without-domain", "me@home", K::None, "", ""},
    {"empty", "", K::None, "", ""},
    {"ends-with-blank", "www.example.org ", K::None, "", ""},
    {"after-tab", "x\twww.a.com", K::Web, "www.a.com", "http://www.a.com"},
  };
  // Each row runs on its own, and name is streamed into every expectation so that a failure says
  // which row broke.
  for (const AddressCase& c : cases) {
    const qv::DetectedAddress found = qv::detectAddressBeforeCaret(QString::fromUtf8(c.before));
    EXPECT_EQ(found.kind, c.kind) << c.name;
    EXPECT_EQ(found.text, QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(found.target, QString::fromUtf8(c.target)) << c.name;
    if (found.isAddress()) {
      EXPECT_EQ(QString::fromUtf8(c.before).mid(found.start, found.length), found.text) << c.name;
    }
  }
}

} // namespace
