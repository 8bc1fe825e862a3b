// The two decoders GraphicsMagick is not used for: camera raw through LibRaw (no external delegate program) and
// JPEG 2000 through libopenjp2. Both check the picture's size before any pixel buffer is allocated.
#include "platform/imaging/imaging_p.h"

#include <libraw.h>
#include <openjpeg.h>

#include <cstring>
#include <memory>

namespace qv::imaging::detail {

namespace {

// A LibRaw processor and whether the buffer was accepted as a raw file. The processor is released
// with the struct on every return path.
struct RawOpen {
  std::unique_ptr<LibRaw> raw = std::make_unique<LibRaw>();
  bool ok = false;
};

// LibRaw would print "unexpected end of file" on stderr; the failure comes back as a status anyway.
void quietDataError(void*, const char*, const int) {}

// LibRaw keeps the buffer's address; the bytes outlive the processor in every caller.
RawOpen openRaw(const QByteArray& data)
{
  RawOpen open;
  // Asks for 8 bits per sample and the camera's white balance; the 8-bit requirement is checked
  // again on the output image.
  open.raw->imgdata.params.output_bps = 8;
  open.raw->imgdata.params.use_camera_wb = 1;
  open.raw->set_dataerror_handler(&quietDataError, nullptr);
  // The bytes count as raw only when LibRaw opens them and reports a camera make and a nonzero raw
  // size.
  open.ok = open.raw->open_buffer(const_cast<char*>(data.constData()), size_t(data.size())) == LIBRAW_SUCCESS &&
            open.raw->imgdata.idata.make[0] != 0 && open.raw->imgdata.sizes.raw_width > 0 &&
            open.raw->imgdata.sizes.raw_height > 0;
  return open;
}

// LibRaw's progress callback. `data` points at the caller's Progress. A nonzero return asks LibRaw
// to stop, which surfaces as LIBRAW_CANCELLED_BY_CALLBACK. Iteration 3 of 4 reports 75.
int rawProgress(void* data, enum LibRaw_progress, int iteration, int expected)
{
  const Progress& progress = *static_cast<const Progress*>(data);
  // An empty Progress never cancels.
  if (!progress)
    return 0;
  const int percent = expected > 0 ? qBound(0, iteration * 100 / expected, 100) : 0;
  return progress(percent) ? 0 : 1;
}

} // namespace

bool isCameraRaw(const QByteArray& data)
{
  // Fewer than 16 bytes are refused without asking LibRaw.
  if (data.size() < 16)
    return false;
  return openRaw(data).ok;
}

std::optional<Picture> decodeCameraRaw(const QByteArray& data, QString* error, const Progress& progress)
{
  RawOpen open = openRaw(data);
  if (!open.ok) {
    *error = QStringLiteral("Not a camera raw file this program reads");
    return std::nullopt;
  }
  LibRaw& raw = *open.raw;
  const libraw_image_sizes_t& sizes = raw.imgdata.sizes;
  // Both the sensor size and the output size are checked, in 64 bits, before unpack allocates
  // anything; 50000 × 50000 would overflow an int.
  if (qint64(sizes.raw_width) * sizes.raw_height > kMaxPixels ||
      qint64(sizes.width) * sizes.height > kMaxPixels) {
    *error = tooLargeMessage(sizes.width, sizes.height);
    return std::nullopt;
  }
  // The const_cast only fits LibRaw's void* parameter; rawProgress only reads through it.
  raw.set_progress_handler(&rawProgress, const_cast<Progress*>(&progress));
  // Processing runs only after a successful unpack; the first failing status is the one reported.
  int status = raw.unpack();
  if (status == LIBRAW_SUCCESS)
    status = raw.dcraw_process();
  if (status != LIBRAW_SUCCESS) {
    *error = status == LIBRAW_CANCELLED_BY_CALLBACK ? QStringLiteral("Cancelled")
                                                     : QStringLiteral("The camera raw file could not be decoded: %1")
                                                           .arg(QString::fromLatin1(libraw_strerror(status)));
    return std::nullopt;
  }
  int memError = 0;
  // The deleter frees LibRaw's output buffer on every return below.
  std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> mem(
      raw.dcraw_make_mem_image(&memError), &LibRaw::dcraw_clear_mem);
  const int w = mem ? mem->width : 0;
  const int h = mem ? mem->height : 0;
  const int colors = mem ? mem->colors : 0;
  // Only 8-bit bitmaps with 1 or 3 colours are taken, and the buffer must hold w × h × colors
  // bytes: 4000 × 3000 × 3 needs 36,000,000. This keeps the copy loop inside the data.
  if (!mem || mem->type != LIBRAW_IMAGE_BITMAP || mem->bits != 8 || (colors != 1 && colors != 3) || w <= 0 ||
      h <= 0 || qint64(mem->data_size) < qint64(w) * h * colors) {
    *error = QStringLiteral("The camera raw file could not be decoded");
    return std::nullopt;
  }
  Picture picture;
  picture.image = QImage(w, h, QImage::Format_RGB32);
  if (picture.image.isNull()) {
    *error = QStringLiteral("Not enough memory for the picture");
    return std::nullopt;
  }
  const uchar* src = mem->data;
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.image.scanLine(y));
    // Samples are read packed, `colors` bytes per pixel; a grey sample is repeated into all three
    // channels.
    for (int x = 0; x < w; ++x, src += colors)
      line[x] = colors == 3 ? qRgb(src[0], src[1], src[2]) : qRgb(src[0], src[0], src[0]);
  }
  // No resolution is recorded, so dpiX and dpiY stay 0.
  picture.info.format = QStringLiteral("RAW");
  picture.info.description = QStringLiteral("Camera RAW");
  picture.info.width = w;
  picture.info.height = h;
  return picture;
}

