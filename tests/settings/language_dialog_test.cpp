// The "Choose Language" dialog driven through its handlers (OK stores, Cancel writes nothing), and the
// non-Latin interface texts rendered offscreen to check that the fonts have their glyphs.
#include "settings/choose_language_dialog.h"

#include "platform/registry/registry.h"
#include "support/scoped_config_home.h"

#include "language_test_print.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

using qv::ChooseLanguageDialog;
using qv::LanguageTable;
using qv::Registry;

// True only when the key opens without being created and holds a "Language" value; used to show
// that Cancel and an empty OK store nothing.
bool languageValueExists()
{
  Registry registry;
  return registry.openKey("Software\\Brightfold\\Quorvale", /*canCreate=*/false) && registry.valueExists("Language");
}

TEST(LanguageDialogTest, ShowsTheRegisteredLanguagesWithTheCurrentOneSelected)
{
  LanguageTable table;
  // Switching away and back shows that the dialog's selection follows the table's current
  // language.
  ASSERT_TRUE(table.switchTo("Italian").ok);
  ASSERT_TRUE(table.switchTo("English (US)").ok);
  ChooseLanguageDialog dialog(table);
  EXPECT_EQ(dialog.windowTitle(), "Choose Language");
  EXPECT_EQ(dialog.languageLabel()->text(), "&Language:");
  EXPECT_EQ(dialog.languageLabel()->buddy(), dialog.languageList());
  EXPECT_EQ(dialog.buttons()->button(QDialogButtonBox::Ok)->text(), "OK");
  EXPECT_EQ(dialog.buttons()->button(QDialogButtonBox::Cancel)->text(), "Cancel");
  // 21 is the number of registered languages. They keep registration order with English first,
  // which puts Farsi at index 6.
  ASSERT_EQ(dialog.languageList()->count(), 21);
  EXPECT_EQ(dialog.languageList()->item(6)->text(), "Farsi");
  EXPECT_EQ(dialog.selectedLanguage(), "English (US)");

  // With Svenska current, the dialog title itself is translated and no longer reads "Choose
  // Language".
  ASSERT_TRUE(table.switchTo("Svenska").ok);
  ChooseLanguageDialog swedish(table);
  EXPECT_EQ(swedish.selectedLanguage(), "Svenska");
  EXPECT_NE(swedish.windowTitle(), "Choose Language");
}

TEST(LanguageDialogTest, OkSwitchesAndWritesTheName)
{
  qv::test::ScopedConfigHome home;
  LanguageTable table;
  ChooseLanguageDialog dialog(table);
  // The test stops if the name cannot be selected, because the OK check below depends on it.
  ASSERT_TRUE(dialog.selectLanguage("Russian"));
  // Clicking the real OK button takes the same accept path as a user; lastResult holds the outcome
  // of applying the choice.
  dialog.buttons()->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.lastResult().ok);
  EXPECT_EQ(table.current(), "Russian");
  Registry registry;
  ASSERT_TRUE(registry.openKey("Software\\Brightfold\\Quorvale", /*canCreate=*/false));
  EXPECT_EQ(registry.readString("Language"), "Russian");
}

TEST(LanguageDialogTest, CancelChangesNothingAndWritesNothing)
{
  qv::test::ScopedConfigHome home;
  LanguageTable table;
  int changes = 0;
  QObject::connect(&table, &LanguageTable::languageChanged, [&] { ++changes; });
  ChooseLanguageDialog dialog(table);
  ASSERT_TRUE(dialog.selectLanguage("Polish"));
  dialog.buttons()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(table.current(), "English (US)");
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(languageValueExists());
  // Beyond the missing value, Cancel must not create the settings file at all.
  EXPECT_FALSE(QFile::exists(Registry::storeFile()));
}

TEST(LanguageDialogTest, OkWithNothingSelectedWritesNothing)
{
  qv::test::ScopedConfigHome home;
  LanguageTable table;
  ChooseLanguageDialog dialog(table);
  dialog.languageList()->clearSelection();
  // With the selection cleared, accept stores nothing and the dialog ends Rejected rather than
  // Accepted.
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(languageValueExists());
}

// Glyph index 0 is the font's "missing glyph" box: any such glyph means no installed font covers the script.
int missingGlyphs(const QString& text, const QFont& font)
{
  // Laying out through QTextLayout applies Qt's font fallback, so the glyph indexes come from
  // whichever font was chosen for each script. One line over the whole text is enough to obtain
  // the runs.
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  int missing = 0;
  // Zero indexes are counted over all runs, so a text mixing scripts is checked in every font it
  // uses.
  for (const QGlyphRun& run : layout.glyphRuns())
    for (quint32 index : run.glyphIndexes())
      missing += index == 0 ? 1 : 0;
  return missing;
}

TEST(LanguageDialogTest, NonLatinTextsHaveGlyphsAndRender)
{
  LanguageTable table;
  QWidget panel;
  auto* layout = new QVBoxLayout(&panel);
  for (const char* name : {"Russian", "Byelorussian", "Chinese (Simplified)", "Chinese (Big5)", "Farsi"}) {
    ASSERT_TRUE(table.switchTo(name).ok);
    // Each line joins entry 631, entry 1 and the status half of the Open action's hint, so menu,
    // program and hint texts are all covered.
    const QString line = QString::fromUtf8(name) + ": " + table.text(631) + " | " + table.text(1) + " | " +
                         qv::statusHint(table.hint("rvActionOpen1"));
    // Entry 631 reads "Recent" in English; an untranslated text here would pass the glyph check
    // trivially.
    EXPECT_NE(table.text(631), "Recent") << name;
    auto* label = new QLabel(line, &panel);
    // Right-to-left languages set the label direction so that the grabbed image shows them as the
    // program lays them out.
    if (table.currentLanguage().rightToLeft)
      label->setLayoutDirection(Qt::RightToLeft);
    layout->addWidget(label);
    EXPECT_EQ(missingGlyphs(line, label->font()), 0) << name << ": " << line.toStdString();
  }
  // The detector itself must see a missing glyph: U+0378 is unassigned, so no font has it.
  EXPECT_GT(missingGlyphs(QString(QChar(0x0378)), panel.font()), 0);
  panel.resize(720, 200);
  const QImage image = panel.grab().toImage();
  EXPECT_FALSE(image.isNull());
  // The image is saved under a path relative to QV_BIN_DIR for a person to inspect, and the test
  // fails if saving fails.
  const QString out = QDir(qEnvironmentVariable("QV_BIN_DIR")).filePath("../tests/language_scripts.png");
  EXPECT_TRUE(image.save(out)) << out.toStdString();
}

} // namespace
