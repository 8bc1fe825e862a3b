// The editing dialogs: values in come back out unchanged, edits made through the controls come out, and every
// dialog works from the keyboard (mnemonics reach their fields, Tab reaches every control). Also the colour
// picker's pressed toolbar button and Paste Special's choice of format.
#include "tests/platform/editor/action_fixture.h"

#include "platform/editor/dialogs/dialog_kit.h"
#include "platform/editor/dialogs/paste_special_dialog.h"
#include "platform/editor/rv_actions_insert.h"
#include "platform/editor/rv_actions_text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qv;
using namespace qv::editor;

namespace {

// Returns the lowercased character after the first single '&'. A doubled "&&" is a literal
// ampersand and is skipped as a pair. Example: "Save && &Quit" skips the pair at 5–6 and returns
// 'q' from the '&' at 8. A trailing '&' is ignored because the loop stops one before the end, and
// text without a mnemonic yields a null QChar.
QChar mnemonic(const QString& text)
{
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && text[i + 1] != QLatin1Char('&'))
      return text[i + 1].toLower();
    if (text[i] == QLatin1Char('&'))
      ++i;
  }
  return {};
}

// The page a control is shown on: its tab page, or the dialog.
QWidget* pageOf(QWidget* w, QWidget* dialog)
{
  // Walks up to the first ancestor whose parent is a QStackedWidget, which is where a tab widget's
  // pages sit. Controls outside any tab page count as the dialog's own page.
  for (QWidget* p = w; p && p != dialog; p = p->parentWidget())
    if (qobject_cast<QStackedWidget*>(p->parentWidget()))
      return p;
  return dialog;
}

// The widget kinds the Tab walk must reach.
bool isControl(QWidget* w)
{
  return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
         || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// Mnemonics are unique per page, every labelled mnemonic has a buddy, and Tab visits every enabled control.
void expectKeyboardOperable(QDialog& d, const char* name)
{
  // The dialog must be shown and active, or isVisible and the focus chain would not reflect what a
  // user meets.
  d.show();
  QApplication::setActiveWindow(&d);
  QMap<QWidget*, QSet<QChar>> used;
  // Every mnemonic label must have a buddy, and no two labels on one page may share a letter.
  for (QLabel* l : d.findChildren<QLabel*>()) {
    const QChar m = mnemonic(l->text());
    if (m.isNull())
      continue;
    EXPECT_NE(l->buddy(), nullptr) << name << ": " << l->text().toStdString();
    EXPECT_FALSE(used[pageOf(l, &d)].contains(m)) << name << ": mnemonic " << QString(m).toStdString();
    used[pageOf(l, &d)].insert(m);
  }
  // Button mnemonics share the labels' per-page set. Tool buttons are left out of it.
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
    const QChar m = mnemonic(b->text());
    if (m.isNull() || qobject_cast<QToolButton*>(b))
      continue;
    EXPECT_FALSE(used[pageOf(b, &d)].contains(m)) << name << ": mnemonic " << QString(m).toStdString();
    used[pageOf(b, &d)].insert(m);
  }
  // Visible, enabled controls, excluding tool buttons and widgets inside a spin box or combo box,
  // which are reached through their parent.
  QSet<QWidget*> wanted;
  for (QWidget* w : d.findChildren<QWidget*>())
    if (isControl(w) && w->isVisible() && w->isEnabled() && !qobject_cast<QToolButton*>(w)
        && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget()))
      wanted.insert(w);
  QSet<QWidget*> reached;
  // Follows the focus chain from the dialog until it comes back round. The guard stops after 500
  // steps if the chain never returns.
  QWidget* w = d.nextInFocusChain();
  for (int guard = 0; guard < 500 && w != &d; ++guard, w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
      reached.insert(w->focusProxy() ? w->focusProxy() : w);
  }
  for (QWidget* c : wanted) {
    // Radio buttons of one group are reached as a group, by the arrow keys.
    if (qobject_cast<QAbstractButton*>(c) && qobject_cast<QAbstractButton*>(c)->autoExclusive())
      continue;
    EXPECT_TRUE(reached.contains(c)) << name << ": " << c->metaObject()->className() << " "
                                     << c->objectName().toStdString();
  }
}