// --- JPEG 2000

namespace {

// A read cursor over bytes owned by the caller; they must outlive the libopenjp2 stream that uses
// it.
struct MemoryStream {
  const QByteArray* data;
  qint64 position = 0;
};

OPJ_SIZE_T readStream(void* buffer, OPJ_SIZE_T bytes, void* user)
{
  auto* s = static_cast<MemoryStream*>(user);
  const qint64 left = s->data->size() - s->position;
  // At the end this returns (OPJ_SIZE_T)-1, libopenjp2's end-of-stream value; otherwise up to
  // `bytes` are copied.
  if (left <= 0)
    return OPJ_SIZE_T(-1);
  const qint64 n = qMin<qint64>(left, qint64(bytes));
  memcpy(buffer, s->data->constData() + s->position, size_t(n));
  s->position += n;
  return OPJ_SIZE_T(n);
}

OPJ_OFF_T skipStream(OPJ_OFF_T bytes, void* user)
{
  auto* s = static_cast<MemoryStream*>(user);
  // A skip is clamped to the data, and the distance actually moved is returned.
  const qint64 target = qBound<qint64>(0, s->position + bytes, s->data->size());
  const qint64 moved = target - s->position;
  s->position = target;
  return moved;
}

OPJ_BOOL seekStream(OPJ_OFF_T position, void* user)
{
  auto* s = static_cast<MemoryStream*>(user);
  // A seek outside 0…size is refused.
  if (position < 0 || position > s->data->size())
    return OPJ_FALSE;
  s->position = position;
  return OPJ_TRUE;
}

// Keeps only the first error text; `failed` in decodeJpeg2000 appends it to the message.
void keepMessage(const char* text, void* user)
{
  auto* message = static_cast<QString*>(user);
  if (message->isEmpty())
    *message = QString::fromLatin1(text).trimmed();
}

void ignoreMessage(const char*, void*) {}

// Releases the image, codec and stream that were created, on every return.
struct OpenJpeg {
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* image = nullptr;
  ~OpenJpeg()
  {
    if (image)
      opj_image_destroy(image);
    if (codec)
      opj_destroy_codec(codec);
    if (stream)
      opj_stream_destroy(stream);
  }
};

// An 8-bit sample of component `c` at picture pixel (x, y), or 0 outside its (subsampled) grid.
int sample(const opj_image_comp_t& c, int x, int y)
{
  // A zero step is treated as 1; with dx = 2, pixel x = 5 reads column 2.
  const qint64 cx = c.dx ? x / qint64(c.dx) : x;
  const qint64 cy = c.dy ? y / qint64(c.dy) : y;
  if (cx >= c.w || cy >= c.h)
    return 0;
  qint64 v = c.data[cy * c.w + cx];
  // A signed component is shifted to unsigned: 8-bit −128…127 becomes 0…255.
  if (c.sgnd)
    v += qint64(1) << (c.prec - 1);
  const qint64 top = (qint64(1) << c.prec) - 1;
  // Scaled to 0…255: at precision 12 the top is 4095, so 4095 gives 255 and 2048 gives 127.
  return int(qBound<qint64>(0, v, top) * 255 / top);
}

// Big-endian; the caller guarantees four bytes at `at`.
quint32 be32(const QByteArray& d, qsizetype at)
{
  return quint32(uchar(d[at])) << 24 | quint32(uchar(d[at + 1])) << 16 | quint32(uchar(d[at + 2])) << 8 |
         quint32(uchar(d[at + 3]));
}

// The code stream's SIZ segment read before libopenjp2 sees it: its header step alone allocates per tile and per
// pixel row, so a few hundred bytes declaring tens of thousands of tiles cost seconds and megabytes. Every tile
// needs at least a start-of-tile segment and a start-of-data marker (14 bytes); more tiles than the bytes can
// hold means the file is cut short or made up. Empty when the sizes are acceptable.
QString checkCodestreamSizes(const QByteArray& data)
{
  const qsizetype soc = data.indexOf(QByteArray::fromRawData("\xFF\x4F\xFF\x51", 4));
  // The 40 bytes from the marker cover the eight 32-bit fields read below.
  if (soc < 0 || data.size() < soc + 4 + 2 + 2 + 32)
    return QStringLiteral("The JPEG 2000 file has no image header");
  const qsizetype at = soc + 4 + 2 + 2; // SOC, SIZ, Lsiz, Rsiz
  const qint64 xsiz = be32(data, at), ysiz = be32(data, at + 4), x0 = be32(data, at + 8), y0 = be32(data, at + 12);
  const qint64 tw = be32(data, at + 16), th = be32(data, at + 20), tx0 = be32(data, at + 24), ty0 = be32(data, at + 28);
  // The first tile must overlap the picture (tx0 <= x0 < tx0 + tw), so there are at most w + 1 tiles a row.
  if (xsiz <= x0 || ysiz <= y0 || tw == 0 || th == 0 || tx0 > x0 || ty0 > y0 || tx0 + tw <= x0 || ty0 + th <= y0)
    return QStringLiteral("The JPEG 2000 image header is not valid");
  // Each side is checked on its own first, which keeps the product within 64 bits.
  if (xsiz - x0 > kMaxPixels || ysiz - y0 > kMaxPixels || (xsiz - x0) * (ysiz - y0) > kMaxPixels)
    return tooLargeMessage(xsiz - x0, ysiz - y0);
  // Tiles are counted by rounding up per axis: xsiz 1000, tile width 256 and origin 0 give 4
  // columns. With 4 × 4 = 16 tiles, fewer than 210 bytes from the marker on are refused.
  const qint64 tiles = ((xsiz - tx0 + tw - 1) / tw) * ((ysiz - ty0 + th - 1) / th);
  if (tiles > (data.size() - soc) / 14 + 1)
    return QStringLiteral("The JPEG 2000 file is shorter than its %1 tiles need").arg(tiles);
  return {};
}

} // namespace

