#pragma once
// The manufacturer report window: one class that builds itself from its
// row of the window table (caption, settings, controls, period rules, file
// set), on the report base. The sixteen window names are registered as
// entries of one registration.
#include <QMap>

#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "reports/framework/ui/FormRepStandart.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::maker {

class TPairsEdit;

// A check list of the goods groups in use, each item holding the group's
// code (Qt::UserRole), unticked; and the codes it holds.
void FillMakerGroupList(QListWidget* list);
QList<int> MakerGroupCodes(const QListWidget* list);
// Ticks the items as the settings keep them (a group with no key: unticked).
void TickMakerGroups(QListWidget* list, const MakerSettings& s);

class TFormMakerReport : public reports::TFormRepStandart {
  Q_OBJECT
  Q_PROPERTY(bool FlagAuto READ flagAuto WRITE setFlagAuto)
  Q_PROPERTY(int RepCode READ repCode WRITE setRepCode)
  Q_PROPERTY(int JobExitCode READ jobExitCode)

 public:
  TFormMakerReport(const MakerWindowRow& row, int newRepCode, QWidget* parent = nullptr);

  void Work() override;
  void SaveIni();
  void LoadIni();
  void ButExpDirClick();
  void RunAutoRep();
  // "Отправить на E-mail": the export folder's CSV files by mail.
  void SendToServer();
  // The XML sets' own buttons: Livmor's catalogue request, QLX's upload of
  // its archives, Vestali's report of the tool's results (ui/MakerXmlButtons.cpp).
  void addSetButtons(QHBoxLayout* buttons, QWidget* box);
  void ButGetCatalogClick();
  void SendRepToFTP();
  void SendResultReport();

  bool flagAuto() const { return FlagAutoRep; }
  void setFlagAuto(bool v) { FlagAutoRep = v; }
  int repCode() const { return code_.RepCode; }
  void setRepCode(int code);
  int jobExitCode() const { return exitCode_; }

  const MakerWindowRow& row() const { return row_; }
  // The page's settings as the controls hold them.
  MakerSettings settings() const;
  void applySettings(const MakerSettings& s);
  QList<int> groupsInUse() const;

  bool FlagAutoRep = false;
  bool FlagOldM() const { return code_.FlagOldM; }
  TDateTime datb = 0, date = 0;
  int DayCount = 0;
  QString LocalBaseName;
  QStringList unreadable_;  // sealed passwords of the settings that did not open

  QListWidget* CLBoxGr = nullptr;
  QLineEdit* EdExpDir = nullptr;
  QPushButton *ButExpDir = nullptr, *ButSave = nullptr, *ButLoad = nullptr, *ButSend = nullptr;
  QPushButton* ButSet = nullptr;  // the set's own button, where it has one
  QMap<QString, QLineEdit*> edits;     // by key
  QMap<QString, QCheckBox*> checks;    // by key
  QMap<QString, TPairsEdit*> pairs;    // by key
  QMap<QString, QPlainTextEdit*> lines;  // by key: one item a line
  QMap<QString, QComboBox*> choices;     // by key

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // A run that failed: told to the operator, or logged when unattended.
  void failed(const QString& text);
  const MakerWindowRow& row_;
  MakerCode code_;
  QMap<QString, QString> fields_;  // the settings without a control, as last read
  int exitCode_ = 0;
};

void registerMakerWindows(shell::WindowRegistry& r);
// The rows of a window table as windows of a subsystem.
void registerMakerWindowRows(shell::WindowRegistry& r, const std::vector<MakerWindowRow>& rows, int subsystem);

}  // namespace lmw::maker
