// Options that several quorvale-cli subcommands share, parsed one way: the delimiter of a delimited file and a
// list of record numbers. Parsing only; each subcommand decides what the values do.
#pragma once

#include <QList>
#include <QString>

namespace qv::cli {

// The value given after --delimiter: "tab" (any letter case) stands for the tab character; anything else is
// taken as typed. An empty result is an error for the caller to report as noDelimiterMessage().
QString delimiterArgument(const QString& value);
// What the import wizard says about an empty delimiter.
QString noDelimiterMessage();

// The value given after --rows: record numbers from 1, separated by commas. The reason it is wrong, or empty.
QString parseRecordRows(const QString& value, QList<int>& rows);

} // namespace qv::cli
