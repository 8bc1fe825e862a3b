// The Mail Merge panel: record grid, field list and the Open Csv / Merge / Clear / Abort buttons.
// Widgets over the merge logic; reaches the editor only through signals and the hooks the window sets.
#pragma once

#include "merge/csv_import.h"
#include "merge/mail_merge.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace qv {

class MailMergePanel : public QWidget {
  Q_OBJECT
public:
  // Runs the CSV wizard; nothing when cancelled. Replaceable so the window (or a test) decides how it appears.
  using ImportRunner = std::function<std::optional<CsvImportResult>()>;
  // The editor's document as a model (the merge template) and how one filled-in copy is printed. The editor's
  // own document is left alone, its undo history too.
  struct EditorHooks {
    std::function<doc::Document()> document;
    RecordPrinter print;
    // Before the first copy: false cancels the run (nothing printed, nothing reported). Unset: the run starts.
    std::function<bool()> startRun;
    // After the last copy: completes what the copies went into (a file is written here) and may turn the
    // result into a failure.
    std::function<void(MergeResult&)> finishRun;
  };

  explicit MailMergePanel(QWidget* parent = nullptr);

  void setImportRunner(ImportRunner runner) { m_importRunner = std::move(runner); }
  void setEditorHooks(EditorHooks hooks) { m_hooks = std::move(hooks); }
  void setRecords(const CsvTable& table);
  MergeRecords records() const; // in the grid's current row order, with the selection
  MergeScope scope() const;
  MailMerge& merge() { return m_merge; }

  // The panel's controls; their object names are the given ones (BitBtn1 … BitBtn4, MMOptions, Label1,
  // ListBox1, SortGrid1).
  QPushButton* openCsvButton() const { return m_openCsvButton; }
  QPushButton* mergeButton() const { return m_mergeButton; }
  QGroupBox* optionsBox() const { return m_optionsBox; }
  QButtonGroup* scopeButtons() const { return m_options; }
  QPushButton* clearButton() const { return m_clearButton; }
  QLabel* selectionLabel() const { return m_selectionLabel; }
  QPushButton* abortButton() const { return m_abortButton; }
  QListWidget* fieldList() const { return m_fieldList; }
  QTableWidget* recordGrid() const { return m_recordGrid; }

public Q_SLOTS:
  void openCsv();
  void mergeRecords();
  void abortMerge();
  void clearRows();
  void insertSelectedField();
  void updateSelectionLabel();

Q_SIGNALS:
  void insertField(const QString& placeholder); // at the editor's caret, then focus the editor
  void statusHint(const QString& hint);
  void mergeFinished(const qv::MergeResult& result);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildControls();
  void setRunning(bool running);
  void resetGrid(int columns, int rows);

  QPushButton* m_openCsvButton = nullptr;
  QPushButton* m_mergeButton = nullptr;
  QGroupBox* m_optionsBox = nullptr;
  QButtonGroup* m_options = nullptr;
  QPushButton* m_clearButton = nullptr;
  QLabel* m_selectionLabel = nullptr;
  QPushButton* m_abortButton = nullptr;
  QListWidget* m_fieldList = nullptr;
  QTableWidget* m_recordGrid = nullptr;
  MailMerge m_merge;
  ImportRunner m_importRunner;
  EditorHooks m_hooks;
};

} // namespace qv
