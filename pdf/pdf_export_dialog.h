// The Convert to PDF dialog ("frmPDF"): page size and orientation, margins, how a viewer opens the file,
// protection, version, font embedding and the document information; Save writes the document through
// convertToPdf(). Created once and kept for the run, so its controls keep their values between uses; the
// choices of StoredPdfChoices are also kept between runs. The main window, the save dialog, message boxes and
// opening the finished file come in through replaceable callbacks, so a test drives it without a desktop.
#pragma once

#include "pdf/pdf_export_choices.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv::pdf {

class PdfExportDialog : public QDialog {
  Q_OBJECT
public:
  // What the dialog uses of the main window.
  struct Host {
    std::function<doc::Document()> document;              // the whole document being edited
    std::function<PageSettings()> pageSettings;            // header, footer, their distances, first page number
    std::function<void(const PrintMargins&)> setPrintMargins; // after the margin checks passed
  };
  enum class MessageKind { Plain, Error, Failure }; // a plain box; "Error" with the error icon; an error report
  using MessageSink = std::function<void(const QString& text, MessageKind kind)>;
  // Runs the save dialog from the proposed file and folder; empty when cancelled.
  using FileChooser = std::function<QString(const QString& fileName, const QString& folder)>;
  // Opens the finished file with the desktop; a false result is ignored.
  using Launcher = std::function<bool(const QString& path)>;

  explicit PdfExportDialog(QWidget* parent = nullptr);
  ~PdfExportDialog() override;

  void setHost(Host host) { m_host = std::move(host); }
  void setMessageSink(MessageSink sink) { m_messages = std::move(sink); }
  void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
  void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
  // Runs the Quick Mailer of the E-mail button modally; unset: QDialog::exec().
  void setDialogRunner(std::function<int(QDialog&)> runner) { m_dialogRunner = std::move(runner); }
  // The drawing resolution of the margin checks: the screen's pixels per inch unless set.
  void setResolution(int ppi) { m_ppi = ppi; }

  // What the main window sets before showing the dialog.
  void setSaveFileName(const QString& path) { m_saveFileName = path; }
  void setSaveFolder(const QString& folder) { m_saveFolder = folder; }
  void setTitleText(const QString& title);
  void setMargins(const PrintMargins& margins);

  // The save dialog's file name: after a Save, the PDF just written.
  QString saveFileName() const { return m_saveFileName; }
  // The choices the controls make now (margins as the edits read, without rewriting them).
  PdfExportChoices choices() const;
  QString status() const;
  // Whether the document copy holds anything (FormShow fills it; closing clears it).
  bool hasDocumentCopy() const { return m_copy.has_value(); }
  void done(int result) override; // FormClose: stores the choices, frees the copy

  // The widget a designer name stands for; asserts it exists.
  template <class T = QWidget>
  T* control(const char* objectName) const
  {
    T* w = findChild<T*>(QLatin1String(objectName));
    Q_ASSERT_X(w, "PdfExportDialog::control", objectName);
    return w;
  }

public Q_SLOTS:
  void save();                 // btnSaveClick
  void mailPdf();              // btnMailClick
  void pageModeChanged();      // PageModeBoxChange
  void pageLayoutChanged();    // PageLayoutBoxChange
  void embeddingChanged();
  void versionChanged();       // PDFVerChange
  void protectionToggled();    // ChangeProtectionMode

Q_SIGNALS:
  // Every status text as it is set ("Ready", "Formatting...", …, "Done").
  void statusChanged(const QString& text);

protected:
  void showEvent(QShowEvent* event) override; // FormShow

private:
  void buildControls();
  void retranslate();
  void restoreStoredChoices();
  void storeChoices() const;
  void copyDocument();
  void setStatus(const QString& text, bool repaintAll);
  void message(const QString& text, MessageKind kind) const;

  Host m_host;
  MessageSink m_messages;
  FileChooser m_chooser;
  Launcher m_launcher;
  std::function<int(QDialog&)> m_dialogRunner;
  int m_ppi = 0;
  QString m_saveFileName;
  QString m_saveFolder;
  std::optional<doc::Document> m_copy;

  // The settings the combo handlers and the version switch leave in place.
  pdfwriter::PageMode m_pageMode = pdfwriter::PageMode::Normal;
  pdfwriter::PageLayout m_pageLayout = pdfwriter::PageLayout::Continuous;
  pdfwriter::FontEmbedding m_embedding = pdfwriter::FontEmbedding::UsedGlyphs;
  pdfwriter::PdfVersion m_version = pdfwriter::PdfVersion::V1_4;
  pdfwriter::KeyLength m_keyLength = pdfwriter::KeyLength::Bits128; // 40-bit for the rest of the run once 1.3 was chosen
  bool m_protection = false;

  QComboBox* m_pageSize = nullptr;
  QGroupBox* m_orientation = nullptr;
  QRadioButton* m_portrait = nullptr;
  QRadioButton* m_landscape = nullptr;
  QGroupBox* m_marginsGroup = nullptr;
  QLabel* m_marginLabels[4] = {};
  QLineEdit* m_left = nullptr;
  QLineEdit* m_top = nullptr;
  QLineEdit* m_right = nullptr;
  QLineEdit* m_bottom = nullptr;
  QGroupBox* m_optionsGroup = nullptr;
  QLabel* m_pageModeLabel = nullptr;
  QComboBox* m_pageModeBox = nullptr;
  QComboBox* m_pageLayoutBox = nullptr;
  QGroupBox* m_viewingGroup = nullptr;
  QCheckBox* m_hideToolBar = nullptr;
  QCheckBox* m_hideMenuBar = nullptr;
  QCheckBox* m_fitInWindow = nullptr;
  QCheckBox* m_centerInWindow = nullptr;
  QGroupBox* m_protectionGroup = nullptr;
  QCheckBox* m_enableProtection = nullptr;
  QCheckBox* m_allowPrinting = nullptr;
  QCheckBox* m_allowModify = nullptr;
  QCheckBox* m_allowCopy = nullptr;
  QCheckBox* m_allowAnnotations = nullptr;
  QLineEdit* m_userPassword = nullptr;
  QLineEdit* m_ownerPassword = nullptr;
  QComboBox* m_versionBox = nullptr;
  QLabel* m_versionLabel = nullptr;
  QComboBox* m_embeddingBox = nullptr;
  QLabel* m_embeddingNote = nullptr;
  QLabel* m_authorLabel = nullptr;
  QLabel* m_subjectLabel = nullptr;
  QLabel* m_titleLabel = nullptr;
  QLineEdit* m_author = nullptr;
  QLineEdit* m_subject = nullptr;
  QLineEdit* m_title = nullptr;
  QLineEdit* m_keywords = nullptr;
  QCheckBox* m_autoLaunch = nullptr;
  QLabel* m_status = nullptr;
  QPushButton* m_saveButton = nullptr;
  QPushButton* m_mailButton = nullptr;
};

} // namespace qv::pdf
