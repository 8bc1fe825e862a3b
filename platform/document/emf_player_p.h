// Internal state of the EMF → WMF converter, shared by its source files. Not a public API. QtCore only.
#pragma once

#include "platform/document/emf_geometry.h"
#include "platform/document/emf_to_wmf.h"
#include "platform/document/wmf_writer.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QtEndian>

#include <optional>

namespace qv::doc::emf {

// One record; every read is checked against the record's own size by the caller through has().
struct Record {
  const char* p = nullptr;
  quint32 type = 0;
  quint32 size = 0;

  bool has(quint64 offset, quint64 length) const { return offset + length <= size; }
  quint32 u32(quint32 off) const { return qFromLittleEndian<quint32>(p + off); }
  qint32 i32(quint32 off) const { return qFromLittleEndian<qint32>(p + off); }
  quint16 u16(quint32 off) const { return qFromLittleEndian<quint16>(p + off); }
  qint16 i16(quint32 off) const { return qFromLittleEndian<qint16>(p + off); }
  float f32(quint32 off) const;
  QPointF pointL(quint32 off) const { return QPointF(i32(off), i32(off + 4)); }
  QPointF pointS(quint32 off) const { return QPointF(i16(off), i16(off + 2)); }
  // Left, top, right, bottom as given (not normalized).
  QRectF rectL(quint32 off) const { return QRectF(pointL(off), pointL(off + 8)); }
};

struct FontInfo {
  qint32 height = -16, width = 0, escapement = 0, orientation = 0, weight = 400;
  quint8 italic = 0, underline = 0, strikeOut = 0, charset = 0, outPrecision = 0, clipPrecision = 0,
         quality = 0, pitchAndFamily = 0;
  QString face = QStringLiteral("Arial");
};

enum class ObjectKind { Pen, Brush, Font };

struct EmfObject {
  ObjectKind kind = ObjectKind::Pen;
  int slot = -1;
  FontInfo font;
};

struct ClipOp {
  bool intersect = true; // else exclude
  QRectF rect;           // output units
  bool operator==(const ClipOp& o) const { return intersect == o.intersect && rect == o.rect; }
};

// What the EMF's device context holds. The values a WMF player also keeps are re-sent whenever the player's
// state was rolled back (see Player::setClip).
struct DcState {
  quint32 mapMode = 1;
  QPointF windowOrg, viewportOrg, windowExt{1, 1}, viewportExt{1, 1};
  Affine world;
  QPointF current; // logical units
  int penSlot = -1, brushSlot = -1, fontSlot = -1; // -1: the player's default object
  FontInfo font;
  bool counterClockwise = true;
  quint32 bkMode = 2, bkColor = 0xFFFFFF, textColor = 0, textAlign = 0, rop2 = 13, polyFillMode = 1,
          stretchMode = 1, mapperFlags = 0;
  QList<ClipOp> clip; // empty: not clipped
};

struct Figure {
  QList<QPointF> points; // output units
  bool closed = false;
};

class Player {
public:
  explicit Player(QByteArrayView emf) : m_emf(emf) {}
  EmfConversion run();

private:
  // emf_to_wmf.cpp: header, record loop, state and objects
  bool readHeader(QString* error);
  bool play(const Record& r);
  bool playState(const Record& r);
  bool playTransform(const Record& r);
  bool playObject(const Record& r);
  void selectObject(quint32 handle);
  bool createFromRecord(const Record& r, quint32 handle);
  void drop(quint32 type, const char* detail = nullptr);
  Affine toOutput() const;
  Affine pageTransform() const;
  void createObject(quint32 handle, ObjectKind kind, wmf::Function f, const wmf::Params& p,
                    const FontInfo& font = {});
  int stockSlot(quint32 index);
  int fontSlotFor(const FontInfo& font);
  void selectSlot(ObjectKind kind, int slot);
  bool restoreDc(qint32 n);
  void sendValues();
  void setClip(const QList<ClipOp>& clip);
  void narrowClip(const ClipOp& op);
  void forgetSlot(int slot);

  // emf_to_wmf_draw.cpp: drawing, paths, clipping
  bool playDrawing(const Record& r);
  bool playPoly(const Record& r);
  bool playPolyPoly(const Record& r);
  bool playShape(const Record& r);
  bool playArc(const Record& r);
  bool playPath(const Record& r);
  bool playClip(const Record& r);
  bool playPolyDraw(const Record& r);
  void lineTo(const QList<QPointF>& out, QPointF lastLogical);
  void openFigure(const QList<QPointF>& out);
  void closedFigure(const QList<QPointF>& out);
  void polyline(const QList<QPointF>& out);
  void polygon(const QList<QPointF>& out);
  void polyPolygon(const QList<QList<QPointF>>& outs);
  void moveTo(QPointF logical);
  void fillPath(bool stroke, bool fill);
  bool visualCounterClockwise() const;

  // emf_to_wmf_text.cpp: text and bitmaps
  bool playText(const Record& r);
  bool playBitmap(const Record& r);
  bool playRegion(const Record& r);

  QByteArrayView m_emf;
  wmf::Writer m_out;
  EmfConversion m_result;
  Affine m_deviceToOut;
  double m_umPerPixelX = 25400.0 / 96, m_umPerPixelY = 25400.0 / 96;
  int m_unitsPerInch = 2540;
  int m_width = 1, m_height = 1;
  DcState m_dc;
  QList<DcState> m_saved;
  bool m_clipSaved = false; // the player's state before clipping is saved one level down
  QHash<quint32, EmfObject> m_objects;
  QHash<quint32, int> m_stock;
  bool m_inPath = false;
  QList<Figure> m_path;
  bool m_emfPlusOnly = false;
};

// A coordinate in output units, clamped to the 16-bit range WMF records hold.
int coord16(double v);

} // namespace qv::doc::emf
