// A laid-out document with its page settings: draws whole pages (content, header, footer) on any painter —
// printer, PDF writer, preview image — so every output gets the same pages. QtGui only; no widgets.
#pragma once

#include "platform/report/header_footer.h"
#include "platform/report/page_codes.h"
#include "platform/report/report_layout.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>

#include <functional>

namespace qv {

class PagePrinter {
public:
  // Lays out a copy of `document` (see ReportLayout); `formatting` reports the pages as they are laid out.
  PagePrinter(const QTextDocument& document, const PageGeometry& geometry, const PageSettings& settings,
              const ProgressCallback& formatting = {});
  PagePrinter(std::unique_ptr<QTextDocument> document, const PageGeometry& geometry, const PageSettings& settings,
              const ProgressCallback& formatting = {});

  bool isValid() const { return m_layout.isValid(); }
  int pageCount() const { return m_layout.pageCount(); }
  const ReportLayout& layout() const { return m_layout; }
  const PageSettings& settings() const { return m_settings; }
  const PageGeometry& geometry() const { return m_layout.geometry(); }

  // "&d" and "&t" read this clock and locale (the current time and the system's short formats by default).
  void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
  void setLocale(const QLocale& locale) { m_locale = locale; }

  // Draws page pageIndex (0-based). The painter's origin is the paper's top-left corner and its unit the
  // device pixel; the page is scaled from the layout resolution to the device's. Painter state is restored.
  void drawPage(QPainter* painter, int pageIndex) const;
  // The same with the painter already in layout pixels.
  void drawPageInLayoutPixels(QPainter* painter, int pageIndex) const;
  // The header and footer of a page, in layout pixels.
  void drawHeaderAndFooter(QPainter* painter, int pageIndex) const;
  // The page's header or footer text after code expansion.
  QString bandText(PageBand band, int pageIndex) const;

  // Hyperlinks of a page in device pixels at dpiX × dpiY, from the paper's top-left corner.
  QList<PageLink> links(int pageIndex, qreal dpiX, qreal dpiY) const;
  // The paper at a resolution, and one page rendered on white at that resolution (previews, checks).
  QSizeF pageSize(qreal dpi) const;
  QImage renderPage(int pageIndex, qreal dpi) const;

private:
  PageCodeContext codeContext(int pageIndex) const;
  void drawBand(QPainter* painter, PageBand band, int pageIndex) const;

  ReportLayout m_layout;
  PageSettings m_settings;
  std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
  QLocale m_locale = QLocale::system();
};

} // namespace qv
