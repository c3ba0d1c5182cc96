#pragma once
// The external report storage: a folder of the operator's choice with one
// subfolder per group of spreadsheet reports. QtCore only.
#include <QString>
#include <QStringList>
#include <vector>

namespace lmw::reports {

struct ExtRepGroup {
  QString name;        // the subfolder
  QStringList files;   // its workbooks ("*.xls*", any case), sorted
};

// The subfolders directly inside the folder, sorted by name, each with the
// workbooks directly inside it; files of the folder itself are not listed.
std::vector<ExtRepGroup> ListExtRep(const QString& folder);
// The storage folder: the workstation's DirExtRep; empty when it is blank
// or names no existing folder (the menu item does nothing then).
QString ExtRepFolder();
// The full path of a chosen "group\file" under the folder.
QString ExtRepPath(const QString& folder, const QString& selectFileName);

}  // namespace lmw::reports