// setValues followed by values must give back exactly what went in, and then the dialog must pass
// the keyboard checks.
template <class Dialog, class Values>
void expectRoundTrip(const Values& v, const char* name)
{
  Dialog d;
  d.setValues(v);
  EXPECT_TRUE(d.values() == v) << name;
  expectKeyboardOperable(d, name);
}

TEST(Dialogs, ValuesComeBackAndKeyboardWorks)
{
  // Most fields are set away from their defaults, so a field that setValues or values drops shows
  // as a difference.
  FontValues font;
  font.family = QStringLiteral("Liberation Serif");
  font.size = 17;
  font.italic = font.overline = true;
  font.color = QColor(1, 2, 3);
  font.backColor = QColor(200, 200, 0);
  font.script = FontValues::Script::Subscript;
  font.charScale = 120;
  font.charSpacing = -2;
  font.direction = doc::BiDiMode::RightToLeft;
  expectRoundTrip<FontDialog>(font, "font");

  ParagraphValues para;
  para.alignment = doc::Alignment::Justify;
  para.leftIndent = 30;
  para.firstIndent = -10;
  para.spaceAfter = 12;
  para.lineSpacingType = doc::LineSpacingType::SpaceBetween;
  para.lineSpacing = 8;
  para.keepLinesTogether = true;
  para.tabs = {doc::TabStop{doc::TabAlign::Center, 100, QString()}, doc::TabStop{doc::TabAlign::Left, 300, QStringLiteral("-")}};
  expectRoundTrip<ParagraphDialog>(para, "paragraph");

  ParaBorderValues border{doc::BorderStyle::ThickInside, 3, QColor(9, 9, 9), doc::Sides{true, false, true, false}, 5,
                          QColor(240, 240, 240)};
  expectRoundTrip<ParaBorderDialog>(border, "border");
  expectRoundTrip<ListDialog>(ListValues{ListValues::Kind::LowerAlpha, 2, true, 7}, "list");
  expectRoundTrip<InsertTableDialog>(InsertTableValues{4, 3, 0, 2, 5}, "insert table");
  expectRoundTrip<TablePropertiesDialog>(TableValues{60, 2, QColor(1, 1, 1), 3, 4, 1, QColor(5, 5, 5), 2, QColor(6, 6, 6), 1},
                                         "table");
  expectRoundTrip<HyperlinkDialog>(HyperlinkValues{QStringLiteral("site"), QStringLiteral("a b c.html")}, "link");
  expectRoundTrip<SymbolDialog>(SymbolValues{QStringLiteral("DejaVu Sans"), 0x03A9}, "symbol");
  QImage tile(3, 3, QImage::Format_RGB32);
  tile.fill(Qt::red);
  expectRoundTrip<BackgroundDialog>(BackgroundValues{QColor(7, 8, 9), tile, 4}, "background");
  expectRoundTrip<PicturePropertiesDialog>(PictureValues{40, 30, 10, 10, 1, 6, QStringLiteral("alt")}, "picture");
  expectRoundTrip<LinePropertiesDialog>(LineValues{QColor(0, 0, 255), 1, 5}, "line");
  {
    // The Find dialog is checked in both its find and replace layouts, since they show different
    // controls.
    FindDialog find(/*replace=*/false);
    find.setValues(FindValues{QStringLiteral("x"), QString(), true, false, false});
    EXPECT_EQ(find.values(), (FindValues{QStringLiteral("x"), QString(), true, false, false}));
    expectKeyboardOperable(find, "find");
  }
  {
    FindDialog replace(/*replace=*/true);
    replace.setValues(FindValues{QStringLiteral("x"), QStringLiteral("y"), false, true, true});
    EXPECT_EQ(replace.values(), (FindValues{QStringLiteral("x"), QStringLiteral("y"), false, true, true}));
    expectKeyboardOperable(replace, "replace");
  }
  // The case dialog holds a single value, not a values struct.
  CharCaseDialog cases;
  cases.setValue(CharCase::Title);
  EXPECT_EQ(cases.value(), CharCase::Title);
  expectKeyboardOperable(cases, "case");
  // Paste Special is built from the list of format names it offers.
  PasteSpecialDialog paste({QStringLiteral("A"), QStringLiteral("B")});
  paste.setChosen(1);
  EXPECT_EQ(paste.chosen(), 1);
  expectKeyboardOperable(paste, "paste special");
}

