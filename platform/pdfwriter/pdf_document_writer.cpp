// PoDoFo's object layer, encryption and file writing under the writer interface. No Qt widgets; PoDoFo and
// OpenSSL types stay in this file.
#include "platform/pdfwriter/pdf_document_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <openssl/provider.h>
#include <podofo/podofo.h>

#include <mutex>
#include <vector>

namespace qv::pdfwriter {

using namespace PoDoFo;

namespace {

// Wrap values in PoDoFo number objects of the exact types it takes.
PdfObject integer(qint64 v)
{
  return PdfObject(static_cast<pdf_int64>(v));
}

PdfObject real(qreal v)
{
  return PdfObject(static_cast<double>(v));
}

// The QString is converted to UTF-8 and given to PdfString's UTF-8 constructor; PoDoFo chooses how
// it is encoded in the file.
PdfString text(const QString& s)
{
  const QByteArray utf8 = s.toUtf8();
  return PdfString(reinterpret_cast<const pdf_utf8*>(utf8.constData()), pdf_long(utf8.size()));
}

// Passwords of the RC4 handler are PDFDocEncoding bytes; Latin-1 covers what a reader can type for them.
std::string passwordBytes(const QString& password)
{
  // A character above 0xFF has no Latin-1 byte, so such a password is passed on as UTF-8.
  // Otherwise each character becomes one byte, so "é" becomes 0xE9.
  for (const QChar c : password)
    if (c.unicode() > 0xFF)
      return password.toStdString();
  const QByteArray latin = password.toLatin1();
  return std::string(latin.constData(), size_t(latin.size()));
}

// RC4 lives in OpenSSL 3's legacy provider; loading it also requires loading the default one explicitly.
bool loadRc4Providers()
{
  // Loaded once for the life of the process.
  static OSSL_PROVIDER* legacy = nullptr;
  static OSSL_PROVIDER* standard = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    standard = OSSL_PROVIDER_load(nullptr, "default");
  });
  // Only the first call does any loading, so a failed load is not tried again in this process.
  // Both providers must be present.
  return legacy && standard;
}

// Link targets are 7-bit ASCII in PDF: blanks, controls and other characters are percent-encoded (as UTF-8),
// everything else is kept as written.
PdfString uriString(const QString& uri)
{
  // The bytes 0x21–0x7E are given to toPercentEncoding as exceptions, so only they stay as
  // written: a space becomes %20 and "é" becomes %C3%A9. Since '%' is kept, a target that is
  // already encoded, such as one with %20, passes through unchanged.
  static const QByteArray printable = [] {
    QByteArray all;
    for (char c = 0x21; c < 0x7F; ++c)
      all += c;
    return all;
  }();
  const QByteArray encoded = uri.toUtf8().toPercentEncoding(printable);
  return PdfString(encoded.constData(), pdf_long(encoded.size()));
}

// A QRect's right() and bottom() are its last covered pixel, so adding one gives the far edge. A
// rect at (0, -200) of size 1000 × 900 becomes [0 -200 1000 700].
PdfArray rectArray(const QRect& r)
{
  PdfArray a;
  a.push_back(integer(r.left()));
  a.push_back(integer(r.top()));
  a.push_back(integer(r.right() + 1));
  a.push_back(integer(r.bottom() + 1));
  return a;
}

// /W in runs of consecutive glyph ids: [first [w w w] first [w] …].
PdfArray widthArray(const QList<QPair<quint32, int>>& widths)
{
  // A new run starts wherever an id is not one more than the one before: [(3, 500), (4, 600), (7,
  // 250)] gives [3 [500 600] 7 [250]]. Ids must be ascending for the runs to be as long as they
  // can be.
  PdfArray w;
  qsizetype i = 0;
  while (i < widths.size()) {
    PdfArray run;
    const quint32 first = widths.at(i).first;
    quint32 next = first;
    while (i < widths.size() && widths.at(i).first == next) {
      run.push_back(integer(widths.at(i).second));
      ++next;
      ++i;
    }
    w.push_back(integer(first));
    w.push_back(run);
  }
  return w;
}

} // namespace

