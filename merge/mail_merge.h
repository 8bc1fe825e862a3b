// The merge run: one printed copy of a template document per chosen record, with abort. Each copy is the
// template model copied and filled in; the template itself is never changed. Model and QtCore only; printing
// goes through a callback, so no widgets or printers here.
#pragma once

#include "platform/document/document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTextDocument;

namespace qv {

// Turns the model into what the report layer lays out and prints.
using DocumentConverter = std::function<std::unique_ptr<QTextDocument>(const doc::Document&)>;

// Prints one filled-in copy (one job per record); false with `error` set stops the merge.
using RecordPrinter = std::function<bool(const doc::Document& copy, QString* error)>;

enum class MergeScope { All = 0, Selected = 1 };

// The record grid as the panel shows it: row 0 the headings, then the record rows in the grid's current
// (possibly sorted) order; `selected` flags those rows (index 0 unused).
struct MergeRecords {
  QList<QStringList> rows; // rows[0]: the headings
  QList<bool> selected;    // same size as rows
};

// The record rows to print, in grid order.
QList<int> chosenRecordRows(const MergeRecords& records, MergeScope scope);

struct MergeResult {
  bool ok = false;
  QString error;     // one line when !ok
  int printed = 0;   // copies printed
  bool aborted = false;
};

class MailMerge {
public:
  // Called after each record so that an Abort press can be delivered; defaults to processing Qt events.
  void setEventPump(std::function<void()> pump) { m_pump = std::move(pump); }

  // Prints a filled-in copy of `document` per chosen record through `print`.
  MergeResult run(const doc::Document& document, const MergeRecords& records, MergeScope scope,
                  const RecordPrinter& print);

  void abort() { m_aborted = true; }
  bool isRunning() const { return m_running; }
  bool isAborted() const { return m_aborted; }

private:
  std::function<void()> m_pump;
  bool m_aborted = false;
  bool m_running = false;
};

} // namespace qv
