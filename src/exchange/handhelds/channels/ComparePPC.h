#pragma once
// The data-collection terminal's document beside the document it was
// collected for: the collected files of the working folder, a file's lines
// with their counted and document quantities by a filter, the totals over
// every line, and the processed file moved into the deletion archive.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/docs/NkElem.h"

namespace lmw::reps {

// The filter's items: "все строки", "только несовпадающие строки",
// "только совпадающие строки".
enum class CompareFilter { All = 0, Differ = 1, Match = 2 };

// [Def] "EdMobDirSklad" + the workplace number of mob.ini.
QString CompareWorkDir();
void SetCompareWorkDir(const QString& dir);

// The names containing "-.in" of the folder's files.
QStringList ListCollectFiles(const QString& dir);

struct CompareDoc {
  std::vector<TNkElem> Lines;  // by the filter
  double KolTotal = 0, DocTotal = 0;  // over every line with a code above 0
  QString Info;  // the information line
  bool loaded = false;
  double MatchPercent() const { return DocTotal == 0 ? 0 : KolTotal / DocTotal * 100; }
};
// Raises fs::IoError when the conversion or the text files fail; a file
// that is not there gives a document not loaded.
CompareDoc LoadCollectFile(const QString& file, CompareFilter filter);

// 0 the normal colour, 1 green (equal), 2 red (more counted than the
// document holds).
int CompareColor(const TNkElem& e);
// The grid's texts, column 0 to 5.
QString CompareCell(const TNkElem& e, int col, int row);

// Copies the file into \DelFiles of the database folder keeping its date,
// then removes it; false when it could not be removed (the copy stays).
bool DeleteCollectFile(const QString& file);

}  // namespace lmw::reps
