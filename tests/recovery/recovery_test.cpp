// Recovery copies: what the autosave writes (the same bytes as a save of the document), when it writes, what a
// clean end leaves behind, and which copies a later start is offered.
#include "formats/standard_formats.h"
#include "platform/editor/document_bridge.h"
#include "recovery/autosaver.h"
#include "recovery/recovery_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace qv;
using qv::recovery::Autosaver;
using qv::recovery::OrphanClaims;
using qv::recovery::RecoveryInfo;
using qv::recovery::RecoverySession;

namespace {

// A file that cannot be opened reads as an empty array instead of failing here.
QByteArray readAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists plain files only, sorted by name, so counts ignore subfolders and listings compare in a
// stable order.
QStringList filesIn(const QString& folder)
{
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A document with styles, a list and a picture, as the editor holds it.
void loadRich(QTextDocument& document, const doc::DocumentFormats& formats)
{
  // The sample document is found through the QV_TEST_DATA environment variable, which the test run
  // must set.
  const doc::FormatReadResult r =
      formats.read(qEnvironmentVariable("QV_TEST_DATA") + QStringLiteral("/rtf/pictures.rtf"));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  editor::toQTextDocument(r.document, document);
  // Typing after the conversion marks the document modified, which the autosaver needs before it
  // writes anything.
  QTextCursor(&document).insertText(QStringLiteral("Typed before the crash. "));
}

TEST(Autosave, CopyHoldsExactlyWhatASaveWouldWrite)
{
  const doc::DocumentFormats formats = qv::formats::standardDocumentFormats();
  QTemporaryDir dir;
  QTextDocument document;
  loadRich(document, formats);
  ASSERT_TRUE(document.isModified());
  const QString saved = dir.filePath(QStringLiteral("saved.qvd"));
  // The reference file is written on the calling thread in the native format, for a byte
  // comparison with the recovery copy.
  ASSERT_TRUE(formats.writeAs(doc::FormatIds::Native, editor::fromQTextDocument(document), saved).ok);

  const QString folder = dir.filePath(QStringLiteral("state/recovery"));
  // The callback supplies the sidecar's document path, display name and format. The folder does
  // not exist yet and is created by the first write.
  Autosaver autosaver(&document, formats, [] { return RecoveryInfo{QStringLiteral("/docs/a.qvd"), "a.qvd", "qvd", {}}; },
                      folder);
  QSignalSpy written(&autosaver, &Autosaver::written);
  // writeNow only starts the write and reports whether one was started. Completion arrives through
  // the written signal, whose first argument tells whether it succeeded.
  ASSERT_TRUE(autosaver.writeNow());
  ASSERT_TRUE(written.wait(20000));
  EXPECT_TRUE(written.at(0).at(0).toBool());
  const QStringList files = filesIn(folder);
  // A successful write leaves three files: the copy, its sidecar and the session's lock.
  ASSERT_EQ(files.size(), 3) << files.join(u' ').toStdString(); // copy, sidecar, lock
  // The copy is the entry with the native extension among the three.
  const QString copy = QDir(folder).filePath(files.filter(QStringLiteral(".qvd")).value(0));
  EXPECT_EQ(readAll(copy), readAll(saved)) << "the copy taken on the worker must equal a save of the same text";
  EXPECT_TRUE(autosaver.session().hasCopy());
}

TEST(Autosave, WritesOnlyWhileThereAreUnsavedChangesAndCleansUp)
{
  const doc::DocumentFormats formats = qv::formats::standardDocumentFormats();
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("recovery"));
  {
    QTextDocument document;
    // An empty callback is accepted where the test does not look at the sidecar's contents.
    Autosaver autosaver(&document, formats, {}, folder);
    EXPECT_FALSE(autosaver.writeNow()) << "an untouched document has nothing to recover";
    EXPECT_FALSE(QDir(folder).exists()) << "nothing touches the disk before the first copy";

    QTextCursor(&document).insertText(QStringLiteral("draft"));
    QSignalSpy written(&autosaver, &Autosaver::written);
    // A zero pause lets the first timer tick write without waiting for a break in typing.
    autosaver.setPauseMs(0);
    autosaver.setIntervalMs(20); // the timer, not a direct call
    ASSERT_TRUE(written.wait(20000));
    // Interval zero turns the timer off, and waitForWrite lets any write already started finish
    // before the copy is checked.
    autosaver.setIntervalMs(0);
    autosaver.waitForWrite();
    EXPECT_TRUE(autosaver.session().hasCopy());

    // Saved: the copy goes at once, even with a write in flight.
    ASSERT_TRUE(autosaver.writeNow());
    // Marking the document unmodified and calling documentClean removes the copy and sidecar, even
    // though the write started just before may still be running. waitForWrite lets that write
    // finish so the check sees the final state.
    document.setModified(false);
    autosaver.documentClean();
    autosaver.waitForWrite();
    EXPECT_FALSE(autosaver.session().hasCopy());
    const QStringList left = filesIn(folder);
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.first().endsWith(QLatin1String(".lock"))) << "only the running session's lock stays";
  }
  // Destroying the autosaver at the end of the scope removes the lock as well, leaving the folder
  // empty.
  EXPECT_EQ(filesIn(folder), QStringList{}) << "a clean end leaves neither copy nor lock";
}

