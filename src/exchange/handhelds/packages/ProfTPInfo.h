#pragma once
// The batch window's information message (kept in COMMON\ppc_info.txt and
// sent as info.txt into a folder) and its list of promotion goods.
#include <QString>
#include <QStringList>

namespace lmw::reps {

QString ReadInfoMessage();
// Keeps the message, and when the folder exists writes "<p>", each line
// and "<br>", "</p>" as one UTF-8 line into its info.txt; errors are
// swallowed. False when nothing was sent.
bool SendInfoMessage(const QStringList& lines, const QString& dir);
// The line sent for the lines.
QByteArray InfoMessageLine(const QStringList& lines);
// The promotion goods: a line per marked code (code, three blanks, name),
// then the count.
QStringList ActionInfoLines();

}  // namespace lmw::reps