TEST(Dialogs, TypingIntoTheControlsChangesTheValues)
{
  FontDialog font;
  font.setValues(FontValues());
  font.show();
  QApplication::setActiveWindow(&font);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&font));
  // The first QSpinBox found is taken to be the size field.
  auto* size = font.findChildren<QSpinBox*>().front();
  size->selectAll();
  // selectAll first, so the typed digits replace the old size instead of joining it.
  QTest::keyClicks(size, "24");
  QAbstractButton* bold = nullptr;
  for (auto* b : font.findChildren<QAbstractButton*>())
    if (b->text() == QStringLiteral("&Bold"))
      bold = b;
  ASSERT_NE(bold, nullptr);
  // The "&Bold" text must give the button an Alt+B shortcut.
  EXPECT_EQ(bold->shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
  bold->setFocus();
  // Space on the focused check button toggles it, as a keyboard user would.
  QTest::keyClick(bold, Qt::Key_Space);
  const FontValues v = font.values();
  EXPECT_EQ(v.size, 24);
  EXPECT_TRUE(v.bold);
  // Only the two fields edited here may differ from a default FontValues.
  EXPECT_EQ(changedFontFields(FontValues(), v), quint32(FontField::Size | FontField::Bold));

  ParagraphDialog para;
  para.setValues(ParagraphValues());
  // The tab position field is found by its object name.
  auto* pos = para.findChild<QDoubleSpinBox*>(QStringLiteral("tabPosition"));
  ASSERT_NE(pos, nullptr);
  pos->setValue(150);
  para.setTab();
  pos->setValue(50);
  para.setTab();
  pos->setValue(150);
  // Adding 150 a second time must replace the existing stop, not add another.
  para.setTab(); // the same position replaces, it does not add
  ASSERT_EQ(para.values().tabs.size(), 2);
  // Tabs come back ordered by position, so 50 is first although it was added second.
  EXPECT_EQ(para.values().tabs[0].position, 50);
  para.clearAllTabs();
  EXPECT_TRUE(para.values().tabs.isEmpty());

  HyperlinkDialog link;
  link.show();
  QDialogButtonBox* box = link.findChild<QDialogButtonBox*>();
  // OK stays disabled while the target is empty.
  EXPECT_FALSE(box->button(QDialogButtonBox::Ok)->isEnabled());
  // The last line edit found is the one that sets the target, which may contain spaces.
  QTest::keyClicks(link.findChildren<QLineEdit*>().last(), "x y");
  EXPECT_TRUE(box->button(QDialogButtonBox::Ok)->isEnabled());
  EXPECT_EQ(link.values().target, QStringLiteral("x y"));

  SymbolDialog symbols;
  // The symbol grid is filled even without setValues.
  EXPECT_FALSE(symbols.shownCharacters().isEmpty());
}

TEST(Dialogs, ChangeCase)
{
  // An apostrophe does not start a word in Title case ("It's"), but a hyphen does ("New-Day").
  // Sentence case lowercases each sentence and capitalises its first letter.
  struct Row {
    const char* in;
    CharCase to;
    const char* out;
  } rows[] = {{"hello WORLD. again here", CharCase::Sentence, "Hello world. Again here"},
              {"Hello World", CharCase::Lower, "hello world"},
              {"Hello World", CharCase::Upper, "HELLO WORLD"},
              {"it's a new-day", CharCase::Title, "It's A New-Day"},
              {"Hello World", CharCase::Toggle, "hELLO wORLD"}};
  for (const Row& r : rows)
    EXPECT_EQ(changeCase(QString::fromUtf8(r.in), r.to), QString::fromUtf8(r.out)) << r.in;
}