TEST(Autosave, DueCopyWaitsForAPauseInTyping)
{
  QTemporaryDir dir;
  QTextDocument document;
  Autosaver autosaver(&document, qv::formats::standardDocumentFormats(), {}, dir.filePath(QStringLiteral("r")));
  // An interval of 20 ms makes a copy due almost at once, but 400 ms without edits must pass
  // first. Typing every 50 ms never leaves such a gap.
  autosaver.setPauseMs(400);
  autosaver.setIntervalMs(20);
  QSignalSpy written(&autosaver, &Autosaver::written);
  for (int i = 0; i < 15; ++i) { // 750 ms of typing with gaps far shorter than the pause
    QTextCursor(&document).insertText(QStringLiteral("x"));
    QTest::qWait(50);
  }
  EXPECT_EQ(written.count(), 0) << "a copy was taken while typing went on";
  ASSERT_TRUE(written.wait(10000)) << "no copy after typing stopped";
  EXPECT_TRUE(written.at(0).at(0).toBool());
}

TEST(Autosave, ZeroMinutesIsOff)
{
  QTextDocument document;
  Autosaver autosaver(&document, qv::formats::standardDocumentFormats(), {}, QDir::tempPath() + "/unused");
  autosaver.setIntervalMinutes(5);
  // Minutes are stored as milliseconds: 5 minutes gives 300000, and 0 turns autosave off.
  EXPECT_EQ(autosaver.intervalMs(), 5 * 60 * 1000);
  autosaver.setIntervalMinutes(0);
  EXPECT_EQ(autosaver.intervalMs(), 0);
}

TEST(Orphans, OnlyCopiesOfEndedSessionsAreOffered)
{
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("recovery"));
  // A live session holds the lock, so its copy must never be offered as an orphan.
  RecoverySession live(folder);
  ASSERT_FALSE(live.prepareCopyPath().isEmpty());
  // Creating the file at the prepared path is enough for hasCopy to hold at the end.
  QFile(live.prepareCopyPath()).open(QIODevice::WriteOnly);
  ASSERT_TRUE(live.commitInfo({QString(), QStringLiteral("Untitled"), QStringLiteral("qvd"), QDateTime::currentDateTimeUtc()}));

  // A session that ended without cleaning up: copy and sidecar, no lock holder.
  QFile copy(QDir(folder).filePath(QStringLiteral("dead.qvd")));
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write("QVD");
  copy.close();
  QFile info(QDir(folder).filePath(QStringLiteral("dead.json")));
  ASSERT_TRUE(info.open(QIODevice::WriteOnly));
  info.write(R"({"documentPath": "/home/u/letter.qvd", "displayName": "letter.qvd", "format": "qvd",
                 "savedAt": "2026-12-14T10:00:00Z"})");
  info.close();
  // Leftovers that must not be offered: a sidecar without its copy, and one that is not JSON.
  QFile noCopy(QDir(folder).filePath(QStringLiteral("nocopy.json")));
  ASSERT_TRUE(noCopy.open(QIODevice::WriteOnly));
  noCopy.write(R"({"displayName": "lost.qvd"})");
  noCopy.close();
  QFile(QDir(folder).filePath(QStringLiteral("garbage.json"))).open(QIODevice::WriteOnly);
  QFile garbageCopy(QDir(folder).filePath(QStringLiteral("garbage.qvd")));
  garbageCopy.open(QIODevice::WriteOnly);

  {
    // Constructing OrphanClaims scans the folder and keeps what it claims for as long as it lives.
    // Only the ended session passes the checks.
    OrphanClaims claims(folder);
    ASSERT_EQ(claims.orphans().size(), 1);
    const recovery::Orphan& orphan = claims.orphans().first();
    EXPECT_EQ(orphan.id, QStringLiteral("dead"));
    EXPECT_EQ(orphan.info.documentPath, QStringLiteral("/home/u/letter.qvd"));
    EXPECT_EQ(orphan.info.displayName, QStringLiteral("letter.qvd"));
    // savedAt is read from the ISO string as UTC.
    EXPECT_EQ(orphan.info.savedAt, QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC));

    // While the first claimant exists, a second scan of the same folder finds nothing to offer.
    OrphanClaims second(folder);
    EXPECT_TRUE(second.orphans().isEmpty()) << "a copy claimed by one start is not offered by another";
    // remove deletes the claimed copy, so once the first claimant is gone a new scan still finds
    // nothing.
    claims.remove(orphan);
  }
  OrphanClaims after(folder);
  EXPECT_TRUE(after.orphans().isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("dead.qvd"))));
  EXPECT_TRUE(live.hasCopy()) << "the running session's copy is left alone";
}

} // namespace
