// The three style tables as property streams (one collection of style objects each): writing with the
// default rule, reading into fresh styles with class defaults. QtCore only.
#pragma once

#include "platform/document/styles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qv::rvf {

QByteArray writeTextStyleTable(const QList<doc::TFontInfo>& styles);
QByteArray writeParaStyleTable(const QList<doc::TParaInfo>& styles);
// List styles without an identity get a random one (1 … 2147483646) in the written bytes.
QByteArray writeListStyleTable(const QList<doc::TRVListInfo>& styles);

// Each reads a collection; false (with *error) when the data does not start with the collection tag or a
// value does not fit its property. Unknown properties are skipped and reported through *unknownProperty.
struct StyleTableResult {
  bool ok = false;
  bool unknownProperty = false;
  QString error;
};
StyleTableResult readTextStyleTable(QByteArrayView data, QList<doc::TFontInfo>* styles);
StyleTableResult readParaStyleTable(QByteArrayView data, QList<doc::TParaInfo>* styles);
StyleTableResult readListStyleTable(QByteArrayView data, QList<doc::TRVListInfo>* styles);

} // namespace qv::rvf
