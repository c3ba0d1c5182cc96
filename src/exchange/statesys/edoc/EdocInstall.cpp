/*
 * Points the hooks of the cash-mode invoice and the journals at the e-document writers through
 * small forwarding lambdas. The hook objects are changed in place, so a second call just assigns
 * the same targets again.
 */
#include "exchange/statesys/edoc/EdocInstall.h"

#include "docs/cash/NaklNal.h"
#include "docs/cash/NalExport.h"
#include "docs/cash/journal/Edi.h"
#include "exchange/statesys/edoc/EdocMilk.h"
#include "exchange/statesys/edoc/EdocWriters.h"

namespace lmw::edoc {

void InstallEdocWriters() {
  NalXmlHooks& h = nalXmlHooks();
  h.ExpUPDXML = [](TNakl& nk) { ExpUPDXML(nk); };
  h.ExpUPDXMLEuropa = [](TNakl& nk) { ExpUPDXMLEuropa(nk); };
  h.ExpUPDXMLTobacco = [](TNakl& nk, int packCode) { ExpUPDXMLTobacco(nk, packCode); };
  // Any nonzero integer flag counts as true, so -1 works like 1.
  h.ExpUKDXMLMilk = [](TNakl& nk, int code, int quiet) { ExpUKDXMLMilk(nk, code, quiet != 0); };
  h.ExpUPDXMLMilk = [](TNakl& nk, int code, int flagAuto, int flagPaket) {
    ExpUPDXMLMilk(nk, code, flagAuto != 0, flagPaket != 0);
  };
  naklNalHooks().taxXml = [](TNaklNal& nk, int variant, bool torg12) {
    torg12 ? ExpTORG12XML(nk, variant) : ExpSFXML(nk, variant);
  };
  // Unlike the hooks above, this one passes the written path back.
  ediMilkWriter() = [](TNaklNal& nk, int code, bool flagAuto, bool flagPaket) {
    return ExpUPDXMLMilk(nk, code, flagAuto, flagPaket);
  };
}

}  // namespace lmw::edoc
