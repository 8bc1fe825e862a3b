// Column detection by recursive cuts: a clean gap down a region splits it into columns; a gap that only a few
// lines cross splits it into bands at those lines first. Measures are PDF points.
#include "platform/pdfread/pdf_columns.h"

#include <algorithm>
#include <cmath>

namespace qv::pdfread {

namespace {

// Words on one line with no gap wider than about a letter between them.
struct Fragment {
  std::vector<const PdfWord*> words;
  double left = 0, right = 0, top = 0, bottom = 0;
  double size = 0;
  double middle() const { return (top + bottom) / 2; }
};

using Region = std::vector<const Fragment*>;

struct Gap {
  double left = 0, right = 0;
};

constexpr double kWordGapEm = 1.0;    // a wider gap inside a line may be a gap between columns
constexpr double kMinLinesPerColumn = 3;
constexpr double kDenseWords = 4;     // median words per line of running text
constexpr double kPairedRows = 0.7;   // columns whose lines pair up this often are a table's cells
constexpr double kCrossersShare = 0.15;

double verticalOverlap(double top1, double bottom1, double top2, double bottom2)
{
  return std::min(bottom1, bottom2) - std::max(top1, top2);
}

bool onSameLine(const Fragment& a, const Fragment& b)
{
  const double minHeight = std::min(a.bottom - a.top, b.bottom - b.top);
  return verticalOverlap(a.top, a.bottom, b.top, b.bottom) > 0.5 * minHeight;
}

void extend(Fragment& f, const PdfWord* w)
{
  if (f.words.empty()) {
    f.left = w->box.left();
    f.right = w->box.right();
    f.top = w->box.top();
    f.bottom = w->box.bottom();
  }
  f.words.push_back(w);
  f.left = std::min(f.left, w->box.left());
  f.right = std::max(f.right, w->box.right());
  f.top = std::min(f.top, w->box.top());
  f.bottom = std::max(f.bottom, w->box.bottom());
  f.size = std::max(f.size, w->fontSize);
}

std::vector<Fragment> buildFragments(const PdfPageWords& page)
{
  std::vector<Fragment> out;
  for (const PdfWord& w : page.words) {
    if (!out.empty()) {
      const PdfWord& last = *out.back().words.back();
      const double minHeight = std::min(last.box.height(), w.box.height());
      const double gap = w.box.left() - last.box.right();
      const double em = std::max(last.fontSize, w.fontSize);
      if (verticalOverlap(last.box.top(), last.box.bottom(), w.box.top(), w.box.bottom()) > 0.5 * minHeight
          && gap >= -0.5 * em && gap <= kWordGapEm * em) {
        extend(out.back(), &w);
        continue;
      }
    }
    out.emplace_back();
    extend(out.back(), &w);
  }
  return out;
}

double medianSize(const Region& r)
{
  std::vector<double> sizes;
  for (const Fragment* f : r)
    sizes.push_back(f->size);
  std::nth_element(sizes.begin(), sizes.begin() + long(sizes.size() / 2), sizes.end());
  return sizes[sizes.size() / 2];
}

double minGutter(const Region& r)
{
  return std::max(4.0, 0.8 * medianSize(r));
}

// Gaps between the fragments' horizontal extents that no fragment of the region reaches into.
std::vector<Gap> cleanGutters(const Region& r)
{
  Region sorted = r;
  std::sort(sorted.begin(), sorted.end(), [](const Fragment* a, const Fragment* b) { return a->left < b->left; });
  std::vector<Gap> gaps;
  const double least = minGutter(r);
  double reach = sorted.front()->right;
  for (const Fragment* f : sorted) {
    if (f->left - reach >= least)
      gaps.push_back({reach, f->left});
    reach = std::max(reach, f->right);
  }
  return gaps;
}

double medianWords(const Region& column)
{
  std::vector<size_t> counts;
  for (const Fragment* f : column)
    counts.push_back(f->words.size());
  std::nth_element(counts.begin(), counts.begin() + long(counts.size() / 2), counts.end());
  return double(counts[counts.size() / 2]);
}

// Side-by-side stretches of running text, not the cells of a table whose rows line up.
bool areTextColumns(const std::vector<Region>& columns)
{
  if (columns.size() < 2)
    return false;
  bool allDense = true;
  double top = -1e9, bottom = 1e9;
  for (const Region& c : columns) {
    if (double(c.size()) < kMinLinesPerColumn)
      return false;
    allDense = allDense && medianWords(c) >= kDenseWords;
    double ctop = 1e9, cbottom = -1e9;
    for (const Fragment* f : c)
      ctop = std::min(ctop, f->top), cbottom = std::max(cbottom, f->bottom);
    top = std::max(top, ctop);
    bottom = std::min(bottom, cbottom);
  }
  if (bottom <= top)
    return false; // stacked, not side by side
  if (allDense)
    return true;
  // Lines of the first column that have a partner on the same baseline in the next one.
  size_t paired = 0;
  for (const Fragment* f : columns[0]) {
    paired += std::any_of(columns[1].begin(), columns[1].end(), [f](const Fragment* g) { return onSameLine(*f, *g); });
  }
  return double(paired) < kPairedRows * double(columns[0].size());
}

std::vector<Region> splitAtGutters(const Region& r, const std::vector<Gap>& gutters)
{
  std::vector<Region> columns(gutters.size() + 1);
  for (const Fragment* f : r) {
    size_t i = 0;
    while (i < gutters.size() && f->left >= gutters[i].right)
      ++i;
    columns[i].push_back(f);
  }
  return columns;
}

// The narrowest crossing of the region: a window a gutter wide that the fewest fragments reach into, with
// fragments wholly on either side of it. The fragments that reach into it are returned.
Region fewestCrossers(const Region& r)
{
  double left = 1e9, right = -1e9;
  for (const Fragment* f : r)
    left = std::min(left, f->left), right = std::max(right, f->right);
  const double width = minGutter(r);
  Region best;
  size_t bestCount = r.size();
  for (double x = left + 1; x + width < right; x += 1) {
    Region crossing;
    bool leftSide = false, rightSide = false;
    for (const Fragment* f : r) {
      if (f->right <= x)
        leftSide = true;
      else if (f->left >= x + width)
        rightSide = true;
      else
        crossing.push_back(f);
    }
    if (leftSide && rightSide && crossing.size() < bestCount) {
      bestCount = crossing.size();
      best = std::move(crossing);
    }
  }
  return best;
}

// Bands from top to bottom: each crossing fragment with whatever stands beside it, and the stretches between.
std::vector<Region> splitAtCrossers(const Region& r, const Region& crossers)
{
  struct Span {
    double top, bottom;
  };
  std::vector<Span> spans;
  for (const Fragment* c : crossers)
    spans.push_back({c->top, c->bottom});
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.top < b.top; });
  std::vector<Span> merged;
  for (const Span& s : spans) {
    if (!merged.empty() && s.top <= merged.back().bottom)
      merged.back().bottom = std::max(merged.back().bottom, s.bottom);
    else
      merged.push_back(s);
  }
  // Band 2k+1 is crossing span k; band 2k lies above it.
  std::vector<Region> bands(2 * merged.size() + 1);
  for (const Fragment* f : r) {
    size_t band = 2 * merged.size();
    for (size_t k = 0; k < merged.size(); ++k) {
      if (verticalOverlap(f->top, f->bottom, merged[k].top, merged[k].bottom) > 0) {
        band = 2 * k + 1;
        break;
      }
      if (f->middle() < merged[k].top) {
        band = 2 * k;
        break;
      }
    }
    bands[band].push_back(f);
  }
  std::erase_if(bands, [](const Region& b) { return b.empty(); });
  return bands;
}

