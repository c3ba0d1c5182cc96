#pragma once
// A representative's package run and the transfers of the batch window: the
// package into the handheld folder, the local FTP folder or onto the FTP
// server (zipped by the archiver), the download of what the handhelds left
// on the server, and the intake of returned files. Runs with FlagAuto show
// no boxes of their own; every outcome goes to the log (MemoInfo).
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "exchange/handhelds/packages/HandheldProfile.h"

namespace lmw::reps {

// The copies into D\IN: source in FDAT, target, and the packages that
// carry it (the server package's condition is read from the profile).
struct PackageCopy {
  const char* from;
  const char* to;
  bool folder;                                          // the folder package
  std::function<bool(const HandheldProfile&)> server;  // the server package
};
const std::vector<PackageCopy>& PackageCopies();

// The archive folder of returned files: "\PPCArh\" and the bracketed short
// name with "dd_mm_yy", or the number, "_" and "ddmmyy".
QString ReturnArchiveFolder(int indM, const QString& repName, const QDate& today);

class TProfTP {
 public:
  HandheldProfile P;
  QString RepName;  // the representative as the list shows him
  bool FlagAuto = false;
  bool Overwrite = true;  // "Перезаписывать при совпадении имени файла"
  QString DestDir, InputDir;
  QString FNBlankPrice, FNBlankPriceDC;
  QStringList MemoInfo;
  std::function<void(const QString&)> onInfo;  // each line added to MemoInfo
  std::function<void()> onLastTime;            // "LastTime" changed
  int ArchiverWaitMs = 30000;                  // the wait for each archive

  void SelectProfile(const HandheldProfile& p, const QString& name);

  // The three package targets: false when a run failed (a missing folder
  // or an empty server folder skips silently: true).
  bool LoadInPPC();
  bool LoadInFTP();
  // The server package: true when both archives reached the server.
  bool SendToFTP();
  bool BuildPaket(bool forFtp);
  bool PackPaket();
  bool PackPaketFTP();
  // The count of files fetched; -1 when skipped.
  int GetOfFTP();
  // True when a returned file was found.
  bool InputOfPPC();

  void Info(const QString& line);

 private:
  bool pack(bool server);
  void box(const QString& text, const QString& caption, bool warning);
};

}  // namespace lmw::reps
