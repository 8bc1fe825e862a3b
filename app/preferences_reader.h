// Reads the stored preferences (work folders, units, live-spelling choice) with their defaults, creating the
// default work folders that must exist. Registry and file system only; no widgets.
#pragma once

#include <QString>

namespace qv::app {

struct Preferences {
  QString personalFolder;
  QString tempFolder;
  QString commonFolder;
  QString pdfOutputFolder;
  QString pdfExtractFolder;
  QString chmExtractFolder;
  bool millimeters = false;
  bool liveSpelling = false;
};

// Folders end in the platform's separator ("/" here, "\" on Windows).
Preferences readPreferences();
// The user name under which the spell checker keeps its per-user key.
QString userName();

} // namespace qv::app