// Holds the PoDoFo document and every object made so far. The positions in images, fonts and
// states are the ids given to callers, and fontName, imageName and stateName turn them into
// resource names. Pages and links are only recorded here; finishedBytes turns them into page
// objects.
struct PdfDocumentWriter::Private {
  struct Page {
    QSizeF size;
    PdfReference content;
    PdfPageResources resources;
  };
  // A link with an empty uri is a page link, and target is then the page index. The index is
  // checked only when the file is written.
  struct Link {
    int page;
    QRectF rect;
    QString uri;
    int target = -1;
  };

  PdfMemDocument doc;
  QList<PdfReference> images;
  QList<PdfObject*> fonts;
  QList<PdfReference> states;
  QList<Page> pages;
  QList<Link> links;
  bool failed = false;
  bool finished = false;

  // Makes an indirect object with an optional /Type and puts data in its stream. It is used for
  // page contents, soft masks and ToUnicode maps.
  PdfObject* createStream(const QByteArray& data, const char* type = nullptr)
  {
    PdfObject* object = doc.GetObjects().CreateObject(type);
    object->GetStream()->Set(data.constData(), pdf_long(data.size()));
    return object;
  }
};

PdfDocumentWriter::PdfDocumentWriter(const PdfWriterOptions& options)
    : d(std::make_unique<Private>()), m_options(options)
{
}

PdfDocumentWriter::~PdfDocumentWriter() = default;

// Only the first message is kept; later failures keep the flag set but leave m_error as it is.
// Returning false lets callers write return fail(...).
bool PdfDocumentWriter::fail(const QString& error)
{
  if (!d->failed)
    m_error = error;
  d->failed = true;
  return false;
}

int PdfDocumentWriter::pageCount() const
{
  return int(d->pages.size());
}

// Returns the image id, which is its index in images, or -1 once the writer has failed. A JPEG is
// stored as raw data under DCTDecode so its bytes go in unchanged; other data is set as plain
// samples.
int PdfDocumentWriter::addImage(const PdfImageData& image)
{
  if (d->failed)
    return -1;
  try {
    PdfObject* object = d->doc.GetObjects().CreateObject("XObject");
    PdfDictionary& dict = object->GetDictionary();
    dict.AddKey("Subtype", PdfName("Image"));
    dict.AddKey("Width", integer(image.width));
    dict.AddKey("Height", integer(image.height));
    dict.AddKey("BitsPerComponent", integer(8));
    dict.AddKey("ColorSpace", PdfName(image.components == 1   ? "DeviceGray"
                                      : image.components == 4 ? "DeviceCMYK"
                                                              : "DeviceRGB"));
    if (image.isJpeg) {
      dict.AddKey("Filter", PdfName("DCTDecode"));
      if (image.components == 4 && image.invertedCmyk) {
        // A Decode array of [1 0] for each of the four components reverses every CMYK sample,
        // undoing the inverted storage.
        PdfArray decode;
        for (int i = 0; i < 4; ++i) {
          decode.push_back(integer(1));
          decode.push_back(integer(0));
        }
        dict.AddKey("Decode", decode);
      }
      PdfMemoryInputStream stream(image.data.constData(), pdf_long(image.data.size()));
      object->GetStream()->SetRawData(&stream, pdf_long(image.data.size()));
    } else {
      object->GetStream()->Set(image.data.constData(), pdf_long(image.data.size()));
    }
    // The alpha bytes become a separate grey image of the same size, referenced as the picture's
    // SMask.
    if (!image.alpha.isEmpty()) {
      PdfObject* mask = d->createStream(image.alpha, "XObject");
      PdfDictionary& m = mask->GetDictionary();
      m.AddKey("Subtype", PdfName("Image"));
      m.AddKey("Width", integer(image.width));
      m.AddKey("Height", integer(image.height));
      m.AddKey("BitsPerComponent", integer(8));
      m.AddKey("ColorSpace", PdfName("DeviceGray"));
      dict.AddKey("SMask", mask->Reference());
    }
    d->images.append(object->Reference());
    return int(d->images.size()) - 1;
  } catch (const PdfError& e) {
    fail(QStringLiteral("A picture could not be added to the PDF: %1").arg(QString::fromUtf8(e.what())));
    return -1;
  }
}

