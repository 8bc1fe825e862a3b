// The action set: name, class, category, caption, hint, shortcut and icon of every editing action, and the
// family that serves each class. Captions and hints are the English texts; languages replace them later.
#include "platform/editor/action_icons.h"
#include "platform/editor/rv_actions.h"
#include "platform/editor/rv_action_command.h"
#include "platform/editor/rv_action_insert_file.h"
#include "platform/editor/rv_action_save_as.h"
#include "platform/editor/rv_actions_resource.h"
#include "platform/editor/rv_actions_find.h"
#include "platform/editor/rv_actions_insert.h"
#include "platform/editor/rv_actions_para.h"
#include "platform/editor/rv_actions_tables.h"
#include "platform/editor/rv_actions_text.h"

#include <QKeySequence>

#include <functional>

namespace qv::editor {

namespace {

// One row of the action table, held as narrow strings so the whole table can be a constant array.
// createActions decodes name, class, category and shortcut as Latin-1, and caption, hint and icon
// as UTF-8, so only those last three may carry non-ASCII characters such as the glyph icons.
struct ActionRow {
  // Becomes the action's objectName. createActions later fetches the New, Open, Find, Find Next
  // and Replace actions by this name.
  const char* name;
  // Chooses the family in makeFamily, or the directly built SaveAction for "TrvActionSave".
  // Several rows may share one family with different arguments.
  const char* className;
  // One of the category strings below, passed unchanged to the action's constructor.
  const char* category;
  // Menu text; "&" marks the mnemonic letter, as in QAction text.
  const char* caption;
  // Written as "tooltip|status text". RvAction::setHint splits it at the first bar, and a hint
  // with no bar serves as both.
  const char* hint;
  // Parsed by QKeySequence. An empty string gives an empty sequence, so the action has no
  // shortcut.
  const char* shortcut;
  // Decoded as UTF-8 and handed unchanged to actionIcon, which turns the key into an icon.
  const char* icon;
};

// The category strings group the rows. kFile is also given to the SaveAction that createActions
// builds before walking the table.
const char* const kFile = "RVE File";
const char* const kEdit = "RVE Edit";
const char* const kText = "RVE Text";
const char* const kPara = "RVE Paragraph";
const char* const kList = "RVE List";
const char* const kTable = "RVE Table";
const char* const kInsert = "RVE Insert";
const char* const kMisc = "RVE Miscellaneous";
const char* const kBiDi = "RVE BiDi";

// clang-format off
const ActionRow kRows[] = {
  {"rvActionNew1", "TrvActionNew", kFile, "&New", "New|Creates a new document", "Ctrl+N", "new"},
  {"rvActionOpen1", "TrvActionOpen", kFile, "&Open...", "Open|Opens a document from file", "Ctrl+O", "open"},
  {"rvActionSave1", "TrvActionSave", kFile, "&Save", "Save|Saves the document to file", "Ctrl+S", "save"},
  {"rvActionSaveAs1", "TrvActionSaveAs", kFile, "Save &As...", "Save As|Saves the document to file with another name", "", "glyph:c|…"},
  {"rvActionExport1", "TrvActionExport", kFile, "&Export...", "Export|Exports the document to file in another format", "", "glyph:c|⇪"},
  {"rvActionPrintPreview1", "TrvActionPrintPreview", kFile, "Print Pre&view", "Print Preview|Shows how the document will look when printed", "", "draw:preview"},
  {"rvActionPrint1", "TrvActionPrint", kFile, "&Print...", "Print|Changes printing settings and prints the document", "Ctrl+P", "draw:printer"},
  {"rvActionQuickPrint1", "TrvActionQuickPrint", kFile, "&Print", "Quick Print|Prints the document", "", "draw:printer"},
  {"rvActionPageSetup1", "TrvActionPageSetup", kFile, "Pa&ge Setup...", "Page Setup|Sets margins, paper size, orientation, headers and footers", "", "glyph:▭"},

  {"rvActionCut1", "TrvActionCut", kEdit, "Cu&t", "Cut|Cuts the selection and puts it on the Clipboard", "Ctrl+X", "glyph:✂"},
  {"rvActionCopy1", "TrvActionCopy", kEdit, "&Copy", "Copy|Copies the selection and puts it on the Clipboard", "Ctrl+C", "draw:copy"},
  {"rvActionPaste1", "TrvActionPaste", kEdit, "&Paste", "Paste|Inserts the Clipboard contents", "Ctrl+V", "glyph:▤"},
  {"rvActionPasteSpecial1", "TrvActionPasteSpecial", kEdit, "Paste &Special...", "Paste Special|Inserts the Clipboard contents in the chosen format", "", "glyph:c|▤"},
  {"rvActionSelectAll1", "TrvActionSelectAll", kEdit, "Select &All", "Select All|Selects the whole document", "Ctrl+A", "glyph:▣"},
  {"rvActionUndo1", "TrvActionUndo", kEdit, "&Undo", "Undo|Reverts the last action", "Ctrl+Z", "undo"},
  {"rvActionRedo1", "TrvActionRedo", kEdit, "&Redo", "Redo|Redoes the last undone action", "Ctrl+Y", "redo"},
  {"rvActionFind1", "TrvActionFind", kEdit, "&Find...", "Find|Finds the specified text in the document", "Ctrl+F", "find"},
  {"rvActionFindNext1", "TrvActionFindNext", kEdit, "Find &Next", "Find Next|Continues the last search", "F3", "glyph:c|⇢"},
  {"rvActionReplace1", "TrvActionReplace", kEdit, "&Replace...", "Replace|Finds and replaces the specified text in the document", "Ctrl+H", "glyph:c|⇄"},
  {"rvActionCharCase1", "TrvActionCharCase", kEdit, "Change Cas&e", "Change Case|Changes the case of the selected text", "Shift+F3", "glyph:Aa"},

  {"rvActionFonts1", "TrvActionFonts", kText, "&Font...", "Font|Changes the font of the selected text", "", "glyph:F"},
  {"rvActionFontEx1", "TrvActionFontEx", kText, "&Font...", "Font|Changes the font and the character spacing of the selected text", "", "glyph:F"},
  {"rvActionFontBold1", "TrvActionFontBold", kText, "&Bold", "Bold|Makes the selected text bold", "Ctrl+B", "glyph:b|B"},
  {"rvActionFontItalic1", "TrvActionFontItalic", kText, "&Italic", "Italic|Makes the selected text italic", "Ctrl+I", "glyph:i|I"},
  {"rvActionFontUnderline1", "TrvActionFontUnderline", kText, "&Underline", "Underline|Underlines the selected text", "Ctrl+U", "glyph:u|U"},
  {"rvActionFontStrikeout1", "TrvActionFontStrikeout", kText, "&Strikeout", "Strikeout|Strikes out the selected text", "", "glyph:s|S"},
  {"rvActionFontGrow1", "TrvActionFontGrow", kText, "&Grow Font", "Grow Font|Grows the font of the selected text to the next standard size", "", "glyph:A+"},
  {"rvActionFontShrink1", "TrvActionFontShrink", kText, "S&hrink Font", "Shrink Font|Shrinks the font of the selected text to the previous standard size", "", "glyph:A-"},
  {"rvActionFontGrowOnePoint1", "TrvActionFontGrowOnePoint", kText, "Grow Font by &One Point", "Grow Font by One Point|Grows the font of the selected text by one point", "", "glyph:A↑"},
  {"rvActionFontShrinkOnePoint1", "TrvActionFontShrinkOnePoint", kText, "Shrink Font by O&ne Point", "Shrink Font by One Point|Shrinks the font of the selected text by one point", "", "glyph:A↓"},
  {"rvActionFontAllCaps1", "TrvActionFontAllCaps", kText, "&All Capitals", "All Capitals|Shows all characters of the selected text as capitals", "", "glyph:AB"},
  {"rvActionFontOverline1", "TrvActionFontOverline", kText, "&Overline", "Overline|Adds a line over the selected text", "", "glyph:o|O"},
  {"rvActionFontColor1", "TrvActionFontColor", kText, "Text &Color...", "Text Color|Changes the color of the selected text", "", "glyph:k|A"},
  {"rvActionFontBackColor1", "TrvActionFontBackColor", kText, "Text Bac&kground Color...", "Text Background Color|Changes the background color of the selected text", "", "glyph:ck|ab"},

  {"rvActionParagraph1", "TrvActionParagraph", kPara, "&Paragraph...", "Paragraph|Changes the paragraph attributes", "", "glyph:¶"},
  {"rvActionIndentInc1", "TrvActionIndentInc", kPara, "&Increase Indent", "Increase Indent|Increases the left indent of the selected paragraphs", "", "glyph:⇥"},
  {"rvActionIndentDec1", "TrvActionIndentDec", kPara, "&Decrease Indent", "Decrease Indent|Decreases the left indent of the selected paragraphs", "", "glyph:⇤"},
  {"rvActionWordWrap1", "TrvActionWordWrap", kPara, "&Wrap Text", "Wrap Text|Turns word wrapping of the selected paragraphs on and off", "", "glyph:↩"},
  {"rvActionAlignLeft1", "TrvActionAlignLeft", kPara, "Align &Left", "Align Left|Aligns the selected text to the left side", "", "align:left"},
  {"rvActionAlignRight1", "TrvActionAlignRight", kPara, "Align &Right", "Align Right|Aligns the selected text to the right side", "", "align:right"},
  {"rvActionAlignCenter", "TrvActionAlignCenter", kPara, "Align &Center", "Align Center|Centers the selected text", "", "align:center"},
  {"rvActionAlignJustify1", "TrvActionAlignJustify", kPara, "&Justify", "Justify|Aligns the selected text to both the left and the right side", "", "align:justify"},
  {"rvActionParaColor1", "TrvActionParaColor", kPara, "Paragraph &Background Color...", "Paragraph Background Color|Changes the background color of the selected paragraphs", "", "glyph:k|¶"},
  {"rvActionLineSpacing1001", "TrvActionLineSpacing100", kPara, "&Single Line Spacing", "Single Line Spacing|Sets single line spacing", "", "glyph:1"},
  {"rvActionLineSpacing1501", "TrvActionLineSpacing150", kPara, "1.5 Li&ne Spacing", "1.5 Line Spacing|Sets line spacing of 1.5 lines", "", "glyph:1½"},
  {"rvActionLineSpacing2001", "TrvActionLineSpacing200", kPara, "&Double Line Spacing", "Double Line Spacing|Sets double line spacing", "", "glyph:2"},
  {"rvActionParaBorder1", "TrvActionParaBorder", kPara, "Borders and S&hading...", "Borders and Shading|Sets the borders and the background of the selected paragraphs", "", "table:all"},

  {"rvActionParaList1", "TrvActionParaList", kList, "&Bullets and Numbering...", "Bullets and Numbering|Applies bullets or numbering to the paragraphs", "", "glyph:☰"},
  {"rvActionParaBullets1", "TrvActionParaBullets", kList, "&Bullets", "Bullets|Adds or removes bullets for the paragraph", "", "glyph:•≡"},
  {"rvActionParaNumbering1", "TrvActionParaNumbering", kList, "&Numbering", "Numbering|Adds or removes numbering for the paragraph", "", "glyph:1≡"},

  {"rvActionInsertTable1", "TrvActionInsertTable", kTable, "&Insert Table...", "Insert Table|Inserts a new table", "", "table:grid"},
  {"rvActionTableInsertRowsAbove1", "TrvActionTableInsertRowsAbove", kTable, "Insert Row &Above", "Insert Row Above|Inserts a new row above the selected cells", "", "table:row"},
  {"rvActionTableInsertRowsBelow1", "TrvActionTableInsertRowsBelow", kTable, "Insert Row &Below", "Insert Row Below|Inserts new rows below the selected cells", "", "table:row"},
  {"rvActionTableInsertColLeft1", "TrvActionTableInsertColLeft", kTable, "Insert Column &Left", "Insert Column Left|Inserts a new column left of the selected cells", "", "table:col"},
  {"rvActionTableInsertColRight1", "TrvActionTableInsertColRight", kTable, "Insert Column &Right", "Insert Column Right|Inserts a new column right of the selected cells", "", "table:col"},
  {"rvActionTableDeleteRows1", "TrvActionTableDeleteRows", kTable, "Delete R&ows", "Delete Rows|Deletes the rows with the selected cells", "", "table:row"},
  {"rvActionTableDeleteCols1", "TrvActionTableDeleteCols", kTable, "Delete Col&umns", "Delete Columns|Deletes the columns with the selected cells", "", "table:col"},
  {"rvActionTableDeleteTable1", "TrvActionTableDeleteTable", kTable, "&Delete Table", "Delete Table|Deletes the table", "", "delete"},
  {"rvActionTableMergeCells1", "TrvActionTableMergeCells", kTable, "&Merge Cells", "Merge Cells|Merges the selected cells", "", "table:cell"},
  {"rvActionTableSplitCells1", "TrvActionTableSplitCells", kTable, "&Split Cells...", "Split Cells|Splits the selected cells", "", "table:grid"},
  {"rvActionTableSelectTable1", "TrvActionTableSelectTable", kTable, "Select &Table", "Select Table|Selects the table", "Ctrl+Alt+G", "table:all"},
  {"rvActionTableSelectRows1", "TrvActionTableSelectRows", kTable, "Select Ro&ws", "Select Rows|Selects the rows of the selected cells", "", "table:row"},
  {"rvActionTableSelectCols1", "TrvActionTableSelectCols", kTable, "Select Col&umns", "Select Columns|Selects the columns of the selected cells", "", "table:col"},
  {"rvActionTableSelectCell1", "TrvActionTableSelectCell", kTable, "Select C&ell", "Select Cell|Selects the cell", "", "table:cell"},
  {"rvActionTableCellVAlignTop1", "TrvActionTableCellVAlignTop", kTable, "Align Cell to the &Top", "Align Cell to the Top|Aligns the cell contents to the top side", "", "table:top"},
  {"rvActionTableCellVAlignMiddle1", "TrvActionTableCellVAlignMiddle", kTable, "Align Cell to the &Middle", "Align Cell to the Middle|Aligns the cell contents to the middle", "", "table:row"},
  {"rvActionTableCellVAlignBottom1", "TrvActionTableCellVAlignBottom", kTable, "Align Cell to the &Bottom", "Align Cell to the Bottom|Aligns the cell contents to the bottom side", "", "table:bottom"},
  {"rvActionTableCellVAlignDefault1", "TrvActionTableCellVAlignDefault", kTable, "&Default Cell Vertical Alignment", "Default Cell Vertical Alignment|Sets the default vertical alignment of the selected cells", "", "table:grid"},
  {"rvActionTableProperties1", "TrvActionTableProperties", kTable, "Table &Properties...", "Table Properties|Changes the properties of the table", "", "table:all"},
  {"rvActionTableGrid1", "TrvActionTableGrid", kTable, "Show &Grid Lines", "Show Grid Lines|Shows or hides the grid lines of tables", "", "table:grid"},
  {"rvActionTableCellLeftBorder1", "TrvActionTableCellLeftBorder", kTable, "&Left Border", "Left Border|Shows or hides the left border of the cells", "", "table:left"},
  {"rvActionTableCellRightBorder1", "TrvActionTableCellRightBorder", kTable, "&Right Border", "Right Border|Shows or hides the right border of the cells", "", "table:right"},
  {"rvActionTableCellTopBorder1", "TrvActionTableCellTopBorder", kTable, "&Top Border", "Top Border|Shows or hides the top border of the cells", "", "table:top"},
  {"rvActionTableCellBottomBorder1", "TrvActionTableCellBottomBorder", kTable, "&Bottom Border", "Bottom Border|Shows or hides the bottom border of the cells", "", "table:bottom"},
  {"rvActionTableCellAllBorders1", "TrvActionTableCellAllBorders", kTable, "&All Borders", "All Borders|Shows all borders of the cells", "", "table:all"},
  {"rvActionTableCellNoBorders1", "TrvActionTableCellNoBorders", kTable, "&No Borders", "No Borders|Hides all borders of the cells", "", "table:none"},

  {"rvActionInsertFile1", "TrvActionInsertFile", kInsert, "&File...", "Insert File|Inserts the contents of a file at the caret", "", "folder"},
  {"rvActionInsertPicture1", "TrvActionInsertPicture", kInsert, "&Picture...", "Insert Picture|Inserts a picture", "", "glyph:c|▨"},
  {"rvActionInsertHLine1", "TrvActionInsertHLine", kInsert, "&Horizontal Line", "Insert Horizontal Line|Inserts a horizontal line", "", "glyph:―"},
  {"rvActionInsertHyperlink1", "TrvActionInsertHyperlink", kInsert, "Hyper&link...", "Insert Hyperlink|Inserts a hypertext link", "", "glyph:cu|@"},
  {"rvActionInsertSymbol1", "TrvActionInsertSymbol", kInsert, "&Symbol...", "Insert Symbol|Inserts a special character", "", "glyph:Ω"},

  {"rvActionColor1", "TrvActionColor", kMisc, "Background &Color...", "Background|Changes a background color of the document", "", "glyph:k|▢"},
  {"rvActionFillColor1", "TrvActionFillColor", kMisc, "&Fill Color...", "Fill Color|Changes the background color of text, paragraph, cell, table or document", "", "glyph:k|◩"},
  {"rvActionInsertPageBreak1", "TrvActionInsertPageBreak", kMisc, "&Page Break", "Insert Page Break|Inserts a page break", "Ctrl+Return", "glyph:⤓"},
  {"rvActionRemovePageBreak1", "TrvActionRemovePageBreak", kMisc, "&Remove Page Break", "Remove Page Break|Removes the page break", "", "glyph:c|⤓"},
  {"rvActionItemProperties1", "TrvActionItemProperties", kMisc, "Object P&roperties...", "Object Properties|Changes the properties of the selected object", "Alt+Return", "info"},
  {"rvActionBackground1", "TrvActionBackground", kMisc, "&Background...", "Background|Changes the background color and picture of the document", "", "glyph:▨"},
  {"rvActionShowSpecialCharacters1", "TrvActionShowSpecialCharacters", kMisc, "&Show Special Characters", "Show Special Characters|Shows or hides special characters, such as paragraph marks, tabs and spaces", "", "glyph:c|¶"},

  {"rvActionTextRTL1", "TrvActionTextRTL", kBiDi, "Text Ri&ght-to-Left", "Text Right-to-Left|Sets right-to-left direction of the selected text", "", "glyph:←a"},
  {"rvActionTextLTR1", "TrvActionTextLTR", kBiDi, "Text Le&ft-to-Right", "Text Left-to-Right|Sets left-to-right direction of the selected text", "", "glyph:a→"},
  {"rvActionParaRTL1", "TrvActionParaRTL", kBiDi, "Paragraph R&ight-to-Left", "Paragraph Right-to-Left|Sets right-to-left direction of the selected paragraphs", "", "glyph:←¶"},
  {"rvActionParaLTR1", "TrvActionParaLTR", kBiDi, "Paragraph L&eft-to-Right", "Paragraph Left-to-Right|Sets left-to-right direction of the selected paragraphs", "", "glyph:¶→"},
};
// clang-format on

using Maker = std::function<RvAction*(const QString& cls, const QString& cat, QObject* parent)>;

// Binds a family's own constructor arguments ahead of the three common ones, so one Maker type
// fits every family. For example, make<FontSizeAction>(Z::Grow) yields a maker that runs new
// FontSizeAction(Z::Grow, cls, cat, parent).
template <class T, class... Args>
Maker make(Args... args)
{
  // [=] copies the bound arguments into the lambda, so each maker keeps its own values for as long
  // as the static table lives.
  return [=](const QString& cls, const QString& cat, QObject* parent) -> RvAction* {
    // The new action gets parent as its QObject parent, which then owns it.
    return new T(args..., cls, cat, parent);
  };
}

// The family serving each class that is neither a file action nor Save.
const QHash<QString, Maker>& makers()
{
  using E = EditAction::Kind;
  using S = FontStyleAction::Style;
  using Z = FontSizeAction::Step;
  using C = ColorActionBase::Target;
  using L = ListAction::Mode;
  using O = TableAction::Op;
  // Built once on the first call as a function-local static and reused by every makeFamily call.
  // Find Next maps to the same family and flag as Find, and createActions then ties it to Find's
  // search. Fonts and FontEx share FontAction, so those two rows differ only in caption and hint.
  static const QHash<QString, Maker> m = {
      {"TrvActionCut", make<EditAction>(E::Cut)}, {"TrvActionCopy", make<EditAction>(E::Copy)},
      {"TrvActionPaste", make<EditAction>(E::Paste)}, {"TrvActionSelectAll", make<EditAction>(E::SelectAll)},
      {"TrvActionUndo", make<EditAction>(E::Undo)}, {"TrvActionRedo", make<EditAction>(E::Redo)},
      {"TrvActionPasteSpecial", make<PasteSpecialAction>()},
      {"TrvActionFind", make<FindAction>(false)}, {"TrvActionFindNext", make<FindAction>(false)},
      {"TrvActionReplace", make<FindAction>(true)}, {"TrvActionCharCase", make<CharCaseAction>()},
      {"TrvActionFonts", make<FontAction>()}, {"TrvActionFontEx", make<FontAction>()},
      {"TrvActionFontBold", make<FontStyleAction>(S::Bold)},
      {"TrvActionFontItalic", make<FontStyleAction>(S::Italic)},
      {"TrvActionFontUnderline", make<FontStyleAction>(S::Underline)},
      {"TrvActionFontStrikeout", make<FontStyleAction>(S::StrikeOut)},
      {"TrvActionFontAllCaps", make<FontStyleAction>(S::AllCaps)},
      {"TrvActionFontOverline", make<FontStyleAction>(S::Overline)},
      {"TrvActionFontGrow", make<FontSizeAction>(Z::Grow)}, {"TrvActionFontShrink", make<FontSizeAction>(Z::Shrink)},
      {"TrvActionFontGrowOnePoint", make<FontSizeAction>(Z::GrowOnePoint)},
      {"TrvActionFontShrinkOnePoint", make<FontSizeAction>(Z::ShrinkOnePoint)},
      {"TrvActionFontColor", make<ColorActionBase>(C::Text)},
      {"TrvActionFontBackColor", make<ColorActionBase>(C::TextBack)},
      {"TrvActionParaColor", make<ColorActionBase>(C::Paragraph)},
      {"TrvActionColor", make<ColorActionBase>(C::Document)},
      {"TrvActionFillColor", make<ColorActionBase>(C::Fill)},
      {"TrvActionAlignLeft", make<AlignAction>(Qt::Alignment(Qt::AlignLeft))},
      {"TrvActionAlignRight", make<AlignAction>(Qt::Alignment(Qt::AlignRight))},
      {"TrvActionAlignCenter", make<AlignAction>(Qt::Alignment(Qt::AlignHCenter))},
      {"TrvActionAlignJustify", make<AlignAction>(Qt::Alignment(Qt::AlignJustify))},
      {"TrvActionParagraph", make<ParagraphAction>()}, {"TrvActionParaBorder", make<ParaBorderAction>()},
      {"TrvActionIndentInc", make<IndentAction>(IndentAction::kStep)},
      {"TrvActionIndentDec", make<IndentAction>(-IndentAction::kStep)},
      {"TrvActionWordWrap", make<WordWrapAction>()},
      {"TrvActionLineSpacing100", make<LineSpacingAction>(100)},
      {"TrvActionLineSpacing150", make<LineSpacingAction>(150)},
      {"TrvActionLineSpacing200", make<LineSpacingAction>(200)},
      {"TrvActionParaList", make<ListAction>(L::Dialog)}, {"TrvActionParaBullets", make<ListAction>(L::Bullets)},
      {"TrvActionParaNumbering", make<ListAction>(L::Numbering)},
      {"TrvActionInsertTable", make<InsertTableAction>()},
      {"TrvActionTableInsertRowsAbove", make<TableAction>(O::RowsAbove)},
      {"TrvActionTableInsertRowsBelow", make<TableAction>(O::RowsBelow)},
      {"TrvActionTableInsertColLeft", make<TableAction>(O::ColLeft)},
      {"TrvActionTableInsertColRight", make<TableAction>(O::ColRight)},
      {"TrvActionTableDeleteRows", make<TableAction>(O::DeleteRows)},
      {"TrvActionTableDeleteCols", make<TableAction>(O::DeleteCols)},
      {"TrvActionTableDeleteTable", make<TableAction>(O::DeleteTable)},
      {"TrvActionTableMergeCells", make<TableAction>(O::Merge)},
      {"TrvActionTableSplitCells", make<TableAction>(O::Split)},
      {"TrvActionTableSelectTable", make<TableAction>(O::SelectTable)},
      {"TrvActionTableSelectRows", make<TableAction>(O::SelectRows)},
      {"TrvActionTableSelectCols", make<TableAction>(O::SelectCols)},
      {"TrvActionTableSelectCell", make<TableAction>(O::SelectCell)},
      {"TrvActionTableCellVAlignTop", make<TableAction>(O::VAlignTop)},
      {"TrvActionTableCellVAlignMiddle", make<TableAction>(O::VAlignMiddle)},
      {"TrvActionTableCellVAlignBottom", make<TableAction>(O::VAlignBottom)},
      {"TrvActionTableCellVAlignDefault", make<TableAction>(O::VAlignDefault)},
      {"TrvActionTableProperties", make<TableAction>(O::Properties)},
      {"TrvActionTableGrid", make<TableGridAction>()},
      {"TrvActionTableCellLeftBorder", make<TableAction>(O::LeftBorder)},
      {"TrvActionTableCellRightBorder", make<TableAction>(O::RightBorder)},
      {"TrvActionTableCellTopBorder", make<TableAction>(O::TopBorder)},
      {"TrvActionTableCellBottomBorder", make<TableAction>(O::BottomBorder)},
      {"TrvActionTableCellAllBorders", make<TableAction>(O::AllBorders)},
      {"TrvActionTableCellNoBorders", make<TableAction>(O::NoBorders)},
      {"TrvActionInsertPicture", make<InsertPictureAction>()},
      {"TrvActionInsertHLine", make<InsertHLineAction>()},
      {"TrvActionInsertHyperlink", make<InsertHyperlinkAction>()},
      {"TrvActionInsertSymbol", make<InsertSymbolAction>()},
      {"TrvActionInsertPageBreak", make<PageBreakAction>(true)},
      {"TrvActionRemovePageBreak", make<PageBreakAction>(false)},
      {"TrvActionItemProperties", make<ItemPropertiesAction>()},
      {"TrvActionBackground", make<BackgroundAction>()},
      {"TrvActionShowSpecialCharacters", make<ShowSpecialCharactersAction>()},
      {"TrvActionTextRTL", make<TextDirectionAction>(doc::BiDiMode::RightToLeft)},
      {"TrvActionTextLTR", make<TextDirectionAction>(doc::BiDiMode::LeftToRight)},
      {"TrvActionParaRTL", make<ParaDirectionAction>(Qt::RightToLeft)},
      {"TrvActionParaLTR", make<ParaDirectionAction>(Qt::LeftToRight)},
  };
  // Returns a reference to the static hash, so the iterator from constFind and cend() in
  // makeFamily come from the same container.
  return m;
}

// Picks a row's family in a fixed order. The makers table comes first, then the file actions that
// need the shared SaveAction, then Insert File, then the four print and page commands. Anything
// left gets PendingAction, so every call returns a new action. The Save row never reaches here
// because createActions handles it.
RvAction* makeFamily(const ActionRow& row, QObject* parent, SaveAction* save)
{
  // The table's class and category are plain ASCII, so fromLatin1 converts them byte for byte.
  const QString cls = QString::fromLatin1(row.className);
  const QString cat = QString::fromLatin1(row.category);
  // A hit calls the stored maker with the row's class and category, and the new action is owned by
  // parent.
  if (const auto it = makers().constFind(cls); it != makers().cend())
    return (*it)(cls, cat, parent);
  // New, Open, Save As and Export take the SaveAction passed in here, which the static makers
  // table cannot hold, so they are matched by name instead.
  if (cls == QLatin1String("TrvActionNew"))
    return new NewAction(save, cls, cat, parent);
  if (cls == QLatin1String("TrvActionOpen"))
    return new OpenAction(save, cls, cat, parent);
  if (cls == QLatin1String("TrvActionSaveAs"))
    return new SaveAsAction(save, cls, cat, parent);
  if (cls == QLatin1String("TrvActionExport"))
    return new ExportAction(save, cls, cat, parent);
  if (cls == QLatin1String("TrvActionInsertFile"))
    return new InsertFileAction(cls, cat, parent);
  // These four classes all become CommandAction, which receives the class name as its only
  // distinguishing input.
  static const QStringList commands = {"TrvActionPrint", "TrvActionQuickPrint", "TrvActionPrintPreview",
                                       "TrvActionPageSetup"};
  if (commands.contains(cls))
    return new CommandAction(cls, cat, parent);
  // With the rows in kRows every class is matched by one of the branches above. This branch only
  // catches a row whose class has no family assigned.
  return new PendingAction(cls, cat, parent);
}

} // namespace

// Builds one action per row in table order, so m_actions keeps the table's order. The SaveAction
// is created first because New, Open, Save As and Export receive it in their constructors. The
// Save row reuses that same object rather than getting a second one.
void ActionSet::createActions()
{
  // The action set is the parent here, as it is for every action made in makeFamily, so it owns
  // them all.
  m_save = new SaveAction(QStringLiteral("TrvActionSave"), QString::fromLatin1(kFile), this);
  for (const ActionRow& row : kRows) {
    // Comparing Latin-1 views avoids building a QString for every row just to spot the Save row.
    RvAction* a = QLatin1String(row.className) == QLatin1String("TrvActionSave") ? m_save
                                                                                   : makeFamily(row, this, m_save);
    // Object name, texts, shortcut and icon are applied after construction, including to m_save,
    // so the table is the only place they are set. The constructors only set class, category and
    // the initial disabled state.
    a->setObjectName(QString::fromLatin1(row.name));
    a->setText(QString::fromUtf8(row.caption));
    // setHint splits the "tooltip|status" text into tooltip and status tip.
    a->setHint(QString::fromUtf8(row.hint));
    // An empty shortcut string gives an empty QKeySequence, which leaves the action without a
    // shortcut.
    a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    a->setIcon(actionIcon(QString::fromUtf8(row.icon)));
    m_actions.append(a);
  }
  // qobject_cast gives null if the named action is not of the expected family. With the table
  // above it is not null, since these rows map to NewAction and OpenAction in makeFamily.
  m_new = qobject_cast<NewAction*>(action(QStringLiteral("rvActionNew1")));
  m_open = qobject_cast<OpenAction*>(action(QStringLiteral("rvActionOpen1")));
  // Find Next and Replace share the search of Find.
  auto* find = qobject_cast<FindAction*>(action(QStringLiteral("rvActionFind1")));
  // Runs after every row exists, so all three actions are already built. Both rows map to
  // FindAction in makers(), and this loop depends on that: moving either row to another family
  // means changing this loop too.
  for (const char* name : {"rvActionFindNext1", "rvActionReplace1"})
    qobject_cast<FindAction*>(action(QLatin1String(name)))->setSearchAction(find);
}

} // namespace qv::editor
