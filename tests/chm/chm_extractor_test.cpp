// The walk of a help file, the viewable rule, saving one stream and every viewable one, on help files built by
// chmcmd; damaged and hostile files end in messages.
#include "chm/chm_extractor.h"
#include "chm_fixture.h"

#include <QDirIterator>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using qv::chm::ChmExtractor;
using qv::chm::ChmItem;

QByteArray readAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file under `folder`, relative, sorted.
QStringList filesUnder(const QString& folder)
{
  // QDir::Hidden includes dot-files, and relativeFilePath gives forward-slash paths such as
  // "images/logo.gif".
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Returns the first item whose caption matches, or null.
const ChmItem* find(const ChmExtractor& extractor, const QString& caption)
{
  for (const ChmItem& item : extractor.items()) {
    if (item.caption() == caption)
      return &item;
  }
  return nullptr;
}

class ChmExtractorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    guide = qv::test::buildChm(dir, QStringLiteral("guide.chm"), qv::test::guideFiles());
    ASSERT_FALSE(guide.isEmpty()) << "chmcmd could not build the fixture";
  }
  QTemporaryDir dir;
  QString guide;
};

TEST_F(ChmExtractorTest, WalkListsEveryStreamInStoredOrderWithFoldersJoinedByBackslash)
{
  ChmExtractor extractor;
  QString error;
  ASSERT_TRUE(extractor.open(guide, &error)) << error.toStdString();
  QStringList captions;
  for (const ChmItem& item : extractor.items())
    captions << item.caption();
  // chmcmd stores names sorted without regard to case; its own streams come first, the data space last.
  const QStringList files{"big.htm",   "images\\icons\\a.png", "images\\logo.gif", "index.html", "notes.txt",
                          "part.ht",   "README",               "script.js",        "sub\\PAGE.HTM"};
  QStringList listedFiles;
  for (const QString& caption : captions) {
    // Captions starting with #, $, :: or _ are the help file's own streams. Dropping them leaves
    // the fixture files in stored order, with "README" between "part.ht" and "script.js" because
    // the order ignores case.
    if (!caption.startsWith('#') && !caption.startsWith('$') && !caption.startsWith("::") && !caption.startsWith('_'))
      listedFiles << caption;
  }
  EXPECT_EQ(listedFiles, files);
  EXPECT_TRUE(captions.contains("#SYSTEM"));
  EXPECT_TRUE(captions.contains("::DataSpace\\Storage\\MSCompressed\\Content"));
  // Internal # streams come before the files and the data space comes after them.
  EXPECT_LT(captions.indexOf("#SYSTEM"), captions.indexOf("big.htm"));
  EXPECT_GT(captions.indexOf("::DataSpace\\NameList"), captions.indexOf("sub\\PAGE.HTM"));

  const ChmItem* logo = find(extractor, "images\\logo.gif");
  ASSERT_NE(logo, nullptr);
  // A caption splits at its last backslash into name and path.
  EXPECT_EQ(logo->name, "logo.gif");
  EXPECT_EQ(logo->path, "images");
  for (const qv::test::ChmSource& source : qv::test::guideFiles()) {
    // Fixture paths use '/' while captions use '\', and each file must be listed with its exact
    // byte count.
    const ChmItem* item = find(extractor, QString(source.path).replace('/', '\\'));
    ASSERT_NE(item, nullptr) << source.path.toStdString();
    EXPECT_EQ(item->size, quint32(source.bytes.size())) << source.path.toStdString();
  }
}

TEST_F(ChmExtractorTest, OpeningTheOpenFileAgainDoesNotWalkIt)
{
  const QString copy = dir.filePath("copy.chm");
  ASSERT_TRUE(QFile::copy(guide, copy));
  ChmExtractor extractor;
  QString error;
  ASSERT_TRUE(extractor.open(guide, &error));
  const size_t count = extractor.items().size();
  // Reopening the same path does not walk again. Opening the copy walks a second time and
  // returning to guide a third, so only the most recent file is remembered.
  ASSERT_TRUE(extractor.open(guide, &error));
  EXPECT_EQ(extractor.walks(), 1);
  EXPECT_EQ(extractor.items().size(), count);
  ASSERT_TRUE(extractor.open(copy, &error));
  ASSERT_TRUE(extractor.open(guide, &error));
  EXPECT_EQ(extractor.walks(), 3);
  EXPECT_EQ(extractor.fileName(), guide);
  extractor.clear();
  EXPECT_TRUE(extractor.items().empty());
  EXPECT_TRUE(extractor.fileName().isEmpty());
}

