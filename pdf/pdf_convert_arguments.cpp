// Option parsing of the PDF form of convert.
#include "pdf/pdf_convert_arguments.h"

#include <QFileInfo>

namespace qv::pdf {

using namespace pdfwriter;

namespace {

template <class T>
struct Named {
  const char* name;
  T value;
};

// Scans the rows in order and compares case-insensitively, so "FullScreen" picks the "fullscreen"
// row. On a match it writes *value and returns true. On no match it returns false and leaves
// *value as it was.
template <class T, size_t N>
bool pick(const Named<T> (&table)[N], const QString& text, T* value)
{
  for (const Named<T>& row : table) {
    if (text.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
      *value = row.value;
      return true;
    }
  }
  return false;
}

// Each table pairs the word a command line may give with the value it selects. pick() reads them
// top to bottom.
const Named<PageMode> kModes[] = {{"normal", PageMode::Normal}, {"thumbnails", PageMode::Thumbnails},
                                  {"fullscreen", PageMode::FullScreen}};
const Named<PageLayout> kLayouts[] = {{"single", PageLayout::SinglePage}, {"continuous", PageLayout::Continuous},
                                      {"two-column", PageLayout::TwoColumn}};
const Named<PdfVersion> kVersions[] = {{"1.3", PdfVersion::V1_3}, {"1.4", PdfVersion::V1_4}};
const Named<FontEmbedding> kEmbeddings[] = {{"full", FontEmbedding::WholeFont},
                                            {"charset", FontEmbedding::WholeCharset},
                                            {"used", FontEmbedding::UsedGlyphs},
                                            {"none", FontEmbedding::NotEmbedded}};
// Each denial names a bool member of Permissions, so one --deny can clear exactly that field
// through a member pointer.
const Named<bool Permissions::*> kDenials[] = {{"print", &Permissions::print},
                                               {"modify", &Permissions::modify},
                                               {"copy", &Permissions::copy},
                                               {"annotations", &Permissions::annotations}};

// Accepts exactly four comma-separated whole numbers, each trimmed: " 10, 20,10,5" passes,
// "10,20,10" and "10,x,10,5" fail. Negative numbers pass toInt. *margins is written only after all
// four have parsed.
bool parseMargins(const QString& text, PrintMargins* margins)
{
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4)
    return false;
  int values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = parts.at(i).trimmed().toInt(&ok);
    if (!ok)
      return false;
  }
  *margins = PrintMargins{values[0], values[1], values[2], values[3]};
  return true;
}

} // namespace

