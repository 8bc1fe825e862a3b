// Recognises a web or e-mail address typed just before the caret, for automatic links. QtCore only.
#pragma once

#include <QString>

namespace qv {

enum class AddressKind { None, Web, Email };

struct DetectedAddress {
  AddressKind kind = AddressKind::None;
  int start = 0;    // position of the address in the text given
  int length = 0;
  QString text;     // the address as typed
  QString target;   // the link target: "mailto:" + address for e-mail
  bool isAddress() const { return kind != AddressKind::None; }
};

// Leading characters stripped (at most one): ( [ { < " ' “ ‘ «
bool isLeadingAddressPunctuation(QChar c);
// Trailing characters stripped (at most one): . , ; : ! ? ) ] } > " ' ” ’ »
bool isTrailingAddressPunctuation(QChar c);

// Web: a scheme http://, https://, ftp://, file://, news:, or a host "www.<label>.<label>…" / "ftp.…" of
// letters, digits and hyphens with an optional port and path; targets keep what was typed, except that a host without a scheme gets "http://" (resp. "ftp://")
// so the shell can open it. E-mail: local@domain.tld ("mailto:" typed in front is kept as the target).
DetectedAddress classifyAddress(const QString& candidate);

// The text before the caret from the last blank (blank, tab, no-break space) to the end, less one leading and
// one trailing punctuation character, classified as above. start/length locate the address in textBeforeCaret.
DetectedAddress detectAddressBeforeCaret(const QString& textBeforeCaret);

} // namespace qv