TEST(ChmViewable, ExtensionIsASubstringOfTheListWithLetterCaseAsStored)
{
  const struct {
    const char* name;
    bool viewable;
  } rows[] = {
      {"index.html", true}, {"page.htm", true}, {"logo.gif", true},  {"style.css", true}, {"toc.xml", true},
      {"photo.jpg", true},  {"a.png", true},    {"b.bmp", true},     {"part.ht", true},  {"x.h", true},
      {"PAGE.HTM", false},  {"a.Gif", false},   {"README", false},   {"#SYSTEM", false}, {"script.js", false},
      {"notes.txt", false}, {"a.jpeg", false},  {"a.html.js", false}, {"", false},
  };
  // The rows fix the rule: partial extensions such as "ht" and "h" pass, other letter case fails,
  // only the last extension counts ("a.html.js"), and an empty name is not viewable.
  for (const auto& row : rows)
    EXPECT_EQ(qv::chm::isViewable(QString::fromLatin1(row.name)), row.viewable) << row.name;
}

TEST_F(ChmExtractorTest, SaveViewableKeepsTheFoldersAndSkipsEverythingElse)
{
  ChmExtractor extractor;
  QString error;
  ASSERT_TRUE(extractor.open(guide, &error));
  const QString out = dir.filePath("out");
  const qv::chm::ViewableSave saved = qv::chm::saveViewable(extractor.items(), out);
  ASSERT_TRUE(saved.ok) << saved.error.toStdString();
  EXPECT_EQ(saved.folder, QDir(out).absolutePath() + '/');
  // The five viewable files are saved and nothing is refused.
  EXPECT_EQ(saved.saved, 5);
  EXPECT_TRUE(saved.refused.isEmpty());
  EXPECT_EQ(filesUnder(out),
            (QStringList{"big.htm", "images/icons/a.png", "images/logo.gif", "index.html", "part.ht"}));
  // sub holds only PAGE.HTM, which is not viewable because of its case, so no sub folder appears.
  EXPECT_FALSE(QDir(out).exists("sub")); // only folders of saved files are made
  for (const qv::test::ChmSource& source : qv::test::guideFiles()) {
    // Each file that was saved must equal its source byte for byte.
    if (QFile::exists(QDir(out).filePath(source.path))) {
      EXPECT_EQ(readAll(QDir(out).filePath(source.path)), source.bytes) << source.path.toStdString();
    }
  }
}

TEST_F(ChmExtractorTest, SaveToFileReplacesALongerFileAndKeepsTheOldOneOnFailure)
{
  ChmExtractor extractor;
  QString error;
  ASSERT_TRUE(extractor.open(guide, &error));
  const ChmItem* big = find(extractor, "big.htm");
  ASSERT_NE(big, nullptr);
  const QString target = dir.filePath("existing.html");
  // The existing 20000-byte file must end up exactly the 8192 bytes of the stream, with no old
  // tail left.
  ASSERT_TRUE(qv::test::writeFile(target, QByteArray(20000, 'x')));
  ASSERT_TRUE(big->saveToFile(target, &error)) << error.toStdString();
  EXPECT_EQ(readAll(target), qv::test::twoBlocks());

  const ChmItem* empty = find(extractor, "#ITBITS"); // chmcmd writes this stream empty
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->size, 0u);
  // A zero-size stream still writes the target and truncates it to 0 bytes.
  ASSERT_TRUE(empty->saveToFile(target, &error));
  EXPECT_EQ(QFileInfo(target).size(), 0);

  EXPECT_FALSE(big->saveToFile(dir.filePath("missing/folder/x.htm"), &error));
  EXPECT_TRUE(error.contains("missing/folder/x.htm")) << error.toStdString();
}

TEST_F(ChmExtractorTest, AFolderThatCannotBeCreatedEndsTheSaveAndKeepsWhatWasSaved)
{
  ChmExtractor extractor;
  QString error;
  ASSERT_TRUE(extractor.open(guide, &error));
  const QString out = dir.filePath("blocked");
  // A plain file named "images" takes the place where a folder must be made. big.htm, stored
  // before the images, is saved; the save then stops, so the count is 1.
  ASSERT_TRUE(qv::test::writeFile(QDir(out).filePath("images"), "a file where a folder must go"));
  const qv::chm::ViewableSave saved = qv::chm::saveViewable(extractor.items(), out);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.error, "Error creating folder");
  EXPECT_EQ(saved.saved, 1);
  EXPECT_EQ(filesUnder(out), (QStringList{"big.htm", "images"})); // index.html comes after the images
}

TEST_F(ChmExtractorTest, StreamsWhosePathLeavesTheFolderAreRefusedAndTheRestSaved)
{
  const QString hostile = qv::test::renamedCopy(guide, dir.filePath("hostile.chm"), "/index.html", "/../ex.html");
  ASSERT_FALSE(hostile.isEmpty());
  // Each rename rewrites the same file in place: "//tm.htm" and "/C:/p.ht" are absolute paths, and
  // ":images/logo.gif" starts with a colon.
  ASSERT_FALSE(qv::test::renamedCopy(hostile, hostile, "/big.htm", "//tm.htm").isEmpty());
  ASSERT_FALSE(qv::test::renamedCopy(hostile, hostile, "/part.ht", "/C:/p.ht").isEmpty());
  // Qt takes a path starting with ":" for a resource: the folder must still be inside.
  ASSERT_FALSE(qv::test::renamedCopy(hostile, hostile, "/images/logo.gif", ":images/logo.gif").isEmpty());
  ChmExtractor extractor;
  QString error;
  ASSERT_TRUE(extractor.open(hostile, &error)) << error.toStdString();
  const QString nest = dir.filePath("nest");
  const qv::chm::ViewableSave saved = qv::chm::saveViewable(extractor.items(), nest + "/out");
  ASSERT_TRUE(saved.ok) << saved.error.toStdString();
  // Refusals come in stored order, each with its reason, and they do not make the save fail.
  EXPECT_EQ(saved.refused, (QStringList{"Refused to save \"//tm.htm\": its path is absolute",
                                        "Refused to save \"/../ex.html\": its path climbs out of the folder",
                                        "Refused to save \"/C:/p.ht\": its path is absolute"}));
  // ":images" is saved as an ordinary folder inside out, next to a.png. The three refused streams
  // are written nowhere under nest.
  EXPECT_EQ(filesUnder(nest), (QStringList{"out/:images/logo.gif", "out/images/icons/a.png"}));
  EXPECT_FALSE(QFile::exists(dir.filePath("ex.html")));
}