// The id is the index in fonts. After a failure it is -1, which setFont ignores.
int PdfDocumentWriter::reserveFont()
{
  if (d->failed)
    return -1;
  try {
    d->fonts.append(d->doc.GetObjects().CreateObject("Font"));
    return int(d->fonts.size()) - 1;
  } catch (const PdfError& e) {
    fail(QStringLiteral("A font could not be added to the PDF: %1").arg(QString::fromUtf8(e.what())));
    return -1;
  }
}

void PdfDocumentWriter::setFont(int font, const PdfFontData& data)
{
  // Invalid ids, including -1 from a failed reserveFont, are ignored and no error is recorded.
  if (d->failed || font < 0 || font >= d->fonts.size())
    return;
  try {
    PdfVecObjects& objects = d->doc.GetObjects();
    PdfObject* descriptor = objects.CreateObject("FontDescriptor");
    PdfDictionary& desc = descriptor->GetDictionary();
    desc.AddKey("FontName", PdfName(data.baseFont.constData()));
    desc.AddKey("Flags", integer(data.flags));
    desc.AddKey("FontBBox", rectArray(data.boundingBox));
    desc.AddKey("ItalicAngle", real(data.italicAngle));
    desc.AddKey("Ascent", integer(data.ascent));
    desc.AddKey("Descent", integer(data.descent));
    desc.AddKey("CapHeight", integer(data.capHeight));
    desc.AddKey("StemV", integer(data.stemV));
    if (!data.fontFile.isEmpty()) {
      PdfObject* file = objects.CreateObject();
      // Length1 before the data: the dictionary is complete when the stream is written.
      file->GetDictionary().AddKey("Length1", integer(data.fontFile.size()));
      file->GetStream()->Set(data.fontFile.constData(), pdf_long(data.fontFile.size()));
      desc.AddKey("FontFile2", file->Reference());
    }

    PdfDictionary& dict = d->fonts.at(font)->GetDictionary();
    // A simple font lists widths for consecutive codes: with firstChar 32 and 224 widths, LastChar
    // is 32 + 224 - 1 = 255. A non-empty fontFile is referenced from the descriptor in every kind.
    if (data.kind != PdfFontData::Kind::CidTrueType) {
      dict.AddKey("Subtype", PdfName(data.kind == PdfFontData::Kind::WinAnsiType1 ? "Type1" : "TrueType"));
      dict.AddKey("BaseFont", PdfName(data.baseFont.constData()));
      dict.AddKey("Encoding", PdfName("WinAnsiEncoding"));
      dict.AddKey("FirstChar", integer(data.firstChar));
      dict.AddKey("LastChar", integer(data.firstChar + data.charWidths.size() - 1));
      PdfArray widths;
      for (int w : data.charWidths)
        widths.push_back(integer(w));
      dict.AddKey("Widths", widths);
      dict.AddKey("FontDescriptor", descriptor->Reference());
      return;
    }

    // For the CID kind, the reserved object becomes a Type0 font whose single descendant is a
    // CIDFontType2. Identity-H and the Identity CIDToGIDMap make each two-byte code a glyph id
    // directly.
    PdfObject* cidFont = objects.CreateObject("Font");
    PdfDictionary& cid = cidFont->GetDictionary();
    cid.AddKey("Subtype", PdfName("CIDFontType2"));
    cid.AddKey("BaseFont", PdfName(data.baseFont.constData()));
    PdfDictionary system;
    system.AddKey("Registry", PdfString("Adobe"));
    system.AddKey("Ordering", PdfString("Identity"));
    system.AddKey("Supplement", integer(0));
    cid.AddKey("CIDSystemInfo", system);
    cid.AddKey("FontDescriptor", descriptor->Reference());
    cid.AddKey("CIDToGIDMap", PdfName("Identity"));
    if (!data.glyphWidths.isEmpty())
      cid.AddKey("W", widthArray(data.glyphWidths));

    dict.AddKey("Subtype", PdfName("Type0"));
    dict.AddKey("BaseFont", PdfName(data.baseFont.constData()));
    dict.AddKey("Encoding", PdfName("Identity-H"));
    PdfArray descendants;
    descendants.push_back(cidFont->Reference());
    dict.AddKey("DescendantFonts", descendants);
    if (!data.toUnicode.isEmpty())
      dict.AddKey("ToUnicode", d->createStream(data.toUnicode)->Reference());
  } catch (const PdfError& e) {
    fail(QStringLiteral("The font %1 could not be added to the PDF: %2")
             .arg(QString::fromLatin1(data.baseFont), QString::fromUtf8(e.what())));
  }
}

