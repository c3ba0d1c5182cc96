#pragma once
// The sales invoice's own exports: the semicolon text file of the open
// invoice and the two DBF tables that collect the lines of several invoices
// (the table for the Russian Post and the short table) in a working file of
// the temporary folder, copied out by the save step.
#include <QString>
#include <QStringList>
#include <functional>

#include "base/dates/DateTime.h"

namespace lmw {

class TNakl;

class TNaklExport {
 public:
  explicit TNaklExport(TNakl& nakl) : nk(nakl) {}
  TNakl& nk;

  // "Цена включает НДС" (else "Цена без НДС") of the Russian Post table.
  bool MenuNDS_ON = true;

  // The save dialog: the chosen path for a proposed name, empty on cancel.
  std::function<QString(const QString& proposed)> saveDialog;
  // The information box of the save step (caption, lines).
  std::function<void(const QString& caption, const QStringList& lines)> showList;

  // Writes docum.txt of the temporary folder, then offers to save a copy;
  // returns the working file.
  QString MenuSaveToFileClick();
  static QString DocumPath();

  enum class Kind { None, Post, Short };
  Kind CollectedKind = Kind::None;
  QStringList ListDBF;
  TDateTime MinDatDBF = 0, MaxDatDBF = 0;
  static QString WorkFile();

  void MenuExpPostStartClick();
  void MenuExpPostContinueClick();
  void MenuExpPostEndClick();
  void MenuExpDBFStartClick();
  void MenuExpDBFContinueClick();
  void MenuExpDBFEndClick();
  // The names the save steps propose.
  QString PostFileName() const;
  QString ShortFileName() const;

 private:
  void start(Kind kind);
  // False when the collection is of the other kind (refused with a message).
  bool add(Kind kind);
  void writeRecords(Kind kind, bool create);
  void save(const QString& proposed);
  TDateTime docDate() const;
};

TNaklExport& NaklExport(TNakl& n);

}  // namespace lmw