TEST_F(ChmExtractorTest, NonHelpFilesAndMissingFilesEndInAMessage)
{
  const QString text = dir.filePath("text.chm");
  ASSERT_TRUE(qv::test::writeFile(text, "plain text, no help file"));
  const struct {
    QString file;
    const char* says;
  } rows[] = {{text, "is not a compiled HTML Help file"},
              {dir.filePath("absent.chm"), "No such file"},
              {dir.path(), "cannot open"}};
  for (const auto& row : rows) {
    ChmExtractor extractor;
    QString error;
    EXPECT_FALSE(extractor.open(row.file, &error));
    EXPECT_TRUE(error.contains(row.says)) << error.toStdString();
    EXPECT_TRUE(extractor.items().empty());
    EXPECT_TRUE(extractor.fileName().isEmpty());
  }
}

// A directory whose chunk links back to itself, or whose chunk size exceeds the directory, would keep chmlib
// walking for ever or allocating the size whole.
TEST_F(ChmExtractorTest, DamagedDirectoryChainIsRefusedBeforeChmlibWalksIt)
{
  QFile in(guide);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray whole = in.readAll();
  // The 64-bit value at 0x48 is taken as the directory's offset. Each row writes one little-endian
  // 32-bit value at a position counted from it, and the row's name says what the change does to
  // the directory.
  const qint64 directory = qFromLittleEndian<qint64>(whole.constData() + 0x48);
  const struct {
    const char* name;
    qint64 at;
    qint32 value;
  } rows[] = {{"chunk-links-to-itself", directory + 0x54 + 16, 0},
              {"chunk-larger-than-directory", directory + 16, 0x7fff0000},
              {"first-chunk-outside", directory + 32, 5}};
  for (const auto& row : rows) {
    QByteArray bytes = whole;
    qToLittleEndian<qint32>(row.value, bytes.data() + row.at);
    const QString damaged = dir.filePath(QString(row.name) + ".chm");
    ASSERT_TRUE(qv::test::writeFile(damaged, bytes));
    ChmExtractor extractor;
    QString error;
    EXPECT_FALSE(extractor.open(damaged, &error)) << row.name;
    // Every damaged directory gives the same message, prefixed with the file's path.
    EXPECT_EQ(error, damaged + ": the directory of the help file is damaged");
  }
}

// A help file cut short lists streams whose bytes are missing: each either saves whole or fails with a message
// naming the damage; no short file is ever left behind.
TEST_F(ChmExtractorTest, TruncatedFileNeverGivesAShortFile)
{
  QFile in(guide);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray whole = in.readAll();
  int failedSaves = 0;
  // Three cuts: 200 and 2000 bytes short of the end, and half the file.
  for (int cut : {whole.size() - 200, whole.size() - 2000, whole.size() / 2}) {
    const QString cutFile = dir.filePath(QString("cut%1.chm").arg(cut));
    ASSERT_TRUE(qv::test::writeFile(cutFile, whole.left(cut)));
    ChmExtractor extractor;
    QString error;
    // A cut file may already fail to open, which passes as long as there is a message.
    if (!extractor.open(cutFile, &error)) {
      EXPECT_FALSE(error.isEmpty());
      continue;
    }
    for (const qv::test::ChmSource& source : qv::test::guideFiles()) {
      const ChmItem* item = find(extractor, QString(source.path).replace('/', '\\'));
      if (!item)
        continue;
      const QString target = dir.filePath(QString("t%1-").arg(cut) + item->name);
      // A save either matches the source exactly, or fails with "damaged or truncated" and leaves
      // no target file.
      if (item->saveToFile(target, &error)) {
        EXPECT_EQ(readAll(target), source.bytes) << cut << " " << source.path.toStdString();
        continue;
      }
      ++failedSaves;
      EXPECT_TRUE(error.contains("damaged or truncated")) << error.toStdString();
      EXPECT_FALSE(QFile::exists(target));
    }
  }
  // At least one save must fail, so the cuts really reach stream data.
  EXPECT_GT(failedSaves, 0);
}

} // namespace
