#pragma once
// The picking board ("Управление набором накладных"): pickers take posted
// sales invoices one stage at a time, record the boxes when done, the
// dispatch desk marks invoices by their barcode, and the labour
// participation coefficients of the pickers of a period. Database only.
#include <QString>
#include <array>
#include <vector>

#include "base/dates/DateTime.h"
#include "logistics/LogisticsStorage.h"
#include "model/exchange/ElemPath.h"

namespace lmw {

// A picker: an entry of the forwarders and staff list whose name holds "#".
struct PickPicker {
  int32_t Kod = 0;
  QString Name;
};

class TPickBoard {
 public:
  // Global.ini [DashBC-1] and [Ozon].
  int32_t SelSh = 0;
  std::array<int32_t, 5> NotCarCode{70, -17, 18, 71, 74};
  int32_t CarCodeSelf = 17;
  int32_t KlCodeOzon = 0, KlCodeWB = 0, KlCodeYandex = 0;
  std::vector<PickPicker> Pickers;

  // The settings from Global.ini and the pickers from the forwarders list.
  void Load();
  void LoadSettings();
  void LoadPickers();

  // 99, 98, 4, 3, 2 or 1 by the first marker "N#" of the name (tested in
  // that order), else 0.
  static int StageOfName(const QString& name);
  QString PickerNameOfCode(int32_t code) const;
  // Whether a candidate row is open for a picker of the stage.
  bool OpenFor(int stage, const PickCandidate& row) const;

  // Takes the next invoice for the picker; the invoice taken, 0 when none.
  // A stage another workstation took first is passed over.
  int32_t GetNewDoc(const PickPicker& picker, TDateTime from, TDateTime to, bool delay) const;
  // Its two steps: the candidate rows as read, and the first claim won.
  std::vector<PickCandidate> Candidates(TDateTime from, TDateTime to, bool delay) const;
  int32_t Take(const PickPicker& picker, const std::vector<PickCandidate>& rows) const;
  // The invoices the picker holds, the latest taken first.
  std::vector<TRecDocNkl> ListDoc(int32_t picker, TDateTime from, TDateTime to) const;
  // Adds the boxes typed (not a number: none) and finishes the picker's
  // stages of the invoice.
  static void SaveBoxCount(int32_t doc, int32_t picker, const QString& boxes);

  // The scanned barcode: one invoice ("2" + picker + number) or, after
  // "=", a list of numbers.
  int32_t SelDocNomBC = 0, SelNabCodeBC = 0;
  QString SelDocSt;
  // Decodes a scan; false when the label is to stay as it was. The label
  // is empty when the invoice part is no positive number.
  bool DecodeScan(const QString& text, QString& label);
  // Records the scan with the boxes typed and clears it.
  void RecordScan(const QString& boxes);

  // The coefficients of the pickers who finished stages from..to, ordered
  // by zone and name.
  std::vector<TRecNabRep> Report(TDateTime from, TDateTime to) const;
};

// The board's colours of a row (0 none) and of a coefficients row.
uint32_t PickRowColor(const TRecDocNkl& r);
uint32_t PickRepColor(const TRecNabRep& r);

}  // namespace lmw
