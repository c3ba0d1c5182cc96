#pragma once
// The goods rating: the rank of every goods name in the last printed sales
// structure, kept per operator in a temporary file, merged into the data
// folder's shared "\dat\rating.dat" ("name;rank;" lines, Windows-1251, in
// the case-insensitive order of the program's sorted lists) and emptied on
// demand. Both rewrites of the shared file run under the store's write lock
// and replace it through a temporary name, so a reader never sees it torn.
// QtCore.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw::reports {

// "\rating" + the operator's number + ".tmp" in the temporary folder.
QString RatingTempPath();
// One line per name in the given order, ranks from 1; names lose their
// trailing blanks, controls and underscores. Raises fs::IoError.
void WriteRatingTemp(const QString& path, const QStringList& names);
// The same file's bytes for count names, name(i) the i-th, and their writing:
// a report makes the bytes while it writes its other outputs.
QByteArray RatingTempBytes(qsizetype count, const std::function<const QString&(qsizetype)>& name);
void WriteRatingTempBytes(const QString& path, const QByteArray& bytes);
// The name and rank of a rating line (rank 0 when it is no number).
std::pair<QString, int> RatingLine(const QString& line);
// Merges the temporary file into the shared one: a name already there takes
// the new rank, a new name is added, the rest keep theirs. A missing shared
// file counts as empty; a missing temporary file raises fs::IoError.
void SaveRating(const QString& tempPath);
// Rewrites the shared file empty.
void DelRating();

}  // namespace lmw::reports
