// TEST-ONLY stand-in for the model-to-QTextDocument bridge: plain text of the top-level text items, a new
// paragraph where an item starts one. Never used by the product.
#pragma once

#include "platform/document/document.h"

#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace qv::test {

inline std::unique_ptr<QTextDocument> testOnlyTextConverter(const doc::Document& d)
{
  auto out = std::make_unique<QTextDocument>();
  QTextCursor cursor(out.get());
  bool first = true;
  for (const doc::Item& item : d.items) {
    if (!first && !item.continuesParagraph())
      cursor.insertBlock();
    first = false;
    if (item.kind == doc::ItemKind::Text)
      cursor.insertText(item.text);
  }
  return out;
}

} // namespace qv::test
