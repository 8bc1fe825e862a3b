// The page settings of a document (print margins, one-line header and footer) and their storage as
// "name=value" lines of the document properties. QtGui value types only; no widgets, no document model.
#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace qv {

enum class BandAlignment : int { Left = 0, Right = 1, Center = 2 };

// Header or footer. `alignment` keeps the stored number; anything but 1 or 2 draws left-aligned.
struct HeaderFooterSettings {
  QString text;
  int alignment = int(BandAlignment::Left);
  bool printOnFirstPage = true;
  QFont font = defaultFont();
  QColor color = Qt::black;

  static QFont defaultFont(); // Arial, 8 pt
  bool operator==(const HeaderFooterSettings&) const = default;
};

// Margins in whole millimetres, measured from the paper edge.
struct PrintMargins {
  int left = 20;
  int top = 20;
  int right = 20;
  int bottom = 26;
  bool operator==(const PrintMargins&) const = default;
};

// Everything a printed page needs besides the paper. Fonts, colours and the first page number belong to the
// run, the rest to the document (see ReadPageProperties).
struct PageSettings {
  HeaderFooterSettings header;
  HeaderFooterSettings footer = defaultFooter();
  PrintMargins margins;
  int headerDistanceMM = 20; // never stored
  int footerDistanceMM = 20; // never stored
  int firstPageNumber = 1;
  // The paper a document from outside states (an RTF's \paperw and \paperh), in millimetres, width first;
  // empty when the document leaves the paper to the printer.
  QSizeF paperMM;

  static HeaderFooterSettings defaultFooter();
  bool operator==(const PageSettings&) const = default;
};

// Reads the ten page lines from the document properties onto `runWide` (whose fonts, colours and first page
// number are kept). Names are matched without regard to case, the first matching line wins; a missing line or
// a value that is not a whole number gives the default of that setting. The paper comes from "PaperWidthMM"
// and "PaperHeightMM" when both are whole numbers above 0. Never fails.
PageSettings ReadPageProperties(const QStringList& properties, const PageSettings& runWide = PageSettings());

// The document properties after a page setup: exactly the ten page lines, in their fixed order; whatever
// else the list held is dropped (the paper then is the printer's).
QStringList WritePageProperties(const PageSettings& settings);

// The value of the first "name=value" line whose name equals `name` without regard to case; empty when none.
QString propertyValue(const QStringList& properties, const QString& name);

} // namespace qv
