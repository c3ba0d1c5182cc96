// A receipt through a print form of its register: a report template with
// the receipt's header and lines data sets, or a form of the print-form
// language over the receipt made the current document.
#include <QFile>
#include <QFileInfo>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "model/docs/NkElem.h"
#include "platform/report/Report.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"

namespace lmw {

namespace {

std::vector<print::TBlankRec> receiptForms() {
  try {
    return print::LoadBlankEntries(kBlankPrh);
  } catch (const std::exception&) {
    return {};  // an unreadable register lists no forms
  }
}

// The extension is compared exactly, as the register's file names are kept.
bool prhBlankIsReportTemplate(const QString& file) {
  return file.endsWith(QLatin1String(".fr3")) || file.endsWith(QLatin1String(".lrx"));
}

}  // namespace

QStringList TPrh::BlankNames() {
  QStringList out;
  for (const print::TBlankRec& e : receiptForms()) out << e.BRec.BName.trimmed();
  return out;
}

QString TPrh::BlankOutPath() const {
  return globals().DirTemp + QStringLiteral("/") + QFileInfo(PrintFN).completeBaseName() + QStringLiteral(".bln");
}

void TPrh::PrintBlank() {
  print::CurBlankKind() = kBlankPrh;
  PrintFN = QStringLiteral("prihod-") + Name() + QStringLiteral(".txt");
  const std::vector<print::TBlankRec> forms = receiptForms();
  BlankText.clear();
  BlankReport.reset();
  if (BlankIndex < 0 || BlankIndex >= static_cast<int>(forms.size())) {
    // No form to run: the page stays empty.
    FSourceBlank.clear();
    FDocType = 0;
    if (onBlank) onBlank();
    return;
  }
  FSourceBlank = forms[static_cast<size_t>(BlankIndex)].BRec.FName;
  const QString out = BlankOutPath();
  if (prhBlankIsReportTemplate(FSourceBlank)) {
    FDocType = 3;
    auto r = std::make_shared<report::Report>();
    try {
      r->load(FSourceBlank);
      const TPrh* self = this;
      r->addDataSet({QStringLiteral("FRDataSetZ"), 1, [self](int, const QString& var, QVariant& v) {
                       FRDataSetZGetValue(*self, var, v);
                     }});
      r->addDataSet({QStringLiteral("FRDataSetT"), StGBody().Count(),
                     [self](int rec, const QString& var, QVariant& v) { FRDataSetTGetValue(*self, rec, var, v); }});
      if (r->prepare())
        BlankReport = r;
      else
        ShowMessage({QStringLiteral("Ошибка !"), r->lastError(), MsgIcon::Error});
    } catch (const report::TemplateError& e) {
      ShowMessage({QStringLiteral("Ошибка !"), e.text(), MsgIcon::Error});
    }
  } else {
    BlankScope scope;
    BlankBeginPrh(zp);
    for (int i = 0; i < StGBody().Count(); ++i) BlankAddTl(BodyItem(i)->tl);
    RunBlank(FSourceBlank, out, FDocType);
  }
  if (FDocType != 1 && FDocType != 3) {
    QFile f(out);
    if (f.open(QIODevice::ReadOnly))
      BlankText = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  }
  if (onBlank) onBlank();
}

}  // namespace lmw