struct Cutter {
  std::vector<PdfTextBlock> blocks;
  bool foundColumns = false;

  void readAsOne(const Region& r, double left, double right)
  {
    Region ordered = r;
    std::sort(ordered.begin(), ordered.end(), [](const Fragment* a, const Fragment* b) { return a->top < b->top; });
    // Fragments on one line, left to right; lines top to bottom.
    std::vector<Region> lines;
    for (const Fragment* f : ordered) {
      if (!lines.empty() && onSameLine(*lines.back().front(), *f))
        lines.back().push_back(f);
      else
        lines.push_back({f});
    }
    PdfTextBlock block{{}, left, right};
    for (Region& line : lines) {
      std::sort(line.begin(), line.end(), [](const Fragment* a, const Fragment* b) { return a->left < b->left; });
      for (const Fragment* f : line)
        block.words.insert(block.words.end(), f->words.begin(), f->words.end());
    }
    blocks.push_back(std::move(block));
  }

  void cut(const Region& r, double left, double right, int depth)
  {
    if (r.size() < 2 || depth > 32) {
      readAsOne(r, left, right);
      return;
    }
    const std::vector<Gap> gutters = cleanGutters(r);
    if (!gutters.empty()) {
      const std::vector<Region> columns = splitAtGutters(r, gutters);
      if (areTextColumns(columns)) {
        foundColumns = true;
        for (const Region& c : columns) {
          double cl = 1e9, cr = -1e9;
          for (const Fragment* f : c)
            cl = std::min(cl, f->left), cr = std::max(cr, f->right);
          cut(c, cl, cr, depth + 1);
        }
        return;
      }
    }
    const Region crossers = fewestCrossers(r);
    if (!crossers.empty() && double(crossers.size()) <= std::max(1.0, kCrossersShare * double(r.size()))) {
      const std::vector<Region> bands = splitAtCrossers(r, crossers);
      if (bands.size() > 1) {
        const size_t before = blocks.size();
        const bool found = foundColumns;
        foundColumns = false;
        for (const Region& b : bands)
          cut(b, left, right, depth + 1);
        if (foundColumns)
          return;
        // No band held columns: the bands were only lines, read as the region.
        blocks.resize(before);
        foundColumns = found;
      }
    }
    readAsOne(r, left, right);
  }
};

} // namespace

std::vector<PdfTextBlock> columnBlocks(const PdfPageWords& page)
{
  if (page.words.empty())
    return {};
  const std::vector<Fragment> fragments = buildFragments(page);
  Region all;
  double left = 1e9, right = -1e9;
  for (const Fragment& f : fragments) {
    all.push_back(&f);
    left = std::min(left, f.left);
    right = std::max(right, f.right);
  }
  Cutter cutter;
  cutter.cut(all, left, right, 0);
  if (!cutter.foundColumns)
    return {};
  return std::move(cutter.blocks);
}

} // namespace qv::pdfread