// The alphas go into ca (fill) and CA (stroke) of one ExtGState, written as given without
// clamping. The id is the index in states.
int PdfDocumentWriter::addTransparency(qreal fillAlpha, qreal strokeAlpha)
{
  if (d->failed)
    return -1;
  try {
    PdfObject* object = d->doc.GetObjects().CreateObject("ExtGState");
    object->GetDictionary().AddKey("ca", real(fillAlpha));
    object->GetDictionary().AddKey("CA", real(strokeAlpha));
    d->states.append(object->Reference());
    return int(d->states.size()) - 1;
  } catch (const PdfError& e) {
    fail(QStringLiteral("A transparency could not be added to the PDF: %1").arg(QString::fromUtf8(e.what())));
    return -1;
  }
}

void PdfDocumentWriter::addPage(const QSizeF& points, const QByteArray& content, const PdfPageResources& resources)
{
  if (d->failed)
    return;
  try {
    // The content stream object is created now, while the page size and resources wait for
    // finishedBytes. On a PoDoFo error, the message names the page that would have been added,
    // pages.size() + 1.
    d->pages.append(Private::Page{points, d->createStream(content)->Reference(), resources});
  } catch (const PdfError& e) {
    fail(QStringLiteral("Page %1 could not be added to the PDF: %2")
             .arg(d->pages.size() + 1)
             .arg(QString::fromUtf8(e.what())));
  }
}

// Links are recorded even after a failure, and neither the page nor the target is checked here.
void PdfDocumentWriter::addUriLink(int page, const QRectF& rect, const QString& uri)
{
  d->links.append(Private::Link{page, rect, uri, -1});
}

void PdfDocumentWriter::addPageLink(int page, const QRectF& rect, int targetPage)
{
  d->links.append(Private::Link{page, rect, QString(), targetPage});
}

