// Converts an enhanced metafile (EMF) to a placeable Windows metafile (WMF) by playing its records, for
// writers whose formats only carry WMF. QtCore only; no GDI, no external library.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace qv::doc {

struct EmfConversion {
  bool ok = false;
  // A placeable WMF file: the 22-byte header (bounding box, units per inch, checksum), then the metafile.
  // Its bounding box at its units per inch gives the physical size of the EMF's frame.
  QByteArray wmf;
  // Names of the EMF records that draw something the WMF could not express (each once, in order).
  QStringList dropped;
  QString error;
  // The EMF frame in 0.01 mm, as the header gives it.
  int frameWidth = 0;
  int frameHeight = 0;
};

// True when the bytes start with an EMF header record.
bool isEmfData(QByteArrayView data);

// Malformed input (bad header, records of impossible sizes, counts that exceed their record) gives ok=false
// and a reason; nothing is read outside `emf`.
EmfConversion convertEmfToWmf(QByteArrayView emf);

} // namespace qv::doc
