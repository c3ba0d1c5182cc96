/*
 * Declares a window whose controls are public pointers, null until the constructor creates them,
 * and whose button handlers are public too, so other code can set the controls and run an export
 * without clicks.
 */
#pragma once
// The window of the export of purchases and sales to XML.
#include "common/ui/FormFundament.h"
#include "exchange/outside/ExpXML.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lmw::outside {

class TFormExpXML : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormExpXML(QWidget* owner = nullptr);
  ~TFormExpXML() override;
  void ButSelDirClick();
  void ButRunExportClick();
  // The conditions the controls hold.
  TExpXMLConditions Conditions() const;
  // What the last successful export returned; empty until one succeeds, and left alone by a failed
  // one.
  QString LastFile;

  QDateEdit* DTPBegin = nullptr;
  QDateEdit* DTPEnd = nullptr;
  QComboBox* ComBoxType = nullptr;
  QComboBox* ComBoxSh = nullptr;
  QComboBox* ComBoxOrg = nullptr;
  QCheckBox* CBoxDoc = nullptr;
  QCheckBox* CBoxSh = nullptr;
  QCheckBox* CBoxTov = nullptr;
  QComboBox* ComBoxDocType = nullptr;
  QLineEdit* EdFile = nullptr;
  QPushButton* ButSelDir = nullptr;
  QPushButton* ButRunExport = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace lmw::outside
