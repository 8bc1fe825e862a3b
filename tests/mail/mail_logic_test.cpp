// The attachment file of File > Email and the address book in the settings store.
#include "mail/address_book.h"
#include "mail/document_attachment.h"
#include "support/scoped_config_home.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

using namespace qv::mail;

// The extension after the last dot of the file name is replaced, a name without one gets it
// appended, a name that already has it is kept, and a dot inside a directory part is not taken as
// an extension.
TEST(DocumentAttachment, TheExtensionIsReplacedAsTheNameHasIt)
{
  const struct {
    const char* name;
    const char* extension;
    const char* out;
  } rows[] = {{"Untitled", ".rtf", "Untitled.rtf"},
              {"Untitled.qvd", ".rtf", "Untitled.rtf"},
              {"Letter.final.qvd", ".qvd", "Letter.final.qvd"},
              {"Notes.txt", ".qvd", "Notes.qvd"},
              {"dir.d/Plain", ".rtf", "dir.d/Plain.rtf"}};
  for (const auto& row : rows)
    EXPECT_EQ(changeFileExtension(QLatin1String(row.name), QLatin1String(row.extension)), QLatin1String(row.out))
        << row.name;
}

// With no file of the wanted name the target is the plain name and unchanged; once Letter.rtf and
// Letter (2).rtf exist, the next free number is 3.
TEST(DocumentAttachment, AFileOfTheNameIsKeptAndTheNextFreeNameIsUsed)
{
  QTemporaryDir dir;
  AttachmentTarget t = attachmentTarget(dir.path(), QStringLiteral("Letter.qvd"), QStringLiteral(".rtf"));
  EXPECT_EQ(t.path, dir.filePath(QStringLiteral("Letter.rtf")));
  EXPECT_FALSE(t.renamed);

  ASSERT_TRUE(qv::test::writeFile(dir.filePath(QStringLiteral("Letter.rtf")), "keep"));
  ASSERT_TRUE(qv::test::writeFile(dir.filePath(QStringLiteral("Letter (2).rtf")), "keep too"));
  // The trailing slash on the directory must not produce a doubled separator in the resulting
  // path.
  t = attachmentTarget(dir.path() + QLatin1Char('/'), QStringLiteral("Letter.qvd"), QStringLiteral(".rtf"));
  EXPECT_TRUE(t.renamed);
  EXPECT_EQ(t.path, dir.filePath(QStringLiteral("Letter (3).rtf")));
  // takenPath keeps the name that was already occupied, and the note shown to the user names the
  // new file.
  EXPECT_EQ(t.takenPath, dir.filePath(QStringLiteral("Letter.rtf")));
  EXPECT_TRUE(renamedAttachmentNote(t).contains(QStringLiteral("Letter (3).rtf")));
}

// The settings store starts empty; a write stores every valid entry, returns one message for each
// refused address and sorts the entries by address, so anne, bob and zed come back in that order.
TEST(AddressBook, EntriesRoundTripInAddressOrderAndBadAddressesAreRefused)
{
  qv::test::ScopedConfigHome home;
  EXPECT_TRUE(readAddressBook().isEmpty());
  const QStringList problems = writeAddressBook({{QStringLiteral("Zed"), QStringLiteral("zed@example.org")},
                                                 {QStringLiteral("Änne"), QStringLiteral("anne@example.org")},
                                                 {QStringLiteral("Bad"), QStringLiteral("not an address")},
                                                 {QString(), QStringLiteral("bob@example.org")}});
  // Only the bad address is reported; an entry with an empty name is valid.
  EXPECT_EQ(problems, QStringList{QStringLiteral("\"not an address\" is not an e-mail address")});
  const QList<AddressBookEntry> expected{{QStringLiteral("Änne"), QStringLiteral("anne@example.org")},
                                         {QString(), QStringLiteral("bob@example.org")},
                                         {QStringLiteral("Zed"), QStringLiteral("zed@example.org")}};
  EXPECT_EQ(readAddressBook(), expected);
  // recipient() formats a named entry as "Name <address>" and an unnamed one as the bare address.
  EXPECT_EQ(expected[0].recipient(), QStringLiteral("Änne <anne@example.org>"));
  EXPECT_EQ(expected[1].recipient(), QStringLiteral("bob@example.org"));
  // Writing an empty list clears the stored book.
  writeAddressBook({});
  EXPECT_TRUE(readAddressBook().isEmpty());
}
