// Names for the entry numbers of the interface-language tables, so callers need no bare numbers.
// Plain constants; depends on nothing.
#pragma once

namespace qv::lang {

// Menus and the pack's captions and hints ("Hint" entries hold "short|status-bar text").
inline constexpr int MenuFile = 1, MenuEdit = 2, MenuFormat = 3, MenuFont = 4, MenuParagraph = 5,
                     MenuInsert = 6, MenuTable = 7, MenuWindow = 8, MenuHelp = 9, Exit = 10, MenuView = 11,
                     MenuTools = 12, FontSize = 13, FontStyle = 14, TableSelect = 15, AlignCellContents = 16,
                     CellBorders = 17;
inline constexpr int Open = 20, OpenHint = 21, Save = 22, SaveAs = 24, PageSetup = 34, PageSetupHint = 35,
                     SelectTable = 130, SpellCheck = 188, SpellCheckHint = 189, Thesaurus = 190,
                     ThesaurusHint = 191, Ok = 204, Cancel = 205, Stretched = 293, MarginsMillimeters = 588,
                     MarginLeft = 590, MarginTop = 591, MarginRight = 592, MarginBottom = 593;

// The program's own entries 631–672.
inline constexpr int Recent = 631, Import = 632, ConvertToPdf = 633, SpellCheckShort = 634,
                     SpellingOptions = 635, ThesaurusShort = 636, View = 637, Toolbar = 638, Status = 639,
                     Date = 640, Time = 641, Tools = 642, ExtractPdf = 643, ImageManager = 644, Email = 645,
                     Language = 646, Help = 647, About = 648, Select = 649, FontEmbeddingNote = 650, Ready = 651,
                     Author = 652, Subject = 653, Title = 654, Create = 655, Options = 656, PageMode = 657,
                     PageOrientation = 658, Protection = 659, PdfExtractorNote = 660, NonDctImagesNote = 661,
                     UserPassword = 662, OwnerPassword = 663, Execute = 664, ViewImages = 665,
                     Preferences = 666, CommonFolder = 667, DiskCache = 668, CacheDocuments = 669,
                     Default = 670, Paths = 671, ChangePath = 672;

// Main-menu and toolbar captions, status texts (our numbers).
inline constexpr int ToolbarFileOperations = 1200, ToolbarFont = 1201, ToolbarFormatting = 1202,
                     ToolbarEditorArea = 1203, ToolbarTable = 1204, ToolbarTableBorders = 1205,
                     ToolbarEditor = 1206, MailMerge = 1207, StatusBar = 1208, SelectPrinter = 1209,
                     ConvertButton = 1210, ConvertHint = 1211, Chart = 1212, ChartHint = 1213,
                     AutoSpellCheck = 1214, DateAndTime = 1215, ImportMenu = 1216, ConvertToPdfMenu = 1217,
                     EmailMenu = 1218, ThesaurusLookup = 1219, SpellCheckOptions = 1220,
                     ClipPrintMargins = 1221, DelimitedTable = 1222, ChartMenu = 1223, Toolbars = 1224,
                     WordCount = 1225, ExtractFromPdf = 1226, PdfWizard = 1227, ContactManager = 1228,
                     Pim = 1229, ExtractFromChm = 1230, ThumbnailWizard = 1231, Spreadsheet = 1232,
                     WordDocument = 1233, LanguageMenu = 1234, AboutQuorvale = 1235, QuorvaleHelp = 1236,
                     FontStyleMenu = 1237, FontSizeMenu = 1238, Modified = 1239, LinkFormat = 1240;

// The "Choose Language" dialog (its buttons are Ok and Cancel).
inline constexpr int ChooseLanguageCaption = 1300, ChooseLanguageLabel = 1301;

// The ruler's hints and tab menu, in this order: move table column, first indent, left indent, hanging
// indent, right indent, decrease level, increase level, centre/decimal/left/right/bar aligned tab, then the
// five tab-menu texts centre/decimal/left/right/bar align.
inline constexpr int RulerFirst = 1320, RulerLast = 1336;

// From here on: texts of the dialogs, found by their English wording (LanguageTranslator); optional per language.
inline constexpr int kFirstDialogText = 2000;

} // namespace qv::lang
