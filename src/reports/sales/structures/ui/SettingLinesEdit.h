#pragma once
// The key-value list of the settings page of the analyses by goods-group
// lines: a heading and its code list per row; rows may be added, edited and
// deleted, and the headings stay unique.
#include <QWidget>

#include "reports/sales/structures/SettingLines.h"

class QTableWidget;
class QPushButton;

namespace lmw::reports {

class SettingLinesEdit : public QWidget {
  Q_OBJECT
 public:
  SettingLinesEdit(const QString& keyTitle, const QString& valueTitle, QWidget* parent = nullptr);
  void setLines(const TSettingLines& lines);
  // The rows with a heading (blank rows left out).
  TSettingLines lines() const;
  // Saves to the file and reads it back; false (after an error box naming
  // the file) when the file could not be written.
  bool saveTo(const QString& path);
  void loadFrom(const QString& path);

  QTableWidget* Grid = nullptr;
  QPushButton* ButAdd = nullptr;
  QPushButton* ButDel = nullptr;

 private:
  void keyEdited(int row, int col);
  bool filling_ = false;
};

}  // namespace lmw::reports