// Runs only once: a second call, an earlier failure or a document without pages returns an empty
// array with the error set. The steps in order are page objects and resources, link annotations,
// information, catalog settings, version, encryption, and writing to memory.
QByteArray PdfDocumentWriter::finishedBytes()
{
  if (d->failed)
    return {};
  if (d->finished) {
    fail(QStringLiteral("The PDF was already written"));
    return {};
  }
  d->finished = true;
  if (d->pages.isEmpty()) {
    fail(QStringLiteral("A PDF file needs at least one page"));
    return {};
  }
  const bool protect = m_options.protection.enabled;
  if (protect && !loadRc4Providers()) {
    fail(QStringLiteral("RC4 encryption is not available: OpenSSL's legacy provider could not be loaded"));
    return {};
  }
  try {
    PdfMemDocument& doc = d->doc;
    std::vector<PdfRect> sizes;
    for (const Private::Page& page : d->pages)
      sizes.emplace_back(0, 0, page.size.width(), page.size.height());
    // Pages are made in one go and looked up afterwards: a page object from CreatePage does not survive the
    // next page's creation.
    doc.CreatePages(sizes);
    for (int i = 0; i < d->pages.size(); ++i) {
      const Private::Page& page = d->pages.at(i);
      PdfPage* pdfPage = doc.GetPage(i);
      pdfPage->GetObject()->GetDictionary().AddKey("Contents", page.content);
      PdfDictionary& resources = pdfPage->GetResources()->GetDictionary();
      // Adds a resource subdictionary only when the page uses ids of that kind. Each id is named
      // by the writer's static name function, so font 2 becomes /F2, and mapped to its object
      // reference.
      const auto addAll = [&](const char* key, const QSet<int>& ids, auto name, auto reference) {
        if (ids.isEmpty())
          return;
        PdfDictionary dict;
        for (int id : ids)
          dict.AddKey(PdfName(name(id).constData()), reference(id));
        resources.AddKey(key, dict);
      };
      addAll("Font", page.resources.fonts, &PdfDocumentWriter::fontName,
             [&](int id) { return d->fonts.at(id)->Reference(); });
      addAll("XObject", page.resources.images, &PdfDocumentWriter::imageName,
             [&](int id) { return d->images.at(id); });
      addAll("ExtGState", page.resources.states, &PdfDocumentWriter::stateName,
             [&](int id) { return d->states.at(id); });
    }
    for (const Private::Link& link : d->links) {
      // Links on missing pages, and page links to missing targets, are dropped without an error.
      if (link.page < 0 || link.page >= d->pages.size())
        continue;
      const bool toPage = link.uri.isEmpty();
      if (toPage && (link.target < 0 || link.target >= d->pages.size()))
        continue;
      PdfPage* page = doc.GetPage(link.page);
      PdfAnnotation* annotation = page->CreateAnnotation(
          ePdfAnnotation_Link, PdfRect(link.rect.left(), link.rect.top(), link.rect.width(), link.rect.height()));
      // A zero border width keeps the link rectangle invisible.
      annotation->SetBorderStyle(0, 0, 0);
      if (toPage) {
        const PdfPage* target = doc.GetPage(link.target);
        // Left 0 with top set to the target page's height points at that page's top-left corner;
        // zoom 0 keeps the viewer's current zoom.
        annotation->SetDestination(PdfDestination(target, 0, d->pages.at(link.target).size.height(), 0));
      } else {
        PdfAction action(ePdfAction_URI, &doc);
        action.SetURI(uriString(link.uri));
        annotation->SetAction(action);
      }
    }

    PdfInfo* info = doc.GetInfo();
    const DocumentInfo& i = m_options.info;
    info->SetTitle(text(i.title));
    info->SetAuthor(text(i.author));
    info->SetSubject(text(i.subject));
    info->SetKeywords(text(i.keywords));
    info->SetCreator(text(i.creator));
    // An empty producer is replaced by a fixed name; the other fields are set even when they are
    // empty.
    info->SetProducer(text(i.producer.isEmpty() ? QStringLiteral("Quorvale Ember") : i.producer));

    switch (m_options.pageMode) {
    case PageMode::Normal: doc.SetPageMode(ePdfPageModeUseNone); break;
    case PageMode::Thumbnails: doc.SetPageMode(ePdfPageModeUseThumbs); break;
    case PageMode::FullScreen: doc.SetPageMode(ePdfPageModeFullScreen); break;
    }
    switch (m_options.pageLayout) {
    case PageLayout::SinglePage: doc.SetPageLayout(ePdfPageLayoutSinglePage); break;
    case PageLayout::Continuous: doc.SetPageLayout(ePdfPageLayoutOneColumn); break;
    case PageLayout::TwoColumn: doc.SetPageLayout(ePdfPageLayoutTwoColumnRight); break;
    }
    if (m_options.viewer.hideToolbar)
      doc.SetHideToolbar();
    if (m_options.viewer.hideMenubar)
      doc.SetHideMenubar();
    if (m_options.viewer.fitWindow)
      doc.SetFitWindow();
    if (m_options.viewer.centerWindow)
      doc.SetCenterWindow();

    doc.SetPdfVersion(m_options.version == PdfVersion::V1_3 ? ePdfVersion_1_3 : ePdfVersion_1_4);
    if (protect) {
      const Protection& p = m_options.protection;
      // Only a key length that resolves to 128 bits selects RC4V2 with a 128-bit key and adds the
      // finer second bit to each granted right. Anything else gives 40-bit RC4V1 with the base
      // bits only.
      const bool strong = effectiveKeyLength(m_options) == KeyLength::Bits128;
      int permissions = 0;
      if (p.permissions.print)
        permissions |= PdfEncrypt::ePdfPermissions_Print | (strong ? PdfEncrypt::ePdfPermissions_HighPrint : 0);
      if (p.permissions.modify)
        permissions |= PdfEncrypt::ePdfPermissions_Edit | (strong ? PdfEncrypt::ePdfPermissions_DocAssembly : 0);
      if (p.permissions.copy)
        permissions |= PdfEncrypt::ePdfPermissions_Copy | (strong ? PdfEncrypt::ePdfPermissions_Accessible : 0);
      if (p.permissions.annotations)
        permissions |= PdfEncrypt::ePdfPermissions_EditNotes | (strong ? PdfEncrypt::ePdfPermissions_FillAndSign : 0);
      doc.SetEncrypted(passwordBytes(p.userPassword), passwordBytes(p.ownerPassword), permissions,
                       strong ? PdfEncrypt::ePdfEncryptAlgorithm_RC4V2 : PdfEncrypt::ePdfEncryptAlgorithm_RC4V1,
                       strong ? PdfEncrypt::ePdfKeyLength_128 : PdfEncrypt::ePdfKeyLength_40);
    }

    // The file is written into a memory buffer that grows as needed; only the first GetLength()
    // bytes are file data.
    PdfRefCountedBuffer buffer;
    PdfOutputDevice device(&buffer);
    doc.Write(&device);
    return QByteArray(buffer.GetBuffer(), qsizetype(device.GetLength()));
  } catch (const PdfError& e) {
    fail(QStringLiteral("The PDF could not be completed: %1").arg(QString::fromUtf8(e.what())));
    return {};
  } catch (const std::exception& e) {
    fail(QStringLiteral("The PDF could not be completed: %1").arg(QString::fromUtf8(e.what())));
    return {};
  }
}

// *bytes is always replaced, with an empty array on failure. The result reflects the shared
// failure flag, so an earlier failed call also makes this return false.
bool PdfDocumentWriter::writeToBuffer(QByteArray* bytes)
{
  *bytes = finishedBytes();
  return !d->failed;
}

// Nothing on disk is touched if building the bytes failed. A short write cancels the temporary
// file, and only commit() replaces the target. Messages show the absolute path with native
// separators.
bool PdfDocumentWriter::write(const QString& path)
{
  const QByteArray bytes = finishedBytes();
  if (d->failed)
    return false;
  const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return fail(QStringLiteral("Cannot write %1: %2").arg(shown, file.errorString()));
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return fail(QStringLiteral("Cannot write %1: %2").arg(shown, reason));
  }
  if (!file.commit())
    return fail(QStringLiteral("Cannot write %1: %2").arg(shown, file.errorString()));
  return true;
}

} // namespace qv::pdfwriter
