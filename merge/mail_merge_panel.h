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
  };

  explicit MailMergePanel(QWidget* parent = nullptr);

  void setImportRunner(ImportRunner runner) { m_importRunner = std::move(runner); }
  void setEditorHooks(EditorHooks hooks) { m_hooks = std::move(hooks); }
  void setRecords(const CsvTable& table);
  MergeRecords records() const; // in the grid's current row order, with the selection
  MergeScope scope() const;
  MailMerge& merge() { return m_merge; }

  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QGroupBox* MMOptions = nullptr;
  QButtonGroup* m_options = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QTableWidget* SortGrid1 = nullptr;

public Q_SLOTS:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn4Click();
  void ClearRows();
  void ListBox1DblClick();
  void SortGrid1RowSelected();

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

  MailMerge m_merge;
  ImportRunner m_importRunner;
  EditorHooks m_hooks;
};

} // namespace qv
