// Entry points of the native stream: save (document or selection), load, insert, and their file variants.
#include "nativeformat/native_format.h"

#include "nativeformat/record_reader.h"
#include "nativeformat/record_writer.h"
#include "platform/document/file_write.h"

#include <QFile>
#include <QSaveFile>

namespace qv::rvf {

using namespace qv::doc;

namespace {

// A generous guess of the stream size, so the buffer is allocated once instead of regrown and copied.
qsizetype estimatedSize(const ItemList& items)
{
  qsizetype n = 0;
  for (const Item& i : items) {
    // Each item counts 48 bytes, two per text character, its other strings and its picture bytes.
    // Each table cell adds 64 and recurses into the cell's items.
    n += 48 + i.text.size() * 2 + i.tag.size() + i.hint.size() + i.name.size() + i.picture.data.size();
    if (i.table) {
      for (const TableCell& cell : i.table->cells)
        n += 64 + estimatedSize(cell.items);
    }
  }
  return n;
}

} // namespace

quint32 programRvfOptions()
{
  using namespace RvfOption;
  return SavePicturesBody | SaveControlsBody | SaveBinary | SaveBack | LoadBack | SaveTextStyles
         | SaveParaStyles | SaveLayout | LoadLayout | SaveDocProperties | LoadDocProperties;
}

QStringList warningNames(quint32 warnings)
{
  static const char* const names[] = {"UnknownPicFmt", "UnknownCtrls", "ConvUnknownStyles", "ConvLargeImageIdx",
                                      "ConvToUnicode", "ConvFromUnicode", "InvalidPicture", "UnknownStyleProps"};
  QStringList out;
  // Bit i is named by names[i], in RvfWarning order, and bits above 7 are ignored. For example,
  // 0x11 gives UnknownPicFmt and ConvToUnicode.
  for (int i = 0; i < 8; ++i) {
    if (warnings & (1u << i))
      out.append(QLatin1String(names[i]));
  }
  return out;
}

QByteArray saveDocumentBytes(const Document& doc, bool selectionOnly, const RvfSettings& settings,
                             std::optional<ItemRange> selection)
{
  QByteArray out;
  // An empty document produces no bytes at all, not even the version record.
  if (doc.items.empty())
    return out;
  qsizetype first = 0, last = qsizetype(doc.items.size()) - 1;
  // A first below 0 becomes 0, and a negative or too-large last means the last item, so {-3, 99}
  // on 10 items writes 0…9. first > last writes nothing. Without selectionOnly the selection is
  // ignored.
  if (selectionOnly && selection) {
    first = qMax<qsizetype>(0, selection->first);
    last = qMin(last, selection->last < 0 ? last : selection->last);
    if (first > last)
      return out;
  }
  out.reserve(4096 + doc.background.bitmap.size() + estimatedSize(doc.items));
  const quint32 o = settings.options;
  RecordWriter w(out, doc.styles, o);
  w.version();
  if (!selectionOnly && (o & RvfOption::SaveBack))
    w.background(doc.background);
  w.styleTables(doc.styles, o & RvfOption::SaveTextStyles, o & RvfOption::SaveParaStyles);
  if ((o & RvfOption::SaveDocProperties) && !doc.properties.isEmpty())
    w.properties(doc.properties);
  if (!selectionOnly && (o & RvfOption::SaveLayout))
    w.layout(doc.layout.value_or(TRVLayoutInfo()));
  // The end checkpoint is written only when the range reaches the last item; a selection that ends
  // earlier leaves it out.
  const bool toEnd = size_t(last) + 1 == doc.items.size();
  w.items(doc.items, size_t(first), size_t(last), toEnd ? doc.endCheckpoint : std::nullopt);
  return out;
}

bool SaveDocumentStream(const Document& doc, QIODevice& stream, bool selectionOnly, const RvfSettings& settings,
                        std::optional<ItemRange> selection)
{
  const QByteArray bytes = saveDocumentBytes(doc, selectionOnly, settings, selection);
  // True only when the device takes every byte. An empty document writes zero bytes and still
  // succeeds.
  return stream.write(bytes) == bytes.size();
}

ReadResult LoadDocumentStream(Document& doc, QByteArrayView stream, const RvfSettings& settings)
{
  doc.items.clear();
  doc.properties.clear();
  doc.endCheckpoint.reset();
  SharedReadState state(doc, settings);
  StreamReader reader(state, doc.items, 0, 0, /*inCell=*/false);
  ReadResult result;
  result.ok = reader.read(stream);
  if (result.ok) {
    doc.endCheckpoint = reader.pendingCheckpoint;
    if (state.layout)
      doc.layout = state.layout;
    if (state.backgroundColor)
      doc.background.color = *state.backgroundColor;
  }
  result.warnings = state.warnings;
  result.error = state.error;
  return result;
}

ReadResult LoadDocumentStream(Document& doc, QIODevice& stream, const RvfSettings& settings)
{
  const QByteArray bytes = stream.readAll();
  return LoadDocumentStream(doc, QByteArrayView(bytes), settings);
}

ReadResult InsertDocumentStream(Document& doc, QByteArrayView stream, qsizetype position, const RvfSettings& settings)
{
  SharedReadState state(doc, settings);
  state.insert = true;
  // The position is clamped, so -5 inserts at the start and anything past the end appends.
  const size_t at = size_t(qBound<qsizetype>(0, position, qsizetype(doc.items.size())));
  // Read into a list of its own and splice it in once: inserting item by item would move the rest of the
  // document for every item read.
  ItemList incoming;
  StreamReader reader(state, incoming, 0, 0, /*inCell=*/false);
  // The neighbours let the first incoming item continue the paragraph of the item before the
  // insertion point.
  reader.setNeighbours(at > 0 ? &doc.items[at - 1] : nullptr, at < doc.items.size() ? &doc.items[at] : nullptr);
  ReadResult result;
  result.ok = reader.read(stream);
  // The splice runs even when the read failed, so the items read before the failure land in the
  // document.
  const size_t next = at + incoming.size();
  doc.items.insert(doc.items.begin() + qsizetype(at), std::make_move_iterator(incoming.begin()),
                   std::make_move_iterator(incoming.end()));
  if (result.ok) {
    if (state.backgroundColor)
      doc.background.color = *state.backgroundColor;
    // A checkpoint pending at the stream's end goes to the item after the inserted block, unless
    // that item already has one, in which case it is dropped. At the document's end it replaces
    // the end checkpoint.
    if (reader.pendingCheckpoint) {
      if (next >= doc.items.size())
        doc.endCheckpoint = reader.pendingCheckpoint;
      else if (!doc.items[next].checkpoint)
        doc.items[next].checkpoint = reader.pendingCheckpoint;
    }
  }
  result.warnings = state.warnings;
  result.error = state.error;
  return result;
}

bool SaveDocumentFile(const Document& doc, const QString& path, QString* error, const RvfSettings& settings)
{
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error = QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
    return false;
  }
  if (!SaveDocumentStream(doc, file, /*selectionOnly=*/false, settings)) {
    if (error)
      *error = doc::writeFailure(path, file);
    // Discarding the temporary file leaves the target as it was.
    file.cancelWriting();
    return false;
  }
  return doc::commitSaveFile(file, path, error);
}

ReadResult LoadDocumentFile(Document& doc, const QString& path, const RvfSettings& settings)
{
  QFile file(path);
  // When the file cannot be opened, the result has ok false, and the document has not been touched
  // yet.
  if (!file.open(QIODevice::ReadOnly)) {
    ReadResult r;
    r.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    return r;
  }
  return LoadDocumentStream(doc, file, settings);
}

} // namespace qv::rvf
