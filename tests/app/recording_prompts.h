// Prompts that answer as told and record every question and message, so window tests never block.
#pragma once

#include "app/main_window.h"

#include <QDialog>

#include <functional>

namespace qv::test {

class RecordingPrompts : public qv::app::MainWindowPrompts {
public:
  Answer answer = Answer::Cancel;
  QString savePath; // empty: the Save As dialog is cancelled
  QString saveFormat = qv::doc::FormatIds::Native;
  QStringList askedNames;
  int saveAsAsked = 0;
  QStringList messages;
  QStringList loadErrors;
  QStringList saveErrors;
  std::function<int(QDialog&)> onDialog; // unset: every dialog is cancelled
  QStringList dialogs;                   // class names of the dialogs run, in order

  Answer askSaveChanges(const QString& fileName) override
  {
    askedNames << fileName;
    return answer;
  }
  SaveTarget askSaveAs(const QString&, const QString&, const FormatList&) override
  {
    ++saveAsAsked;
    return {savePath, saveFormat};
  }
  int runDialog(QDialog& dialog) override
  {
    dialogs << QString::fromLatin1(dialog.metaObject()->className());
    return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
  }
  bool askIncompatibleFormat(const QString&) override { return true; }
  bool askOverwriteAfterWarnings(const QString& fileName, const QStringList& warnings) override
  {
    overwriteQuestions << fileName + QStringLiteral(": ") + warnings.join(QLatin1Char('|'));
    return answer == Answer::Yes;
  }
  void showLoadError(const QString& detail) override { loadErrors << detail; }
  void showSaveError(const QString& path) override { saveErrors << path; }
  void showMessage(const QString& text) override { messages << text; }
  void showWarning(const QString& caption, const QString& text) override { warnings << caption + ": " + text; }
  bool askQuestion(const QString& text) override
  {
    questions << text;
    return answer == Answer::Yes;
  }
  void beep() override { ++beeps; }
  // No printer: where the PDF written instead goes; empty declines the offer.
  QString askPdfInsteadOfPrinter(const QString& suggestedPath) override
  {
    pdfOffers << suggestedPath;
    return pdfInstead;
  }
  QString pdfInstead;
  QStringList pdfOffers;
  QStringList warnings;
  QStringList questions;
  QStringList overwriteQuestions;
  int beeps = 0;
};

} // namespace qv::test