TEST(ColorActions, ToolbarButtonStaysPressedWhileThePickerIsOpen)
{
  // Selects the first five characters, which the colour is applied to.
  test::ActionFixture f(test::twoParagraphs());
  f.select(0, 5);
  auto* action = qobject_cast<ColorActionBase*>(f.a("rvActionFontColor1"));
  QToolButton button;
  button.setMenu(action->picker());
  button.setPopupMode(QToolButton::InstantPopup);
  button.show();
  QStringList events;
  // The window presses and releases the button on the picker's show and hide events.
  QObject::connect(action, &ColorActionBase::colorPickerShow, [&] {
    events << "show";
    button.setDown(true);
  });
  QObject::connect(action, &ColorActionBase::colorPickerHide, [&] {
    events << "hide";
    button.setDown(false);
  });
  bool pressedWhileOpen = false;
  // showMenu blocks while the picker is open, so this zero-delay callback runs inside its event
  // loop and sees the button while the picker shows.
  QTimer::singleShot(0, [&] {
    pressedWhileOpen = button.isDown();
    // Choosing a swatch applies it and closes the picker.
    auto swatches = action->picker()->findChildren<QToolButton*>();
    ASSERT_FALSE(swatches.isEmpty());
    swatches[16]->click(); // red
  });
  button.showMenu();
  // The button was down while open, is up after closing, and one show and one hide were signalled,
  // in that order.
  EXPECT_TRUE(pressedWhileOpen);
  EXPECT_FALSE(button.isDown());
  EXPECT_EQ(events, (QStringList{"show", "hide"}));
  // The chosen swatch's colour reached the selected text's style.
  EXPECT_EQ(test::textStyle(f.model(), 0).color, doc::rgbColor(255, 0, 0));
}

TEST(PasteSpecial, OffersTheClipboardsFormatsAndPastesTheChosenOne)
{
  test::ActionFixture f(test::twoParagraphs());
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<b>bold</b>"));
  data->setText(QStringLiteral("plain"));
  QApplication::clipboard()->setMimeData(data);
  f.caret(0);
  // The stub prompt answers the format question with index 1, the second format offered.
  f.prompts->pasteFormat = 1;
  EXPECT_TRUE(f.runAsOneStep("rvActionPasteSpecial1"));
  // HTML is offered before plain text.
  EXPECT_EQ(f.prompts->pasteFormatsOffered, (QStringList{"HTML Format", "Unformatted Text"}));
  const doc::Document d = f.model();
  // Plain text pasted at the caret joins the paragraph's existing run as one item.
  EXPECT_EQ(d.items[0].text, QStringLiteral("plainHello world"));
  // Undoing restores the original paragraph, so the HTML paste starts from the same text.
  f.editor.undo();
  f.caret(0);
  f.prompts->pasteFormat = 0;
  f.a("rvActionPasteSpecial1")->trigger();
  const doc::Document html = f.model();
  // Choosing HTML keeps the bold from the markup.
  EXPECT_EQ(html.items[0].text, QStringLiteral("bold"));
  EXPECT_TRUE(test::textStyle(html, 0).style & doc::FontStyle::Bold);
}

} // namespace

// Distances are kept in pixels (96 per inch) and shown in the unit of Preferences; a value typed in that unit
// comes back as the nearest pixel.
TEST(DialogUnits, ParagraphAndFontDialogsShowDistancesInTheChosenUnit)
{
  // The value 96 px should show for each unit, and the suffix that goes with it.
  struct Case {
    DistanceUnit unit;
    double shownFor96;
    const char* suffix;
  };
  // 96 px is one inch, shown as 1 in, 25.4 mm or 96 px.
  const Case cases[] = {{DistanceUnit::Inches, 1.0, " in"}, {DistanceUnit::Millimeters, 25.4, " mm"},
                        {DistanceUnit::Pixels, 96.0, " px"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    ParagraphDialog para(nullptr, c.unit);
    ParagraphValues v;
    // Both an indent and a space-before are set, so the whole values struct is checked for drift.
    v.leftIndent = 96;
    v.spaceBefore = 12;
    para.setValues(v);
    auto* left = para.findChild<QDoubleSpinBox*>(QStringLiteral("seLeftIndent"));
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(left->value(), c.shownFor96, 0.01);
    EXPECT_EQ(left->suffix(), QLatin1String(c.suffix));
    EXPECT_EQ(para.values(), v) << "shown and read back without drift";
    // Half the shown value must come back as 48 px, whatever the unit.
    left->setValue(c.shownFor96 / 2);
    EXPECT_EQ(para.values().leftIndent, 48);

    FontDialog font(nullptr, c.unit);
    FontValues f;
    // 48 px is half of 96, so the spacing shows as half the unit's value for 96.
    f.charSpacing = 48;
    font.setValues(f);
    auto* spacing = font.findChild<QDoubleSpinBox*>(QStringLiteral("seSpacing"));
    ASSERT_NE(spacing, nullptr);
    EXPECT_NEAR(spacing->value(), c.shownFor96 / 2, 0.01);
    EXPECT_EQ(font.values().charSpacing, 48);
  }
}