// `codestream` is set when the data starts with the four marker bytes; otherwise the data counts
// only if it starts with the 12-byte signature.
bool isJpeg2000(const QByteArray& data, bool* codestream)
{
  static const char jp2[] = "\x00\x00\x00\x0CjP  \r\n\x87\n";
  *codestream = data.startsWith(QByteArray::fromRawData("\xFF\x4F\xFF\x51", 4));
  return *codestream || data.startsWith(QByteArray::fromRawData(jp2, 12));
}

std::optional<Picture> decodeJpeg2000(const QByteArray& data, QString* error)
{
  bool codestream = false;
  // Only the flag is used; for data matching neither prefix it stays false and the JP2 codec is
  // chosen.
  isJpeg2000(data, &codestream);
  // The marker is searched anywhere in the data, so a JP2 file's embedded code stream is checked
  // too.
  const QString sizes = checkCodestreamSizes(data);
  if (!sizes.isEmpty()) {
    *error = sizes;
    return std::nullopt;
  }
  MemoryStream memory{&data};
  OpenJpeg j;
  j.stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  j.codec = opj_create_decompress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  if (!j.stream || !j.codec) {
    *error = QStringLiteral("The JPEG 2000 decoder could not be started");
    return std::nullopt;
  }
  opj_stream_set_user_data(j.stream, &memory, nullptr);
  // The total length lets libopenjp2 know where the data ends.
  opj_stream_set_user_data_length(j.stream, OPJ_UINT64(data.size()));
  opj_stream_set_read_function(j.stream, &readStream);
  opj_stream_set_skip_function(j.stream, &skipStream);
  opj_stream_set_seek_function(j.stream, &seekStream);
  QString reason;
  opj_set_error_handler(j.codec, &keepMessage, &reason);
  opj_set_warning_handler(j.codec, &ignoreMessage, nullptr);
  opj_set_info_handler(j.codec, &ignoreMessage, nullptr);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  // Prefixes the first libopenjp2 error, when one was reported, with the given message.
  const auto failed = [&](const QString& what) {
    *error = reason.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, reason);
    return std::nullopt;
  };
  if (!opj_setup_decoder(j.codec, &parameters) || !opj_read_header(j.stream, j.codec, &j.image) || !j.image)
    return failed(QStringLiteral("The JPEG 2000 header could not be read"));

  const opj_image_t& im = *j.image;
  const qint64 w = qint64(im.x1) - im.x0;
  const qint64 h = qint64(im.y1) - im.y0;
  if (w <= 0 || h <= 0 || im.numcomps == 0 || im.numcomps > 16)
    return failed(QStringLiteral("The file holds no picture"));
  if (w * h > kMaxPixels)
    return failed(tooLargeMessage(w, h));
  // Tiles are decoded whole: a huge declared tile would be allocated even for a small picture.
  if (opj_codestream_info_v2_t* cs = opj_get_cstr_info(j.codec)) {
    const qint64 tile = qint64(cs->tdx) * cs->tdy;
    opj_destroy_cstr_info(&cs);
    if (tile > kMaxPixels && tile > w * h)
      return failed(tooLargeMessage(w, h));
  }
  for (OPJ_UINT32 i = 0; i < im.numcomps; ++i) {
    // Precision 1…31 keeps the shifts in `sample` valid.
    if (im.comps[i].prec < 1 || im.comps[i].prec > 31)
      return failed(QStringLiteral("The JPEG 2000 file has an unsupported sample precision"));
  }
  if (!opj_decode(j.codec, j.stream, j.image) || !opj_end_decompress(j.codec, j.stream))
    return failed(QStringLiteral("The JPEG 2000 picture could not be decoded"));
  // `sample` reads each component's data, so a component left without data is refused.
  for (OPJ_UINT32 i = 0; i < im.numcomps; ++i) {
    if (!im.comps[i].data)
      return failed(QStringLiteral("The JPEG 2000 picture could not be decoded"));
  }

  // One component is grey, two are grey and alpha, three are RGB, and four or more are RGBA from
  // the first four.
  const bool color = im.numcomps >= 3;
  const bool alpha = im.numcomps == 2 || im.numcomps >= 4;
  Picture picture;
  picture.image = QImage(int(w), int(h), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (picture.image.isNull())
    return failed(QStringLiteral("Not enough memory for the picture"));
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int r = sample(im.comps[0], x, y);
      const int g = color ? sample(im.comps[1], x, y) : r;
      const int b = color ? sample(im.comps[2], x, y) : r;
      // The alpha component is number 3 in colour, number 1 in grey.
      const int a = alpha ? sample(im.comps[color ? 3 : 1], x, y) : 255;
      line[x] = qRgba(r, g, b, a);
    }
  }
  picture.info.format = codestream ? QStringLiteral("J2K") : QStringLiteral("JP2");
  picture.info.description = codestream ? QStringLiteral("JPEG2000 Code Stream") : QStringLiteral("JPEG2000");
  picture.info.width = int(w);
  picture.info.height = int(h);
  return picture;
}

} // namespace qv::imaging::detail