bool isPdfOutput(const QString& output)
{
  return output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

QString pdfConvertUsage()
{
  return QStringLiteral(
      "usage: convert IN OUT.pdf [--page-size NAME] [--landscape] [--margins L,T,R,B] "
      "[--page-mode normal|thumbnails|fullscreen] [--layout single|continuous|two-column] [--hide-toolbar] "
      "[--hide-menubar] [--fit-window] [--center-window] [--version 1.3|1.4] [--embed full|charset|used|none] "
      "[--user-password P] [--owner-password P] [--deny print|modify|copy|annotations]... [--author TEXT] "
      "[--subject TEXT] [--title TEXT] [--keywords TEXT] [--first-page N]");
}

// Options and positionals may come in any order. The first bad option returns its reason at once.
// The count of positionals is checked only after the loop, so an option error is reported before
// the usage line.
QString parsePdfConvertArguments(const QStringList& args, PdfConvertArguments& out)
{
  PdfExportChoices& c = out.choices;
  // Kept optional because the default title comes from the input file name, which is known only
  // after every argument has been read.
  std::optional<QString> title;
  // Drops whatever subject the choices held, such as the "<No Subject>" default writer options.
  // The subject stays empty unless --subject is given.
  c.pdf.info.subject.clear();
  QStringList positional;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (!a.startsWith(QLatin1String("--"))) {
      positional.append(a);
      continue;
    }
    // An exact, case-sensitive match sets the target to true. These flags can only switch things
    // on, never off.
    const auto flag = [&](const char* name, bool* target) {
      if (a != QLatin1String(name))
        return false;
      *target = true;
      return true;
    };
    if (flag("--landscape", &c.landscape) || flag("--hide-toolbar", &c.pdf.viewer.hideToolbar)
        || flag("--hide-menubar", &c.pdf.viewer.hideMenubar) || flag("--fit-window", &c.pdf.viewer.fitWindow)
        || flag("--center-window", &c.pdf.viewer.centerWindow))
      continue;
    // Any "--" word that is neither a flag above nor listed here is rejected as unknown.
    static const QStringList withValue = {
        "--page-size", "--margins", "--page-mode", "--layout", "--version", "--embed", "--user-password",
        "--owner-password", "--deny", "--author", "--subject", "--title", "--keywords", "--first-page"};
    if (!withValue.contains(a))
      return QStringLiteral("unknown option \"%1\"").arg(a);
    // A value option given as the last argument has nothing to consume.
    if (i + 1 >= args.size())
      return QStringLiteral("%1 needs a value").arg(a);
    // The pre-increment consumes the value, so the loop does not see it again. A value may itself
    // start with "--": "--title --x" sets the title to "--x".
    const QString value = args.at(++i);
    // Quotes the option and its value. The password options never call this, which keeps passwords
    // out of error texts.
    const auto invalid = [&] { return QStringLiteral("%1: invalid value \"%2\"").arg(a, value); };
    if (a == QLatin1String("--page-size")) {
      const auto& papers = pdfPapers();
      // Starts at −1 and walks every paper, so the last case-insensitive match wins. If none
      // matches, the −1 triggers the error that lists the names.
      c.pageSizeIndex = -1;
      for (int p = 0; p < papers.size(); ++p)
        if (papers[p].name.compare(value, Qt::CaseInsensitive) == 0)
          c.pageSizeIndex = p;
      if (c.pageSizeIndex < 0) {
        QStringList names;
        for (const PdfPaper& p : papers)
          names.append(p.name);
        return invalid() + QStringLiteral(" (one of: %1)").arg(names.join(QStringLiteral(", ")));
      }
    } else if (a == QLatin1String("--margins")) {
      PrintMargins margins;
      if (!parseMargins(value, &margins))
        return invalid() + QStringLiteral(" (four whole millimetres: L,T,R,B)");
      // Stored beside the choices, not in them: the choices' own margins are left as they were.
      out.margins = margins;
    } else if (a == QLatin1String("--page-mode")) {
      if (!pick(kModes, value, &c.pdf.pageMode))
        return invalid();
    } else if (a == QLatin1String("--layout")) {
      if (!pick(kLayouts, value, &c.pdf.pageLayout))
        return invalid();
    } else if (a == QLatin1String("--version")) {
      if (!pick(kVersions, value, &c.pdf.version))
        return invalid();
    } else if (a == QLatin1String("--embed")) {
      if (!pick(kEmbeddings, value, &c.pdf.embedding))
        return invalid();
    } else if (a == QLatin1String("--user-password")) {
      // Giving either password, like any --deny, switches protection on.
      c.pdf.protection.enabled = true;
      c.pdf.protection.userPassword = value;
    } else if (a == QLatin1String("--owner-password")) {
      c.pdf.protection.enabled = true;
      c.pdf.protection.ownerPassword = value;
    } else if (a == QLatin1String("--deny")) {
      // --deny may repeat. Each use clears one permission and leaves the others at their current
      // values.
      bool Permissions::*permission = nullptr;
      if (!pick(kDenials, value, &permission))
        return invalid();
      c.pdf.protection.enabled = true;
      c.pdf.protection.permissions.*permission = false;
    } else if (a == QLatin1String("--author")) {
      c.pdf.info.author = value;
    } else if (a == QLatin1String("--subject")) {
      c.pdf.info.subject = value;
    } else if (a == QLatin1String("--title")) {
      title = value;
    } else if (a == QLatin1String("--keywords")) {
      c.pdf.info.keywords = value;
    } else if (a == QLatin1String("--first-page")) {
      bool ok = false;
      const int n = value.toInt(&ok);
      if (!ok)
        return invalid() + QStringLiteral(" (a whole number)");
      // Any whole number is taken, zero and negatives included.
      out.firstPageNumber = n;
    }
  }
  if (positional.size() != 2)
    return pdfConvertUsage();
  out.input = positional.at(0);
  out.output = positional.at(1);
  // Without --title the title is the input's file name up to its first dot: "report.v2.rvf" gives
  // "report".
  c.pdf.info.title = title.value_or(pdfTitle(QFileInfo(out.input).fileName()));
  return {};
}

} // namespace qv::pdf
