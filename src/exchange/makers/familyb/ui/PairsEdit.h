#pragma once
// A name=value list on a settings page: two columns, rows added, edited and
// deleted, names unique; kept in the settings as the list's comma text.
#include <QWidget>

class QTableWidget;

namespace lmw::maker {

class TPairsEdit : public QWidget {
  Q_OBJECT
 public:
  TPairsEdit(const QString& nameTitle, const QString& valueTitle, QWidget* parent = nullptr);
  QString text() const;  // "name=value,..."; rows without a name are left out
  void setText(const QString& commaText);
  void AddRow(const QString& name = {}, const QString& value = {});
  void DeleteRow();
  QTableWidget* Grid = nullptr;
};

}  // namespace lmw::maker
