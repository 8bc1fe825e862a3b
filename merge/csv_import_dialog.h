// The "Delimited File Import Wizard": choose a delimited file, its delimiter and header handling, preview up
// to 25 lines. Thin window over csv_import; it reads no file itself beyond calling the logic.
#pragma once

#include "merge/csv_import.h"
#include "merge/csv_string_info.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

// Created on demand, shown modally, freed by its caller. After it closed with Accepted, the caller blanks the
// preview (ClearPreview) and fills its record grid from importTable() — or, for a delimited table, parses the
// file itself with delimiter(), lineCount() and skipHeaderRow(). Message boxes and the file chooser go through
// replaceable callbacks so that the owner (or a test) decides how they appear. Each control keeps its designer
// name as objectName (Edit1, StringGrid1, …): the language tables and tests find it by that.
class CsvImportDialog : public QDialog {
  Q_OBJECT
public:
  // Returns the chosen file, empty when cancelled; `filter` is in the "Text|*.ext;*.ext|…" form.
  using FileChooser = std::function<QString(const QString& filter)>;
  using MessageSink = std::function<void(const QString& text)>;

  static const QString kFileFilter;

  explicit CsvImportDialog(QWidget* parent = nullptr);

  void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
  void setMessageSink(MessageSink sink) { m_messages = std::move(sink); }
  void setAnsiCodePage(int codePage) { m_codePage = codePage; }

  // Results for the caller, valid after Import.
  QString fileName() const { return m_fileName; }
  QString delimiter() const { return m_parser.Delimiter(); }
  bool skipHeaderRow() const;
  int lineCount() const { return m_lineCount; }
  // The record grid and field list the file gives with the current choices (reads the file again).
  CsvImportResult importTable() const;

  // The preview in grid terms: row 0 is the fixed heading row.
  int previewColumnCount() const;
  int previewRowCount() const;
  QString previewCell(int column, int row) const;

  // The "Filter|patterns|…" form turned into a QFileDialog name filter.
  static QString qtNameFilter(const QString& filter);

public Q_SLOTS:
  void initialiseControls();
  void DelimiterTypeChange();
  void BtnLoadClick();
  void ClearPreview();

private:
  void buildControls();
  void setPreviewSize(int columns, int rows);
  void setPreviewCell(int column, int row, const QString& text);
  void showPreview(const CsvPreview& preview);
  void showMessage(const QString& text);
  QString chooseFile();

  QPushButton* m_loadButton = nullptr;
  QLabel* m_delimiterChoiceCaption = nullptr;
  QComboBox* m_delimiterCombo = nullptr;
  QLabel* m_delimiterCaption = nullptr;
  QLineEdit* m_delimiterEdit = nullptr;
  QCheckBox* m_skipHeaderBox = nullptr;
  QLabel* m_rowCountLabel = nullptr;
  QLabel* m_columnCountLabel = nullptr;
  QLabel* m_previewNote = nullptr;
  QPushButton* m_importButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QTableWidget* m_previewGrid = nullptr;
  CsvStringInfo m_parser;
  int m_lineCount = 0;
  FileChooser m_chooser;
  MessageSink m_messages;
  QString m_fileName;
  int m_codePage = kDefaultAnsiCodePage;
};

} // namespace qv
